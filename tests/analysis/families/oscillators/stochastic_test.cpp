/*
 * Checks the stochastic family: StochaisticCalculation fills %K and %D from the fixture's closes
 * for the spans in mf->StochaistikK and mf->StochaistikD. The tests compare the series with worked
 * numbers and with referenceStochastic, a plain loop over the closes with a day 0 put in front.
 * Other tests check that spans which would read before day 0 are reported, the drawing switches,
 * short data and the chain entry through runFamily. The last test checks that each of the nine
 * trading-system rows opens and closes on the days its RowRules predict. calculate zeroes k and d
 * before every call, so values left from an earlier run cannot pass a check.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/oscillators/stochastic.h"
#include "oscillator_fixture.h"
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using families::StochaisticDrawing;

namespace {

// %K and %D as plain loops over the closes (day 0 included), before days 1 and 2 are pinned.
struct Reference {
    std::vector<double> k, d;
};
// For each day i from kSpan to n, K places c[i] in the low..high of the kSpan closes ending at i,
// scales it to 0..100 and rounds it to nearest with ties to even (62.5 -> 62, 37.5 -> 38). D takes
// one part K of dLag days back and two parts yesterday's D. Days below kSpan stay 0. Every index
// stays at 0 or above only when kSpan >= 1 and 0 <= dLag <= kSpan.
Reference referenceStochastic(const std::vector<double>& c, int kSpan, int dLag) {
    const int n = static_cast<int>(c.size()) - 1;
    Reference r{std::vector<double>(c.size()), std::vector<double>(c.size())};
    for (int i = kSpan; i <= n; ++i) {
        const auto [lo, hi] = std::minmax_element(c.begin() + i - kSpan + 1, c.begin() + i + 1);
        // A flat window divides by 1 instead of 0, and its numerator c[i] - lo is then 0, so K is
        // 0.
        const double range = *hi - *lo == 0 ? 1 : *hi - *lo;
        r.k[i] = std::nearbyint((c[i] - *lo) / range * 100);
        // Worked: day 5 of WorkedCase reads K 50 of day 3 and D 0 of day 4, so (50 + 0) / 3 =
        // 16.67, which rounds to 17.
        r.d[i] = std::nearbyint((r.k[i - dLag] + 2 * r.d[i - 1]) / 3);
    }
    return r;
}

// Index i of the result is day i, which matches the 1-based series that the family fills.
std::vector<double> withDayZero(const std::vector<double>& closes) {
    std::vector<double> c = {0};
    c.insert(c.end(), closes.begin(), closes.end());
    return c;
}

// k and d hold 25001 days each. calculate passes the levels 20, 80 and 50 and the drawing switches
// it is given.
class StochasticFamily : public OscillatorTest {
protected:
    std::vector<double> k = std::vector<double>(25001);
    std::vector<double> d = std::vector<double>(25001);
    void calculate(const StochaisticDrawing& draw = {}) {
        std::fill(k.begin(), k.end(), 0);
        std::fill(d.begin(), d.end(), 0);
        // With 0 in place of the 1 as second argument, SwitchesAndShortData gets no message at
        // all.
        families::StochaisticCalculation(*mf, 1, k, d, 20, 80, 50, draw);
    }
};

TEST_F(StochasticFamily, WorkedCase) {
    // Window 3, lag 2. K: day 3 (11 in 10..12) 50, day 4 (15 in 11..15) 100, day 5 100, day 6 (13 in
    // 13..15) 0. D: days 3 and 4 read the 0 of days 1 and 2; day 5 50 / 3 = 17; day 6 (100 + 34) / 3
    // = 45.
    setCloses({10, 12, 11, 15, 15, 13});
    mf->StochaistikK = 3;
    mf->StochaistikD = 2;
    calculate();
    // Days 1 and 2 of K are 0 and 100 whatever the closes are, so the comparison starts from day 1
    // to cover them.
    EXPECT_EQ(std::vector<double>(k.begin() + 1, k.begin() + 7),
              std::vector<double>({0, 100, 50, 100, 100, 0}));
    EXPECT_EQ(std::vector<double>(d.begin() + 1, d.begin() + 7), std::vector<double>({0, 0, 0, 0, 17, 45}));
    // Smoothed K weights the K of days 6, 5, 4 and 3 as 1, 2, 2, 1 over 6: (0 + 200 + 200 + 50) /
    // 6 = 75.
    EXPECT_EQ(families::stochaisticSmoothedK(*mf)[6], (0 + 2 * 100 + 2 * 100 + 50) / 6.0);
    EXPECT_EQ(shown.first(), "Stochaistic calculation ...");
    EXPECT_EQ(shown.last(), "Stochaistic calculation, completed");
}

TEST_F(StochasticFamily, RoundingFlatWindowsAndDefaults) {
    // Window 3, lag 1: day 3 sits 5 of 8 up its range (62.5 -> 62), day 6 3 of 8 (37.5 -> 38); the
    // window of day 9 is flat: 0.
    mf->StochaistikD = 1;
    mf->StochaistikK = 3;
    setCloses({0, 8, 5, 0, 8, 3, 3, 3, 3});
    calculate();
    EXPECT_EQ(k[3], 62);
    EXPECT_EQ(k[6], 38);
    EXPECT_EQ(k[9], 0);
    // Defaults 5 and 3: D of days 5 to 7 reads the 0 of days 2 to 4.
    mf->StochaistikK = 5;
    mf->StochaistikD = 3;
    setCloses({10, 11, 12, 13, 14, 13, 12, 11, 12, 13});
    calculate();
    EXPECT_EQ(d[5], 0);
    EXPECT_EQ(d[7], 0);
    // D of day 7 is 0, and lag 3 reads K of day 5, so D of day 8 is 100 / 3, which rounds to 33.
    EXPECT_EQ(d[8], std::nearbyint(k[5] / 3));
    EXPECT_EQ(k[5], 100);
}

// The closes are 300 days of two sines. Pair {1, 0} gives a one-close window, which is always flat
// (K 0), and a D that reads today's K. Pair {3, 3} has a lag as long as the window.
TEST_F(StochasticFamily, AgreesWithAPlainLoop) {
    std::vector<double> closes;
    for (int i = 1; i <= 300; ++i)
        closes.push_back(70 + 9 * std::sin(i * 0.21) + 2 * std::sin(i * 1.3));
    setCloses(closes);
    // With every version of the vector routines (the rounding is a call in one, an instruction in
    // the others).
    withEveryKernelVersion([&] {
        for (auto [kSpan, dLag] : {std::pair{5, 3}, {14, 3}, {1, 0}, {3, 3}}) {
            mf->StochaistikK = static_cast<int16_t>(kSpan);
            mf->StochaistikD = static_cast<int16_t>(dLag);
            calculate();
            const Reference r = referenceStochastic(withDayZero(closes), kSpan, dLag);
            // The check starts at day 3 because the family pins days 1 and 2 and the reference
            // does not.
            for (int i = 3; i <= 300; ++i) {
                ASSERT_EQ(k[i], r.k[i]) << kSpan << " day " << i;
                ASSERT_EQ(d[i], r.d[i]) << kSpan << " day " << i;
            }
        }
    });
}

// Each pair reads before day 0: window 0, a lag longer than the window, a negative lag and a
// negative window. Each is refused, and K keeps the zeros that calculate wrote.
TEST_F(StochasticFamily, SettingsThatWouldReadBeforeDayZeroAreReported) {
    setCloses({10, 12, 11, 15, 15, 13});
    for (auto [kSpan, dLag] : {std::pair{0, 0}, {3, 4}, {3, -1}, {-2, 0}}) {
        mf->StochaistikK = static_cast<int16_t>(kSpan);
        mf->StochaistikD = static_cast<int16_t>(dLag);
        calculate();
        EXPECT_TRUE(std::all_of(k.begin(), k.end(), [](double v) { return v == 0; })) << kSpan << "/" << dLag;
        EXPECT_EQ(shown.last(), "Stochaistic calculation: span out of range");
    }
}

TEST_F(StochasticFamily, SwitchesAndShortData) {
    setCloses({10, 12, 11});
    mf->StochaistikK = 5;
    mf->StochaistikD = 3;
    mf->ScreenIndicator.cls();
    const QImage blank = mf->ScreenIndicator.image();
    // The second argument 0 with every drawing switch on shows no message.
    families::StochaisticCalculation(*mf, 0, k, d, 20, 80, 50, {1, 1, 1, 1, 1, 1, 1});
    EXPECT_TRUE(shown.isEmpty());
    // Fewer days than the window: only the pinned days; the level lines are drawn, no series.
    calculate({.DrawD = 1, .DrawK = 1, .DrawSmoothedD = 1, .DrawSmoothedK = 1});
    EXPECT_EQ(k[1], 0);
    EXPECT_EQ(k[2], 100);
    EXPECT_EQ(k[3], 0);
    EXPECT_EQ(mf->ScreenIndicator.image(), blank);
    // Only the oversold level switch changes the cleared screen here.
    calculate({.DrawOverSoldLevel = 1});
    EXPECT_NE(mf->ScreenIndicator.image(), blank);
    // The chain entry runs the chart part only.
    mf->StochaistikChartIndicatorOnOff = 0;
    shown.clear();
    mainframe::runFamily(*mf, "StochaisticMainControl");
    EXPECT_TRUE(shown.isEmpty());
    mf->StochaistikChartIndicatorOnOff = 1;
    mainframe::runFamily(*mf, "StochaisticMainControl");
    EXPECT_EQ(shown.last(), "Stochaistic calculation, completed");
    // The chain run adds one row to the results.
    EXPECT_EQ(results().rows(), 1);
}

// The rules of each row written out plainly: entry, exits in order, stops in order (profit 'P',
// loss 'L'), whether it keeps a position, and the first day (window or window + 1).
struct RowRules {
    const char* name;
    // The entry gets the reference, the closes with day 0, the weighted filter and the day.
    std::function<bool(const Reference&, const std::vector<double>&, const std::vector<double>&, int)> entry;
    std::vector<std::function<bool(const Reference&, int)>> exits;
    bool keeps;
    std::vector<std::pair<char, double>> stops;
    // 0 or 1. It is added to the window of 5 to give the first day the expected trades are counted
    // from.
    int firstOffset;
};

// A cross upward: at or below l yesterday and strictly above it today. down mirrors it.
bool up(const std::vector<double>& x, double l, int i) {
    return x[i - 1] <= l && x[i] > l;
}
bool down(const std::vector<double>& x, double l, int i) {
    return x[i - 1] >= l && x[i] < l;
}

TEST_F(StochasticFamily, EveryRowAgreesWithItsRulesWrittenOut) {
    std::vector<double> prices;
    for (int i = 1; i <= 400; ++i)
        prices.push_back(50 + 6 * std::sin(i * 0.17) + 3 * std::sin(i * 0.9));
    setCloses(prices);
    mf->StochaistikK = 5;
    mf->StochaistikD = 3;
    mf->STOFSTSMAWFilterTimeSpan = 21;
    const std::vector<double> c = withDayZero(prices);
    Reference r = referenceStochastic(c, 5, 3);
    // K of days 1 and 2 is set to the family's pinned 0 and 100 after D has already been computed
    // from the reference's zeros.
    r.k[1] = 0;
    r.k[2] = 100;
    std::vector<double> filter(c.size());
    // A weighted average of 21 closes, with weight 21 for today down to 1 for 20 days back (the
    // weights sum to 231). Days before 21 stay 0.
    for (int t = 21; t <= 400; ++t) {
        double sum = 0, weights = 0;
        for (int i = 0; i < 21; ++i) {
            sum += (21 - i) * c[t - i];
            weights += 21 - i;
        }
        filter[t] = sum / weights;
    }
    const auto kUpD = [](const Reference& x, int i) { return x.k[i - 1] <= x.d[i - 1] && x.k[i] > x.d[i]; };
    const auto kDownD = [](const Reference& x, int i) { return x.k[i - 1] >= x.d[i - 1] && x.k[i] < x.d[i]; };
    // dUp and dDown turn a level into a rule for D crossing it. entryOf adapts such a rule to the
    // entry form and ignores the closes and the filter.
    const auto dUp = [](double l) { return [l](const Reference& x, int i) { return up(x.d, l, i); }; };
    const auto dDown = [](double l) { return [l](const Reference& x, int i) { return down(x.d, l, i); }; };
    const auto entryOf = [](std::function<bool(const Reference&, int)> f) {
        return [f](const Reference& x, const std::vector<double>&, const std::vector<double>&, int i) {
            return f(x, i);
        };
    };
    // The rows are in the order of the family's table, and the loop below checks that order by
    // name.
    const RowRules rows[] = {
        {"STOFSTSLong1",
         [&](const Reference& x, const std::vector<double>& cc, const std::vector<double>& f, int i) {
             return kUpD(x, i) && cc[i] > f[i];
         },
         {kDownD},
         false,
         {},
         0},
        {"STOFSTSLong1Inverted",
         [&](const Reference& x, const std::vector<double>& cc, const std::vector<double>& f, int i) {
             return kDownD(x, i) && cc[i] > f[i];
         },
         {kUpD},
         true,
         {{'L', -2}, {'P', 2}},
         1},
        {"STOFSTSLong2", entryOf(dUp(20)), {dUp(50), dDown(20)}, false, {}, 1},
        {"STOFSTSLong2Inverted", entryOf(dDown(20)), {dDown(50), dUp(20)}, false, {}, 1},
        {"STOFSTSLong3", entryOf(dUp(80)), {dUp(99), dDown(80)}, true, {{'P', 2}}, 1},
        {"STOFSTSLong3Inverted", entryOf(dDown(80)), {dDown(99), dUp(80)}, true, {{'P', 2}, {'L', -2}}, 1},
        {"STOFSTSLong4Inverted", entryOf(dDown(80)), {dDown(99), dUp(80)}, true, {{'P', 7}, {'L', -1.5}}, 1},
        {"STOFSTSLong5", entryOf(dUp(50)), {dUp(80), dDown(50)}, true, {{'L', -2}, {'P', 2}}, 1},
        {"STOFSTSLong5Inverted", entryOf(dDown(50)), {dDown(80), dUp(50)}, true, {{'P', 2}, {'L', -2}}, 1},
    };
    int table = 0;
    // Every table row must be undispatched and carry the name of its row here, and there must be
    // exactly 9 rows.
    for (const auto& s : families::stochaisticTradingSystems) {
        EXPECT_FALSE(s.dispatched);
        EXPECT_EQ(QString(s.SystemName), rows[table++].name);
    }
    EXPECT_EQ(table, 9);
    int rowsWithTrades = 0;
    for (const RowRules& row : rows) {
        std::vector<int> expectedOpens, expectedCloses;
        bool held = false;
        double entryPrice = 0;
        for (int i = 5 + row.firstOffset; i <= 400; ++i) {
            // A row that keeps no position records every entry day and every exit day on its own,
            // so opens and closes may repeat without a close between them.
            if (!row.keeps) {
                if (row.entry(r, c, filter, i)) expectedOpens.push_back(i);
                for (const auto& e : row.exits)
                    if (e(r, i)) expectedCloses.push_back(i);
                continue;
            }
            // A row that keeps a position opens only while flat, and it records the close of that
            // day as the entry price.
            if (!held && row.entry(r, c, filter, i)) {
                expectedOpens.push_back(i);
                held = true;
                entryPrice = c[i];
            }
            // Exits, then stops, are tried in order, and only while the position is held. So a
            // kept row closes at most once a day, and it may close on the day it opened.
            for (const auto& e : row.exits)
                if (held && e(r, i)) {
                    expectedCloses.push_back(i);
                    held = false;
                }
            for (const auto& [kind, level] : row.stops) {
                // Gain in percent of the entry price: entry 50, close 51 gives 1 / 0.5 = 2, which
                // does not pass 'P' 2 (it must be greater); a close of 51.5 gives 3, which closes.
                const double gain = (c[i] - entryPrice) / (entryPrice / 100);
                if (held && (kind == 'P' ? gain > level : gain < level)) {
                    expectedCloses.push_back(i);
                    held = false;
                }
            }
        }
        evaluation::runSystem(*mf, *evaluation::findSystem(families::stochaisticTradingSystems, row.name));
        EXPECT_EQ(opens(), expectedOpens) << row.name;
        EXPECT_EQ(closes(), expectedCloses) << row.name;
        if (!expectedOpens.empty() && !expectedCloses.empty()) ++rowsWithTrades;
    }
    // At least 7 of the 9 rows must both open and close, so the data actually exercises the rules.
    EXPECT_GE(rowsWithTrades, 7);
    EXPECT_EQ(results().rows(), 10);
}

} // namespace
