/*
 * Tests the Instantaneous Trendline calculation. Its working series (phase, phase change, instant
 * period, smoothed period) and the trendline are compared with a plain loop under every supported
 * series kernel version. Further tests cover how a fractional span picks its days, the histogram
 * with its scale marks, settings that are rejected with a message and a beep, the chart switches
 * and the three trading-system rows. calculate zeroes the trendline buffer before each call.
 * reference recomputes every step, and expectMatches reads the calculation's own working series
 * through instantaneousTrendlineWork.
 */
#include "../momentum/momentum_fixture.h"
#include "analysis/control/main_control.h"
#include "analysis/families/research/instantaneous_trendline.h"
#include "analysis/run/series_routines.h"
#include "platform/system.h"
#include <gtest/gtest.h>

using families::ISTLTradingSystem;

namespace {

class InstantaneousTrendline : public MomentumTest {
protected:
    // Trendline output, one slot per day; zeroed by calculate so uncomputed days read 0.
    std::vector<double> T = std::vector<double>(families::kSeriesSize);
    // from is the first day of the histogram; the multipliers default to the systems' values.
    void calculate(double span, int16_t drawTrend = 0, int16_t drawHistogram = 0, double from = 80,
                   double imult = 0.635, double qmult = 0.338) {
        std::fill(T.begin(), T.end(), 0.0);
        families::InstantaneousTrendlineCalculation(*mf, 1, imult, qmult, span, T, drawTrend, drawHistogram,
                                                    from);
    }
    // Every step by a plain loop, for a whole first day.
    struct Reference {
        std::vector<double> phase, delta, instPeriod, period, trend;
    };
    Reference reference(int n, int span, double imult = 0.635, double qmult = 0.338) const {
        const size_t size = size_t(n) + 1;
        std::vector<double> p(size, 0.0), v(size, 0.0), i_(size, 0.0), q(size, 0.0);
        Reference r{std::vector<double>(size, 0.0), std::vector<double>(size, 0.0),
                    std::vector<double>(size, 0.0), std::vector<double>(size, 0.0),
                    std::vector<double>(size, 0.0)};
        // pi as 4 x atan(1), so both sides use the same constant.
        const double pi = 4 * std::atan(1.0);
        for (int d = 1; d <= n; ++d)
            p[size_t(d)] = (mf->HighK[size_t(d)] + mf->LowK[size_t(d)]) / 2;
        for (int d = span; d <= n; ++d) {
            const size_t x = size_t(d);
            v[x] = p[x] - p[x - 7];
            i_[x] = 1.25 * (v[x - 4] - imult * v[x - 2]) + imult * i_[x - 3];
            q[x] = v[x - 2] - qmult * v[x] + qmult * q[x - 2];
            double phase = 0;
            if (std::abs(i_[x] + i_[x - 1]) > 0)
                phase = std::atan(std::abs((q[x] + q[x - 1]) / (i_[x] + i_[x - 1]))) * 180 / pi;
            if (i_[x] < 0 && q[x] > 0) phase = 180 - phase;
            if (i_[x] < 0 && q[x] < 0) phase = phase + 180;
            if (i_[x] > 0 && q[x] < 0) phase = 360 - phase;
            r.phase[x] = phase;
            // The change is yesterday's phase minus today's. Across the 360 wrap, yesterday 10 and
            // today 350 give 10 + 360 - 350 = 20 instead of -340.
            double delta = r.phase[x - 1] - phase;
            if (r.phase[x - 1] < 90 && phase > 270) delta = r.phase[x - 1] + 360 - phase;
            r.delta[x] = std::clamp(delta, 1.0, 60.0);
            double sum = 0;
            // count is how many days back, so span + 1 changes are summed. The first count whose
            // running sum passes 360 is kept; later counts do not overwrite it.
            for (int count = 0; count <= span; ++count) {
                sum += r.delta[x - size_t(count)];
                if (sum > 360 && r.instPeriod[x] == 0) r.instPeriod[x] = count;
            }
            // No full turn within the window: the instant period carries over from yesterday, so
            // it stays 0 until a first turn is found.
            if (r.instPeriod[x] == 0) r.instPeriod[x] = r.instPeriod[x - 1];
            // Example: yesterday 10 and instant 14 give floor(7.5 + 3.5) = 11.
            r.period[x] = std::floor(0.75 * r.period[x - 1] + 0.25 * r.instPeriod[x]);
            const int period = int(r.period[x]);
            double average = 0;
            // Averages the median prices of days x - period + 1..x; a period of 0 gives a
            // trendline of 0.
            for (int k = 0; k < period; ++k)
                average += p[x - size_t(k)];
            r.trend[x] = period == 0 ? 0 : average / period;
        }
        return r;
    }
    // Bars whose closes swing in a 9-day cycle on a slow rise, so that short spans find it.
    static std::vector<Bar> cycleBars(int days) {
        std::vector<Bar> bars;
        for (int i = 1; i <= days; ++i) {
            const double c = 100 + 6 * std::sin(2 * M_PI * i / 9) + 2 * std::sin(i / 7.0) + 0.02 * i;
            bars.push_back({c - 0.2, c + 1 + 0.5 * std::sin(0.9 * i), c - 1 - 0.4 * std::cos(1.3 * i), c});
        }
        return bars;
    }
    // The working series are checked only from firstDay, where the calculation starts. The
    // trendline is checked from day 0, so days before the span must be 0.
    void expectMatches(const Reference& r, int n, int firstDay) {
        const families::TrendlineWork w = families::instantaneousTrendlineWork(*mf);
        for (int d = firstDay; d <= n; ++d) {
            ASSERT_EQ(w.Phase[size_t(d)], r.phase[size_t(d)]) << d;
            ASSERT_EQ(w.DeltaPhase[size_t(d)], r.delta[size_t(d)]) << d;
            ASSERT_EQ(w.InstPeriod[size_t(d)], r.instPeriod[size_t(d)]) << d;
            ASSERT_EQ(w.Period[size_t(d)], r.period[size_t(d)]) << d;
        }
        for (int d = 0; d <= n; ++d)
            ASSERT_EQ(T[size_t(d)], r.trend[size_t(d)]) << d;
    }
};

TEST_F(InstantaneousTrendline, EveryStepAgreesWithAPlainLoop) {
    const int n = 403; // the whole-day passes take several days at once, and some days are left over
    setBars(cycleBars(n));
    // With the plain and with the vector passes of the series routines' versions; the version in
    // use is restored however the loop ends.
    struct KeptVersion {
        series::KernelVersion version = series::activeKernelVersion();
        ~KeptVersion() { series::selectKernelVersion(version); }
    } kept;
    // Every supported kernel version must give bit-equal results. A version that cannot be
    // selected fails the test, and KeptVersion puts back the version that was active.
    for (series::KernelVersion version : series::supportedKernelVersions()) {
        ASSERT_TRUE(series::selectKernelVersion(version));
        for (int span : {7, 12, 40}) {
            SCOPED_TRACE(span);
            calculate(span);
            expectMatches(reference(n, span), n, span);
        }
    }
    for (int span : {7, 12, 40}) {
        SCOPED_TRACE(span);
        const Reference r = reference(n, span);
        // Eight changes rarely add up to a full turn of a 9-day cycle; thirteen and more find it,
        // and the trendline exists on most days.
        const auto days = std::count_if(r.trend.begin(), r.trend.end(), [](double t) { return t != 0; });
        // Span 7 is left out of the count: with eight changes of at most 60 degrees each the sum
        // reaches 360 only when nearly all are at the clamp.
        if (span > 7) {
            EXPECT_GT(days, n / 2);
        }
    }
    calculate(12, 0, 0, 80, 0.5, 0.2);
    expectMatches(reference(n, 12, 0.5, 0.2), n, 12);
    EXPECT_EQ(shown.first(), "Instantaneous Trendline calculation ...");
    EXPECT_EQ(shown.last(), "Instantaneous Trendline calculation, completed");
}

TEST_F(InstantaneousTrendline, ConstantPricesFindNoCycle) {
    setCloses(std::vector<double>(120, 50));
    calculate(40);
    const families::TrendlineWork w = families::instantaneousTrendlineWork(*mf);
    for (int d = 1; d <= 120; ++d) {
        EXPECT_EQ(T[size_t(d)], 0) << d;
        EXPECT_EQ(w.Period[size_t(d)], 0) << d;
        EXPECT_EQ(w.InstPeriod[size_t(d)], 0) << d;
        // No phase is computed; every change is raised to 1, and 41 ones never pass 360.
        EXPECT_EQ(w.DeltaPhase[size_t(d)], d >= 40 ? 1 : 0) << d;
    }
}

TEST_F(InstantaneousTrendline, FractionalSpanStartsAtItsPositionRoundingEachDay) {
    const int n = 300;
    setBars(wavyBars(n));
    calculate(40);
    // The trendline of a whole span of 40, kept to compare against the fractional runs.
    const std::vector<double> whole(T.begin(), T.begin() + n + 1);
    // 40.3: the positions 40.3, 41.3, ... name the days 40, 41, ...; the last, N - 0.7, names day
    // N - 1, so day N is never computed.
    calculate(40.3);
    for (int d = 0; d < n; ++d)
        ASSERT_EQ(T[size_t(d)], whole[size_t(d)]) << d;
    EXPECT_EQ(T[size_t(n)], 0);
    EXPECT_NE(whole[size_t(n)], 0);
    // 40.5: halves go to the even day, so the positions name days 40, 42, 42, 44, ... and no odd
    // day is computed.
    calculate(40.5);
    const families::TrendlineWork w = families::instantaneousTrendlineWork(*mf);
    for (int d = 40; d <= n; ++d)
        EXPECT_EQ(w.DeltaPhase[size_t(d)] == 0, d % 2 == 1) << d;
}

// h[1] and h[2] hold plus and minus the largest absolute gap between close and trendline from day
// from to n. From day 3 on, the bars are close minus trendline from day from, and 0 before it. The
// cases cover a start before the span, the first day and the last day.
TEST_F(InstantaneousTrendline, HistogramFromItsFirstDayWithScaleMarks) {
    const int n = 200;
    setBars(wavyBars(n));
    const Reference r = reference(n, 40);
    struct Case {
        double from;
    };
    for (const Case c : {Case{80}, Case{1}, Case{20}, Case{double(n)}}) {
        SCOPED_TRACE(c.from);
        calculate(40, 0, 1, c.from);
        const std::span<const double> h = families::instantaneousTrendlineWork(*mf).Histogram;
        double m = 0;
        for (int d = int(c.from); d <= n; ++d)
            m = std::max(m, std::abs(mf->CloseK[size_t(d)] - r.trend[size_t(d)]));
        EXPECT_EQ(h[1], m);
        EXPECT_EQ(h[2], -m);
        for (int d = std::max(int(c.from), 3); d <= n; ++d)
            ASSERT_EQ(h[size_t(d)], mf->CloseK[size_t(d)] - r.trend[size_t(d)]) << d;
        for (int d = 3; d < c.from; ++d)
            ASSERT_EQ(h[size_t(d)], 0) << d;
    }
    // Days before the span have no trendline: their bars are the whole close and dominate M.
    calculate(40, 0, 1, 20);
    EXPECT_GE(families::instantaneousTrendlineWork(*mf).Histogram[1], mf->CloseK[20]);
}

// Each bad setting must stop the run after the start message with exactly that error message and
// one beep. Neither the main nor the second indicator screen may be drawn.
TEST_F(InstantaneousTrendline, SettingsOutsideTheirBoundsAreReportedAndNothingIsComputed) {
    const int n = 120;
    setBars(wavyBars(n));
    mf->InstantaneousTrendLineChartIndicatorOnOff = 1;
    struct Case {
        double span, from;
        int16_t histogram;
        const char* message;
    };
    const Case cases[] = {
        {6.4, 80, 1, "Instantaneous Trendline calculation: ISTLTimeSpan 6.4 is not a usable time span"},
        {-40, 80, 0, "Instantaneous Trendline calculation: ISTLTimeSpan-40 is not a usable time span"},
        // Beyond the data the histogram's range search finds no day.
        {40, 121, 1,
         "Instantaneous Trendline calculation: DrawITLHistogramXfrom 121 is not a day of the loaded prices"},
        {40, -1, 1,
         "Instantaneous Trendline calculation: DrawITLHistogramXfrom-1 is not a day of the loaded prices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        mf->ISTLTimeSpan = c.span;
        mf->DrawITLHistogramXfrom = c.from;
        mf->DrawITLHistogramOnOff = c.histogram;
        shown.clear();
        clearScreens();
        const uint64_t beeps = platform::beepCount();
        mainframe::runFamily(*mf, "InstantaneousTrendLineMainControl");
        EXPECT_EQ(shown, QStringList({"Instantaneous Trendline calculation ...", c.message}));
        EXPECT_EQ(platform::beepCount(), beeps + 1);
        EXPECT_TRUE(blank(mf->ScreenMain));
        EXPECT_TRUE(blank(mf->ScreenIndicator2));
    }
    // The first day of a histogram that is not drawn is not a matter: the trendline is drawn.
    mf->ISTLTimeSpan = 40;
    mf->DrawITLHistogramOnOff = 0;
    mf->DrawITLHistogramXfrom = 500;
    clearScreens();
    mainframe::runFamily(*mf, "InstantaneousTrendLineMainControl");
    EXPECT_EQ(shown.last(), "Instantaneous Trendline calculation, completed");
    EXPECT_FALSE(blank(mf->ScreenMain));
    EXPECT_TRUE(blank(mf->ScreenIndicator2));
}

// With the chart switch at its fixture value nothing runs. Once on, the trendline is drawn for
// every histogram value, and the histogram screen is drawn only at 1.
TEST_F(InstantaneousTrendline, ChartPartDrawsTheTrendlineAlwaysAndTheHistogramOnlyAtOne) {
    setBars(wavyBars(150));
    clearScreens();
    mainframe::runFamily(*mf, "InstantaneousTrendLineMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenMain));
    mf->InstantaneousTrendLineChartIndicatorOnOff = 1;
    for (int16_t histogram : {0, 2, 1}) {
        SCOPED_TRACE(histogram);
        mf->DrawITLHistogramOnOff = histogram;
        clearScreens();
        mainframe::runFamily(*mf, "InstantaneousTrendLineMainControl");
        EXPECT_FALSE(blank(mf->ScreenMain));
        EXPECT_EQ(blank(mf->ScreenIndicator2), histogram != 1);
    }
}

TEST_F(InstantaneousTrendline, SystemsTradeTheTrendlineTheyComputeThemselves) {
    const int n = 400;
    setBars(cycleBars(n));
    mf->ISTLTimeSpan = 12;
    mf->ISTLImult = 0.5;
    mf->WritePoolLogOnOff = 1;
    const Reference r = reference(n, 12, 0.5, 0.338);
    const std::vector<double>& c = mf->CloseK;
    const std::vector<double>& t = r.trend;
    const auto upOnto = [&](int i) {
        return c[size_t(i)] >= t[size_t(i)] && c[size_t(i - 1)] < t[size_t(i - 1)];
    };
    const auto below = [&](int i) {
        return c[size_t(i)] < t[size_t(i)] && c[size_t(i - 1)] >= t[size_t(i - 1)];
    };
    const auto downOnto = [&](int i) {
        return c[size_t(i)] <= t[size_t(i)] && c[size_t(i - 1)] > t[size_t(i - 1)];
    };
    const auto above = [&](int i) {
        return c[size_t(i)] > t[size_t(i)] && c[size_t(i - 1)] <= t[size_t(i - 1)];
    };
    const auto marks = [&](auto entry, auto exit) {
        ReferenceMarks m;
        for (int i = 13; i <= n; ++i) {
            if (entry(i)) m.opens.push_back(i);
            if (exit(i)) m.exits.push_back(i);
        }
        return m;
    };
    const ReferenceMarks rising = referenceWalk(
        c, 24, n, [&](int i) { return t[size_t(i)] > t[size_t(i - 1)]; },
        [&](int i) { return t[size_t(i)] <= t[size_t(i - 1)]; });
    const std::pair<const char*, ReferenceMarks> table[] = {
        {"ISTLCloseCrossSystem", marks(upOnto, below)},
        {"ISTLCloseCrossSystemInverted", marks(downOnto, above)},
        {"ISTLRisingTrendSystem", rising},
    };
    ASSERT_EQ(std::size(table), families::istlTradingSystems.size());
    for (const auto& [name, want] : table) {
        SCOPED_TRACE(name);
        shown.clear();
        runRow(families::istlTradingSystems, name);
        EXPECT_EQ(opens(), want.opens);
        EXPECT_EQ(exits(), want.exits);
        EXPECT_GE(want.opens.size(), 3u);
        EXPECT_EQ(shown.first(), QString(name) + " calculation ...");
        EXPECT_TRUE(shown.contains("Instantaneous Trendline calculation, completed"));
        EXPECT_EQ(shown.last(), QString(name) + " calculation, completed");
    }
    // Each system adds its own pool row, in table order, and no table row is marked dispatched.
    EXPECT_EQ(systems(pool()),
              QStringList({"ISTLCloseCrossSystem", "ISTLCloseCrossSystemInverted", "ISTLRisingTrendSystem"}));
    for (const ISTLTradingSystem& row : families::istlTradingSystems)
        EXPECT_FALSE(row.dispatched);
}

// A span of 3 is rejected inside the system's run, so no marks are written, yet the system still
// gets its pool row.
TEST_F(InstantaneousTrendline, SystemWithAnUnusableSpanWritesNoMarksAndIsStillEvaluated) {
    setBars(wavyBars(200));
    mf->ISTLTimeSpan = 3;
    mf->WritePoolLogOnOff = 1;
    runRow(families::istlTradingSystems, "ISTLCloseCrossSystem");
    EXPECT_TRUE(opens().empty());
    EXPECT_TRUE(exits().empty());
    EXPECT_TRUE(
        shown.contains("Instantaneous Trendline calculation: ISTLTimeSpan 3 is not a usable time span"));
    EXPECT_EQ(systems(pool()), QStringList({"ISTLCloseCrossSystem"}));
}

} // namespace
