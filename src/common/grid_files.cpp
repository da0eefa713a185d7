/*
 * Writes grid cells, turns delimiter words into characters, and moves a FlexGrid to and from a
 * text file of items. The export reads every row and column through GridCellTextAt, builds all the
 * lines in memory and hands them to rewriteLinesOrReport in one call. The import reads the whole
 * file into bytes; readGridFileItems then walks its items with SequentialItemReader and writes
 * each one through GridCellWriter. Both report their steps to the CentralCalculation log.
 */
#include "common/grid_files.h"
#include "common/central_calculation.h"
#include "common/file_services.h"
#include "common/refusal.h"
#include "common/sequential_input.h"
#include "platform/files.h"
#include "platform/flex_grid.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QPointer>
#include <QWidget>

// Sets the current row and column before the colours and the text, so after a call the grid's
// current cell is (row, col).
void GridCellWriter(FlexGrid& grid, int row, int col, const QString& text, int foreColor, int backColor) {
    grid.setRow(row);
    grid.setCol(col);
    grid.setForeColor(row, col, foreColor);
    grid.setBackColor(row, col, backColor);
    grid.setText(row, col, text);
}

void GridCellWriter(FlexGrid& grid, int row, int col, double number, int foreColor, int backColor) {
    grid.setRow(row);
    grid.setCol(col);
    grid.setForeColor(row, col, foreColor);
    grid.setBackColor(row, col, backColor);
    char text[vb::kNumberTextSize];
    // cstrChars writes the number's text into the stack buffer and returns its length, so the view
    // covers exactly those characters; for example, 3 gives the single character "3".
    grid.setText(row, col, QLatin1StringView(text, vb::cstrChars(number, text)));
}

// Only the three exact upper-case words are translated. "comma" or "," comes back unchanged, so a
// caller may pass either a word or the delimiter itself.
QString delimiterFromWord(const QString& word) {
    if (word == QLatin1String("COMMA")) return QStringLiteral(",");
    if (word == QLatin1String("SEMICOLONE")) return QStringLiteral(";");
    if (word == QLatin1String("BLANKSPACE")) return QStringLiteral(" ");
    return word;
}

GridFileItems readGridFileItems(FlexGrid& grid, const QByteArray& bytes, int rowStep) {
    GridFileItems left;
    grid.beginUpdate();
    grid.clear();
    // Starting with rowStep rows and growing by rowStep means the grid is not resized on every
    // row; the surplus is cut back at the end.
    grid.setRows(rowStep);
    int row = 0, col = 0, rowEnds = 0;
    SequentialItemReader reader(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    std::string_view item;
    while (reader.next(item)) {
        if (item == "<CR>") {
            col = 0;
            ++row;
            ++rowEnds;
            // Reading stops at the kMaxGridFileRows-th row end. One more item is read only to
            // learn whether anything followed, so a file that ends exactly at the limit is not
            // reported as cut.
            if (rowEnds == kMaxGridFileRows) {
                // Whatever follows is cut off; the caller says so.
                left.cut = reader.next(item);
                break;
            }
            // With rowStep 1, the grid starts with one row. After the first "<CR>", row is 1,
            // which equals rows(), so the grid grows to 2 rows.
            if (row >= grid.rows()) grid.setRows(grid.rows() + rowStep);
            continue;
        }
        // The grid keeps its columns: an item beyond the last one has no cell to go to.
        if (grid.contains(row, col))
            GridCellWriter(grid, row, col, reader.text(item), 0, 7);
        else
            ++left.dropped;
        ++col;
    }
    // Sets the grid to one row per "<CR>" read. When none was read, the rows it grew to stay.
    if (rowEnds > 0) grid.setRows(rowEnds);
    grid.endUpdate();
    return left;
}

void CentralCalculation::GridPositioner(FlexGrid& RefNameOfGrid, int RefRowY, int RefColX,
                                        const QString& RefValueToEnter, int RefCellForeColor,
                                        int RefCellBackColor) {
    // Does nothing more than the text form of GridCellWriter.
    GridCellWriter(RefNameOfGrid, RefRowY, RefColX, RefValueToEnter, RefCellForeColor, RefCellBackColor);
}

namespace {
// Reads through the current cell, like the writers do, so reading also moves the grid's current
// cell.
QString GridCellTextAt(FlexGrid& grid, int row, int col) {
    grid.setRow(row);
    grid.setCol(col);
    return grid.text(row, col);
}
} // namespace

void CentralCalculation::ExportMSFGToFileMainControl(const QString& RefExportFileName, FlexGrid& RefMSFGName,
                                                     QString& RefDeliminator, QWidget* RefCmdButtonOfAction) {
    logLine(QStringLiteral("Exporting grid to file calculation ..."));
    setProgress(0);
    // Events run during the export; the button may go away with its window meanwhile.
    const QPointer<QWidget> button(RefCmdButtonOfAction);
    if (button) button->setEnabled(false);
    // The caller's string is replaced by the character it stands for, so after the call it holds
    // "," rather than "COMMA".
    RefDeliminator = delimiterFromWord(RefDeliminator);
    const QString delimiter = RefDeliminator;
    // The rows are gathered first and the file is replaced whole, so a kill or a full disk
    // leaves the previous export as it was.
    const int rows = RefMSFGName.rows();
    QStringList lines;
    for (int row = 0; row < rows; ++row) {
        QString line;
        for (int col = 0; col < RefMSFGName.cols(); ++col) {
            line += GridCellTextAt(RefMSFGName, row, col);
            line += delimiter;
        }
        // For two cells "a" and "b" with ",", the line is "a,b,<CR>": the delimiter also follows
        // the last cell.
        line += QLatin1String("<CR>");
        lines << line;
        CCMessage("Exporting grid row : " + vb::str(row), 0, 1);
        // rows - 1 is the last row index, and a one-row grid would divide by zero, so it sets no
        // progress. With 5 rows, row 2 gives 100 * 2 / 4 = 50.
        if (rows - 1 != 0) setProgress(100.0 * row / (rows - 1));
    }
    logLine("Creating file : " + RefExportFileName + " ...");
    if (rewriteLinesOrReport(RefExportFileName, lines))
        logLine("Creating file : " + RefExportFileName + " ..., completed");
    if (button) button->setEnabled(true);
    logLine(QStringLiteral("Exporting grid to file calculation, completed"));
}

void CentralCalculation::LoadFileDataToGridCalculation(FlexGrid& RefGrid, const QString& RefFile) {
    logLine(QStringLiteral("Import data to grid ..."));
    // A missing file is said once, with one beep: the file check's own error line would say it twice.
    if (!fileStamp(RefFile).isFile)
        return refuse([this](const QString& text) { logLine(text); }, RefFile + " - Not existing");
    QByteArray bytes;
    // Reads the whole file. A file larger than the row limit allows is refused with a beep before
    // the grid is touched.
    if (const platform::FileRead read =
            platform::readFileBytes(RefFile, bytes, platform::tableFileLimit(kMaxGridFileRows));
        read.tooLarge()) {
        logWithBeep(read.refusal);
        return;
    }

    // rowStep 1 grows the grid by one row per row end.
    const GridFileItems left = readGridFileItems(RefGrid, bytes, 1);
    // The cut and dropped counts are reported separately, so one import can log both messages.
    if (left.cut)
        logWithBeep("Import data to grid. The file holds more than" + vb::str(kMaxGridFileRows) +
                    " rows; rows after row" + vb::str(kMaxGridFileRows) + " not imported");
    if (left.dropped > 0)
        logWithBeep("Import data to grid. Items outside the grid's columns not imported :" +
                    vb::str(static_cast<double>(left.dropped)));
    logLine(QStringLiteral("Import data to grid, completed"));
}
