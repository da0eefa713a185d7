// Export, import, ranking, the header sort and the hand-offs of the market viewer's grid.
#include "beep_watch.h"
#include "common/grid_files.h"
#include "common/launcher_services.h"
#include "market_viewer_fixture.h"

namespace {

class MarketViewerGridTest : public MarketViewerTest {
protected:
    // A grid of the header and `rows` data rows, "Symbol" and "Rank" filled.
    void fillGrid(const QStringList& symbols) {
        // The header row is written first, then the grid is sized to the header plus one row per
        // symbol.
        viewer.HeaderMarketViewer();
        viewer.grid.setRows(static_cast<int>(symbols.size()) + 1);
        for (int r = 1; r <= symbols.size(); ++r) {
            // Column 5 gets 10, 20, 30… so the sort and rank tests have a numeric key, and the
            // rank column starts as text that is not a number.
            GridCellWriter(viewer.grid, r, 0, symbols[r - 1], 0, 11);
            GridCellWriter(viewer.grid, r, 17, QStringLiteral("Not Ranked"), 0, 11);
            GridCellWriter(viewer.grid, r, 5, QString::number(r * 10), 0, 11);
        }
    }
};

TEST_F(MarketViewerGridTest, ExportThenImportGivesTheRowsBack) {
    fillGrid({"A.csv", "B,C.csv"});
    viewer.settings.exportFileName = file("export.csv");
    viewer.Export();
    EXPECT_EQ(viewer.message, "Export Data, Process Completed");
    const QList<QByteArray> lines = readAll(file("export.csv")).split('\n');
    // Each line ends in "<CR>\r\n", so splitting on '\n' leaves an empty piece after the third
    // line.
    ASSERT_EQ(lines.size(), 4); // three lines and the end after the last
    EXPECT_TRUE(lines[0].startsWith("Symbol,Date,Open,"));
    EXPECT_TRUE(lines[0].endsWith("Rank,File Length,<CR>\r"));
    // There are 19 columns, each followed by a comma. The second row gains one more comma from its
    // symbol.
    EXPECT_EQ(lines[1].count(','), 19);
    EXPECT_EQ(lines[2].count(','), 20); // the comma of a cell text goes out unchanged
    EXPECT_TRUE(viewer.controls.exportButton && viewer.controls.loadData);
    EXPECT_FALSE(viewer.controls.stopProcess);

    // Import resizes the grid to the file's line count, whatever size the grid had before.
    viewer.grid.setRows(40);
    viewer.settings.importFileName = file("export.csv");
    viewer.Import();
    EXPECT_EQ(viewer.message, "Import Data, Process Completed");
    ASSERT_EQ(viewer.grid.rows(), 3);
    EXPECT_EQ(viewer.grid.text(0, 18), "File Length");
    EXPECT_EQ(viewer.grid.text(1, 0), "A.csv");
    EXPECT_EQ(viewer.grid.text(1, 5), "10");
    // Imported cells, header included, are written with fore colour 0 and back colour 7.
    EXPECT_EQ(viewer.grid.foreColor(1, 0), 0);
    EXPECT_EQ(viewer.grid.backColor(1, 0), 7);
    EXPECT_EQ(viewer.grid.backColor(0, 3), 7);
    // "B,C.csv" comes back as two cells.
    EXPECT_EQ(viewer.grid.text(2, 0), "B");
    EXPECT_EQ(viewer.grid.text(2, 1), "C.csv");
    EXPECT_EQ(viewer.grid.cols(), kMarketViewerColumns);
}

TEST_F(MarketViewerGridTest, AnImportCutAtTheRowsAGridTakesSaysSo) {
    QByteArray many = "Symbol,Date,<CR>\r\n";
    for (int i = 1; i <= kMaxGridFileRows; ++i)
        many += "R" + QByteArray::number(i) + ".csv,<CR>\r\n";
    writeAll(file("many.csv"), many);
    viewer.settings.importFileName = file("many.csv");
    viewer.Import();
    ASSERT_EQ(viewer.grid.rows(), kMaxGridFileRows);
    EXPECT_EQ(viewer.grid.text(kMaxGridFileRows - 1, 0), "R99999.csv");
    EXPECT_EQ(viewer.message,
              "Import Data, Process Cut Off. The file holds more than 100000 rows; rows after "
              "row 100000 not imported");
    // Exactly as many rows as a grid takes is no cut.
    many.truncate(many.lastIndexOf("R100000.csv,"));
    writeAll(file("full.csv"), many);
    viewer.settings.importFileName = file("full.csv");
    viewer.Import();
    EXPECT_EQ(viewer.grid.rows(), kMaxGridFileRows);
    EXPECT_EQ(viewer.message, "Import Data, Process Completed");
}

TEST_F(MarketViewerGridTest, ImportCutsCellsAfterTheLastRowEnd) {
    // The last line has no "<CR>" marker, so it is not imported.
    writeAll(file("in.csv"), "Symbol,Date,<CR>\r\nA.csv,x,<CR>\r\nB.csv,y,\r\n");
    viewer.settings.importFileName = file("in.csv");
    viewer.Import();
    ASSERT_EQ(viewer.grid.rows(), 2);
    EXPECT_EQ(viewer.grid.text(1, 1), "x");

    QByteArray many;
    for (int i = 0; i < 23; ++i)
        many += "S" + QByteArray::number(i) + ",<CR>\r\n";
    // Without a header line, the first line still goes into row 0, so 23 lines fill rows 0 to 22.
    writeAll(file("in.csv"), many);
    viewer.Import();
    EXPECT_EQ(viewer.grid.rows(), 23);
    EXPECT_EQ(viewer.grid.text(22, 0), "S22");
}

TEST_F(MarketViewerGridTest, ImportOfAMissingFileLeavesTheGrid) {
    fillGrid({"A.csv"});
    launcherServices().ErrorBeepOnOff = 1;
    const auto beeps = platform::beepCount();
    viewer.settings.importFileName = file("none.csv");
    // A missing file leaves the grid untouched and beeps when the error-beep switch is on.
    viewer.Import();
    EXPECT_EQ(viewer.message,
              file("none.csv") + " Folder And, Or File Does Not Exist. Enter Correct Values - System Ready");
    EXPECT_GT(platform::beepCount(), beeps);
    EXPECT_EQ(viewer.grid.text(1, 0), "A.csv");
}

TEST_F(MarketViewerGridTest, StoppedExportSaysSoAndKeepsThePreviousFile) {
    fillGrid({"A.csv", "B.csv", "C.csv"});
    viewer.settings.exportFileName = file("export.csv");
    writeAll(file("export.csv"), "previous");
    // The stop requested on the second pump ends the export before it writes anything. The old
    // file stays, and the stop flag is reset afterwards.
    onPump = [this](int pass) {
        if (pass == 2) viewer.StopProcess();
    };
    viewer.Export();
    EXPECT_EQ(pumps, 2);
    EXPECT_EQ(viewer.message, "Export Data, Process Aborted");
    EXPECT_EQ(readAll(file("export.csv")), "previous");
    EXPECT_EQ(viewer.StopProcessFlag, 0);
}

TEST_F(MarketViewerGridTest, ExportThatCannotBeWrittenSaysSo) {
    fillGrid({"A.csv"});
    viewer.settings.exportFileName = file("no-such-folder/export.csv");
    viewer.Export();
    EXPECT_EQ(viewer.message, "Export Data, File Not Written");
    // The write failure is shown in exactly one dialog.
    EXPECT_EQ(script.messages().size(), 1);
}

TEST_F(MarketViewerGridTest, RankAddsPositionsAndResetClears) {
    fillGrid({"A.csv", "B.csv", "C.csv"});
    // Rank adds each row's position to the number already in the rank column, with "Not Ranked"
    // counting as 0.
    viewer.Rank();
    EXPECT_EQ(column(17), QStringList({"1", "2", "3"}));
    EXPECT_EQ(viewer.message, "Ranking Row :  3");
    viewer.Rank();
    EXPECT_EQ(column(17), QStringList({"2", "4", "6"}));
    viewer.grid.sort(5, FlexGrid::SortOrder::Descending); // C, B, A
    // After the sort, the rows hold C, B, A with ranks 6, 4, 2, and adding positions 1, 2, 3 gives
    // 7, 6, 5.
    viewer.Rank();
    EXPECT_EQ(column(17), QStringList({"7", "6", "5"}));
    EXPECT_EQ(viewer.grid.backColor(1, 17), 7);
    viewer.ResetRank();
    EXPECT_EQ(column(17), QStringList({"0", "0", "0"}));
    EXPECT_EQ(viewer.message, "Reseting Ranking Row :  3");
    EXPECT_TRUE(viewer.controls.rank);
}

TEST_F(MarketViewerGridTest, HeaderDoubleClicksAlternateTheSortDirection) {
    fillGrid({"B.csv", "C.csv", "A.csv"});
    // The direction alternates from one header double click to the next, even across columns. The
    // header row is never moved.
    viewer.GridDoubleClick(0, 0);
    EXPECT_EQ(column(0), QStringList({"A.csv", "B.csv", "C.csv"}));
    viewer.GridDoubleClick(0, 0);
    EXPECT_EQ(column(0), QStringList({"C.csv", "B.csv", "A.csv"}));
    viewer.GridDoubleClick(5, 0); // ascending now, whatever the column
    EXPECT_EQ(column(5), QStringList({"10", "20", "30"}));
    viewer.GridDoubleClick(5, 0);
    EXPECT_EQ(column(5), QStringList({"30", "20", "10"})); // numbers sort as numbers
    EXPECT_EQ(viewer.grid.text(0, 0), "Symbol");
    EXPECT_TRUE(quickChartPaths.isEmpty());

    // The reason first, then the one beep the error-beep switch asks for.
    for (const int16_t errorBeep : {0, 1}) {
        launcherServices().ErrorBeepOnOff = errorBeep;
        viewer.message.clear();
        const BeepWatch beeps([this] { return viewer.message; });
        // Column 40 lies outside the grid, so the sort fails with a message.
        viewer.GridDoubleClick(40, 0);
        EXPECT_EQ(viewer.message, "Error In Sorting Process - Check Data");
        EXPECT_EQ(beeps.seen, errorBeep == 1 ? QStringList{viewer.message} : QStringList{});
    }
    launcherServices().ErrorBeepOnOff = 0;
}

TEST_F(MarketViewerGridTest, DoubleClickOnARowHandsItsPathToTheQuickChart) {
    fillGrid({"A.csv", "B.csv"});
    viewer.settings.historicDataFolder = dataFolder();
    viewer.grid.setRow(2);
    // The handed-off path is the data folder joined with the row's symbol, and the current column
    // moves to the clicked one.
    viewer.GridDoubleClick(5, 2);
    EXPECT_EQ(quickChartPaths, QStringList({dataFolder() + "B.csv"}));
    EXPECT_EQ(viewer.grid.col(), 5);
    viewer.StartTickerPelmoraInfo(3, 2);
    EXPECT_EQ(stockInfoNames, QStringList({"B.csv"}));
    EXPECT_EQ(viewer.grid.col(), 3);
}

TEST_F(MarketViewerGridTest, HandOffsRefuseWhatIsNoBareFileName) {
    fillGrid({"../../secret.csv", "", "sub/x.csv", "C:x.csv"});
    viewer.settings.historicDataFolder = dataFolder();
    // Rows 0 and 9 (the header and a row beyond the grid) are refused along with each symbol that
    // is not a bare file name. Every refusal sets the message, beeps and still moves to the
    // clicked column.
    for (int row : {0, 1, 2, 3, 4, 9}) {
        viewer.grid.setRow(row);
        const auto beeps = platform::beepCount();
        viewer.StartTickerWithQuickChart(1, row);
        EXPECT_EQ(viewer.message, "Error in StartTickerWithQuickChart Module") << row;
        EXPECT_GT(platform::beepCount(), beeps);
        EXPECT_EQ(viewer.grid.col(), 1);
    }
    EXPECT_TRUE(quickChartPaths.isEmpty());
    // The stock information window gets a name to search for, never a path: only an empty cell is refused.
    viewer.grid.setRow(2);
    viewer.StartTickerPelmoraInfo(1, 2);
    EXPECT_EQ(viewer.message, "Error in StartTickerPelmoraInfo Module");
    viewer.grid.setRow(1);
    viewer.StartTickerPelmoraInfo(1, 1);
    EXPECT_EQ(stockInfoNames, QStringList({"../../secret.csv"}));
}

TEST(MarketViewerResize, RuleInTwips) {
    // For 9000 by 12000: the tab is 3500 shorter and 100 narrower, and the grid is 600 shorter and
    // 500 narrower than the tab.
    const auto sizes = marketViewerResize(9000, 12000, 3000, 400);
    ASSERT_TRUE(sizes);
    EXPECT_EQ(sizes->tabHeight, 5500);
    EXPECT_EQ(sizes->tabWidth, 11900);
    EXPECT_EQ(sizes->gridHeight, 4900);
    EXPECT_EQ(sizes->gridWidth, 11400);
    // A height of 3400 or a width of 99 gives no sizes.
    EXPECT_FALSE(marketViewerResize(3400, 12000, 3000, 400));
    EXPECT_FALSE(marketViewerResize(9000, 99, 3000, 400));
}

} // namespace
