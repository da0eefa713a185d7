/*
 * Checks the slope trend family against plain reference loops. plainSlope builds the expected
 * series: for each weighted average span in a range it adds one on every day that span's average
 * rose, then rescales so the highest day reads 100. The tests compare the calculation with it for
 * single calls, for many ranges inside one FamilyPass, and for series that start from values other
 * than zero. They also check flat and rising closes, empty and out-of-range spans, each slope
 * rule's boundaries, every trading system row against plainLongWalk, and the main control's two
 * switches.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/trend/slope_trend.h"
#include "family_fixture.h"
#include "plain_averages.h"
#include "platform/system.h"
#include <cmath>
#include <gtest/gtest.h>

using families::SlopeRule;
using families::SlopeTradingSystem;

namespace {

// The slope trend as a plain loop: rising counts added span by span to `start` on every day, then
// percent of the highest count.
std::vector<double> plainSlope(const std::vector<double>& c, int from, int to, int n, double start = 0) {
    // Every index starts at `start`, so the counts add to whatever the series held, as the
    // calculation does with a caller's series.
    std::vector<double> st(25001, start);
    for (int w = from; w <= to; ++w) {
        const auto avg = plainWeighted(c, w, n);
        // Below day w plainWeighted leaves 0, so at day w the average is compared with 0 and
        // counts as a rise whenever it is positive; flat closes of 25 over spans 3..7 therefore
        // count once each on days 3 to 7.
        for (int t = w; t <= n; ++t)
            if (avg[t] > avg[t - 1]) st[t] += 1;
    }
    // Dividing by hi / 100 maps the highest day to 100: a day with one rise when the peak is five
    // reads 1 / (5 / 100) = 20.
    double hi = *std::max_element(st.begin() + 1, st.begin() + n + 1);
    for (int t = 1; t <= n; ++t)
        st[t] = st[t] / (hi / 100);
    return st;
}

// Two sines of different periods plus a slight drift, so averages of different spans turn at
// different days; closes stay between about 50 and 70 plus the drift.
std::vector<double> wavy(int n) {
    std::vector<double> c;
    for (int i = 0; i < n; ++i)
        c.push_back(60 + 7 * std::sin(i / 5.0) + 3 * std::sin(i / 1.7) + 0.02 * i);
    return c;
}

class SlopeTrend : public FamilyTest {
protected:
    std::vector<double> st = std::vector<double>(25001, 0.0);
    void calc(double from, double to) {
        // Zeroing first makes each call match plainSlope's default start of 0.
        std::fill(st.begin(), st.end(), 0.0);
        families::SlopeTrendCalculation(*mf, 1, "Slope Trend Chart Indicator ", from, to, st, 0, 80, 0, 50, 0,
                                        20, 0, 0);
    }
    std::vector<int> opens() const { return marked(mf->signalArrays.OpenLongBuySignal); }
    std::vector<int> exits() const { return marked(mf->signalArrays.CloseLongSellSignal); }
};

TEST_F(SlopeTrend, AgreesWithAPlainLoopAndSmoothsIt) {
    setCloses(wavy(300));
    std::vector<double> c(mf->CloseK.begin(), mf->CloseK.end());
    calc(2, 9);
    const auto ref = plainSlope(c, 2, 9, 300);
    for (int t = 0; t <= 300; ++t)
        ASSERT_EQ(st[t], ref[t]) << t;
    // The smoothed series weighs today, the two days before and the third day back 1, 2, 2 and 1
    // over 6; it is checked from day 4, the first day with three earlier days.
    const auto s = families::slopeTrendSmoothed(*mf);
    for (int t = 4; t <= 300; ++t)
        ASSERT_EQ(s[t], (ref[t] + 2 * ref[t - 1] + 2 * ref[t - 2] + ref[t - 3]) / 6) << t;
    EXPECT_EQ(*std::max_element(st.begin(), st.end()), 100);
    // The status texts keep the name's trailing blank and the number's leading blank.
    EXPECT_EQ(shown.first(), "Slope Trend Chart Indicator  calculation ...");
    EXPECT_TRUE(shown.contains("Slope Trend Chart Indicator  WMA  2 calculation, completed"));
    EXPECT_EQ(shown.last(), "Slope Trend Chart Indicator  calculation, completed");
}

TEST_F(SlopeTrend, RangesThatShareSpansInAPassAgreeWithAPlainLoop) {
    // One pass: later ranges take the rises of spans counted by earlier ones, across the widest
    // shared span (64) and beyond it, and a history of another length counts every span anew.
    struct Case {
        int days, from, to;
    };
    const Case cases[] = {{300, 2, 9},   {300, 60, 70}, {300, 64, 64},  {300, 65, 66},
                          {300, 1, 64},  {300, 30, 80}, {300, 5, 5},    {250, 2, 12},
                          {250, 60, 70}, {300, 2, 12},  {300, 63, 100}, {120, 100, 119}};
    // The pass lives through the whole loop, so every case runs inside the same pass, including
    // those that change the history length.
    families::FamilyPass pass(*mf);
    for (const Case& k : cases) {
        setCloses(wavy(k.days));
        std::vector<double> c(mf->CloseK.begin(), mf->CloseK.end());
        calc(k.from, k.to);
        const auto ref = plainSlope(c, k.from, k.to, k.days);
        for (int t = 0; t <= k.days; ++t)
            ASSERT_EQ(st[t], ref[t]) << k.days << " " << k.from << ".." << k.to << " day " << t;
    }
}

TEST_F(SlopeTrend, CountsAddToWhatTheSeriesHeldSpanBySpan) {
    // A caller's series that does not start at zero takes each span's one in the order of the spans.
    setCloses(wavy(300));
    std::vector<double> c(mf->CloseK.begin(), mf->CloseK.end());
    // At 1e16 the spacing of doubles is 2, so adding a single 1 is rounded, and the result only
    // matches if the spans are added in plainSlope's order.
    for (const double start : {0.1, -3.0, 1e16}) {
        for (auto [from, to] : {std::pair{2, 9}, {60, 70}}) {
            std::fill(st.begin(), st.end(), start);
            families::SlopeTrendCalculation(*mf, 1, "Slope Trend Chart Indicator ", from, to, st, 0, 80, 0,
                                            50, 0, 20, 0, 0);
            const auto ref = plainSlope(c, from, to, 300, start);
            for (int t = 1; t <= 300; ++t)
                ASSERT_EQ(st[t], ref[t]) << start << " " << from << ".." << to << " day " << t;
        }
    }
}

TEST_F(SlopeTrend, FlatAndRisingClosesAndEmptyRanges) {
    // Flat closes: every span rises only at its own first day; those days read 100, the rest 0.
    setCloses(std::vector<double>(40, 25.0));
    calc(3, 7);
    for (int t = 1; t <= 40; ++t)
        EXPECT_EQ(st[t], t >= 3 && t <= 7 ? 100 : 0) << t;
    // Steadily rising closes: from the longest span on, every average rises.
    std::vector<double> up;
    for (int i = 1; i <= 40; ++i)
        up.push_back(10 + i);
    setCloses(up);
    calc(3, 7);
    for (int t = 8; t <= 40; ++t)
        EXPECT_EQ(st[t], 100) << t;
    EXPECT_EQ(st[3], 20); // one span of five at day 3
    // A range without a span: no rescaling, no completion text, no error.
    shown.clear();
    // From 9 to 4 no span runs.
    calc(9, 4);
    EXPECT_EQ(shown, QStringList{"Slope Trend Chart Indicator  calculation ..."});
    EXPECT_TRUE(std::all_of(st.begin(), st.end(), [](double v) { return v == 0; }));
}

TEST_F(SlopeTrend, SpansThatWouldIndexOutsideAreReported) {
    setCloses(wavy(60));
    // Starts of 0, -3 and 2.5, and an end of 30000 beyond the 25001 days, are each rejected with
    // exactly one beep, leaving the series at zero and no completion text.
    for (auto [from, to] : {std::pair{0.0, 5.0}, {-3.0, 5.0}, {2.5, 5.0}, {2.0, 30000.0}}) {
        const uint64_t beeps = platform::beepCount();
        shown.clear();
        calc(from, to);
        EXPECT_EQ(platform::beepCount(), beeps + 1) << from << " " << to;
        EXPECT_TRUE(std::all_of(st.begin(), st.end(), [](double v) { return v == 0; }));
        EXPECT_FALSE(shown.last().endsWith("calculation, completed"));
    }
}

TEST_F(SlopeTrend, RulesCompareExactlyAsWritten) {
    struct Case {
        SlopeRule rule;
        double before, now;
        bool holds;
    };
    // The pairs sit on each rule's boundary: UpThrough20 holds going from 20 to 20.5 but not from
    // 19 to 20, and DownTo1 holds going from 2 to 1 but not from 1 to 0.
    const Case cases[] = {
        {SlopeRule::UpThrough20, 20, 20.5, true}, {SlopeRule::UpThrough20, 19, 20, false},
        {SlopeRule::AtOrBelow20, 50, 20, true},   {SlopeRule::AtOrBelow20, 0, 20.1, false},
        {SlopeRule::OffTheTop, 100, 99, true},    {SlopeRule::OffTheTop, 99, 50, false},
        {SlopeRule::UpToTheTop, 98, 99, true},    {SlopeRule::UpToTheTop, 99, 100, false},
        {SlopeRule::UpThrough1, 1, 2, true},      {SlopeRule::UpThrough1, 1, 1, false},
        {SlopeRule::DownThrough99, 99, 98, true}, {SlopeRule::DownThrough50, 50, 50, false},
        {SlopeRule::DownThrough20, 25, 19, true}, {SlopeRule::DownTo1, 2, 1, true},
        {SlopeRule::DownTo1, 1, 0, false},        {SlopeRule::None, 0, 100, false},
    };
    for (const Case& c : cases) {
        // The rule is evaluated at index 1, so a[0] serves as the previous day.
        const double a[] = {c.before, c.now};
        EXPECT_EQ(families::slopeRuleHolds(c.rule, a, 1), c.holds)
            << int(c.rule) << " " << c.before << " -> " << c.now;
    }
}

TEST_F(SlopeTrend, EveryRowAgreesWithAPlainLoop) {
    setCloses(wavy(400));
    std::vector<double> c(mf->CloseK.begin(), mf->CloseK.end());
    int traded = 0;
    for (const SlopeTradingSystem& row : families::slopeTrendTradingSystems) {
        const auto& p = row.parameters;
        // The reference slope for each row uses that row's span range over all 400 days.
        const auto s = plainSlope(c, int(p.spanFrom), int(p.spanTo), 400);
        const auto anyExit = [&](int t) {
            return std::any_of(p.exits.begin(), p.exits.end(),
                               [&](SlopeRule r) { return families::slopeRuleHolds(r, s, t); });
        };
        // The reference walk starts at the row's firstBar, enters on the row's entry rule, exits
        // when any of its exit rules holds, then applies its profit stop and stop loss.
        const PlainMarks m = plainLongWalk(
            c, p.firstBar, 400, [&](int t) { return families::slopeRuleHolds(p.entry, s, t); }, anyExit,
            p.profitStopOn, p.profitStop, p.stopLossOn, p.stopLoss);
        const std::vector<int>& o = m.opens;
        const std::vector<int>& x = m.exits;
        evaluation::runSystem(*mf, row);
        EXPECT_EQ(opens(), o) << row.SystemName;
        EXPECT_EQ(exits(), x) << row.SystemName;
        traded += !o.empty();
        EXPECT_TRUE(shown.contains("Slope Trend STS  calculation ..."));
    }
    // Five rows must open a position on this series, so the comparisons cannot all pass on empty
    // lists.
    EXPECT_EQ(traded, 5);
}

TEST_F(SlopeTrend, SwitchesAndDispatch) {
    setCloses(wavy(120));
    // With both switches off the main control shows nothing.
    mf->TrendSlopeChartIndicatorOnOff = 0;
    mf->TrendSlopeSTSOnOff = 0;
    mf->ScreenIndicator.cls();
    const QImage blank = mf->ScreenIndicator.image();
    mainframe::runFamily(*mf, "SlopeTrendMainControl");
    EXPECT_TRUE(shown.isEmpty());
    // Systems on, chart off: the systems still compute their slope.
    mf->TrendSlopeSTSOnOff = 1;
    mainframe::runFamily(*mf, "SlopeTrendMainControl");
    // With only the systems switch on, the results hold these two rows, and the indicator screen
    // stays blank.
    EXPECT_EQ(systems(results()), (QStringList{"SlopeTrendSTSLong2", "SlopeTrendSTSLong3"}));
    EXPECT_EQ(mf->ScreenIndicator.image(), blank);
    // Chart on: the lines are drawn.
    mf->TrendSlopeSTSOnOff = 0;
    mf->TrendSlopeChartIndicatorOnOff = 1;
    mainframe::runFamily(*mf, "SlopeTrendMainControl");
    EXPECT_NE(mf->ScreenIndicator.image(), blank);
    // After rescaling, the chart series peaks at exactly 100.
    EXPECT_EQ(*std::max_element(families::slopeTrendChartSeries(*mf).begin(),
                                families::slopeTrendChartSeries(*mf).end()),
              100);
}

} // namespace
