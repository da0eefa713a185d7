#include "../momentum/momentum_fixture.h"
#include "analysis/control/main_control.h"
#include "analysis/families/research/hilbert_transform.h"
#include <gtest/gtest.h>

using families::HTTradingSystem;

namespace {

class HilbertTransform : public MomentumTest {
protected:
    // Output buffers for the calculation, one slot per day of the series size, read by day index
    // with day 0 unused by the reference.
    std::vector<double> I = std::vector<double>(families::kSeriesSize),
                        Q = std::vector<double>(families::kSeriesSize);
    // The default multipliers are the ones the systems use: the systems test below expects them
    // even when the settings hold others. Both buffers are zeroed first, so a day the calculation
    // does not write reads as 0 in the checks.
    void calculate(double imult = 0.635, double qmult = 0.338, int16_t lagger = 0, int16_t lead = 0) {
        std::fill(I.begin(), I.end(), 0.0);
        std::fill(Q.begin(), Q.end(), 0.0);
        families::HilbertTransformCalculation(*mf, 1, imult, qmult, I, Q, lagger, lead);
    }
    // The two parts by a plain loop over the median price.
    struct Reference {
        std::vector<double> I, Q;
    };
    Reference reference(int n, double imult, double qmult) const {
        std::vector<double> p(size_t(n) + 1, 0.0), v(size_t(n) + 1, 0.0);
        Reference r{std::vector<double>(size_t(n) + 1, 0.0), std::vector<double>(size_t(n) + 1, 0.0)};
        for (int i = 1; i <= n; ++i)
            p[size_t(i)] = (mf->HighK[size_t(i)] + mf->LowK[size_t(i)]) / 2;
        // Day 9 is the first day computed; the hand test expects 0 on days 0..8. With closes 10
        // then 12 from day 9: V(9) = p(9) - p(2) = 2, and V(16) = p(16) - p(9) = 0 again.
        for (int i = 9; i <= n; ++i) {
            v[size_t(i)] = p[size_t(i)] - p[size_t(i - 7)];
            // Traced with the first test: I(11) = 1.25 x (V(7) - 0.635 x V(9)) = 1.25 x (0 -
            // 1.27). I(9) and I(10) use only V from days 5..8, which are 0.
            r.I[size_t(i)] =
                1.25 * (v[size_t(i - 4)] - imult * v[size_t(i - 2)]) + imult * r.I[size_t(i - 3)];
            // Q(9) = V(7) - 0.338 x V(9) + 0.338 x Q(7) = 0 - 0.676 + 0 = -0.676.
            r.Q[size_t(i)] = v[size_t(i - 2)] - qmult * v[size_t(i)] + qmult * r.Q[size_t(i - 2)];
        }
        return r;
    }
    // Screens are cleared before each run, so a blank check sees only what this run drew.
    void drawWith(int16_t lagger, int16_t lead) {
        mf->DrawHTLaggerOnOff = lagger;
        mf->DrawHTLeadOnOff = lead;
        clearScreens();
        mainframe::runFamily(*mf, "HilbertTransformMainControl");
    }
};

TEST_F(HilbertTransform, FirstDaysByHand) {
    // The median steps from 10 to 12 on day 9: V is 2 from day 9 to day 15.
    std::vector<double> closes(8, 10.0);
    closes.resize(20, 12.0);
    setCloses(closes);
    calculate();
    for (int d = 0; d <= 8; ++d)
        EXPECT_EQ(I[size_t(d)] + Q[size_t(d)], 0) << d;
    EXPECT_DOUBLE_EQ(Q[9], -0.676);
    EXPECT_EQ(I[9], 0);
    EXPECT_EQ(I[10], 0);
    EXPECT_DOUBLE_EQ(I[11], -1.25 * 1.27);
    // Q(10) = -0.338 x 2; Q(11) = V(9) - 0.338 x V(11) + 0.338 x Q(9).
    EXPECT_DOUBLE_EQ(Q[10], -0.676);
    EXPECT_DOUBLE_EQ(Q[11], 2 - 0.676 - 0.338 * 0.676);
    EXPECT_EQ(shown.first(), "Hilbert Transform calculation ...");
    EXPECT_EQ(shown.last(), "Hilbert Transform calculation, completed");
}

// Exact equality, not a tolerance, so the calculation must do the same arithmetic in the same
// order as the plain loop, for both multiplier pairs.
TEST_F(HilbertTransform, PartsAgreeWithAPlainLoop) {
    setBars(wavyBars(200));
    for (const auto& [imult, qmult] : {std::pair{0.635, 0.338}, std::pair{0.2, 0.9}}) {
        calculate(imult, qmult);
        const Reference r = reference(200, imult, qmult);
        for (int d = 0; d <= 200; ++d) {
            ASSERT_EQ(I[size_t(d)], r.I[size_t(d)]) << imult << " " << d;
            ASSERT_EQ(Q[size_t(d)], r.Q[size_t(d)]) << qmult << " " << d;
        }
    }
    // Constant prices give no detrended change, so both parts stay 0.
    setCloses(std::vector<double>(50, 33));
    calculate();
    for (int d = 0; d <= 50; ++d)
        EXPECT_EQ(std::abs(I[size_t(d)]) + std::abs(Q[size_t(d)]), 0) << d;
    // Fewer than 9 days: nothing is computed, both messages are shown.
    setBars(wavyBars(8));
    shown.clear();
    calculate();
    EXPECT_EQ(shown,
              QStringList({"Hilbert Transform calculation ...", "Hilbert Transform calculation, completed"}));
    for (int d = 0; d <= 8; ++d)
        EXPECT_EQ(I[size_t(d)] + Q[size_t(d)], 0) << d;
}

// With the chart switch left at its fixture value nothing runs. Once it is on, the calculation
// runs and prints its messages, but only a lagger or lead switch of exactly 1 draws; 0 and 2 leave
// the indicator screen blank.
TEST_F(HilbertTransform, SwitchesOfTheChartPart) {
    setBars(wavyBars(120));
    drawWith(1, 1);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenIndicator));

    mf->HilbertTransformChartIndicatorOnOff = 2; // any value but 0 computes
    drawWith(0, 0);
    EXPECT_EQ(shown,
              QStringList({"Hilbert Transform calculation ...", "Hilbert Transform calculation, completed"}));
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    drawWith(2, 2);
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    drawWith(1, 0);
    const QImage lagger = mf->ScreenIndicator.image();
    drawWith(0, 1);
    const QImage lead = mf->ScreenIndicator.image();
    drawWith(1, 1);
    const QImage both = mf->ScreenIndicator.image();
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    // Lagger alone, lead alone and both give three different images, so each switch draws its own
    // line.
    EXPECT_NE(lagger, lead);
    EXPECT_NE(lead, both);
    // The multipliers change the chart.
    mf->HilbertTransformImult = 0.3;
    drawWith(1, 1);
    EXPECT_NE(mf->ScreenIndicator.image(), both);
    EXPECT_TRUE(blank(mf->ScreenIndicator2));
}

// A single pool row is left, no system adds a row, and no table row is marked dispatched: the
// chain entry does not run the systems.
TEST_F(HilbertTransform, NoRunStepRunsTheSystems) {
    setBars(wavyBars(120));
    mf->HilbertTransformChartIndicatorOnOff = 1;
    mf->HTSTSOnOff = 1;
    mf->WritePoolLogOnOff = 1;
    mainframe::runFamily(*mf, "HilbertTransformMainControl");
    EXPECT_EQ(pool().rows(), 1);
    for (const HTTradingSystem& row : families::htTradingSystems)
        EXPECT_FALSE(row.dispatched) << row.SystemName;
}

// Each table row names a system, its entry and exit rules, the pair of lines it compares and
// whether it is walked with stops. Stop rows are replayed with referenceWalk from day 20; the
// others mark every crossing on its own.
TEST_F(HilbertTransform, EveryRowTradesItsCrossingsWithTheFixedMultipliers) {
    struct Expected {
        const char* name;
        // Entry and exit on day i of the part a against b.
        bool (*entry)(double a1, double b1, double a0, double b0);
        bool (*exit)(double a1, double b1, double a0, double b0);
        char lines; // 'L' lead against lagger, 'Q' lead against 0, 'I' lagger against 0
        bool flag;
        std::vector<ReferenceStop> stops;
    };
    // above needs a strict rise over b from at or below it. below is the strict mirror. downOnto
    // and upOnto also count touching: a1 = b1 = 1 after a0 = 2, b0 = 1 is downOnto but not below.
    const auto above = [](double a1, double b1, double a0, double b0) { return a1 > b1 && a0 <= b0; };
    const auto below = [](double a1, double b1, double a0, double b0) { return a1 < b1 && a0 >= b0; };
    const auto downOnto = [](double a1, double b1, double a0, double b0) { return a1 <= b1 && a0 > b0; };
    const auto upOnto = [](double a1, double b1, double a0, double b0) { return a1 >= b1 && a0 < b0; };
    const Expected table[] = {
        {"HTLeadLaggerCrossStopsSystem", above, below, 'L', true, {{true, 2}, {false, -2}}},
        {"HTLeadLaggerCrossSystemInverted", below, upOnto, 'L', false, {}},
        {"HTLeadZeroCrossSystem", above, below, 'Q', false, {}},
        {"HTLeadZeroCrossSystemInverted", below, upOnto, 'Q', false, {}},
        {"HTLaggerZeroCrossStopLossSystem", above, downOnto, 'I', true, {{false, -2}}},
        {"HTLaggerZeroCrossSystemInverted", below, upOnto, 'I', false, {}},
        {"HTLaggerZeroCrossStopsSystem", above, downOnto, 'I', true, {{true, 3}, {false, -1}}},
        {"HTLaggerZeroCrossStopsSystemInverted", below, upOnto, 'I', true, {{true, 2}, {false, -2}}},
    };
    // The table must list every system, so adding a system without a row here fails.
    ASSERT_EQ(std::size(table), families::htTradingSystems.size());
    const int n = 300;
    setBars(wavyBars(n));
    // The settings' multipliers are not the systems'.
    mf->HilbertTransformImult = 0.9;
    mf->HilbertTransformQmult = 0.1;
    const Reference r = reference(n, 0.635, 0.338);
    const std::vector<double> zero(size_t(n) + 1, 0.0);
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        const std::vector<double>& a = e.lines == 'I' ? r.I : r.Q;
        const std::vector<double>& b = e.lines == 'L' ? r.I : zero;
        const auto at = [&](auto rule, int i) {
            return rule(a[size_t(i)], b[size_t(i)], a[size_t(i - 1)], b[size_t(i - 1)]);
        };
        const auto entry = [&](int i) { return at(e.entry, i); };
        const auto exit = [&](int i) { return at(e.exit, i); };
        ReferenceMarks want;
        if (e.flag) {
            want = referenceWalk(mf->CloseK, 20, n, entry, exit, e.stops);
        } else {
            // Without stops no position is tracked: each entry crossing is an open and each exit
            // crossing an exit, even when two follow each other.
            for (int i = 20; i <= n; ++i) {
                if (entry(i)) want.opens.push_back(i);
                if (exit(i)) want.exits.push_back(i);
            }
        }
        shown.clear();
        runRow(families::htTradingSystems, e.name);
        EXPECT_EQ(opens(), want.opens);
        EXPECT_EQ(exits(), want.exits);
        // At least three opens, so the comparison is not passed by an empty list.
        EXPECT_GE(want.opens.size(), 3u);
        // The calculation's own messages appear inside the system's run.
        ASSERT_GE(shown.size(), 3);
        EXPECT_EQ(shown[1].toStdString(), "Hilbert Transform calculation ...");
        EXPECT_EQ(shown[2].toStdString(), "Hilbert Transform calculation, completed");
        EXPECT_EQ(shown.last(), QString(e.name) + " calculation, completed");
    }
}

// Before day 20 the slope is 0. From day 20 the y and x·y sums are exponential averages with
// factor 2/21, starting from 0, while the day-number sums are plain sums over the last 20 days. On
// day 20 this gives sy = (2/21) x 20 x close(20). The slope is the least-squares formula on these
// sums, compared exactly.
TEST_F(HilbertTransform, RegressionSlopeAgreesWithAPlainLoopAndIsDrawn) {
    const int n = 120;
    setCloses(risingWavyCloses(n, 0.3));
    clearScreens();
    families::ExponentialRegressionSlopeCalculation(*mf);
    const std::span<const double> slope = families::exponentialRegressionSlope(*mf);
    const double N = 20, a = 2.0 / 21;
    double sy = 0, sxy = 0;
    for (int d = 0; d <= n; ++d) {
        if (d < 20) {
            EXPECT_EQ(slope[size_t(d)], 0) << d;
            continue;
        }
        // The sums of the day numbers d - 19..d and of their squares.
        double sx = 0, sxx = 0;
        for (int x = d - 19; x <= d; ++x) {
            sx += x;
            sxx += double(x) * x;
        }
        sy = (1 - a) * sy + a * N * mf->CloseK[size_t(d)];
        sxy = (1 - a) * sxy + a * N * d * mf->CloseK[size_t(d)];
        EXPECT_EQ(slope[size_t(d)], (N * sxy - sx * sy) / (N * sxx - sx * sx)) << d;
    }
    // The slope calculation prints no messages but does draw on the indicator screen.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(blank(mf->ScreenIndicator));
}

} // namespace
