/*
 * Connects frame buttons and menu actions to the help and about callbacks held in one shared
 * FrameActions object. Each control's enabled state is set once, at connect time, from whether its
 * callback is set. A click looks the callback up again, so it runs whatever is installed at that
 * moment.
 */
#include "platform/frame_actions.h"
#include <QAbstractButton>
#include <QAction>

namespace platform {
namespace {
void run(const std::function<void()>& action) {
    if (action) action();
}

template <class Control, class Signal>
void connectTo(Control* control, Signal signal, std::function<void()> FrameActions::*which,
               std::function<void()> before = {}) {
    if (!control) return;
    // A control connected before its callback is installed stays disabled, so installation has to
    // come first.
    control->setEnabled(static_cast<bool>(frameActions().*which));
    QObject::connect(control, signal, control, [which, before] {
        // The caller's own `before` step runs ahead of the window, and an empty one is skipped.
        run(before);
        run(frameActions().*which);
    });
}
} // namespace

FrameActions& frameActions() {
    static FrameActions actions;
    return actions;
}

void connectHelp(QAbstractButton* button, std::function<void()> before) {
    connectTo(button, &QAbstractButton::clicked, &FrameActions::help, std::move(before));
}
void connectAbout(QAbstractButton* button, std::function<void()> before) {
    connectTo(button, &QAbstractButton::clicked, &FrameActions::about, std::move(before));
}
void connectHelp(QAction* action) {
    connectTo(action, &QAction::triggered, &FrameActions::help);
}
void connectAbout(QAction* action) {
    connectTo(action, &QAction::triggered, &FrameActions::about);
}

} // namespace platform
