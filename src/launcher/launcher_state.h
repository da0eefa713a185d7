#pragma once
// What the launcher keeps while its window is closed: the symbol list, the text of the setting
// profile box, and whether the program's start-up has run. The settings live in launcherSettings().
#include "launcher/symbol_list.h"
#include <QString>

struct LauncherState {
    SymbolList symbols;
    QString settingProfileText;
    bool startUpDone = false;
};

LauncherState& launcherState();
