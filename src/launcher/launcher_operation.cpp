/*
 * Keeps two process-wide counters, one for launcher operations and one for downloads. The scope
 * constructors raise them and the destructors lower them, and any count above zero means busy. The
 * refuse functions turn a busy state into a status-line refusal with the error beep, answering
 * false when idle.
 */
#include "launcher/launcher_operation.h"
#include "common/launcher_services.h"
#include "common/refusal.h"

namespace {
// Function-local statics start at 0 on first use and live for the rest of the program.
int& operationDepth() {
    static int depth = 0;
    return depth;
}
int& downloadDepth() {
    static int depth = 0;
    return depth;
}

// While `busy`: shows `text` on the status line, sounds the error beep and answers true.
bool refuseWith(bool busy, const QString& text, LauncherServices& services) {
    if (!busy) return false;
    refuse(services, text, services.ErrorBeepOnOff);
    return true;
}
} // namespace

QString launcherBusyText() {
    return QStringLiteral("Symbol list in progress - request refused. Wait until it has completed.");
}

bool launcherOperationInProgress() {
    return operationDepth() > 0;
}

bool refuseWhileLauncherBusy(LauncherServices& services) {
    return refuseWith(launcherOperationInProgress(), launcherBusyText(), services);
}

LauncherOperationScope::LauncherOperationScope() {
    // A counter rather than a flag, so with nested scopes the state stays busy until the outermost
    // scope ends.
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
    return refuseWith(downloadInProgress(), downloadBusyText(), services);
}

// Each DownloadScope adds one to the count; downloadInProgress() stays true until every scope
// alive has been destroyed.
DownloadScope::DownloadScope() {
    ++downloadDepth();
}

DownloadScope::~DownloadScope() {
    --downloadDepth();
}
