/*
 * Checks the trade-list statistics against hand-worked tables. The statistics are the high, low
 * and scaled range of a column slice, and a search over thresholds and two comparison rules for
 * the condition whose rows earn the largest summed gain. They also include six statistics over a
 * row and the three rows before it. Each test fills tables from makeTradeListTable and calls the
 * statistic with the fixture's analysis object. It checks both the written outputs and the
 * messages collected in shown, which stays empty on valid input.
 */
#include "analysis/families/research/research_trade_list.h"
#include "analysis/families/research/research_trade_list_statistics.h"
#include "analysis/run/run_scope.h"
#include "research_study_fixture.h"
#include <gtest/gtest.h>

namespace {

using namespace families::research;

class TradeListStatistics : public ResearchStudyTest {
protected:
    ResearchTable table = makeTradeListTable();
    // Writes rows[r] into row r of column c, starting at row 0, which one of the range cases
    // includes.
    void column(int c, const std::vector<double>& rows) {
        for (size_t r = 0; r < rows.size(); ++r)
            table.set(c, int(r), rows[r]);
    }
};

TEST_F(TradeListStatistics, ColumnRangeRatio) {
    // Row 0's 100 only enters a range that starts at row 0.
    column(3, {100, 4, -2, 7, 7, -2});
    struct Case {
        int first, last;
        double highest, lowest, result;
    };
    // Each result is (highest - lowest) divided by the last argument, 2: rows 1..5 hold 4, -2, 7,
    // 7, -2, so 7 and -2 give 9 / 2 = 4.5.
    const Case cases[] = {
        {1, 5, 7, -2, 9 / 2.0},
        {1, 1, 4, 4, 0},
        {0, 2, 100, -2, 102 / 2.0},
        {3, 2, -999999999, 999999999, (-999999999.0 - 999999999.0) / 2}, // an empty range
    };
    // The outputs are reset to 0 before every pass, so the empty range's expected sentinels come
    // from the call itself and not from an earlier case.
    for (const Case& c : cases) {
        double highest = 0, lowest = 0, result = 0;
        ColumnRangeRatio(*mf, c.first, c.last, table, 3, highest, lowest, result, 2);
        EXPECT_EQ(highest, c.highest) << c.first << " " << c.last;
        EXPECT_EQ(lowest, c.lowest);
        EXPECT_EQ(result, c.result);
    }
    EXPECT_TRUE(shown.isEmpty());
    // With a divisor of 0 the high and low are still found, but result keeps its incoming 5 and a
    // message is shown instead.
    double highest = 0, lowest = 0, result = 5;
    ColumnRangeRatio(*mf, 1, 5, table, 3, highest, lowest, result, 0);
    EXPECT_EQ(result, 5);
    EXPECT_EQ(highest, 7);
    EXPECT_TRUE(shownContains("a divisor of 0"));
}

TEST_F(TradeListStatistics, ThresholdRuleSearchFindsTheBestSingleRule) {
    // Condition and gain in one table: row i's condition earns row i + 1's gain.
    ResearchTable condition = makeTradeListTable(), gain = makeTradeListTable();
    // Only rows 1..4 are studied, so condition row 0 and gain row 1 lie outside every pair.
    const double cond[] = {0, 1, 5, 2, 8, 3};
    const double gains[] = {0, 100, 4, -6, 10, -1};
    for (int r = 0; r <= 5; ++r) {
        condition.set(2, r, cond[r]);
        gain.set(2, r, gains[r]);
    }
    double threshold = -1, best = 0;
    QString rule, bestLabel;
    // Thresholds 0..9 in steps of 1 over rows 1..4 of column 2; the label is copied into bestLabel
    // only together with a new best.
    ThresholdRuleSearch(*mf, 0, 9, 1, 1, 4, condition, gain, 2, threshold, best, rule, "col2", bestLabel);
    // Row i's condition earns row i + 1's gain (row 1's gain of 100 is never counted). "GROESSER ALS":
    // > 0 gives 4 - 6 + 10 - 1 = 7 at best; "KLEINER ALS": < 3 (rows 1 and 3) gives 4 + 10 = 14.
    EXPECT_EQ(best, 14);
    // "KLEINER ALS" first reaches 14 at threshold 3. Thresholds 4 and 5 pick the same rows, and an
    // equal sum does not replace the best, so 3 stays.
    EXPECT_EQ(rule, "KLEINER ALS");
    EXPECT_EQ(threshold, 3);
    EXPECT_EQ(bestLabel, "col2");
    // A best sum that comes in higher changes nothing.
    double high = 50, t = -1;
    QString r = "none", l = "none";
    // The incoming best of 50 exceeds every sum, so none of the outputs is written.
    ThresholdRuleSearch(*mf, 0, 9, 1, 1, 4, condition, gain, 2, t, high, r, "x", l);
    EXPECT_EQ(high, 50);
    EXPECT_EQ(t, -1);
    EXPECT_EQ(r, "none");
    EXPECT_EQ(l, "none");
    // Equal sums: the "GROESSER ALS" rule found first stays.
    ResearchTable c2 = makeTradeListTable(), g2 = makeTradeListTable();
    c2.set(1, 1, 5);
    g2.set(1, 2, 3);
    double b2 = 0, t2 = 0;
    QString r2, l2;
    // At threshold 4, "> 4" takes row 1's condition of 5 and earns row 2's gain of 3. At 6 only "<
    // 6" holds, again 3, which does not beat it.
    ThresholdRuleSearch(*mf, 4, 6, 2, 1, 1, c2, g2, 1, t2, b2, r2, "y", l2);
    EXPECT_EQ(r2, "GROESSER ALS");
    EXPECT_EQ(t2, 4);
    // A descending walk (3, 2, 1) over a gain table whose last row has no row after it.
    ResearchTable small(17, 3), smallGain(17, 3);
    small.set(1, 1, 2);
    small.set(1, 2, 9);
    smallGain.set(1, 2, 5);
    double b3 = 0, t3 = 0;
    QString r3, l3;
    // Step -1 walks thresholds 3, 2, 1 over rows 1..2 of three-row tables, so row 2's gain would
    // come from row 3, past the table's end.
    ThresholdRuleSearch(*mf, 3, 1, -1, 1, 2, small, smallGain, 1, t3, b3, r3, "z", l3);
    EXPECT_EQ(b3, 5);
    EXPECT_EQ(t3, 1);
    EXPECT_EQ(r3, "GROESSER ALS");
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(TradeListStatistics, ThresholdRuleSearchBoundsAndStop) {
    double threshold = 0, best = 0;
    QString rule, label;
    // A step of 0 is refused with a message.
    ThresholdRuleSearch(*mf, 0, 1, 0, 1, 2, table, table, 1, threshold, best, rule, "x", label);
    EXPECT_TRUE(shownContains("a threshold step of 0"));
    shown.clear();
    // A step of 1e-7 over 0..1 asks for ten million thresholds, above the one million in the
    // message.
    ThresholdRuleSearch(*mf, 0, 1, 1e-7, 1, 2, table, table, 1, threshold, best, rule, "x", label);
    EXPECT_EQ(shown.size(), 2); // one report per pass
    EXPECT_TRUE(shownContains("more than 1000000 thresholds"));
    shown.clear();
    best = -5;
    {
        // The stop flag is set while the RunScope is alive, and the search runs inside that block.
        const mainframe::RunScope run(*mf);
        mf->StopProcessFlag = -1;
        ThresholdRuleSearch(*mf, 0, 1, 0.5, 1, 2, table, table, 1, threshold, best, rule, "x", label);
    }
    EXPECT_EQ(best, -5); // stopped before the first threshold
}

TEST_F(TradeListStatistics, WindowStatisticsOverARowAndTheThreeBefore) {
    struct Case {
        WindowStatistic statistic;
        std::vector<double> values; // rows 3, 4, 5, 6
        double expected;            // -99: nothing written
    };
    // The GainLossRatio cases fit P = 1 + the gains and N = 1 + the losses: {4, -3, 0, 1} gives 6
    // / -2 = -3, and all zeros give 1 / 1.
    const Case cases[] = {
        {WindowStatistic::GainLossRatio, {0, 0, 0, 0}, 1},
        {WindowStatistic::GainLossRatio, {0, 0, -1, 2}, 3}, // N = 1 - 1 = 0: P is written
        {WindowStatistic::GainLossRatio, {4, -3, 0, 1}, 6.0 / -2.0},
        {WindowStatistic::NonZeroCount, {1, 0, -2, 0}, 2},
        {WindowStatistic::Sum, {1, 2, -4, 0.5}, -0.5},
        {WindowStatistic::NonZeroAverage, {2, 0, 4, 0}, 3},
        {WindowStatistic::NonZeroAverage, {0, 0, 0, 0}, 0},
        {WindowStatistic::WinnerShare, {0, 2, -1, 1}, 2.0 / 3},
        {WindowStatistic::WinnerShare, {0, 0, 0, 0}, -99},
        {WindowStatistic::WinnerLoserRatio, {0, 3, 2, 1}, 3},
        {WindowStatistic::WinnerLoserRatio, {-1, 3, -2, 1}, 1},
    };
    // WinnerShare is winners over non-zero rows, 2 of 3 for {0, 2, -1, 1}. WinnerLoserRatio with
    // no loser gives the winner count, 3 for {0, 3, 2, 1}.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.statistic));
        ResearchTable in = makeTradeListTable(), out = makeTradeListTable();
        for (int col = 1; col <= 16; ++col) {
            for (size_t k = 0; k < 4; ++k)
                in.set(col, 3 + int(k), c.values[k]);
            // -99 marks row 6 as unwritten, so a case that writes nothing keeps it.
            out.set(col, 6, -99);
        }
        windowStatistic(*mf, c.statistic, in, out, 6);
        for (int col = 1; col <= 16; ++col)
            EXPECT_EQ(out.value(col, 6), c.expected) << col;
        EXPECT_EQ(out.value(17, 6), 0); // column 17 is not a studied column
    }
    // The named statistics are the same procedure.
    ResearchTable in = makeTradeListTable(), out = makeTradeListTable();
    // Column 5 holds zeros at rows 3 and 4, -1 at row 5 and 2 at row 6. With N = 0 the first
    // statistic falls back to P = 3, then count 2, sum 1, average 0.5, share 1 / 2 and ratio 1 /
    // 1.
    in.set(5, 6, 2), in.set(5, 5, -1);
    WindowGainLossRatio(*mf, in, out, 6);
    EXPECT_EQ(out.value(5, 6), 3);
    WindowNonZeroCount(*mf, in, out, 6);
    EXPECT_EQ(out.value(5, 6), 2);
    WindowSum(*mf, in, out, 6);
    EXPECT_EQ(out.value(5, 6), 1);
    WindowNonZeroAverage(*mf, in, out, 6);
    EXPECT_EQ(out.value(5, 6), 0.5);
    WindowWinnerShare(*mf, in, out, 6);
    EXPECT_EQ(out.value(5, 6), 0.5);
    WindowWinnerLoserRatio(*mf, in, out, 6);
    EXPECT_EQ(out.value(5, 6), 1);
    EXPECT_TRUE(shown.isEmpty());
    // A row without three rows before it, or beyond the table: reported, nothing written.
    for (int row : {2, 10001}) {
        shown.clear();
        // The cell is preset to 7 so that a write would show.
        out.set(5, 2, 7);
        WindowSum(*mf, in, out, row);
        EXPECT_EQ(out.value(5, 2), 7);
        EXPECT_TRUE(shownContains("has no three rows before it"));
    }
}

} // namespace
