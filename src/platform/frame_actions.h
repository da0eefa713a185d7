#pragma once
// The two windows that the frame buttons of every module open: "Help" opens the support-message
// window and "About" the about window. Both live in modules above most windows that have the
// buttons, so the program installs them when it starts; a button whose window is not installed
// stays disabled.
#include <functional>

class QAbstractButton;
class QAction;

namespace platform {

struct FrameActions {
    std::function<void()> help;
    std::function<void()> about;
};
FrameActions& frameActions();

// Enables the control when its window is installed and opens that window on a click; `before`
// runs first (a notice of the window's own).
void connectHelp(QAbstractButton* button, std::function<void()> before = {});
void connectAbout(QAbstractButton* button, std::function<void()> before = {});
void connectHelp(QAction* action);
void connectAbout(QAction* action);

} // namespace platform
