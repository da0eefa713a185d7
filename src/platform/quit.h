#pragma once
// Ending the program (Close All, "Exit all modules", a shut-down).

namespace platform {

// Asks the application to quit. A window whose operation runs refuses to close until the operation
// has returned, and the application then drops the quit: it is asked again once the last running
// operation has returned, however that ended.
void quitProgram();

} // namespace platform
