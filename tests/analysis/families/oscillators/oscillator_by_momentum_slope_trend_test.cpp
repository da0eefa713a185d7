/*
 * Tests the slope-trend breadth: for each span in a range, a close-ratio oscillator counts one on
 * each day it rose, the counts are added into the output and the result is scaled so its highest
 * day is 100. The fixture's reference rebuilds that breadth as a plain loop, weighted gives the
 * linear weighted close average that the systems filter on, and wavyCloses builds swinging closes.
 * The tests compare the family with the reference, check the refusal of bad spans and the drawing
 * switches, replay both trading systems from their written-out rules, and run the chain entry.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/oscillators/oscillator_by_momentum_slope_trend.h"
#include "oscillator_fixture.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

class ObmSlopeTrend : public OscillatorTest {
protected:
    std::vector<double> c = std::vector<double>(25001);

    // c is not cleared here, so the breadth adds to whatever c holds; tests that need a fresh run
    // zero it first.
    void calculate(double from = 2, double to = 25, const QString& name = "ObM STS ") {
        // The trailing zeros leave the level lines and the breadth undrawn.
        families::OBMSlopeTrendCalculation(*mf, 1, name, from, to, c, 0, 0, 0, 0, 0, 0, 0);
    }
    // The breadth as a plain loop: per span the ratio to the close span - 1 days earlier from day
    // span + 4 on, one per day it rose, then scaled to a highest day of 100.
    std::vector<double> reference(int from, int to) const {
        const int n = static_cast<int>(mf->PeriodenCounter);
        std::vector<double> out(n + 1);
        for (int span = from; span <= to; ++span) {
            std::vector<double> o(n + 1);
            // The ratio starts on day span + 4; earlier days stay 0, so its first value counts as
            // a rise when positive.
            for (int t = span + 4; t <= n; ++t)
                if (mf->CloseK[t - span + 1] != 0) o[t] = 100 * mf->CloseK[t] / mf->CloseK[t - span + 1];
            for (int t = span; t <= n; ++t)
                if (o[t] > o[t - 1]) out[t] += 1;
        }
        // The highest count over days 1 to n; entry 0 is left out.
        const double highest = *std::max_element(out.begin() + 1, out.end());
        // When nothing rose, the breadth stays all zero and unscaled.
        if (highest > 0)
            for (int t = 1; t <= n; ++t)
                out[t] = out[t] / (highest / 100);
        return out;
    }
    // Weights run from span down to 1, newest heaviest: span 2 gives (2 * C[t] + C[t - 1]) / 3.
    std::vector<double> weighted(int span) const {
        const int n = static_cast<int>(mf->PeriodenCounter);
        std::vector<double> f(n + 1);
        for (int t = span; t <= n; ++t) {
            double sum = 0, weights = 0;
            for (int i = 0; i < span; ++i) {
                sum += (span - i) * mf->CloseK[t - i];
                weights += span - i;
            }
            f[t] = sum / weights;
        }
        return f;
    }
    void wavyCloses(int days) {
        std::vector<double> closes;
        for (int d = 1; d <= days; ++d)
            closes.push_back(80 + 6 * std::sin(d * 0.21) + 3 * std::sin(d * 0.77) + 1.5 * std::sin(d * 2.3));
        setCloses(closes);
    }
};

TEST_F(ObmSlopeTrend, ConstantCloseCountsEachSpanOnItsFirstDay) {
    setCloses(std::vector<double>(30, 20));
    calculate();
    for (int t = 0; t <= 30; ++t)
        EXPECT_EQ(c[t], t >= 6 && t <= 29 ? 100 : 0) << t;
    EXPECT_EQ(shown.first(), "ObM STS  calculation ...");
    EXPECT_TRUE(shown.contains("ObM STS  ObM  7 calculation, completed"));
    EXPECT_EQ(shown.last(), "ObM STS  calculation, completed");

    // The breadth is added to, not replaced: a day already at 50 becomes the highest.
    std::fill(c.begin(), c.end(), 0);
    c[2] = 50;
    calculate();
    // Days 6 to 29 gain 1 each while day 2 holds 50, so the highest is 50 and scaling gives 50 /
    // 0.5 = 100 and 1 / 0.5 = 2.
    EXPECT_EQ(c[2], 100);
    EXPECT_EQ(c[6], 2);
    EXPECT_EQ(c[29], 2);
}

TEST_F(ObmSlopeTrend, AgreesWithAPlainLoop) {
    wavyCloses(300);
    calculate();
    const std::vector<double> expected = reference(2, 25);
    // Scaling makes the highest day exactly 100.
    EXPECT_EQ(*std::max_element(c.begin(), c.end()), 100);
    for (int t = 0; t <= 300; ++t)
        ASSERT_EQ(c[t], expected[t]) << t;
}

TEST_F(ObmSlopeTrend, NothingRisingLeavesTheBreadthUnscaledAndRefusesBadSpans) {
    setCloses({5, 6, 7, 8, 9});
    // Five days are too few: even span 2 first needs day 6.
    calculate();
    EXPECT_TRUE(std::all_of(c.begin(), c.end(), [](double v) { return v == 0; }));
    EXPECT_TRUE(shown.contains("ObM STS  ObM  25 calculation, completed"));
    // With nothing rising, the closing message is not shown.
    EXPECT_FALSE(shown.contains("ObM STS  calculation, completed"));

    wavyCloses(60);
    // Spans of 0, below 0 or not whole are refused.
    for (double from : {0.0, -1.0, 1.5}) {
        calculate(from, 25, "Slope");
        EXPECT_EQ(shown.last(), "Slope calculation: span out of range") << from;
        EXPECT_TRUE(std::all_of(c.begin(), c.end(), [](double v) { return v == 0; })) << from;
    }
    shown.clear();
    // With 0 as the first argument the run shows no text.
    families::OBMSlopeTrendCalculation(*mf, 0, "Slope", 2, 25, c, 1, 80, 1, 50, 1, 20, 1);
    EXPECT_TRUE(shown.isEmpty());

    // The drawing arguments: levels and breadth only when their switch is 1.
    mf->ScreenIndicator.cls();
    calculate();
    const QImage bands = mf->ScreenIndicator.image();
    mf->ScreenIndicator.cls();
    std::fill(c.begin(), c.end(), 0);
    // The same run with every switch at 1 also draws the levels and the breadth.
    families::OBMSlopeTrendCalculation(*mf, 1, "Slope", 2, 25, c, 1, 80, 1, 50, 1, 20, 1);
    EXPECT_NE(mf->ScreenIndicator.image(), bands);
}

TEST_F(ObmSlopeTrend, SystemsAgreeWithTheirRulesWrittenOut) {
    wavyCloses(600);
    const std::vector<double> breadth = reference(2, 25);
    const auto table = families::obmSlopeTrendTradingSystems;
    ASSERT_EQ(table.size(), 2u);
    EXPECT_TRUE(table[0].dispatched);
    EXPECT_FALSE(table[1].dispatched);
    struct Expected {
        int filter, first;
        double level;
        bool levelExits;
        double stopLoss;
    };
    // Row 0 filters on a 30-day weighted average from day 31 with level 10 and a stop loss at -1
    // %. Row 1 uses 8 days from day 26 with level 5, exits on the level and sets no stop loss.
    const Expected rules[] = {{30, 31, 10, false, -1}, {8, 26, 5, true, 0}};
    for (int r = 0; r < 2; ++r) {
        const Expected& e = rules[r];
        const std::vector<double> w = weighted(e.filter);
        std::vector<int> expectedOpens, expectedCloses;
        bool held = false;
        double price = 0;
        for (int i = e.first; i <= 600; ++i) {
            // An entry needs the breadth to cross above the level while the close is below its
            // weighted average.
            if (!held && breadth[i] > e.level && breadth[i - 1] <= e.level && mf->CloseK[i] < w[i]) {
                expectedOpens.push_back(i);
                held = true;
                price = mf->CloseK[i];
            }
            if (held && e.levelExits &&
                (breadth[i] <= e.level || (breadth[i] <= 99 && breadth[i - 1] > 99))) {
                expectedCloses.push_back(i);
                held = false;
            }
            // Gain in percent from the entry close; above 4 % the position is taken profit.
            const double gain = (mf->CloseK[i] - price) / (price / 100);
            if (held && gain > 4) {
                expectedCloses.push_back(i);
                held = false;
            }
            // A stop loss of 0 means none.
            if (held && e.stopLoss != 0 && gain < e.stopLoss) {
                expectedCloses.push_back(i);
                held = false;
            }
        }
        evaluation::runSystem(*mf, table[r]);
        EXPECT_FALSE(expectedOpens.empty() || expectedCloses.empty()) << r;
        EXPECT_EQ(opens(), expectedOpens) << r;
        EXPECT_EQ(closes(), expectedCloses) << r;
    }
    // Results follow table order.
    EXPECT_EQ(systems(results()), QStringList({"OBMSlopeTrendSTSLong2", "OBMSlopeTrendSTSLong1"}));
}

TEST_F(ObmSlopeTrend, TheEntryRunsItsDispatchedSystemWithoutASwitch) {
    wavyCloses(120);
    // Only the dispatched row runs, with no switch set.
    mainframe::runFamily(*mf, "OBMSlopeTrendMainControl");
    EXPECT_EQ(systems(results()), QStringList({"OBMSlopeTrendSTSLong2"}));
    EXPECT_EQ(shown.last(), "OBMSlopeTrendSTSLong2 calculation, completed");
}

} // namespace
