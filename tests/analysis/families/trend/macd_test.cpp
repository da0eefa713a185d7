/*
 * Tests the MACD family against plain-loop references, on wavy closes numbered from day 1. Each
 * direct run writes its MACD line into m and its signal line into s, and macdHistogram reads back
 * their distance. Days 1 and 2 of the histogram hold a scale marker and its negative. Other tests
 * cover the chart switch, chart series reused between runs, mismatched types and spans below 1,
 * the idle system table, and the long systems that trade line crossings.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/trend/macd.h"
#include "family_fixture.h"
#include <gtest/gtest.h>
#include <tuple>

namespace {

// Simple averages as plain loops: (in(x) + in(x - 1) + ... + in(x - T + 1)) / T from day T.
std::vector<double> referenceSma(const std::vector<double>& in, int span) {
    // Indexed by day with slot 0 unused; days below the span stay 0. Span 3 over 60 closes: out[3]
    // = (in[3] + in[2] + in[1]) / 3.
    std::vector<double> out(in.size());
    for (size_t x = static_cast<size_t>(span); x < in.size(); ++x) {
        double sum = 0;
        for (int j = 0; j < span; ++j)
            sum += in[x - static_cast<size_t>(j)];
        out[x] = sum / span;
    }
    return out;
}

class MacdFamily : public FamilyTest {
protected:
    // One type for all three averages and the fixture's m and s as outputs; the run label is shown
    // in the first message.
    families::MACDArgs args(const char* type, double first, double second, double signal) {
        families::MACDArgs a;
        a.OnOff = 1;
        a.RunLabel = "SlowEMA";
        a.FirstTimeSpan = first;
        a.SecondTimeSpan = second;
        a.SignalTimeSpan = signal;
        a.FirstType = a.SecondType = a.SignalType = type;
        a.MACDLine = m;
        a.SignalLine = s;
        return a;
    }
    std::vector<double> wavy(int days) {
        std::vector<double> c;
        for (int i = 0; i < days; ++i)
            c.push_back(40 + 4 * std::sin(i / 3.0) + 2 * std::sin(i / 1.3));
        return c;
    }
    // One slot per day beyond any test's data, so day x reads m[x].
    std::vector<double> m = std::vector<double>(25001);
    std::vector<double> s = std::vector<double>(25001);
};

TEST_F(MacdFamily, SimpleMacdAgreesWithPlainLoops) {
    std::vector<double> c = wavy(60);
    setCloses(c);
    families::MACDCalculation(*mf, args("MovingAverageSimple", 5, 3, 4));
    // Shifted by one so closes[d] is day d, matching the family's numbering.
    std::vector<double> closes(61);
    for (int d = 1; d <= 60; ++d)
        closes[d] = c[d - 1];
    const std::vector<double> a1 = referenceSma(closes, 5), a2 = referenceSma(closes, 3);
    std::vector<double> macd(61);
    // The MACD is the second span's average minus the first's, from day 5 where both exist; days
    // 1-4 stay 0, so the 4-day signal on days 5-8 still averages those zeros.
    for (int x = 5; x <= 60; ++x)
        macd[x] = a2[x] - a1[x];
    const std::vector<double> signal = referenceSma(macd, 4);
    const auto h = families::macdHistogram(*mf);
    for (int x = 5; x <= 60; ++x) {
        ASSERT_EQ(m[x], macd[x]) << x;
        ASSERT_EQ(s[x], signal[x]) << x;
        // The histogram starts at day 9 (first span 5 plus signal span 4); h[8] must stay 0.
        if (x >= 9) {
            ASSERT_EQ(h[x], macd[x] - signal[x]) << x;
        }
    }
    EXPECT_EQ(m[4], 0);
    EXPECT_EQ(h[8], 0);
    // Days 1 and 2 hold a positive scale marker and its negative, not distances.
    EXPECT_GT(h[1], 0);
    EXPECT_EQ(h[2], -h[1]);
    EXPECT_EQ(shown.first(), "Moving Average Convergence Divergence calculation ... (SlowEMA)");
    EXPECT_EQ(shown.last(), "Moving Average Convergence Divergence calculation, completed");
}

TEST_F(MacdFamily, ChartPartWithTheDefaults) {
    setCloses(wavy(100));
    mf->MACDChartIndicatorOnOff = 1;
    families::MACDChartIndicatorMainControl(*mf);
    const auto h = families::macdHistogram(*mf);
    // With the default spans the histogram is empty up to day 34 and starts on day 35.
    EXPECT_EQ(h[34], 0);
    EXPECT_NE(h[35], 0);
    EXPECT_EQ(shown.count("Exponetioneller Moving Average calculation, completed"), 3);
    // The switch at 0 (its default): nothing at all.
    shown.clear();
    mf->MACDChartIndicatorOnOff = 0;
    // At 0 the dispatcher shows no message at all.
    mainframe::runFamily(*mf, "MACDMainControl");
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(MacdFamily, LongerSpansAfterShorterOnesGiveWhatTheyGiveAlone) {
    // The chart keeps its series between runs: what shorter spans wrote before the longer spans'
    // first days must be gone, in the histogram and in every line drawn.
    setCloses(wavy(200));
    mf->MACDChartIndicatorOnOff = 1;
    // Clears both indicator screens before each run so the images show this run only. It copies
    // the histogram into a vector so later runs can't change the saved result.
    const auto run = [&](double first, double second, double signal) {
        mf->MACDMA1TimeSpan = first;
        mf->MACDMA2TimeSpan = second;
        mf->MACDMATriggerTimeSpan = signal;
        for (PictureBox* screen : {&mf->ScreenIndicator, &mf->ScreenIndicator2})
            screen->cls();
        families::MACDChartIndicatorMainControl(*mf);
        const auto h = families::macdHistogram(*mf);
        return std::make_tuple(std::vector<double>(h.begin(), h.end()), mf->ScreenIndicator.image(),
                               mf->ScreenIndicator2.image());
    };
    const auto alone = run(40, 20, 15);
    run(6, 3, 2);
    // A long run after a short one must match a fresh long run exactly, histogram and both images.
    EXPECT_TRUE(run(40, 20, 15) == alone);
}

TEST_F(MacdFamily, SignalLineStartsFromZero) {
    setCloses(wavy(100));
    families::MACDCalculation(*mf, args("ExponetionellerMovingAverage", 26, 12, 9));
    EXPECT_EQ(m[25], 0);
    EXPECT_EQ(s[25], 0);
    // The signal's first EMA step starts from 0 with factor 0.2, that is 2 / (9 + 1).
    EXPECT_EQ(s[26], 0 + (m[26] - 0) * 0.2);
}

TEST_F(MacdFamily, UnmatchedTypesComputeNothing) {
    setCloses(wavy(40));
    families::MACDArgs a = args("MovingAverageSimple", 5, 3, 4);
    a.SecondType = "movingaveragesimple"; // letter case counts
    a.SignalType = "none";
    families::MACDCalculation(*mf, a);
    double sum = 0;
    for (int j = 6; j <= 10; ++j)
        sum += mf->CloseK[j];
    // The unmatched second type leaves its average at 0, so the MACD is minus the 5-day simple
    // average of days 6 to 10.
    EXPECT_EQ(m[10], -(sum / 5));
    // Signal type "none" leaves the signal at 0, so the histogram equals the MACD.
    EXPECT_EQ(s[10], 0);
    EXPECT_EQ(families::macdHistogram(*mf)[10], m[10]);
    // Spans below 1 are reported and compute nothing.
    std::fill(m.begin(), m.end(), 3.0);
    families::MACDCalculation(*mf, args("MovingAverageSimple", 0, 3, 4));
    // A span of 0 leaves the output untouched at the 3.0 it was filled with.
    EXPECT_EQ(m[10], 3.0);
    EXPECT_TRUE(shown.contains("MACD time spans must be at least 1"));
}

TEST_F(MacdFamily, FewerDaysThanTheSpansDrawOnlyTheZeroLine) {
    setCloses(wavy(20));
    families::MACDCalculation(*mf, args("ExponetionellerMovingAverage", 26, 12, 9));
    // 20 days can't fill 26-day spans: only the two scale markers are set.
    EXPECT_EQ(families::macdHistogram(*mf)[1], 999999999);
    EXPECT_EQ(families::macdHistogram(*mf)[2], -999999999);
}

TEST_F(MacdFamily, NoSystemIsDispatched) {
    setCloses(wavy(100));
    mf->MACDStaticTradingSystemOnOff = 1;
    mainframe::runFamily(*mf, "MACDMainControl");
    // One row means only the header: the switch at 1 dispatches nothing.
    EXPECT_EQ(results().rows(), 1);
    int dispatched = 0;
    for (const auto& row : families::macdTradingSystems)
        dispatched += row.dispatched ? 1 : 0;
    EXPECT_EQ(dispatched, 0);
    EXPECT_EQ(families::macdTradingSystems.size(), 12u);
}

TEST_F(MacdFamily, SystemsTradeTheCrossingsOfTheTwoLines) {
    std::vector<double> c = wavy(80);
    setCloses(c);
    mf->MACDMA1TimeSpan = 5;
    mf->MACDMA2TimeSpan = 3;
    mf->MACDMATriggerTimeSpan = 4;
    families::MACDCalculation(*mf, args("MovingAverageSimple", 5, 3, 4));
    std::vector<int> ups, downs, invertedUps, invertedDowns;
    // Starts at day 4 so x - 1 is a computed day. The inverted tests swap the strictness: m equal
    // to s after being above counts as an inverted up.
    for (int x = 4; x <= 80; ++x) {
        if (m[x] >= s[x] && m[x - 1] < s[x - 1]) ups.push_back(x);
        if (m[x] < s[x] && m[x - 1] >= s[x - 1]) downs.push_back(x);
        if (m[x] <= s[x] && m[x - 1] > s[x - 1]) invertedUps.push_back(x);
        if (m[x] > s[x] && m[x - 1] <= s[x - 1]) invertedDowns.push_back(x);
    }
    ASSERT_FALSE(ups.empty());
    const auto* row = evaluation::findSystem(families::macdTradingSystems, "MACDLong1TriggerBMACDallSMA");
    evaluation::runSystem(*mf, *row);
    EXPECT_EQ(marked(mf->signalArrays.OpenLongBuySignal), ups);
    EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal), downs);
    row = evaluation::findSystem(families::macdTradingSystems, "MACDLong1TriggerBMACDInvertedallSMA");
    evaluation::runSystem(*mf, *row);
    EXPECT_EQ(marked(mf->signalArrays.OpenLongBuySignal), invertedUps);
    EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal), invertedDowns);
    // With stops: opens and closes alternate, an open first.
    row = evaluation::findSystem(families::macdTradingSystems, "MACDLong1TriggerBMACDPSp1SLm1allSMA");
    evaluation::runSystem(*mf, *row);
    const std::vector<int> o = marked(mf->signalArrays.OpenLongBuySignal);
    const std::vector<int> cl = marked(mf->signalArrays.CloseLongSellSignal);
    ASSERT_FALSE(o.empty());
    // Each close falls on or after its open, and the next open strictly after that close.
    for (size_t i = 0; i < cl.size(); ++i) {
        EXPECT_GE(cl[i], o[i]);
        if (i + 1 < o.size()) {
            EXPECT_GT(o[i + 1], cl[i]);
        }
    }
    // The stopped system's evaluation appends its row last to the results.
    EXPECT_EQ(systems(results()).last(), "MACDLong1TriggerBMACDPSp1SLm1allSMA");
}

} // namespace
