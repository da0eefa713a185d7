// The editor's commands on the whole grid: the row and column commands of the two popup menus,
// Reverse Data, Clear Grid, Copy Data and Save Data.
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "common/sequential_input.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include "viewers/editor/price_file_editor.h"
#include <QFile>
#include <QFileInfo>
#include <vector>

namespace {

// "Row " or "Col " and the number in the number-to-text form (two blanks before the digits).
QString label(const char* word, int number) {
    // Used for the column-0 label of a new row and the row-0 label of a new column.
    return QString::fromLatin1(word) + vb::str(number);
}

// True when the file's first line reads as a price record: nine comma-separated items, the third
// a yyyymmdd date.
bool looksLikePriceFile(const QString& path) {
    QFile file;
    // Only its start is read, whatever its size; a FIFO is no price file.
    if (!platform::openForReading(path, file, platform::kAnySize)) return false;
    // Only the first 4096 bytes are read and split into lines; only the first line is tested.
    const QStringList lines = platform::splitLines(file.read(4096));
    if (lines.isEmpty()) return false;
    const QStringList items = lines.first().split(',');
    // The split ignores quotes, so a quoted item that holds a comma changes the count.
    if (items.size() != 9) return false;
    bool ok = false;
    // Only ok is used; the date value itself is discarded.
    vb::dateFromYyyymmdd(items[2], &ok);
    return ok;
}

// The busy mark of a command that pumps events, cleared on every way out.
class BusyMark {
public:
    // The constructor sets the slot and the destructor clears it, so every early return in
    // reverseData, copyGridSelectionToClipboard and saveGridDataToFile clears busy_.
    BusyMark(const char*& slot, const char* what) : slot_(slot) { slot_ = what; }
    ~BusyMark() { slot_ = nullptr; }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

private:
    const char*& slot_;
};

} // namespace

void PriceFileEditor::copyRowData(int toRow, int fromRow) {
    // Column 0, which holds the row labels, is not copied, so the labels stay where they are.
    for (int c = 1; c < grid.cols(); ++c)
        grid.setText(toRow, c, grid.text(fromRow, c));
}

void PriceFileEditor::copyColData(int toCol, int fromCol) {
    // Row 0 is not copied, so the column headers stay where they are.
    for (int r = 1; r < grid.rows(); ++r)
        grid.setText(r, toCol, grid.text(r, fromCol));
}

// ---------------------------------------------------------------------------------------------
// Rows

void PriceFileEditor::addRow() {
    if (refuseWhileBusy()) return;
    // The new row is added at the end; the current cell moves to it in the same column, and column
    // 0 gets "Row n".
    grid.setRows(grid.rows() + 1);
    const int last = grid.rows() - 1;
    setCurrentCell(last, grid.col());
    grid.setText(last, 0, label("Row ", last));
    scrollCellIntoView();
}

void PriceFileEditor::insertRow() {
    if (refuseWhileBusy()) return;
    const int r = grid.row();
    // The header row stays where it is: an insert needs a data row to insert at.
    if (r < 1) return;
    grid.beginUpdate();
    grid.setRows(grid.rows() + 1);
    const int last = grid.rows() - 1;
    grid.setText(last, 0, label("Row ", last));
    // Copies from the bottom up, so no row is overwritten before it is copied. For example, with r
    // = 3 and last = 5: row 5 takes row 4, row 4 takes row 3, and row 3 is then cleared.
    for (int f = last; f >= r + 1; --f)
        copyRowData(f, f - 1);
    for (int c = 1; c < grid.cols(); ++c)
        grid.setText(r, c, QString());
    grid.endUpdate();
    hideEditBox();
}

void PriceFileEditor::deleteRow() {
    if (refuseWhileBusy()) return;
    // The header row and at least one data row always stay.
    if (grid.rows() <= 2) return;
    const int last = grid.rows() - 1;
    // Always drops the last row, whichever row is current; a current last row first passes the
    // current cell to the row above.
    if (grid.row() == last) setCurrentCell(last - 1, grid.col());
    grid.setRows(last);
}

void PriceFileEditor::extractRow() {
    if (refuseWhileBusy()) return;
    if (grid.rows() <= 2) return;
    const int r = grid.row();
    // The header row cannot be extracted.
    if (r < 1) return;
    const int last = grid.rows() - 1;
    grid.beginUpdate();
    // Rows below r move up one place and the last row is dropped. For example, with r = 2 and last
    // = 4: row 2 takes row 3, row 3 takes row 4, and row 4 goes.
    for (int j = r; j <= last - 1; ++j)
        copyRowData(j, j + 1);
    grid.endUpdate();
    if (r == last) setCurrentCell(last - 1, grid.col());
    grid.setRows(last);
}

// ---------------------------------------------------------------------------------------------
// Columns

void PriceFileEditor::addCol() {
    if (refuseWhileBusy()) return;
    grid.setCols(grid.cols() + 1);
    const int last = grid.cols() - 1;
    // The current cell moves into the new last column of the same row, and row 0 gets "Col n".
    setCurrentCell(grid.row(), last);
    grid.setText(0, last, label("Col ", last));
    scrollCellIntoView();
}

void PriceFileEditor::insertCol() {
    if (refuseWhileBusy()) return;
    const int c = grid.col();
    grid.beginUpdate();
    grid.setCols(grid.cols() + 1);
    const int last = grid.cols() - 1;
    grid.setText(0, last, label("Col ", last));
    // Shifts the data right from the end; the row-0 headers do not move, only the new last column
    // gets a label.
    for (int f = last; f >= c + 1; --f)
        copyColData(f, f - 1);
    for (int r = 1; r < grid.rows(); ++r)
        grid.setText(r, c, QString());
    grid.endUpdate();
    hideEditBox();
}

void PriceFileEditor::deleteCol() {
    if (refuseWhileBusy()) return;
    // At least two columns always stay.
    if (grid.cols() <= 2) return;
    const int last = grid.cols() - 1;
    // Always drops the last column; a current last column first passes the current cell to the
    // column on its left.
    if (grid.col() == last) setCurrentCell(grid.row(), last - 1);
    grid.setCols(last);
}

void PriceFileEditor::extractCol() {
    if (refuseWhileBusy()) return;
    if (grid.cols() <= 2) return;
    const int c = grid.col();
    const int last = grid.cols() - 1;
    grid.beginUpdate();
    // Columns right of c move left one place, rows 1 onward only, and the last column is then
    // dropped.
    for (int k = c; k <= last - 1; ++k)
        copyColData(k, k + 1);
    grid.endUpdate();
    if (c == last) setCurrentCell(grid.row(), last - 1);
    grid.setCols(last);
}

// ---------------------------------------------------------------------------------------------
// Whole-grid commands

void PriceFileEditor::reverseData() {
    if (refuseWhileBusy()) return;
    BusyMark mark(busy_, "reverse");
    const int rows = grid.rows();
    const int cols = grid.cols();
    // A grid with only the header row has nothing to reverse; the mark still clears busy_.
    if (rows < 2) return;
    // Holds data rows 1 to rows - 1 in every column, column 0 included, in one flat vector: with 9
    // columns, row 2 column 3 is at index 12.
    std::vector<QString> table(static_cast<size_t>(rows - 1) * cols);
    auto at = [&](int r, int c) -> QString& { return table[static_cast<size_t>(r - 1) * cols + c]; };
    for (int r = 1; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // A stop during the read phase leaves the grid untouched, since nothing has been
            // written yet.
            at(r, c) = gridCellTextAt(r, c);
            setStatus("Reversing data sequence; Reading : " + vb::str(r) + "," + vb::str(c));
            platform::pumpEvents();
            if (stopAsked()) {
                setStatus(QStringLiteral("Reversing data sequence, Stopped. The grid was not changed."));
                return;
            }
        }
    }
    bool stopped = false;
    for (int r = 1; r < rows; ++r) {
        // Row r takes row rows - r: with rows = 5, rows 1 to 4 take rows 4 to 1, and the labels in
        // column 0 move with their data.
        const int from = rows - r;
        for (int c = 0; c < cols; ++c) {
            if (stopped) {
                // Asked to stop while writing: the rest goes in at once, so no row is left half
                // reversed.
                grid.setText(r, c, at(from, c));
                continue;
            }
            setCurrentCell(r, c);
            grid.setText(r, c, at(from, c));
            setStatus("Reversing data sequence; Writing : " + vb::str(r) + "," + vb::str(c));
            platform::pumpEvents();
            stopped = stopAsked();
        }
    }
    // After a stop, the last cell becomes current, as it would at the end of a full write.
    if (stopped) setCurrentCell(rows - 1, cols - 1);
}

void PriceFileEditor::clearGrid() {
    if (refuseWhileBusy()) return;
    hideEditBox();
    grid.beginUpdate();
    // Leaves only the header row, with nine columns.
    grid.clear();
    grid.setRows(1);
    grid.setCols(kColumns);
    grid.endUpdate();
    // setRows and setCols do not pass through setCurrentCell, so the window is told directly.
    side_->currentCellChanged();
}

void PriceFileEditor::copyGridSelectionToClipboard() {
    if (refuseWhileBusy()) return;
    BusyMark mark(busy_, "copy");
    side_->copyControlsEnabled(false);
    double counter = 0;
    double percent = 0;
    // The clipboard is emptied first, so a stopped copy leaves nothing on it.
    platform::setClipboardText(QString());
    const int endRow = RowSel;
    const int endCol = ColSel;
    // The block runs from the copy-start row to the selection-end row: start 1 and end 4 give 4
    // rows.
    const double blockRows = endRow - CopyStartRow + 1;
    QString text;
    for (int r = CopyStartRow; r <= endRow; ++r) {
        platform::pumpEvents();
        if (stopAsked()) {
            side_->copyControlsEnabled(true);
            setStatus(QStringLiteral("Copy to Clipboard, Stopped. Nothing was copied."));
            return;
        }
        counter += 1;
        for (int c = CopyStartCol; c <= endCol; ++c) {
            text += grid.text(r, c);
            // Cells are separated by tabs, and each row ends in CRLF.
            text += c == endCol ? QStringLiteral("\r\n") : QStringLiteral("\t");
        }
        // With 4 rows, after the first row percent = 1 / (4 / 100) = 25.
        percent = static_cast<double>(vb::toWhole(counter / (blockRows / 100)));
        setStatus("Copy to Clipboard Progress : " + vb::str(percent) + "%");
    }
    platform::setClipboardText(text);
    side_->copyControlsEnabled(true);
    setStatus(QStringLiteral("Data Copyed to Clipboard. System Ready"));
}

QString PriceFileEditor::confirmReplaceText(const QString& path) const {
    QString text = path + " exists already.";
    // Every price-file reader passes over the header line a save writes first; what is worth a word is
    // the volumes of 0 that the load raised to 1.
    if (zeroVolumesRaised_ > 0 && looksLikePriceFile(path))
        text += " It holds price data, and the" + vb::str(zeroVolumesRaised_) +
                " volumes of 0 the editor loaded are saved as 1.";
    // Both warnings apply only when the target is the file that was last loaded, compared as
    // absolute paths.
    if (shortLastRecordLeftOut_ && QFileInfo(path).absoluteFilePath() == lastLoadedPath_)
        text += " The last record of this file is incomplete and was not loaded: saving leaves it out.";
    if (lastLoadPartial_ && QFileInfo(path).absoluteFilePath() == lastLoadedPath_)
        text +=
            " Only part of this file was loaded (the load was stopped): saving would cut off the rest of it.";
    text += " Replace the file?";
    return text;
}

std::pair<int, int> PriceFileEditor::firstUnsavableCell() const {
    QString item;
    // Checks every cell, the header row and column 0 included, since both are saved.
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c)
            if (!itemForText(grid.text(r, c), item)) return {r, c};
    return {-1, -1};
}

void PriceFileEditor::saveGridDataToFile() {
    if (refuseWhileBusy()) return;
    BusyMark mark(busy_, "save");
    const auto refuseCell = [this](int badRow, int badCol) {
        setCurrentCell(badRow, badCol);
        refuse(*this, &PriceFileEditor::setStatus,
               "Export Data, Refused. The cell in row" + vb::str(badRow) + ", column" + vb::str(badCol) +
                   " holds a double quote together with a comma, a line break, a blank at an end or a quote "
                   "at its start, which the file cannot hold. Edit the cell first. No file was changed.");
    };
    // The whole grid is checked before the dialog, so a save that would be refused asks the user
    // nothing.
    if (const auto [badRow, badCol] = firstUnsavableCell(); badRow >= 0) return refuseCell(badRow, badCol);
    // SelectSaveFileName: the dialog starts in the folder of the file selected in the list and
    // proposes the file loaded into the grid, not the name some other window chose last.
    const QString current = fileList.folder() + "/" + fileList.fileName();
    QString chosen;
    LauncherServices& services = launcherServices();
    // Proposes the last loaded file, or the list's selection when nothing has been loaded.
    services.dlgCommonDialog1.FileName = lastLoadedPath_.isEmpty() ? current : lastLoadedPath_;
    services.CommonDialogMainControl(services.dlgCommonDialog1, true,
                                     QStringLiteral("Select or Create New File and Click Save"),
                                     QStringLiteral("Select and Save File"), current, QString(), 2, chosen);
    // An empty name means the dialog was cancelled.
    if (chosen.isEmpty())
        return refuse(*this, &PriceFileEditor::setStatus,
                      QStringLiteral("No File Name Selected. Select File To Save Data."));
    // Asks only when the file exists already; any answer but Yes leaves it untouched.
    if (QFileInfo::exists(chosen) && dialogs().messageBox(confirmReplaceText(chosen), MsgButtons::YesNo,
                                                          MsgIcon::Question) != MsgAnswer::Yes) {
        setStatus(QStringLiteral("Export Data, Cancelled. The file was not changed."));
        return;
    }

    const int rows = grid.rows();
    QStringList lines;
    // Lines are collected in memory; no file is touched until every row has passed, so a stop or a
    // refused cell leaves the target as it was.
    lines.reserve(rows);
    for (int r = 0; r <= rows - 1; ++r) {
        QString line;
        const int cols = grid.cols();
        for (int c = 0; c <= cols - 1; ++c) {
            QString item;
            // A cell may have been edited while the rows before were written.
            if (!itemForText(gridCellTextAt(r, c), item)) return refuseCell(r, c);
            line += item;
            // Items are separated by commas with none after the last; the header row is written as
            // the first line.
            if (c != cols - 1) line += ',';
        }
        lines << line;
        setStatus("Export Data, Row : " + vb::str(r));
        platform::pumpEvents();
        if (stopAsked()) {
            setStatus(QStringLiteral("Export Data, Stopped. The file was not changed."));
            return;
        }
    }
    // The file is replaced whole or not at all: a write that fails leaves the old file as it was.
    if (!platform::writeLinesAtomic(chosen, lines))
        return refuse(*this, &PriceFileEditor::setStatus,
                      platform::writeFailureText("Export Data, Error. Could not write " + chosen +
                                                     ". The file was not changed.",
                                                 chosen));
    setStatus(QStringLiteral("Export Data, Process Completed"));
}
