/*
 * Tests the Tovrinscher mode indicator family, which builds four series. The line is a running
 * count of up closes minus down closes. The average is a simple moving average of the line over a
 * span. The smoothed series is a four-day smoothing of the line, and the histogram is line minus
 * average. The fixture's calculate clears the three output series and runs the calculation from
 * day 1, while reference rebuilds the same series with plain loops so results can be compared
 * exactly. Further tests drive the chart and main control through the frame's switches and check
 * screens, messages and beeps. The last tests run each row of tviTradingSystems and compare its
 * open and exit days with a reference walk over the same crossings.
 */
#include "../momentum/momentum_fixture.h"
#include "analysis/control/main_control.h"
#include "analysis/families/research/mode_index.h"
#include "platform/system.h"
#include <gtest/gtest.h>

using families::TVITradingSystem;

namespace {

// Fixture whose three series are sized to kSeriesSize, so a day number indexes the same day as in
// the frame's price series.
class ModeIndex : public MomentumTest {
protected:
    std::vector<double> line = std::vector<double>(families::kSeriesSize),
                        smoothed = std::vector<double>(families::kSeriesSize),
                        average = std::vector<double>(families::kSeriesSize);
    // Zeroes all three outputs first, so a day the calculation skips reads 0, as it does in the
    // reference. The same draw value goes into all four trailing arguments, and the default 0
    // computes without drawing.
    void calculate(double span, int16_t draw = 0) {
        std::fill(line.begin(), line.end(), 0.0);
        std::fill(smoothed.begin(), smoothed.end(), 0.0);
        std::fill(average.begin(), average.end(), 0.0);
        families::TovrinscherModeIndicatorCalculation(*mf, 1, span, line, smoothed, average, draw, draw, draw,
                                                      draw);
    }
    // The three series by plain loops.
    struct Reference {
        std::vector<double> line, average, smoothed;
    };
    // The line is 0 on day 1 and then adds 1 for a higher close and subtracts 1 for a lower one,
    // with no change on equal closes. The average of the last span line values starts on day span
    // and stays 0 before it. When span exceeds n the average stays 0 throughout, which the span-31
    // test relies on.
    Reference reference(int n, int span) const {
        Reference r;
        r.line.assign(size_t(n) + 1, 0.0);
        for (int i = 2; i <= n; ++i) {
            const double c = mf->CloseK[size_t(i)], b = mf->CloseK[size_t(i - 1)];
            r.line[size_t(i)] = r.line[size_t(i - 1)] + (c > b ? 1 : 0) - (c < b ? 1 : 0);
        }
        r.average.assign(size_t(n) + 1, 0.0);
        for (int x = span; x <= n; ++x) {
            double sum = 0;
            for (int k = x - span + 1; k <= x; ++k)
                sum += r.line[size_t(k)];
            r.average[size_t(x)] = sum / span;
        }
        r.smoothed = referenceSmooth(r.line, 4, n);
        return r;
    }
};

TEST_F(ModeIndex, WorkedSeriesByHand) {
    // Up, flat, down, up, up, down, flat, up, up.
    setCloses({10, 11, 11, 10, 12, 13, 12, 12, 14, 15});
    calculate(3);
    // Counting starts on day 2: day 2 rises to 1, day 4 falls back to 0 and day 10 ends at 3. Day
    // 0 is unused and stays 0.
    const std::vector<double> wantLine = {0, 0, 1, 1, 0, 1, 2, 1, 1, 2, 3};
    // With span 3, day 3 averages days 1..3 as (0 + 1 + 1)/3 = 2/3, and day 10 averages 1, 2 and 3
    // to 2. Days before 3 stay 0.
    const std::vector<double> wantAverage = {0, 0,       0,       2.0 / 3, 2.0 / 3, 2.0 / 3,
                                             1, 4.0 / 3, 4.0 / 3, 4.0 / 3, 2};
    // Days 0..3 stay 0. From day 4 each wanted value weighs the line's last four days 1, 2, 2, 1
    // over 6; for example, day 7 is (1 + 2·2 + 2·1 + 0)/6 = 7/6.
    const std::vector<double> wantSmoothed = {0,       0,       0,       0,       4.0 / 6, 4.0 / 6,
                                              5.0 / 6, 7.0 / 6, 8.0 / 6, 8.0 / 6, 10.0 / 6};
    for (int d = 0; d <= 10; ++d) {
        EXPECT_EQ(line[size_t(d)], wantLine[size_t(d)]) << d;
        EXPECT_EQ(average[size_t(d)], wantAverage[size_t(d)]) << d;
        EXPECT_EQ(smoothed[size_t(d)], wantSmoothed[size_t(d)]) << d;
    }
    // Line minus average; its largest size is 1 (days 2, 6 and 10), so days 1 and 2 become 1 and -1.
    const std::span<const double> h = families::tovrinscherModeIndexHistogram(*mf);
    const std::vector<double> wantHistogram = {
        0, 1, -1, 1 - 2.0 / 3, 0 - 2.0 / 3, 1 - 2.0 / 3, 1, 1 - 4.0 / 3, 1 - 4.0 / 3, 2 - 4.0 / 3, 1};
    for (int d = 1; d <= 10; ++d)
        EXPECT_EQ(h[size_t(d)], wantHistogram[size_t(d)]) << d;
    // The smoothing reports its own completion between the indicator's start and end messages.
    EXPECT_EQ(shown.first(), "Tovrinscher Mode Indicator caclulation ...");
    EXPECT_TRUE(shown.contains("Smooth Function calculation, completed"));
    EXPECT_EQ(shown.last(), "Tovrinscher Mode Indicator caclulation, completed");
}

TEST_F(ModeIndex, SeriesAgreeWithPlainLoopsAndKnownShapes) {
    // Span 1 makes the average equal the line, while span 28 leaves days 1..27 of the average at
    // 0.
    setCloses(wavyCloses(120));
    for (int span : {1, 5, 28}) {
        calculate(span);
        const Reference r = reference(120, span);
        for (int d = 0; d <= 120; ++d) {
            ASSERT_EQ(line[size_t(d)], r.line[size_t(d)]) << span << " " << d;
            ASSERT_EQ(average[size_t(d)], r.average[size_t(d)]) << span << " " << d;
            ASSERT_EQ(smoothed[size_t(d)], r.smoothed[size_t(d)]) << span << " " << d;
        }
    }
    // A strictly rising file counts every day after the first.
    std::vector<double> rising;
    for (int i = 1; i <= 40; ++i)
        rising.push_back(50 + 0.5 * i);
    setCloses(rising);
    calculate(28);
    for (int i = 1; i <= 40; ++i)
        EXPECT_EQ(line[size_t(i)], i - 1) << i;
    // Constant closes leave every series and the histogram's scale marks at 0.
    setCloses(std::vector<double>(40, 20));
    calculate(5);
    // With a zero line and a zero average the histogram's largest size is 0, so the day 1 and day
    // 2 marks are 0 as well.
    const std::span<const double> h = families::tovrinscherModeIndexHistogram(*mf);
    for (int d = 0; d <= 40; ++d)
        EXPECT_EQ(std::abs(line[size_t(d)]) + std::abs(average[size_t(d)]) + std::abs(smoothed[size_t(d)]) +
                      std::abs(h[size_t(d)]),
                  0)
            << d;
}

TEST_F(ModeIndex, SpanLongerThanTheDataLeavesTheAverageEmptyAndDrawsNeitherItNorTheHistogram) {
    setCloses(wavyCloses(30));
    // Only the line and smoothed switches are turned off here, so blank screens show that a span
    // of 31 on 30 days draws neither the average nor the histogram.
    mf->TovrinscherModeIndexChartIndicatorOnOff = 1;
    mf->TVITimeSpan = 31;
    mf->DrawTVIOnOff = 0;
    mf->DrawTVISpeicalSmoothedOnOff = 0;
    clearScreens();
    families::TovrinscherModeIndexChart(*mf);
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    EXPECT_TRUE(blank(mf->ScreenIndicator2));
    calculate(31);
    // Span 1 is used only for the reference line, which does not depend on span. The span-31
    // average stays 0, so from day 3 on the histogram equals the line itself.
    const Reference r = reference(30, 1);
    const std::span<const double> h = families::tovrinscherModeIndexHistogram(*mf);
    double m = 0;
    for (int d = 1; d <= 30; ++d) {
        EXPECT_EQ(average[size_t(d)], 0) << d;
        m = std::max(m, std::abs(r.line[size_t(d)]));
        if (d > 2) {
            EXPECT_EQ(h[size_t(d)], r.line[size_t(d)]) << d;
        }
    }
    // The largest size is taken over days 1..N before the marks are written.
    EXPECT_EQ(h[1], m);
    EXPECT_EQ(h[2], -m);
}

TEST_F(ModeIndex, DrawSwitchesActOnlyAtOne) {
    setCloses(wavyCloses(80));
    mf->TovrinscherModeIndexChartIndicatorOnOff = 1;
    // 2 counts as neither on nor off for drawing: with every switch at 2 the calculation still
    // completes, but both screens stay blank.
    for (int16_t* s : {&mf->DrawTVIOnOff, &mf->DrawTVIMAOnOff, &mf->DrawTVISpeicalSmoothedOnOff,
                       &mf->DrawTVIHistogramOnOff})
        *s = 2;
    clearScreens();
    families::TovrinscherModeIndexChart(*mf);
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    EXPECT_TRUE(blank(mf->ScreenIndicator2));
    EXPECT_EQ(shown.last(), "Tovrinscher Mode Indicator caclulation, completed");
    // Each line alone draws something of its own on ScreenIndicator; the histogram on ScreenIndicator2.
    std::vector<QImage> images;
    // Each switch is set to 1 alone and reset to 0 afterwards, so each stored image holds one
    // series only.
    for (int16_t* s : {&mf->DrawTVIOnOff, &mf->DrawTVIMAOnOff, &mf->DrawTVISpeicalSmoothedOnOff}) {
        *s = 1;
        clearScreens();
        families::TovrinscherModeIndexChart(*mf);
        EXPECT_FALSE(blank(mf->ScreenIndicator));
        EXPECT_TRUE(blank(mf->ScreenIndicator2));
        images.push_back(mf->ScreenIndicator.image());
        *s = 0;
    }
    EXPECT_NE(images[0], images[1]);
    EXPECT_NE(images[1], images[2]);
    // The three line switches are back at 0 here, so only the histogram can draw.
    mf->DrawTVIHistogramOnOff = 1;
    clearScreens();
    families::TovrinscherModeIndexChart(*mf);
    EXPECT_FALSE(blank(mf->ScreenIndicator2));
}

TEST_F(ModeIndex, SpanBelowOneDayIsReportedAndNothingIsComputed) {
    setCloses(wavyCloses(40));
    // 0.4 is rejected just like 0 and negative spans; the span must reach a full day.
    for (double span : {0.0, 0.4, -3.0}) {
        SCOPED_TRACE(span);
        shown.clear();
        // The line is pre-filled with 7, so finding 7 on day 5 afterwards shows that nothing was
        // computed.
        std::fill(line.begin(), line.end(), 7.0);
        const uint64_t beeps = platform::beepCount();
        families::TovrinscherModeIndicatorCalculation(*mf, 1, span, line, smoothed, average, 1, 1, 1, 1);
        // Each rejected span beeps exactly once.
        EXPECT_EQ(platform::beepCount(), beeps + 1);
        EXPECT_EQ(shown.last(), "Tovrinscher Mode Indicator caclulation: TVITimeSpan" + vb::str(span) +
                                    " is not a usable time span");
        EXPECT_FALSE(shown.contains("Tovrinscher Mode Indicator caclulation, completed"));
        EXPECT_EQ(line[5], 7.0);
    }
    // A chart part whose switch is off says and draws nothing at all.
    shown.clear();
    clearScreens();
    // The calculation would reject this span, but with the chart switch off the main control never
    // reports it.
    mf->TVITimeSpan = -3;
    mainframe::runFamily(*mf, "TovrinscherModeIndexMainControl");
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ModeIndex, ChartOffSystemsOnRunsBothLiveSystemsAndDrawsNothing) {
    setCloses(wavyCloses(150));
    // TVISTSOnOff runs the live systems without the chart. WritePoolLogOnOff makes each run write
    // a pool row, which systems(pool()) lists.
    mf->TVISTSOnOff = 1;
    mf->WritePoolLogOnOff = 1;
    // The evaluation's own drawings: the signal markers and the equity line.
    mf->DrawStaticTradingSignalsOnOff = 0;
    mf->DrawEquityLineOnOff = 0;
    clearScreens();
    mainframe::runFamily(*mf, "TovrinscherModeIndexMainControl");
    EXPECT_EQ(systems(pool()), QStringList({"TVISTSLong1", "TVISTSLong3PSp2SLm2"}));
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    EXPECT_TRUE(blank(mf->ScreenIndicator2));
    // The number of rows flagged dispatched must match the two rows logged in the pool.
    int dispatched = 0;
    for (const TVITradingSystem& row : families::tviTradingSystems)
        dispatched += row.dispatched ? 1 : 0;
    EXPECT_EQ(dispatched, 2);
}

TEST_F(ModeIndex, EveryRowTradesItsCrossingsAsAPlainWalkDoes) {
    using C = families::cycles::Crossing;
    // Above and Below need a strict side today, with yesterday on the other side or touching.
    // DownOnto and UpOnto allow touching today but need a strict side yesterday. None never holds,
    // and the trailing return covers any value outside the listed cases.
    const auto holds = [](C rule, const std::vector<double>& a, const std::vector<double>& b, int i) {
        const size_t t = size_t(i), y = size_t(i - 1);
        switch (rule) {
        case C::Above:
            return a[t] > b[t] && a[y] <= b[y];
        case C::Below:
            return a[t] < b[t] && a[y] >= b[y];
        case C::DownOnto:
            return a[t] <= b[t] && a[y] > b[y];
        case C::UpOnto:
            return a[t] >= b[t] && a[y] < b[y];
        case C::None:
            return false;
        }
        return false;
    };
    // Each entry gives a system's name and span, and whether the line is compared with the
    // smoothed series or the average. It also gives the open and close crossings, whether a
    // position walk with percent stops applies, and those stops.
    struct Expected {
        const char* name;
        int span;
        bool smoothed;
        C opens, closes;
        bool flag;
        std::vector<ReferenceStop> stops;
    };
    const Expected table[] = {
        {"TVISTSLong1", 28, true, C::Above, C::DownOnto, false, {}},
        {"TVISTSLong3PSp2SLm2", 5, false, C::Above, C::DownOnto, true, {{false, -2}, {true, 2}}},
        {"TVISmoothedCrossInvertedSystem", 28, true, C::Below, C::UpOnto, false, {}},
        {"TVIAverageCrossSystem", 5, false, C::Above, C::DownOnto, false, {}},
        {"TVIAverageCrossInvertedPS3SL3System", 5, false, C::Below, C::Above, true, {{true, 3}, {false, -3}}},
        {"TVIAverageCrossInvertedSL2PS2System",
         5,
         false,
         C::Below,
         C::UpOnto,
         true,
         {{false, -2}, {true, 2}}},
        {"TVIAverageCrossSL1PS1System", 5, false, C::Above, C::DownOnto, true, {{false, -1}, {true, 1}}},
        {"TVIAverageCrossInvertedSL1PS1System",
         5,
         false,
         C::Below,
         C::UpOnto,
         true,
         {{false, -1}, {true, 1}}},
    };
    // The table must cover every row, so adding a system without adding its expectation fails
    // here.
    ASSERT_EQ(std::size(table), families::tviTradingSystems.size());
    const int n = 300;
    // Rising closes with waves give every row at least three entries, which the check further down
    // requires.
    setCloses(risingWavyCloses(n, 0.02));
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        const Reference r = reference(n, e.span);
        const std::vector<double>& x = e.smoothed ? r.smoothed : r.average;
        const auto entry = [&](int i) { return holds(e.opens, r.line, x, i); };
        const auto exit = [&](int i) { return holds(e.closes, r.line, x, i); };
        ReferenceMarks want;
        // Flagged rows hold one position at a time, walking from day span + 1 with their stops.
        // The other rows mark every entry and exit crossing independently of any position.
        if (e.flag) {
            want = referenceWalk(mf->CloseK, e.span + 1, n, entry, exit, e.stops);
        } else {
            for (int i = e.span + 1; i <= n; ++i) {
                if (entry(i)) want.opens.push_back(i);
                if (exit(i)) want.exits.push_back(i);
            }
        }
        runRow(families::tviTradingSystems, e.name);
        EXPECT_EQ(opens(), want.opens);
        EXPECT_EQ(exits(), want.exits);
        EXPECT_GE(want.opens.size(), 3u);
        EXPECT_EQ(shown.last(), QString(e.name) + " calculation, completed");
    }
}

TEST_F(ModeIndex, StopsAreStrictAndACrossBelowWhileFlatWritesNothing) {
    struct Case {
        const char* what;
        std::vector<double> closes;
        std::vector<int> opens, exits;
    };
    // On day 7 the line rises to 1 against a span-5 average of 0.2, an Above crossing. On day 10
    // the line falls to 0 against 0.8, after standing at 1 against 0.8 the day before, a DownOnto
    // crossing.
    const Case cases[] = {
        // Opens on day 7 at 100; +2 % on day 8 and -2 % on day 9 keep it; day 10 crosses below.
        {"exact stops keep the position", {99, 99, 99, 99, 99, 99, 100, 102, 98, 97.5, 97}, {7}, {10}},
        // Opens on day 7 at 100; +2.5 % on day 9 stops it out; day 11 crosses below while flat.
        {"cross below while flat", {99, 99, 99, 99, 99, 99, 100, 101, 102.5, 102, 101, 100}, {7}, {9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setCloses(c.closes);
        // This row uses span 5 with stops at +2 and -2 percent, so a move of exactly 2 % either
        // way stays inside the stops.
        runRow(families::tviTradingSystems, "TVISTSLong3PSp2SLm2");
        EXPECT_EQ(opens(), c.opens);
        EXPECT_EQ(exits(), c.exits);
    }
    // Constant closes: no line crosses anything.
    setCloses(std::vector<double>(60, 40));
    for (const TVITradingSystem& row : families::tviTradingSystems) {
        // runSystem is called directly for every row, whether flagged or not.
        evaluation::runSystem(*mf, row);
        EXPECT_TRUE(opens().empty() && exits().empty()) << row.SystemName;
    }
}

} // namespace
