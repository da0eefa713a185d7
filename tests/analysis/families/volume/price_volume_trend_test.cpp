/*
 * Tests the price volume trend, a running sum of each day's relative close change times its volume
 * over a divider. It is checked with its weighted moving average, a smoothed line and a histogram
 * of their difference, against the plain loops referencePvt, referenceWma and referenceSmooth. The
 * tests cover short files, zero closes, unusable spans and dividers, and which switch draws which
 * screen. They also check the two crossing systems in pvtTradingSystems, whose entries also need
 * the close above a weighted filter average of the closes.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/volume/price_volume_trend.h"
#include "volume_trend_fixture.h"
#include <gtest/gtest.h>

using families::Crossing;
using families::PVTTradingSystem;

namespace {

class PriceVolumeTrend : public VolumeTrendTest {
protected:
    // Days are 1-based, and index 0 is never written.
    std::vector<double> pvt = std::vector<double>(families::kSeriesSize),
                        ma = std::vector<double>(families::kSeriesSize);
    // The one draw flag is passed for all four draw arguments, and false comes back when a setting
    // cannot be used.
    bool compute(double span, double divider, int16_t draw = 0) {
        return families::PriceVolumeTrendCalculation(*mf, 1, span, divider, pvt, ma, draw, draw, draw, draw);
    }
    // Day 1 stays 0 since it has no earlier close. Each later day adds (c - p) / p × volume /
    // divider, so 100 to 101 on 1000 shares with divider 1 adds 10.
    std::vector<double> referencePvt(int n, double divider) const {
        std::vector<double> out(size_t(n) + 1, 0.0);
        for (int x = 2; x <= n; ++x) {
            const double c = mf->CloseK[size_t(x)], p = mf->CloseK[size_t(x - 1)];
            out[size_t(x)] = out[size_t(x - 1)] + (c - p) / p * (mf->VolumeK[size_t(x)] / divider);
        }
        return out;
    }
    void run(const char* name) { runRow(families::pvtTradingSystems, name); }
};

TEST_F(PriceVolumeTrend, WorkedSumsOfRelativeChangesTimesVolume) {
    // A rise of 1 % on 1000 shares adds 10, an unchanged close adds nothing whatever its volume, a
    // fall of 2 % on 500 shares takes 10 away.
    setCloses({100, 101, 101, 98.98});
    // Day 1's volume of 9999 never counts, since day 1 has no change.
    setVolumes({9999, 1000, 5000, 500});
    ASSERT_TRUE(compute(2, 1));
    EXPECT_EQ(pvt[1], 0);
    EXPECT_EQ(pvt[2], (101.0 - 100) / 100 * 1000);
    EXPECT_DOUBLE_EQ(pvt[2], 10);
    EXPECT_EQ(pvt[3], pvt[2]);
    // 101 to 98.98 is a 2 % fall on 500 shares, taking off the 10 again; floating rounding leaves
    // only a near zero.
    EXPECT_NEAR(pvt[4], 0, 1e-9);
    // The weighted average of two days weighs the newer day 2, the older 1.
    EXPECT_EQ(ma[1], 0);
    // With a span of 2, day 3 averages days 3 and 2 as (2 × 10 + 10) / 3 = 10; day 1 has no full
    // window and stays 0.
    EXPECT_EQ(ma[3], (2 * pvt[3] + 1 * pvt[2]) / 3);
    EXPECT_EQ(shown.first(), "Price Volume Trend calculation ...");
    EXPECT_TRUE(shown.contains("Moving Average Weighted calculation, completed"));
    EXPECT_EQ(shown.last(), "Price Volume Trend calculation, completed");
}

TEST_F(PriceVolumeTrend, LinesAndHistogramAgreeWithThePlainLoops) {
    setWavyBars(120);
    for (double divider : {1.0, 1000.0}) {
        SCOPED_TRACE(divider);
        ASSERT_TRUE(compute(28, divider));
        const std::vector<double> p = referencePvt(120, divider);
        const std::vector<double> a = referenceWma(p, 120, 28);
        const std::vector<double> s = referenceSmooth(p, 6, 120);
        std::vector<double> h(121, 0.0);
        // The histogram starts at day 6, where the 6-day smoothing starts. It is compared only
        // from day 3, because days 1 and 2 hold the marks instead.
        for (int x = 6; x <= 120; ++x)
            h[size_t(x)] = s[size_t(x)] - a[size_t(x)];
        const std::span<const double> hist = families::priceVolumeTrendHistogram(*mf);
        for (int x = 1; x <= 120; ++x) {
            EXPECT_EQ(pvt[size_t(x)], p[size_t(x)]) << x;
            EXPECT_EQ(ma[size_t(x)], a[size_t(x)]) << x;
            EXPECT_EQ(families::priceVolumeTrendSmoothed(*mf)[size_t(x)], s[size_t(x)]) << x;
            if (x > 2) {
                EXPECT_EQ(hist[size_t(x)], h[size_t(x)]) << x;
            }
        }
        // Below the span the histogram is the smoothed line itself; the marks come from day 28 on.
        EXPECT_EQ(hist[10], s[10]);
        // Day 1 holds the mark symmetricMark finds in the histogram from day 28 to day 120, and
        // day 2 holds its negative.
        EXPECT_EQ(hist[1], symmetricMark(h, 28, 120));
        EXPECT_EQ(hist[2], -symmetricMark(h, 28, 120));
    }
    // The divider 1000 keeps the shape and shrinks the line a thousandfold.
    const std::vector<double> one = referencePvt(120, 1);
    // The tolerance is relative to each value, plus a tiny absolute term for values at or near
    // zero.
    for (int x = 2; x <= 120; ++x)
        EXPECT_NEAR(pvt[size_t(x)] * 1000, one[size_t(x)], 1e-9 * std::abs(one[size_t(x)]) + 1e-12) << x;
}

TEST_F(PriceVolumeTrend, ShortFilesZeroClosesAndUnusableSettings) {
    // Fewer days than the span: no average, the search's start values as marks, no bar drawn.
    setWavyBars(20);
    clearScreens();
    // With 20 days and a span of 28, no average exists. Drawing is on, but only the upper
    // indicator screen gets lines; no histogram bar reaches the second screen.
    ASSERT_TRUE(compute(28, 1, 1));
    for (int x = 0; x <= 20; ++x)
        EXPECT_EQ(ma[size_t(x)], 0) << x;
    EXPECT_EQ(families::priceVolumeTrendHistogram(*mf)[1], 999999999);
    EXPECT_EQ(families::priceVolumeTrendHistogram(*mf)[2], -999999999);
    EXPECT_TRUE(blank(mf->ScreenIndicator2));
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    // A close of 0 gives its next day no relative change: the line stays, one zero divisor report.
    setCloses({100, 0, 0, 50, 55});
    const double logged = loggedMessages();
    ASSERT_TRUE(compute(2, 1));
    // Day 2 falls by 100 % and adds minus its volume. Days 3 and 4 follow a close of 0 and add
    // nothing. Day 5 rises 10 % from 50.
    EXPECT_EQ(std::vector<double>(pvt.begin() + 1, pvt.begin() + 6),
              std::vector<double>({0, -1000, -1000, -1000, -1000 + 5.0 / 50 * 1000}));
    // Exactly one message is logged, even though days 3 and 4 both follow a zero close.
    EXPECT_EQ(loggedMessages(), logged + 1);
    EXPECT_TRUE(lastLoggedIsZeroDivisor());
    for (int x = 1; x <= 5; ++x)
        EXPECT_TRUE(std::isfinite(families::priceVolumeTrendHistogram(*mf)[size_t(x)])) << x;
    // A divider of 0 and a span below one day are reported and compute nothing.
    struct Bad {
        double span, divider;
        const char* text;
    };
    // The value follows the name in vb::str form, with a blank before 0 and none before -4. Each
    // case returns false, shows its message and beeps once.
    for (const Bad& b : {Bad{28, 0, "PVTVolumeDivider 0 is not a usable divider"},
                         Bad{0, 1, "PriceVolumeTrendMovingAverageTimeSpan 0 is not a usable time span"},
                         Bad{-4, 1, "PriceVolumeTrendMovingAverageTimeSpan-4 is not a usable time span"}}) {
        shown.clear();
        const uint64_t beeps = platform::beepCount();
        EXPECT_FALSE(compute(b.span, b.divider));
        EXPECT_EQ(shown.last(), QString("Price Volume Trend calculation: ") + b.text);
        EXPECT_EQ(platform::beepCount(), beeps + 1);
    }
}

TEST_F(PriceVolumeTrend, ChartSwitchAloneDecidesAndEachDrawSwitchItsPart) {
    setWavyBars(80);
    mf->WritePoolLogOnOff = 1;
    // Even with the pool log on, this switch and the chart switch at 0 add no system rows.
    mf->PVTStaticTradingSignalsOnOff = 1; // switches nothing
    clearScreens();
    mainframe::runFamily(*mf, "PriceVolumeTrendMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(systems(pool()).isEmpty());
    mf->PriceVolumeTrendChartIndicatorOnOff = 1;
    mainframe::runFamily(*mf, "PriceVolumeTrendMainControl");
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    EXPECT_FALSE(blank(mf->ScreenIndicator2));
    EXPECT_TRUE(systems(pool()).isEmpty());
    // All four draw switches off: computed and reported, nothing drawn.
    mf->DrawPriceVolumeTrendOnOff = mf->DrawPriceVolumeTrendSSOnOff = mf->DrawPriceVolumeTrendMAOnOff =
        mf->DrawPVTHistogramOnOff = 0;
    clearScreens();
    shown.clear();
    mainframe::runFamily(*mf, "PriceVolumeTrendMainControl");
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    EXPECT_TRUE(blank(mf->ScreenIndicator2));
    EXPECT_EQ(shown.last(), "Price Volume Trend calculation, completed");
}

TEST_F(PriceVolumeTrend, BothFilterSystemsMarkEveryCrossingWhileTheCloseIsAboveItsFilter) {
    setWavyBars(300);
    mf->PVTSTSMAFilterTimeSpan = 20;
    const std::vector<double> p = referencePvt(300, 1);
    const std::vector<double> a = referenceWma(p, 300, 28);
    const std::vector<double> f = referenceWma(mf->CloseK, 300, 20);
    // A crossing is judged on the line and its average on two consecutive days.
    const auto meet = [&](Crossing c, int x) {
        return referenceMeets(c, p[size_t(x - 1)], p[size_t(x)], a[size_t(x - 1)], a[size_t(x)]);
    };
    for (const PVTTradingSystem& row : families::pvtTradingSystems) {
        SCOPED_TRACE(row.SystemName);
        ReferenceMarks want;
        // The marks start at day 28, the average's span. An entry also needs the close above its
        // 20-day weighted filter, while exits need only their crossing.
        for (int x = 28; x <= 300; ++x) {
            if (meet(row.parameters.entry, x) && mf->CloseK[size_t(x)] > f[size_t(x)])
                want.opens.push_back(x);
            if (meet(row.parameters.exit, x)) want.exits.push_back(x);
        }
        shown.clear();
        run(row.SystemName);
        EXPECT_EQ(opens(), want.opens);
        EXPECT_EQ(exits(), want.exits);
        EXPECT_FALSE(want.opens.empty());
        EXPECT_FALSE(row.dispatched);
        EXPECT_EQ(shown.first(), QString(row.SystemName) + " calculation ...");
        // Unlike the family messages, a system's completion ends with " ...".
        EXPECT_EQ(shown.last(), QString(row.SystemName) + " calculation, completed ...");
    }
    // The first row enters on a rise through the average, and the second on a fall through it.
    EXPECT_EQ(families::pvtTradingSystems[0].parameters.entry, Crossing::RisesThrough);
    EXPECT_EQ(families::pvtTradingSystems[1].parameters.entry, Crossing::FallsThrough);
}

} // namespace
