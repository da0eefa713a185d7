#pragma once
// The launcher pumps window events while it loads or saves the symbol list, so a click can arrive
// in the middle of such an operation. A click that would change or end what the operation works on
// (another load or save, the list buttons, the download, ending the program or leaving the
// launcher) is refused with a status-line message, as the analysis window refuses GO during a run.
#include <QString>

class LauncherServices;

// The status text of a refused request.
QString launcherBusyText();
// True while a launcher operation runs.
bool launcherOperationInProgress();
// When an operation runs: shows launcherBusyText(), sounds the error beep and answers true.
bool refuseWhileLauncherBusy(LauncherServices& services);

// Marks a launcher operation in progress for its lifetime; scopes nest.
class LauncherOperationScope {
public:
    LauncherOperationScope();
    ~LauncherOperationScope();
    LauncherOperationScope(const LauncherOperationScope&) = delete;
    LauncherOperationScope& operator=(const LauncherOperationScope&) = delete;
};

// A download (prices or fundamental pages) shares the launcher's one transfer and its download
// controls with every other: while one runs, another is refused and the controls stay as the
// running one set them.
QString downloadBusyText();
bool downloadInProgress();
// When a download runs: shows downloadBusyText(), sounds the error beep and answers true.
bool refuseWhileDownloading(LauncherServices& services);

// Marks a download in progress for its lifetime.
class DownloadScope {
public:
    DownloadScope();
    ~DownloadScope();
    DownloadScope(const DownloadScope&) = delete;
    DownloadScope& operator=(const DownloadScope&) = delete;
};
