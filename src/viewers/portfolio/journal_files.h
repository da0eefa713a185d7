#pragma once
// The files of the portfolio journal: the general settings file, the account profiles and the two
// journal files of an account (position log and cash log), which are grid export files written
// with "," after every cell and the item "<CR>" at the end of every row. Every file is rewritten
// through a temporary file and a rename, so a failed write leaves the old file as it was.
#include "common/grid_files.h"
#include "platform/files.h"
#include <QString>
#include <QStringList>
#include <functional>

class FlexGrid;

namespace portfolio {

// The file names of an account named `name` in the saving folder `folder` (ending with a separator).
QString positionLogPath(const QString& folder, const QString& name);
QString cashLogPath(const QString& folder, const QString& name);
// "\PelmoraPortfolioSettings.txt" in the program folder.
QString portfolioSettingsPath();

// A text that may become part of a file name of the saving folder: not empty, no path syntax and
// not the combo boxes' "Select" placeholder.
bool isBareAccountName(const QString& name);
bool isBareFileName(const QString& name);

// True when an item of a journal file gives the cell's text back: no double quote together with a
// comma, a line break, blanks at its ends or a leading quote.
bool isSavableJournalCell(const QString& text);
// The lines of a grid as written to a journal file: every cell followed by ",", then "<CR>"; a
// cell the reader would not give back as it stands is written in double quotes.
QStringList journalLines(const FlexGrid& grid, const std::function<void(int row)>& perRow = {});
// Writes the grid through a temporary file and a rename; false when nothing could be written.
bool writeJournalFile(const QString& path, const FlexGrid& grid,
                      const std::function<void(int row)>& perRow = {});

// The most a journal file holds: the rows a grid takes.
inline constexpr platform::ReadLimit kJournalFileLimit = platform::tableFileLimit(kMaxGridFileRows);

struct JournalImport {
    enum class Result {
        Loaded,
        Missing,
        Unreadable,
        TooLarge,
        TooManyCells,
        TooManyRows
    } result = Result::Missing;
    int rowsEnded = 0;       // "<CR>" items read
    bool partialRow = false; // cells after the last "<CR>"
    int badRow = -1;         // the row that held more cells than the grid has columns
};
// Reads a journal file into `grid`, replacing its content, only when the whole file fits the
// grid's columns and kMaxGridFileRows; the grid is untouched otherwise. The row count becomes the number of
// rows read, a last row without "<CR>" included; a file without any row leaves `emptyRows` rows.
JournalImport readJournalFile(const QString& path, FlexGrid& grid, int emptyRows);

// Settings files: key line / value line pairs, rewritten whole.
bool writeSettingsPairs(const QString& path, const QList<QPair<QString, QString>>& pairs);

} // namespace portfolio
