#pragma once
// What the launcher does after a "Download" run, each step by its own switch: hang up the dial-up
// connection, run the data tools (converter, cleaner, file renamer), open a chosen program or
// document, and shut the computer down.
#include <QString>
#include <cstdint>

struct DownloadRunResult;
struct LauncherContext;
struct LauncherSettings;
namespace platform {
class DialUp;
class SystemPower;
} // namespace platform

// The data tools as the chain drives them.
class DataToolChain {
public:
    virtual ~DataToolChain() = default;
    // Loads and shows the converter; runs its conversion and its copy of the symbol list's files,
    // each by the converter's own switch.
    virtual void runConverter() = 0;
    virtual bool cleanerAutoStart() = 0; // the converter's AutoStartPelmoraCleanerOnOff is 1
    virtual void runCleaner() = 0; // opens the cleaner and cleans what was confirmed for unattended runs
    virtual void openRenamer() = 0;
    virtual bool renamerAutoStart() = 0; // the renamer's AutoStartFileRenamerOnStartUp is 1
    virtual void runRenamer() = 0;
    virtual void cancelRenamer() = 0; // closes the renamer
};

// The converter, cleaner and file renamer of the suite.
DataToolChain& suiteDataTools();

// What the user confirmed in this session; a setting profile cannot confirm anything.
struct AfterDownloadSession {
    QString confirmedProgram;         // the program or document the user chose and confirmed
    bool forceShutDownChosen = false; // the user ticked "Force Shut Down" in this session
};
AfterDownloadSession& afterDownloadSession();

// Seconds of the countdown before an unattended shut-down.
inline constexpr int kShutDownCountdownSeconds = 60;

class AfterDownload {
public:
    AfterDownload(LauncherContext& ctx, LauncherSettings& settings, AfterDownloadSession& session,
                  DataToolChain& tools, platform::DialUp& dialUp, platform::SystemPower& power)
        : ctx_(ctx), s_(settings), session_(session), tools_(tools), dialUp_(dialUp), power_(power) {}

    // The chain after a run, in its order; it is skipped after a run that did not start and after
    // one in which every symbol failed.
    // True when the shut-down was requested (the program's windows are unloaded then).
    bool run(const DownloadRunResult& result);

    void HangupMC(int16_t RefOnOff);
    void RunConverterChainAfterDownload(int16_t onOff);
    // True when the program or document was started.
    bool StartAutoProgram(int16_t onOff, const QString& program);
    // True when the shut-down was requested.
    bool ShutDownWindows(int16_t onOff, int16_t askBefore, int16_t force);

private:
    LauncherContext& ctx_;
    LauncherSettings& s_;
    AfterDownloadSession& session_;
    DataToolChain& tools_;
    platform::DialUp& dialUp_;
    platform::SystemPower& power_;
};

// "Select Auto Start Program": the file dialog, then a confirmation showing the full path; a
// confirmed choice becomes AutoStartProgram and the session's confirmed program. True when chosen.
bool SelectAutoStartProgram(const QString& startFolderText, LauncherSettings& settings,
                            AfterDownloadSession& session, LauncherContext& ctx);
