#pragma once
// The view of the last download: the launcher's text box txtSource shows one stage of a symbol's
// download (the received text, the modified file or the historic file) by the view options, and
// its frame names the stage and the symbol.
#include <QString>
#include <cstdint>

struct LauncherContext;

// When `option` or `showSequenz` is 1: `text` becomes the file's lines joined with nothing between
// them (their CR or CR LF dropped). Otherwise, or when the file cannot be read, `text` stays.
void ReadFileForDisplay(int16_t option, int16_t showSequenz, const QString& path, QString& text);

// When `option` or `showSequenz` is 1: the view shows `text` (a changed text beeps when BeepOnOff
// is 1), the frame's caption becomes captionPrefix + symbol, and the status line says the stage is
// completed. Otherwise nothing happens.
void ShowLastDownloadData(int16_t option, int16_t showSequenz, const QString& text, const QString& symbol,
                          const QString& captionPrefix, LauncherContext& ctx);
