#include "launcher/launcher_operation.h"
#include "common/launcher_services.h"

namespace {
int& operationDepth() {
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
