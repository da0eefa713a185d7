#pragma once
// A step whose precondition does not hold says why on its status line, beeps where the settings ask
// for it, and returns having changed nothing: the caller writes the return, e.g.
//     if (path.isEmpty()) return refuse(services, "No Auto Load Profile Selected", services.ErrorBeepOnOff);
//
// `beepSwitch` is the setting that asks for the beep (the launcher's ErrorBeepOnOff or BeepOnOff):
// the beep sounds when it is 1. A refusal that always beeps leaves it out. The text is shown first,
// then the beep sounds.
#include <QString>
#include <cstdint>
#include <functional>

class LauncherServices;

// `statusLine` shows the text: a window's status label, a log, a message callback.
void refuse(const std::function<void(const QString&)>& statusLine, const QString& text,
            int16_t beepSwitch = 1);

// A status line that is a member function of `owner`: refuse(*this, &Mailer::setStatus, text).
template <class Owner>
void refuse(Owner& owner, void (Owner::*statusLine)(const QString&), const QString& text,
            int16_t beepSwitch = 1) {
    refuse([&owner, statusLine](const QString& shown) { (owner.*statusLine)(shown); }, text, beepSwitch);
}

// The launcher's status line (UM).
void refuse(LauncherServices& services, const QString& text, int16_t beepSwitch = 1);

// The analysis object, or anything else that reports through Message(text) and beep(): the text on
// its status line and its own beep, which its view may count or show.
template <class Reporter>
requires requires(Reporter& reporter, const QString& text) {
    reporter.Message(text);
    reporter.beep();
}
void refuse(Reporter& reporter, const QString& text, int16_t beepSwitch = 1) {
    reporter.Message(text);
    if (beepSwitch == 1) reporter.beep();
}
