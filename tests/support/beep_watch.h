#pragma once
// Records, at every beep on the windows' thread, what a test chooses to look at (a status line's
// text), so that a test sees whether a refusal's text was shown before its beep and how many beeps
// it asked for.
#include "platform/system.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class BeepWatch {
public:
    explicit BeepWatch(std::function<QString()> shown) : shown_(std::move(shown)) {
        platform::setBeepHook([this] { seen << shown_(); });
    }
    ~BeepWatch() { platform::setBeepHook({}); }
    BeepWatch(const BeepWatch&) = delete;
    BeepWatch& operator=(const BeepWatch&) = delete;

    QStringList seen; // what was shown at each beep, in order

private:
    std::function<QString()> shown_;
};
