/*
 * Builds the standard command buttons that the header declares. makeButton looks up the command's
 * usual caption and tool tip in a table indexed by the enum, names the button, and chooses what a
 * click does. A caption, tool tip or action that the window gives replaces the usual one. Help and
 * About are handed to the platform's connect helpers instead of getting a click action, and any
 * before callback is chained ahead of the action. Close All runs closeAllModules, which unloads
 * every form and then quits the program.
 */
#include "common/standard_commands.h"
#include "common/launcher_services.h"
#include "platform/frame_actions.h"
#include "platform/named.h"
#include "platform/quit.h"
#include <QPushButton>
#include <array>
#include <cstddef>

namespace {

// The usual caption and tool tip of each command, in the order of StandardCommand.
struct Usual {
    const char* caption;
    const char* toolTip;
};
// Indexed by the StandardCommand value, so the five rows must stay in the enum's order (Hide 0 to
// About 4); a null tool tip leaves the button without one.
constexpr std::array<Usual, 5> kUsual{{
    {"Hide", "Hide this module without loosing data"},
    {"Cancel", "Close this module"},
    {"Close All", "Exit the program"},
    {"Help", "Ask our support team for information"},
    {"About + Disclamier", nullptr},
}};

const Usual& usual(StandardCommand command) {
    return kUsual[static_cast<std::size_t>(command)];
}

} // namespace

void closeAllModules() {
    launcherServices().UnloadAllForms();
    platform::quitProgram();
}

namespace standard_commands_detail {

QPushButton* makeButton(QWidget* window, QWidget* parent, StandardCommand command, const char* name,
                        CommandButton options, CommandToolTips toolTips, std::function<void()> unloadWindow) {
    const Usual& look = usual(command);
    auto* button = named(
        new QPushButton(QString::fromLatin1(options.caption ? options.caption : look.caption), parent), name);
    // The tip is chosen in this order: the window's own tip, then the usual one only when toolTips
    // is Usual, else none. For example, Cancel with Usual and no own tip gets "Close this module",
    // while About gets none either way.
    const char* tip = options.toolTip                      ? options.toolTip
                      : toolTips == CommandToolTips::Usual ? look.toolTip
                                                           : nullptr;
    if (tip) button->setToolTip(QString::fromLatin1(tip));

    std::function<void()> action = std::move(options.action);
    if (!action) {
        switch (command) {
        case StandardCommand::Hide:
            action = [window] { window->hide(); };
            break;
        case StandardCommand::Cancel:
            action = std::move(unloadWindow);
            break;
        case StandardCommand::CloseAll:
            action = closeAllModules;
            break;
        // Help and About return before the chaining below, so their before callback goes to
        // connectHelp or connectAbout rather than being wrapped here.
        case StandardCommand::Help:
            // Enabled only while a help window is installed.
            platform::connectHelp(button, std::move(options.before));
            return button;
        case StandardCommand::About:
            platform::connectAbout(button, std::move(options.before));
            return button;
        }
    }
    // The wrapper keeps the order fixed at one click: before runs first, then the action.
    if (options.before)
        action = [before = std::move(options.before), then = std::move(action)] {
            before();
            then();
        };
    // The window is the context object, so the connection is dropped when the window is destroyed.
    QObject::connect(button, &QPushButton::clicked, window, std::move(action));
    return button;
}

} // namespace standard_commands_detail
