/*
 * Checks WilliamsRCalculation: W for a day is 100 minus the distance of the close under the
 * window's highest high, as a percent of the window's high-low range, rounded. The fixture builds
 * bars from high, low and close, calculate sets the span and zeroes w, and reference recomputes W
 * by a plain loop. The tests cover worked values and rounding, span 0 and a negative span, the
 * drawing switches, short data, the chain entry, and the two trading rows against their rules
 * written out with a 28-day weighted filter.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/oscillators/williams_r.h"
#include "oscillator_fixture.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

class WrFamily : public OscillatorTest {
protected:
    std::vector<double> w = std::vector<double>(25001);
    std::vector<double> smoothed = std::vector<double>(25001);
    // Bars given as high, low and close.
    struct HighLowClose {
        double high, low, close;
    };
    void setBars(const std::vector<HighLowClose>& bars) {
        std::vector<Bar> full;
        for (const HighLowClose& b : bars)
            full.push_back({b.close, b.high, b.low, b.close});
        OscillatorTest::setBars(full);
    }
    void calculate(double span, int16_t drawW = 0, int16_t drawSmoothed = 0) {
        mf->WilliamsRTimeSpan = span;
        std::fill(w.begin(), w.end(), 0);
        families::WilliamsRCalculation(*mf, 1, 80, 50, 20, w, smoothed, drawW, drawSmoothed);
    }
    // W as a plain loop over days span..N.
    double reference(int span, int i) const {
        double hi = -999999999, lo = 999999999;
        for (int d = i - span + 1; d <= i; ++d) {
            hi = std::max(hi, mf->HighK[d]);
            lo = std::min(lo, mf->LowK[d]);
        }
        const double range = hi - lo;
        return std::nearbyint(range == 0 ? 100 - (hi - mf->CloseK[i]) * 100
                                         : 100 - (hi - mf->CloseK[i]) / range * 100);
    }
};

TEST_F(WrFamily, WorkedCasesAndRounding) {
    setBars({{10, 8, 9}, {12, 9, 11}, {11, 7, 10}, {13, 10, 13}, {12, 6, 6}, {11, 9, 9.5}});
    calculate(3);
    // Day 3: 10 in 7..12 is 60; day 4 at the highest high 100; day 5 at the lowest low 0; day 6
    // halfway in 6..13: 50.
    EXPECT_EQ(std::vector<double>(w.begin(), w.begin() + 7), std::vector<double>({0, 0, 0, 60, 100, 0, 50}));
    // Smoothed W weights the W of days 6, 5, 4 and 3 as 1, 2, 2, 1 over 6: (50 + 0 + 200 + 60) /
    // 6.
    EXPECT_EQ(smoothed[6], (50 + 2 * 0 + 2 * 100 + 60) / 6.0);
    EXPECT_EQ(shown.first(), "WilliamsR calculation ...");
    EXPECT_EQ(shown.last(), "WilliamsR calculation, completed");

    // Range 8: 3 under the high is 62.5 -> 62, 5 under it 37.5 -> 38; a day without range and the
    // close at its price: 100.
    setBars({{10, 2, 7}, {10, 2, 5}, {4, 4, 4}});
    calculate(1);
    EXPECT_EQ(w[1], 62);
    EXPECT_EQ(w[2], 38);
    EXPECT_EQ(w[3], 100);
}

TEST_F(WrFamily, SpanZeroGivesFiftyAndANegativeSpanIsReported) {
    setBars({{10, 8, 9}, {12, 9, 11}, {11, 7, 10}});
    // Span 0 gives 50 on every day, day 0 included. A negative span is refused, and w keeps its
    // zeros.
    calculate(0);
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(w[i], 50) << i;
    calculate(-2);
    EXPECT_TRUE(std::all_of(w.begin(), w.end(), [](double v) { return v == 0; }));
    EXPECT_EQ(shown.last(), "WilliamsR calculation: span out of range");
}

TEST_F(WrFamily, AgreesWithAPlainLoop) {
    std::vector<HighLowClose> bars;
    for (int d = 1; d <= 250; ++d) {
        const double mid = 40 + 5 * std::sin(d * 0.23);
        bars.push_back({mid + 1 + 0.3 * (d % 3), mid - 1 - 0.2 * (d % 4), mid + 0.4 * std::sin(d * 1.1)});
    }
    setBars(bars);
    // Each span is compared from its first full window, day span, up to day 250.
    for (int span : {1, 5, 14}) {
        calculate(span);
        for (int i = span; i <= 250; ++i)
            ASSERT_EQ(w[i], reference(span, i)) << span << " day " << i;
    }
}

TEST_F(WrFamily, SwitchesDrawingAndShortData) {
    setBars({{10, 8, 9}, {12, 9, 11}, {11, 7, 10}, {13, 10, 13}, {12, 6, 6}, {11, 9, 9.5}, {12, 8, 11}});
    mf->WilliamsRTimeSpan = 2;
    // The second argument 0 with both drawing switches on shows no message.
    families::WilliamsRCalculation(*mf, 0, 80, 50, 20, w, smoothed, 1, 1);
    EXPECT_TRUE(shown.isEmpty());
    mf->ScreenIndicator.cls();
    const QImage blank = mf->ScreenIndicator.image();
    // With both series switches off, only the level lines are drawn, and that already differs from
    // the cleared screen.
    calculate(2);
    const QImage levels = mf->ScreenIndicator.image();
    EXPECT_NE(levels, blank);
    mf->ScreenIndicator.cls();
    // Turning on the W switch changes the picture again.
    calculate(2, 1, 0);
    EXPECT_NE(mf->ScreenIndicator.image(), levels);
    // More days in the window than loaded: nothing computed, no line drawn from W.
    calculate(20, 1, 1);
    EXPECT_TRUE(std::all_of(w.begin(), w.end(), [](double v) { return v == 0; }));
    EXPECT_EQ(shown.last(), "WilliamsR calculation, completed");
    // The chain entry runs the chart part only.
    mf->WilliamsRChartIndiactorOnOff = 1;
    mainframe::runFamily(*mf, "WilliamsRMainControl");
    EXPECT_EQ(results().rows(), 1);
}

TEST_F(WrFamily, SystemsAgreeWithTheirRulesWrittenOut) {
    std::vector<HighLowClose> bars;
    for (int d = 1; d <= 300; ++d) {
        const double mid = 60 + 6 * std::sin(d * 0.19) + 2 * std::sin(d * 0.8);
        bars.push_back({mid + 1.2, mid - 1.1, mid + std::sin(d * 1.7)});
    }
    setBars(bars);
    mf->WilliamsRTimeSpan = 5;
    mf->WRSTSMAWFilterTimeSpan = 28;
    // r is valid from day 5. f is a 28-day weighted average (weights 28 down to 1, summing to 406)
    // from day 28 on, and 0 before it.
    std::vector<double> r(301), f(301);
    for (int i = 5; i <= 300; ++i)
        r[i] = reference(5, i);
    for (int t = 28; t <= 300; ++t) {
        double sum = 0, weights = 0;
        for (int i = 0; i < 28; ++i) {
            sum += (28 - i) * mf->CloseK[t - i];
            weights += 28 - i;
        }
        f[t] = sum / weights;
    }
    for (const bool inverted : {false, true}) {
        std::vector<int> expectedOpens, expectedCloses;
        // The loop starts at day 6 so that yesterday's W is a computed value.
        for (int i = 6; i <= 300; ++i) {
            // The plain row enters when W rises from under 20 to 20 or more, and exits when W
            // falls from over 80 to 80 or less. The inverted row mirrors both crossings.
            const bool entry = inverted ? r[i - 1] > 20 && r[i] <= 20 : r[i - 1] < 20 && r[i] >= 20;
            const bool exit = inverted ? r[i - 1] < 80 && r[i] >= 80 : r[i - 1] > 80 && r[i] <= 80;
            // An entry also needs the close above the filter. Exits have no condition and no held
            // state, so every crossing is counted.
            if (entry && mf->CloseK[i] > f[i]) expectedOpens.push_back(i);
            if (exit) expectedCloses.push_back(i);
        }
        const auto& row = families::williamsRTradingSystems[inverted ? 1 : 0];
        EXPECT_FALSE(row.dispatched);
        evaluation::runSystem(*mf, row);
        EXPECT_FALSE(expectedOpens.empty() || expectedCloses.empty()) << inverted;
        EXPECT_EQ(opens(), expectedOpens) << inverted;
        EXPECT_EQ(closes(), expectedCloses) << inverted;
    }
    // Both rows, and only they, appear in the results, in this order.
    EXPECT_EQ(systems(results()), QStringList({"WRSTSLong1", "WRSTSLong1Inverted"}));
}

} // namespace
