/*
 * Tests the round trip between a FlexGrid and a delimited text file, along with the helpers under
 * it. Export writes every cell followed by the delimiter, then a "<CR>" item and CRLF for each
 * row, and replaces the delimiter word with its character. Import goes through the item loop that
 * readGridFileItems exposes: it splits lines on commas, ends a row at each "<CR>" item, drops and
 * counts items beyond the grid's columns, and stops at kMaxGridFileRows. GridCellWriter, the
 * word-to-delimiter mapping, refused writes, missing files and the progress value are checked as
 * well.
 */
#include "common/central_calculation.h"
#include "common/file_services.h"
#include "common/grid_files.h"
#include "common_test_util.h"
#include "platform/dialogs.h"
#include "platform/flex_grid.h"
#include "test_support.h"
#include <QPushButton>

namespace {
FlexGrid sampleGrid() {
    FlexGrid g(3, 3);
    // Cell (2,1) is left empty to show that empty cells still get their delimiter.
    const char* cells[3][3] = {{"Ticker", "Date", "Close"}, {"ACME", "20050103", "12.5"}, {"BETA", "", "7"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            g.setText(r, c, cells[r][c]);
    // A foreground colour on one cell lets the read-back test show that import resets colours.
    g.setForeColor(1, 1, 12);
    return g;
}
} // namespace

class GridFilesTest : public ProgramFolderTest {
protected:
    CentralCalculation cc;
    ScopedScriptedDialogs dialogs;
};

TEST_F(GridFilesTest, CommaExportWritesEveryCellThenTheRowEndItem) {
    FlexGrid g = sampleGrid();
    QString delimiter = "COMMA";
    QPushButton button;
    cc.ExportMSFGToFileMainControl(file("grid.csv"), g, delimiter, &button);
    EXPECT_EQ(readAll(file("grid.csv")),
              QByteArray("Ticker,Date,Close,<CR>\r\nACME,20050103,12.5,<CR>\r\nBETA,,7,<CR>\r\n"));
    // The delimiter argument is replaced in place by the character its word maps to.
    EXPECT_EQ(delimiter, ",");
    // A full export of several rows leaves progress at 100 and the passed button enabled.
    EXPECT_EQ(cc.progress(), 100);
    EXPECT_TRUE(button.isEnabled());
    const QStringList log = logMessages(cc);
    EXPECT_EQ(log.first(), "Exporting grid to file calculation ...");
    // Each row's log line puts two spaces between the colon and the row index.
    EXPECT_TRUE(log.contains("Exporting grid row :  0"));
    EXPECT_TRUE(log.contains("Exporting grid row :  2"));
    EXPECT_EQ(log.last(), "Exporting grid to file calculation, completed");
}

TEST_F(GridFilesTest, RefusedExportKeepsThePreviousFileAndSaysSo) {
    const QString p = file("grid.csv");
    writeAll(p, "previous export\r\n");
    FlexGrid g = sampleGrid();
    QString delimiter = "COMMA";
    {
        ScopedZeroFileSizeLimit full;
        // Under the size limit the export is refused, and the previous file content must survive.
        cc.ExportMSFGToFileMainControl(p, g, delimiter, nullptr);
    }
    EXPECT_EQ(readAll(p), QByteArray("previous export\r\n"));
    EXPECT_EQ(dialogs.messages(), QStringList({kFileCreatorError}));
    // The export still logs its own "completed" line, but the file creation does not.
    EXPECT_EQ(logMessages(cc).last(), "Exporting grid to file calculation, completed");
    EXPECT_FALSE(logMessages(cc).contains("Creating file : " + p + " ..., completed"));
}

TEST_F(GridFilesTest, DelimiterWords) {
    struct Case {
        QString word, delimiter;
    };
    // Only the exact upper-case words map to characters, with "SEMICOLONE" spelled as the code
    // expects; anything else, including "comma" and the empty string, is used unchanged.
    for (const Case& c : {Case{"COMMA", ","}, Case{"SEMICOLONE", ";"}, Case{"BLANKSPACE", " "},
                          Case{"comma", "comma"}, Case{"|", "|"}, Case{"", ""}})
        EXPECT_EQ(delimiterFromWord(c.word), c.delimiter) << c.word.toStdString();

    FlexGrid g = sampleGrid();
    QString delimiter = "SEMICOLONE";
    cc.ExportMSFGToFileMainControl(file("semi.csv"), g, delimiter, nullptr);
    EXPECT_EQ(delimiter, ";");
    EXPECT_EQ(readAll(file("semi.csv")),
              QByteArray("Ticker;Date;Close;<CR>\r\nACME;20050103;12.5;<CR>\r\nBETA;;7;<CR>\r\n"));
}

TEST_F(GridFilesTest, OneRowExportLeavesTheProgressAtZero) {
    FlexGrid g(1, 2);
    g.setText(0, 0, "A");
    QString delimiter = ",";
    cc.setProgress(55);
    cc.ExportMSFGToFileMainControl(file("one.csv"), g, delimiter, nullptr);
    EXPECT_EQ(readAll(file("one.csv")), QByteArray("A,,<CR>\r\n"));
    // With a single row the export sets progress to 0 rather than 100, overwriting the 55 set
    // before.
    EXPECT_EQ(cc.progress(), 0);
}

TEST_F(GridFilesTest, CommaExportReadsBackCellByCell) {
    FlexGrid g = sampleGrid();
    QString delimiter = "COMMA";
    cc.ExportMSFGToFileMainControl(file("grid.csv"), g, delimiter, nullptr);
    FlexGrid back(1, 3);
    back.setText(0, 0, "stale");
    // The target starts with one row and stale text; import grows it to the three rows read and
    // keeps its three columns.
    cc.LoadFileDataToGridCalculation(back, file("grid.csv"));
    EXPECT_EQ(back.rows(), 3);
    EXPECT_EQ(back.cols(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(back.text(r, c), g.text(r, c)) << r << "," << c;
            // Every imported cell gets foreground 0 and background 7, whatever colours the
            // exported grid had.
            EXPECT_EQ(back.foreColor(r, c), 0);
            EXPECT_EQ(back.backColor(r, c), 7);
        }
    EXPECT_EQ(logMessages(cc).last(), "Import data to grid, completed");
}

TEST_F(GridFilesTest, CellsStartingWithAByteOrderMarkCharacterReadBackWithIt) {
    FlexGrid g = sampleGrid();
    const QString bom(QChar(0xFEFF));
    g.setText(0, 0, bom + "Ticker");
    // Leading U+FEFF characters, even two of them or a cell made only of one, must not be stripped
    // on read-back.
    g.setText(1, 2, bom + bom + "12.5");
    g.setText(2, 1, bom);
    QString delimiter = "COMMA";
    cc.ExportMSFGToFileMainControl(file("grid.csv"), g, delimiter, nullptr);
    FlexGrid back(1, 3);
    cc.LoadFileDataToGridCalculation(back, file("grid.csv"));
    ASSERT_EQ(back.rows(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(back.text(r, c), g.text(r, c)) << r << "," << c;
}

TEST_F(GridFilesTest, SemicolonExportReadsBackAsOneItemPerLine) {
    FlexGrid g = sampleGrid();
    QString delimiter = "SEMICOLONE";
    cc.ExportMSFGToFileMainControl(file("semi.csv"), g, delimiter, nullptr);
    // Import splits only on commas, so each semicolon line is one item and there is no separate
    // "<CR>" item to end a row.
    FlexGrid back(4, 3);
    cc.LoadFileDataToGridCalculation(back, file("semi.csv"));
    EXPECT_EQ(back.rows(), 1); // no "<CR>" item: the row count stays at the 1 the import starts with
    EXPECT_EQ(back.text(0, 0), "Ticker;Date;Close;<CR>");
    // The three lines fill the three columns of row 0 in order, so the third line lands in column
    // 2.
    EXPECT_EQ(back.text(0, 2), "BETA;;7;<CR>");
    EXPECT_EQ(back.text(1, 0), "");
}

TEST_F(GridFilesTest, MissingImportFileLeavesTheGridAndBeeps) {
    FlexGrid g = sampleGrid();
    BeepCounter beeps;
    // A missing file leaves the grid's text and row count as they were.
    cc.LoadFileDataToGridCalculation(g, file("none.csv"));
    EXPECT_EQ(g.text(1, 0), "ACME");
    EXPECT_EQ(g.rows(), 3);
    // One line says why; the log's start text and its two lines beep as every change of the log
    // does, and the refusal asks for one beep more.
    EXPECT_EQ(logMessages(cc),
              QStringList({"Import data to grid ...", file("none.csv") + " - Not existing"}));
    EXPECT_EQ(beeps.count(), 1u + 2u + 1u);
}

TEST_F(GridFilesTest, ItemsBeyondTheGridAreDroppedAndReported) {
    // Row 0 carries two items past three columns (d, e) and row 2 carries one (j), which gives the
    // dropped count of 3.
    writeAll(file("wide.csv"), "a,b,c,d,e,<CR>\r\nf,<CR>\r\ng,h,i,j,<CR>\r\n");
    FlexGrid g(1, 3);
    BeepCounter beeps;
    cc.LoadFileDataToGridCalculation(g, file("wide.csv"));
    EXPECT_EQ(g.cols(), 3);
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.text(0, 2), "c");
    EXPECT_EQ(g.text(1, 0), "f");
    EXPECT_EQ(g.text(2, 2), "i");
    const QStringList log = logMessages(cc);
    EXPECT_EQ(log[log.size() - 2], "Import data to grid. Items outside the grid's columns not imported : 3");
    EXPECT_EQ(log.last(), "Import data to grid, completed");

    // Many lines without row ends all go to row 0.
    writeAll(file("long.csv"), "1\r\n2\r\n3\r\n4\r\n5\r\n");
    cc.LoadFileDataToGridCalculation(g, file("long.csv"));
    EXPECT_EQ(g.rows(), 1);
    EXPECT_EQ(g.text(0, 2), "3");
}

// The item loop both grid imports share: the rows a step at a time while the file's rows come,
// then one row per row end read; what falls outside the columns counted, the grid's columns kept.
TEST(GridFileItems, RowsGrowByTheStepAndEndAtTheRowEndsRead) {
    const struct {
        const char* name;
        QByteArray bytes;
        int rowStep;
        int rows;
        int64_t dropped;
        const char* lastCell; // the text of the last row's first cell
    } cases[] = {
        {"rows one at a time", "a,b,c,d,<CR>\r\ne,<CR>\r\nf,g,<CR>\r\n", 1, 3, 1, "f"},
        {"rows twelve at a time", "a,b,c,d,<CR>\r\ne,<CR>\r\nf,g,<CR>\r\n", 12, 3, 1, "f"},
        {"past the first twelve rows", QByteArray("x,<CR>\r\n").repeated(13) + "y,z,q,r,s,<CR>\r\n", 12, 14,
         2, "y"},
        {"no row end: the first rows", "1\r\n2\r\n3\r\n4\r\n", 12, 12, 1, ""},
        {"an empty file", "", 1, 1, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The grid starts with 30 rows, so each case also checks that the rows shrink to what was
        // read.
        FlexGrid g(30, 3);
        g.setText(0, 0, "stale");
        const GridFileItems left = readGridFileItems(g, c.bytes, c.rowStep);
        EXPECT_EQ(g.rows(), c.rows);
        EXPECT_EQ(g.cols(), 3);
        EXPECT_EQ(left.dropped, c.dropped);
        // None of these inputs comes near kMaxGridFileRows, so no case is cut.
        EXPECT_FALSE(left.cut);
        EXPECT_EQ(g.text(c.rows - 1, 0), c.lastCell);
        // Each non-empty case starts with a one-character item, so cell (0,0) equals the file's
        // first byte.
        EXPECT_EQ(g.text(0, 0), c.bytes.isEmpty() ? "" : QString::fromLatin1(c.bytes.left(1)));
        // An imported cell gets background 7; for the empty file, cell (0,0) only has to match its
        // cleared neighbour.
        EXPECT_EQ(g.backColor(0, 0), c.bytes.isEmpty() ? g.backColor(0, 1) : 7);
    }
}

TEST(GridCellWriter, WritesColoursThenTextAndMovesTheCurrentCell) {
    FlexGrid g(3, 3);
    // Moves the current cell to (2,1), then writes the colours and the text there.
    GridCellWriter(g, 2, 1, "x", 12, 10);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 1);
    EXPECT_EQ(g.text(2, 1), "x");
    EXPECT_EQ(g.foreColor(2, 1), 12);
    EXPECT_EQ(g.backColor(2, 1), 10);
    GridCellWriter(g, 1, 1, 3.0, 0, 7);
    // Doubles are written without trailing zeros: 3.0 gives "3" and -0.5 gives "-0.5".
    EXPECT_EQ(g.text(1, 1), "3");
    GridCellWriter(g, 1, 2, -0.5, 0, 7);
    EXPECT_EQ(g.text(1, 2), "-0.5");
    GridCellWriter(g, 9, 9, "outside", 0, 7); // not written
    // An out-of-range cell is ignored without growing the grid.
    EXPECT_EQ(g.rows(), 3);
}

TEST_F(GridFilesTest, RowsBeyondWhatAGridTakesAreRefusedAndTheCutNamed) {
    // A file of short lines: one row more than a grid takes, and one that fits exactly.
    for (const int extra : {1, 0}) {
        SCOPED_TRACE(extra);
        QByteArray bytes;
        // Reserves about eight bytes per short line to avoid repeated growth of the buffer.
        bytes.reserve((kMaxGridFileRows + extra) * 8);
        for (int r = 0; r < kMaxGridFileRows + extra; ++r)
            bytes += QByteArray::number(r) + ",<CR>\r\n";
        writeAll(file("long.csv"), bytes);
        CentralCalculation fresh;
        FlexGrid g(1, 1);
        fresh.LoadFileDataToGridCalculation(g, file("long.csv"));
        // Both files end with exactly kMaxGridFileRows rows, and the last kept row holds its own
        // index.
        EXPECT_EQ(g.rows(), kMaxGridFileRows);
        EXPECT_EQ(g.text(kMaxGridFileRows - 1, 0), QString::number(kMaxGridFileRows - 1));
        EXPECT_EQ(
            logMessages(fresh).contains("Import data to grid. The file holds more than 100000 rows; rows "
                                        "after row 100000 not imported"),
            extra > 0);
        EXPECT_EQ(logMessages(fresh).last(), "Import data to grid, completed");
    }
}
