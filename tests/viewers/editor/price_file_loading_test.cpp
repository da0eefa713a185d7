/*
 * Tests the price file editor's folder setting, file loading and cell editing against files the
 * EditorTest fixture writes into temporary folders. Each test writes a settings file or CSV data
 * and drives the editor through load, loadFile, select, the Go buttons or key and click handlers.
 * It then checks the grid's cells and colours, the status text, the beep count and the statuses
 * collected by side. The dlg object supplies scripted dialog answers, so an answer or cancel must
 * be queued before selectPath or a save is called. CellEditing loads three records first, so rows
 * 1 to 3 hold data under header row 0.
 */
#include "../../common/common_test_util.h"
#include "editor_fixture.h"
#include <gtest/gtest.h>

namespace {
// The nine column titles every load puts in grid row 0; a save writes the same names as its first
// line.
const QStringList kHeader = {"Symbol", "Interval", "Date",   "Open",  "High",
                             "Low",    "Close",    "Volume", "Others"};
} // namespace

// ---- folder setting ----

TEST_F(EditorTest, TheLastLineOfTheSettingsFileIsTheFolder) {
    QDir(folder.path()).mkdir("second");
    // The settings file holds three folder lines, and only the last one, dataFolder, is taken, so
    // the list shows just the one price file written there.
    writeAll(
        PriceFileEditor::settingsFilePath(),
        (folder.path() + "/first\r\n" + folder.path() + "/nowhere\r\n" + dataFolder + "\r\n").toLatin1());
    writeData("AAA.csv", threeRecords());
    editor.load();
    // A folder read from the settings keeps no trailing slash, unlike one picked through
    // selectPath.
    EXPECT_EQ(editor.EditorDataFolder, dataFolder);
    EXPECT_EQ(editor.folderText, dataFolder);
    EXPECT_EQ(editor.fileList.names(), QStringList{"AAA.csv"});
}

TEST_F(EditorTest, AFolderThatNoLongerExistsIsReportedAndTheProgramFolderListed) {
    const QString gone = folder.path() + "/gone";
    writeAll(PriceFileEditor::settingsFilePath(), (gone + "\r\n").toLatin1());
    editor.load();
    // The status names the missing folder, then a blank line and the advice.
    EXPECT_EQ(editor.status(), gone + "\r\n\r\nThis folder or path does not exist. Check your settings");
    // When the folder is missing, the list falls back to folder.path(), which here stands as the
    // program folder.
    EXPECT_EQ(editor.fileList.folder(), folder.path());
    EXPECT_EQ(editor.folderText, folder.path());
}

TEST_F(EditorTest, SelectPathTakesTheChosenFolderAndSaveSettingsWritesIt) {
    editor.load();
    // The next folder dialog returns dataFolder without a slash, and selectPath appends one.
    dlg.answer(dataFolder);
    editor.selectPath();
    EXPECT_EQ(editor.EditorDataFolder, dataFolder + "/");
    EXPECT_EQ(editor.fileList.folder(), dataFolder);
    // selectPath changes only the editor's memory, and the settings file is not created until
    // saveSettings.
    EXPECT_FALSE(QFile::exists(PriceFileEditor::settingsFilePath()))
        << "only Save Settings writes the choice";
    editor.saveSettings();
    // The settings file is written as one CR LF line holding the folder with its slash.
    EXPECT_EQ(readAll(PriceFileEditor::settingsFilePath()), (dataFolder + "/\r\n").toLatin1());

    dlg.cancel();
    editor.selectPath();
    // With dlg.cancel queued, the folder stays as the earlier choice left it.
    EXPECT_EQ(editor.EditorDataFolder, dataFolder + "/") << "a cancelled choice changes nothing";

    // The next window reads the folder back.
    PriceFileEditor next;
    // A fresh editor reads the saved folder back from the settings file in load.
    next.load();
    EXPECT_EQ(next.EditorDataFolder, dataFolder + "/");
}

// ---- loading ----

TEST_F(EditorTest, AFileOfThreeRecordsFillsTheGridUnderTheHeaderRow) {
    writeData("AAA.csv", threeRecords());
    loadFile("AAA.csv");
    EXPECT_EQ(editor.fileNameText, "AAA.csv");
    // Four rows: header row 0 plus the three records.
    ASSERT_EQ(editor.grid.rows(), 4);
    EXPECT_EQ(row(0), kHeader);
    EXPECT_EQ(row(1), QStringList({"AAA", "D", "20040105", "10.5", "11", "10", "10.75", "1200", "0"}));
    EXPECT_EQ(row(2), QStringList({"AAA", "D", "20040106", "10.75", "12.25", "10.5", "12", "1", "0"}))
        << "a volume of 0 shows as 1";
    EXPECT_EQ(editor.LoadedRecordCount, 3);
    EXPECT_EQ(editor.status(), "Loading Datas Completed");
    EXPECT_FALSE(editor.lastLoadPartial());
    // One volume was raised from 0 to 1, the one in row 2.
    EXPECT_EQ(editor.zeroVolumesRaised(), 1);
    // The progress statuses carry two spaces before the number; these check the final line number,
    // 3.
    EXPECT_TRUE(side.statuses.contains("File Loader - Line Finished No :  3"));
    EXPECT_TRUE(side.statuses.contains("Filling data into Grid - Line Finished No :  3"));
    EXPECT_TRUE(side.statuses.contains("Reading Historic Data " + dataFile("AAA.csv")));

    // The last written cell stays current with the loader's colours; every other cell was left.
    EXPECT_EQ(editor.grid.row(), 3);
    EXPECT_EQ(editor.grid.col(), 8);
    // Colour 7 is left on the last written cell, row 3 column 8; -1 marks a cell whose colour was
    // never set.
    EXPECT_EQ(editor.grid.backColor(3, 8), 7);
    EXPECT_EQ(editor.grid.backColor(2, 8), -1);
    EXPECT_EQ(editor.grid.backColor(0, 0), -1);
    EXPECT_EQ(editor.grid.foreColor(2, 3), 0);

    editor.goBottom();
    // goBottom puts the last data row, 3, on top; goTop goes to row 1 and never to header row 0.
    EXPECT_EQ(editor.topRow, 3);
    editor.goTop();
    EXPECT_EQ(editor.topRow, 1);
}

TEST_F(EditorTest, RecordsAreNineItemsWhateverTheLineBreaks) {
    // Items split over lines, a quoted item with a comma, a date that is no number, empty items,
    // and a last record that ends early, which is reported and left out rather than padded.
    writeData("odd.csv", "BBB,D,20040105,1,2\r\n3,4,5,x\r\n"
                         "\"B,B\",D,2004-01-06,1,2,3,4,5,6\r\n"
                         "DDD,D,20040107,,2,3,4,,\r\n"
                         "CCC,D,20040108\r\n\r\n");
    // The first record runs over two lines, five items then four, and is joined into nine; CCC
    // holds only three items.
    loadFile("odd.csv");
    ASSERT_EQ(editor.grid.rows(), 4);
    EXPECT_EQ(row(1), QStringList({"BBB", "D", "20040105", "1", "2", "3", "4", "5", "x"}));
    EXPECT_EQ(row(2), QStringList({"B,B", "D", "2004-01-06", "1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(row(3), QStringList({"DDD", "D", "20040107", "0", "2", "3", "4", "1", ""}))
        << "an empty price reads as 0, an empty volume as 0 and so as 1";
    // Only the three complete records count; the CCC record is left out and flagged by
    // shortLastRecordLeftOut.
    EXPECT_EQ(editor.LoadedRecordCount, 3);
    EXPECT_TRUE(editor.shortLastRecordLeftOut());
    EXPECT_EQ(editor.status(), "Loading Datas Completed - the last record holds only 3 of 9 items; it is not "
                               "shown, and a save leaves it out.");
}

TEST_F(EditorTest, ALastRecordWhoseLastItemIsEmptyIsReadWhole) {
    // The line end after the last comma ends an empty ninth item, as the analysis loader reads it.
    const QByteArray first = "AAA,D,20040105,1,2,0.5,1.5,100,7\r\n";
    const QByteArray last = "AAA,D,20040106,1,2,0.5,1.5,100,";
    // Each tail follows a last record that ends in a comma; whole says whether that record counts
    // as nine items with an empty ninth.
    const struct {
        const char* label;
        QByteArray tail;
        bool whole;
    } cases[] = {
        {"CR LF", "\r\n", true},
        {"LF", "\n", true},
        {"CR", "\r", true},
        {"blanks and a line end", "  \r\n", true},
        {"blank lines after it", "\r\n\r\n \r\n", true},
        {"no line end", "", false},
        {"blanks without a line end", "  ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        writeData("AAA.csv", first + last + c.tail);
        loadFile("AAA.csv");
        // Three rows means header, first record and last record; two means the last record was
        // dropped as short.
        ASSERT_EQ(editor.grid.rows(), c.whole ? 3 : 2);
        EXPECT_EQ(editor.shortLastRecordLeftOut(), !c.whole);
        // A dropped record leaves nothing to check in row 2 or in a save.
        if (!c.whole) continue;
        EXPECT_EQ(row(2), QStringList({"AAA", "D", "20040106", "1", "2", "0.5", "1.5", "100", ""}));
        EXPECT_EQ(editor.status(), "Loading Datas Completed");
        // The save keeps it.
        dlg.answer(dataFile("out.csv"));
        editor.saveGridDataToFile();
        // The save keeps the trailing comma, so the empty ninth item survives on disk.
        EXPECT_TRUE(readAll(dataFile("out.csv")).endsWith("\r\nAAA,D,20040106,1,2,0.5,1.5,100,\r\n"));
    }
}

TEST_F(EditorTest, AMissingOrEmptyFileLeavesTheGridAsItWas) {
    // The first load fills the grid that every failing case below must leave as it was.
    writeData("AAA.csv", threeRecords());
    loadFile("AAA.csv");
    writeData("empty.csv", "");

    struct Case {
        const char* what;
        std::function<void()> act;
        QString status;
    };
    const std::vector<Case> cases = {
        {"nothing selected", [&] { editor.fileList.select(-1), editor.loadSelectedFile(); },
         dataFolder + "/ Folder And, Or File Does Not Exist. Enter Correct Values - System Ready"},
        {"empty file", [&] { loadFile("empty.csv"); }, "File Exists, but no Data in it, Check Symbol"},
        {"file removed after listing",
         [&] {
             select("AAA.csv");
             QFile::remove(dataFile("AAA.csv"));
             // The file is listed and selected but deleted before loading, so the status names its
             // full path.
             editor.loadSelectedFile();
         },
         dataFile("AAA.csv") + " Folder And, Or File Does Not Exist. Enter Correct Values - System Ready"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must raise the beep count at least once.
        const uint64_t beeps = platform::beepCount();
        c.act();
        EXPECT_EQ(editor.status(), c.status);
        EXPECT_GT(platform::beepCount(), beeps);
        EXPECT_EQ(editor.grid.rows(), 4);
        EXPECT_EQ(editor.grid.text(2, 3), "10.75");
        EXPECT_EQ(editor.LoadedRecordCount, 3);
    }
    EXPECT_EQ(editor.fileNameText, "AAA.csv");
}

TEST_F(EditorTest, AStoppedLoadShowsWhatItReadAndIsMarkedPartial) {
    writeData("AAA.csv", records("AAA", 200401, 120));
    // The fixture's stop hook ends the load after 50 of the 120 records, giving header plus 50
    // rows.
    stopLoadAtRecord(50);
    loadFile("AAA.csv");
    EXPECT_EQ(editor.grid.rows(), 51);
    // Row 50, the last shown, holds the 50th record's date.
    EXPECT_EQ(editor.grid.text(50, 2), "20040150");
    EXPECT_EQ(editor.LoadedRecordCount, 50);
    EXPECT_TRUE(editor.lastLoadPartial());
    EXPECT_FALSE(side.statuses.contains("Loading Datas Completed"));
    EXPECT_EQ(editor.status(),
              "Loading Datas Stopped - Partial Data: only the first 50 records of the file are shown.");

    // The next load starts afresh and completes.
    side.onStatus = nullptr;
    editor.loadSelectedFile();
    EXPECT_EQ(editor.LoadedRecordCount, 120);
    EXPECT_FALSE(editor.lastLoadPartial());
    EXPECT_EQ(editor.status(), "Loading Datas Completed");
}

TEST_F(EditorTest, TheGoButtonsBeepWhereThereIsNoRowToGoTo) {
    uint64_t beeps = platform::beepCount();
    // An empty grid gives goBottom no row to go to, so it beeps once.
    editor.goBottom();
    EXPECT_EQ(platform::beepCount(), beeps + 1) << "nothing loaded yet";
    writeData("AAA.csv", threeRecords());
    loadFile("AAA.csv");
    editor.setCurrentCell(1, 1);
    // Deleting a record leaves rows 0 to 2 while LoadedRecordCount stays 3, and goBottom uses the
    // rows actually present.
    editor.deleteRow();
    editor.goBottom();
    EXPECT_EQ(editor.topRow, 2) << "fewer rows than loaded: the last row there is";
    // clearGrid leaves only the header, so goTop finds no data row and beeps.
    editor.clearGrid();
    beeps = platform::beepCount();
    editor.goTop();
    EXPECT_EQ(platform::beepCount(), beeps + 1) << "only the header row left";
}

// ---- cell editing ----

class CellEditing : public EditorTest {
protected:
    // Every CellEditing test starts from the three-record file, loaded with row 0 as the header.
    CellEditing() {
        writeData("AAA.csv", threeRecords());
        loadFile("AAA.csv");
    }
};

TEST_F(CellEditing, TypingReplacesTheCellAndEnterMovesOn) {
    editor.setCurrentCell(1, 4); // 11
    // setText changes the cell directly; moving away and back makes setCurrentCell record the new
    // text in gridTag.
    editor.grid.setText(1, 4, "12.5");
    editor.setCurrentCell(1, 3);
    editor.setCurrentCell(1, 4);
    EXPECT_EQ(editor.gridTag, "12.5");
    // The current cell takes kCurrentCellBackColor, and the cell left behind returns to -1.
    EXPECT_EQ(editor.grid.backColor(1, 4), PriceFileEditor::kCurrentCellBackColor);
    EXPECT_EQ(editor.grid.backColor(1, 3), -1);
    // A typed character replaces the cell text and opens the edit box with the caret after it.
    editor.gridKeyPress('7');
    EXPECT_EQ(editor.grid.text(1, 4), "7");
    EXPECT_TRUE(editor.editBox.visible);
    EXPECT_EQ(editor.editBox.text, "7");
    EXPECT_EQ(editor.editBox.caret, 1);
    editor.editBoxKeyPress('5');
    EXPECT_EQ(editor.grid.text(1, 4), "75");
    // Return closes the box, keeps the cell text and moves to the next column, from 4 to 5.
    editor.editBoxKeyPress(PriceFileEditor::KeyReturn);
    EXPECT_FALSE(editor.editBox.visible);
    EXPECT_EQ(editor.grid.text(1, 4), "75");
    EXPECT_EQ(editor.grid.col(), 5);
}

TEST_F(CellEditing, EscapeRestoresTheTextTheCellHadAndKeepsTheBoxOpen) {
    editor.setCurrentCell(2, 3); // 10.75
    editor.gridKeyPress('9');
    editor.editBoxKeyPress('9');
    EXPECT_EQ(editor.grid.text(2, 3), "99");
    // Escape needs both keyDown and keyPress; it puts gridTag back into box and cell with the
    // caret at the end (5 for "10.75"), and the box stays open.
    editor.editBoxKeyDown(PriceFileEditor::KeyEscape);
    editor.editBoxKeyPress(PriceFileEditor::KeyEscape);
    EXPECT_EQ(editor.editBox.text, "10.75");
    EXPECT_EQ(editor.editBox.caret, 5);
    EXPECT_EQ(editor.grid.text(2, 3), "10.75");
    EXPECT_TRUE(editor.editBox.visible);
}

TEST_F(CellEditing, KeysInsideTheBoxWriteIntoTheCellAtOnce) {
    editor.setCurrentCell(1, 6); // 10.75
    // F2 opens the box on the cell's text with the caret at its end, 5 for "10.75".
    editor.gridKeyDown(PriceFileEditor::KeyF2);
    ASSERT_TRUE(editor.editBox.visible);
    EXPECT_EQ(editor.editBox.caret, 5);
    editor.editBoxKeyDown(PriceFileEditor::KeyLeft); // caret 4, inside the text
    editor.editBoxKeyPress('0');
    EXPECT_EQ(editor.editBox.text, "10.705") << "the box inserts at the caret";
    EXPECT_EQ(editor.grid.text(1, 6), "10.750") << "the cell takes the character at its end";
    // The box, "10.705" with the caret at 5, removes its '0' at index 4, while the cell "10.750"
    // loses its own fifth character, '5'.
    editor.editBoxKeyPress(PriceFileEditor::KeyBack); // caret 5: the cell loses its fifth character
    EXPECT_EQ(editor.grid.text(1, 6), "10.70");
    EXPECT_EQ(editor.editBox.text, "10.75");
    editor.editBoxKeyDown(PriceFileEditor::KeyHome);
    editor.editBoxKeyPress(PriceFileEditor::KeyBack);
    EXPECT_EQ(editor.grid.text(1, 6), "10.70") << "backspace at the start changes nothing";
    editor.editBoxKeyPress(PriceFileEditor::KeyReturn);
    // Return copies the box text "10.75" over the cell's "10.70".
    EXPECT_EQ(editor.grid.text(1, 6), "10.75") << "Enter writes the box's text";
}

TEST_F(CellEditing, EnterInTheLastColumnFollowsAutoReturn) {
    struct Case {
        bool autoReturn;
        int row;
        int expectRow, expectCol;
    };
    // Without AutoReturn, Enter in column 8 goes down in the same column; with it, to column 1 of
    // the next row; in the last row, 3, the cell stays.
    for (const Case c : {Case{false, 1, 2, 8}, Case{true, 1, 2, 1}, Case{true, 3, 3, 8}}) {
        SCOPED_TRACE(testing::Message() << "auto return " << c.autoReturn << " row " << c.row);
        editor.AutoReturn = c.autoReturn;
        editor.setCurrentCell(c.row, 8);
        editor.gridKeyPress(PriceFileEditor::KeyReturn);
        EXPECT_EQ(editor.grid.row(), c.expectRow);
        EXPECT_EQ(editor.grid.col(), c.expectCol);
    }
}

TEST_F(CellEditing, ArrowKeysInTheBoxMoveBetweenCellsAtTheTextsEnds) {
    struct Case {
        const char* what;
        int row, col, caret, key;
        int expectRow, expectCol;
        bool boxOpen;
    };
    const std::vector<Case> cases = {
        {"left at the start of column 1 goes to the row above", 3, 1, 0, PriceFileEditor::KeyLeft, 2, 8,
         false},
        {"left at the start of column 1 of row 1 stays", 1, 1, 0, PriceFileEditor::KeyLeft, 1, 1, true},
        {"left inside the text moves the caret", 2, 3, 2, PriceFileEditor::KeyLeft, 2, 3, true},
        {"right at the end of the last column goes down to column 1", 2, 8, 1, PriceFileEditor::KeyRight, 3,
         1, false},
        {"right at the end of the last cell stays", 3, 8, 1, PriceFileEditor::KeyRight, 3, 8, true},
        {"up stops at row 1", 1, 4, 0, PriceFileEditor::KeyUp, 1, 4, true},
        {"down", 1, 4, 0, PriceFileEditor::KeyDown, 2, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor.setCurrentCell(c.row, c.col);
        editor.showCellEditBox();
        editor.setEditBoxCaret(c.caret);
        editor.editBoxKeyDown(c.key);
        EXPECT_EQ(editor.grid.row(), c.expectRow);
        EXPECT_EQ(editor.grid.col(), c.expectCol);
        EXPECT_EQ(editor.editBox.visible, c.boxOpen) << "a move of the current cell ends the edit";
    }
}

TEST_F(CellEditing, OnlyACellWithTextOpensOnDoubleClickOrBackspace) {
    editor.setCurrentCell(2, 5);
    // An empty cell opens no box on double click or Backspace; a cell with text opens on Backspace
    // holding that text.
    editor.grid.setText(2, 5, "");
    editor.gridDoubleClick();
    editor.gridKeyPress(PriceFileEditor::KeyBack);
    EXPECT_FALSE(editor.editBox.visible);
    editor.setCurrentCell(2, 4);
    editor.gridKeyPress(PriceFileEditor::KeyBack);
    EXPECT_TRUE(editor.editBox.visible);
    EXPECT_EQ(editor.editBox.text, "12.25");

    const uint64_t beeps = platform::beepCount();
    editor.setCurrentCell(1, 1);
    // Escape with no box open only beeps.
    editor.gridKeyPress(PriceFileEditor::KeyEscape);
    EXPECT_EQ(platform::beepCount(), beeps + 1);
}
