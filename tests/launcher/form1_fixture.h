#pragma once
// The launcher window in tests: a fresh program folder, scripted dialogs and about boxes, and the
// program's launcher settings, state and switches put back afterwards.
#include "common/launcher_services.h"
#include "launcher/form1.h"
#include "launcher/launcher_settings.h"
#include "launcher/launcher_state.h"
#include "launcher/tick_list_box.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "scripted_about_boxes.h"
#include "test_support.h"
#include <QApplication>
#include <gtest/gtest.h>

// The launcher window with a fresh program folder, scripted dialogs, and the program's launcher
// settings, state and switches put back afterwards.
class Form1Test : public ::testing::Test {
protected:
    Form1Test()
        : savedSettings_(launcherSettings()), savedState_(launcherState()),
          savedBeep_(launcherServices().BeepOnOff), savedErrorBeep_(launcherServices().ErrorBeepOnOff) {
        Forms::destroyAll();
        launcherSettings() = LauncherSettings{};
        launcherSettings().setDefaults(vb::today());
        launcherState() = LauncherState{};
        platform::resetBeepCount();
    }
    ~Form1Test() override {
        Forms::destroyAll();
        launcherSettings() = savedSettings_;
        launcherState() = savedState_;
        launcherServices().BeepOnOff = savedBeep_;
        launcherServices().ErrorBeepOnOff = savedErrorBeep_;
    }
    QString file(const QString& name) const { return folder.file(name); }
    Form1& launcher() { return Forms::get<Form1>(); }
    // Runs the posted events (deferred deletes, geometry changes of shown windows).
    static void settle() { QApplication::processEvents(); }
    QString status() { return launcherServices().userMessage(); }
    QStringList listTexts() {
        QStringList texts;
        for (int i = 0; i < launcher().lstSymboleListe->count(); ++i)
            texts << launcher().lstSymboleListe->item(i)->text();
        return texts;
    }
    QStringList tickedTexts() {
        QStringList texts;
        for (int i = 0; i < launcher().lstSymboleListe->count(); ++i)
            if (launcher().lstSymboleListe->item(i)->checkState() == Qt::Checked)
                texts << launcher().lstSymboleListe->item(i)->text();
        return texts;
    }

    TempProgramFolder folder;
    ScopedScriptedDialogs script;
    ScopedScriptedAboutBoxes aboutBoxes;

private:
    LauncherSettings savedSettings_;
    LauncherState savedState_;
    int16_t savedBeep_;
    int16_t savedErrorBeep_;
};
