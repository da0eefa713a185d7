/*
 * Tests the On Balanced Volume family on fixture bars. The line adds the day's volume when the
 * close rises and subtracts it when the close falls. A simple moving average and a smoothed line
 * follow the line, and a histogram holds smoothed minus average, with scale marks in its slots 1
 * and 2. The trading rows enter and leave on crossings of line and average, with percentage stops.
 * The tests check the row table, which row the family dispatches, and how the chart and system
 * switches split drawing from trading.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/volume/on_balanced_volume.h"
#include "volume_trend_fixture.h"
#include <gtest/gtest.h>

using families::Crossing;
using families::OBVTradingSystem;

namespace {

class OnBalancedVolume : public VolumeTrendTest {
protected:
    std::vector<double> obv = std::vector<double>(families::kSeriesSize),
                        ss = std::vector<double>(families::kSeriesSize),
                        ma = std::vector<double>(families::kSeriesSize);
    // Every call starts at day 1 and passes the one draw flag to all four draw parameters; false
    // marks an unusable span.
    bool compute(double span, int16_t draw = 0) {
        return families::OnBalancedVolumeCalculation(*mf, 1, span, obv, ss, ma, draw, draw, draw, draw);
    }
    // The plain running sum of the signed volumes.
    std::vector<double> referenceObv(int n) const {
        // Slot 0 and day 1 stay 0, because a day's volume counts only against the previous close.
        std::vector<double> out(size_t(n) + 1, 0.0);
        for (int x = 2; x <= n; ++x) {
            const double c = mf->CloseK[size_t(x)], p = mf->CloseK[size_t(x - 1)];
            out[size_t(x)] = out[size_t(x - 1)] + (c > p   ? mf->VolumeK[size_t(x)]
                                                   : c < p ? -mf->VolumeK[size_t(x)]
                                                           : 0.0);
        }
        return out;
    }
    void run(const char* name) { runRow(families::obvTradingSystems, name); }
};

TEST_F(OnBalancedVolume, WorkedLineSignsTheVolumeByTheClosesDirection) {
    // Day 1 never adds its volume; an unchanged close keeps the line flat whatever its volume.
    setCloses({10, 11, 11, 10, 12, 12.5, 12, 13});
    setVolumes({500, 100, 200, 300, 400, 50, 60, 70});
    ASSERT_TRUE(compute(3));
    // Day 2 adds 100 (11 > 10); day 3 keeps 100 (11 = 11, so its volume of 200 is ignored); day 4
    // subtracts 300 to reach -200; day 5 adds 400 to reach 200; day 6 adds 50; day 7 subtracts 60
    // to reach 190; day 8 adds 70 to reach 260.
    const std::vector<double> want = {0, 0, 100, 100, -200, 200, 250, 190, 260};
    for (int x = 0; x <= 8; ++x)
        EXPECT_EQ(obv[size_t(x)], want[size_t(x)]) << x;
    EXPECT_EQ(ma[2], 0);
    // The average counts day 1's 0 among its three days, and day 2 has no average yet.
    EXPECT_EQ(ma[3], (0.0 + 100 + 100) / 3);
    EXPECT_EQ(ma[8], (250.0 + 190 + 260) / 3);
    EXPECT_EQ(ss[5], 0);
    // The smoothed line starts at day 6, weighting days 6 down to 3 by 1, 2, 2, 1 and dividing by
    // 6.
    EXPECT_EQ(ss[6], (250.0 + 2 * 200 + 2 * -200 + 100) / 6);
    EXPECT_EQ(shown.first(), "On Balanced Volume calculation ...");
    EXPECT_EQ(shown.last(), "On Balanced Volume calculation, completed");
    EXPECT_TRUE(shown.contains("Smooth Function calculation, completed"));
}

TEST_F(OnBalancedVolume, LinesAndHistogramAgreeWithThePlainLoops) {
    setWavyBars(120);
    ASSERT_TRUE(compute(21));
    const std::vector<double> o = referenceObv(120);
    const std::vector<double> m = referenceSma(o, 120, 21);
    const std::vector<double> s = referenceSmooth(o, 6, 120);
    // The histogram starts at the span's day, the first day with an average.
    std::vector<double> h(121, 0.0);
    for (int x = 21; x <= 120; ++x)
        h[size_t(x)] = s[size_t(x)] - m[size_t(x)];
    const double mark = symmetricMark(h, 21, 120);
    const std::span<const double> hist = families::onBalancedVolumeHistogram(*mf);
    for (int x = 1; x <= 120; ++x) {
        EXPECT_EQ(obv[size_t(x)], o[size_t(x)]) << x;
        EXPECT_EQ(ma[size_t(x)], m[size_t(x)]) << x;
        EXPECT_EQ(ss[size_t(x)], s[size_t(x)]) << x;
        // Slots 1 and 2 hold the scale marks instead of histogram values.
        if (x > 2) {
            EXPECT_EQ(hist[size_t(x)], h[size_t(x)]) << x;
        }
    }
    EXPECT_GT(mark, 0);
    // The marks have the same size and opposite signs, taken over days 21 to 120.
    EXPECT_EQ(hist[1], mark);
    EXPECT_EQ(hist[2], -mark);
}

TEST_F(OnBalancedVolume, ShortFilesAndShortSpansGiveTheScaleMarksTheirEdgeValues) {
    // Fewer days than the span: no average, no histogram value, the search's start values as marks.
    setWavyBars(15);
    clearScreens();
    mf->ScreenVolume.cls();
    ASSERT_TRUE(compute(21, 1));
    const std::span<const double> hist = families::onBalancedVolumeHistogram(*mf);
    // With no histogram value, the marks stay at the search's start values of plus and minus
    // 999999999.
    EXPECT_EQ(hist[1], 999999999);
    EXPECT_EQ(hist[2], -999999999);
    for (int x = 1; x <= 15; ++x)
        EXPECT_EQ(ma[size_t(x)], 0) << x;
    EXPECT_TRUE(blank(mf->ScreenIndicator)); // the histogram starts beyond the last day
    EXPECT_FALSE(blank(mf->ScreenVolume));   // the line and the smoothed line still drawn
    // A span of 1: the histogram runs from day 1, whose bars become the marks.
    setWavyBars(40);
    // With a span of 1 the histogram covers days 1 to 40, and the marks come from those days,
    // including the two slots they overwrite.
    ASSERT_TRUE(compute(1));
    std::vector<double> h(41, 0.0);
    for (int x = 1; x <= 40; ++x)
        h[size_t(x)] = ss[size_t(x)] - ma[size_t(x)];
    EXPECT_EQ(hist[1], symmetricMark(h, 1, 40));
    EXPECT_EQ(hist[2], -symmetricMark(h, 1, 40));
    // A negative span is reported and computes nothing.
    shown.clear();
    // The unusable span must add exactly one beep to the count taken here.
    const uint64_t beeps = platform::beepCount();
    EXPECT_FALSE(compute(-1));
    EXPECT_TRUE(shown.last().endsWith("OBVMovingAverageTimeSpan-1 is not a usable time span"));
    EXPECT_EQ(platform::beepCount(), beeps + 1);
}

TEST_F(OnBalancedVolume, ChartSwitchDrawsAndSystemSwitchTradesIndependently) {
    setWavyBars(80);
    mf->WritePoolLogOnOff = 1;
    // Both switches off by default: nothing at all.
    clearScreens();
    mainframe::runFamily(*mf, "OnBalancedVolumeMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    // Chart switch on: histogram on ScreenIndicator, lines over the volume screen, no system row.
    mf->OnBalancedVolumeChartIndicatorOnOff = 1;
    mf->ScreenVolume.cls();
    mainframe::runFamily(*mf, "OnBalancedVolumeMainControl");
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    EXPECT_FALSE(blank(mf->ScreenVolume));
    EXPECT_TRUE(systems(pool()).isEmpty());
    // Each draw switch alone decides its part.
    mf->DrawOnBalancedVolumeHistogramOnOff = 0;
    clearScreens();
    mainframe::runFamily(*mf, "OnBalancedVolumeMainControl");
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    // Chart switch off, system switch on: nothing drawn, the calculation's and the system's texts,
    // the system's row.
    mf->OnBalancedVolumeChartIndicatorOnOff = 0;
    mf->OBVStaticTradingSystemOnOff = 1;
    mf->DrawStaticTradingSignalsOnOff = 0;
    mf->DrawEquityLineOnOff = 0;
    mf->DrawOnBalancedVolumeHistogramOnOff = 1;
    clearScreens();
    mf->ScreenVolume.cls();
    shown.clear();
    mainframe::runFamily(*mf, "OnBalancedVolumeMainControl");
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    EXPECT_TRUE(blank(mf->ScreenVolume));
    EXPECT_EQ(shown.first(), "OBVLong1Invert calculation ...");
    EXPECT_TRUE(shown.contains("On Balanced Volume calculation, completed"));
    EXPECT_EQ(shown.last(), "OBVLong1Invert calculation, completed");
    EXPECT_EQ(systems(pool()), QStringList({"OBVLong1Invert"}));
}

TEST_F(OnBalancedVolume, LiveSystemBuysTheFallOntoTheAverageAndLeavesAtItsStops) {
    // Before day 21 the average is 0: the line's fall from 1000 to 0 on day 3 is the entry.
    struct Case {
        const char* what;
        std::vector<double> closes;
        std::vector<int> opens, exits;
    };
    // The entry is day 3 at a close of 10. 10.3 is +3 % and hits the +2 % profit stop on day 4;
    // 9.85 is -1.5 %, past the -1 % stop, on day 5; 10.1 and 10.15 stay within both levels. In the
    // last case day 5 closes at the entry price, so its exit comes from the line rising back onto
    // the average.
    const Case cases[] = {
        {"profit stop above +2 %", {10, 11, 10, 10.3}, {3}, {4}},
        {"stop loss below -1 %", {10, 11, 10, 9.95, 9.85}, {3}, {5}},
        {"no stop within the levels", {10, 11, 10, 10.1, 10.15}, {3}, {}},
        {"exit on the rise back onto the average", {10, 11, 10, 9.95, 10}, {3}, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setCloses(c.closes);
        run("OBVLong1Invert");
        EXPECT_EQ(opens(), c.opens);
        EXPECT_EQ(exits(), c.exits);
    }
}

TEST_F(OnBalancedVolume, EveryRowTradesItsCrossingsOfLineAndAverage) {
    setWavyBars(300);
    const std::vector<double> o = referenceObv(300);
    const std::vector<double> m = referenceSma(o, 300, 21);
    const auto meet = [&](Crossing c, int x) {
        return referenceMeets(c, o[size_t(x - 1)], o[size_t(x)], m[size_t(x - 1)], m[size_t(x)]);
    };
    for (const OBVTradingSystem& row : families::obvTradingSystems) {
        SCOPED_TRACE(row.SystemName);
        const families::OBVSystemParameters& p = row.parameters;
        // The reference walk trades the row's entry and exit crossings of the same line and
        // average from day 1 to day 300, with the row's stop loss and profit stop.
        const ReferenceMarks want = referenceWalk(
            mf->CloseK, 1, 300, [&](int x) { return meet(p.entry, x); },
            [&](int x) { return meet(p.exit, x); }, {{false, p.stopLoss}, {true, p.profitStop}});
        run(row.SystemName);
        EXPECT_EQ(opens(), want.opens);
        EXPECT_EQ(exits(), want.exits);
        EXPECT_FALSE(want.opens.empty());
    }
    // The rows as the family holds them: only the inverted first system is run, with its -1 % stop.
    struct Row {
        const char* name;
        Crossing entry, exit;
        double stopLoss;
        bool dispatched;
    };
    // The three rows that are not dispatched keep a -2 % stop, and every row has a profit stop of
    // 2 %.
    const Row rows[] = {
        {"OBVLong1Invert", Crossing::FallsOnto, Crossing::RisesOnto, -1, true},
        {"OBVLong1System", Crossing::RisesOnto, Crossing::FallsOnto, -2, false},
        {"OBVLong2System", Crossing::RisesThrough, Crossing::FallsThrough, -2, false},
        {"OBVLong2InvertSystem", Crossing::FallsThrough, Crossing::RisesThrough, -2, false},
    };
    for (const Row& r : rows) {
        const OBVTradingSystem* s = evaluation::findSystem(families::obvTradingSystems, r.name);
        ASSERT_NE(s, nullptr) << r.name;
        EXPECT_EQ(s->parameters.entry, r.entry) << r.name;
        EXPECT_EQ(s->parameters.exit, r.exit) << r.name;
        EXPECT_EQ(s->parameters.stopLoss, r.stopLoss) << r.name;
        EXPECT_EQ(s->parameters.profitStop, 2) << r.name;
        EXPECT_EQ(s->dispatched, r.dispatched) << r.name;
    }
}

TEST_F(OnBalancedVolume, SystemWithAnUnusableSpanWritesNoMarksAndStillGetsItsRow) {
    setWavyBars(80);
    mf->WritePoolLogOnOff = 1;
    // A negative average span makes the calculation fail; the system then marks no trades but is
    // still entered in the pool log.
    mf->OBVMovingAverageTimeSpan = -5;
    run("OBVLong1Invert");
    EXPECT_TRUE(opens().empty());
    EXPECT_EQ(systems(pool()), QStringList({"OBVLong1Invert"}));
}

} // namespace
