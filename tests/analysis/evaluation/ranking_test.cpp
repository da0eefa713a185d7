/*
 * Tests that sort and rank a backtest result grid. The fixture builds a header row from
 * backtestResultColumns, adds one row per system with addSystem, and calls SortAndRankCalculation
 * with default mainframe settings. Its services reset the Rank column to "0" and collect message
 * boxes. order() reads "name:rank" back after the ranking has reordered the rows. The tests cover
 * summed positions over the enabled columns, single descending and ascending columns, stable ties,
 * switched-off columns, the last-file and master switches, a missing Rank column, and the
 * per-column pass SortAndRankByColumn on its own.
 */
#include "analysis/evaluation/ranking.h"
#include "analysis/evaluation/result_rows.h"
#include "analysis/run/mainframe_variables.h"
#include "platform/vbtext.h"
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// A result grid with the real header and one row per system; unnamed columns stay empty.
class Ranking : public ::testing::Test {
protected:
    // assignVariableDefaults sets the rank switches; with these defaults exactly eight rank
    // columns are on, as OneRowScoresTheNumberOfEnabledColumns counts. Row 0 holds one header per
    // result column, so findColumnByHeader can find every name that addSystem and order use.
    Ranking() : settings(std::make_unique<mainframe::MainframeVariables>()) {
        mainframe::assignVariableDefaults(*settings);
        const auto columns = evaluation::backtestResultColumns();
        grid = FlexGrid(1, static_cast<int>(columns.size()));
        for (size_t c = 0; c < columns.size(); ++c)
            grid.setText(0, static_cast<int>(c), QLatin1String(columns[c].header));
        // The reset writes "0" into Rank on every data row. Ranking twice in
        // DefaultColumnsSumPositions gives the same scores, so positions are summed on top of this
        // reset rather than on the previous ranks.
        services.rankReset = [this] {
            const int rank = grid.findColumnByHeader("Rank");
            for (int row = 1; row < grid.rows(); ++row)
                grid.setText(row, rank, "0");
        };
        // Boxes are collected, not shown, so a test can check how many problem messages one call
        // produced.
        services.messageBox = [this](const QString& text) { boxes << text; };
    }
    // Columns not named in `values` keep their empty text, so a row may be ranked on cells that
    // hold nothing.
    void addSystem(const char* name, std::map<const char*, double> values) {
        const int row = grid.addRow();
        grid.setText(row, grid.findColumnByHeader("SystemName"), name);
        for (const auto& [header, v] : values)
            grid.setText(row, grid.findColumnByHeader(QLatin1String(header)), vb::str(v));
    }
    // Each rankColumns entry names its switch as a pointer to a member of MainframeVariables.
    // Zeroing all of them lets a test then turn on only the one column it checks.
    void switchOffAll() {
        for (const evaluation::RankColumn& c : evaluation::rankColumns())
            settings.get()->*c.onOff = 0;
    }
    // A lastFile of 1 lets the ranking run; NothingWithoutLastFileOrMasterSwitch shows that 0
    // leaves the grid untouched.
    void rank(int16_t lastFile = 1) {
        evaluation::SortAndRankCalculation(grid, *settings, lastFile, services);
    }
    // "name:rank" of every data row, in grid order.
    QStringList order() const {
        // The rank text is read exactly as stored. A computed score carries a leading space ("
        // 14"), a reset-only rank reads "0", and a rank that was never touched stays empty ("a:").
        QStringList out;
        for (int row = 1; row < grid.rows(); ++row)
            out << grid.text(row, grid.findColumnByHeader("SystemName")) + ":" +
                       grid.text(row, grid.findColumnByHeader("Rank"));
        return out;
    }

    std::unique_ptr<mainframe::MainframeVariables> settings;
    FlexGrid grid;
    evaluation::RankingServices services;
    QStringList boxes;
};

TEST_F(Ranking, DefaultColumnsSumPositions) {
    // Positions per enabled column, worked out by hand (1 = best):
    //   NetCumGainLossInProcent (down)  A1 B2 C3
    //   AverageCumGain (down)           B1 A2 C3
    //   AverageCumLoss (up)             B1 A2 C3
    //   AverageGainLossPerTrade (down)  B1 A2 C3
    //   TradeCounter (down)             C1 A2 B3
    //   HitRate (down)                  A1 B2 C3
    //   AveragePositionTime (up)        B1 C2 A3
    //   HoldPositionRisk (up)           C1 A2 B3
    // A = 15, B = 14, C = 19. Columns switched off by default (BTHT, ...) must not count.
    addSystem("A", {{"NetCumGainLossInProcent", 10},
                    {"AverageCumGain", 3},
                    {"AverageCumLoss", 2},
                    {"AverageGainLossPerTrade", 1},
                    {"TradeCounter", 10},
                    {"HitRate", 60},
                    {"AveragePositionTime", 5},
                    {"HoldPositionRisk", 20},
                    {"BTHT", 1}});
    // B's positions, column by column: 2+1+1+1+3+2+1+3 = 14, the lowest sum, so B is sorted first.
    addSystem("B", {{"NetCumGainLossInProcent", 5},
                    {"AverageCumGain", 4},
                    {"AverageCumLoss", 1},
                    {"AverageGainLossPerTrade", 2},
                    {"TradeCounter", 4},
                    {"HitRate", 50},
                    {"AveragePositionTime", 3},
                    {"HoldPositionRisk", 30},
                    {"BTHT", 3}});
    addSystem("C", {{"NetCumGainLossInProcent", -2},
                    {"AverageCumGain", 1},
                    {"AverageCumLoss", 3},
                    {"AverageGainLossPerTrade", 0.5},
                    {"TradeCounter", 20},
                    {"HitRate", 40},
                    {"AveragePositionTime", 4},
                    {"HoldPositionRisk", 10},
                    {"BTHT", 2}});
    // Rows end up in ascending order of their summed score, so a lower sum means a better rank.
    rank();
    EXPECT_EQ(order(), QStringList({"B: 14", "A: 15", "C: 19"}));
    // The reset comes first, so ranking again gives the same scores.
    rank();
    EXPECT_EQ(order(), QStringList({"B: 14", "A: 15", "C: 19"}));
    EXPECT_TRUE(boxes.isEmpty());
}

// This column sorts descending. 12.5 takes position 1, 2 takes position 2 and -3 takes position 3,
// and the final sort by score reorders the rows from the order they were added.
TEST_F(Ranking, OneColumnGivesPositionsInItsOrder) {
    switchOffAll();
    settings->NetCumGainLossInProcentSortRankOnOff = 1;
    addSystem("low", {{"NetCumGainLossInProcent", -3}});
    addSystem("high", {{"NetCumGainLossInProcent", 12.5}});
    addSystem("mid", {{"NetCumGainLossInProcent", 2}});
    rank();
    EXPECT_EQ(order(), QStringList({"high: 1", "mid: 2", "low: 3"}));
}

// Commission paid sorts ascending, so the smaller 22 takes position 1 even though it was added
// second.
TEST_F(Ranking, AscendingColumnPutsTheSmallestFirst) {
    switchOffAll();
    settings->CumTotalCommissionPaidInPointsSortRankOnOff = 1;
    addSystem("dear", {{"CumTotalCommissionPaidInPoints", 88}});
    addSystem("cheap", {{"CumTotalCommissionPaidInPoints", 22}});
    rank();
    EXPECT_EQ(order(), QStringList({"cheap: 1", "dear: 2"}));
}

// Both HitRate values are 50, yet they get positions 1 and 2 in the order they were added, so the
// sort must keep ties stable.
TEST_F(Ranking, TiesKeepTheirOrder) {
    switchOffAll();
    settings->HitRateSortRankOnOff = 1;
    addSystem("first", {{"HitRate", 50}});
    addSystem("second", {{"HitRate", 50}});
    rank();
    EXPECT_EQ(order(), QStringList({"first: 1", "second: 2"}));
}

// With no column on, only the reset runs. Ranks read "0" with no leading space, and rows keep the
// order they were added in.
TEST_F(Ranking, EverySwitchOffLeavesScoresAtZero) {
    switchOffAll();
    addSystem("x", {{"HitRate", 1}});
    addSystem("y", {{"HitRate", 2}});
    rank();
    EXPECT_EQ(order(), QStringList({"x:0", "y:0"}));
}

// A single row takes position 1 in every enabled column, so its score is the number of columns
// that are on.
TEST_F(Ranking, OneRowScoresTheNumberOfEnabledColumns) {
    addSystem("only", {});
    rank();
    int enabled = 0;
    for (const evaluation::RankColumn& c : evaluation::rankColumns())
        enabled += settings.get()->*c.onOff != 0;
    EXPECT_EQ(enabled, 8);
    EXPECT_EQ(order(), QStringList({"only: 8"}));
}

// Neither a lastFile of 0 nor a master switch of 0 lets even the reset run, so ranks keep the
// empty text addSystem left.
TEST_F(Ranking, NothingWithoutLastFileOrMasterSwitch) {
    addSystem("a", {{"HitRate", 1}});
    addSystem("b", {{"HitRate", 2}});
    rank(0);
    EXPECT_EQ(order(), QStringList({"a:", "b:"}));
    settings->UserControlledSortAndRankMasterOnOff = 0;
    rank(1);
    EXPECT_EQ(order(), QStringList({"a:", "b:"}));
}

// With the Rank header renamed, the lookup fails. Exactly one box is shown for the whole call, and
// the rows are not sorted: b stays first although a's higher HitRate would lead.
TEST_F(Ranking, MissingRankColumnIsReportedOnce) {
    grid.setText(0, grid.findColumnByHeader("Rank"), "Rank2");
    addSystem("b", {{"HitRate", 1}});
    addSystem("a", {{"HitRate", 2}});
    rank();
    EXPECT_EQ(boxes, QStringList({"Sort rank problem. Rank colume not found."}));
    EXPECT_EQ(grid.text(1, grid.findColumnByHeader("SystemName")), "b");
}

// A grid holding only its header gains no rows and raises no message.
TEST_F(Ranking, HeaderOnlyGridStaysEmpty) {
    rank();
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST(RankPass, AddsRowIndexToTheLeadingNumber) {
    FlexGrid grid(4, 2);
    grid.setText(0, 0, "Score");
    grid.setText(0, 1, "Rank");
    grid.setText(1, 0, "3");
    grid.setText(2, 0, "1");
    grid.setText(3, 0, "2");
    grid.setText(1, 1, "3.5abc"); // moves to row 3
    grid.setText(2, 1, "");       // moves to row 1
    grid.setText(3, 1, " 10");    // moves to row 2
    // The ascending sort moves score 1 (rank "") to row 1, score 2 (" 10") to row 2 and score 3
    // ("3.5abc") to row 3. Each row then adds its row index to the leading number of its rank
    // text: 0+1 = 1, 10+2 = 12 and 3.5+3 = 6.5. Any trailing text is dropped.
    evaluation::SortAndRankByColumn(grid, "Score", 1, 3, FlexGrid::SortOrder::Ascending, 1, 1);
    EXPECT_EQ(grid.text(1, 1), " 1");
    EXPECT_EQ(grid.text(2, 1), " 12");
    EXPECT_EQ(grid.text(3, 1), " 6.5");
    // Switch 0 and a missing column change nothing.
    evaluation::SortAndRankByColumn(grid, "Score", 1, 3, FlexGrid::SortOrder::Descending, 0, 1);
    evaluation::SortAndRankByColumn(grid, "Nope", 1, 3, FlexGrid::SortOrder::Descending, 1, 1);
    EXPECT_EQ(grid.text(1, 1), " 1");
}

} // namespace
