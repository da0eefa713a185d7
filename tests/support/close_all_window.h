#pragma once
// A module window of the suite with the usual Close All button: for a Close All clicked in another
// window than the one whose work runs.
#include "common/standard_commands.h"
#include <QPushButton>
#include <QWidget>

class CloseAllWindow : public QWidget {
public:
    CloseAllWindow() {
        cmdCloseAll = StandardCommands<CloseAllWindow>(this).make(StandardCommand::CloseAll, "cmdCloseAll");
    }
    QPushButton* cmdCloseAll = nullptr;
};
