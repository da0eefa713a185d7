/*
 * Tests the helpers behind the journal grids. One parse of an amount text serves both the validity
 * check and the sum. A sign is flipped in the text itself, and a running balance is rebuilt down
 * the cash column. nextFreeRow finds the row for the next entry, and position totals and gain or
 * loss are worked out for long and short trades. Last come the position log header and its
 * clearing. cashLog builds the small cash grids the balance and row tests share.
 */
#include "platform/flex_grid.h"
#include "viewers/portfolio/journal_grids.h"
#include <gtest/gtest.h>

using namespace portfolio;

namespace {

// Fills dates and amounts from row 1 down, adding rows beyond kDesignRows when more pairs are
// given.
FlexGrid cashLog(const std::vector<std::pair<QString, QString>>& rows) {
    FlexGrid grid(kDesignRows, kCashColumns, 1, 0);
    HeaderAccountLog(grid);
    int r = 1;
    for (const auto& [date, amount] : rows) {
        if (grid.rows() <= r) grid.setRows(r + 1);
        grid.setText(r, CashDate, date);
        grid.setText(r, CashAmount, amount);
        ++r;
    }
    return grid;
}

} // namespace

TEST(JournalAmounts, OneReadingForTheCheckAndTheSum) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Accepted: an optional sign, surrounding spaces, and a point with digits on one side only.
    // Refused: thousands separators, exponents in E or D form, "&H" hex, a sign followed by a
    // space, a doubled sign, two points, empty text and words.
    const Case cases[] = {
        {"1000", true, 1000}, {"-250", true, -250}, {" 12.5 ", true, 12.5}, {".5", true, 0.5},
        {"+7", true, 7},      {"5.", true, 5},      {"1,000", false, 0},    {"1e3", false, 0},
        {"1D3", false, 0},    {"", false, 0},       {"Amount", false, 0},   {"12abc", false, 0},
        {"- 5", false, 0},    {"1.2.3", false, 0},  {"&H10", false, 0},     {"--5", false, 0},
    };
    for (const Case& c : cases) {
        // The value starts at −99 and is checked only when parsing succeeds.
        double value = -99;
        EXPECT_EQ(parseAmount(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

TEST(JournalAmounts, NegatingNeverDoublesTheSign) {
    // Negating removes a sign that is already there instead of adding a second one, and it trims
    // the spaces: " +5 " becomes "-5".
    EXPECT_EQ(negatedAmount("1011"), "-1011");
    EXPECT_EQ(negatedAmount("-889"), "889");
    EXPECT_EQ(negatedAmount(" +5 "), "-5");
    for (const QString& t : {QString("1011"), QString("-3.5"), QString("+2")}) {
        double a = 0, b = 0;
        ASSERT_TRUE(parseAmount(t, a));
        ASSERT_TRUE(parseAmount(negatedAmount(t), b)) << t.toStdString();
        EXPECT_DOUBLE_EQ(a, -b);
    }
}

TEST(JournalGrids, RunningBalanceSkipsEmptyRowsAndLeavesOutUnreadableAmounts) {
    FlexGrid grid =
        cashLog({{"20240102", "1000"}, {"", ""}, {"20240103", "-250"}, {"20240104", "abc"}, {"x", "0.1"}});
    grid.setText(2, CashBalance, "kept");
    // Worked: row 1 gives 1000; empty row 2 keeps its old balance text; row 3 gives 1000 − 250 =
    // 750; "abc" on row 4 blanks its balance, adds nothing and is returned as row 4; row 5 is
    // counted despite its date "x", giving 750 + 0.1 = 750.1.
    const std::vector<int> unreadable = RecalculateRunningBalance(grid, CashAmount, CashBalance);
    EXPECT_EQ(grid.text(1, CashBalance), "1000");
    EXPECT_EQ(grid.text(2, CashBalance), "kept");
    EXPECT_EQ(grid.text(3, CashBalance), "750");
    EXPECT_EQ(grid.text(4, CashBalance), "");
    EXPECT_EQ(grid.text(5, CashBalance), "750.1");
    EXPECT_EQ(unreadable, std::vector<int>{4});
    EXPECT_DOUBLE_EQ(finalBalance(grid, CashAmount), 750.1);
}

TEST(JournalGrids, NextRowFollowsTheLastRowHoldingAnyCell) {
    FlexGrid grid = cashLog({});
    EXPECT_EQ(nextFreeRow(grid), 1);
    // An entry whose date is empty still holds the row.
    grid.setText(1, CashAmount, "100");
    EXPECT_EQ(nextFreeRow(grid), 2);
    // A gap before the last entry is not reused.
    grid.setText(3, CashRemarks, "late");
    // Any filled cell holds a row, so the gap at row 2 is not reused and the next entry goes after
    // row 3.
    EXPECT_EQ(nextFreeRow(grid), 4);
    EXPECT_EQ(grid.rows(), 5);
    grid.setText(4, CashDate, "d");
    EXPECT_EQ(nextFreeRow(grid), 5);
    // When the last row is in use, the grid grows by exactly one row to make room.
    EXPECT_EQ(grid.rows(), 6); // at most one row more
}

TEST(JournalGrids, TotalsAndGainLossOfLongAndShortPositions) {
    // Worked: the open cost is 100 × 10 + 11 = 1011, and the close amount is 100 × 12 − 11 = 1189
    // or 100 × 9 − 11 = 889. The text of 3 × 0.1 comes out as "0.3".
    EXPECT_EQ(totalOpenCost(100, 10, 11), "1011");
    EXPECT_EQ(totalCloseAmount(100, 12, 11), "1189");
    EXPECT_EQ(totalCloseAmount(100, 9, 11), "889");
    EXPECT_EQ(totalOpenCost(3, 0.1, 0), "0.3");

    // Worked: long, 1189 − 1011 = 178 and 178 / 1011 × 100 = 17.606… → 17.61; short, 1011 − 889 =
    // 122 → 12.067… → 12.07; loss, 900 − 1011 = −111 → −10.979… → −10.98.
    GainLoss longTrade = gainLoss(kLongTrade, 1011, 1189);
    EXPECT_EQ(longTrade.points, "178");
    EXPECT_EQ(longTrade.percent, "17.61");
    GainLoss shortTrade = gainLoss(kShortTrade, 1011, 889);
    EXPECT_EQ(shortTrade.points, "122");
    EXPECT_EQ(shortTrade.percent, "12.07");
    GainLoss loss = gainLoss(kLongTrade, 1011, 900);
    EXPECT_EQ(loss.points, "-111");
    EXPECT_EQ(loss.percent, "-10.98");
    // Halves go to the even digit.
    EXPECT_EQ(gainLoss(kLongTrade, 0.125, 0.25).points, "0.12");

    // With a zero open cost the points are set, but the percent is left unset rather than dividing
    // by zero. A type text that matches neither trade constant sets nothing.
    GainLoss free = gainLoss(kLongTrade, 0, 50);
    EXPECT_TRUE(free.pointsSet);
    EXPECT_FALSE(free.percentSet);
    EXPECT_FALSE(gainLoss("long trade", 1, 2).pointsSet);
}

TEST(JournalGrids, HeadersAndClearing) {
    FlexGrid positions(kDesignRows, kPositionColumns, 1, 0);
    HeaderPositionLog(positions);
    EXPECT_EQ(positions.text(0, 0), "Position Number");
    EXPECT_EQ(positions.text(0, 17), "Remarks");
    EXPECT_EQ(positions.foreColor(0, 3), 0);
    EXPECT_EQ(positions.backColor(0, 3), 7);
    positions.setRows(9);
    positions.setText(4, 2, "MSFT");
    // Clearing keeps the grid's 9 rows, empties every cell below the header and writes the header
    // again.
    clearPositionLog(positions);
    EXPECT_EQ(positions.rows(), 9);
    EXPECT_EQ(positions.text(4, 2), "");
    EXPECT_EQ(positions.text(0, 1), "Accont Name");
    // A cell text with a comma, or one starting with a double quote, is not accepted as journal
    // text.
    EXPECT_FALSE(isJournalCellText("a,b"));
    EXPECT_FALSE(isJournalCellText("\"x"));
    EXPECT_TRUE(isJournalCellText("Long Position Opened"));
}
