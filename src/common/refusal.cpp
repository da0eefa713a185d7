/*
 * Both status-line forms end in the callback version; the launcher's form wraps its UM call in a
 * lambda.
 */
#include "common/refusal.h"
#include "common/launcher_services.h"
#include "platform/system.h"

void refuse(const std::function<void(const QString&)>& statusLine, const QString& text, int16_t beepSwitch) {
    // An empty callback shows nothing; the beep still sounds.
    if (statusLine) statusLine(text);
    if (beepSwitch == 1) platform::beep();
}

void refuse(LauncherServices& services, const QString& text, int16_t beepSwitch) {
    refuse([&services](const QString& shown) { services.UM(shown); }, text, beepSwitch);
}
