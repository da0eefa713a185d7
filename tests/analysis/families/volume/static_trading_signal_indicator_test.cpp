/*
 * Checks the static trading signal indicator, which turns long and short signal counters into
 * weighted moving averages, smooths them, and derives a signal line of 1 and 2 with open and exit
 * marks. The fixture loads 60 wavy closes and reaches the shared counters and the signal line
 * through the family's accessors on the same frame. The tests cover empty counters, counters
 * filled by hand, the counter ratio, the draw switches, and a main control run that empties the
 * counters.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/volume/index_study_arrays.h"
#include "analysis/families/volume/static_trading_signal_indicator.h"
#include "index_studies_fixture.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class StaticTradingSignalIndicator : public IndexStudiesTest {
protected:
    void SetUp() override { setCloses(wavyCloses(60)); }
    families::StaticSignalCounters& counters() { return families::staticSignalCounters(*mf); }
    double signal(int day) const { return families::staticTradingSignalLine(*mf)[size_t(day)]; }
};

TEST_F(StaticTradingSignalIndicator, EmptyCountersGiveOneEntryMarkFromTheScalePoints) {
    mf->CalculateStaticLongSignalMAWOnOff = 1;
    mf->CalculateStaticShortSignalMAWOnOff = 1;
    mf->DrawSLSMAWSmoothedOnOff = 1;
    mf->DrawSSSMAWSmoothedOnOff = 1;
    families::StaticTradingSignalIndicatorCalculation(*mf);
    const double scale[] = {0, 1, 2, 3, 1};
    for (int d = 0; d <= 4; ++d)
        EXPECT_EQ(signal(d), scale[d]) << d;
    for (int d = 5; d <= 60; ++d)
        EXPECT_EQ(signal(d), 1) << d;
    // Days 0 to 4 carry the fixed points 0, 1, 2, 3, 1: the step from 1 to 2 on day 2 is the only
    // open, and day 4 falls from 3, not from 2, so no exit is marked.
    EXPECT_EQ(opens(), std::vector<int>({2}));
    EXPECT_TRUE(exits().empty());
    // The averaging and the smoothing report their own steps; the indicator reports none.
    EXPECT_EQ(shown.count("Moving Average Weighted calculation, completed"), 2);
    EXPECT_EQ(shown.count("Smooth Function calculation, completed"), 2);
    EXPECT_TRUE(shown.filter("Static").isEmpty());
}

TEST_F(StaticTradingSignalIndicator, SignalLineFollowsTheSmoothedAverages) {
    // Filled counters (nothing in the run fills them; a caller could): long signals in bursts.
    families::StaticSignalCounters& c = counters();
    for (int d = 1; d <= 60; ++d) {
        // Long counts are 3 on days 7 to 13, 21 to 27 and so on, and 0 otherwise; short counts
        // alternate between 1 and 2 every five days.
        c.StaticLongSignalCounter[size_t(d)] = (d / 7) % 2 ? 3 : 0;
        c.StaticShortSignalCounter[size_t(d)] = (d / 5) % 2 ? 1 : 2;
    }
    mf->CalculateStaticLongSignalMAWOnOff = 1;
    mf->CalculateStaticShortSignalMAWOnOff = 1;
    mf->DrawSLSMAWSmoothedOnOff = 1;
    mf->DrawSSSMAWSmoothedOnOff = 1;
    mf->StaticLongSignalMAWtimeSpan = 5;
    mf->StaticShortSignalMAWtimeSpan = 3;
    families::StaticTradingSignalIndicatorCalculation(*mf);

    // Both expected lines pass through the fixture's plain weighted average and smoothing loops,
    // with spans 5 and 3.
    const std::vector<double> LS = referenceSmooth(referenceWma(c.StaticLongSignalCounter, 60, 5), 4, 60);
    const std::vector<double> SS = referenceSmooth(referenceWma(c.StaticShortSignalCounter, 60, 3), 4, 60);
    std::vector<double> P(61, 0.0);
    for (int x = 1; x <= 60; ++x)
        P[size_t(x)] = LS[size_t(x)] > LS[size_t(x - 1)] && LS[size_t(x)] > SS[size_t(x - 1)] ? 2 : 1;
    // The first four days keep the fixed points whatever the averages say.
    P[1] = 1, P[2] = 2, P[3] = 3, P[4] = 1;
    std::vector<int> wantOpens, wantExits;
    for (int x = 1; x <= 60; ++x) {
        EXPECT_EQ(signal(x), P[size_t(x)]) << x;
        if (P[size_t(x)] == 2 && P[size_t(x - 1)] == 1) wantOpens.push_back(x);
        if (P[size_t(x)] == 1 && P[size_t(x - 1)] == 2) wantExits.push_back(x);
    }
    // This makes sure the bursts produce repeated crossings, so the mark comparison checks more
    // than the fixed points.
    ASSERT_GT(wantExits.size(), 1u);
    EXPECT_EQ(opens(), wantOpens);
    EXPECT_EQ(exits(), wantExits);
    EXPECT_FALSE(blank(mf->ScreenIndicator));

    // Without the smoothing switch the smoothed lines stay 0 and only the scale points mark.
    mf->signalArrays.clear();
    // With the long smoothing off, that line stays 0 and never rises, so only the open from the
    // fixed points remains.
    mf->DrawSLSMAWSmoothedOnOff = 0;
    families::StaticTradingSignalIndicatorCalculation(*mf);
    EXPECT_EQ(opens(), std::vector<int>({2}));
}

TEST_F(StaticTradingSignalIndicator, CountersRatioAndDrawSwitches) {
    families::StaticSignalCounters& c = counters();
    c.StaticLongSignalCounter[3] = 4;
    c.StaticShortSignalCounter[3] = 2;
    c.StaticLongSignalCounter[4] = 5;
    families::StaticSignalCounterRatio(*mf);
    // A short count of 0 becomes 1 in the counter itself, for every day the ratio passes.
    for (int d = 1; d <= 60; ++d)
        EXPECT_EQ(c.StaticShortSignalCounter[size_t(d)], d == 3 ? 2 : 1) << d;
    EXPECT_EQ(c.StaticShortSignalCounter[61], 0);
    EXPECT_FALSE(blank(mf->ScreenVolume));

    // Counters and averages draw only when their switch is exactly 1.
    struct Case {
        int16_t longCounter, shortCounter, calculate, drawAverage;
        bool drawn;
    };
    // A switch of 2 draws nothing, and an average is drawn only when both its calculate and draw
    // switches are 1.
    const Case cases[] = {
        {0, 0, 0, 0, false}, {1, 0, 0, 0, true},  {0, 1, 0, 0, true},
        {0, 0, 1, 1, true},  {0, 0, 1, 0, false}, {0, 0, 0, 1, false}, // nothing computed, nothing drawn
        {2, 2, 1, 2, false},
    };
    for (const Case& k : cases) {
        mf->ScreenVolume.cls();
        mf->DrawStaticLongSignalCounterOnOff = k.longCounter;
        mf->DrawStaticShortSignalCounterOnOff = k.shortCounter;
        mf->CalculateStaticLongSignalMAWOnOff = k.calculate;
        mf->DrawStaticLongSignalMAWOnOff = k.drawAverage;
        std::vector<double> average(families::kSeriesSize), smoothed(families::kSeriesSize);
        families::DrawStaticSignalCounters(*mf);
        families::StaticLongSignalMAWCalculation(*mf, average, smoothed);
        EXPECT_EQ(!blank(mf->ScreenVolume), k.drawn)
            << k.longCounter << k.shortCounter << k.calculate << k.drawAverage;
    }

    // Every analysis run empties the counters.
    mf->aFileName = "missing.csv";
    mf->HistoricDataFolderVSQT = folder.path() + "/";
    // A missing data file still runs far enough to reset the counters, including the values set on
    // days 3 and 4 earlier.
    mainframe::MainControl(*mf);
    EXPECT_EQ(std::count(c.StaticLongSignalCounter.begin(), c.StaticLongSignalCounter.end(), 0.0),
              families::kMasterIndexSlots);
    EXPECT_EQ(std::count(c.StaticShortSignalCounter.begin(), c.StaticShortSignalCounter.end(), 0.0),
              families::kMasterIndexSlots);
}

} // namespace
