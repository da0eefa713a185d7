/*
 * Supplies the dial-up in use: the system one, whose hang-up ends nothing and only says why, or
 * one installed through setDialUp, which dialUp answers while it is set.
 */
#include "platform/dial_up.h"

namespace platform {

HangUpResult SystemDialUp::hangUp(const QString& connectionName) {
    HangUpResult result;
    result.message = connectionName.isEmpty()
                         ? QStringLiteral("Hang Up: No Dial-Up Connection Named, No Connection Ended")
                         : QStringLiteral("Hang Up Not Available On This System, Connection Not Ended : ") +
                               connectionName;
    return result;
}

namespace {
// Not owned; while nullptr, dialUp answers the function-local system instance.
DialUp* installed = nullptr;
} // namespace

DialUp& dialUp() {
    static SystemDialUp system;
    return installed ? *installed : system;
}

void setDialUp(DialUp* d) {
    installed = d;
}

} // namespace platform
