#pragma once
// What runs while the event pump lets events through. Those events run inside the work that pumps
// (a run, a save, a scan), which is still on the stack; what would end a window under that work
// waits until the pump has returned. A wait and a modal box of the windows' work let events through
// as a pump does, and count as one.
#include <functional>

namespace platform {

// True while a pump of the windows' thread lets events through, or a wait or a modal box does.
bool pumping();
// Runs `action` at once when no pump lets events through; otherwise once the outermost pump has
// returned, from the work that called it, so that a deletion asked for then waits, as Qt's deferred
// deletions do, until that work has returned to the event loop.
void afterPumps(std::function<void()> action);

// Counts a wait or a modal box of the windows' work (an event loop of its own inside the work) as a
// pump for its lifetime.
class LettingEventsThrough {
public:
    LettingEventsThrough();
    ~LettingEventsThrough();
    LettingEventsThrough(const LettingEventsThrough&) = delete;
    LettingEventsThrough& operator=(const LettingEventsThrough&) = delete;
};

} // namespace platform
