#pragma once
// What the launcher keeps while its window is closed: the symbol list, the text of the setting
// profile box, whether the program's start-up has run, and the view of the last download. The
// settings live in launcherSettings().
#include "launcher/symbol_list.h"
#include <QString>
#include <cstdint>

struct LauncherState {
    SymbolList symbols;
    QString settingProfileText;
    bool startUpDone = false;
    // The view of the last download: the text its box shows and its frame's caption.
    QString lastDownloadText;
    QString lastDownloadCaption = QStringLiteral("Last Download Data For Symbol : ");
    // The quick set-up's main data folder as its box shows it.
    QString quickSetupPath = QStringLiteral("Set");
    // The display-settings hand-shake: the values the dialog opens with, and the go-on flag that
    // its Apply and Exit sets to -1.
    int16_t GlobalWeiterFahren = 0;
    int16_t GlobalCurrentFontSize = 0;
    int16_t GlobalCurrentBackColorSize = 0;
    int16_t GlobalCurrentForeColorSize = 0;
};

LauncherState& launcherState();
