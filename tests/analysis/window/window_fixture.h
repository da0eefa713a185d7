#pragma once
// An analysis window loaded in a fresh program folder with scripted dialogs, a recorded status line
// and a folder of price files; the profile activation chain and the loaded windows are put back
// afterwards.
#include "analysis/profile/profile_activation.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "test_support.h"
#include <QDir>
#include <QLineEdit>
#include <memory>

class WindowTest : public ProgramFolderTest {
protected:
    WindowTest() : savedActivation(profile::profileActivation()) {
        priceFolder = folder.path() + "/prices";
        QDir().mkpath(priceFolder);
    }
    ~WindowTest() override {
        window.reset();
        Forms::destroyAll();
        profile::profileActivation() = savedActivation;
    }

    // Loads the window (its constructor runs the load) and records its status line from then on.
    frmZZMainframe& load() {
        window = std::make_unique<frmZZMainframe>();
        QObject::connect(window.get(), &frmZZMainframe::messageShown,
                         [this](const QString& t) { shown << t; });
        platform::resetBeepCount();
        return *window;
    }
    // Points the window and its file list at the price folder.
    void usePriceFolder(frmZZMainframe& mf) {
        mf.HistoricDataFolderVSQT = priceFolder + "/";
        mf.fileListerBox.setPath(priceFolder);
    }
    QString price(const QString& name) const { return priceFolder + "/" + name; }
    void addPriceFile(const QString& name, const QByteArray& bytes = "x") { writeAll(price(name), bytes); }

    profile::ProfileActivation savedActivation;
    ScopedScriptedDialogs dialogs;
    QString priceFolder;
    std::unique_ptr<frmZZMainframe> window;
    QStringList shown;
};
