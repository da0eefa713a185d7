/*
 * Names, writes and reads the files of a portfolio account: the two journal files, the general
 * settings file and the checks on a name before it becomes part of a file name. A grid is turned
 * into journalLines, which writeJournalFile and writeSettingsPairs hand to
 * platform::writeLinesAtomic. readJournalFile goes the other way. It splits the bytes with
 * SequentialItemReader, checks every row against the grid's column count and kMaxGridFileRows, and
 * only then builds a new grid from the rows it collected.
 */
#include "viewers/portfolio/journal_files.h"
#include "common/grid_files.h"
#include "common/sequential_input.h"
#include "platform/files.h"
#include "platform/flex_grid.h"
#include <QFile>
#include <QFileInfo>
#include <vector>

namespace portfolio {

// The folder is joined without a separator, so it must end with one: folder "C:\P\" and name
// "Main" give "C:\P\Main Positions.pos".
QString positionLogPath(const QString& folder, const QString& name) {
    return folder + name + QStringLiteral(" Positions.pos");
}

QString cashLogPath(const QString& folder, const QString& name) {
    return folder + name + QStringLiteral(" Account.acc");
}

QString portfolioSettingsPath() {
    return platform::programPath(QStringLiteral("\\PelmoraPortfolioSettings.txt"));
}

bool isBareFileName(const QString& name) {
    // The name is trimmed only for the empty test; the path-syntax test sees it untrimmed, and a
    // lone "." is refused as well.
    return !name.trimmed().isEmpty() && !platform::containsPathSyntax(name) && name != QLatin1String(".");
}

bool isBareAccountName(const QString& name) {
    return isBareFileName(name) && name != QLatin1String("Select");
}

bool isSavableJournalCell(const QString& text) {
    QString item;
    // The quoted item is thrown away; only whether itemForText can produce one matters here.
    return itemForText(text, item);
}

QStringList journalLines(const FlexGrid& grid, const std::function<void(int row)>& perRow) {
    QStringList lines;
    // Starts at row 0, so the header row is written to the file along with the entries.
    for (int row = 0; row < grid.rows(); ++row) {
        QString line;
        for (int col = 0; col < grid.cols(); ++col) {
            QString item;
            // A two-column row "a","b" becomes "a,b,<CR>"; the comma follows the last cell too.
            line += (itemForText(grid.text(row, col), item) ? item : grid.text(row, col)) + QLatin1Char(',');
        }
        line += QStringLiteral("<CR>");
        lines << line;
        if (perRow) perRow(row);
    }
    return lines;
}

bool writeJournalFile(const QString& path, const FlexGrid& grid, const std::function<void(int row)>& perRow) {
    return platform::writeLinesAtomic(path, journalLines(grid, perRow));
}

JournalImport readJournalFile(const QString& path, FlexGrid& grid, int emptyRows) {
    JournalImport out;
    // A missing file returns the default Missing result and leaves the grid as it was.
    if (!QFileInfo::exists(path)) return out;
    QByteArray bytes;
    // Only a regular file is read: a FIFO would block, a device would never end.
    if (const platform::FileRead read = platform::readFileBytes(path, bytes, kJournalFileLimit); !read) {
        out.result = read.tooLarge() ? JournalImport::Result::TooLarge : JournalImport::Result::Unreadable;
        return out;
    }
    const int cols = grid.cols();
    // Starts with one empty row to collect the cells that come before the first "<CR>".
    std::vector<QStringList> rows(1);
    SequentialItemReader reader(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    std::string_view item;
    while (reader.next(item)) {
        if (item == "<CR>") {
            ++out.rowsEnded;
            // Reaching the limit is allowed; only another item after it fails, so the reader reads
            // one item ahead.
            if (out.rowsEnded == kMaxGridFileRows) {
                // A row after the last one a grid takes: the file is not loaded.
                std::string_view next;
                if (reader.next(next)) {
                    out.result = JournalImport::Result::TooManyRows;
                    out.badRow = kMaxGridFileRows;
                    return out;
                }
            }
            // Each "<CR>" opens a new empty row, so after a final "<CR>" the last row is empty.
            rows.emplace_back();
            continue;
        }
        QStringList& row = rows.back();
        // In a 4-column grid, a fifth cell before "<CR>" fails, and badRow counts the header line
        // as row 0.
        if (row.size() >= cols) {
            out.result = JournalImport::Result::TooManyCells;
            out.badRow = static_cast<int>(rows.size()) - 1;
            return out;
        }
        row << reader.text(item);
    }
    // Only a non-empty cell makes a partial row; a trailing run of empty items is not counted.
    for (const QString& cell : rows.back())
        if (!cell.isEmpty()) out.partialRow = true;
    // Three "<CR>" items followed by "x," give 4 rows; a file with neither gives emptyRows.
    int rowCount = out.rowsEnded + (out.partialRow ? 1 : 0);
    if (rowCount == 0) rowCount = emptyRows;

    // A fresh grid with the old fixed rows, fixed columns and column widths, so no old cell
    // survives the load.
    FlexGrid read(rowCount, cols, grid.fixedRows(), grid.fixedCols());
    for (int c = 0; c < cols; ++c)
        read.setColWidth(c, grid.colWidth(c));
    // rows may be shorter than rowCount when emptyRows is used; cells past a row's last item stay
    // empty.
    for (int r = 0; r < rowCount && r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < rows[static_cast<size_t>(r)].size(); ++c)
            read.setText(r, c, rows[static_cast<size_t>(r)][c]);
    grid = read;
    out.result = JournalImport::Result::Loaded;
    return out;
}

bool writeSettingsPairs(const QString& path, const QList<QPair<QString, QString>>& pairs) {
    QStringList lines;
    // Each pair becomes two lines, the key line and then the value line.
    for (const auto& [key, value] : pairs)
        lines << key << value;
    return platform::writeLinesAtomic(path, lines);
}

} // namespace portfolio
