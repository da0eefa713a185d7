/*
 * Exports a grid as text lines, each cell followed by the delimiter and each line ending in
 * "<CR>", and imports such files back into a grid. writeGridExport refuses while another export
 * runs, takes the row count at its start, reports and pumps events row by row, can be stopped, and
 * writes the file only once every line is built. importGridExportFile reads within the grid's row
 * limit and finds the delimiter with delimiterOfExportLine. It then splits each line through
 * alignedCells, which rejoins pieces so that the cells fit the grid's header texts or a CellFits
 * check such as tradeLogCellFits. The two dialog helpers return the chosen file name.
 */
#include "analysis/evaluator/evaluator_exports.h"
#include "common/central_calculation.h"
#include "common/grid_files.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "platform/files.h"
#include "platform/flex_grid.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QPointer>
#include <QWidget>
#include <functional>
#include <set>
#include <vector>

namespace evaluator {

namespace {
// Shared by every export in the program; exportRunning reports it.
bool running = false;

// Marks an export as running for as long as it lives.
class RunningExport {
public:
    RunningExport() { running = true; }
    // The destructor clears the flag on each return path of writeGridExport, including the refused
    // and stopped ones.
    ~RunningExport() { running = false; }
    RunningExport(const RunningExport&) = delete;
    RunningExport& operator=(const RunningExport&) = delete;
};

const QString kCR = QStringLiteral("<CR>");
} // namespace

const GridExportTexts& gridToFileTexts() {
    static const GridExportTexts texts{
        "Exporting grid to file calculation ...",
        "Export Possibility Log row : ", "Exporting grid to file calculation, completed"};
    return texts;
}

const GridExportTexts& tradeLogExportTexts() {
    static const GridExportTexts texts{
        "Export Walk Forward Test Log calculation ...",
        "Export Walk Forward Test Log row : ", "Export Walk Forward Test Log calculation, completed"};
    return texts;
}

const GridExportTexts& historicDailyAnalysisExportTexts() {
    // The empty row text turns off the per-row message in writeGridExport.
    static const GridExportTexts texts{"Export Daily Analysis Log calculation ...", QString(),
                                       "Export Daily Analysis Log calculation, completed"};
    return texts;
}

// Reads every cell without a contains check and keeps the trailing delimiter. Example: cells A and
// B with ";" give "A;B;<CR>".
QStringList gridExportLines(const FlexGrid& grid, const QString& delimiter) {
    QStringList lines;
    for (int row = 0; row < grid.rows(); ++row) {
        QString line;
        for (int col = 0; col < grid.cols(); ++col)
            line += grid.text(row, col) + delimiter;
        lines << line + kCR;
    }
    return lines;
}

bool exportRunning() {
    return running;
}

bool writeGridExport(const QString& fileName, FlexGrid& grid, const QString& delimiterSetting,
                     const GridExportTexts& texts, QWidget* button, const ExportReporting& report) {
    if (running) {
        // A second export meanwhile would race the first one for its rows and its file.
        refuse(report.message, "An export is running. Wait until it has completed.");
        return false;
    }
    const RunningExport guard;
    // Taken before the first message lets events through: the setting may belong to a window that a
    // Close All takes away meanwhile.
    const QString delimiter = delimiterFromWord(delimiterSetting);
    report.message(texts.started);
    // QPointer becomes null if the button is deleted while events run, so it is never touched
    // after that.
    const QPointer<QWidget> disabled(button);
    if (disabled) disabled->setEnabled(false);

    // The rows as they are when the export starts; rows an analysis adds meanwhile wait for the next.
    const int rows = grid.rows();
    QStringList lines;
    bool stopped = false;
    for (int row = 0; row < rows && !stopped; ++row) {
        QString line;
        for (int col = 0; col < grid.cols(); ++col) {
            // A cell the grid does not hold adds only the delimiter, which keeps the columns
            // aligned.
            if (grid.contains(row, col)) line += grid.text(row, col);
            line += delimiter;
        }
        lines << line + kCR;
        if (!texts.rowText.isEmpty()) report.message(texts.rowText + vb::str(row));
        // A one-row grid skips progress to avoid dividing by zero. Example: with 5 rows, row 2
        // reports 2/4*100 = 50.
        if (rows - 1 != 0)
            report.progress(static_cast<int>(vb::toWhole(row / static_cast<double>(rows - 1) * 100)));
        if (report.pump) report.pump();
        // The stop request is checked after each row; once stopped, no file is written and the
        // button is enabled again.
        stopped = report.stopRequested && report.stopRequested();
    }
    if (stopped) {
        if (disabled) disabled->setEnabled(true);
        report.message("Export stopped. The file was not written : " + fileName);
        return false;
    }
    // The file is written only after all lines are built, so a stopped export leaves any existing
    // file untouched.
    const bool written = platform::writeLinesAtomic(fileName, lines);
    if (disabled) disabled->setEnabled(true);
    if (!written) {
        refuse(report.message,
               platform::writeFailureText("Export failed. Could not write file : " + fileName, fileName));
        return false;
    }
    report.message(texts.completed);
    return true;
}

QString delimiterOfExportLine(const QString& firstLine, const QString& header0, const QString& header1,
                              const QString& delimiterSetting) {
    QString line = firstLine;
    if (line.endsWith(kCR)) line.chop(kCR.size());
    // The text between the grid's first two header texts is taken as the delimiter. Example: "Pos
    // Number;Trade Type;..." with those two headers gives ";". The condition next > size requires
    // a delimiter that is not empty.
    if (!header0.isEmpty() && !header1.isEmpty() && line.startsWith(header0)) {
        const qsizetype next = line.indexOf(header1, header0.size());
        if (next > header0.size()) return line.mid(header0.size(), next - header0.size());
    }
    const QString setting = delimiterFromWord(delimiterSetting);
    // As a fallback, the delimiter is the candidate the line ends with, because exported lines end
    // with a delimiter before "<CR>". The setting is tried first and is also the last resort.
    for (const QString& candidate : {setting, QStringLiteral(";"), QStringLiteral(","), QStringLiteral(" "),
                                     QStringLiteral("|"), QStringLiteral("\t")}) {
        if (!candidate.isEmpty() && line.endsWith(candidate)) return candidate;
    }
    return setting;
}

namespace {

// The cells of one line: the pieces between the delimiters, joined again where a cell held the
// delimiter itself. Each column takes as few pieces as `fits` lets it, the last column the rest;
// without a way that fits every column, the plain pieces.
QStringList alignedCells(const QStringList& pieces, const QString& delimiter, int columns,
                         const CellFits& fits) {
    // With no check, no columns, or no more pieces than columns, there is nothing to rejoin.
    if (!fits || columns < 1 || pieces.size() <= columns) return pieces;
    const int count = static_cast<int>(pieces.size());
    std::vector<int> takes(static_cast<size_t>(columns), 1);
    // Positions that already failed are remembered so the search does not retry them.
    std::set<std::pair<int, int>> dead; // (piece, column) from which nothing fits
    const auto joined = [&](int from, int n) { return pieces.mid(from, n).join(delimiter); };
    std::function<bool(int, int)> place = [&](int piece, int col) {
        // The last column takes every remaining piece, and the whole split stands or falls on
        // whether that text fits.
        if (col == columns - 1) {
            takes[static_cast<size_t>(col)] = count - piece;
            return fits(col, joined(piece, count - piece));
        }
        if (dead.count({piece, col}) != 0) return false;
        // The bound leaves at least one piece for each later column. Example: 5 pieces over 3
        // columns let column 0 take up to 3.
        for (int n = 1; piece + n + (columns - 1 - col) <= count; ++n) {
            if (!fits(col, joined(piece, n))) continue;
            takes[static_cast<size_t>(col)] = n;
            if (place(piece + n, col + 1)) return true;
        }
        dead.insert({piece, col});
        return false;
    };
    // When no split fits, the plain pieces come back; any beyond the column count are then counted
    // as a cut line.
    if (!place(0, 0)) return pieces;
    QStringList cells;
    int piece = 0;
    for (int n : takes) {
        cells << joined(piece, n);
        piece += n;
    }
    return cells;
}

} // namespace

bool importGridExportFile(FlexGrid& grid, const QString& fileName, const QString& delimiterSetting,
                          const std::function<void(const QString&)>& message, const CellFits& dataCellFits) {
    message(QStringLiteral("Import data to grid ..."));
    int16_t exists = 0;
    centralCalculation().FileExister(fileName, exists);
    QByteArray bytes;
    const platform::FileRead read =
        exists == 0 ? platform::FileRead{}
                    : platform::readFileBytes(fileName, bytes, platform::tableFileLimit(kMaxGridFileRows));
    if (!read) {
        refuse(message, read.tooLarge() ? read.refusal : fileName + " - Not existing or not readable");
        return false;
    }
    // Only the lines a grid takes are split, and one more, which tells that the file goes on.
    qsizetype end = 0;
    // Counts "\n" and lone "\r" as line ends, so CRLF counts once. It stops after one line more
    // than the limit and drops the rest of the bytes before splitting.
    for (int lineEnds = 0; end < bytes.size() && lineEnds <= kMaxGridFileRows; ++end)
        if (bytes[end] == '\n' || (bytes[end] == '\r' && (end + 1 == bytes.size() || bytes[end + 1] != '\n')))
            ++lineEnds;
    bytes.truncate(end);
    QStringList lines = platform::splitLines(bytes);
    // Trailing empty lines are dropped so that a final newline does not become a row.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty()) {
        refuse(message, fileName + " - Holds no rows. The grid is kept.");
        return false;
    }
    // Rows beyond what a grid takes are refused, and the cut is named.
    const bool cut = lines.size() > kMaxGridFileRows;
    if (cut) lines.resize(kMaxGridFileRows);
    // The delimiter is found through the grid's current first two headers, so the grid must hold
    // its header row before import.
    const QString delimiter =
        delimiterOfExportLine(lines.first(), grid.cols() > 0 ? grid.text(0, 0) : QString(),
                              grid.cols() > 1 ? grid.text(0, 1) : QString(), delimiterSetting);
    // The header line is read against the grid's own header texts, which may hold the delimiter.
    QStringList headers;
    for (int col = 0; col < grid.cols(); ++col)
        headers << grid.text(0, col);
    const CellFits headerFits = [&headers](int col, const QString& text) {
        return col < headers.size() && text == headers[col];
    };
    const int columns = grid.cols();
    grid.beginUpdate();
    // From here on the grid is replaced: its rows come from the file, including the header row
    // from the first line.
    grid.clear();
    grid.setRows(static_cast<int>(lines.size()));
    int cutLines = 0;
    for (int row = 0; row < lines.size(); ++row) {
        QString line = lines[row];
        if (line.endsWith(kCR)) line.chop(kCR.size());
        // The trailing delimiter is removed so it does not add an empty last piece.
        if (!delimiter.isEmpty() && line.endsWith(delimiter)) line.chop(delimiter.size());
        const QStringList pieces = delimiter.isEmpty() ? QStringList{line} : line.split(delimiter);
        const QStringList cells =
            alignedCells(pieces, delimiter, columns, row == 0 ? headerFits : dataCellFits);
        // A line with more cells than columns is counted, and its cells past the last column are
        // not written.
        if (cells.size() > columns) ++cutLines;
        for (int col = 0; col < cells.size() && col < columns; ++col)
            GridCellWriter(grid, row, col, cells[col], 0, 7);
    }
    grid.endUpdate();
    // The row-cut message takes the place of the wide-line message when both apply.
    if (cut) {
        message("Import data to grid. The file holds more than" + vb::str(kMaxGridFileRows) +
                " rows; rows after row" + vb::str(kMaxGridFileRows) + " not imported");
        platform::beep();
        return true;
    }
    if (cutLines > 0) {
        message("Import data to grid. Lines wider than the grid's " + vb::cstr(columns) +
                " columns, cut at the last column :" + vb::str(cutLines));
        platform::beep();
        return true;
    }
    message(QStringLiteral("Import data to grid, completed"));
    return true;
}

// Each column's check is chosen once from its header text; any other header counts as a number
// column.
CellFits tradeLogCellFits(const FlexGrid& log, const QStringList& dateFormats) {
    enum class Form : uint8_t { Number, Date, DateText, Status, Free };
    std::vector<Form> forms;
    for (int col = 0; col < log.cols(); ++col) {
        const QString header = log.text(0, col);
        if (header == QLatin1String("Open Pos Date") || header == QLatin1String("Close Pos Date"))
            forms.push_back(Form::Date);
        else if (header == QLatin1String("Transaction Date"))
            forms.push_back(Form::DateText);
        else if (header == QLatin1String("Trade Status"))
            forms.push_back(Form::Status);
        else if (header == QLatin1String("Trade Type") || header == QLatin1String("Ticker") ||
                 header.endsWith(QLatin1String("Pos System")) || header == QLatin1String("Remarks"))
            forms.push_back(Form::Free);
        else
            forms.push_back(Form::Number);
    }
    return [forms = std::move(forms), dateFormats](int col, const QString& text) {
        // Empty cells and columns outside the header list always fit.
        if (text.isEmpty() || col < 0 || col >= static_cast<int>(forms.size())) return true;
        bool ok = false;
        switch (forms[static_cast<size_t>(col)]) {
        case Form::Number:
            vb::toNumber(text, &ok);
            return ok;
        case Form::Date:
            for (const QString& format : dateFormats) {
                vb::dateFromPattern(text, format, &ok);
                if (ok) return true;
            }
            // A date cell that matches none of the formats is also tried as a general date and
            // then as yyyymmdd.
            [[fallthrough]];
        case Form::DateText:
            vb::dateValue(text, &ok);
            if (!ok) vb::dateFromYyyymmdd(text, &ok);
            return ok;
        case Form::Status:
            // "Trade open" and "Trade closed" fit, and so does any status ending in " pending",
            // which covers both waiting states the trade log writes.
            return text == QLatin1String("Trade open") || text == QLatin1String("Trade closed") ||
                   text.endsWith(QLatin1String(" pending"));
        case Form::Free:
            return true;
        }
        return true;
    };
}

QString chooseExportFile(const QString& errorText, const QString& title, const QString& pathHint,
                         const QString& filter) {
    LauncherServices& launcher = launcherServices();
    QString file;
    // The launcher's common dialog fills `file`, and the name is returned as that call leaves it.
    launcher.CommonDialogMainControl(launcher.dlgCommonDialog1, true, errorText, title, pathHint, filter, 2,
                                     file);
    return file;
}

QString chooseOpenFile(const QString& title, const QString& filter) {
    CentralCalculation& cc = centralCalculation();
    QString file;
    cc.DialogBoxMainControl(cc.dlgDialogBox(), true, QStringLiteral("Could not load data"), title, QString(),
                            filter, QStringLiteral("ShowOpen"), file);
    return file;
}

} // namespace evaluator
