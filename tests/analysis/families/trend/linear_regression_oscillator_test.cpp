#include "analysis/control/main_control.h"
#include "analysis/families/trend/linear_regression_oscillator.h"
#include "family_fixture.h"
#include "plain_averages.h"
#include <gtest/gtest.h>

namespace {

class LrvFamily : public FamilyTest {
protected:
    bool calculate(int16_t smooth, double window) {
        return families::LinearRegressionOscilatorByTovrinCalculation(*mf, 1, smooth, window, slope, smoothed,
                                                                      0, 2, 0, -2);
    }
    void run(const char* name) {
        evaluation::runSystem(*mf, *evaluation::findSystem(families::lrvTradingSystems, name));
    }
    std::vector<int> opens() const { return marked(mf->signalArrays.OpenLongBuySignal); }
    std::vector<int> closes() const { return marked(mf->signalArrays.CloseLongSellSignal); }
    // Closes near 1000 that swing by a few points: the slope turns often, the stops never fire.
    std::vector<double> swinging(int days) {
        std::vector<double> c;
        for (int i = 0; i < days; ++i)
            c.push_back(1000 + 3 * std::sin(i / 4.0) + std::sin(i / 1.7));
        return c;
    }
    // The least-squares slope of the closes over from..to as a plain loop.
    double referenceSlope(int from, int to) {
        const double n = to - from + 1;
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (int i = from; i <= to; ++i) {
            sx += i;
            sy += mf->CloseK[i];
            sxx += double(i) * i;
            sxy += i * mf->CloseK[i];
        }
        return (n * sxy - sy * sx) / (n * sxx - sx * sx);
    }
    std::vector<double> slope = std::vector<double>(25001);
    std::vector<double> smoothed = std::vector<double>(25001);
};

TEST_F(LrvFamily, SlopeDeviationSmoothingAndMarkersWorkedByHand) {
    // Window 2: day 3 fits (1,1) (2,3) (3,2): slope 0.5; day 4 fits (2,3) (3,2) (4,5): slope 1.
    setCloses({1, 3, 2, 5});
    ASSERT_TRUE(calculate(1, 2));
    EXPECT_EQ(slope[3], 0.5);
    EXPECT_EQ(slope[4], 1);
    const double sd = std::sqrt(0.125);
    EXPECT_DOUBLE_EQ(families::linearRegressionSlopeDeviation(*mf), sd);
    EXPECT_DOUBLE_EQ(slope[1], 3 * sd);
    EXPECT_DOUBLE_EQ(slope[2], -3 * sd);
    // Smoothed before the markers were written: days 1 and 2 still 0.
    EXPECT_EQ(smoothed[3], 0.5 / 6);
    EXPECT_EQ(smoothed[4], (1 + 2 * 0.5) / 6);
    EXPECT_EQ(shown.first(), "Linear Regression Oscilator By Tovrin calculation ...");
    EXPECT_EQ(shown.last(), "Linear Regression Oscilator By Tovrin calculation, completed");
    EXPECT_TRUE(shown.contains("Smooth Function calculation, completed"));

    setCloses(swinging(120));
    ASSERT_TRUE(calculate(0, 15));
    for (int i = 16; i <= 120; ++i)
        ASSERT_EQ(slope[i], referenceSlope(i - 15, i)) << i;
    EXPECT_EQ(slope[15], 0);
}

TEST_F(LrvFamily, SlopesAgreeWithAPlainLoopOverTheLongestHistory) {
    // The day numbers' sums grow largest at the end of the longest history and with wide windows;
    // days are fitted several at a time, so the first and last days of a window's run are checked too
    // (days 1 and 2 hold the deviation marks).
    const int n = 25000;
    setCloses(swinging(n));
    for (const int window : {1, 8, 15, 400, 24000}) {
        ASSERT_TRUE(calculate(0, window));
        std::vector<int> days;
        for (int d = std::max(window + 1, 3); d <= std::min(window + 9, n); ++d)
            days.push_back(d);
        for (int d = std::max(window + 1, 3); d <= n; d += 997)
            days.push_back(d);
        for (int d = n - 8; d <= n; ++d)
            days.push_back(d);
        for (const int d : days)
            ASSERT_EQ(slope[d], referenceSlope(d - window, d)) << window << " day " << d;
    }
}

TEST_F(LrvFamily, WindowsThatCannotWorkAreReported) {
    setCloses({1, 3, 2, 5, 4});
    std::fill(slope.begin(), slope.end(), 7.0);
    EXPECT_FALSE(calculate(0, 0));
    EXPECT_TRUE(shown.contains("Linear regression window must be at least 1"));
    EXPECT_FALSE(calculate(1, 1));
    EXPECT_TRUE(shown.contains("Linear regression window must be at least 2 with smoothing"));
    EXPECT_EQ(slope[4], 7.0);
    // Window 1 without smoothing fits two days: the day-to-day change.
    EXPECT_TRUE(calculate(0, 1));
    EXPECT_EQ(slope[2], -3 * families::linearRegressionSlopeDeviation(*mf));
    EXPECT_EQ(slope[4], 3);
    // At most S + 1 days: no deviation, markers 0.
    setCloses({1, 3, 2});
    std::fill(slope.begin(), slope.end(), 0.0);
    EXPECT_TRUE(calculate(1, 2));
    EXPECT_EQ(slope[1], 0);
    EXPECT_EQ(slope[2], 0);
}

TEST_F(LrvFamily, SystemsFollowTheSlopeAndItsAverage) {
    std::vector<double> c = swinging(150);
    setCloses(c);
    // The slope over 15 days as a plain loop, against the system's 10-day average of it.
    run("LRV2STSLong1a");
    std::vector<double> s(151);
    for (int i = 16; i <= 150; ++i)
        s[i] = referenceSlope(i - 15, i);
    const auto avg = families::lrvSlopeAverage(*mf);
    std::vector<int> ups, downs;
    for (int bar = 20; bar <= 150; ++bar) {
        if (s[bar] >= avg[bar] && s[bar - 1] < avg[bar - 1]) ups.push_back(bar);
        if (s[bar] < avg[bar] && s[bar - 1] >= avg[bar - 1]) downs.push_back(bar);
    }
    ASSERT_FALSE(ups.empty());
    // With a position flag: entries and exits alternate from the first entry.
    std::vector<int> expectedOpens, expectedCloses;
    bool holding = false;
    for (int bar = 20; bar <= 150; ++bar) {
        const bool up = std::find(ups.begin(), ups.end(), bar) != ups.end();
        const bool down = std::find(downs.begin(), downs.end(), bar) != downs.end();
        if (up && !holding) {
            expectedOpens.push_back(bar);
            holding = true;
        }
        if (down && holding) {
            expectedCloses.push_back(bar);
            holding = false;
        }
    }
    EXPECT_EQ(opens(), expectedOpens);
    EXPECT_EQ(closes(), expectedCloses);
}

TEST_F(LrvFamily, AverageDirectionSystem) {
    setCloses(swinging(150));
    run("LRV2STSLong2b");
    const auto a = families::lrvSlopeAverage(*mf);
    std::vector<int> expectedOpens, expectedCloses;
    bool holding = false;
    for (int bar = 20; bar <= 150; ++bar) {
        if (a[bar] > a[bar - 1] && !holding) {
            expectedOpens.push_back(bar);
            holding = true;
        }
        if (a[bar] < a[bar - 1] && holding) {
            expectedCloses.push_back(bar);
            holding = false;
        }
    }
    ASSERT_FALSE(expectedOpens.empty());
    EXPECT_EQ(opens(), expectedOpens);
    EXPECT_EQ(closes(), expectedCloses);
    // A 2 % profit stop on a jump of the close.
    std::vector<double> c = swinging(150);
    const int entry = expectedOpens.front();
    c[static_cast<size_t>(entry)] = c[static_cast<size_t>(entry) - 1] * 1.03; // day entry + 1
    setCloses(c);
    run("LRV2STSLong2b");
    EXPECT_EQ(closes().front(), entry + 1);
}

TEST_F(LrvFamily, AverageDirectionStopsAgreeWithAPlainWalk) {
    // Closes that jump several percent from day to day, so that both stops fire again and again.
    std::vector<double> c;
    for (int i = 1; i <= 400; ++i)
        c.push_back(100 + 10 * std::sin(i / 7.0) + 6 * std::sin(i * 1.7));
    setCloses(c);
    const std::vector<double> close(mf->CloseK.begin(), mf->CloseK.end());
    for (const char* row : {"LRV2STSLong2b", "LRV2STSLong2bWindow15"}) {
        run(row);
        const auto a = families::lrvSlopeAverage(*mf);
        const PlainMarks m = plainLongWalk(
            close, 20, 400, [&](int t) { return a[t] > a[t - 1]; }, [&](int t) { return a[t] < a[t - 1]; },
            true, 2, true, -4);
        ASSERT_GT(m.exits.size(), 10u) << row;
        EXPECT_EQ(opens(), m.opens) << row;
        EXPECT_EQ(closes(), m.exits) << row;
    }
}

TEST_F(LrvFamily, SmoothedRowsAndShortFiles) {
    setCloses(swinging(150));
    run("LRV2STSSmoothedWindow8");
    EXPECT_FALSE(opens().empty());
    setCloses(swinging(19));
    run("LRV2STSLong1a");
    EXPECT_TRUE(opens().empty());
    EXPECT_EQ(systems(results()).last(), "LRV2STSLong1a");
}

TEST_F(LrvFamily, EntryHonoursItsSwitches) {
    setCloses(swinging(60));
    mf->LinearRegressionOscilatorByTovrinChartIndicatorOnOff = 0;
    mf->LinearRegressionOscilatorByTovrinSTSOnOff = 1;
    mf->ScreenIndicator.setBackColor(0);   // the average is drawn in bright white
    mf->DrawStaticTradingSignalsOnOff = 0; // the evaluation's position band would clear the screen
    mf->ScreenIndicator.cls();
    const QImage indicator = mf->ScreenIndicator.image();
    mainframe::runFamily(*mf, "LinearRegressionOscilatorMainControl");
    EXPECT_EQ(systems(results()), QStringList({"LRV2STSLong1a", "LRV2STSLong2b"}));
    // The systems draw their average of the slope whatever the chart switch says.
    EXPECT_NE(mf->ScreenIndicator.image(), indicator);
    int idle = 0;
    for (const auto& row : families::lrvTradingSystems)
        idle += row.dispatched ? 0 : 1;
    EXPECT_EQ(idle, 5);
}

TEST_F(LrvFamily, RollingStudy) {
    setCloses(swinging(260));
    const auto s = families::RollingRegressionStudy(*mf);
    EXPECT_EQ(s[50], 0);
    EXPECT_EQ(s[51], referenceSlope(2, 51));
    EXPECT_EQ(s[260], referenceSlope(211, 260));
}

} // namespace
