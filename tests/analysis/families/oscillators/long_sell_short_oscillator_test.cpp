/*
 * Checks the Long Sell Short oscillator, its smoothing, its weighted average, its drawing and its
 * eight trading systems against loops written out in the tests. The fixture's calculate clears
 * both arrays and runs the calculation with the switch on; reference rebuilds the raw oscillator
 * from each five-day window of the fixture's bars. Later tests layer the 1-2-2-1 smoothing and a
 * weighted average over that raw value and replay each system's rules on them, and screen and
 * message checks go through ScreenIndicator and shown.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/oscillators/long_sell_short_oscillator.h"
#include "oscillator_fixture.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Rules = families::LSSOSystemParameters::Rules;

class LssoFamily : public OscillatorTest {
protected:
    std::vector<double> lsso = std::vector<double>(25001);
    std::vector<double> average = std::vector<double>(25001);

    // maw is the span of the weighted average, smooth selects the smoothed oscillator, draw the
    // drawing step.
    void calculate(double maw, int16_t smooth = 0, int16_t draw = 0) {
        std::fill(lsso.begin(), lsso.end(), 0);
        std::fill(average.begin(), average.end(), 0);
        // The leading 1 is the on/off switch; with 0, as in DrawingSpansAndSwitches, nothing is
        // shown. 50, 10 and 90 are the level values.
        families::LongSellShortOscilatorCalculation(*mf, 1, draw, 50, 10, 90, smooth, maw, lsso, average);
    }
    // The raw oscillator as a plain loop.
    std::vector<double> reference() const {
        const int n = static_cast<int>(mf->PeriodenCounter);
        std::vector<double> out(n + 1);
        // A window covers the day and the four before it, so day 5 is the first value and days 1
        // to 4 stay 0.
        for (int t = 5; t <= n; ++t) {
            double hi = mf->HighK[t], lo = mf->LowK[t];
            for (int d = t - 4; d < t; ++d) {
                hi = std::max(hi, mf->HighK[d]);
                lo = std::min(lo, mf->LowK[d]);
            }
            // A window with no range uses 0.5 as its divisor, so equal prices give 0 instead of a
            // division by zero.
            const double range = hi - lo == 0 ? 0.5 : hi - lo;
            // The open four days back can lie outside the window's range when bars are
            // inconsistent, so the result is clamped to 0..100.
            out[t] =
                std::clamp(((hi - mf->OpenK[t - 4]) + (mf->CloseK[t] - lo)) / (2 * range) * 100, 0.0, 100.0);
        }
        return out;
    }
    void wavyBars(int days) {
        std::vector<Bar> bars;
        for (int d = 1; d <= days; ++d) {
            const double mid = 70 + 5 * std::sin(d * 0.23) + 2 * std::sin(d * 0.71);
            const double open = mid + 0.8 * std::sin(d * 1.9);
            const double close = mid + 0.8 * std::sin(d * 2.7);
            // High and low always enclose both open and close.
            bars.push_back({open, std::max(open, close) + 0.4, std::min(open, close) - 0.3, close});
        }
        setBars(bars);
    }
};

TEST_F(LssoFamily, WorkedCasesAndClamping) {
    setBars(
        {{10, 12, 10, 11}, {11, 13, 10.5, 12}, {12, 14, 11, 13}, {13, 13.5, 12, 12.5}, {12.5, 13, 11.5, 12}});
    calculate(2);
    // Highest 14, lowest 10: (14 - 10) + (12 - 10) over 2 x 4: 75.
    EXPECT_EQ(lsso[5], 75);
    // Day 4 has no full window.
    EXPECT_EQ(lsso[4], 0);
    EXPECT_EQ(shown.first(), "Long Sell Short Oscilator initalised ...");
    EXPECT_TRUE(shown.contains("Long Sell Short Oscilator Step 1: LSSO calculation ..."));
    EXPECT_TRUE(shown.contains("Long Sell Short Oscilator Step 2: Special smooth calculation ..."));
    EXPECT_TRUE(shown.contains("Long Sell Short Oscilator Step 3: MAW on LSSO calculation ..."));
    EXPECT_FALSE(shown.contains("Long Sell Short Oscilator Step 4: LSSO draw calculation ..."));
    EXPECT_EQ(shown.last(), "Long Sell Short Oscilator calculation, completed");
    // Without drawing the scale ends are not forced.
    EXPECT_EQ(lsso[1], 0);
    EXPECT_EQ(lsso[2], 0);

    // Equal prices: both parts 0 over the range 0.5. Open at the lowest low and close at the highest
    // high: 100. Inconsistent prices stay inside 0..100.
    setCloses({5, 5, 5, 5, 5});
    calculate(2);
    EXPECT_EQ(lsso[5], 0);
    // Highest 13, lowest 8, open 8, close 13: (5 + 5) / (2 x 5) x 100 = 100.
    setBars({{8, 10, 8, 9}, {9, 11, 8.5, 10}, {10, 12, 9, 11}, {11, 12, 10, 11}, {11, 13, 10, 13}});
    calculate(2);
    EXPECT_EQ(lsso[5], 100);
    // The open of 100 gives (13 - 100) + (8 - 8) over 10, x 100 = -870, clamped to 0.
    setBars({{100, 10, 8, 9}, {9, 11, 8.5, 10}, {10, 12, 9, 11}, {11, 12, 10, 11}, {11, 13, 10, 8}});
    calculate(2);
    EXPECT_EQ(lsso[5], 0);
    // (13 - 2) + (40 - 8) = 43 over 10, x 100 = 430, clamped to 100.
    setBars({{2, 10, 8, 9}, {9, 11, 8.5, 10}, {10, 12, 9, 11}, {11, 12, 10, 11}, {11, 13, 10, 40}});
    calculate(2);
    EXPECT_EQ(lsso[5], 100);
}

TEST_F(LssoFamily, AgreesWithAPlainLoopSmoothsAndAverages) {
    wavyBars(300);
    calculate(14);
    const std::vector<double> raw = reference();
    for (int t = 0; t <= 300; ++t)
        ASSERT_EQ(lsso[t], raw[t]) << t;
    // With smoothing on, the lsso array holds the smoothed values instead of the raw ones.
    calculate(14, 1);
    // From day 5 the smoothing reaches back into the zero days 2 to 4.
    EXPECT_EQ(lsso[5], raw[5] / 6);
    EXPECT_EQ(lsso[8], (raw[8] + 2 * raw[7] + 2 * raw[6] + raw[5]) / 6);
    // The average of the smoothed oscillator.
    double sum = 0, weights = 0;
    for (int i = 0; i < 14; ++i) {
        sum += (14 - i) * lsso[100 - i];
        weights += 14 - i;
    }
    EXPECT_EQ(average[100], sum / weights);
    // The average needs 14 days, so day 13 has none.
    EXPECT_EQ(average[13], 0);
}

TEST_F(LssoFamily, DrawingSpansAndSwitches) {
    wavyBars(40);
    mf->ScreenIndicator.cls();
    const QImage blank = mf->ScreenIndicator.image();
    // With drawing on, day 1 and day 2 are forced to 0 and 100, the ends of the scale.
    calculate(14, 0, 1);
    EXPECT_EQ(lsso[1], 0);
    EXPECT_EQ(lsso[2], 100);
    EXPECT_TRUE(shown.contains("Long Sell Short Oscilator Step 4: LSSO draw calculation ..."));
    const QImage drawn = mf->ScreenIndicator.image();
    EXPECT_NE(drawn, blank);
    // An average longer than the data: none formed, the rest is drawn.
    calculate(60, 0, 1);
    EXPECT_TRUE(std::all_of(average.begin(), average.end(), [](double v) { return v == 0; }));
    EXPECT_EQ(shown.last(), "Long Sell Short Oscilator calculation, completed");
    shown.clear();
    families::LongSellShortOscilatorCalculation(*mf, 0, 1, 50, 10, 90, 0, 14, lsso, average);
    EXPECT_TRUE(shown.isEmpty());
}

// An average span below one day or not whole takes nothing from the oscillator and its level lines:
// only the averaging reports its error (a span below one day) and its line is left out; a span that
// is not whole is averaged over its nearest whole days, halves to even.
TEST_F(LssoFamily, AnAverageSpanItCannotUseLeavesTheOscillatorAndItsLevels) {
    wavyBars(60);
    const std::vector<double> raw = reference();
    mf->LongSellShortOscilatorOnOff = 1;
    struct Case {
        double span;
        bool formed;
    };
    for (const Case c :
         {Case{0, false}, Case{-3, false}, Case{0.4, false}, Case{2.5, true}, Case{14.5, true}}) {
        SCOPED_TRACE(c.span);
        mf->LSSOMAWTimeSpan = c.span;
        mf->ScreenIndicator.cls();
        shown.clear();
        mainframe::runFamily(*mf, "LongSellShortOscilatorMainControl");
        EXPECT_EQ(shown.contains("Error in 'Private Sub MovingAverageWeightedCalculation'"), !c.formed);
        EXPECT_TRUE(shown.contains("Long Sell Short Oscilator Step 4: LSSO draw calculation ..."));
        EXPECT_EQ(shown.last(), "Long Sell Short Oscilator calculation, completed");
        // The level lines at 10 and 90, and the average only where it was formed.
        EXPECT_GT(pixelsOf(mf->ScreenIndicator, 10), 0);
        EXPECT_GT(pixelsOf(mf->ScreenIndicator, 12), 0);
        EXPECT_EQ(pixelsOf(mf->ScreenIndicator, 14) > 0, c.formed);
        // The oscillator from day 5 is the same whatever the average span.
        calculate(c.span);
        for (int t = 5; t <= 60; ++t)
            EXPECT_EQ(lsso[size_t(t)], raw[size_t(t)]) << t;
        if (c.formed) {
            // nearbyint in the default rounding mode sends halves to the even neighbour.
            const int span = int(std::nearbyint(c.span));
            double sum = 0, weights = 0;
            for (int i = 0; i < span; ++i) {
                sum += (span - i) * lsso[size_t(60 - i)];
                weights += span - i;
            }
            EXPECT_NEAR(average[60], sum / weights, 1e-12);
        }
    }
}

TEST_F(LssoFamily, TheChainEntryRunsTheLiveSystemsByTheirOwnSwitch) {
    wavyBars(200);
    // With every switch off the chain entry shows nothing.
    mainframe::runFamily(*mf, "LongSellShortOscilatorMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(results().rows(), 1);
    // Systems on, chart off: both live systems run with their own fixed parameters.
    mf->LSSOStaticTradingSystemOnOff = 1;
    mainframe::runFamily(*mf, "LongSellShortOscilatorMainControl");
    // Only the two rows marked dispatched run from the chain entry.
    EXPECT_EQ(systems(results()),
              QStringList({"LSSOSTSLong2", "LSSOSTSLong2BB50SS90SS50PSp5SLm1p5Inverted"}));
    EXPECT_EQ(shown.last(), "LSSOSTSLong2BB50SS90SS50PSp5SLm1p5Inverted calculation, completed");
    // Fewer than 26 days: no signal, still evaluated.
    wavyBars(20);
    mainframe::runFamilySystems(*mf, "LongSellShortOscilatorMainControl");
    EXPECT_TRUE(opens().empty() && closes().empty());
    EXPECT_EQ(results().rows(), 5);
}

TEST_F(LssoFamily, SystemsAgreeWithTheirRulesWrittenOut) {
    wavyBars(700);
    // What every system trades: the smoothed oscillator and its 14-day weighted average.
    const std::vector<double> raw = reference();
    std::vector<double> l(701), m(701);
    for (int t = 5; t <= 700; ++t)
        l[t] = (raw[t] + 2 * raw[t - 1] + 2 * raw[t - 2] + raw[t - 3]) / 6;
    // Averages from day 14 also take in the zero days before day 5.
    for (int t = 14; t <= 700; ++t) {
        double sum = 0, weights = 0;
        for (int i = 0; i < 14; ++i) {
            sum += (14 - i) * l[t - i];
            weights += 14 - i;
        }
        m[t] = sum / weights;
    }
    // A crossing needs today strictly beyond the level and yesterday at or on the other side; the
    // average forms compare each day with that day's own average.
    const auto above = [&](double x, int t) { return l[t] > x && l[t - 1] <= x; };
    const auto below = [&](double x, int t) { return l[t] < x && l[t - 1] >= x; };
    const auto aboveM = [&](int t) { return l[t] > m[t] && l[t - 1] <= m[t - 1]; };
    const auto belowM = [&](int t) { return l[t] < m[t] && l[t - 1] >= m[t - 1]; };
    struct Row {
        const char* name;
        Rules rules;
        double a, b, profit, loss;
        bool dispatched;
    };
    // a and b are the two levels and profit and loss the percent stops; rows with 0 for both carry
    // no stops.
    const Row rows[] = {
        {"LSSOSTSLong2", Rules::LevelMarks, 50, 90, 0, 0, true},
        {"LSSOSTSLong2BB50SS90SS50PSp5SLm1p5Inverted", Rules::LevelInverted, 50, 90, 5, -1.5, true},
        {"LSSOSTSLong2Level30", Rules::LevelMarks, 30, 70, 0, 0, false},
        {"LSSOSTSLong2Level30Inverted", Rules::LevelInverted, 30, 70, 3, -3, false},
        {"LSSOSTSLong2Level70", Rules::LevelMarks, 70, 90, 0, 0, false},
        {"LSSOSTSLong2Level70Inverted", Rules::LevelInverted, 70, 90, 3, -2, false},
        {"LSSOSTSLongMAWCross", Rules::AverageMarks, 0, 0, 0, 0, false},
        {"LSSOSTSLongMAWCrossInverted", Rules::AverageInvertedMarks, 0, 0, 0, 0, false}};
    const auto table = families::longSellShortOscillatorTradingSystems;
    ASSERT_EQ(table.size(), 8u);
    QStringList names;
    for (size_t r = 0; r < 8; ++r) {
        const Row& row = rows[r];
        EXPECT_STREQ(table[r].SystemName, row.name);
        EXPECT_EQ(table[r].dispatched, row.dispatched) << row.name;
        names << row.name;
        std::vector<int> expectedOpens, expectedCloses;
        bool held = false;
        double price = 0;
        for (int t = 26; t <= 700; ++t) {
            switch (row.rules) {
            // Level marks keep no position: an entry on a rise above a, an exit on a rise above b
            // or a fall below a.
            case Rules::LevelMarks:
                if (above(row.a, t)) expectedOpens.push_back(t);
                if (above(row.b, t) || below(row.a, t)) expectedCloses.push_back(t);
                break;
            case Rules::AverageMarks:
                if (aboveM(t)) expectedOpens.push_back(t);
                // An exit is marked on a cross of the average or on any fall below 50.
                if (belowM(t) || below(50, t)) expectedCloses.push_back(t);
                break;
            case Rules::AverageInvertedMarks:
                if (belowM(t)) expectedOpens.push_back(t);
                if (aboveM(t) || below(50, t)) expectedCloses.push_back(t);
                break;
            // Only this rule holds a position: it enters on a fall below a at that day's close and
            // leaves on a fall below b, a rise back above a, or either stop.
            case Rules::LevelInverted: {
                if (!held && below(row.a, t)) {
                    expectedOpens.push_back(t);
                    held = true;
                    price = mf->CloseK[t];
                }
                // Worked out every day, but used only while a position is held.
                const double gain = (mf->CloseK[t] - price) / (price / 100);
                if (held && (below(row.b, t) || above(row.a, t) || gain > row.profit || gain < row.loss)) {
                    expectedCloses.push_back(t);
                    held = false;
                }
                break;
            }
            }
        }
        evaluation::runSystem(*mf, table[r]);
        // Rules out two empty lists agreeing by chance.
        EXPECT_FALSE(expectedOpens.empty() || expectedCloses.empty()) << row.name;
        EXPECT_EQ(opens(), expectedOpens) << row.name;
        EXPECT_EQ(closes(), expectedCloses) << row.name;
    }
    EXPECT_EQ(systems(results()), names);
}

} // namespace
