/*
 * Checks the commodity channel index calculation, its drawing switches and its trading systems
 * against values rebuilt by hand from the fixture's bars. The fixture's calculate clears both
 * output arrays and runs the calculation; reference recomputes the index day by day from typical
 * prices, and expectedMarks turns each system row's rules into the days on which it should mark an
 * entry or an exit. Screen checks compare images taken after cls(), and messages are read through
 * shown.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/oscillators/commodity_channel_index.h"
#include "analysis/run/signal_writer.h"
#include "oscillator_fixture.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Rules = families::CCISystemParameters::Rules;

// Output arrays are indexed by day, with day 0 left unused and kept at 0.
class CciFamily : public OscillatorTest {
protected:
    std::vector<double> cci = std::vector<double>(25001);
    std::vector<double> smoothed = std::vector<double>(25001);

    void calculate(double span, int16_t drawSmoothed = 0, int16_t drawCci = 0) {
        // Both arrays are cleared on every call so that a refused span, which must compute
        // nothing, can be checked by the all-zero tests rather than seeing the previous run's
        // values.
        std::fill(cci.begin(), cci.end(), 0);
        std::fill(smoothed.begin(), smoothed.end(), 0);
        // The leading 1 is the on/off switch; SwitchesDrawingAndShortData passes 0 there and
        // expects no message and no value. 100, 0 and -100 are the level lines.
        families::CommodityChannelIndexCalculation(*mf, 1, span, 100, 0, -100, cci, smoothed, drawSmoothed,
                                                   drawCci);
    }
    // The index as a plain loop: typical price, its average over the window (summed from the newest
    // day back, as the shared average does), the mean absolute deviation from that average.
    std::vector<double> reference(int span) const {
        // Days run from 1 to n, so tp and out get n + 1 slots and every day before the first full
        // window stays 0.
        const int n = static_cast<int>(mf->PeriodenCounter);
        std::vector<double> tp(n + 1), out(n + 1);
        for (int t = 1; t <= n; ++t)
            tp[t] = (mf->LowK[t] + mf->HighK[t] + mf->CloseK[t]) / 3;
        // The first window that fits is days 1 to span, so the first value falls on day span: day
        // 3 for span 3, day 20 for span 20.
        for (int t = span; t <= n; ++t) {
            double sum = 0;
            for (int d = t; d > t - span; --d)
                sum += tp[d];
            const double average = sum / span;
            double deviation = 0;
            for (int d = t; d > t - span; --d)
                deviation += std::fabs(tp[d] - average);
            const double md = deviation / span;
            // A flat window has a mean deviation of 0 and keeps the 0 instead of dividing by it.
            // Since 100 x 0.015 = 1.5, a typical price 1.5 mean deviations above its average gives
            // exactly 100.
            if (md > 0) out[t] = (tp[t] - average) / (md * 0.015);
        }
        return out;
    }
    // Bars are open, high, low, close; the high is always above and the low always below both open
    // and close, and the two sine terms make the index cross its levels many times.
    void swingingBars(int days) {
        std::vector<Bar> bars;
        for (int d = 1; d <= days; ++d) {
            const double mid = 50 + 7 * std::sin(d * 0.17) + 2.5 * std::sin(d * 0.9);
            bars.push_back(
                {mid, mid + 1 + 0.3 * (d % 3), mid - 1 - 0.2 * (d % 4), mid + 0.6 * std::sin(d * 1.3)});
        }
        setBars(bars);
    }
};

TEST_F(CciFamily, WorkedCasesWarmUpAndFlatWindows) {
    // Typical prices 1, 2, 3, 5, 4, then three days at 4.
    setCloses({1, 2, 3, 5, 4, 4, 4, 4});
    calculate(3);
    // Day 3: average 2, mean deviation 2/3, one above: 1 / 0.01 = 100. Day 4: 5 against 10/3 with a
    // mean deviation of 10/9: 100 again. Day 5: at its average 4: 0. Day 8: a flat window stays 0.
    EXPECT_EQ(cci[0], 0);
    EXPECT_EQ(cci[1], 0);
    EXPECT_EQ(cci[2], 0);
    EXPECT_NEAR(cci[3], 100, 1e-9);
    EXPECT_NEAR(cci[4], 100, 1e-9);
    EXPECT_EQ(cci[5], 0);
    EXPECT_EQ(cci[8], 0);
    // The smoothing mixes the first values with the zeros before them.
    EXPECT_EQ(smoothed[4], (cci[4] + 2 * cci[3] + 2 * cci[2] + cci[1]) / 6);
    EXPECT_EQ(smoothed[5], (cci[5] + 2 * cci[4] + 2 * cci[3] + cci[2]) / 6);
    EXPECT_EQ(shown.first(), "Commodity channel index calculation ...");
    EXPECT_EQ(shown.last(), "Commodity channel index, completed");

    // A typical price 1.5 mean deviations above the average reaches +100: 10, 10, 13 average 11 with
    // deviations 1, 1, 2: (13 - 11) / (4/3 x 0.015) = 100.
    setCloses({10, 10, 13});
    calculate(3);
    EXPECT_NEAR(cci[3], 100, 1e-9);
}

TEST_F(CciFamily, AgreesWithAPlainLoopToTheLastDigit) {
    // More days than one block of sums, with every version of the vector routines.
    swingingBars(400);
    // Exact equality is asserted, so every kernel version must add in the same order as the plain
    // loop. Span 1 is a window of one day with no deviation, so the index is 0 on every day.
    withEveryKernelVersion([&] {
        for (int span : {1, 2, 5, 20, 60}) {
            calculate(span);
            const std::vector<double> expected = reference(span);
            for (int t = 0; t <= 400; ++t)
                ASSERT_EQ(cci[t], expected[t]) << "span " << span << " day " << t;
            // The smoothing weighs the day and the three before it by 1, 2, 2, 1 over 6, so day 4
            // is the first day all four slots exist.
            for (int t = 4; t <= 400; ++t)
                ASSERT_EQ(smoothed[t], (cci[t] + 2 * cci[t - 1] + 2 * cci[t - 2] + cci[t - 3]) / 6) << t;
        }
    });
}

TEST_F(CciFamily, UnusableSpansAreRefusedAndComputeNothing) {
    swingingBars(40);
    // A span that is not whole is refused here rather than rounded, just like zero and negative
    // spans.
    for (double span : {0.0, -2.0, 2.5, 0.4}) {
        shown.clear();
        calculate(span, 1, 1);
        EXPECT_TRUE(std::all_of(cci.begin(), cci.end(), [](double v) { return v == 0; })) << span;
        EXPECT_EQ(shown.last(), "Commodity channel index calculation: span out of range") << span;
        // A refused span stops the run before its completion message.
        EXPECT_FALSE(shown.contains("Commodity channel index, completed")) << span;
    }
}

TEST_F(CciFamily, SwitchesDrawingAndShortData) {
    swingingBars(30);
    families::CommodityChannelIndexCalculation(*mf, 0, 20, 100, 0, -100, cci, smoothed, 1, 1);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(std::all_of(cci.begin(), cci.end(), [](double v) { return v == 0; }));

    // Default span on 30 days: the first value is on day 20.
    mf->ScreenIndicator.cls();
    const QImage blank = mf->ScreenIndicator.image();
    // The level lines are drawn even with both draw flags at 0, so the image differs from the
    // blank one.
    calculate(20);
    EXPECT_EQ(cci[19], 0);
    EXPECT_NE(cci[20], 0);
    const QImage levels = mf->ScreenIndicator.image();
    EXPECT_NE(levels, blank);
    mf->ScreenIndicator.cls();
    calculate(20, 0, 1);
    const QImage withIndex = mf->ScreenIndicator.image();
    // Each draw flag adds its own line: the index, then the smoothed index.
    EXPECT_NE(withIndex, levels);
    mf->ScreenIndicator.cls();
    calculate(20, 1, 1);
    EXPECT_NE(mf->ScreenIndicator.image(), withIndex);

    // A window longer than the data: no value, the run still completes.
    calculate(45, 1, 1);
    EXPECT_TRUE(std::all_of(cci.begin(), cci.end(), [](double v) { return v == 0; }));
    EXPECT_EQ(shown.last(), "Commodity channel index, completed");

    // The chain entry runs the chart part only, and only with its switch on.
    shown.clear();
    mainframe::runFamily(*mf, "CommodityChannelIndexMainControl");
    EXPECT_TRUE(shown.isEmpty());
    mf->CommodityChannelIndexChartIndicatorOnOff = 1;
    mainframe::runFamily(*mf, "CommodityChannelIndexMainControl");
    EXPECT_EQ(shown.last(), "Commodity channel index, completed");
    EXPECT_EQ(results().rows(), 1);
}

// Each row's rules written out over a reference index.
std::pair<std::vector<int>, std::vector<int>> expectedMarks(const families::CCISystemParameters& p,
                                                            const std::vector<double>& c,
                                                            const std::vector<double>& close, int span,
                                                            double up, double down) {
    std::vector<int> opens, closes;
    const int n = static_cast<int>(c.size()) - 1;
    // An upward crossing needs the day before strictly below the level and the day itself at or
    // above it; downX is its mirror. The inverted forms move the equal case to the other side.
    const auto upX = [&](double l, int i) { return c[i - 1] < l && c[i] >= l; };
    const auto downX = [&](double l, int i) { return c[i - 1] >= l && c[i] < l; };
    const auto invDownX = [&](double l, int i) { return c[i - 1] > l && c[i] <= l; };
    const auto invUpX = [&](double l, int i) { return c[i - 1] <= l && c[i] > l; };
    bool held = false;
    double price = 0;
    // Starts one day after the first value, so c[i - 1] is always a formed index.
    for (int i = span + 1; i <= n; ++i) {
        // This rule writes marks without holding a position, so an exit can appear with no entry
        // before it.
        if (p.rules == Rules::MarksAtUpLevel) {
            if (upX(up, i)) opens.push_back(i);
            if (downX(up, i)) closes.push_back(i);
            continue;
        }
        const auto open = [&] {
            opens.push_back(i);
            held = true;
            price = close[i];
        };
        const auto shut = [&] {
            closes.push_back(i);
            held = false;
        };
        if (p.rules == Rules::AtUpLevel) {
            if (!held && upX(up, i)) open();
            if (held && downX(up, i)) shut();
        } else if (p.rules == Rules::AtUpLevelInverted) {
            if (!held && invDownX(up, i)) open();
            if (held && invUpX(up, i)) shut();
        } else if (p.rules == Rules::FromDownToUpLevel) {
            // After an exit on the up level the down level is checked again, so a new position can
            // open on the same day.
            if (!held && upX(down, i)) open();
            if (held && upX(up, i)) shut();
            if (!held && downX(down, i)) open();
        } else {
            if (!held && invDownX(down, i)) open();
            if (held && invDownX(up, i)) shut();
            if (!held && invUpX(down, i)) open();
        }
        // Gain is in percent of the entry price, for example entry 100 and close 103 gives 3,
        // above a profit stop of 2.5. The stops come after the rules, so a position opened today
        // can be shut today.
        if (held && (close[i] - price) / (price / 100) > p.profitStop) shut();
        if (held && (close[i] - price) / (price / 100) < p.stopLoss) shut();
    }
    return {opens, closes};
}

TEST_F(CciFamily, SystemsAgreeWithTheirRulesWrittenOut) {
    swingingBars(500);
    mf->CCITimeSpan = 14;
    const std::vector<double> c = reference(14);
    const auto table = families::commodityChannelIndexTradingSystems;
    ASSERT_EQ(table.size(), 5u);
    QStringList names;
    for (const auto& row : table) {
        EXPECT_FALSE(row.dispatched) << row.SystemName;
        names << row.SystemName;
        const auto [expectedOpens, expectedCloses] =
            expectedMarks(row.parameters, c, mf->CloseK, 14, mf->CCIUpTrendLevel, mf->CCIDownTrendLevel);
        shown.clear();
        evaluation::runSystem(*mf, row);
        // Rules out two empty lists agreeing by chance.
        EXPECT_FALSE(expectedOpens.empty() || expectedCloses.empty()) << row.SystemName;
        EXPECT_EQ(opens(), expectedOpens) << row.SystemName;
        EXPECT_EQ(closes(), expectedCloses) << row.SystemName;
        EXPECT_EQ(shown.first(), QString(row.SystemName) + " calculation ...");
        EXPECT_EQ(shown.last(), QString(row.SystemName) + " calculation, completed");
    }
    EXPECT_EQ(names, QStringList({"CCISTSLong1", "CCISTSLong2", "CCISTSLong2Inverted", "CCISTSLong3",
                                  "CCISTSLong3Inverted"}));
    EXPECT_EQ(systems(results()), names);
    // The stops of the rows that keep a position.
    EXPECT_EQ(table[1].parameters.profitStop, 2.5);
    EXPECT_EQ(table[1].parameters.stopLoss, -1.5);
    EXPECT_EQ(table[3].parameters.profitStop, 3);
    EXPECT_EQ(table[4].parameters.stopLoss, -1.5);
}

TEST_F(CciFamily, CraftedCrossingsOnTheFirstSystemDay) {
    mf->CCITimeSpan = 3;
    mf->CCIUpTrendLevel = 50;
    mf->CCIDownTrendLevel = -50;
    const auto table = families::commodityChannelIndexTradingSystems;
    // From about -100 on day 3 to about +100 on day 4: the third system enters and leaves on day 4.
    setCloses({5, 5, 2, 8});
    // The fourth row of the table.
    evaluation::runSystem(*mf, table[3]);
    EXPECT_EQ(opens(), std::vector<int>({4}));
    EXPECT_EQ(closes(), std::vector<int>({4}));
    // From about +100 on day 3 to -50 on day 4: the first system writes an exit without an entry.
    setCloses({1, 1, 4, 1});
    evaluation::runSystem(*mf, table[0]);
    EXPECT_TRUE(opens().empty());
    EXPECT_EQ(closes(), std::vector<int>({4}));
    // A refused span: no marks, the row is still evaluated.
    mf->CCITimeSpan = 0;
    evaluation::runSystem(*mf, table[1]);
    EXPECT_TRUE(opens().empty() && closes().empty());
    EXPECT_EQ(results().rows(), 4);
}

TEST_F(CciFamily, ShortSignalsStayInTheArraysWithoutAnEvaluation) {
    swingingBars(300);
    mf->CCITimeSpan = 10;
    const std::vector<double> c = reference(10);
    // Writes one long entry on day 2 first, so opens() can show that the short system leaves the
    // long marks alone.
    WriteTradingSignal(*mf, mf->ScreenMain, "OpenLongBuySignal", 2, mf->LowK, 0);
    families::CCISTSShort1(*mf);
    std::vector<int> sells, covers;
    // A short sale marks a fall to or below -100, a cover a rise back above it, from the day after
    // the first value of a span 10.
    for (int i = 11; i <= 300; ++i) {
        if (c[i - 1] > -100 && c[i] <= -100) sells.push_back(i);
        if (c[i - 1] <= -100 && c[i] > -100) covers.push_back(i);
    }
    EXPECT_FALSE(sells.empty() || covers.empty());
    EXPECT_EQ(marked(mf->signalArrays.OpenShortSellSignal), sells);
    EXPECT_EQ(marked(mf->signalArrays.CloseShortBuySignal), covers);
    EXPECT_EQ(opens(), std::vector<int>({2}));
    EXPECT_EQ(results().rows(), 1);
}

} // namespace
