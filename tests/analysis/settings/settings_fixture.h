#pragma once
// Shared fixture of the settings-window tests: the program's analysis window with its defaults, its
// own program folder, scripted dialogs, a recorded status line and counted beeps. Every window is
// destroyed and the profile refresh chain restored afterwards.
#include "analysis/profile/profile_activation.h"
#include "analysis/settings/settings_dialog.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "common/launcher_services.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "test_support.h"
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

// Shows a window with the given tab in front, laid out, so clicks land on its controls.
inline void showTab(settings::SettingsDialog& w, int tab = 0) {
    w.show();
    w.SSTab1->setCurrentIndex(tab);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// A user's click on a check box's indicator (a click beside its caption would miss it).
inline void clickBox(QWidget* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
}

class SettingsTest : public ProgramFolderTest {
protected:
    SettingsTest() : savedActivation(profile::profileActivation()), mf(Forms::get<frmZZMainframe>()) {
        QObject::connect(&mf, &frmZZMainframe::messageShown, [this](const QString& t) { shown << t; });
        launcherServices().BeepOnOff = 1;
        platform::resetBeepCount();
    }
    ~SettingsTest() override {
        profile::profileActivation() = savedActivation;
        Forms::destroyAll();
    }

    // A folder of empty files inside the program folder, returned without a trailing separator.
    QString folderWith(const QString& name, const QStringList& files) {
        const QString path = file(name);
        QDir().mkpath(path);
        for (const QString& f : files)
            writeAll(path + "/" + f, {});
        return path;
    }

    // Three days of DIA in a price folder that the file list shows, with DIA in the ticker box.
    void useDiaPrices() {
        const QString folder = folderWith("prices", {});
        writeAll(folder + "/DIA.csv", "DIA,D,20050103,10,11,9,10.5,1000,0\r\n"
                                      "DIA,D,20050104,10.5,12,10,11.5,1200,0\r\n"
                                      "DIA,D,20050105,11.5,12,11,11,900,0\r\n");
        mf.HistoricDataFolderVSQT = folder + "/";
        mf.fileListerBox.setPath(folder);
        mf.txtTickerName->setText("DIA");
    }

    static uint64_t beeps() { return platform::beepCount(); }

    // Counts the handler runs of each control of a window from now on.
    struct HandlerLog {
        QStringList names;
        int count(const QString& name) const { return static_cast<int>(names.count(name)); }
    };
    static void record(settings::SettingsDialog& w, HandlerLog& log) {
        QObject::connect(&w, &settings::SettingsDialog::handled,
                         [&log](const QString& n) { log.names << n; });
    }

    profile::ProfileActivation savedActivation;
    ScopedScriptedDialogs dialogs;
    frmZZMainframe& mf;
    QStringList shown;
};
