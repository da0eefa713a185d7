/*
 * Checks volume accumulation percent. Each day's accumulation is ((close - low) - (high - close))
 * * volume / range, with a range of 0 taken as 1. This is averaged over the span, divided by the
 * volume summed over the span and multiplied by 100, then smoothed. The fixture computes both
 * lines with one draw switch, rebuilds them with plain loops, and runs the family's trading system
 * rows by name. The tests go from worked days and short files to unusable spans, the always drawn
 * zero line, every row's entries and exits, and one flagged row's profit stop and stop loss.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/volume/volume_accumulation_percent.h"
#include "volume_trend_fixture.h"
#include <gtest/gtest.h>

using families::Crossing;
using families::VAccPTradingSystem;

namespace {

class VolumeAccumulationPercent : public VolumeTrendTest {
protected:
    std::vector<double> vap = std::vector<double>(families::kSeriesSize),
                        ss = std::vector<double>(families::kSeriesSize);
    bool compute(double span, int16_t draw = 0) {
        // The same draw value is passed for both lines.
        return families::VolumeAccumulationPercentCalculation(*mf, 1, span, vap, ss, draw, draw);
    }
    // The plain loops: volume sum of the span (newest first), accumulation, its average, percent.
    std::vector<double> referenceVap(int n, int T) const {
        std::vector<double> sum(size_t(n) + 1, 0.0), acc(size_t(n) + 1, 0.0), out(size_t(n) + 1, 0.0);
        // Days before the span stay 0 in all three series, so the average at day T still counts
        // those zero days.
        for (int x = T; x <= n; ++x) {
            for (int i = x; i > x - T; --i)
                sum[size_t(x)] += mf->VolumeK[size_t(i)];
            const double h = mf->HighK[size_t(x)], l = mf->LowK[size_t(x)], c = mf->CloseK[size_t(x)];
            const double range = h - l == 0 ? 1 : h - l;
            acc[size_t(x)] = ((c - l) - (h - c)) * mf->VolumeK[size_t(x)] / range;
        }
        const std::vector<double> avg = referenceSma(acc, n, T);
        for (int x = T; x <= n; ++x)
            if (sum[size_t(x)] != 0) out[size_t(x)] = avg[size_t(x)] / sum[size_t(x)] * 100;
        return out;
    }
    void run(const char* name) { runRow(families::vaccpTradingSystems, name); }
};

TEST_F(VolumeAccumulationPercent, WorkedDaysOfASpanOfOne) {
    // With a span of 1 each day's value is its accumulation over its own volume, in percent.
    struct Day {
        const char* what;
        Bar bar;
        double volume;
        double want;
    };
    // Worked from the formula: for high 14, low 10 and close 13, (3 - 1) / 4 * 100 = 50, and for a
    // flat range of 1 with close 12, (2 + 2) / 1 * 100 = 400.
    const Day days[] = {
        {"close at the high", {11, 12, 10, 12}, 500, 100},
        {"close at the low", {11, 12, 10, 10}, 300, -100},
        {"close in the middle", {11, 12, 10, 11}, 700, 0},
        {"high = low = close: range counted as 1", {10, 10, 10, 10}, 400, 0},
        {"high = low below the close: range counted as 1", {10, 10, 10, 12}, 100, 400},
        {"a quarter from the high", {11, 14, 10, 13}, 200, 50},
        {"no volume: left at 0", {11, 12, 10, 12}, 0, 0},
        {"no volume again", {11, 12, 10, 10}, 0, 0},
    };
    std::vector<Bar> bars;
    std::vector<double> volumes;
    for (const Day& d : days) {
        bars.push_back(d.bar);
        volumes.push_back(d.volume);
    }
    setBars(bars);
    setVolumes(volumes);
    // The log count is taken before the run so that only this run's reports are compared.
    const double logged = loggedMessages();
    ASSERT_TRUE(compute(1));
    for (size_t i = 0; i < std::size(days); ++i)
        EXPECT_EQ(vap[i + 1], days[i].want) << days[i].what;
    // The two days without volume are one report of the zero divisor.
    EXPECT_EQ(loggedMessages(), logged + 1);
    EXPECT_TRUE(lastLoggedIsZeroDivisor());
    // The smoothed line starts at day span + 4.
    EXPECT_EQ(ss[4], 0);
    // The smoothed value on day 5 weighs days 5 to 2 by 1, 2, 2 and 1 over their sum of 6.
    EXPECT_EQ(ss[5], (vap[5] + 2 * vap[4] + 2 * vap[3] + vap[2]) / 6);
    EXPECT_EQ(shown.first(), "Volume Accumulation Percent calculation ...");
    EXPECT_EQ(shown.last(), "Volume Accumulation Percent calculation, completed");
}

TEST_F(VolumeAccumulationPercent, LinesAgreeWithThePlainLoopsAndStartDamped) {
    setWavyBars(90);
    ASSERT_TRUE(compute(14));
    const std::vector<double> v = referenceVap(90, 14);
    // A smoothing start of 18 is the span of 14 plus 4.
    const std::vector<double> s = referenceSmooth(v, 18, 90);
    for (int x = 1; x <= 90; ++x) {
        EXPECT_EQ(vap[size_t(x)], v[size_t(x)]) << x;
        EXPECT_EQ(ss[size_t(x)], s[size_t(x)]) << x;
    }
    EXPECT_EQ(vap[13], 0);
    EXPECT_NE(vap[14], 0);
    // Day 14's average counts the thirteen zero days before the span: one fourteenth of a full one.
    const double h = mf->HighK[14], l = mf->LowK[14], c = mf->CloseK[14];
    double sum = 0;
    for (int i = 14; i >= 1; --i)
        sum += mf->VolumeK[size_t(i)];
    EXPECT_EQ(vap[14], ((c - l) - (h - c)) * mf->VolumeK[14] / (h - l) / 14 / sum * 100);
}

TEST_F(VolumeAccumulationPercent, ShortFilesUnusableSpansAndTheAlwaysDrawnZeroLine) {
    // Fewer days than the span: both lines stay 0.
    setWavyBars(10);
    // The call still succeeds; a short file is not an error.
    ASSERT_TRUE(compute(14));
    for (int x = 0; x <= 10; ++x) {
        EXPECT_EQ(vap[size_t(x)], 0) << x;
        EXPECT_EQ(ss[size_t(x)], 0) << x;
    }
    // The chart switch on with both draw switches off still draws the zero line.
    setWavyBars(60);
    mf->VolumeAccumulationPercentChartIndicatorOnOff = 1;
    mf->DrawVAccPOnOff = 0;
    mf->DrawVAccPSSOnOff = 0;
    // The zero line is white (QBColor 15): seen on a black screen.
    mf->ScreenIndicator.setBackColor(0);
    clearScreens();
    shown.clear();
    mainframe::runFamily(*mf, "VolumeAccumulationPercentMainControl");
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    EXPECT_EQ(shown.last(), "Volume Accumulation Percent calculation, completed");
    // The chart switch off: nothing, and the entry runs no system.
    mf->VolumeAccumulationPercentChartIndicatorOnOff = 0;
    mf->WritePoolLogOnOff = 1;
    clearScreens();
    shown.clear();
    mainframe::runFamily(*mf, "VolumeAccumulationPercentMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    // With the chart switch off, even an enabled pool log records no system.
    EXPECT_TRUE(systems(pool()).isEmpty());
    // A span below one day would sum no volume: reported, nothing computed.
    for (double span : {0.0, 0.4, -3.0}) {
        shown.clear();
        const uint64_t beeps = platform::beepCount();
        // Each refused span returns false and beeps exactly once.
        EXPECT_FALSE(compute(span)) << span;
        EXPECT_TRUE(shown.last().contains("is not a usable time span")) << span;
        EXPECT_EQ(platform::beepCount(), beeps + 1) << span;
    }
}

TEST_F(VolumeAccumulationPercent, EveryRowTradesItsRules) {
    setWavyBars(300);
    for (const VAccPTradingSystem& row : families::vaccpTradingSystems) {
        SCOPED_TRACE(row.SystemName);
        const families::VAccPSystemParameters& p = row.parameters;
        // A row's fixed span of 0 means it uses the VAccPTimePeriode setting.
        const int span = p.fixedSpan != 0 ? int(p.fixedSpan) : int(mf->VAccPTimePeriode);
        const std::vector<double> v = referenceVap(300, span);
        const std::vector<double> s =
            p.againstZero ? std::vector<double>(301, 0.0) : referenceSmooth(v, span + 4, 300);
        const auto meet = [&](Crossing c, int x) {
            return referenceMeets(c, v[size_t(x - 1)], v[size_t(x)], s[size_t(x - 1)], s[size_t(x)]);
        };
        const auto entry = [&](int x) {
            return meet(p.entry, x) && (!p.entryAtOrAboveZero || v[size_t(x)] >= 0);
        };
        const auto exit = [&](int x) { return meet(p.exit, x); };
        ReferenceMarks want;
        // Flagged rows hold a position and leave at the profit stop or stop loss measured from the
        // close; the others mark every entry and exit day on its own.
        if (p.positionFlag) {
            want = referenceWalk(mf->CloseK, span + 1, 300, entry, exit,
                                 {{true, p.profitStop}, {false, p.stopLoss}});
        } else {
            // Marks start one day after the span, the first day with a day before it to cross
            // from.
            for (int x = span + 1; x <= 300; ++x) {
                if (entry(x)) want.opens.push_back(x);
                if (exit(x)) want.exits.push_back(x);
            }
        }
        run(row.SystemName);
        EXPECT_EQ(opens(), want.opens);
        EXPECT_EQ(exits(), want.exits);
        EXPECT_FALSE(want.opens.empty());
        EXPECT_FALSE(row.dispatched);
    }
    // The rows' fixed parameters.
    struct Row {
        const char* name;
        double fixedSpan;
        bool againstZero, positionFlag;
        double profitStop, stopLoss;
    };
    // Only the two inverted rows carry stops, and only the second pair uses a fixed span of 7
    // against zero.
    const Row rows[] = {
        {"VAccPLong1System", 0, false, false, 0, 0},
        {"VAccPLong1InvertSystem", 0, false, true, 2, -2},
        {"VAccPLong2System", 7, true, false, 0, 0},
        {"VAccPLong2InvertSystem", 7, true, true, 3, -1.5},
    };
    for (const Row& r : rows) {
        const VAccPTradingSystem* s = evaluation::findSystem(families::vaccpTradingSystems, r.name);
        ASSERT_NE(s, nullptr) << r.name;
        EXPECT_EQ(s->parameters.fixedSpan, r.fixedSpan) << r.name;
        EXPECT_EQ(s->parameters.againstZero, r.againstZero) << r.name;
        EXPECT_EQ(s->parameters.positionFlag, r.positionFlag) << r.name;
        EXPECT_EQ(s->parameters.profitStop, r.profitStop) << r.name;
        EXPECT_EQ(s->parameters.stopLoss, r.stopLoss) << r.name;
    }
}

TEST_F(VolumeAccumulationPercent, FlaggedSystemBuysTheFallBelowZeroAndLeavesAtItsStops) {
    // The second inverted system (span 7, the line against 0): nine closes at the high, then four
    // at the low pull the 7-day line below 0 on day 13 (entry close 99); day 14 decides the exit.
    struct Case {
        const char* what;
        double day14Close;
        std::vector<int> exits;
    };
    const Case cases[] = {
        {"+3.03 % is above the 3 % profit stop", 102, {14}},
        {"-1.62 % is below the -1.5 % stop loss", 97.4, {14}},
        {"+1.41 % closes nothing", 100.4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Bar> bars;
        for (int day = 1; day <= 14; ++day)
            bars.push_back({100, 101, 99, day <= 9 ? 101 : day <= 13 ? 99 : c.day14Close});
        setBars(bars);
        run("VAccPLong2InvertSystem");
        // The single open on day 13 also shows that the days at the high before it opened nothing.
        EXPECT_EQ(opens(), std::vector<int>({13}));
        EXPECT_EQ(exits(), c.exits);
    }
}

} // namespace
