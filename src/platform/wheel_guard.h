#pragma once
// The mouse wheel over a page of controls scrolls the page: a combo box or a number box changes its
// value by the wheel only while it has the keyboard focus. One filter for the whole application
// does this for every window, those made later included.

namespace platform {

// Installs the filter on the application (once; later calls do nothing).
void installWheelGuard();
// Takes it off again (tests that need the plain controls).
void removeWheelGuard();
bool wheelGuardInstalled();

} // namespace platform
