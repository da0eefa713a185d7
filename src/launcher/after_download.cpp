#include "launcher/after_download.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "launcher/download_run.h"
#include "launcher/launcher_host.h"
#include "launcher/launcher_settings.h"
#include "platform/dial_up.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "platform/system_power.h"
#include <QFileInfo>

AfterDownloadSession& afterDownloadSession() {
    static AfterDownloadSession session;
    return session;
}

namespace {
QString fullPath(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}
} // namespace

bool AfterDownload::run(const DownloadRunResult& result) {
    // A run that did not start has said why; that stays on the status line.
    if (!result.notStarted.isEmpty()) return false;
    // An up-to-date or out-of-use symbol is no failure: only a run in which every symbol failed
    // keeps the computer as it is for the user to look at.
    if (result.allFailed()) {
        if (s_.DisconnectFromInternetAfterDownloadOnOff != 0 ||
            s_.ExecuteCopyFileFunctionAfterDownload != 0 || s_.AutoProgramStartOnOff != 0 ||
            s_.AutoShutDownOnOff != 0)
            ctx_.services.UM(QStringLiteral("No Symbol Updated, After Download Steps Not Run"));
        return false;
    }
    HangupMC(s_.DisconnectFromInternetAfterDownloadOnOff);
    RunConverterChainAfterDownload(s_.ExecuteCopyFileFunctionAfterDownload);
    StartAutoProgram(s_.AutoProgramStartOnOff, s_.AutoStartProgram);
    return ShutDownWindows(s_.AutoShutDownOnOff, s_.AskBeforShutDown, s_.ForceShutDown);
}

void AfterDownload::HangupMC(int16_t RefOnOff) {
    if (RefOnOff == 0) return;
    // No setting names a connection: the hang-up ends none and reports that.
    const platform::HangUpResult r = dialUp_.hangUp(QString());
    ctx_.services.UM(r.message);
}

void AfterDownload::RunConverterChainAfterDownload(int16_t onOff) {
    if (onOff == 0) return;
    tools_.runConverter();
    if (tools_.cleanerAutoStart()) tools_.runCleaner();
    tools_.openRenamer();
    if (tools_.renamerAutoStart())
        tools_.runRenamer();
    else
        tools_.cancelRenamer();
}

bool AfterDownload::StartAutoProgram(int16_t onOff, const QString& program) {
    if (onOff == 0 || program == QStringLiteral("Specify")) return false;
    LauncherServices& services = ctx_.services;
    // Only what the user chose and confirmed in this session runs unattended; a path that came
    // from a setting profile alone is never started.
    if (session_.confirmedProgram.isEmpty() || fullPath(program) != session_.confirmedProgram) {
        refuse(services,
               QStringLiteral("Auto Start Program Not Confirmed, Not Started. Select It Again : ") + program,
               services.ErrorBeepOnOff);
        return false;
    }
    const QFileInfo info(session_.confirmedProgram);
    const bool started = info.isExecutable() && !info.isDir()
                             ? platform::startProgram(session_.confirmedProgram, {})
                             : platform::openDocument(session_.confirmedProgram);
    if (!started)
        refuse(services, QStringLiteral("Could Not Start : ") + session_.confirmedProgram,
               services.ErrorBeepOnOff);
    return started;
}

bool AfterDownload::ShutDownWindows(int16_t onOff, int16_t askBefore, int16_t force) {
    if (onOff == 0) return false;
    // Asked either way: by the question when "Ask Befor Shut Down" is set, otherwise by a
    // countdown that shuts down when nobody cancels it.
    if (askBefore == 1) {
        if (dialogs().messageBox(QStringLiteral("Do you want to shutdown windows now?"), MsgButtons::YesNo,
                                 MsgIcon::Critical) != MsgAnswer::Yes)
            return false;
    } else if (!power_.confirmWithCountdown(QStringLiteral("Pelmora will shut the computer down."),
                                            kShutDownCountdownSeconds)) {
        ctx_.services.UM(QStringLiteral("Shut Down Cancelled"));
        return false;
    }
    // A force switch read from a profile alone never closes the user's programs.
    const bool forced = force != 0 && session_.forceShutDownChosen;
    ctx_.services.UnloadAllForms();
    if (!power_.shutDown(forced))
        refuse(ctx_.services, QStringLiteral("Could Not Shut Down"), ctx_.services.ErrorBeepOnOff);
    return true;
}

bool SelectAutoStartProgram(const QString& startFolderText, LauncherSettings& settings,
                            AfterDownloadSession& session, LauncherContext& ctx) {
    LauncherServices& services = ctx.services;
    QString chosen;
    services.CommonDialogMainControl(
        services.dlgCommonDialog1, true, QStringLiteral("Select Program For Auto Start"),
        QStringLiteral("Select Auto Start Program"), startFolderText, QString(), 1, chosen);
    bool confirmed = false;
    if (!chosen.isEmpty()) {
        const QString path = fullPath(chosen);
        confirmed = dialogs().messageBox(QStringLiteral("Start this after every download run?\n\n") + path,
                                         MsgButtons::YesNo, MsgIcon::Question,
                                         QStringLiteral("Select Auto Start Program")) == MsgAnswer::Yes;
        if (confirmed) {
            settings.AutoStartProgram = path;
            session.confirmedProgram = path;
        }
    }
    if (!confirmed)
        refuse(services, QStringLiteral("No Program For Auto Start Selected"), services.ErrorBeepOnOff);
    return confirmed;
}
