#include "launcher/launcher_operation.h"
#include "common/launcher_services.h"

namespace {
int& operationDepth() {
    static int depth = 0;
    return depth;
}
int& downloadDepth() {
    static int depth = 0;
    return depth;
}
} // namespace

QString launcherBusyText() {
    return QStringLiteral("Symbol list in progress - request refused. Wait until it has completed.");
}

bool launcherOperationInProgress() {
    return operationDepth() > 0;
}

bool refuseWhileLauncherBusy(LauncherServices& services) {
    if (!launcherOperationInProgress()) return false;
    services.UM(launcherBusyText());
    services.errorBeep();
    return true;
}

LauncherOperationScope::LauncherOperationScope() {
    ++operationDepth();
}

LauncherOperationScope::~LauncherOperationScope() {
    --operationDepth();
}

QString downloadBusyText() {
    return QStringLiteral("A Download Is Running - Request Refused. Wait Until It Has Completed.");
}

bool downloadInProgress() {
    return downloadDepth() > 0;
}

bool refuseWhileDownloading(LauncherServices& services) {
    if (!downloadInProgress()) return false;
    services.UM(downloadBusyText());
    services.errorBeep();
    return true;
}

DownloadScope::DownloadScope() {
    ++downloadDepth();
}

DownloadScope::~DownloadScope() {
    --downloadDepth();
}
