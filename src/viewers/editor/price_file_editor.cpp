/*
 * Reads the editor's folder from its settings file, loads a price file into the grid and keeps the
 * current cell and the editing box in step with the user's keys. A load runs in two phases: the
 * bytes are parsed into nine-item records, then the records are written into a cleared grid. Every
 * change of state goes out through side_, so the window, or nothing at all in tests, follows it.
 * The current cell only moves through setCurrentCell, which runs leaveCell and then enterCell.
 * busy_ is set while a load pumps events, so the commands that check refuseWhileBusy do not start
 * meanwhile.
 */
#include "viewers/editor/price_file_editor.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "common/sequential_input.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QFile>
#include <QFileInfo>
#include <array>
#include <string_view>
#include <vector>

namespace {

// Indexed by column; each load writes these same texts into row 0 again.
const std::array<QString, PriceFileEditor::kColumns> kHeaderTexts = {
    QStringLiteral("Symbol"), QStringLiteral("Interval"), QStringLiteral("Date"),
    QStringLiteral("Open"),   QStringLiteral("High"),     QStringLiteral("Low"),
    QStringLiteral("Close"),  QStringLiteral("Volume"),   QStringLiteral("Others")};

// The fore and back colour that every cell written by a load gets.
constexpr int kLoaderFore = 0;
constexpr int kLoaderBack = 7;
// Positions within a record, in the order of kHeaderTexts: Volume is column 7 and Others is column
// 8.
constexpr int kVolumeItem = 7;
constexpr int kOthersItem = 8;

using Record = std::array<QString, PriceFileEditor::kColumns>;

// One item of a record as the grid shows it: numbers in the general text form of their value (an
// empty item of a numeric field reads as 0, a volume of 0 becomes 1), texts as read. An item of a
// numeric field that is no number keeps its text, so nothing of the file is lost. The last field
// takes any value: a number, a text, or nothing.
QString itemForGrid(const SequentialItemReader& reader, std::string_view item, int field, int& zeroVolumes) {
    // Fields 0 and 1 (Symbol and Interval) are kept as text and never parsed as numbers.
    if (field < 2) return reader.text(item);
    // A blank Others item gives an empty cell, not the 0 that other numeric fields would show.
    if (field == kOthersItem && reader.text(item).trimmed().isEmpty()) return QString();
    double value = 0;
    // A numeric field that does not parse keeps its text; for example "n/a" in Close stays "n/a".
    if (!numberFromItem(item, value)) return reader.text(item);
    // A volume of "0" is shown as "1" and counted; confirmReplaceText later warns about these when
    // a save would replace a price file.
    if (field == kVolumeItem && value == 0) {
        value = 1;
        ++zeroVolumes;
    }
    return vb::cstr(value);
}

} // namespace

// The constructor sets the current cell with setRow and setCol directly, so no enter handler runs:
// the cell is not highlighted and gridTag stays empty.
PriceFileEditor::PriceFileEditor() : grid(2, kColumns, 1, 0) {
    // The design grid: nine columns named in the header row.
    for (int c = 0; c < kColumns; ++c)
        grid.setText(0, c, kHeaderTexts[c]);
    grid.setRow(1);
    grid.setCol(0);
}

// The settings file lives in the program folder.
QString PriceFileEditor::settingsFilePath() {
    return platform::programPath(QStringLiteral("\\PelmoraEditorSettings.txt"));
}

// status_ is kept so tests can read status(); the window is told of every change.
void PriceFileEditor::setStatus(const QString& text) {
    status_ = text;
    side_->statusChanged(text);
}

// Beeps and answers true while busy_ is set; every caller then returns at once.
bool PriceFileEditor::refuseWhileBusy() {
    if (!busy_) return false;
    platform::beep();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Window load, folder and settings

void PriceFileEditor::load() {
    // The program folder is shown first, so a missing or unreadable settings file still leaves a
    // usable file list.
    const QString programFolder = platform::programFolder();
    EditorDataFolder = programFolder;
    folderText = programFolder;
    fileList.setPath(programFolder);

    const QString settings = settingsFilePath();
    int16_t exists = 0;
    centralCalculation().FileExister(settings, exists);
    if (exists != 0) {
        QStringList lines;
        if (platform::readLines(settings, lines, platform::kSettingsFileLimit)) {
            // Each line overwrites the folder, so the last line of the file wins; a file with no
            // lines keeps the program folder.
            for (const QString& line : lines)
                EditorDataFolder = line;
        }
    }

    bool folderExists = false;
    launcherServices().FolderExister(EditorDataFolder, folderExists);
    // Only an existing folder replaces the program folder; otherwise the program folder stays in
    // the list and the status names the path that was not found.
    if (folderExists) {
        folderText = EditorDataFolder;
        fileList.setPath(EditorDataFolder);
    } else {
        setStatus(EditorDataFolder + "\r\n\r\nThis folder or path does not exist. Check your settings");
    }
    // Sent on both branches, so the window shows whichever folder is now set.
    side_->folderChanged();
}

void PriceFileEditor::selectPath() {
    const QString chosen =
        launcherServices().BrowseFolder(QStringLiteral("Select Folder For The Historic Datas"));
    // An empty answer means the user cancelled; nothing changes.
    if (chosen.isEmpty()) return;
    EditorDataFolder = chosen;
    folderText = chosen;
    fileList.setPath(chosen);
    side_->folderChanged();
}

void PriceFileEditor::saveSettings() {
    // Writes only EditorDataFolder, as one line, which load reads back as its last line.
    if (!platform::writeLinesAtomic(settingsFilePath(), {EditorDataFolder})) {
        platform::beep();
        dialogs().messageBox(platform::writeFailureText(
            QStringLiteral(
                "Error in FileCreator. Could not write. Check for open file or other and try again."),
            settingsFilePath()));
    }
}

// ---------------------------------------------------------------------------------------------
// Loading

void PriceFileEditor::fileListClick() {
    // A click only copies the name into the file-name box; nothing is loaded until "Load File".
    fileNameText = fileList.fileName();
    side_->fileNameChanged();
}

void PriceFileEditor::loadSelectedFile() {
    if (refuseWhileBusy()) return;
    fileNameText = fileList.fileName();
    side_->fileNameChanged();
    // The load pumps events, so "Load File" and the go-to buttons stay disabled until it returns.
    side_->loadControlsEnabled(false);
    // The flag is cleared first, so a Stop pressed during an earlier load does not end this one;
    // stopLoad sets it to -1 while events are pumped.
    StopLoadFlag = 0;
    setStatus(QStringLiteral("Loading Datas..."));
    busy_ = "load";
    // The path is the list's folder, "/", and the name; the extension is empty.
    loadPriceFileToGrid(fileList.folder() + "/", fileNameText, QString());
    busy_ = nullptr;
    side_->loadControlsEnabled(true);
}

int16_t PriceFileEditor::loadPriceFileToGrid(const QString& folder, const QString& name,
                                             const QString& extension) {
    const QString path = folder + name + extension;
    int16_t exists = 0;
    centralCalculation().FileExister(path, exists);
    // A missing file is refused and 0 is returned; the grid stays as it was.
    if (exists == 0) {
        refuse(*this, &PriceFileEditor::setStatus,
               path + " Folder And, Or File Does Not Exist. Enter Correct Values - System Ready");
        return exists;
    }
    // An empty file is refused before it is read.
    if (QFileInfo(path).size() == 0) {
        refuse(*this, &PriceFileEditor::setStatus,
               QStringLiteral("File Exists, but no Data in it, Check Symbol"));
        return exists;
    }
    setStatus("Reading Historic Data " + path);
    QByteArray bytes;
    // The byte limit comes from kMaxRecords; a file over it is refused with the reader's own text.
    if (const platform::FileRead read =
            platform::readFileBytes(path, bytes, platform::priceFileLimit(kMaxRecords));
        !read) {
        refuse(*this, &PriceFileEditor::setStatus,
               read.tooLarge() ? read.refusal + " The grid is unchanged."
                               : "Controlled Error. Could not read " + path + ". The grid is unchanged.");
        return exists;
    }
    // Blank lines and blanks at the end of the file hold no items; the line end of the last line
    // stays, since it ends an empty last item ("...,100,") as it does for the analysis loader.
    qsizetype kept = bytes.size();
    // Walks back over the trailing run of line ends, blanks, tabs and 0x1A bytes.
    while (kept > 0 && (bytes[kept - 1] == '\r' || bytes[kept - 1] == '\n' || bytes[kept - 1] == ' ' ||
                        bytes[kept - 1] == '\t' || bytes[kept - 1] == '\x1a'))
        --kept;
    // Then gives back the first line end after the kept text. For "a,b\r\n\r\n ", kept first stops
    // at 3, the loop finds "\r\n" there and kept becomes 5, leaving "a,b\r\n".
    for (qsizetype i = kept; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            kept = i + (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1);
            break;
        }
    }
    bytes.truncate(kept);

    // Reading phase: nine items make a record, whatever the line breaks.
    SequentialItemReader reader(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    std::vector<Record> records;
    // n counts the records read; it is shown in the status and tested against the limit.
    double n = 0;
    int zeroVolumes = 0;
    int lastItems = kColumns;
    bool tooMany = false;
    // StopLoadFlag is tested before each record; the pumpEvents call below lets the Stop button
    // set it.
    while (!reader.atEnd() && StopLoadFlag == 0) {
        // A record beyond kMaxRecords is not read; tooMany marks the load as partial.
        if (n >= kMaxRecords) {
            tooMany = true;
            break;
        }
        platform::pumpEvents();
        Record record;
        int items = 0;
        std::string_view item;
        // Takes up to nine items whatever the line breaks, so a record can span lines; fewer than
        // nine arrive only at the end of the data.
        while (items < kColumns && reader.next(item)) {
            record[items] = itemForGrid(reader, item, items, zeroVolumes);
            ++items;
        }
        centralCalculation().ADD(n, 1);
        // Only the final record's item count matters, for the shortLast test below.
        lastItems = items;
        records.push_back(std::move(record));
        setStatus("File Loader - Line Finished No : " + vb::str(n));
    }
    // A stop counts only when data was left unread; a Stop pressed after the last record leaves
    // the load complete.
    const bool stopped = StopLoadFlag != 0 && !reader.atEnd();
    // A record that the file ends in the middle of is reported, not filled up with empty cells that
    // a save would write as fields the file never had.
    const bool shortLast = !stopped && !tooMany && lastItems < kColumns && !records.empty();
    // For example, a file that ends in a record of 8 items loses that record here and sets
    // shortLast.
    if (shortLast) records.pop_back();

    // Filling phase.
    const int count = static_cast<int>(records.size());
    // The box is hidden before the clear, so it cannot show the text of a cell the load replaces.
    hideEditBox();
    grid.clear();
    // Restores nine columns when there are fewer; a grid with more columns keeps them.
    if (grid.cols() < kColumns) grid.setCols(kColumns);
    // Sets the header row plus one row per record: 3 records give 4 rows, and 0 records leave the
    // header row alone.
    grid.setRows(count + 1);
    for (int c = 0; c < kColumns; ++c)
        writeCell(0, c, kHeaderTexts[c], kLoaderFore, kLoaderBack);
    for (int i = 1; i <= count; ++i) {
        // This phase pumps events but never tests StopLoadFlag, so filling always runs to the end.
        platform::pumpEvents();
        const Record& record = records[static_cast<size_t>(i - 1)];
        for (int c = 0; c < kColumns; ++c)
            writeCell(i, c, record[c], kLoaderFore, kLoaderBack);
        setStatus("Filling data into Grid - Line Finished No : " + vb::str(i));
    }
    // goBottom uses this count.
    LoadedRecordCount = count;
    // Stored as an absolute path, so confirmReplaceText can tell when a save targets the file that
    // was loaded.
    lastLoadedPath_ = QFileInfo(path).absoluteFilePath();
    lastLoadPartial_ = stopped || tooMany;
    shortLastRecordLeftOut_ = shortLast;
    zeroVolumesRaised_ = zeroVolumes;

    // A stopped or cut load shows what it read but never passes for the whole file.
    if (stopped) {
        setStatus("Loading Datas Stopped - Partial Data: only the first" + vb::str(count) +
                  " records of the file are shown.");
    } else if (tooMany) {
        setStatus("Loading Datas Stopped - Partial Data: the file holds more than" + vb::str(kMaxRecords) +
                  " records; only the first" + vb::str(kMaxRecords) + " are shown.");
    } else if (shortLast) {
        setStatus("Loading Datas Completed - the last record holds only" + vb::str(lastItems) + " of" +
                  vb::str(kColumns) + " items; it is not shown, and a save leaves it out.");
    } else {
        setStatus(QStringLiteral("Loading Datas Completed"));
    }
    return exists;
}

void PriceFileEditor::setTopRow(int row) {
    topRow = row;
    side_->topRowChanged();
}

void PriceFileEditor::goTop() {
    // A grid with only the header row has no row to go to.
    if (grid.rows() < 2) {
        platform::beep();
        return;
    }
    setTopRow(1);
}

void PriceFileEditor::goBottom() {
    // For example, with 500 records loaded and 20 rows deleted, rows() is 481 and the top row
    // becomes min(500, 480) = 480.
    if (LoadedRecordCount == 0 || grid.rows() < 2) {
        platform::beep();
        return;
    }
    // Rows deleted since the load: the last row there is stands in for the last loaded record.
    setTopRow(std::min(static_cast<int>(LoadedRecordCount), grid.rows() - 1));
}

// ---------------------------------------------------------------------------------------------
// The current cell and the editing box

void PriceFileEditor::writeCell(int row, int col, const QString& text, int fore, int back) {
    // The cell becomes current first; the back colour written afterwards replaces the highlight
    // that enterCell painted.
    setCurrentCell(row, col);
    grid.setForeColor(row, col, fore);
    grid.setBackColor(row, col, back);
    grid.setText(row, col, text);
}

void PriceFileEditor::setCurrentCell(int row, int col) {
    // A cell outside the grid is ignored, and so is the current cell, so the handlers never run
    // twice for one cell.
    if (!grid.contains(row, col)) return;
    if (row == grid.row() && col == grid.col()) return;
    leaveCell();
    grid.setRow(row);
    grid.setCol(col);
    enterCell();
}

void PriceFileEditor::leaveCell() {
    // A back colour of -1 removes the highlight from the cell being left.
    grid.setBackColor(grid.row(), grid.col(), -1);
}

void PriceFileEditor::enterCell() {
    hideEditBox();
    // gridTag keeps the entry text; Escape in the box restores it.
    gridTag = grid.text(grid.row(), grid.col());
    grid.setBackColor(grid.row(), grid.col(), kCurrentCellBackColor);
    side_->currentCellChanged();
    // Every change of cell moves focus to the grid; showCellEditBox asks for focus on the box only
    // after this.
    side_->focusGrid();
}

// Reading a cell this way also moves the current cell, so the window follows reverseData and
// saveGridDataToFile as they work.
QString PriceFileEditor::gridCellTextAt(int row, int col) {
    setCurrentCell(row, col);
    return grid.text(row, col);
}

void PriceFileEditor::hideEditBox() {
    if (!editBox.visible) return;
    editBox.visible = false;
    side_->editBoxChanged();
}

void PriceFileEditor::showCellEditBox() {
    // The box starts with the cell's text and the caret at its end.
    editBox.text = grid.text(grid.row(), grid.col());
    editBox.caret = static_cast<int>(editBox.text.size());
    editBox.visible = true;
    side_->editBoxChanged();
    side_->focusEditBox();
}

void PriceFileEditor::editFilledCell() {
    // Backspace and double-click do not open an empty cell.
    if (!grid.text(grid.row(), grid.col()).isEmpty()) showCellEditBox();
}

void PriceFileEditor::gridKeyDown(int keyCode) {
    const int row = grid.row();
    const int col = grid.col();
    switch (keyCode) {
    // F2 opens the box even on an empty cell, and returns without scrolling.
    case KeyF2:
        showCellEditBox();
        return;
    case KeyUp:
        // Up stops at row 1, so the keys never make the header row current; Left can still reach
        // column 0.
        if (row > 1) setCurrentCell(row - 1, col);
        break;
    case KeyDown:
        if (row < grid.rows() - 1) setCurrentCell(row + 1, col);
        break;
    case KeyLeft:
        if (col > 0) setCurrentCell(row, col - 1);
        break;
    case KeyRight:
        if (col < grid.cols() - 1) setCurrentCell(row, col + 1);
        break;
    default:
        return;
    }
    scrollCellIntoView();
}

void PriceFileEditor::gridKeyPress(int keyAscii) {
    switch (keyAscii) {
    case KeyBack:
        editFilledCell();
        return;
    case KeyReturn:
        moveToNextCell();
        return;
    case KeyEscape:
        platform::beep();
        return;
    default:
        break;
    }
    // Typing on a cell replaces its content.
    const QString typed(QChar(static_cast<char16_t>(keyAscii)));
    grid.setText(grid.row(), grid.col(), typed);
    editBox.text = typed;
    showCellEditBox();
}

void PriceFileEditor::moveToNextCell() {
    const int row = grid.row();
    const int col = grid.col();
    // Moves right; from the last column it goes to the next row, at column 1 when AutoReturn is
    // set and otherwise in the same column; on the last cell of the last row it stays.
    if (col < grid.cols() - 1)
        setCurrentCell(row, col + 1);
    else if (row < grid.rows() - 1)
        setCurrentCell(row + 1, AutoReturn ? 1 : col);
    scrollCellIntoView();
}

PriceFileEditor::Popup PriceFileEditor::gridMouseDown(MouseButton button, int mouseRow, int mouseCol) {
    // The cell that was current before the press becomes the copy start; setSelectionEnd supplies
    // the end.
    CopyStartRow = grid.row();
    CopyStartCol = grid.col();
    hideEditBox();
    // Only a right press on a cell can give a menu; a left press only records the copy start and
    // hides the box.
    if (button != MouseButton::Right || mouseRow < 0 || mouseCol < 0) return Popup::None;
    // Right presses on data cells past column 1 give no menu. For example, (7, 0) gives Rows at
    // (7, 1); (0, 5) gives Cols at (1, 5); and (7, 1) gives Cols at (7, 1).
    if (mouseCol > 1 && mouseRow != 0) return Popup::None;
    // A grid of the header row alone has no row 1: the press then stays on the header row, where
    // only the commands that add rows or columns have something to do.
    const int col = std::min(mouseCol == 0 ? 1 : mouseCol, grid.cols() - 1);
    const int row = std::min(mouseRow == 0 ? 1 : mouseRow, grid.rows() - 1);
    setCurrentCell(row, col);
    return mouseCol == 0 ? Popup::Rows : Popup::Cols;
}

void PriceFileEditor::setEditBoxCaret(int caret) {
    // A caret placed past the end of the text lands at the end.
    editBox.caret = std::clamp(caret, 0, static_cast<int>(editBox.text.size()));
}

void PriceFileEditor::editBoxKeyDown(int keyCode) {
    const int row = grid.row();
    const int col = grid.col();
    const int lastRow = grid.rows() - 1;
    const int lastCol = grid.cols() - 1;
    const int length = static_cast<int>(editBox.text.size());
    switch (keyCode) {
    case KeyEscape:
        // Escape restores the entry text in the box only; the cell keeps its text until a KeyPress
        // writes it.
        editBox.text = gridTag;
        editBox.caret = static_cast<int>(gridTag.size());
        break;
    case KeyLeft:
        // At caret 0, Left moves to the previous cell and wraps to the last column of the row
        // above; column 1 is the leftmost cell reached this way. Moving the cell hides the box,
        // through enterCell.
        if (editBox.caret == 0) {
            if (col > 1)
                setCurrentCell(row, col - 1);
            else if (row > 1)
                setCurrentCell(row - 1, lastCol);
        } else {
            --editBox.caret;
        }
        break;
    case KeyUp:
        if (row > 1) setCurrentCell(row - 1, col);
        break;
    case KeyRight:
        // At the end of the text, Right moves on and wraps to column 1 of the next row.
        if (editBox.caret == length) {
            if (col < lastCol)
                setCurrentCell(row, col + 1);
            else if (row < lastRow)
                setCurrentCell(row + 1, 1);
        } else {
            ++editBox.caret;
        }
        break;
    case KeyDown:
        if (row < lastRow) setCurrentCell(row + 1, col);
        break;
    case KeyHome:
        editBox.caret = 0;
        break;
    case KeyEnd:
        editBox.caret = length;
        break;
    case KeyDelete:
        // The box deletes the character after the caret; the cell learns of it with Enter.
        editBox.text.remove(editBox.caret, 1);
        break;
    default:
        break;
    }
    // Runs after every key, including those that moved the cell.
    scrollCellIntoView();
    side_->editBoxChanged();
}

void PriceFileEditor::editBoxKeyPress(int keyAscii) {
    const int row = grid.row();
    const int col = grid.col();
    switch (keyAscii) {
    case KeyReturn:
        // Enter writes the box's text into the cell, then moves on as Enter does in the grid.
        grid.setText(row, col, editBox.text);
        hideEditBox();
        moveToNextCell();
        side_->focusGrid();
        return;
    case KeyBack: {
        // Removes the character before the caret from the cell and the box at the same position:
        // "1234" with the caret at 2 becomes "134", with the caret at 1.
        const int p = editBox.caret;
        if (p > 0) {
            const QString cell = grid.text(row, col);
            grid.setText(row, col, cell.left(p - 1) + cell.mid(p));
            editBox.text.remove(p - 1, 1);
            editBox.caret = p - 1;
        }
        break;
    }
    case KeyEscape:
        // Writes the box's text into the cell; when editBoxKeyDown has run first for the same
        // Escape, that text is gridTag, the cell's text on entry.
        grid.setText(row, col, editBox.text);
        break;
    default: {
        // The cell takes the box's text as it was before the key with the character at its end;
        // the box itself inserts the character at the caret, so both agree again with Enter.
        const QChar ch(static_cast<char16_t>(keyAscii));
        grid.setText(row, col, editBox.text + ch);
        editBox.text.insert(editBox.caret, ch);
        ++editBox.caret;
        break;
    }
    }
    side_->editBoxChanged();
}
