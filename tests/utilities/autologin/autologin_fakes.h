#pragma once
// Test doubles of the player: a clock that only moves when the player waits, so that no test
// ever sleeps, and a host that only keeps the messages.
#include "utilities/autologin/login_player.h"
#include <QStringList>
#include <functional>

class FakePlayerClock : public autologin::PlayerClock {
public:
    double now = 1000;
    double step = 0.25;
    int steps = 0;
    std::function<void()> onStep; // runs inside each wait, as events would
    double seconds() override { return now; }
    void waitStep() override {
        now += step;
        ++steps;
        if (onStep) onStep();
    }
};

// A host that only keeps the messages.
inline autologin::LoginPlayerHost messageHost(QStringList& messages) {
    autologin::LoginPlayerHost host;
    host.message = [&messages](const QString& m) { messages << m; };
    return host;
}
