/*
 * Tests the editor's grid commands without a window. The fixture loads the three-record AAA.csv
 * and keeps the header row and the three data rows as they were loaded. Each test then calls the
 * row, column, reverse, clear and copy commands directly and compares the grid with that copy.
 * Mouse presses go through gridMouseDown, which returns the popup the press opens and records the
 * copy start. The copy test then sets a selection end before copying.
 */
#include "../../common/common_test_util.h"
#include "editor_fixture.h"
#include <gtest/gtest.h>

namespace {

class GridCommands : public EditorTest {
protected:
    GridCommands() {
        writeData("AAA.csv", threeRecords());
        loadFile("AAA.csv");
        // Index i holds grid row i as loaded, so data(2) is what row 2 held before any command
        // ran.
        before = {row(0), row(1), row(2), row(3)};
    }
    // Columns 1 to 8 of a row as loaded.
    QStringList data(int loadedRow) const { return before[loadedRow].mid(1); }
    // Column 1 onward, skipping the label column that the row commands leave in place.
    QStringList dataOf(int r) const { return row(r).mid(1); }

    std::vector<QStringList> before;
};

TEST_F(GridCommands, ARightPressOpensTheMenuOfTheRowOrColumnItIsOver) {
    struct Case {
        const char* what;
        PriceFileEditor::MouseButton button;
        int mouseRow, mouseCol;
        PriceFileEditor::Popup popup;
        int row, col;
    };
    // For example, a right press over column 0 of row 3 opens the Rows menu and makes (3,1)
    // current. A left press on the same cell opens nothing and leaves (2,2) current.
    const std::vector<Case> cases = {
        {"data cell", PriceFileEditor::MouseButton::Right, 2, 3, PriceFileEditor::Popup::None, 2, 2},
        {"header over column 5", PriceFileEditor::MouseButton::Right, 0, 5, PriceFileEditor::Popup::Cols, 1,
         5},
        {"column 0 of row 3", PriceFileEditor::MouseButton::Right, 3, 0, PriceFileEditor::Popup::Rows, 3, 1},
        {"column 1", PriceFileEditor::MouseButton::Right, 2, 1, PriceFileEditor::Popup::Cols, 2, 1},
        {"left press on column 0", PriceFileEditor::MouseButton::Left, 3, 0, PriceFileEditor::Popup::None, 2,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor.setCurrentCell(2, 2);
        // The edit box is shown before every press, so the check that a press hides it applies to
        // each button.
        editor.showCellEditBox();
        EXPECT_EQ(editor.gridMouseDown(c.button, c.mouseRow, c.mouseCol), c.popup);
        EXPECT_FALSE(editor.editBox.visible);
        EXPECT_EQ(editor.CopyStartRow, 2) << "the copy start is the cell current at the press";
        EXPECT_EQ(editor.CopyStartCol, 2);
        EXPECT_EQ(editor.grid.row(), c.row);
        EXPECT_EQ(editor.grid.col(), c.col);
    }
}

TEST_F(GridCommands, RowCommandsMoveTheDataAndLeaveColumnZeroInPlace) {
    editor.setCurrentCell(2, 1);
    // Inserting at row 2 moves rows 2 and 3 down to 3 and 4 and leaves row 2 empty in columns 1 to
    // 8. Column 0 keeps its texts, and only the new last row gets the label "Row  4".
    editor.insertRow();
    ASSERT_EQ(editor.grid.rows(), 5);
    EXPECT_EQ(editor.grid.text(4, 0), "Row  4");
    EXPECT_EQ(dataOf(3), data(2));
    EXPECT_EQ(dataOf(4), data(3));
    EXPECT_EQ(dataOf(2), QStringList(8, QString()));
    EXPECT_EQ(column(0).mid(0, 3), QStringList({"AAA", "AAA", "AAA"}));

    editor.addRow();
    ASSERT_EQ(editor.grid.rows(), 6);
    EXPECT_EQ(editor.grid.row(), 5);
    EXPECT_EQ(row(5), QStringList({"Row  5", "", "", "", "", "", "", "", ""}));

    // Extract a row at row 2 (the inserted empty one): the rows below move up, the labels stay.
    editor.setCurrentCell(2, 1);
    editor.extractRow();
    ASSERT_EQ(editor.grid.rows(), 5);
    EXPECT_EQ(dataOf(2), data(2));
    EXPECT_EQ(dataOf(3), data(3));
    EXPECT_EQ(editor.grid.text(4, 0), "Row  4");

    // Delete a row drops the last row, whichever row was clicked.
    editor.setCurrentCell(1, 1);
    // Starting from five rows, two deletes leave three, and rows 1 and 2 still hold their loaded
    // data.
    editor.deleteRow();
    editor.deleteRow();
    ASSERT_EQ(editor.grid.rows(), 3);
    EXPECT_EQ(dataOf(1), data(1));
    EXPECT_EQ(dataOf(2), data(2));
}

TEST_F(GridCommands, ExtractingTheLastRowMovesTheCurrentCellUp) {
    editor.setCurrentCell(3, 4);
    editor.extractRow();
    EXPECT_EQ(editor.grid.rows(), 3);
    EXPECT_EQ(editor.grid.row(), 2);
    editor.setCurrentCell(1, 4);
    editor.extractRow();
    ASSERT_EQ(editor.grid.rows(), 2);
    EXPECT_EQ(dataOf(1), data(2));
    EXPECT_EQ(editor.grid.text(1, 0), "AAA");
    // The header row and one record: Delete and Extract do nothing.
    editor.deleteRow();
    editor.extractRow();
    EXPECT_EQ(editor.grid.rows(), 2);
}

TEST_F(GridCommands, ColumnCommandsMoveTheDataAndLeaveTheHeaderRowInPlace) {
    editor.setCurrentCell(1, 3);
    // At column 3 the data moves one column right, leaving column 3 empty. The header row keeps
    // its names and gains "Col  9" at the end.
    editor.insertCol();
    ASSERT_EQ(editor.grid.cols(), 10);
    EXPECT_EQ(row(0), before[0] + QStringList{"Col  9"});
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(editor.grid.text(r, 3), "");
        EXPECT_EQ(row(r).mid(4), before[r].mid(3));
    }

    editor.extractCol(); // at column 3: the data moves back, the last name is dropped
    ASSERT_EQ(editor.grid.cols(), 9);
    for (int r = 0; r <= 3; ++r)
        EXPECT_EQ(row(r), before[r]);

    editor.addCol();
    EXPECT_EQ(editor.grid.cols(), 10);
    EXPECT_EQ(editor.grid.col(), 9);
    EXPECT_EQ(editor.grid.text(0, 9), "Col  9");
    editor.deleteCol(); // the current column is the last: the one to its left becomes current
    EXPECT_EQ(editor.grid.cols(), 9);
    EXPECT_EQ(editor.grid.col(), 8);

    // Ten deletes from nine columns stop at two.
    for (int i = 0; i < 10; ++i)
        editor.deleteCol();
    EXPECT_EQ(editor.grid.cols(), 2) << "at least two columns stay";
    editor.extractCol();
    EXPECT_EQ(editor.grid.cols(), 2);
}

TEST_F(GridCommands, ReverseDataSwapsTheFirstAndLastRecords) {
    // With three records, rows 1 and 3 swap and row 2 stays. The statuses report the reading pass
    // before the writing pass. The last status names the last cell written, (3,8), which is also
    // where the current cell ends up.
    editor.reverseData();
    EXPECT_EQ(row(0), before[0]);
    EXPECT_EQ(row(1), before[3]);
    EXPECT_EQ(row(2), before[2]);
    EXPECT_EQ(row(3), before[1]);
    EXPECT_EQ(editor.status(), "Reversing data sequence; Writing :  3, 8");
    EXPECT_TRUE(side.statuses.contains("Reversing data sequence; Reading :  2, 5"));
    EXPECT_EQ(editor.grid.row(), 3);
    EXPECT_EQ(editor.grid.col(), 8);
}

TEST_F(GridCommands, ClearGridLeavesOneEmptyHeaderRowOfNineColumns) {
    editor.addCol();
    // Resets to nine columns even after addCol made ten, and keeps LoadedRecordCount.
    editor.clearGrid();
    EXPECT_EQ(editor.grid.rows(), 1);
    EXPECT_EQ(editor.grid.cols(), 9);
    EXPECT_EQ(row(0), QStringList(9, QString()));
    EXPECT_EQ(editor.LoadedRecordCount, 3);
    // Rows can be added again from the header row.
    EXPECT_EQ(editor.gridMouseDown(PriceFileEditor::MouseButton::Right, 0, 0), PriceFileEditor::Popup::Rows);
    editor.insertRow();
    // Insert needs a data row to insert at, while addRow works from the header row alone.
    EXPECT_EQ(editor.grid.rows(), 1) << "nothing to insert at";
    editor.addRow();
    EXPECT_EQ(editor.grid.rows(), 2);
    EXPECT_EQ(editor.grid.text(1, 0), "Row  1");
}

TEST_F(GridCommands, CopyDataPutsTheBlockOnTheClipboardAsTabbedLines) {
    struct Case {
        const char* what;
        int startRow, startCol, endRow, endCol;
        QString text;
        QStringList progress;
    };
    // The copy covers rows 2 to 3 and columns 1 to 2, giving tab-joined lines ending in "\r\n".
    // Progress is reported per row, so two rows give 50% then 100%. An end above the start empties
    // the clipboard with no progress. An end left of the start still counts the rows but copies no
    // text.
    const std::vector<Case> cases = {
        {"two by two",
         2,
         1,
         3,
         2,
         "D\t20040106\r\nD\t20040107\r\n",
         {"Copy to Clipboard Progress :  50%", "Copy to Clipboard Progress :  100%"}},
        {"one row", 1, 3, 1, 5, "10.5\t11\t10\r\n", {"Copy to Clipboard Progress :  100%"}},
        {"end above the start", 3, 1, 2, 2, "", {}},
        {"end left of the start",
         2,
         4,
         3,
         2,
         "",
         {"Copy to Clipboard Progress :  50%", "Copy to Clipboard Progress :  100%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::setClipboardText("old");
        editor.setCurrentCell(c.startRow, c.startCol);
        editor.gridMouseDown(PriceFileEditor::MouseButton::Left, c.startRow, c.startCol);
        editor.setSelectionEnd(c.endRow, c.endCol);
        // Cleared so that only this copy's progress texts are compared.
        side.statuses.clear();
        editor.copyGridSelectionToClipboard();
        EXPECT_EQ(platform::clipboardText(), c.text);
        EXPECT_EQ(side.statuses.filter("Progress"), c.progress);
        EXPECT_EQ(editor.status(), "Data Copyed to Clipboard. System Ready");
        EXPECT_EQ(editor.grid.row(), c.startRow) << "the copy does not move the current cell";
    }
}

} // namespace
