/*
 * Tests the FRAMA calculation, its channel, its trading-system rows and the family's dispatch
 * against plain reference loops. `plainFrama` recomputes the adaptive average bar by bar. The
 * `Frama` fixture fills a synthetic price series, runs the calculation into `f` and reads back the
 * signal marks. Most checks compare each day with `ASSERT_EQ` on doubles, so the calculation and
 * the reference must agree exactly, not just within a tolerance.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/trend/frama.h"
#include "family_fixture.h"
#include "plain_averages.h"
#include "platform/system.h"
#include <cmath>
#include <gtest/gtest.h>

using families::FramaRule;
using families::FramaTradingSystem;

namespace {

// FRAMA as a plain loop for a whole, even span; `original` scans the older half, otherwise it is the
// single bar t - h + 1.
std::vector<double> plainFrama(const std::vector<double>& H, const std::vector<double>& L, int N, int P,
                               double constant, bool original) {
    // Days before N are never written and stay 0. F[N-1] = 0 is therefore the seed the recursion
    // starts from on day N.
    std::vector<double> F(25001, 0.0);
    const int h = N / 2;
    // D lives outside the loop, so a day where any of N1, N2 or N3 is zero keeps the previous
    // day's dimension. Before the first ranged day it is 0.
    double D = 0;
    for (int t = N; t <= P; ++t) {
        // Start values lie far outside any price used in these tests, so the first bar of the
        // window always replaces them.
        double HH = -999999999, LL = 999999999;
        for (int b = t - N + 1; b <= t; ++b) {
            HH = std::max(HH, H[b]);
            LL = std::min(LL, L[b]);
        }
        // The newer half is the last h bars, t-h+1..t, seeded with bar t.
        double HH1 = H[t], LL1 = L[t];
        for (int b = t - h + 1; b <= t; ++b) {
            HH1 = std::max(HH1, H[b]);
            LL1 = std::min(LL1, L[b]);
        }
        // Example with N = 8, h = 4 and t = 8: the newer half covers bars 5..8. "Tovrin" takes bar
        // 5 alone as the older half, while "Original" scans bars 1..4 plus the seed bar 5.
        double HH2 = H[t - h + 1], LL2 = L[t - h + 1];
        if (original)
            for (int b = t - N + 1; b <= t - h; ++b) {
                HH2 = std::max(HH2, H[b]);
                LL2 = std::min(LL2, L[b]);
            }
        // Each half's range is divided by h and the whole window's range by N.
        const double N1 = (HH1 - LL1) / h, N2 = (HH2 - LL2) / h, N3 = (HH - LL) / N;
        // D is log2((N1 + N2) / N3). The test on a rising series shows the numbers: N1 = 4/4 = 1,
        // N2 = 1/4 for a single bar, N3 = 8/8 = 1, which gives D = log2(1.25) ≈ 0.32.
        if (N1 > 0 && N2 > 0 && N3 > 0) D = (std::log(N1 + N2) - std::log(N3)) / std::log(2.0);
        // With a negative constant, a larger D gives a smaller alpha. For D ≈ 0.32 and constant
        // -4.6, exp(3.1) clamps to 1; the lower bound keeps alpha at least 0.01.
        const double alpha = std::min(std::max(std::exp((D - 1) * constant), 0.01), 1.0);
        // The average is driven by the median price (H + L) / 2, not by the close.
        F[t] = alpha * ((H[t] + L[t]) / 2) + (1 - alpha) * F[t - 1];
    }
    return F;
}

class Frama : public FamilyTest {
protected:
    // Output buffer sized like the reference, so the two are compared index for index.
    std::vector<double> f = std::vector<double>(25001, 0.0);
    void setWavy(int n) {
        mf->PeriodenCounter = n;
        for (int d = 1; d <= n; ++d) {
            // Two sine waves plus a slow drift give bar ranges that change from day to day, which
            // exercises D across many values.
            const double c = 50 + 6 * std::sin(d / 6.0) + 2.5 * std::sin(d / 1.9) + 0.03 * d;
            mf->CloseK[d] = c;
            mf->OpenK[d] = c - 0.3 * std::sin(d * 1.3);
            mf->HighK[d] = c + 0.8 + 0.5 * std::sin(d * 0.7);
            mf->LowK[d] = c - 0.8 - 0.4 * std::cos(d * 0.9);
        }
    }
    void calc(const QString& version, double span, double constant = -4.6) {
        // The buffer is cleared first, so days a shorter run does not write read 0, as in the
        // reference.
        std::fill(f.begin(), f.end(), 0.0);
        families::FRAMACalculation(*mf, 1, "FRAMA Chart Indicator", version, span, mf->HighK, mf->LowK,
                                   constant, 2, 0, 0, mf->ScreenMain, f);
    }
    std::vector<double> H() const { return {mf->HighK.begin(), mf->HighK.end()}; }
    std::vector<double> L() const { return {mf->LowK.begin(), mf->LowK.end()}; }
    std::vector<int> opens() const { return marked(mf->signalArrays.OpenLongBuySignal); }
    std::vector<int> exits() const { return marked(mf->signalArrays.CloseLongSellSignal); }
};

TEST_F(Frama, BothVersionsAgreeWithAPlainLoopAndTheChannelIsConstant) {
    setWavy(300);
    // Lower-case "tovrin" must match the reference's single-bar branch, since the reference treats
    // every text other than "Original" that way.
    for (const char* version : {"Original", "Tovrin", "tovrin"}) {
        for (double constant : {-4.6, -8.0}) {
            calc(version, 8, constant);
            const auto ref = plainFrama(H(), L(), 8, 300, constant, QString(version) == "Original");
            for (int t = 0; t <= 300; ++t)
                ASSERT_EQ(f[t], ref[t]) << version << " " << constant << " day " << t;
        }
    }
    // The channel: the sample deviation of F - C over days 16..300, twice on either side.
    double sum = 0, squares = 0;
    for (int t = 16; t <= 300; ++t) {
        const double d = f[t] - mf->CloseK[t];
        sum += d;
        squares += d * d;
    }
    // Days 16..300 are 285 values; the sample deviation divides by 284.
    const double sigma = std::sqrt((squares - sum * sum / 285) / 284);
    for (int t : {16, 100, 300}) {
        EXPECT_NEAR(families::framaUpperChannel(*mf)[t] - f[t], 2 * sigma, 1e-9) << t;
        EXPECT_NEAR(f[t] - families::framaLowerChannel(*mf)[t], 2 * sigma, 1e-9) << t;
    }
    // Day 15 lies before the channel's first day and stays 0.
    EXPECT_EQ(families::framaUpperChannel(*mf)[15], 0);
    EXPECT_EQ(shown.last(), "FRAMA Chart Indicator calculation, completed");
}

TEST_F(Frama, LongSeriesAgreeWithAPlainLoopForEveryWholeSpan) {
    // Long enough to be worked in several stretches; flat stretches (no range: the dimension of the
    // day before stays) lie across the points where one stretch ends and the next begins.
    setWavy(1400);
    // Each flat stretch has 81 bars, d-40..d+40, all with high = low = 60.
    for (int d : {276, 532, 788}) {
        for (int k = d - 40; k <= d + 40; ++k)
            mf->HighK[k] = mf->LowK[k] = 60;
    }
    for (const char* version : {"Original", "Tovrin"}) {
        for (int span : {2, 6, 8, 12, 40}) {
            calc(version, span, -6);
            const auto ref = plainFrama(H(), L(), span, 1400, -6, QString(version) == "Original");
            for (int t = 0; t <= 1400; ++t)
                ASSERT_EQ(f[t], ref[t]) << version << " span " << span << " day " << t;
        }
    }
}

TEST_F(Frama, BothVersionsInOnePassAgreeWithAPlainLoop) {
    // Within a pass the two versions measure the same windows; with bars of no range here and there
    // a day can be ranged for one version and not for the other: the older half of "Original" spans
    // several bars, that of "Tovrin" is a single one.
    setWavy(700);
    for (int d = 5; d <= 700; d += 7)
        mf->HighK[d] = mf->LowK[d] = mf->CloseK[d];
    for (int d = 300; d <= 330; ++d)
        mf->HighK[d] = mf->LowK[d] = 60;
    // The pass object is built once and lives through every step, so the steps below run one after
    // another inside the same pass.
    const families::FamilyPass pass(*mf);
    const struct {
        const char* version;
        int span;
        double periods;
    } steps[] = {{"Original", 8, 700}, {"Tovrin", 8, 700},    {"Tovrin", 8, 700},   {"Original", 8, 700},
                 {"Tovrin", 12, 700},  {"Original", 12, 700}, {"Original", 8, 700}, {"Tovrin", 8, 520},
                 {"Original", 8, 520}, {"Tovrin", 6, 520}};
    for (const auto& step : steps) {
        // For the steps with 520 periods the reference stops at day 520. Days 521..700 must then
        // read 0 in the calculation too.
        mf->PeriodenCounter = step.periods;
        calc(step.version, step.span, -6);
        const auto ref =
            plainFrama(H(), L(), step.span, int(step.periods), -6, QString(step.version) == "Original");
        for (int t = 0; t <= 700; ++t)
            ASSERT_EQ(f[t], ref[t]) << step.version << " span " << step.span << " of " << step.periods
                                    << " days, day " << t;
    }
}

TEST_F(Frama, TrendingAndFlatWindowsFollowTheMedian) {
    // Highs one above lows, both rising one a day: a single-bar older half gives a dimension below 1,
    // alpha clamps to 1 and F is the median from day N on.
    mf->PeriodenCounter = 40;
    for (int d = 1; d <= 40; ++d) {
        mf->LowK[d] = d;
        mf->HighK[d] = d + 1;
        mf->CloseK[d] = d + 0.5;
    }
    calc("Tovrin", 8);
    // Day 7 is before the first computed day N = 8.
    EXPECT_EQ(f[7], 0);
    for (int t = 8; t <= 40; ++t)
        EXPECT_EQ(f[t], t + 0.5) << t;
    // No range at all: D stays 0, alpha = e^4.6 clamps to 1, F is the median.
    setCloses(std::vector<double>(30, 12.0));
    calc("Original", 8);
    for (int t = 8; t <= 30; ++t)
        EXPECT_EQ(f[t], 12) << t;
    // A span longer than the data: nothing but the two texts.
    shown.clear();
    // Span 40 is longer than the 30 days, so the day loop never runs.
    calc("Original", 40);
    EXPECT_EQ(shown, (QStringList{"FRAMA Chart Indicator calculation ...",
                                  "FRAMA Chart Indicator calculation, completed"}));
    EXPECT_TRUE(std::all_of(f.begin(), f.end(), [](double v) { return v == 0; }));
}

TEST_F(Frama, SpansBelowTwoAreReported) {
    setWavy(60);
    // Each of these spans must raise exactly one beep and leave the whole buffer at zero.
    for (double span : {0.0, 1.0, -4.0, 1.5}) {
        const uint64_t beeps = platform::beepCount();
        calc("Original", span);
        EXPECT_EQ(platform::beepCount(), beeps + 1) << span;
        EXPECT_TRUE(std::all_of(f.begin(), f.end(), [](double v) { return v == 0; })) << span;
    }
}

TEST_F(Frama, EveryRowAgreesWithAPlainLoop) {
    setWavy(400);
    const std::vector<double> h = H(), l = L(), c(mf->CloseK.begin(), mf->CloseK.end());
    int traded = 0;
    for (const FramaTradingSystem& row : families::framaTradingSystems) {
        const auto& p = row.parameters;
        // A row span of zero or less falls back to the setting.
        const double span = p.span > 0 ? p.span : mf->FRAMAChartIndicatorTimeSpan;
        const double constant = p.constantFromSetting ? mf->FRAMAConstant : p.constant;
        const auto F = plainFrama(h, l, int(span), 400, constant, QString(p.version) == "Original");
        // A row without its own first bar starts at twice the setting's span.
        const int first = p.firstBar > 0 ? p.firstBar : int(2 * mf->FRAMAChartIndicatorTimeSpan);
        const auto rule = [&](FramaRule r, int t) {
            switch (r) {
            case FramaRule::HighUpThrough:
                return h[t] > F[t] && h[t - 1] <= F[t - 1];
            case FramaRule::LowDownThrough:
                return l[t] < F[t] && l[t - 1] >= F[t - 1];
            case FramaRule::CloseUpThrough:
                return c[t] > F[t] && c[t - 1] <= F[t - 1];
            case FramaRule::CloseDownThrough:
                // This rule is the mirror of CloseUpThrough: at or below F today, and above it the
                // day before.
                return c[t] <= F[t] && c[t - 1] > F[t - 1];
            case FramaRule::Rising:
                return F[t] > F[t - 1];
            case FramaRule::None:
                return false;
            }
            return false;
        };
        const PlainMarks m = plainLongWalk(
            c, first, 400, [&](int t) { return rule(p.entry, t); }, [&](int t) { return rule(p.exit, t); },
            p.profitStopOn, p.profitStop, p.stopLossOn, p.stopLoss);
        const std::vector<int>& o = m.opens;
        const std::vector<int>& x = m.exits;
        // The real system runs on the same series, and its marks must equal the plain walk's.
        evaluation::runSystem(*mf, row);
        EXPECT_EQ(opens(), o) << row.SystemName;
        EXPECT_EQ(exits(), x) << row.SystemName;
        // Counts rows that open at least one position on this series; exactly six are expected.
        traded += !o.empty();
        // The calculation reports under the system's own name.
        EXPECT_EQ(shown.count(QString(row.SystemName) + " calculation ..."), 2);
        shown.clear();
    }
    EXPECT_EQ(traded, 6);
}

TEST_F(Frama, SwitchesAndDispatch) {
    setWavy(120);
    mf->ScreenMain.cls();
    const QImage blank = mf->ScreenMain.image();
    // With every switch off, dispatch shows no text at all.
    mainframe::runFamily(*mf, "FRAMAMainControl");
    EXPECT_TRUE(shown.isEmpty());
    mf->FRAMASTSOnOff = 1;
    mainframe::runFamily(*mf, "FRAMAMainControl");
    // Turning on only the trading-system switch runs exactly these two rows, in this order.
    EXPECT_EQ(systems(results()), (QStringList{"FRAMASTSLong10816", "FRAMASTSLong12846"}));
    mf->FRAMASTSOnOff = 0;
    mf->ScreenMain.cls();
    mf->FRAMAChartIndicatorOnOff = 1;
    mainframe::runFamily(*mf, "FRAMAMainControl");
    // The chart switch alone must draw something on the cleared main screen.
    EXPECT_NE(mf->ScreenMain.image(), blank);
}

} // namespace
