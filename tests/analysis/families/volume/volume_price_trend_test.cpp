/*
 * Checks the volume price trend family against plain loops. The line is, for each day past the
 * span, the sum of the span's close changes, each weighted by its own day's volume over a divider.
 * The smoothed line weights four days 1, 2, 2, 1 over 6, and one sample deviation serves the whole
 * file. The fixture's compute fills the vpt and ss vectors, referenceVpt rebuilds the line, and
 * run hands one named row of the system table to the shared runner. Later tests drive the main
 * control by its switches and walk every system row against a reference walk over the same line.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/volume/volume_price_trend.h"
#include "volume_trend_fixture.h"
#include <gtest/gtest.h>

using families::Crossing;
using families::VPTTradingSystem;

namespace {

class VolumePriceTrend : public VolumeTrendTest {
protected:
    std::vector<double> vpt = std::vector<double>(families::kSeriesSize),
                        ss = std::vector<double>(families::kSeriesSize);
    // Returns what the calculation returns, false when the span or divider is rejected; draw is
    // passed for both of the last two arguments, so one value sets both.
    bool compute(double span, double divider, double upper = 2, double lower = 2, int16_t draw = 0) {
        return families::VolumePriceTrendCalculation(*mf, 1, span, divider, upper, lower, vpt, ss, draw,
                                                     draw);
    }
    // Each day's sum over its last T close changes, each times its own day's volume, newest first.
    std::vector<double> referenceVpt(int n, int T, double divider) const {
        // Days 0 to T stay 0 because the first full sum needs T changes back to day 1; for T 10
        // the line starts on day 11, whose oldest term is close 2 minus close 1.
        std::vector<double> out(size_t(n) + 1, 0.0);
        for (int x = T + 1; x <= n; ++x)
            for (int i = 0; i < T; ++i)
                out[size_t(x)] += (mf->CloseK[size_t(x - i)] - mf->CloseK[size_t(x - i - 1)]) *
                                  (mf->VolumeK[size_t(x - i)] / divider);
        return out;
    }
    void run(const char* name) { runRow(families::vptTradingSystems, name); }
};

TEST_F(VolumePriceTrend, WorkedRiseCountsInEverySumThatHoldsItsDay) {
    // With the divider 1000 a rise of 0.50 on 20000 shares adds 10 to each of the ten sums that
    // hold day 15; a steady price adds nothing whatever its volume.
    std::vector<double> closes(30, 50);
    // The vector is zero-based, so index 14 is day 15, the first 50.5 and the day whose volume is
    // raised below.
    for (size_t i = 14; i < 30; ++i)
        closes[i] = 50.5;
    setCloses(closes);
    mf->VolumeK[15] = 20000;
    ASSERT_TRUE(compute(10, 1000));
    // Day x holds day 15 in its sum when x - 9 <= 15 <= x, that is days 15 to 24, each giving 0.5
    // x 20000 / 1000 = 10; all other days see only unchanged closes.
    for (int x = 1; x <= 30; ++x)
        EXPECT_EQ(vpt[size_t(x)], x >= 15 && x <= 24 ? 10 : 0) << x;
    EXPECT_EQ(ss[3], 0);
    // Day 15 weights days 15, 14, 13 and 12 by 1, 2, 2 and 1, and only day 15 carries 10, so 10 /
    // 6.
    EXPECT_EQ(ss[15], (10.0 + 2 * 0 + 2 * 0 + 0) / 6);
    EXPECT_EQ(shown.first(), "Volume Price Trend calculation ...");
    EXPECT_EQ(shown.last(), "Volume Price Trend calculation, completed");
}

TEST_F(VolumePriceTrend, LineSmoothedLineAndDeviationAgreeWithThePlainLoops) {
    setWavyBars(150);
    ASSERT_TRUE(compute(10, 1000));
    const std::vector<double> v = referenceVpt(150, 10, 1000);
    const std::vector<double> s = referenceSmooth(v, 4, 150);
    for (int x = 1; x <= 150; ++x) {
        EXPECT_EQ(vpt[size_t(x)], v[size_t(x)]) << x;
        EXPECT_EQ(ss[size_t(x)], s[size_t(x)]) << x;
    }
    // The sample deviation of days 11..150 around 0 - VPT, one value for the whole file.
    double sum = 0, squares = 0;
    // Days 11 to 150 are 140 values, so the variance divides by 140 - 1 = 139.
    for (int x = 11; x <= 150; ++x) {
        const double d = 0 - v[size_t(x)];
        sum += d;
        squares += d * d;
    }
    EXPECT_DOUBLE_EQ(families::volumePriceTrendDeviation(*mf), std::sqrt((squares - sum * sum / 140) / 139));
    // A file of T + 1 days has one value: no deviation, both bands on the zero line.
    setWavyBars(11);
    ASSERT_TRUE(compute(10, 1000));
    // The line exists on day 11, yet a single value gives a deviation of 0.
    EXPECT_NE(vpt[11], 0);
    EXPECT_EQ(families::volumePriceTrendDeviation(*mf), 0);
}

TEST_F(VolumePriceTrend, BandsAndZeroLineAreDrawnWhateverTheDrawSwitches) {
    setWavyBars(80);
    mf->WritePoolLogOnOff = 1;
    mf->VPTStaticTradingSignalsOnOff = 1; // switches nothing
    clearScreens();
    mainframe::runFamily(*mf, "VolumePriceTrendMainControl");
    // With the chart switch still off, the main control shows no message and draws nothing.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    mf->VolumePriceTrendChartIndicatorOnOff = 1;
    mf->DrawVPTOnOff = 0;
    mf->DrawVPTSSOnOff = 0;
    mainframe::runFamily(*mf, "VolumePriceTrendMainControl");
    // With both draw switches off, the indicator screen still gets the bands and the zero line.
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    // No trading system reaches the pool, although pool logging is on.
    EXPECT_TRUE(systems(pool()).isEmpty());
    EXPECT_EQ(shown.last(), "Volume Price Trend calculation, completed");
    // A divider of 0 and a span below one day are reported and compute nothing (nothing drawn).
    for (const auto& [span, divider] : {std::pair{10.0, 0.0}, std::pair{0.0, 1000.0}}) {
        clearScreens();
        shown.clear();
        const uint64_t beeps = platform::beepCount();
        EXPECT_FALSE(compute(span, divider));
        EXPECT_TRUE(shown.last().contains(divider == 0
                                              ? "VPTVolumeDivider 0 is not a usable divider"
                                              : "VolumePriceTrendTimeSpan 0 is not a usable time span"));
        // Each rejection beeps exactly once, returns false and leaves the indicator screen blank.
        EXPECT_EQ(platform::beepCount(), beeps + 1);
        EXPECT_TRUE(blank(mf->ScreenIndicator));
    }
}

TEST_F(VolumePriceTrend, FirstSystemBuysTheRiseAboveZeroAndLeavesByRuleOrStop) {
    // Twelve steady closes, then a rise of 0.10 on 1000 shares (the line turns positive on day 13,
    // entry close 10.1); day 14 decides the exit. The systems use divider 1 and span 10.
    struct Case {
        const char* what;
        double close14, volume14;
        std::vector<int> exits;
    };
    // The line on day 13 is 0.10 x 1000 = 100. Then (10.4 - 10.1) / 10.1 = 2.97 %. Then 100 - 0.22
    // x 100 = 78 stays above 0, so only the stop acts. Then 100 - 0.05 x 5000 = -150. Then 100 -
    // 0.10 x 100 = 90.
    const Case cases[] = {
        {"+2.97 % is above the 2 % profit stop", 10.4, 1000, {14}},
        {"-2.18 % on little volume: the stop loss, the line still above 0", 9.88, 100, {14}},
        {"the line back to 0 or below: the exit rule", 10.05, 5000, {14}},
        {"-0.99 %, line above 0: nothing", 10.0, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> closes(12, 10);
        closes.push_back(10.1);
        closes.push_back(c.close14);
        setCloses(closes);
        mf->VolumeK[14] = c.volume14;
        run("VPTLong1System");
        // Every case opens on day 13, because days 1 to 12 keep the line at exactly 0.
        EXPECT_EQ(opens(), std::vector<int>({13}));
        EXPECT_EQ(exits(), c.exits);
    }
}

TEST_F(VolumePriceTrend, EveryRowTradesTheLineAgainstZero) {
    setWavyBars(300);
    const std::vector<double> v = referenceVpt(300, 10, 1);
    // Compares yesterday's and today's line against a level of 0 on both days.
    const auto meet = [&](Crossing c, int x) {
        return referenceMeets(c, v[size_t(x - 1)], v[size_t(x)], 0, 0);
    };
    for (const VPTTradingSystem& row : families::vptTradingSystems) {
        SCOPED_TRACE(row.SystemName);
        const families::VPTSystemParameters& p = row.parameters;
        // The walk starts on day 11, the first day the line exists; stops are given as (false,
        // stop loss) and (true, profit stop).
        const ReferenceMarks want = referenceWalk(
            mf->CloseK, 11, 300, [&](int x) { return meet(p.entry, x); },
            [&](int x) { return meet(p.exit, x); }, {{false, p.stopLoss}, {true, p.profitStop}});
        run(row.SystemName);
        EXPECT_EQ(opens(), want.opens);
        EXPECT_EQ(exits(), want.exits);
        // Wavy bars must give each row at least one entry, or the equality checks would pass on
        // empty lists.
        EXPECT_FALSE(want.opens.empty());
        EXPECT_FALSE(row.dispatched);
    }
    struct Row {
        const char* name;
        Crossing entry, exit;
        double stopLoss, profitStop;
    };
    // Pins the crossings and stop percents of two rows, so the walk above is checked against known
    // parameters.
    for (const Row& r :
         {Row{"VPTLong1System", Crossing::RisesThrough, Crossing::FallsOnto, -2, 2},
          Row{"VPTLong1InvertSystem", Crossing::FallsThrough, Crossing::RisesThrough, -1, 1}}) {
        const VPTTradingSystem* s = evaluation::findSystem(families::vptTradingSystems, r.name);
        ASSERT_NE(s, nullptr) << r.name;
        EXPECT_EQ(s->parameters.entry, r.entry) << r.name;
        EXPECT_EQ(s->parameters.exit, r.exit) << r.name;
        EXPECT_EQ(s->parameters.stopLoss, r.stopLoss) << r.name;
        EXPECT_EQ(s->parameters.profitStop, r.profitStop) << r.name;
    }
}

} // namespace
