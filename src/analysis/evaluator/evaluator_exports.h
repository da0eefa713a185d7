#pragma once
// Grid export files of the signal evaluator: the writers behind its "Export" buttons, the reader
// that brings a walk-forward trade log back, and the file choices of its dialogs. A file is written
// whole through a temporary file and a rename, so a failed export leaves the old file as it was;
// while one export runs, every other export is refused.
#include <QString>
#include <QStringList>
#include <functional>

class FlexGrid;
class QWidget;

namespace evaluator {

// The status texts of one writer; an empty row text posts no message per row.
struct GridExportTexts {
    QString started;
    QString rowText;
    QString completed;
};
// "Exporting grid to file calculation ...", the writer of the result, pool, statistic, saving
// account and fact sheet grids.
const GridExportTexts& gridToFileTexts();
const GridExportTexts& tradeLogExportTexts();
const GridExportTexts& historicDailyAnalysisExportTexts();

// Where a writer reports: the status line, the progress bar (0 to 100), the event pump that runs
// after every row, and whether the export is asked to stop (checked after every pump; may be empty).
struct ExportReporting {
    std::function<void(const QString&)> message;
    std::function<void(int)> progress;
    std::function<void()> pump;
    std::function<bool()> stopRequested;
};

// The lines of a grid export file: every row from the header row on, each cell followed by the
// delimiter, then "<CR>".
QStringList gridExportLines(const FlexGrid& grid, const QString& delimiter);

// True while an export is being written.
bool exportRunning();

// Writes `grid` to `fileName`; `delimiterSetting` is a delimiter word or a literal delimiter and
// is left as it is. `button` (may be null) is disabled while the export runs. False, with one
// message and a beep, when the export was refused or the file could not be written; false, with
// one message, when it was stopped (the file is left as it was); "completed" is posted only for a
// written file.
bool writeGridExport(const QString& fileName, FlexGrid& grid, const QString& delimiterSetting,
                     const GridExportTexts& texts, QWidget* button, const ExportReporting& report);

// The delimiter a grid export file was written with, found from its first line: the text between
// the grid's first two header texts, else the delimiter setting, ";", ",", " ", "|" or a tab when
// the line ends with it, else the setting.
QString delimiterOfExportLine(const QString& firstLine, const QString& header0, const QString& header1,
                              const QString& delimiterSetting);

// Whether `text` can be the cell of column `col`.
using CellFits = std::function<bool(int col, const QString& text)>;

// Reads a grid export file into `grid`, header row included; the column count stays. The header
// line is read against the grid's header texts and the other lines with `dataCellFits`, so a cell
// that holds the delimiter comes back whole where the columns' forms tell it apart; cells that
// still lie beyond the last column are cut and reported. A missing, unreadable or empty file leaves
// the grid as it was. `message` gets the status texts; false when nothing was read.
bool importGridExportFile(FlexGrid& grid, const QString& fileName, const QString& delimiterSetting,
                          const std::function<void(const QString&)>& message,
                          const CellFits& dataCellFits = {});

// The forms of the walk-forward trade log's cells, by its header texts: numbers, dates in one of
// `dateFormats` or as date texts, the trade states, and free texts (type, ticker, systems, remarks).
CellFits tradeLogCellFits(const FlexGrid& log, const QStringList& dateFormats);

// The save dialog of an export button on the launcher's dialog: "" when the user cancelled.
QString chooseExportFile(const QString& errorText, const QString& title, const QString& pathHint,
                         const QString& filter);
// An open dialog on the service window's dialog: "" when the user cancelled.
QString chooseOpenFile(const QString& title, const QString& filter);

} // namespace evaluator
