/*
 * Tests the optimal tracking filter family. The filter is an adaptive smoothing of the bar
 * midpoint whose weight follows the ratio of smoothed midpoint change to smoothed range. Around it
 * sits a four-line channel set a multiple of the close-minus-filter deviation away, and the family
 * also has live trading rows and a dynamic signal generator. The fixture's calculate clears the
 * filter and runs the calculation from day 1 on HighK and LowK with the chart title and the given
 * channel factors, while referenceFilter and referenceDeviation redo the arithmetic in plain loops
 * for exact comparison. Other tests go through the chart, the main control and the dynamic hook,
 * checking messages, screens, pool rows and marks. One test checks that the system reuses a chart
 * filter only from its own pass.
 */
#include "../momentum/momentum_fixture.h"
#include "analysis/control/main_control.h"
#include "analysis/families/research/optimal_tracking_filter.h"
#include "analysis/run/run_scope.h"
#include "platform/system.h"
#include <gtest/gtest.h>

using families::OTFDynamicMark;
using families::OTFTradingSystem;

namespace {

// Every chart message and the error text begin with this title.
const QString kChart = "Optimal Tracking Filter Chart Indicator";

// The four channel factors.
struct Factors {
    // The defaults place channels one and two deviations above and below the filter.
    double u1 = 1, u2 = 2, l1 = 1, l2 = 2;
};

// calculate fills the filter, and the channel is read afterwards through
// optimalTrackingFilterChannel.
class OptimalTrackingFilter : public MomentumTest {
protected:
    std::vector<double> filter = std::vector<double>(families::kSeriesSize);
    // All five draw arguments take the same value, and the default 0 computes without drawing.
    void calculate(Factors f = {}, int16_t draw = 0) {
        std::fill(filter.begin(), filter.end(), 0.0);
        families::OptimalTrackingFilterCalculation(*mf, 1, kChart, mf->HighK, mf->LowK, f.u1, f.u2, f.l1,
                                                   f.l2, filter, draw, draw, draw, draw, draw);
    }
    // The filter by a plain loop.
    std::vector<double> referenceFilter(int n) const {
        // p is the bar midpoint. From day 2, v1 smooths its daily change and v2 the daily range,
        // each carrying 0.8 of the day before. lambda starts at 0 and keeps its last value on any
        // day where v2 is 0, so a file without range gives alpha 0 and a filter stuck at 0. alpha
        // rises toward 1 with lambda: lambda 3 gives (-9 + √(81 + 144))/8 = 0.75, moving the
        // filter three quarters of the way to the midpoint.
        std::vector<double> p(size_t(n) + 1, 0.0), v1 = p, v2 = p, f = p;
        for (int i = 1; i <= n; ++i)
            p[size_t(i)] = (mf->HighK[size_t(i)] + mf->LowK[size_t(i)]) / 2;
        double lambda = 0;
        for (int i = 2; i <= n; ++i) {
            const size_t d = size_t(i);
            v1[d] = 0.2 * (p[d] - p[d - 1]) + 0.8 * v1[d - 1];
            v2[d] = 0.1 * (mf->HighK[d] - mf->LowK[d]) + 0.8 * v2[d - 1];
            if (v2[d] != 0) lambda = std::abs(v1[d] / v2[d]);
            const double alpha =
                (-(lambda * lambda) + std::sqrt(lambda * lambda * (lambda * lambda) + 16 * lambda * lambda)) /
                8;
            f[d] = alpha * p[d] + (1 - alpha) * f[d - 1];
        }
        return f;
    }
    // The sample standard deviation of close minus filter over days 50..n.
    double referenceDeviation(const std::vector<double>& f, int n) const {
        // Uses the sum and the sum of squares with count - 1, starting on day 50. With fewer than
        // two such days it returns 0, which is why short files get no deviation.
        double count = 0, sum = 0, squares = 0;
        for (int i = 50; i <= n; ++i) {
            const double d = mf->CloseK[size_t(i)] - f[size_t(i)];
            count += 1;
            sum += d;
            squares += d * d;
        }
        return count < 2 ? 0 : std::sqrt((squares - sum * sum / count) / (count - 1));
    }
    void run(const char* name) { runRow(families::otfTradingSystems, name); }
};

TEST_F(OptimalTrackingFilter, FilterDeviationAndChannelAgreeWithPlainLoops) {
    const int n = 200;
    setBars(wavyBars(n));
    const std::vector<double> f = referenceFilter(n);
    const double sd = referenceDeviation(f, n);
    ASSERT_GT(sd, 0);
    // The drawn width with 20 % free space: 240 days; the channel runs on flat after day 200.
    for (const Factors factors : {Factors{}, Factors{-1.5, 0, 3, -2}}) {
        calculate(factors);
        for (int d = 0; d <= n; ++d)
            ASSERT_EQ(filter[size_t(d)], f[size_t(d)]) << d;
        const families::OTFChannel c = families::optimalTrackingFilterChannel(*mf);
        EXPECT_EQ(c.sd, sd);
        // 241 entries cover days 0..240 of the drawn width.
        ASSERT_EQ(c.U1.size(), 241u);
        for (int d = 50; d <= 240; ++d) {
            // Past day 200 the channel repeats day 200's filter.
            const size_t at = size_t(std::min(d, n));
            ASSERT_EQ(c.U1[size_t(d)], f[at] + std::abs(sd * factors.u1)) << d;
            ASSERT_EQ(c.U2[size_t(d)], f[at] + std::abs(sd * factors.u2)) << d;
            ASSERT_EQ(c.L1[size_t(d)], f[at] - std::abs(sd * factors.l1)) << d;
            ASSERT_EQ(c.L2[size_t(d)], f[at] - std::abs(sd * factors.l2)) << d;
        }
        // Before day 50 there is no band around the filter: U1 and L2 cancel there.
        for (int d = 0; d < 50; ++d)
            ASSERT_EQ(c.U1[size_t(d)] + c.L2[size_t(d)], 0) << d;
    }
    EXPECT_EQ(shown.first(), kChart + " calculation ...");
    EXPECT_EQ(shown.last(), kChart + " calculation, competed");
}

TEST_F(OptimalTrackingFilter, DaysWithoutRangeKeepTheFilterAtZero) {
    const int n = 120;
    setCloses(wavyCloses(n)); // high = low every day
    // With no range v2 stays 0, so lambda and alpha stay 0 and the filter never moves off 0.
    calculate();
    const families::OTFChannel c = families::optimalTrackingFilterChannel(*mf);
    for (int d = 0; d <= n; ++d)
        ASSERT_EQ(filter[size_t(d)], 0) << d;
    // The deviation is then that of the closes themselves from day 50 on. The default factors put
    // U1 one deviation above 0 and L2 two deviations below.
    EXPECT_EQ(c.sd, referenceDeviation(std::vector<double>(size_t(n) + 1, 0.0), n));
    EXPECT_EQ(c.U1[100], c.sd);
    EXPECT_EQ(c.L2[100], -2 * c.sd);
}

TEST_F(OptimalTrackingFilter, ShortFilesAndTheRightEdge) {
    struct Case {
        int days;
        int16_t rightEdge;
        size_t channelDays; // days 0..drawn width
    };
    // The drawn width is the day count plus the free-space percentage. 45 days at 20 % give a
    // width of 54, so days 0..54 make 55 entries; 40 days give 48 and 49 entries; 80 days with no
    // free space give 81 entries.
    for (const Case c : {Case{45, 20, 55}, Case{40, 20, 49}, Case{80, 0, 81}}) {
        SCOPED_TRACE(c.days);
        setBars(wavyBars(c.days));
        mf->RightEdgeFreeSpace = c.rightEdge;
        calculate();
        const families::OTFChannel channel = families::optimalTrackingFilterChannel(*mf);
        ASSERT_EQ(channel.U1.size(), c.channelDays);
        if (c.days < 50) {
            // No deviation, and the channel copies day N, which its loop never set.
            EXPECT_EQ(channel.sd, 0);
            for (size_t d = 0; d < c.channelDays; ++d)
                EXPECT_EQ(channel.U1[d] + channel.U2[d] + channel.L1[d] + channel.L2[d], 0) << d;
        } else {
            // Factor 1 puts U1 one deviation above the filter.
            EXPECT_EQ(channel.U1[80], filter[80] + channel.sd);
        }
    }
}

TEST_F(OptimalTrackingFilter, DrawnWidthPastTheSeriesIsReportedBeforeTheChannel) {
    // This is the last usable day. With 20 % free space the drawn width runs past the series,
    // which the chart reports and beeps on before building the channel.
    const int n = families::kSeriesSize - 1;
    setBars(wavyBars(n));
    mf->OptimalTrackingFilterChartIndicatorOnOff = 1;
    clearScreens();
    const uint64_t beeps = platform::beepCount();
    families::OptimalTrackingFilterChart(*mf);
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(shown.last(), kChart + ". Error in Optimal Tracking Fitler Calculation");
    EXPECT_FALSE(shown.contains(kChart + " calculation, competed"));
    EXPECT_TRUE(blank(mf->ScreenMain));
    // Without free space the width is the last day: the same filter, and the channel is drawn.
    mf->RightEdgeFreeSpace = 0;
    calculate();
    EXPECT_EQ(shown.last(), kChart + " calculation, competed");
    // The width equals the last day, n, so the channel holds kSeriesSize entries, days 0..n.
    EXPECT_EQ(families::optimalTrackingFilterChannel(*mf).U1.size(), size_t(families::kSeriesSize));
    const std::vector<double> f = referenceFilter(n);
    for (int d : {2, 50, 12345, n})
        EXPECT_EQ(filter[size_t(d)], f[size_t(d)]) << d;
}

TEST_F(OptimalTrackingFilter, SwitchesOfTheChartPartAndTheDispatcher) {
    setBars(wavyBars(150));
    mf->WritePoolLogOnOff = 1;
    mf->DrawStaticTradingSignalsOnOff = 0;
    mf->DrawEquityLineOnOff = 0;
    clearScreens();
    // With every switch off the main control says nothing and draws nothing.
    mainframe::runFamily(*mf, "OptimalTrackingFilterMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenMain));

    // Chart off, system on: no chart message, the system's weighted average drawn, its row written.
    mf->OTFStaticTradingSystemOnOff = 1;
    mainframe::runFamily(*mf, "OptimalTrackingFilterMainControl");
    EXPECT_FALSE(shown.contains(kChart + " calculation ..."));
    EXPECT_TRUE(shown.contains("Optimal Tracking Filter Static Trading System calculation, competed"));
    EXPECT_TRUE(shown.contains("Moving Average Weighted calculation, completed"));
    EXPECT_FALSE(blank(mf->ScreenMain));
    EXPECT_EQ(systems(pool()), QStringList({"OTFLong2STS"}));

    // Chart on, every draw switch off (or not exactly 1): the messages, nothing drawn.
    mf->OTFStaticTradingSystemOnOff = 0;
    mf->OptimalTrackingFilterChartIndicatorOnOff = 1;
    // 2 counts as off, just like 0: only the start and completion messages appear.
    for (int16_t value : {0, 2}) {
        for (int16_t* s : {&mf->DrawOTFOnOff, &mf->DrawOTFUpperChannel1OnOff, &mf->DrawOTFUpperChannel2OnOff,
                           &mf->DrawOTFLowerChannel1OnOff, &mf->DrawOTFLowerChannel2OnOff})
            *s = value;
        shown.clear();
        clearScreens();
        mainframe::runFamily(*mf, "OptimalTrackingFilterMainControl");
        EXPECT_EQ(shown, QStringList({kChart + " calculation ...", kChart + " calculation, competed"}));
        EXPECT_TRUE(blank(mf->ScreenMain));
    }
    // Each channel line alone draws (the filter's QBColor 15 is the screen's own white).
    std::vector<QImage> images;
    // Each switch is set alone and reset afterwards, so each image holds one channel line.
    for (int16_t* s : {&mf->DrawOTFUpperChannel1OnOff, &mf->DrawOTFUpperChannel2OnOff,
                       &mf->DrawOTFLowerChannel1OnOff, &mf->DrawOTFLowerChannel2OnOff}) {
        *s = 1;
        clearScreens();
        families::OptimalTrackingFilterChart(*mf);
        EXPECT_FALSE(blank(mf->ScreenMain)) << images.size();
        images.push_back(mf->ScreenMain.image());
        *s = 0;
    }
    EXPECT_NE(images[0], images[1]);
    EXPECT_NE(images[1], images[2]);
    EXPECT_NE(images[2], images[3]);
}

// The system takes the chart's filter only in the pass that made it: after a chart of other prices
// in a pass before, it trades its own filter, as it does without any chart.
TEST_F(OptimalTrackingFilter, TheSystemTakesTheChartFilterOfItsOwnPassOnly) {
    mf->DrawStaticTradingSignalsOnOff = 0;
    mf->DrawEquityLineOnOff = 0;
    mf->OTFStaticTradingSystemOnOff = 1;
    loadFile(wavyBars(300));
    // runFamilySystems runs only the systems. These marks are the baseline of the system trading
    // its own filter.
    mainframe::runFamilySystems(*mf, "OptimalTrackingFilterMainControl");
    const std::vector<int> aloneOpens = opens(), aloneExits = exits();
    ASSERT_FALSE(aloneOpens.empty());

    mf->OptimalTrackingFilterChartIndicatorOnOff = 1;
    mf->OTFStaticTradingSystemOnOff = 0;
    loadFile(liftedWavyBars(300)); // as many days, other prices
    // This chart pass leaves a filter of the lifted prices behind.
    mainframe::runFamily(*mf, "OptimalTrackingFilterMainControl");
    mf->OTFStaticTradingSystemOnOff = 1;
    loadFile(wavyBars(300));
    // A later systems-only pass on the original prices must not pick up that filter, so its marks
    // must equal the baseline.
    mainframe::runFamilySystems(*mf, "OptimalTrackingFilterMainControl");
    EXPECT_EQ(opens(), aloneOpens);
    EXPECT_EQ(exits(), aloneExits);
    // In the chart's own pass it trades the chart's filter of the same prices: the same days.
    mainframe::runFamily(*mf, "OptimalTrackingFilterMainControl");
    EXPECT_EQ(opens(), aloneOpens);
    EXPECT_EQ(exits(), aloneExits);
}

TEST_F(OptimalTrackingFilter, LiveSystemBuysTurnsBelowTheAverageWithStops) {
    const int n = 400;
    setBars(wavyBars(n));
    const std::vector<double> f = referenceFilter(n);
    const std::vector<double> a = referenceWma(f, n, 5);
    // From day 51 the walk opens when the filter turns up while still below its 5-day weighted
    // average, and exits when the filter turns down. Stops sit at +2 and -1 percent.
    const ReferenceMarks want = referenceWalk(
        mf->CloseK, 51, n,
        [&](int i) { return f[size_t(i)] > f[size_t(i - 1)] && f[size_t(i)] < a[size_t(i)]; },
        [&](int i) { return f[size_t(i)] < f[size_t(i - 1)]; }, {{true, 2}, {false, -1}});
    ASSERT_GE(want.opens.size(), 3u);
    run("OTFLong2STS");
    EXPECT_EQ(opens(), want.opens);
    EXPECT_EQ(exits(), want.exits);
    EXPECT_EQ(shown.first(), "OTFLong2STS calculation ...");
    EXPECT_EQ(shown.last(), "OTFLong2STS calculation, completed");
    EXPECT_TRUE(shown.contains("Optimal Tracking Filter Static Trading System calculation ..."));
}

TEST_F(OptimalTrackingFilter, CrossingSystemsAndTheEmptySystemThatNothingRuns) {
    const int n = 300;
    setCloses(risingWavyCloses(n, 0.02));
    // An 8-day weighted average of the closes drives both crossing rows.
    mf->OTFSTSMAWFilterTimeSpan = 8;
    const std::vector<double>& c = mf->CloseK;
    const std::vector<double> a = referenceWma(c, n, 8);
    const auto marks = [&](auto entry, auto exit) {
        ReferenceMarks m;
        // Crossing rows list every entry and exit from day 26 on, without holding a position.
        for (int i = 26; i <= n; ++i) {
            if (entry(i)) m.opens.push_back(i);
            if (exit(i)) m.exits.push_back(i);
        }
        return m;
    };
    const auto at = [&](int i) {
        return std::pair{c[size_t(i)] - a[size_t(i)], c[size_t(i - 1)] - a[size_t(i - 1)]};
    };
    const std::pair<const char*, ReferenceMarks> table[] = {
        {"OTFMAWFilterCrossSystem", marks(
                                        [&](int i) {
                                            auto [t, y] = at(i);
                                            return t >= 0 && y < 0;
                                        },
                                        [&](int i) {
                                            auto [t, y] = at(i);
                                            return t < 0 && y >= 0;
                                        })},
        {"OTFMAWFilterCrossSystemInverted", marks(
                                                [&](int i) {
                                                    auto [t, y] = at(i);
                                                    return t <= 0 && y > 0;
                                                },
                                                [&](int i) {
                                                    auto [t, y] = at(i);
                                                    return t > 0 && y <= 0;
                                                })},
    };
    for (const auto& [name, want] : table) {
        SCOPED_TRACE(name);
        run(name);
        EXPECT_EQ(opens(), want.opens);
        EXPECT_EQ(exits(), want.exits);
        EXPECT_GE(want.opens.size(), 3u);
    }
    shown.clear();
    // Pool logging is on, so any run of the empty row would add a row; the count must not change.
    mf->WritePoolLogOnOff = 1;
    const int rows = pool().rows();
    run("OTFEmptySystem");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(pool().rows(), rows);
    // Of all rows, only OTFLong2STS is flagged dispatched.
    for (const OTFTradingSystem& row : families::otfTradingSystems)
        EXPECT_EQ(row.dispatched, std::string(row.SystemName) == "OTFLong2STS") << row.SystemName;
}

TEST_F(OptimalTrackingFilter, DynamicTestEmptiesTheResultGridOutsideARunOnly) {
    const int n = 150;
    setBars(wavyBars(n));
    results().setRows(3);
    // With OTFDynamicTradingSys1OnOff off, the hook leaves the grid's 3 rows alone and says
    // nothing.
    families::OTFDynamicTradingSystemHook(*mf);
    EXPECT_EQ(results().rows(), 3);
    EXPECT_TRUE(shown.isEmpty());

    // While a run is in progress the test is refused and the grid keeps the file's rows.
    mf->OTFDynamicTradingSys1OnOff = 1;
    {
        // RunScope marks a run in progress for as long as it lives. The hook must refuse inside it
        // and draw nothing.
        const mainframe::RunScope running(*mf);
        clearScreens();
        families::OTFDynamicTradingSystemHook(*mf);
    }
    EXPECT_EQ(results().rows(), 3);
    EXPECT_EQ(shown.last(), mainframe::runRefusedText());
    EXPECT_TRUE(blank(mf->ScreenMain));

    shown.clear();
    families::OTFDynamicTradingSystemHook(*mf);
    // Outside a run the test empties the grid down to one row, draws, and reports its combination.
    EXPECT_EQ(results().rows(), 1);
    EXPECT_FALSE(blank(mf->ScreenMain));
    EXPECT_TRUE(shown.contains("OTF DTS 1 calculation, completed"));
    EXPECT_EQ(shown.last(), "Test of Combination No : 1");
    // A positive average never crosses above the zero comparison series: every listed day is avoided.
    const std::span<const OTFDynamicMark> marks = families::otfDynamicSignalMarks(*mf);
    for (int d = 0; d < int(marks.size()); ++d)
        ASSERT_EQ(marks[size_t(d)], d >= 75 && d <= n ? OTFDynamicMark::Avoid : OTFDynamicMark::Empty) << d;
}

TEST_F(OptimalTrackingFilter, DynamicGeneratorEntersOnACrossAndTrailsThreePercentBelowThePeak) {
    const int n = 100;
    setCloses(std::vector<double>(size_t(n), 100)); // every open 100
    // a lies below b on every day except those set below.
    std::vector<double> a(size_t(n) + 1, 90.0), b(size_t(n) + 1, 100.0);
    a[80] = 101;   // crosses above: entry, executed at the open of day 81 (100)
    a[81] = 105;   // the execution day is not tested
    a[82] = 110;   // the new peak
    a[83] = 107;   // -2.7 %
    // The trailing stop is measured from a's peak of 110: 110 · 0.97 = 106.7, so 107 holds. 106.6
    // falls below it, signalling the sale on day 84, which executes on day 85.
    a[84] = 106.6; // -3.09 %: the trailing stop
    a[85] = 100;
    const std::span<const OTFDynamicMark> marks =
        families::OTFDynamicSignalGenerator(*mf, 75, n, a, b, mf->HighK, "OTF-DTS-1 = 1", 1);
    std::vector<QString> texts;
    for (int d = 78; d <= 87; ++d)
        texts.push_back(families::otfDynamicMarkText(marks[size_t(d)]));
    const std::vector<QString> want = {"AVOID",
                                       "AVOID",
                                       "OpenLongBuySignal",
                                       "OpenLongBuyExecute",
                                       "HoldLongPosition",
                                       "HoldLongPosition",
                                       "CloseLongSellSignal",
                                       "CloseLongSellExecute",
                                       "AVOID",
                                       "AVOID"};
    EXPECT_EQ(texts, want);
    // Marks cover days 75..n only, so day 74 and day n + 1 stay Empty.
    EXPECT_EQ(marks[74], OTFDynamicMark::Empty);
    EXPECT_EQ(marks[size_t(n) + 1], OTFDynamicMark::Empty);
}

} // namespace
