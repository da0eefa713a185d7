/*
 * Tests the rate-of-change chart run through its main control: each close compared with the close
 * nine days before it as a percentage, with 100 times the plain difference where that base close
 * is 0. It also covers the switch that leaves the chart idle, a file with no day after the span,
 * and a negative span refused with a message.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/momentum/rate_of_change.h"
#include "momentum_fixture.h"
#include <gtest/gtest.h>

namespace {

class RateOfChange : public MomentumTest {};

TEST_F(RateOfChange, ChartComparesEachCloseWithTheCloseSpanMinusOneDaysBack) {
    std::vector<double> closes = wavyCloses(30);
    // Index 14 holds day 15, the base of day 24 (24 - 9), so day 24 takes the zero-base branch.
    closes[14] = 0; // day 15 is a base of day 24: 100 x the close instead of a percentage
    setCloses(closes);
    mf->RateOfChangeChartIndicatorOnOff = 1;
    clearScreens();
    mainframe::runFamily(*mf, "RateOfChangeMainControl");
    const std::span<const double> r = families::rateOfChangeLine(*mf);
    // Days up to 10 keep 0: the first computed day is 11, whose base is day 2.
    for (int x = 0; x <= 10; ++x)
        EXPECT_EQ(r[size_t(x)], 0) << x;
    for (int x = 11; x <= 30; ++x) {
        const double base = mf->CloseK[size_t(x - 9)];
        const double want =
            base != 0 ? 100 * (mf->CloseK[size_t(x)] - base) / base : 100 * (mf->CloseK[size_t(x)] - base);
        EXPECT_EQ(r[size_t(x)], want) << x;
    }
    // With a base of 0 the value is 100 times the close itself: 100 x (close - 0).
    EXPECT_EQ(r[24], 100 * mf->CloseK[24]);
    EXPECT_EQ(shown,
              QStringList({"Rate of Change calculation ...", "Rate of Change calculation, completed"}));
    EXPECT_FALSE(blank(mf->ScreenIndicator2));
    // The chart draws on ScreenIndicator2 only.
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    // A chart run records no trading systems in the results.
    EXPECT_TRUE(systems(results()).isEmpty());
}

TEST_F(RateOfChange, SwitchOffAndSpansAtTheEdges) {
    setCloses(wavyCloses(10));
    clearScreens();
    mainframe::runFamily(*mf, "RateOfChangeMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenIndicator2));
    // No day after the span: both texts, nothing computed.
    mf->RateOfChangeChartIndicatorOnOff = 1;
    mainframe::runFamily(*mf, "RateOfChangeMainControl");
    EXPECT_EQ(shown,
              QStringList({"Rate of Change calculation ...", "Rate of Change calculation, completed"}));
    // Ten days leave no day after the span, so the first eleven values, days 0 to 10, all stay 0.
    for (double v : families::rateOfChangeLine(*mf).first(11))
        EXPECT_EQ(v, 0);
    // A negative span would draw from before day 1.
    shown.clear();
    mf->RateOfChangeTimeSpan = -2;
    mainframe::runFamily(*mf, "RateOfChangeMainControl");
    // The refused span shows only its error text, without the start and completion texts.
    EXPECT_EQ(shown,
              QStringList({"Rate of Change calculation: RateOfChangeTimeSpan-2 is not a usable time span"}));
}

} // namespace
