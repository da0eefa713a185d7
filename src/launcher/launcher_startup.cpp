/*
 * Runs the launcher's start-up once, step by step, and logs each step number through the central
 * calculation. It marks start-up done and shows the service window. It then runs the first-start
 * check, which may show the setup wizard or the about box and ends start-up when the terms are
 * declined. After that it loads the defaults and then the auto-load profile on top of them, reads
 * the symbol list the settings name, makes sure the quick update list exists, and shows the
 * optional message and download before closing the service window.
 */
#include "launcher/launcher_startup.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "launcher/about/about_boxes.h"
#include "launcher/launcher_host.h"
#include "launcher/launcher_profile.h"
#include "launcher/launcher_settings.h"
#include "launcher/launcher_state.h"
#include "launcher/quick_setup.h"
#include "platform/dialogs.h"
#include "platform/files.h"

QString firstStartMarkerPath() {
    return platform::programPath(QStringLiteral("\\FirstStartLog.txt"));
}

QString quickUpdateListPath() {
    return platform::programPath(QStringLiteral("\\QuickLastSuccesfullDLCheckList.txt"));
}

// The message is fixed text joined with the contact constants from the header.
QString startUpMessageText() {
    return QStringLiteral("Please send all comments, suggestions etc. to ") + kContactAddress +
           QStringLiteral(" or ") + kSecondContactAddress + QStringLiteral(". ") +
           QStringLiteral("Let us know how the settup, the modules etc. are working. Send text and/or ") +
           QStringLiteral("screen shots from error messages. check ") + kHomePage +
           QStringLiteral(" frequently ") + QStringLiteral("and download newer versions. ") +
           QStringLiteral("\n\n") + QStringLiteral("For your information, date format is : YYYYMMDD.") +
           QStringLiteral("\n\n") +
           QStringLiteral("For help topics search the installation folder of Pelmora ") +
           QStringLiteral("and look for the help folder. ") +
           QStringLiteral(
               "All firewalls or antivirus tools may lookup or slow down all related online process "
               "and or computing power.");
}

void showStartUpMessage(const LauncherSettings& settings) {
    // A switch value of 0 suppresses the box; any other value shows it.
    if (settings.InfoMsgBoxAtStartUpOnOff == 0) return;
    dialogs().messageBox(startUpMessageText(), MsgButtons::OkOnly);
}

void LauncherStartup::log(int step) {
    ctx_.cc.CCMessage(
        QStringLiteral("Pelmora Load calculation ") + QString::number(step) + QStringLiteral(" ..."), 0, 1);
}

void LauncherStartup::run(vb::DateSerial today) {
    // Start-up counts as done from here, even when the terms are declined below.
    state_.startUpDone = true;
    ctx_.window.showServiceWindow();
    ctx_.cc.CalendarSettingCalculation(0);
    log(1);
    // The about window's load sets the version texts that the analysis module's about box shows.
    flashAboutPelmora();
    log(2);
    if (!RunFirstStartCheck(today)) {
        // The terms were declined: the program is ending, nothing more is loaded.
        ctx_.window.unloadServiceWindow();
        return;
    }
    log(3);
    ctx_.services.UM(QStringLiteral("System Start Up ..."));
    log(4);
    // The defaults come first so that the profile read next overwrites them. When no profile
    // exists, the defaults stay.
    LoadDefaultSettings(today);
    log(5);
    // The box text is either the placeholder or the path of the profile.
    state_.settingProfileText = LoadAutoLoadProfile(settings_, ctx_, today);
    ctx_.window.prepareStartUpControls();
    log(6);
    // The symbol list file name comes from the profile or the defaults, so it is read only after
    // step 5.
    state_.symbols.ReadSymbolList(settings_.SymboleListFileName, ctx_);
    ctx_.window.symbolListChanged();
    log(7);
    CreateQuickUpdateList();
    log(9);
    showStartUpMessage(settings_);
    log(10);
    AutoStartDownload();
    log(11);
    ctx_.window.unloadServiceWindow();
}

// When the marker file already exists, the check passes at once. Otherwise both answers end in the
// about box, because the wizard shows it first, and only a refusal there returns false.
bool LauncherStartup::RunFirstStartCheck(vb::DateSerial today) {
    const QString marker = firstStartMarkerPath();
    int16_t exists = 0;
    ctx_.cc.FileExister(marker, exists);
    if (exists != 0) return true;
    // The marker comes first, so the question is asked once per program folder whatever the answer.
    ctx_.cc.FileCreater(marker);
    const MsgAnswer answer =
        dialogs().messageBox(QStringLiteral("Do You Want To Execute The Quick Setup Wizard ? (Recommended)"),
                             MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Setup Wizard"));
    if (answer == MsgAnswer::Yes) return QuickSetup(ctx_, settings_, state_).RunQuickSetupWizard(today);
    return showAboutPelmora() != AboutAnswer::Declined;
}

void LauncherStartup::LoadDefaultSettings(vb::DateSerial today) {
    settings_.setDefaults(today);
    ctx_.window.ApplySettingsToControls();
}

// A missing list is created holding only its header line; an existing list is left as it is.
void LauncherStartup::CreateQuickUpdateList() {
    const QString list = quickUpdateListPath();
    int16_t exists = 0;
    ctx_.cc.FileExister(list, exists);
    if (exists != 0) return;
    ctx_.cc.FileCreater(list);
    ctx_.services.FileOpenForAppend(list, QStringLiteral("QSymbole,QLastUpdate"));
}

// With the switch at 0 nothing happens; otherwise the launcher window is shown and every selected
// symbol is downloaded.
void LauncherStartup::AutoStartDownload() {
    if (settings_.AutoStartDownloadAfterProgramStart == 0) return;
    ctx_.window.showLauncher();
    ctx_.window.downloadAllSelectedSymbols();
}
