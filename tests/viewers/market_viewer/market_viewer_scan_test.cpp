// The Load Data run over a temporary folder of price files.
#include "market_viewer_fixture.h"
#include "platform/vbtext.h"

namespace {

using MarketViewerScanTest = MarketViewerTest;

// Besides the message, an empty folder changes nothing: the grid keeps its design row count and
// the old cell text. Load Data is enabled again and Stop Process is disabled.
TEST_F(MarketViewerScanTest, EmptyFolderOnlySaysSo) {
    useDataFolder();
    viewer.grid.setText(3, 3, "kept");
    viewer.LoadData();
    EXPECT_EQ(viewer.message, "Empty Folder; Select Folder With Data - System Ready");
    EXPECT_EQ(viewer.grid.rows(), kMarketViewerDesignRows);
    EXPECT_EQ(viewer.grid.text(3, 3), "kept");
    EXPECT_TRUE(viewer.controls.loadData);
    EXPECT_FALSE(viewer.controls.stopProcess);
}

// AAA rises by 5 and DDD falls by 10, giving one advancer and one decliner. BBB is empty, and CCC
// has a header line ending in "Other2", unlike the one accepted below, so both count as bad files.
// EEE is never opened.
TEST_F(MarketViewerScanTest, RowsOfAFolderWithAnEmptyAndACorruptFile) {
    write("AAA.csv", priceFile(3, 100, 5));
    write("BBB.csv", "");
    write("CCC.csv", "Symbol,Interval,Date,Open,High,Low,Close,Volume,Other2\r\n" + priceFile(2));
    write("DDD.csv", priceFile(2, 50, -10));
    write("EEE.txt", priceFile(2)); // not matched by "*.csv"
    useDataFolder();
    // Error beeps are turned on, and still no bad file brings up a scripted dialog.
    launcherServices().ErrorBeepOnOff = 1;
    QStringList messages;
    // The final message replaces earlier ones, so every message set during the run is collected
    // here to check the per-file ones.
    viewer.onChange = [&](MarketViewer::Change c) {
        if (c == MarketViewer::Change::Message) messages << viewer.message;
    };
    viewer.LoadData();

    EXPECT_EQ(viewer.grid.rows(), 3); // the header and the two good files
    EXPECT_EQ(column(0), QStringList({"AAA.csv", "DDD.csv"}));
    // Data rows take back colours 11 and 7 in turn, first row 11, the same order
    // AlternateRowBackColour gives in ProgressHelpers.
    EXPECT_EQ(viewer.grid.backColor(1, 0), 11);
    EXPECT_EQ(viewer.grid.backColor(2, 5), 7);
    EXPECT_EQ(viewer.grid.text(0, 16), "Wilders Volatility 52 Weeks % Part");
    EXPECT_EQ(viewer.grid.backColor(0, 16), 7);
    EXPECT_TRUE(viewer.summaryText.contains("Bad File Counter :  2\r\n"));
    EXPECT_TRUE(viewer.summaryText.startsWith("Advancer :  1\r\nDecliner :  1\r\n"));
    EXPECT_TRUE(messages.contains("File Exists, but no Data in it, Check Symbol"));
    EXPECT_TRUE(messages.contains("Server File Data Error In File : " + dataFile("CCC.csv")));
    EXPECT_TRUE(script.calls().empty()); // a bad file never shows a message box
    EXPECT_EQ(viewer.message, "Loading Data, Process Completed");
    EXPECT_EQ(viewer.progressCaption, "Progress : 100%");
    EXPECT_TRUE(viewer.controls.loadData && viewer.controls.rank && viewer.controls.exportButton);
    EXPECT_FALSE(viewer.controls.stopProcess);
    EXPECT_EQ(viewer.fileList.listIndex(), 0);
}

// Reading past the editor's header line gives the same figures as the same records without it;
// only the last column, the file length, differs, because the header adds bytes.
TEST_F(MarketViewerScanTest, AFileSavedByTheEditorIsReadPastItsHeaderLine) {
    const QByteArray header = "Symbol,Interval,Date,Open,High,Low,Close,Volume,Others\r\n";
    write("AAA.csv", header + priceFile(3, 100, 5));
    write("BBB.csv", priceFile(3, 100, 5));
    useDataFolder();
    viewer.LoadData();
    ASSERT_EQ(column(0), QStringList({"AAA.csv", "BBB.csv"}));
    EXPECT_EQ(viewer.summary.BadFileCounter, 0);
    // Every figure but the file length is that of the same records without the header line.
    for (int col = 1; col < kMarketViewerColumns - 1; ++col)
        EXPECT_EQ(viewer.grid.text(1, col), viewer.grid.text(2, col)) << col;
}

TEST_F(MarketViewerScanTest, RowCellsOfOneFile) {
    QByteArray file = priceLine(20031230, 9, 11, 8, 10, 500) + priceLine(20031231, 10, 12, 9, 11, 0);
    write("ACME.csv", file);
    useDataFolder();
    viewer.LoadData();
    ASSERT_EQ(viewer.grid.rows(), 2);
    const QStringList cells = [&] {
        QStringList c;
        for (int col = 0; col < kMarketViewerColumns; ++col)
            c << viewer.grid.text(1, col);
        return c;
    }();
    // Worked: the last record's date 20031231 shows as 31.12.2003. Its close is 11 against a
    // previous close of 10, a change of 1, and the percent is 1 / (11 / 100) = 9.09, taken against
    // the latest close. The last cell is the file's size in bytes.
    EXPECT_EQ(cells,
              QStringList({"ACME.csv", "31.12.2003", "10", "12", "9", "11", "10", "9.09", "1", "1", "0", "0",
                           "11", "10", "0", "0", "0", "Not Ranked", QString::number(file.size())}));
    EXPECT_EQ(viewer.grid.foreColor(1, 7), 2); // a rise: green
    EXPECT_EQ(viewer.grid.foreColor(1, 11), 0);
    EXPECT_EQ(viewer.message, "Loading Data, Process Completed");
}

TEST_F(MarketViewerScanTest, FallsAreRed) {
    write("DOWN.csv", priceFile(2, 20, -5));
    useDataFolder();
    viewer.LoadData();
    EXPECT_EQ(viewer.grid.text(1, 7), "-33.33"); // -5 / (15 / 100)
    EXPECT_EQ(viewer.grid.foreColor(1, 7), 12);
    EXPECT_EQ(viewer.grid.foreColor(1, 8), 12);
}

// 32000 records is the most a file may hold and 32001 is refused. A date with month 13 and a line
// of only six fields are bad files too, three in all.
TEST_F(MarketViewerScanTest, RecordLimitAndBadDates) {
    write("A32000.csv", priceFile(32000));
    write("B32001.csv", priceFile(32001));
    write("CBADDATE.csv", priceLine(20031332, 1, 1, 1, 1, 1));
    write("DSHORT.csv", "ACME,D,20030101,1,2,3\r\n");
    useDataFolder();
    viewer.LoadData();
    EXPECT_EQ(column(0), QStringList({"A32000.csv"}));
    EXPECT_EQ(viewer.summary.BadFileCounter, 3);
}

// Worked: after file 1 of 3 the percent is 100 / 3 = 33.33 to two decimals. Zero values and
// repeated captions are filtered out, so one caption remains per file, and the fixture counts one
// pump per file.
TEST_F(MarketViewerScanTest, ProgressOfThreeFiles) {
    for (const char* name : {"A.csv", "B.csv", "C.csv"})
        write(name, priceFile(2));
    useDataFolder();
    QStringList captions;
    viewer.onChange = [&](MarketViewer::Change c) {
        if (c == MarketViewer::Change::Progress && viewer.progress > 0 &&
            captions.value(captions.size() - 1) != viewer.progressCaption)
            captions << viewer.progressCaption;
    };
    viewer.LoadData();
    EXPECT_EQ(captions, QStringList({"Progress : 33.33%", "Progress : 66.67%", "Progress : 100%"}));
    EXPECT_EQ(pumps, 3);
}

// Six of the ten files are handled before the stop takes effect, so the progress is 6 / 10 = 60%.
// F2 is empty, which leaves five rows. The stop flag is reset to 0 at the end.
TEST_F(MarketViewerScanTest, StopDuringTheFifthFileEndsAfterTheSixth) {
    for (int i = 0; i < 10; ++i)
        write(QString("F%1.csv").arg(i), i == 2 ? QByteArray() : priceFile(3));
    useDataFolder();
    onPump = [this](int pass) {
        if (pass == 6) viewer.StopProcess(); // handled before the sixth file is read
    };
    viewer.LoadData();
    EXPECT_EQ(pumps, 6);
    EXPECT_EQ(column(0), QStringList({"F0.csv", "F1.csv", "F3.csv", "F4.csv", "F5.csv"}));
    EXPECT_EQ(viewer.progressCaption, "Progress : 60%");
    EXPECT_EQ(viewer.message, "Loading Data, Process Aborted");
    EXPECT_EQ(viewer.StopProcessFlag, 0);
    EXPECT_TRUE(viewer.controls.loadData);
    EXPECT_FALSE(viewer.controls.stopProcess);
}

TEST_F(MarketViewerScanTest, AFileMissingFromTheListIsABadFile) {
    write("A.csv", priceFile(2));
    write("B.csv", priceFile(2));
    useDataFolder();
    // The file is deleted after the folder list was filled, so the run still tries to open it.
    QFile::remove(dataFile("A.csv")); // the list still names it
    QStringList messages;
    viewer.onChange = [&](MarketViewer::Change c) {
        if (c == MarketViewer::Change::Message) messages << viewer.message;
    };
    viewer.LoadData();
    EXPECT_TRUE(messages.contains(
        dataFile("A.csv") + " Folder And, Or File Does Not Exist. Enter Correct Values - System Ready"));
    EXPECT_EQ(column(0), QStringList({"B.csv"}));
    EXPECT_EQ(viewer.summary.BadFileCounter, 1);
    EXPECT_TRUE(script.calls().empty());
}

// A second Load Data must not add the column titles to the component list again.
TEST_F(MarketViewerScanTest, ComponentListsKeepEachTitleOnce) {
    write("A.csv", priceFile(2));
    useDataFolder();
    viewer.LoadData();
    viewer.LoadData();
    EXPECT_EQ(viewer.gridComponents, marketViewerTitles());
    viewer.SelectAllListItems(true);
    viewer.AddToGrid();
    viewer.AddToGrid();
    EXPECT_EQ(viewer.activeComponents.size(), 38);
    EXPECT_EQ(viewer.grid.cols(), kMarketViewerColumns);
    EXPECT_TRUE(std::all_of(viewer.activeComponentSelected.begin(), viewer.activeComponentSelected.end(),
                            [](bool b) { return b; }));
    viewer.SelectAllListItems(false);
    // After clearing, only item 7 is selected, and adding gives just the "% Change" title.
    viewer.setGridComponentSelected(7, true);
    viewer.ClearActiveGridComponents();
    viewer.AddToGrid();
    EXPECT_EQ(viewer.activeComponents, QStringList({"% Change"}));
    EXPECT_EQ(viewer.gridComponentsCursor, 18);
}

TEST_F(MarketViewerScanTest, ProgressHelpers) {
    // A total of zero files gives 0% instead of dividing by zero.
    EXPECT_EQ(loadDataProgressPercent(3, 0), 0);
    EXPECT_EQ(loadDataProgressCaption(loadDataProgressPercent(1, 8)), "Progress : 12.5%");
    EXPECT_EQ(loadDataProgressCaption(0.125), "Progress : 0.12%"); // a half goes to the even digit
    bool toggle = false;
    int colour = 0;
    AlternateRowBackColour(toggle, 7, 11, colour);
    EXPECT_EQ(colour, 11);
    AlternateRowBackColour(toggle, 7, 11, colour);
    EXPECT_EQ(colour, 7);
}

} // namespace
