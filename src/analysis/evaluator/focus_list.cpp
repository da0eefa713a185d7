/*
 * Keeps the focus list grid's header row and rank column, and moves the list to and from
 * comma-delimited files. Clearing reuses the header writer. Ranking and resetting walk the data
 * rows from row 1, pumping events and checking for a stop after every row. Import checks that the
 * file exists and reads its bytes under a size limit before it touches the grid, then hands them
 * to the shared grid-file reader. Export builds every line in memory and writes the file only once
 * all rows are done.
 */
#include "analysis/evaluator/focus_list.h"
#include "common/central_calculation.h"
#include "common/grid_files.h"
#include "common/refusal.h"
#include "platform/files.h"
#include "platform/flex_grid.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QFile>
#include <QStringList>

namespace focuslist {

namespace {
// Seven headers, written into columns 0 to 6 of row 0, so the last one lands in kRankColumn.
const char* const kHeaders[] = {"Symbol",
                                "Date",
                                "Long Signal Counter",
                                "Short Signal Counter",
                                "Max up draw during signal range in %",
                                "Max down draw during signal range in %",
                                "Rank"};
// The row step handed to readGridFileItems when an import grows the grid.
constexpr int kRowStep = 12;
} // namespace

void HeaderFocusList(FlexGrid& grid) {
    int col = 0;
    for (const char* header : kHeaders)
        GridCellWriter(grid, 0, col++, QString::fromLatin1(header), 0, 7);
}

void clearFocusList(FlexGrid& grid) {
    grid.clear();
    HeaderFocusList(grid);
}

// Row 0 is the header and is skipped. Each rank becomes its old number plus the row index, so a
// cell "3" in row 2 becomes 5, and running it again adds the index once more. A stop answered
// after row r leaves the rows after r untouched.
void rankRows(FlexGrid& grid, const std::function<void()>& pump, const std::function<bool()>& stopRequested) {
    for (int row = 1; row < grid.rows(); ++row) {
        grid.setRow(row);
        grid.setCol(kRankColumn);
        const double rank = vb::val(grid.text(row, kRankColumn)) + row;
        GridCellWriter(grid, row, kRankColumn, rank, 0, 7);
        if (pump) pump();
        if (stopRequested && stopRequested()) return;
    }
}

void resetRanks(FlexGrid& grid, const std::function<void()>& pump,
                const std::function<bool()>& stopRequested) {
    for (int row = 1; row < grid.rows(); ++row) {
        GridCellWriter(grid, row, kRankColumn, QStringLiteral("0"), 0, 7);
        if (pump) pump();
        if (stopRequested && stopRequested()) return;
    }
}

// One toggle serves all columns. The first double-click sorts ascending, and the next sorts
// descending even when it is on another column.
void HeaderSort::sortBy(FlexGrid& grid, int column) {
    grid.setCol(column);
    grid.sort(column, descendingNext_ ? FlexGrid::SortOrder::Descending : FlexGrid::SortOrder::Ascending);
    descendingNext_ = !descendingNext_;
}

bool importFocusList(FlexGrid& grid, const QString& fileName, const Reporting& report) {
    report.message(QStringLiteral("Importing data ..."));
    int16_t exists = 0;
    // FileExister sets exists to nonzero for an existing file; zero refuses before the grid is
    // touched.
    centralCalculation().FileExister(fileName, exists);
    if (exists == 0) {
        refuse(report.message,
               fileName + " Folder And, Or File Does Not Exist. Enter Correct Values - System Ready");
        return false;
    }
    QByteArray bytes;
    if (const platform::FileRead read =
            platform::readFileBytes(fileName, bytes, platform::tableFileLimit(kMaxGridFileRows));
        !read) {
        refuse(report.message, (read.tooLarge() ? read.refusal + " " : fileName + " could not be read. ") +
                                   "The focus list is kept.");
        return false;
    }

    // Only here does the grid change. A cut or dropped items still count as an import and return
    // true, but they add a beep.
    const GridFileItems left = readGridFileItems(grid, bytes, kRowStep);
    if (!left.cut && left.dropped == 0) {
        report.message(QStringLiteral("Importing data, completed"));
        return true;
    }
    QString text = left.cut
                       ? "Importing data, cut off. The file holds more than" + vb::str(kMaxGridFileRows) +
                             " rows; rows after row" + vb::str(kMaxGridFileRows) + " not imported"
                       : QStringLiteral("Importing data, completed");
    if (left.dropped > 0)
        text += ". Items beyond the list's " + vb::cstr(grid.cols()) +
                " columns not imported :" + vb::str(static_cast<double>(left.dropped));
    report.message(text);
    platform::beep();
    return true;
}

bool exportFocusList(FlexGrid& grid, const QString& fileName, const Reporting& report) {
    report.message(QStringLiteral("Exporting data ..."));
    const int rows = grid.rows();
    QStringList lines;
    for (int row = 0; row < rows; ++row) {
        QString line;
        for (int col = 0; col < grid.cols(); ++col)
            line += (grid.contains(row, col) ? grid.text(row, col) : QString()) + ",";
        lines << line + "<CR>";
        report.message("Exporting data row : " + vb::str(row) + " of " + vb::str(rows - 1));
        // With only the header row there is no rows-1 to divide by, so progress is not set. With 5
        // rows, row 2 gives 2/4*100 = 50.
        if (rows > 1)
            report.progress(static_cast<int>(vb::toWhole(row / static_cast<double>(rows - 1) * 100)));
        if (report.pump) report.pump();
        // A stop leaves the file as it was, because the lines exist only in memory until
        // writeLinesAtomic runs.
        if (report.stopRequested && report.stopRequested()) {
            report.message("Exporting data, stopped. The file was not written : " + fileName);
            return false;
        }
    }
    if (!platform::writeLinesAtomic(fileName, lines)) {
        refuse(report.message,
               platform::writeFailureText("Export failed. Could not write file : " + fileName, fileName));
        return false;
    }
    report.message(QStringLiteral("Exporting data, completed"));
    return true;
}

} // namespace focuslist
