/*
 * Checks the pivot point family against plain loops. Each day's pivot is the mean of the previous
 * day's low and high and the day's open, and its average is a weighted moving average of the
 * pivots. The histogram is the pivot minus the average, with its first two slots holding plus and
 * minus the largest absolute value. The fixture builds opens, highs and lows around the test
 * closes and gives the calculation fresh zeroed arrays. Later tests cover refused spans, the
 * dispatcher's switches and messages, and the long system's entries and percentage stops.
 */
#include "../trend/family_fixture.h"
#include "analysis/control/main_control.h"
#include "analysis/families/channels/pivot_point.h"
#include "channel_test_support.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

using channel_tests::wavy;

class PivotPoint : public FamilyTest {
protected:
    void setBars(const std::vector<double>& closes) {
        setCloses(closes);
        for (size_t d = 1; d <= closes.size(); ++d) {
            // Opens run from close−0.2 to close+0.1, highs sit 0.5 to 0.7 above the close and lows
            // 0.7 below it, so the pivot differs from the close.
            mf->OpenK[d] = closes[d - 1] - 0.2 + 0.1 * double(d % 4);
            mf->HighK[d] = closes[d - 1] + 0.5 + 0.1 * double(d % 3);
            mf->LowK[d] = closes[d - 1] - 0.7;
        }
    }
    bool calculate(double span, int16_t draw = 0) {
        pivot.assign(25001, 0);
        average.assign(25001, 0);
        families::PivotPointArgs a;
        a.OnOff = 1;
        a.Pivot = pivot;
        a.Average = average;
        a.Span = span;
        a.DrawPivot = a.DrawAverage = a.DrawHistogram = draw;
        return families::PivotPointCalculation(*mf, a);
    }
    std::vector<double> pivot, average;
};

TEST_F(PivotPoint, WorkedLinesAndHistogramAgreeWithPlainLoops) {
    const int cases[][2] = {{3, 40}, {5, 60}, {2, 12}};
    for (const auto& c : cases) {
        const int span = c[0], n = c[1];
        setBars(wavy(n));
        ASSERT_TRUE(calculate(span));
        std::vector<double> p(size_t(n) + 1), q(size_t(n) + 1), h(size_t(n) + 1);
        // Day 1 has no previous bar, so its pivot stays 0.
        for (int t = 2; t <= n; ++t)
            p[t] = (mf->LowK[t - 1] + mf->HighK[t - 1] + mf->OpenK[t]) / 3;
        // The first average, at day span, reaches back to day 1 and so takes in that 0 pivot.
        for (int t = span; t <= n; ++t) {
            double sum = 0, weights = 0;
            for (int j = 0; j < span; ++j) {
                sum += (span - j) * p[t - j];
                weights += span - j;
            }
            q[t] = sum / weights;
        }
        double m = 0;
        // Histogram values start one day after the first average, and m stays 0 when there are
        // none.
        for (int t = span + 1; t <= n; ++t) {
            h[t] = p[t] - q[t];
            m = std::max(m, std::abs(h[t]));
        }
        EXPECT_EQ(pivot[1], 0);
        for (int t = 2; t <= n; ++t) {
            EXPECT_NEAR(pivot[t], p[t], 1e-12) << span << " day " << t;
            EXPECT_NEAR(average[t], q[t], 1e-9) << span << " day " << t;
        }
        const std::span<const double> hist = families::pivotPointHistogram(*mf);
        // Slots 1 and 2 hold the scale, so day values are checked from day 3 on, and they are 0 up
        // to day span.
        EXPECT_DOUBLE_EQ(hist[1], m) << span;
        EXPECT_DOUBLE_EQ(hist[2], -m) << span;
        for (int t = 3; t <= n; ++t)
            EXPECT_NEAR(hist[t], t > span ? h[t] : 0, 1e-9) << span << " day " << t;
    }
    // The first average takes in the pivot of day 1, which is 0: by hand for span 3.
    setBars(wavy(10));
    ASSERT_TRUE(calculate(3));
    // The span-3 weights 3, 2 and 1 sum to 6, and the weight-1 term is pivot[1] = 0.
    EXPECT_NEAR(average[3], (3 * pivot[3] + 2 * pivot[2]) / 6, 1e-12);
}

TEST_F(PivotPoint, SpanOneEqualPricesAndShortHistories) {
    setBars(wavy(20));
    // With span 1 the average is the pivot itself, so every histogram value and the scale are 0.
    ASSERT_TRUE(calculate(1));
    for (int t = 2; t <= 20; ++t)
        EXPECT_DOUBLE_EQ(average[t], pivot[t]) << t;
    EXPECT_EQ(families::pivotPointHistogram(*mf)[1], 0);
    EXPECT_EQ(families::pivotPointHistogram(*mf)[2], 0);
    // Open, previous high and previous low equal: the pivot is that price.
    setCloses(std::vector<double>(10, 42));
    ASSERT_TRUE(calculate(3));
    EXPECT_DOUBLE_EQ(pivot[7], 42);
    // Exactly span days: no histogram value, a scale of 0.
    setBars(wavy(3));
    // With exactly span days no day lies past the first average, so the scale stays 0 even with
    // drawing on.
    ASSERT_TRUE(calculate(3, 1));
    EXPECT_EQ(families::pivotPointHistogram(*mf)[1], 0);
    EXPECT_EQ(families::pivotPointHistogram(*mf)[3], 0);
    // A span of 30000 is refused along with the zero, fractional and negative spans.
    for (double span : {0.0, 2.5, -3.0, 30000.0}) {
        shown.clear();
        EXPECT_FALSE(calculate(span));
        EXPECT_TRUE(shown.last().startsWith("Pivot Point calculation: the time span")) << span;
    }
}

TEST_F(PivotPoint, ChartPartMessagesAndDrawing) {
    setBars(wavy(80));
    mf->PivotPointChartIndicatorOnOff = 0;
    mf->PivotPointStaticTradingSystemOnOff = 0;
    mainframe::runFamily(*mf, "PivotPointMainControl");
    EXPECT_TRUE(shown.isEmpty());
    mf->ScreenMain.cls();
    mf->ScreenIndicator2.cls();
    const QImage main = mf->ScreenMain.image();
    const QImage second = mf->ScreenIndicator2.image();
    mf->PivotPointChartIndicatorOnOff = 1;
    mainframe::runFamily(*mf, "PivotPointMainControl");
    // Only the chart part runs: one weighted average, drawn on the main screen and on the second
    // indicator screen.
    EXPECT_EQ(shown, QStringList({"Pivot Point calculation ...", "Moving Average Weighted calculation ...",
                                  "Moving Average Weighted calculation, completed",
                                  "Pivot Point calculation, completed"}));
    EXPECT_NE(mf->ScreenMain.image(), main);
    EXPECT_NE(mf->ScreenIndicator2.image(), second);
    EXPECT_EQ(results().rows(), 1);
}

TEST_F(PivotPoint, SystemEntersOnTheCrossAndLeavesOnlyOnItsStops) {
    const std::vector<double> closes = wavy(300);
    setBars(closes);
    ASSERT_TRUE(calculate(5));
    const auto c = [&](int d) { return closes[d - 1]; };
    std::vector<int> opens, exits;
    bool held = false;
    double entry = 0;
    // Starting at day 6 keeps day t−1 at day 5 or later, where the first span-5 average exists.
    for (int t = 6; t <= 300; ++t) {
        if (!held && c(t) > average[t] && c(t - 1) <= average[t - 1]) {
            held = true;
            entry = c(t);
            opens.push_back(t);
        }
        // The gain is in percent of the entry price: an entry at 100 and a close of 102.6 give
        // 2.6, past the 2.5 stop. On the entry day the gain is 0, so the position never closes on
        // the same day.
        const double gain = (c(t) - entry) / (entry / 100);
        // Only the stops close the position; a cross back under the average does not.
        if (held && (gain > 2.5 || gain < -1.5)) {
            held = false;
            exits.push_back(t);
        }
    }
    ASSERT_GE(opens.size(), 3u);
    mf->PivotPointChartIndicatorOnOff = 0;
    mf->PivotPointStaticTradingSystemOnOff = 1;
    shown.clear();
    mainframe::runFamily(*mf, "PivotPointMainControl");
    EXPECT_EQ(marked(mf->signalArrays.OpenLongBuySignal), opens);
    EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal), exits);
    EXPECT_EQ(systems(results()), QStringList({"PPSTSLong1"}));
    EXPECT_EQ(shown.first(), "PPSTSLong1 calculation ...");

    // A position that neither gains 2.5 % nor loses 1.5 % is never closed, whatever the average.
    std::vector<double> flat(30, 100);
    for (int d = 10; d <= 30; ++d)
        flat[d - 1] = d % 2 ? 101 : 99.5;
    setBars(flat);
    evaluation::runSystem(*mf, families::pivotPointTradingSystems[0]);
    EXPECT_EQ(marked(mf->signalArrays.OpenLongBuySignal).size(), 1u);
    EXPECT_TRUE(marked(mf->signalArrays.CloseLongSellSignal).empty());
}

} // namespace
