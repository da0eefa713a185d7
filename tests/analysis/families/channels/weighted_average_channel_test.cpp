/*
 * Tests the weighted average channel family. Its average is a linearly weighted moving average of
 * the closes, with an upper and a lower line at a percent of it, and trading-system rows read
 * those lines. The fixture's calculate resets the three outputs and runs the calculation with a
 * given span and percents. Each test checks the outputs or the rows' marks against plain loops,
 * and checks the switches and messages through the family dispatcher.
 */
#include "../trend/family_fixture.h"
#include "analysis/control/main_control.h"
#include "analysis/families/channels/weighted_average_channel.h"
#include "channel_test_support.h"
#include <gtest/gtest.h>

namespace {

using channel_tests::wavy;
using families::WMAChannelTradingSystem;

class WMAChannel : public FamilyTest {
protected:
    // Outputs start as 25001 zeros on each call, so days below the span read 0. Returns what
    // WMAChannelCalculation returns, and draw sets all three line switches.
    bool calculate(double span, double up, double down, int16_t draw = 0) {
        for (auto* v : {&average, &upper, &lower})
            v->assign(25001, 0);
        families::WMAChannelArgs a;
        a.OnOff = 1;
        a.Span = span;
        a.UpperPercent = up;
        a.LowerPercent = down;
        a.Average = average;
        a.Upper = upper;
        a.Lower = lower;
        a.DrawUpper = a.DrawMiddle = a.DrawLower = draw;
        return families::WMAChannelCalculation(*mf, a);
    }
    std::vector<double> average, upper, lower;
};

TEST_F(WMAChannel, WorkedLinesAgreeWithPlainLoops) {
    struct Case {
        int span, days;
        double up, down;
    };
    // Each case is span, days, upper percent and lower percent. Span 1 makes the average equal the
    // close, and zero or negative percents put a line on the average or below it.
    const Case cases[] = {{14, 60, 1, -1}, {5, 30, 2.5, -0.5}, {1, 10, 0, 0}, {3, 20, -1, 1}};
    for (const Case& c : cases) {
        const std::vector<double> closes = wavy(c.days);
        setCloses(closes);
        ASSERT_TRUE(calculate(c.span, c.up, c.down));
        for (int t = 1; t <= c.days; ++t) {
            double sum = 0, weights = 0;
            // Weights run from span on the newest close down to 1 on the oldest: span 3 on closes
            // 10, 11, 12 gives (3 * 12 + 2 * 11 + 10) / 6 = 11.33.
            for (int j = 0; j < c.span && t >= c.span; ++j) {
                sum += (c.span - j) * closes[t - j - 1];
                weights += c.span - j;
            }
            const double m = t >= c.span ? sum / weights : 0;
            EXPECT_NEAR(average[t], m, 1e-9) << c.span << " day " << t;
            // A line is the average times (100 + percent) / 100: average 200 with percent 1 gives
            // 202, and with -1 gives 198.
            EXPECT_NEAR(upper[t], m / 100 * (c.up + 100), 1e-9) << c.span << " day " << t;
            EXPECT_NEAR(lower[t], m / 100 * (c.down + 100), 1e-9) << c.span << " day " << t;
        }
    }
    // Percent 0 puts a line on the average; an "upper" percent below the lower one is not swapped.
    EXPECT_LT(upper[10], lower[10]);
}

TEST_F(WMAChannel, SwitchesMessagesAndRefusedSpans) {
    setCloses(wavy(60));
    // With both switches off the dispatcher shows nothing.
    mf->WMAChannelChartIndicatorOnOff = 0;
    mf->WMACStaticTradingSystemOnOff = 0;
    mainframe::runFamily(*mf, "WMAChannelMainControl");
    EXPECT_TRUE(shown.isEmpty());
    mf->ScreenMain.cls();
    const QImage main = mf->ScreenMain.image();
    // With the chart on there are two messages and a change on the main screen.
    mf->WMAChannelChartIndicatorOnOff = 1;
    mainframe::runFamily(*mf, "WMAChannelMainControl");
    EXPECT_EQ(shown, QStringList({"Moving Average Weighted calculation ...",
                                  "Moving Average Weighted calculation, completed"}));
    EXPECT_NE(mf->ScreenMain.image(), main);
    // A span past the data: everything stays 0.
    ASSERT_TRUE(calculate(61, 1, -1, 1));
    for (int t = 0; t <= 60; ++t)
        EXPECT_EQ(upper[t], 0);
    // Zero, fractional and negative spans are refused with a single message about the span.
    for (double span : {0.0, 3.5, -1.0}) {
        shown.clear();
        EXPECT_FALSE(calculate(span, 1, -1));
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains("the time span")) << span;
    }
}

TEST_F(WMAChannel, SystemsFollowTheirRowsRules) {
    const std::vector<double> closes = wavy(300);
    setCloses(closes);
    // Highs 0.4 above each close let the high-based rules differ from the close-based ones.
    for (int d = 1; d <= 300; ++d)
        mf->HighK[d] = closes[d - 1] + 0.4;
    const auto c = [&](int d) { return closes[d - 1]; };
    const auto h = [&](int d) { return mf->HighK[d]; };
    using R = families::WMAChannelRule;
    // Crossing rules compare day t with day t - 1; the over and under rules look at day t alone.
    const auto rule = [&](R r, int t) {
        switch (r) {
        case R::CloseUpThroughUpper:
            return c(t) > upper[t] && c(t - 1) <= upper[t - 1];
        case R::CloseUnderAverage:
            return c(t) < average[t];
        case R::CloseDownThroughLower:
            return c(t) < lower[t] && c(t - 1) >= lower[t - 1];
        case R::CloseOverAverage:
            return c(t) > average[t];
        case R::HighOverUpper:
            return h(t) > upper[t];
        case R::HighUnderUpper:
            return h(t) < upper[t];
        }
        return false;
    };
    // These settings are what a row with Span 0 takes instead of its own span and percents.
    mf->WMACTimeSpan = 8;
    mf->WMACUpperChannelProcent = 0.5;
    mf->WMACLowerChannelProcent = -2;
    ASSERT_EQ(families::wmaChannelTradingSystems.size(), 4u);
    for (const WMAChannelTradingSystem& row : families::wmaChannelTradingSystems) {
        const families::WMAChannelSystemParameters& p = row.parameters;
        // Span 0 marks a row on the user settings. Such a row must not be dispatched, and every
        // other row must be.
        const bool user = p.Span == 0;
        EXPECT_EQ(row.dispatched, !user) << row.SystemName;
        const double span = user ? 8 : p.Span;
        ASSERT_TRUE(calculate(span, user ? 0.5 : p.UpperPercent, user ? -2 : p.LowerPercent));
        std::vector<int> opens, exits;
        bool held = false;
        double entry = 0;
        // Each walk starts at span + 1 so that day t - 1 has its lines.
        for (int t = int(span) + 1; t <= 300; ++t) {
            if (!held && rule(p.Entry, t)) {
                held = true;
                entry = c(t);
                opens.push_back(t);
            }
            // Besides its exit rule, every row leaves on a loss past -1.5 percent since entry:
            // entry 100 and close 98.4 give -1.6.
            if (held && (rule(p.Exit, t) || (c(t) - entry) / (entry / 100) < -1.5)) {
                held = false;
                exits.push_back(t);
            }
        }
        // At least two entries, so reopening after an exit is covered.
        ASSERT_GE(opens.size(), 2u) << row.SystemName;
        evaluation::runSystem(*mf, row);
        EXPECT_EQ(marked(mf->signalArrays.OpenLongBuySignal), opens) << row.SystemName;
        EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal), exits) << row.SystemName;
    }
}

TEST_F(WMAChannel, CrossingEdgesAndTheDispatcher) {
    // Flat prices never enter; a jump on day 20 crosses the upper line of "CMAWSTSLong1"
    // (101.67 by hand) and the close back at 100 on day 21 lies under the average (100.62).
    std::vector<double> closes(40, 100);
    setCloses(closes);
    mf->WMAChannelChartIndicatorOnOff = 0;
    mf->WMACStaticTradingSystemOnOff = 1;
    mainframe::runFamily(*mf, "WMAChannelMainControl");
    // With only systems on, the three dispatched rows appear in the results.
    EXPECT_EQ(systems(results()), QStringList({"CMAWSTSLong1", "CMAWSTSLong2", "CMAWSTSLong3"}));
    EXPECT_TRUE(marked(mf->signalArrays.OpenLongBuySignal).empty()); // flat prices: no entry
    const WMAChannelTradingSystem& first = families::wmaChannelTradingSystems[0];
    // Index 19 is day 20.
    closes[19] = 105;
    setCloses(closes);
    evaluation::runSystem(*mf, first);
    EXPECT_EQ(marked(mf->signalArrays.OpenLongBuySignal), std::vector<int>({20}));
    EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal), std::vector<int>({21})); // back under the average
}

} // namespace
