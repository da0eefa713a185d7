#pragma once
// What the launcher keeps while its window is closed: the symbol list, the text of the setting
// profile box, whether the program's start-up has run, and the view of the last download. The
// settings live in launcherSettings().
#include "launcher/symbol_list.h"
#include <QString>

struct LauncherState {
    SymbolList symbols;
    QString settingProfileText;
    bool startUpDone = false;
    // The view of the last download: the text its box shows and its frame's caption.
    QString lastDownloadText;
    QString lastDownloadCaption = QStringLiteral("Last Download Data For Symbol : ");
};

LauncherState& launcherState();
