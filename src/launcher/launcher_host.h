#pragma once
// What the launcher's plain logic (start-up, profile, symbol list) works through: the shared
// services, and the launcher window's side, which the window implements and tests record.
#include <QString>

class CentralCalculation;
class LauncherServices;

class LauncherHost {
public:
    virtual ~LauncherHost() = default;

    virtual void showServiceWindow() = 0;   // frmCC shown, not modal
    virtual void unloadServiceWindow() = 0; // frmCC unloaded
    virtual void ApplySettingsToControls() = 0;
    virtual void showSettingProfilePath(const QString& text) = 0; // txtSettingProfilePLM
    virtual void symbolListChanged() = 0;                         // lstSymboleListe shows the list again
    virtual void prepareStartUpControls() = 0; // progress display, link tool tips, settings tab
    virtual void showLauncher() = 0;
    virtual void downloadAllSelectedSymbols() = 0; // the "Download" button's run
    virtual void showLastDownload() = 0;           // txtSource and its frame show launcherState()'s view
    virtual void showTimeOutInSecounds() = 0;      // txtTimeOutInSecounds shows the setting
    virtual void showProgress(const QString& caption, double percent) = 0; // lblProgress, pbProgressBar
    virtual void showQuickSetupPath(const QString& /*text*/) {}            // txtQuickSetupPath
};

// A launcher side that shows nothing: the plain logic run without a window (tests, benchmarks).
class SilentLauncherHost : public LauncherHost {
public:
    void showServiceWindow() override {}
    void unloadServiceWindow() override {}
    void ApplySettingsToControls() override {}
    void showSettingProfilePath(const QString&) override {}
    void symbolListChanged() override {}
    void prepareStartUpControls() override {}
    void showLauncher() override {}
    void downloadAllSelectedSymbols() override {}
    void showLastDownload() override {}
    void showTimeOutInSecounds() override {}
    void showProgress(const QString&, double) override {}
};

struct LauncherContext {
    CentralCalculation& cc;     // frmCC's services: message log, file and settings-file services
    LauncherServices& services; // Form1's public services: UM, FileOpenForAppend, the beep switches
    LauncherHost& window;
};
