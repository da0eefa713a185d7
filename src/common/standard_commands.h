#pragma once
// The standard commands of a module window (Hide, Cancel, Close All, Help, About), made, named and
// wired in one place. Each button keeps the name its window gives it: the window holds it under that
// name, and it is the button's objectName, by which the rest of the program finds it.
//
// What a click does unless the window gives its own action:
//   Hide       hides the window, which keeps its data;
//   Cancel     unloads the window (Forms::unload);
//   Close All  unloads every window and ends the program (closeAllModules);
//   Help/About open the windows the program installs for them, and stay disabled while none is
//              installed (frame_actions.h).
// Cancel and Close All unload through Forms: a window whose operation holds its run guard is asked to
// stop it and goes once the operation has returned (run_guard.h).
#include "platform/forms.h"
#include <cstdint>
#include <functional>

class QPushButton;
class QWidget;

enum class StandardCommand : uint8_t { Hide, Cancel, CloseAll, Help, About };

// The standard command buttons under the names most module windows give them. A window whose
// buttons are named so holds them through this; one whose buttons are named otherwise declares its
// own members.
struct StandardCommandButtons {
    QPushButton* cmdHide = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdAbout = nullptr;
    QPushButton* cmdCloseAll = nullptr;
    QPushButton* cmdCancelThisModule = nullptr;
};

// Where one window's button differs from the command's usual one.
struct CommandButton {
    // Null: the usual caption ("Hide", "Cancel", "Close All", "Help", "About + Disclamier").
    const char* caption = nullptr;
    // Null: the usual tool tip where the window shows them, else none.
    const char* toolTip = nullptr;
    // Runs at a click before the action (a notice of the window's own, its work to end first).
    std::function<void()> before = {};
    // The window's own action in place of the usual one.
    std::function<void()> action = {};
};

// The usual tool tips of the standard commands: "Hide this module without loosing data", "Close this
// module", "Exit the program", "Ask our support team for information"; About has none.
enum class CommandToolTips : bool { None, Usual };

// Unloads every window and ends the program: Close All.
void closeAllModules();

namespace standard_commands_detail {
QPushButton* makeButton(QWidget* window, QWidget* parent, StandardCommand command, const char* name,
                        CommandButton options, CommandToolTips toolTips, std::function<void()> unloadWindow);
} // namespace standard_commands_detail

// Makes the standard command buttons of window W.
template <class W> class StandardCommands {
public:
    // The buttons are made on `parent`: the window, a panel of it, or none for buttons that the
    // layout they go into adopts.
    StandardCommands(W* window, QWidget* parent, CommandToolTips toolTips = CommandToolTips::None)
        : window_(window), parent_(parent), toolTips_(toolTips) {}
    explicit StandardCommands(W* window, CommandToolTips toolTips = CommandToolTips::None)
        : StandardCommands(window, window, toolTips) {}

    // The button of `command`, named `name`.
    QPushButton* make(StandardCommand command, const char* name, CommandButton options = {}) const {
        return standard_commands_detail::makeButton(window_, parent_, command, name, std::move(options),
                                                    toolTips_, [] { Forms::unload<W>(); });
    }

private:
    W* window_;
    QWidget* parent_;
    CommandToolTips toolTips_;
};
