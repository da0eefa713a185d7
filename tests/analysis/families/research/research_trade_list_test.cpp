#include "analysis/families/research/research_percentages.h"
#include "analysis/families/research/research_trade_list.h"
#include "research_study_fixture.h"
#include <gtest/gtest.h>

namespace {

using namespace families::research;

class TradeList : public ResearchStudyTest {
protected:
    // A file as the long/short export writes it: the header, one line per row of the two tables
    // (long values in columns 1..8, short ones in 9..16) and an empty last line.
    QString exportRows(const std::vector<std::vector<double>>& rows) {
        ResearchTable longs(int(rows.size()) + 1, 9), shorts(int(rows.size()) + 1, 9),
            combined(int(rows.size()) + 1, 17);
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                (c < 8 ? longs : shorts).set(int(r) + 1, int(c % 8) + 1, rows[r][c]);
        const QString path = tradeListFilePath();
        LongShortTableExport(*mf, longs, shorts, int(rows.size()), path, combined);
        return path;
    }
    ResearchTable table = makeTradeListTable();
    double rowCount = -1, longest = 0;
};

TEST_F(TradeList, ReaderFillsSeventeenItemsPerRowAcrossLineEnds) {
    struct Case {
        const char* name;
        QByteArray file;
        double rowCount;
        std::vector<std::tuple<int, int, double>> cells; // column, row, value
        bool reported;
    };
    const Case cases[] = {
        {"one header and one row",
         "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q\r\n1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17\r\n",
         2,
         {{1, 0, 0}, {17, 0, 0}, {1, 1, 1}, {16, 1, 16}, {17, 1, 17}},
         false},
        {"lines of ten and seven items",
         "1,2,3,4,5,6,7,8,9,10\n11,12,13,14,15,16,17\n18,19,20,21,22,23,24,25,26,27\n28,29,30,31,32,33,34\n",
         2,
         {{10, 0, 10}, {11, 0, 11}, {17, 0, 17}, {1, 1, 18}, {17, 1, 34}},
         false},
        {"leading numbers, text and quotes",
         "12abc,abc,\"3,5\",-2.5e1,,6,7,8,9,10,11,12,13,14,15,16,17\n",
         1,
         {{1, 0, 12}, {2, 0, 0}, {3, 0, 3}, {4, 0, -25}, {5, 0, 0}},
         false},
        {"an incomplete last group",
         "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17\n5,6\n",
         1,
         {{1, 1, 5}, {2, 1, 6}},
         true},
        {"a last line end", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,\r\n\r\n", 1, {{16, 0, 16}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.clear();
        shown.clear();
        writeAll(file("list.csv"), c.file);
        EXPECT_TRUE(TradeListFileReader(*mf, table, rowCount, longest, false, file("list.csv")));
        EXPECT_EQ(rowCount, c.rowCount);
        for (const auto& [column, row, value] : c.cells)
            EXPECT_EQ(table.value(column, row), value) << column << " " << row;
        EXPECT_EQ(shownContains("not studied"), c.reported);
    }
    EXPECT_FALSE(TradeListFileReader(*mf, table, rowCount, longest, false, file("missing.csv")));
    EXPECT_EQ(rowCount, 0);
    EXPECT_TRUE(shownContains("Trade list file missing"));
}

TEST_F(TradeList, ReaderStopsAtTheLastRowOfTheTable) {
    QByteArray many;
    for (int r = 0; r < 10003; ++r)
        many += "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16," + QByteArray::number(r) + "\n";
    writeAll(file("long.csv"), many);
    EXPECT_TRUE(TradeListFileReader(*mf, table, rowCount, longest, false, file("long.csv")));
    EXPECT_EQ(rowCount, 10001);
    EXPECT_EQ(table.value(17, 10000), 10000);
    EXPECT_TRUE(shownContains("more than 10001 rows"));
}

TEST_F(TradeList, CompactionMovesTheNonZeroValuesUp) {
    const double column1[] = {0, 4, 0, 5, 0, 6};
    const double column2[] = {9, 0, 0, 0, 0, 7};
    for (int r = 0; r < 6; ++r) {
        table.set(1, r, column1[r]);
        table.set(2, r, column2[r]);
        table.set(17, r, 1);
    }
    longest = 1;
    TradeListColumnCompaction(false, table, 5, longest);
    EXPECT_EQ(table.value(1, 1), 4);
    EXPECT_EQ(table.value(1, 2), 0);
    TradeListColumnCompaction(true, table, 5, longest);
    std::vector<double> got1, got2;
    for (int r = 0; r < 6; ++r) {
        got1.push_back(table.value(1, r));
        got2.push_back(table.value(2, r));
    }
    EXPECT_EQ(got1, (std::vector<double>{0, 4, 5, 6, 0, 0}));
    EXPECT_EQ(got2, (std::vector<double>{9, 7, 0, 0, 0, 0})); // row 0 is not touched
    EXPECT_EQ(longest, 3);
    EXPECT_EQ(table.value(17, 3), 1); // column 17 is not touched

    std::vector<double> list(4, -1.0);
    TradeListColumnCopy(1, 9, table, 1, list);
    EXPECT_EQ(list, (std::vector<double>{-1, 4, 5, 6}));
}

TEST_F(TradeList, VotingRules) {
    ResearchTable cum(17, 10);
    // Row 4 of three columns; rows 2 and 3 give the weighted average (3 x row4 + 2 x row3 + row2) / 6.
    const double values[][3] = {{0, 0, 0}, {0, 0, 0}, {1, 5, -1}, {2, 5, -1}, {3, 5, -1}};
    for (int r = 0; r <= 4; ++r)
        for (int c = 0; c < 3; ++c)
            cum.set(c + 1, r, values[r][c]);
    cum.set(16, 4, 5); // ties the highest: the first column keeps the vote
    struct Case {
        const char* rule;
        int row, lastRow;
        std::vector<int> voted;
    };
    const Case cases[] = {
        {"best", 4, 9, {2}},
        {"rising", 4, 9, {1, 16}},    // 3 > 14 / 6; 5 = 5 is no rise; -1 = -1 is none
        {"rising", 4, 3, {1, 2, 16}}, // beyond the last row the average is 0
        {"rising", 2, 9, {1, 2}},     // below row 3 the average is 0
        {"positive", 4, 9, {1, 2, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + std::to_string(c.row) + " " + std::to_string(c.lastRow));
        ColumnVotes votes{};
        if (std::string(c.rule) == "best")
            BestColumnVote(cum, 8, c.row, votes);
        else if (std::string(c.rule) == "rising")
            RisingColumnVote(cum, 8, c.row, c.lastRow, votes);
        else
            PositiveColumnVote(cum, 8, c.row, c.lastRow, votes);
        std::vector<int> voted;
        for (int col = 0; col <= 16; ++col) {
            EXPECT_LE(votes[size_t(col)], 1);
            if (votes[size_t(col)]) voted.push_back(col);
        }
        EXPECT_EQ(voted, c.voted);
    }
    // Half the columns: only columns 1..2 * half are visited.
    ColumnVotes votes{};
    PositiveColumnVote(cum, 1, 4, 9, votes);
    EXPECT_EQ(votes[16], 0);
    EXPECT_EQ(votes[2], 1);
}

TEST_F(TradeList, StudyFollowsTheColumnWithTheMostVotes) {
    // Columns 1 and 2 (long 1 and 2) carry values; every other column is 0.
    exportRows({{1, 5}, {2, -1}, {-4, 3}, {10, 1}, {3, 3}});
    mf->ScreenMain.cls();
    const TradeListStudyResult r = TradeListStudyMainControl(*mf);
    ASSERT_TRUE(r.read);
    EXPECT_EQ(r.lastRow, 5);
    // Column 1 leads the votes from row 2 on, so the master account earns its rows 3, 4 and 5.
    EXPECT_EQ(r.MasterGainLoss, (std::vector<double>{0, 0, 0, -4, 6, 9}));
    EXPECT_EQ(r.Votes[1], 9);
    EXPECT_EQ(r.Votes[2], 7);
    EXPECT_EQ(r.BestColumn, 1);
    EXPECT_EQ(shown, QStringList({"Master Gain Loss :  0\r\nAverage Trade :  0",
                                  "Master Gain Loss : -4\r\nAverage Trade : -1.333",
                                  "Master Gain Loss :  6\r\nAverage Trade :  1.5",
                                  "Master Gain Loss :  9\r\nAverage Trade :  1.8"}));
    EXPECT_GT(pixelsOf(mf->ScreenMain, 14), 0); // the master curve
    EXPECT_GT(pixelsOf(mf->ScreenMain, 1), 0);  // column 1's curve
    EXPECT_GT(pixelsOf(mf->ScreenMain, 0), 0);  // column 16's curve
}

TEST_F(TradeList, RisingVotesCountOnlyUpToTheLoadedPriceFilesLastDay) {
    // Column 3 falls from 10 after row 2: from row 4 on it lies below its weighted average.
    exportRows({{0, 0, 0}, {0, 0, 10}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    // Without a loaded price file the average is never formed: every positive row is a rise.
    mf->PeriodenCounter = 0;
    EXPECT_EQ(TradeListStudyMainControl(*mf).Votes[3], 3 * 4);
    setCloses(std::vector<double>(20, 1.0));
    EXPECT_EQ(TradeListStudyMainControl(*mf).Votes[3], 3 * 4 - 2);
}

TEST_F(TradeList, StudyOfAFileWithoutRowsOrWithoutFile) {
    exportRows({});
    TradeListStudyResult r = TradeListStudyMainControl(*mf);
    EXPECT_TRUE(r.read);
    EXPECT_EQ(r.lastRow, 0);
    EXPECT_TRUE(r.MasterGainLoss.size() <= 1);
    EXPECT_TRUE(shownContains("no row to study"));
    shown.clear();
    r = TradeListStudyMainControl(*mf, file("nothing.csv"));
    EXPECT_FALSE(r.read);
    EXPECT_TRUE(shownContains("Trade list file missing"));
    // One row: drawn, but no row after it to walk.
    shown.clear();
    exportRows({{1, 2}});
    r = TradeListStudyMainControl(*mf);
    EXPECT_EQ(r.lastRow, 1);
    EXPECT_EQ(shown, QStringList{"Trade list file holds no row to study"});
}

} // namespace
