#pragma once
// A clock that only moves when the player waits, so that no test ever sleeps.
#include "utilities/autologin/login_player.h"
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
