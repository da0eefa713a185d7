/*
 * Tests the journal file format of the cash and position logs and its reading back into a
 * FlexGrid. Each row is written as its cells, each followed by a comma, then "<CR>" and CRLF;
 * readJournalFile returns a JournalImport whose result says whether the grid was loaded. Round
 * trips check that every cell comes back as written, or that isSavableJournalCell refuses it
 * before any write. Each failed read shown here (missing, unreadable, too many rows or cells)
 * leaves the grid as it was, and a failed write leaves existing files untouched. The path helpers
 * and the bare account name rule are checked last.
 */
#include "common/grid_files.h"
#include "hostile_texts.h"
#include "platform/flex_grid.h"
#include "test_support.h"
#include "viewers/portfolio/journal_files.h"
#include "viewers/portfolio/journal_grids.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace portfolio;

namespace {

// A cash log grid with its header row and kDesignRows rows in all, the starting grid for most
// tests below.
FlexGrid cashGrid() {
    FlexGrid grid(kDesignRows, kCashColumns, 1, 0);
    HeaderAccountLog(grid);
    return grid;
}

} // namespace

TEST(JournalFiles, AFreshLogIsWrittenAsHeaderAndEmptyRowsAndReadsBackTheSame) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Alpha Account.acc");
    FlexGrid grid = cashGrid();
    ASSERT_TRUE(writeJournalFile(path, grid));
    // The header plus four empty rows: each of the four columns is written followed by a comma, so
    // an empty row is ",,,," before "<CR>".
    EXPECT_EQ(readAll(path), QByteArray("Date,Amount,Balance,Remarks,<CR>\r\n"
                                        ",,,,<CR>\r\n,,,,<CR>\r\n,,,,<CR>\r\n,,,,<CR>\r\n"));
    // The target grid starts with only 2 rows; reading resizes it to the 5 rows the file holds.
    FlexGrid back(2, kCashColumns, 1, 0);
    EXPECT_EQ(readJournalFile(path, back, kDesignRows).result, JournalImport::Result::Loaded);
    EXPECT_EQ(back.rows(), 5);
    EXPECT_EQ(back.text(0, 2), "Balance");
    // The row after the header is free, since every data row is empty.
    EXPECT_EQ(nextFreeRow(back), 1);
}

TEST(JournalFiles, ExportAndImportRoundTripEveryCell) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Alpha Positions.pos");
    FlexGrid grid(kDesignRows, kPositionColumns, 1, 0);
    HeaderPositionLog(grid);
    for (int col = 0; col < kPositionColumns; ++col)
        grid.setText(1, col, QString("r1c%1").arg(col));
    // Extending to 12 rows puts empty rows after the last entry; these are still written out and
    // read back, so the row count must match.
    grid.setText(3, 17, "late remark");
    grid.setRows(12);
    ASSERT_TRUE(writeJournalFile(path, grid));
    FlexGrid back(kDesignRows, kPositionColumns, 1, 0);
    // The last argument is the row count an empty file gives (see EmptyFilesAndMissingFiles); this
    // file is not empty, so the grid takes the file's 12 rows.
    ASSERT_EQ(readJournalFile(path, back, 1).result, JournalImport::Result::Loaded);
    ASSERT_EQ(back.rows(), grid.rows());
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c)
            EXPECT_EQ(back.text(r, c), grid.text(r, c)) << r << "," << c;
}

TEST(JournalFiles, EveryCellReadsBackAsWrittenOrIsRefusedBeforeWriting) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Alpha Account.acc");
    for (const HostileText& h : hostileTexts()) {
        SCOPED_TRACE(h.label);
        FlexGrid grid = cashGrid();
        grid.setText(1, 0, "20240102");
        grid.setText(1, 3, h.text);
        grid.setText(2, 1, h.text);
        const QString& t = h.text;
        // Worked rule: a text with no double quote is always savable; one with a quote is refused
        // if it also holds a comma, CR or LF, has outer white space, or starts with a quote. So
        // "say \"hi\"" is savable, while "\"a\", b" is not.
        const bool savable = !(t.contains('"') && (t.contains(',') || t.contains('\r') || t.contains('\n') ||
                                                   t.trimmed() != t || t.startsWith('"')));
        EXPECT_EQ(isSavableJournalCell(t), savable);
        if (!savable) continue;
        ASSERT_TRUE(writeJournalFile(path, grid));
        FlexGrid back = cashGrid();
        ASSERT_EQ(readJournalFile(path, back, kDesignRows).result, JournalImport::Result::Loaded);
        ASSERT_EQ(back.rows(), grid.rows());
        for (int r = 0; r < grid.rows(); ++r)
            for (int c = 0; c < grid.cols(); ++c)
                EXPECT_EQ(back.text(r, c), grid.text(r, c)) << r << "," << c;
    }
}

// A quoted cell holding a comma loads without its quotes and is quoted again on save, so the
// file's bytes come back unchanged.
TEST(JournalFiles, AFileWithAQuotedCommaLoadsAndSavesAgainUnchanged) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Alpha Account.acc");
    const QByteArray bytes = "Date,Amount,Balance,Remarks,<CR>\r\n"
                             "20240102,100,100,\"rent, March\",<CR>\r\n";
    writeAll(path, bytes);
    FlexGrid grid = cashGrid();
    ASSERT_EQ(readJournalFile(path, grid, kDesignRows).result, JournalImport::Result::Loaded);
    EXPECT_EQ(grid.text(1, 3), "rent, March");
    EXPECT_TRUE(isSavableJournalCell(grid.text(1, 3)));
    ASSERT_TRUE(writeJournalFile(path, grid));
    EXPECT_EQ(readAll(path), bytes);
}

// Neither a FIFO nor a device file such as /dev/zero is read; each gives Unreadable and leaves the
// "kept" cell in place.
TEST(JournalFiles, OnlyARegularFileIsRead) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("Alpha Account.acc");
    ASSERT_TRUE(makeFifo(fifo));
    for (const QString& path : {fifo, QString("/dev/zero")}) {
        FlexGrid grid = cashGrid();
        grid.setText(1, 3, "kept");
        EXPECT_EQ(readJournalFile(path, grid, kDesignRows).result, JournalImport::Result::Unreadable)
            << path.toStdString();
        EXPECT_EQ(grid.text(1, 3), "kept");
    }
}

// The header plus kMaxGridFileRows − 1 data rows loads exactly; with one more data row the file is
// refused whole, and the grid keeps its kDesignRows rows and its text.
TEST(JournalFiles, AFileOfMoreRowsThanAGridTakesIsNotLoaded) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Alpha Account.acc");
    for (const int extra : {1, 0}) {
        SCOPED_TRACE(extra);
        QByteArray bytes = "Date,Amount,Balance,Remarks,<CR>\r\n";
        for (int r = 1; r < kMaxGridFileRows + extra; ++r)
            bytes += "20240102," + QByteArray::number(r) + ",,,<CR>\r\n";
        writeAll(path, bytes);
        FlexGrid grid = cashGrid();
        grid.setText(1, 3, "kept");
        const JournalImport read = readJournalFile(path, grid, kDesignRows);
        if (extra > 0) {
            EXPECT_EQ(read.result, JournalImport::Result::TooManyRows);
            EXPECT_EQ(grid.text(1, 3), "kept");
            EXPECT_EQ(grid.rows(), kDesignRows);
        } else {
            EXPECT_EQ(read.result, JournalImport::Result::Loaded);
            EXPECT_EQ(grid.rows(), kMaxGridFileRows);
        }
    }
}

TEST(JournalFiles, ALastRowWithoutItsEndIsKept) {
    QTemporaryDir dir;
    const QString path = dir.filePath("x.acc");
    writeAll(path,
             "Date,Amount,Balance,Remarks,<CR>\r\n20240101,500,500,first,<CR>\r\n20240102,-100,400,second,");
    FlexGrid grid = cashGrid();
    const JournalImport read = readJournalFile(path, grid, kDesignRows);
    ASSERT_EQ(read.result, JournalImport::Result::Loaded);
    // partialRow marks that the last row was taken without its end, while the load still counts as
    // a success.
    EXPECT_TRUE(read.partialRow);
    EXPECT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.text(2, CashRemarks), "second");
    // A file that ends after its last "<CR>" with a blank line adds no row.
    writeAll(path, "Date,Amount,Balance,Remarks,<CR>\r\n\r\n");
    ASSERT_EQ(readJournalFile(path, grid, kDesignRows).result, JournalImport::Result::Loaded);
    EXPECT_EQ(grid.rows(), 1);
}

TEST(JournalFiles, ALineWithMoreCellsThanColumnsLeavesTheGridAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath("x.acc");
    // "1,000" splits into two cells, so the first data row has five cells for four columns; badRow
    // counts the header as row 0, which makes that row 1.
    writeAll(path, "Date,Amount,Balance,Remarks,<CR>\r\n20240101,1,000,1,x,<CR>\r\n");
    FlexGrid grid = cashGrid();
    grid.setText(1, CashAmount, "keep");
    const JournalImport read = readJournalFile(path, grid, kDesignRows);
    EXPECT_EQ(read.result, JournalImport::Result::TooManyCells);
    EXPECT_EQ(read.badRow, 1);
    EXPECT_EQ(grid.text(1, CashAmount), "keep");
    EXPECT_EQ(grid.rows(), 5);
}

TEST(JournalFiles, EmptyFilesAndMissingFiles) {
    QTemporaryDir dir;
    FlexGrid grid = cashGrid();
    grid.setText(1, 0, "old");
    // A missing file is reported as Missing and leaves the grid as it was.
    EXPECT_EQ(readJournalFile(dir.filePath("none.acc"), grid, kDesignRows).result,
              JournalImport::Result::Missing);
    EXPECT_EQ(grid.text(1, 0), "old");
    writeAll(dir.filePath("empty.acc"), "");
    ASSERT_EQ(readJournalFile(dir.filePath("empty.acc"), grid, kDesignRows).result,
              JournalImport::Result::Loaded);
    EXPECT_EQ(grid.rows(), 5);
    EXPECT_EQ(grid.text(1, 0), "");
    FlexGrid positions(kDesignRows, kPositionColumns, 1, 0);
    // With a row count of 1, an empty file leaves only the header row.
    ASSERT_EQ(readJournalFile(dir.filePath("empty.acc"), positions, 1).result, JournalImport::Result::Loaded);
    EXPECT_EQ(positions.rows(), 1); // the header row stays
}

TEST(JournalFiles, AWriteThatCannotBeDoneIsReportedAndTouchesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Alpha Account.acc");
    writeAll(path, "old content\r\n");
    // A file that cannot be created beside the old one: its folder is gone.
    EXPECT_FALSE(writeJournalFile(dir.filePath("gone/Alpha Account.acc"), cashGrid()));
    // A directory in the place of the file cannot be replaced.
    QDir(dir.path()).mkdir("Beta Account.acc");
    EXPECT_FALSE(writeJournalFile(dir.filePath("Beta Account.acc"), cashGrid()));
    // Neither failed write touched the existing file beside them, and the directory standing in
    // the way is still there.
    EXPECT_EQ(readAll(path), QByteArray("old content\r\n"));
    EXPECT_TRUE(QFileInfo(dir.filePath("Beta Account.acc")).isDir());
}

TEST(JournalFiles, NamesStayBareInsideTheSavingFolder) {
    // The folder is passed with its trailing slash, and the account name is followed by "
    // Positions.pos" or " Account.acc".
    EXPECT_EQ(positionLogPath("/f/", "Alpha"), "/f/Alpha Positions.pos");
    EXPECT_EQ(cashLogPath("/f/", "Alpha"), "/f/Alpha Account.acc");
    // Refused: empty or blank names, the placeholder "Select", any name holding a slash, a
    // backslash or a drive-style colon, and "..".
    for (const char* bad : {"", " ", "Select", "../x", "a/b", "a\\b", "c:x", ".."})
        EXPECT_FALSE(isBareAccountName(bad)) << bad;
    for (const char* good : {"Alpha", "My account name", "RealWalkForwardTest"})
        EXPECT_TRUE(isBareAccountName(good)) << good;
}
