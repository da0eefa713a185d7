/*
 * Tests the MESA adaptive average. The calculation's MAMA, FAMA and working series are compared
 * with plainMama, a day-by-day loop. Further tests cover the limits that fix the smoothing factor,
 * the period at day 6, the histogram and its marks, the on/off switches, what is drawn for a given
 * number of days and switches, and the four system rows. The fixture's calculate zeroes both
 * outputs and calls the calculation with switch 1. Rules turns the plain MAMA and FAMA into the
 * systems' crossing tests, and referenceWalk replays the stop systems.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/research/mesa_adaptive_average.h"
#include "cycle_study_fixture.h"
#include <gtest/gtest.h>

namespace {

using families::MovingAverageMAMACalculation;

// MAMA and FAMA by a plain loop over the days, every series starting at 0.
struct PlainMama {
    std::vector<double> price, period, alpha, mama, fama;
};
// Every series starts at 0 and days run from 6, since the filters reach back six days. The size is
// at least 3 even when n is below 2, so indexing days 0..2 stays inside the vectors. Each day's
// filter gain k uses yesterday's smoothed period.
PlainMama plainMama(const std::vector<double>& high, const std::vector<double>& low, int n, double fast,
                    double slow) {
    const size_t size = size_t(std::max(n, 2)) + 1;
    std::vector<double> price(size), smooth(size), det(size), i1(size), q1(size), ji(size), jq(size),
        i2(size), q2(size), re(size), im(size), period(size), phase(size), dphase(size), alpha(size),
        mama(size), fama(size);
    const double pi = 4 * std::atan(1.0);
    for (int x = 1; x <= n; ++x)
        price[size_t(x)] = (low[size_t(x)] + high[size_t(x)]) / 2;
    for (size_t x = 6; x <= size_t(n); ++x) {
        const double k = 0.075 * period[x - 1] + 0.54;
        smooth[x] = (4 * price[x] + 3 * price[x - 1] + 2 * price[x - 2] + price[x - 3]) / 10;
        det[x] =
            (0.0962 * smooth[x] + 0.5769 * smooth[x - 2] - 0.5769 * smooth[x - 4] - 0.0962 * smooth[x - 6]) *
            k;
        q1[x] = (0.0962 * det[x] + 0.5769 * det[x - 2] - 0.5769 * det[x - 4] - 0.0962 * det[x - 6]) * k;
        i1[x] = det[x - 3];
        ji[x] = (0.0962 * i1[x] + 0.5769 * i1[x - 2] - 0.5769 * i1[x - 4] - 0.0962 * i1[x - 6]) * k;
        jq[x] = (0.0962 * q1[x] + 0.5769 * q1[x - 2] - 0.5769 * q1[x - 4] - 0.0962 * q1[x - 6]) * k;
        i2[x] = 0.2 * (i1[x] - jq[x]) + 0.8 * i2[x - 1];
        q2[x] = 0.2 * (q1[x] + ji[x]) + 0.8 * q2[x - 1];
        re[x] = 0.2 * (i2[x] * i2[x - 1] + q2[x] * q2[x - 1]) + 0.8 * re[x - 1];
        im[x] = 0.2 * (i2[x] * q2[x - 1] - q2[x] * i2[x - 1]) + 0.8 * im[x - 1];
        double p = 0;
        // The period needs both parts nonzero; otherwise the raw period is 0 and the limits below
        // decide it.
        if (im[x] != 0 && re[x] != 0) p = 360 / (std::atan(im[x] / re[x]) * 180 / pi);
        // The order matters. The raw period is first capped at 1.5 and floored at 0.67 times
        // yesterday's, then clamped to 6..50. On day 6 yesterday's period is 0, so the raw period
        // becomes at most 0, then 6 after the clamp, and period(6) = 0.2 x 6 = 1.2.
        p = std::min(p, 1.5 * period[x - 1]);
        if (p < 0.67 * period[x - 1]) p = 0.67 * period[x - 1];
        p = std::clamp(p, 6.0, 50.0);
        period[x] = 0.2 * p + 0.8 * period[x - 1];
        phase[x] = i1[x] != 0 ? std::atan(q1[x] / i1[x]) * 180 / pi : 0;
        // The change is at least 1, so fast / change never exceeds fast. alpha is then fast /
        // change or slow, whichever is larger.
        dphase[x] = std::max(phase[x - 1] - phase[x], 1.0);
        alpha[x] = std::max(fast / dphase[x], slow);
        mama[x] = alpha[x] * price[x] + (1 - alpha[x]) * mama[x - 1];
        // FAMA follows MAMA with half of MAMA's factor.
        fama[x] = 0.5 * alpha[x] * mama[x] + (1 - 0.5 * alpha[x]) * fama[x - 1];
    }
    return {price, period, alpha, mama, fama};
}

class MesaAdaptiveAverage : public CycleStudyTest {
protected:
    std::vector<double> mama = std::vector<double>(families::kSeriesSize, 0.0);
    std::vector<double> fama = std::vector<double>(families::kSeriesSize, 0.0);
    // PeriodenCounter is taken as the number of loaded days.
    PlainMama plain(double fast, double slow) const {
        return plainMama(mf->HighK, mf->LowK, int(mf->PeriodenCounter), fast, slow);
    }
    void calculate(double fast, double slow, int16_t drawMama = 0, int16_t drawFama = 0,
                   int16_t drawHist = 0) {
        std::fill(mama.begin(), mama.end(), 0.0);
        std::fill(fama.begin(), fama.end(), 0.0);
        MovingAverageMAMACalculation(*mf, 1, mama, fama, fast, slow, drawMama, drawFama, drawHist);
    }
};

TEST_F(MesaAdaptiveAverage, MamaAndFamaFollowThePlainLoop) {
    struct Case {
        double fast, slow;
    };
    // The cases include slow limits at or above the fast limit, where alpha is slow on every day.
    for (const Case c : {Case{0.34, 0.07}, {0.5, 0.05}, {0.5, 0.9}, {0.6, 1}}) {
        setBars(wavyBars(160));
        calculate(c.fast, c.slow);
        const PlainMama expected = plain(c.fast, c.slow);
        for (size_t x = 0; x <= 160; ++x) {
            ASSERT_EQ(mama[x], expected.mama[x]) << "day " << x << " fast " << c.fast;
            ASSERT_EQ(fama[x], expected.fama[x]) << "day " << x << " fast " << c.fast;
            ASSERT_EQ(families::mamaWorkingSeries(*mf).period[x], expected.period[x]) << "day " << x;
        }
        // Day 5 is before the first computed day; day 6 already moves MAMA away from 0 on these
        // prices.
        EXPECT_EQ(mama[5], 0);
        EXPECT_NE(mama[6], 0);
    }
}

// With slow 0.9 and fast 0.5, fast / change is at most 0.5, so alpha is 0.9 on every day. With
// slow 1, alpha is 1, MAMA = 1 x price + 0 x yesterday, and FAMA = 0.5 x MAMA + 0.5 x yesterday's
// FAMA.
TEST_F(MesaAdaptiveAverage, SystemLimitsFixTheSmoothingFactor) {
    setBars(wavyBars(120));
    // FastLimit / DeltaPhase never exceeds 0.5, so 0.9 always holds ...
    calculate(0.5, 0.9);
    for (size_t x = 6; x <= 120; ++x)
        ASSERT_EQ(families::mamaWorkingSeries(*mf).alpha[x], 0.9) << x;
    // ... and with 0.6 / 1 MAMA is the median price and FAMA halves its distance to it every day.
    calculate(0.6, 1);
    const std::span<const double> price = families::mamaWorkingSeries(*mf).price;
    for (size_t x = 6; x <= 120; ++x) {
        ASSERT_EQ(mama[x], price[x]) << x;
        ASSERT_EQ(fama[x], 0.5 * mama[x] + 0.5 * fama[x - 1]) << x;
    }
}

// The day-6 value 1.2 comes from the limits alone, as the plain loop shows, so flat, wavy, rising
// and all-zero closes give the same result.
TEST_F(MesaAdaptiveAverage, DaySixSmoothsThePeriodToOnePointTwoWhateverThePrices) {
    for (const std::vector<double>& closes : {std::vector<double>(20, 50.0), wavyCloses(20),
                                              risingWavyCloses(20, 3), std::vector<double>(20, 0.0)}) {
        setCloses(closes);
        calculate(0.34, 0.07);
        EXPECT_DOUBLE_EQ(families::mamaWorkingSeries(*mf).period[6], 1.2);
        // With a flat median price I1 is 0: the phase is 0 and its change is raised to 1.
        if (closes.front() == closes.back()) {
            EXPECT_EQ(families::mamaWorkingSeries(*mf).deltaPhase[10], 1);
        }
    }
}

// From day 50 the histogram is MAMA minus FAMA. Days 1 and 2 hold plus and minus its largest size,
// and days 3..49 are 0.
TEST_F(MesaAdaptiveAverage, HistogramWithItsSymmetricMarkers) {
    setBars(wavyBars(140));
    calculate(0.34, 0.07);
    const std::span<const double> hist = families::mamaWorkingSeries(*mf).histogram;
    double m = 0;
    for (size_t x = 50; x <= 140; ++x) {
        ASSERT_EQ(hist[x], mama[x] - fama[x]) << x;
        m = std::max(m, std::abs(hist[x]));
    }
    EXPECT_EQ(hist[1], m);
    EXPECT_EQ(hist[2], -m);
    for (size_t x = 3; x < 50; ++x)
        ASSERT_EQ(hist[x], 0) << x;
}

// Switch 0 leaves the outputs untouched, prints nothing and draws nothing. For the chart switch
// only 0 is off, so -3 runs the calculation and draws.
TEST_F(MesaAdaptiveAverage, SwitchedOffItDoesNothingAndAnyOtherValueRunsIt) {
    setBars(wavyBars(100));
    std::fill(mama.begin(), mama.end(), 3.0);
    MovingAverageMAMACalculation(*mf, 0, mama, fama, 0.34, 0.07, 1, 1, 1);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(mama[80], 3.0);
    EXPECT_TRUE(blank(mf->ScreenMain));

    mf->MAMAChartIndicatorOnOff = 0;
    mainframe::runFamily(*mf, "MAMAMainControl");
    EXPECT_TRUE(shown.isEmpty());
    mf->MAMAChartIndicatorOnOff = -3;
    mainframe::runFamily(*mf, "MAMAMainControl");
    EXPECT_EQ(shown, QStringList({"Moving Average MAMA calculation ...",
                                  "Moving Average MAMA calculation, completed"}));
    EXPECT_TRUE(shows(mf->ScreenMain, 11));
    EXPECT_TRUE(shows(mf->ScreenMain, 14));
    EXPECT_TRUE(shows(mf->ScreenIndicator2, 11));
}

// Under 6 days nothing is drawn. 30 and 49 days draw only the MAMA line (the 11 check). 60 days
// also draw FAMA (14) and the histogram. A switch of 2 draws nothing.
TEST_F(MesaAdaptiveAverage, WhatIsDrawnDependsOnTheDaysAndOnSwitchesOfExactlyOne) {
    struct Case {
        int days;
        int16_t draw;
        bool mamaLine, famaLine, histogram;
    };
    for (const Case c : {Case{5, 1, false, false, false},
                         {30, 1, true, false, false},
                         {49, 1, true, false, false},
                         {60, 1, true, true, true},
                         {60, 2, false, false, false}}) {
        setBars(wavyBars(c.days));
        clearScreens();
        calculate(0.34, 0.07, c.draw, c.draw, c.draw);
        EXPECT_EQ(shows(mf->ScreenMain, 11), c.mamaLine) << c.days;
        EXPECT_EQ(shows(mf->ScreenMain, 14), c.famaLine) << c.days;
        EXPECT_EQ(!blank(mf->ScreenIndicator2), c.histogram) << c.days;
        if (c.days < 6) {
            EXPECT_EQ(mama[5], 0);
        }
    }
}

// Crossings of the plain MAMA and FAMA by the systems' rules.
struct Rules {
    const std::vector<double>& m;
    const std::vector<double>& f;
    bool above(size_t x) const { return m[x] >= f[x] && m[x - 1] < f[x - 1]; }
    bool below(size_t x) const { return m[x] < f[x] && m[x - 1] >= f[x - 1]; }
    bool invertedEntry(size_t x) const { return m[x] <= f[x] && m[x - 1] > f[x - 1]; }
    bool invertedExit(size_t x) const { return m[x] > f[x] && m[x - 1] <= f[x - 1]; }
};

// There are four rows and none is dispatched. Running the chain entry leaves the single initial
// pool row and no opens.
TEST_F(MesaAdaptiveAverage, TheFourSystemsAreRowsNothingDispatches) {
    const std::span<const families::MAMATradingSystem> table = families::mamaTradingSystems;
    ASSERT_EQ(table.size(), 4u);
    for (const auto& row : table)
        EXPECT_FALSE(row.dispatched) << row.SystemName;
    // The chain entry runs the chart part and an empty systems step: no evaluator row.
    setBars(wavyBars(300));
    mf->WritePoolLogOnOff = 1;
    mf->MAMAChartIndicatorOnOff = 1;
    mainframe::runFamily(*mf, "MAMAMainControl");
    EXPECT_EQ(pool().rows(), 1);
    EXPECT_TRUE(opens().empty());
}

// Each system's kind is read from its name, and its limits from its own parameters. Its marks from
// day 75 must match: Stops systems are walked with 2.5 and -1.5 stops, and the others mark every
// crossing. The messages must nest the calculation's two inside the system's own, and each system
// adds the next pool row under its name.
TEST_F(MesaAdaptiveAverage, EachSystemMarksItsCrossingsAndGetsItsRow) {
    // Swings large enough for the stops and with crossings both ways.
    std::vector<Bar> bars;
    for (const double c : risingWavyCloses(400, 0.02))
        bars.push_back({c, c + 0.5 + 0.3 * std::sin(c), c - 0.5, c});
    setBars(bars);
    mf->WritePoolLogOnOff = 1;
    mf->DrawStaticTradingSignalsOnOff = 0;
    const std::vector<double>& close = mf->CloseK;
    int row = 0;
    for (const auto& system : families::mamaTradingSystems) {
        const std::string name = system.SystemName;
        const PlainMama p = plain(system.parameters.FastLimit, system.parameters.SlowLimit);
        const Rules r{p.mama, p.fama};
        const bool inverted = name.find("Inverted") != std::string::npos;
        const bool stops = name.find("Stops") != std::string::npos;
        const auto entry = [&](int x) { return inverted ? r.invertedEntry(size_t(x)) : r.above(size_t(x)); };
        const auto exit = [&](int x) { return inverted ? r.invertedExit(size_t(x)) : r.below(size_t(x)); };
        ReferenceMarks expected;
        if (stops) {
            expected = referenceWalk(close, 75, 400, entry, exit, {{true, 2.5}, {false, -1.5}});
        } else {
            for (int x = 75; x <= 400; ++x) {
                if (entry(x)) expected.opens.push_back(x);
                if (exit(x)) expected.exits.push_back(x);
            }
        }
        shown.clear();
        runRow(families::mamaTradingSystems, system.SystemName);
        EXPECT_EQ(opens(), expected.opens) << name;
        EXPECT_EQ(exits(), expected.exits) << name;
        EXPECT_GT(expected.opens.size(), 2u) << name;
        EXPECT_GT(expected.exits.size(), 2u) << name;
        const QString q = QString::fromStdString(name);
        EXPECT_EQ(shown.mid(0, 3), QStringList({q + " calculation ...", "Moving Average MAMA calculation ...",
                                                "Moving Average MAMA calculation, completed"}));
        EXPECT_EQ(shown.last(), q + " calculation, completed");
        ++row;
        ASSERT_EQ(pool().rows(), row + 1);
        EXPECT_EQ(cell(pool(), row, "SystemName"), q);
    }
    // The systems draw no MAMA or FAMA line.
    EXPECT_FALSE(shows(mf->ScreenMain, 11));
}

TEST_F(MesaAdaptiveAverage, StopSystemsLeaveOnTheStopsInTheirOrder) {
    // A steady rise after a dip: MAMA crosses above FAMA and the gain soon passes 2.5 %.
    std::vector<double> closes(120, 100.0);
    for (int d = 80; d <= 90; ++d)
        closes[size_t(d - 1)] = 100 - (d - 79);
    for (int d = 91; d <= 120; ++d)
        closes[size_t(d - 1)] = closes[size_t(d - 2)] + 1;
    setCloses(closes);
    runRow(families::mamaTradingSystems, "MAMACrossStopsSystem");
    const PlainMama p = plain(0.5, 0.9);
    const Rules r{p.mama, p.fama};
    const ReferenceMarks expected = referenceWalk(
        mf->CloseK, 75, 120, [&](int x) { return r.above(size_t(x)); },
        [&](int x) { return r.below(size_t(x)); }, {{true, 2.5}, {false, -1.5}});
    ASSERT_FALSE(expected.opens.empty());
    EXPECT_EQ(opens(), expected.opens);
    EXPECT_EQ(exits(), expected.exits);
    // The first exit is the profit stop: the close is more than 2.5 % above the entry close.
    ASSERT_FALSE(exits().empty());
    // opens() holds day numbers, so one is subtracted to index the 0-based closes.
    const double entry = closes[size_t(opens()[0] - 1)];
    EXPECT_GT((closes[size_t(exits()[0] - 1)] - entry) / (entry / 100), 2.5);
}

// The prototype only shows its text: no marks and no pool row beyond the initial one.
TEST_F(MesaAdaptiveAverage, PrototypeOnlyShowsItsText) {
    setBars(wavyBars(200));
    mf->WritePoolLogOnOff = 1;
    families::MAMASystemPrototype(*mf);
    EXPECT_EQ(shown, QStringList({"SYSTEM 1 MAMA"}));
    EXPECT_TRUE(opens().empty());
    EXPECT_EQ(pool().rows(), 1);
}

} // namespace
