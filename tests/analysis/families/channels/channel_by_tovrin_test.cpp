#include "../trend/family_fixture.h"
#include "analysis/control/main_control.h"
#include "analysis/families/channels/channel_by_tovrin.h"
#include "analysis/run/series_routines.h"
#include "channel_test_support.h"
#include "kernel_versions.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

using channel_tests::wavy;
using families::TovrinTradingSystem;

struct TovrinReference {
    std::vector<double> upper, middle, lower;
    double up = 0, down = 0;
    int lag = 0;
};

// The channel worked out with plain loops: the averages of the extended closes, their sum scaled
// through the last close, the shift by the rounded mean lag, and the histograms compared with every
// bin.
TovrinReference reference(const std::vector<double>& closes, int from, int to) {
    const int n = static_cast<int>(closes.size());
    std::vector<double> e(n + to + 1), s(n + to + 1), m(n + to + 1);
    for (int d = 1; d <= n + to; ++d)
        e[d] = closes[std::min(d, n) - 1];
    for (int span = from; span <= to; ++span)
        for (int d = std::max(span, to); d <= n + to; ++d) {
            double sum = 0;
            for (int k = d - span + 1; k <= d; ++k)
                sum += e[k];
            s[d] += sum / span;
        }
    const double ratio = s[n] / closes[n - 1];
    for (int d = to; d <= n + to; ++d)
        m[d] = s[d] / ratio;
    double lags = 0;
    for (int span = from; span <= to; ++span)
        lags += (span + 1) / 2.0;
    TovrinReference r;
    r.lag = static_cast<int>(std::nearbyint(lags / (to - from + 1)));
    for (int b = to; b <= n + r.lag; ++b)
        m[b - r.lag] = m[b];
    std::vector<double> above(n + 1), below(n + 1);
    double maxAbove = -999999999, minBelow = 999999999;
    for (int d = to + 1; d <= n; ++d) {
        const double c = closes[d - 1];
        if (c > m[d]) maxAbove = std::max(maxAbove, above[d] = (c - m[d]) / (m[d] / 100));
        if (c < m[d]) minBelow = std::min(minBelow, below[d] = (c - m[d]) / (m[d] / 100));
    }
    double bestAbove = -1, bestBelow = -1;
    for (double level = minBelow - 1; level <= maxAbove + 1; level += 0.1) {
        int countAbove = 0, countBelow = 0;
        for (int d = to + 1; d <= n; ++d) {
            countAbove += vb::roundHalfEven(above[d], 1) == vb::roundHalfEven(level, 1);
            countBelow += vb::roundHalfEven(below[d], 1) == vb::roundHalfEven(level, 1);
        }
        if (countAbove > bestAbove) bestAbove = countAbove, r.up = level;
        if (countBelow > bestBelow) bestBelow = countBelow, r.down = level;
    }
    r.middle = m;
    r.upper.assign(n + 1, 0);
    r.lower.assign(n + 1, 0);
    for (int d = 1; d <= n; ++d) {
        r.upper[d] = m[d] / 100 * (r.up + 100);
        r.lower[d] = m[d] / 100 * (100 - r.down);
    }
    return r;
}

class Tovrin : public FamilyTest {
protected:
    bool calculate(double from, double to, int16_t onOff = 1) {
        for (auto* v : {&upper, &middle, &lower})
            v->assign(25001, 0);
        return families::ChannelByTovrinCalculation(*mf, onOff, "Channel by Tovrin", from, to, 70, upper,
                                                    middle, lower);
    }
    std::vector<double> upper, middle, lower;
};

TEST_F(Tovrin, WorkedChannelAgreesWithPlainLoops) {
    struct Case {
        std::vector<double> closes;
        int from, to;
    };
    const Case cases[] = {
        {{10, 11, 12, 11, 10, 9, 10, 12, 13, 12}, 1, 3},
        {wavy(90), 1, 12},
        {wavy(150), 3, 20},
    };
    for (const Case& c : cases) {
        setCloses(c.closes);
        ASSERT_TRUE(calculate(c.from, c.to));
        const TovrinReference r = reference(c.closes, c.from, c.to);
        const int n = static_cast<int>(c.closes.size());
        for (int d = 1; d <= n; ++d) {
            EXPECT_NEAR(middle[d], r.middle[d], 1e-9) << d;
            EXPECT_NEAR(upper[d], r.upper[d], 1e-9) << d;
            EXPECT_NEAR(lower[d], r.lower[d], 1e-9) << d;
        }
        // The day past the last keeps the unshifted spectrum.
        EXPECT_NEAR(middle[n + 1], r.middle[n + 1], 1e-9);
    }
}

TEST_F(Tovrin, SmallCaseByHand) {
    // Spans 1 to 3: lag round(1.5) = 2. Day 10: S = 12 + 12.5 + 12.333.. = 36.8333.., the ratio
    // makes it the close 12; after the shift that value stands on day 8.
    setCloses({10, 11, 12, 11, 10, 9, 10, 12, 13, 12});
    ASSERT_TRUE(calculate(1, 3));
    EXPECT_DOUBLE_EQ(middle[8], 12);
    const double ratio = (12 + 12.5 + 37.0 / 3) / 12;
    EXPECT_NEAR(middle[1], (12 + 11.5 + 11) / ratio, 1e-12); // day 3's sum, moved back 2 days
    EXPECT_EQ(shown, QStringList({"Channel by Tovrin calculation ..."}));
}

TEST_F(Tovrin, LagOfTheDefaultSpectrumIsEleven) {
    std::vector<double> line(200);
    for (size_t i = 0; i < line.size(); ++i)
        line[i] = double(i);
    EXPECT_EQ(families::MASpectrumLagShift(1, 42, line, 100), 11);
    EXPECT_EQ(line[31], 42);   // the first day moved
    EXPECT_EQ(line[100], 111); // the last day takes day 100 + 11
    EXPECT_EQ(line[101], 101); // past the last day: unshifted
    EXPECT_EQ(line[30], 30);   // below SpanTo - lag: untouched
}

TEST_F(Tovrin, FlatPricesGiveNoBinsAndLinesOnTheMiddle) {
    setCloses(std::vector<double>(60, 100));
    ASSERT_TRUE(calculate(1, 42));
    for (int d = 31; d <= 60; ++d)
        EXPECT_EQ(middle[d], 100) << d;
    EXPECT_EQ(middle[30], 0);
    EXPECT_EQ(upper[50], 100);
    EXPECT_EQ(lower[50], 100);
    const families::TovrinOffsets o =
        families::ChannelDistanceFrequencyCalculation(*mf, mf->CloseK, middle, 42, 60);
    EXPECT_EQ(o.bins, 0);
    EXPECT_EQ(o.up, 0);
    EXPECT_EQ(o.down, 0);
}

TEST_F(Tovrin, MostFrequentDistanceTiesGoToTheLowestLevel) {
    // Middle 100: two days 1 % above, two 2 % above, one 1 % below; the day not above counts in the
    // 0 bin of the upper histogram, the four days not below in the 0 bin of the lower one.
    setCloses({101, 101, 102, 102, 99});
    std::vector<double> m(25001, 100);
    const families::TovrinOffsets o = families::ChannelDistanceFrequencyCalculation(*mf, mf->CloseK, m, 0, 5);
    EXPECT_NEAR(o.up, 1, 1e-9);
    EXPECT_NEAR(o.down, 0, 1e-9);
    EXPECT_GE(o.bins, 50); // -2 .. 3 by 0.1
    // All days above: no bins at all.
    setCloses({101, 102, 103});
    const families::TovrinOffsets none =
        families::ChannelDistanceFrequencyCalculation(*mf, mf->CloseK, m, 0, 3);
    EXPECT_EQ(none.bins, 0);
    EXPECT_EQ(none.up, 0);
}

TEST_F(Tovrin, ShortFileLeavesTheMiddleAtZeroAndDrawsNothing) {
    setCloses(wavy(30));
    mf->ScreenMain.cls();
    const QImage before = mf->ScreenMain.image();
    ASSERT_TRUE(calculate(1, 42));
    for (int d = 0; d <= 30; ++d)
        EXPECT_EQ(middle[d], 0) << d;
    EXPECT_EQ(mf->ScreenMain.image(), before);
}

TEST_F(Tovrin, SettingsItCannotUseAreRefused) {
    setCloses(wavy(60));
    const double spans[][2] = {{0, 42}, {5, 3}, {1.5, 42}, {1, 30000}, {-1, 4}};
    for (const auto& s : spans) {
        shown.clear();
        EXPECT_FALSE(calculate(s[0], s[1])) << s[0] << " " << s[1];
        ASSERT_EQ(shown.size(), 2);
        EXPECT_TRUE(shown[1].startsWith("Channel by Tovrin calculation: the spans"))
            << shown[1].toStdString();
        EXPECT_EQ(middle[50], 0);
    }
    mf->CloseK[60] = 0;
    EXPECT_FALSE(calculate(1, 42));
    EXPECT_EQ(upper[50], 0);
}

TEST_F(Tovrin, ChartSwitchDecidesAndTheEntryRunsNoSystem) {
    setCloses(wavy(80));
    mf->ScreenMain.cls();
    const QImage before = mf->ScreenMain.image();
    mf->ChannelAnalyseByTovrinChartIndicatorOnOff = 0;
    mainframe::runFamily(*mf, "ChannelByTovrinMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(mf->ScreenMain.image(), before);
    mf->ChannelAnalyseByTovrinChartIndicatorOnOff = 1;
    mainframe::runFamily(*mf, "ChannelByTovrinMainControl");
    EXPECT_EQ(shown, QStringList({"Channel by Tovrin calculation ..."}));
    EXPECT_NE(mf->ScreenMain.image(), before);
    EXPECT_EQ(results().rows(), 1);
}

TEST_F(Tovrin, SystemEntersOnCrossingsOfTheLowerLineAndLeavesOnTheStops) {
    ASSERT_EQ(families::tovrinTradingSystems.size(), 1u);
    const TovrinTradingSystem& row = families::tovrinTradingSystems[0];
    EXPECT_FALSE(row.dispatched);
    const std::vector<double> closes = wavy(160);
    setCloses(closes);
    mf->MASpecNo1RunFrom = 1;
    mf->MASpecNo1RunTo = 10;
    ASSERT_TRUE(calculate(1, 10));
    // The rules on the channel's lower line, with the stops of +2 % and -2 %.
    std::vector<int> opens, exits;
    bool held = false;
    double entry = 0;
    const auto crossed = [&](int d) { return closes[d - 1] > lower[d] && closes[d - 2] <= lower[d - 1]; };
    for (int d = 11; d <= 160; ++d) {
        if (!held && (crossed(d) || crossed(d - 1))) {
            held = true;
            entry = closes[d - 1];
            opens.push_back(d);
        }
        const double gain = (closes[d - 1] - entry) / (entry / 100);
        if (held && (gain > 2 || gain < -2)) {
            held = false;
            exits.push_back(d);
        }
    }
    ASSERT_FALSE(opens.empty());
    ASSERT_FALSE(exits.empty());
    shown.clear();
    evaluation::runSystem(*mf, row);
    EXPECT_EQ(marked(mf->signalArrays.OpenLongBuySignal), opens);
    EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal), exits);
    EXPECT_EQ(systems(results()), QStringList({"ChannelByTovrinSTSLong"}));
    EXPECT_EQ(shown.mid(0, 2),
              QStringList({"ChannelByTovrinSTSLong calculation ...", "Channel by Tovrin calculation ..."}));
    EXPECT_EQ(shown.last(), "ChannelByTovrinSTSLong calculation, completed");
}

TEST_F(Tovrin, LongestFileExtendsPastTheArrays) {
    // 25,000 days and the longest spectrum reach 25,042 days: the working tables hold them.
    std::vector<double> closes(25000);
    for (size_t i = 0; i < closes.size(); ++i)
        closes[i] = 100 + 10 * std::sin(double(i) / 50);
    setCloses(closes);
    ASSERT_TRUE(calculate(1, 42));
    EXPECT_NEAR(middle[25000 - 11], closes.back(), 1e-9);
}

// The spectrum in one pass per day gives the bits of the simple averages summed span by span, for
// first spans of 1 and above, a single span, and days that are not a whole number of blocks: with
// every vector version, whose blocks of days leave a few days over (worked again in a block ending on
// the last day, or one by one where fewer days than a register holds are summed at all).
TEST(TovrinSpectrum, OnePassPerDayGivesTheAveragesSummedSpanBySpan) {
    std::vector<double> in = wavy(1100, 0.37);
    in[0] = 0;
    in[120] = 1e9; // one far-off close: the sums' rounding depends on their order
    in[700] = -3e8;
    struct Case {
        int from, to, last;
    };
    const Case cases[] = {{1, 42, 299}, {3, 20, 150}, {7, 7, 60},    {1, 1, 9},  {5, 12, 20}, {2, 40, 47},
                          {4, 30, 33},  {10, 14, 19}, {1, 42, 1099}, {6, 9, 44}, {1, 3, 5},   {2, 25, 56}};
    test_support::withEveryKernelVersion([&] {
        for (const Case c : cases) {
            std::vector<double> expected(size_t(c.last) + 1), average(size_t(c.last) + 1);
            for (int span = c.from; span <= c.to; ++span) {
                series::movingAverageSimple(span, c.last, average, std::span(in).first(size_t(c.last) + 1),
                                            1);
                for (int d = c.to; d <= c.last; ++d)
                    expected[size_t(d)] += average[size_t(d)];
            }
            // Days before the span's last are not written.
            std::vector<double> got(size_t(c.last) + 1, -7.5);
            families::MASpectrumSums(in, c.from, c.to, c.last, got);
            for (int d = 0; d <= c.last; ++d)
                ASSERT_EQ(got[size_t(d)], d < c.to ? -7.5 : expected[size_t(d)])
                    << c.from << ".." << c.to << " day " << d;
        }
    });
}

} // namespace
