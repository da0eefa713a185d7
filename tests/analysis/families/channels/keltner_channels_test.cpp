/*
 * Checks the Keltner channel calculation against plain loops. The bands are a weighted average of
 * the typical price (high+low+close)/3, plus and minus a weighted average of the day's high-low
 * range times the multiplier. Their difference is twice that range average. The fixture builds
 * highs and lows around the test closes and hands the calculation fresh zeroed 25001-slot band
 * arrays. The trading systems read their span and multiplier from KeltnerMAWSpan and
 * KeltnerChannelSTD, so the system tests set those fields to match the calculation they compare
 * against.
 */
#include "../trend/family_fixture.h"
#include "analysis/control/main_control.h"
#include "analysis/families/channels/keltner_channels.h"
#include "channel_test_support.h"
#include <gtest/gtest.h>

namespace {

using channel_tests::wavy;

// The weighted average of a 1-based series by a plain loop: newest day weight span, 0 below span.
std::vector<double> weighted(const std::vector<double>& x, int span) {
    // Index 0 is unused, so the first full window ends at day span and every earlier slot stays 0,
    // as the bands are expected to.
    std::vector<double> out(x.size());
    for (size_t t = size_t(span); t < x.size(); ++t) {
        double sum = 0, weights = 0;
        for (int j = 0; j < span; ++j) {
            // Weights run span down to 1 from newest to oldest and sum to span*(span+1)/2, so for
            // span 4 day 10 is (4·x[10]+3·x[9]+2·x[8]+x[7])/10.
            sum += (span - j) * x[t - size_t(j)];
            weights += span - j;
        }
        out[t] = sum / weights;
    }
    return out;
}

class Keltner : public FamilyTest {
protected:
    void setRanges(const std::vector<double>& closes) {
        setCloses(closes);
        for (size_t d = 1; d <= closes.size(); ++d) {
            // Highs sit 0.3 to 0.7 above the close and lows 0.5 to 0.6 below it, so every range is
            // positive and varies. Day 7, for example, has a range of 0.5+0.55 = 1.05.
            mf->HighK[d] = closes[d - 1] + 0.3 + 0.1 * double(d % 5);
            mf->LowK[d] = closes[d - 1] - 0.6 + 0.05 * double(d % 3);
        }
    }
    bool calculate(double span, double m, int16_t draw = 0) {
        upper.assign(25001, 0);
        lower.assign(25001, 0);
        families::KeltnerChannelsArgs a;
        a.Upper = upper;
        a.Lower = lower;
        a.Span = span;
        a.Multiplier = m;
        a.DrawUpper = a.DrawLower = a.DrawDifference = draw;
        return families::KeltnerChannelsCalculation(*mf, a);
    }
    std::vector<double> upper, lower;
};

TEST_F(Keltner, WorkedChannelsAgreeWithPlainLoops) {
    const int cases[][2] = {{4, 60}, {1, 20}, {9, 50}};
    for (const auto& c : cases) {
        const int span = c[0], n = c[1];
        setRanges(wavy(n));
        ASSERT_TRUE(calculate(span, 1.25));
        // The reference rebuilds both inputs per day, with the range already scaled by 1.25, and
        // weights each one on its own.
        std::vector<double> tp(size_t(n) + 1), r(size_t(n) + 1);
        for (int t = 1; t <= n; ++t) {
            tp[t] = (mf->HighK[t] + mf->LowK[t] + mf->CloseK[t]) / 3;
            r[t] = (mf->HighK[t] - mf->LowK[t]) * 1.25;
        }
        const std::vector<double> mtp = weighted(tp, span), mr = weighted(r, span);
        for (int t = 1; t <= n; ++t) {
            EXPECT_NEAR(upper[t], mtp[t] + mr[t], 1e-9) << span << " day " << t;
            EXPECT_NEAR(lower[t], mtp[t] - mr[t], 1e-9) << span << " day " << t;
            EXPECT_NEAR(families::keltnerDifference(*mf)[t], 2 * mr[t], 1e-9) << span << " day " << t;
        }
        // For span 1 this is day 0; otherwise it is the last day before the first full window.
        EXPECT_EQ(upper[span - 1], 0);
    }
    // The defaults by hand on day 10.
    setRanges(wavy(12));
    ASSERT_TRUE(calculate(4, 1.25));
    const auto range = [&](int d) { return mf->HighK[d] - mf->LowK[d]; };
    const auto typical = [&](int d) { return (mf->HighK[d] + mf->LowK[d] + mf->CloseK[d]) / 3; };
    const double mtp = (4 * typical(10) + 3 * typical(9) + 2 * typical(8) + typical(7)) / 10;
    EXPECT_NEAR(upper[10], mtp + 1.25 * (4 * range(10) + 3 * range(9) + 2 * range(8) + range(7)) / 10, 1e-9);
}

TEST_F(Keltner, NoRangeLongSpanAndRefusedSpans) {
    setCloses(wavy(30)); // high = low = close
    ASSERT_TRUE(calculate(4, 1.25));
    for (int t = 4; t <= 30; ++t) {
        // With no range, both bands fall on the weighted close from day 4, the first full window.
        EXPECT_DOUBLE_EQ(upper[t], lower[t]) << t;
        EXPECT_EQ(families::keltnerDifference(*mf)[t], 0) << t;
    }
    mf->ScreenMain.cls();
    mf->ScreenIndicator.cls();
    const QImage main = mf->ScreenMain.image();
    const QImage indicator = mf->ScreenIndicator.image();
    // A span of 31 over 30 days is accepted but fills no day and, with drawing on, leaves both
    // cleared screens as they were.
    ASSERT_TRUE(calculate(31, 1.25, 1));
    for (int t = 0; t <= 30; ++t)
        EXPECT_EQ(upper[t], 0) << t;
    EXPECT_EQ(mf->ScreenMain.image(), main);
    EXPECT_EQ(mf->ScreenIndicator.image(), indicator);
    // The fractional 1.5 is refused just like the zero and negative spans.
    for (double span : {0.0, 1.5, -2.0}) {
        shown.clear();
        EXPECT_FALSE(calculate(span, 1));
        EXPECT_TRUE(shown.last().startsWith("Keltner Channels calculation: the time span")) << span;
    }
}

TEST_F(Keltner, ChartPartMessagesAndDrawing) {
    setRanges(wavy(80));
    mf->KeltnerChannelOnOff = 0;
    mainframe::runFamily(*mf, "KeltnerChannelsMainControl");
    EXPECT_TRUE(shown.isEmpty());
    mf->ScreenMain.cls();
    mf->ScreenIndicator.cls();
    const QImage main = mf->ScreenMain.image();
    const QImage indicator = mf->ScreenIndicator.image();
    mf->KeltnerChannelOnOff = 1;
    mainframe::runFamily(*mf, "KeltnerChannelsMainControl");
    // Two weighted-average runs are nested between the family's own start and completion messages.
    EXPECT_EQ(shown,
              QStringList({"Keltner Channels calculation ...", "Moving Average Weighted calculation ...",
                           "Moving Average Weighted calculation, completed",
                           "Moving Average Weighted calculation ...",
                           "Moving Average Weighted calculation, completed",
                           "Keltner Channels calculation, completed"}));
    EXPECT_NE(mf->ScreenMain.image(), main);
    EXPECT_NE(mf->ScreenIndicator.image(), indicator);
    // No system runs: the evaluator gets no row.
    EXPECT_EQ(results().rows(), 1);
}

TEST_F(Keltner, SystemsMarkEveryCrossingWithoutAPosition) {
    const std::vector<double> closes = wavy(200);
    setRanges(closes);
    ASSERT_TRUE(calculate(4, 0.3));
    const auto c = [&](int d) { return closes[d - 1]; };
    for (const families::KeltnerTradingSystem& row : families::keltnerTradingSystems) {
        EXPECT_FALSE(row.dispatched);
        const bool breakout = row.parameters.Variant == families::KeltnerVariant::Breakout;
        std::vector<int> opens, exits;
        // Starting at day 5 keeps day t−1 at day 4 or later, where the span-4 bands exist.
        for (int t = 5; t <= 200; ++t) {
            // No position is tracked, so every crossing is marked. Breakout rows enter on a cross
            // above the upper band and exit on a fall to or below the lower one. The other variant
            // enters on a fall back under the upper band and exits on a climb back to or above the
            // lower one.
            const bool up = breakout ? c(t) > upper[t] && c(t - 1) <= upper[t - 1]
                                     : c(t) < upper[t] && c(t - 1) >= upper[t - 1];
            const bool down = breakout ? c(t) <= lower[t] && c(t - 1) > lower[t - 1]
                                       : c(t) >= lower[t] && c(t - 1) < lower[t - 1];
            if (up) opens.push_back(t);
            if (down) exits.push_back(t);
        }
        ASSERT_GE(opens.size(), 2u);
        ASSERT_GE(exits.size(), 2u);
        mf->KeltnerMAWSpan = 4;
        mf->KeltnerChannelSTD = 0.3;
        evaluation::runSystem(*mf, row);
        EXPECT_EQ(marked(mf->signalArrays.OpenLongBuySignal), opens) << row.SystemName;
        EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal), exits) << row.SystemName;
    }
    // Two entries in a row with no exit between them are both marked.
    std::vector<double> saw(40, 100);
    for (int d = 10; d <= 40; d += 6)
        saw[d - 1] = 104;
    // Closes alone give no range, so the bands equal the weighted close and the multiplier has no
    // effect.
    setCloses(saw);
    evaluation::runSystem(*mf, families::keltnerTradingSystems[0]);
    const std::vector<int> opens = marked(mf->signalArrays.OpenLongBuySignal);
    const std::vector<int> exits = marked(mf->signalArrays.CloseLongSellSignal);
    // Day 10 with span 4 has a band of (4·104+3·100+2·100+100)/10 = 101.6. The close of 104 is
    // above it after day 9 sat at its band of 100, so this is an entry. Day 11 has a band of
    // 101.2, and its close of 100 is under it, so this is an exit.
    EXPECT_EQ(opens, std::vector<int>({10, 16, 22, 28, 34, 40}));
    EXPECT_EQ(exits, std::vector<int>({11, 17, 23, 29, 35})); // the day after each spike
    // Span 2 puts day 10's band at (2·104+100)/3 ≈ 102.7, still under 104, so the entries stay the
    // same.
    mf->KeltnerMAWSpan = 2;
    evaluation::runSystem(*mf, families::keltnerTradingSystems[0]);
    EXPECT_EQ(marked(mf->signalArrays.OpenLongBuySignal), opens);
}

} // namespace
