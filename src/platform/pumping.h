#pragma once
// What runs while the event pump lets events through. Those events run inside the work that pumps
// (a run, a save, a scan), which is still on the stack; what would end a window under that work
// waits until the pump has returned.
#include <functional>

namespace platform {

// True while a pump of the windows' thread lets events through.
bool pumping();
// Runs `action` at once when no pump lets events through; otherwise once the outermost pump has
// returned, from the work that called it, so that a deletion asked for then waits, as Qt's deferred
// deletions do, until that work has returned to the event loop.
void afterPumps(std::function<void()> action);

} // namespace platform
