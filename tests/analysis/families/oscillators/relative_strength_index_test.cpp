#include "analysis/control/main_control.h"
#include "analysis/families/oscillators/relative_strength_index.h"
#include "analysis/run/run_scope.h"
#include "oscillator_fixture.h"
#include <gtest/gtest.h>

using families::RSIRules;
using families::RSISystemParameters;
using families::RSITradingSystem;

namespace {

// The index as a plain loop: closes of higher days against closes of lower days, both sums from
// 0.0000001, over `span` comparisons ending on day i.
double referenceRsi(const std::vector<double>& c, int span, int i) {
    double up = 0.0000001, down = 0.0000001;
    for (int j = 0; j < span; ++j) {
        if (c[i - j] > c[i - j - 1]) up += c[i - j];
        if (c[i - j] < c[i - j - 1]) down += c[i - j];
    }
    return 100 - 100 / (up / down + 1);
}

const RSITradingSystem& system(const char* name) {
    const RSITradingSystem* s = evaluation::findSystem(families::rsiTradingSystems, name);
    EXPECT_NE(s, nullptr) << name;
    return *s;
}

class RsiFamily : public OscillatorTest {
protected:
    std::vector<double> index = std::vector<double>(25001);
    void calculate(double span) {
        families::RelativeStrenghIndexCalculation(*mf, 1, span, index, 50, 30, 70, 0, 0);
    }
    void run(const char* name) { evaluation::runSystem(*mf, system(name)); }
};

TEST_F(RsiFamily, WorkedCaseAddsClosesNotChanges) {
    setCloses({10, 11, 12, 11, 13});
    calculate(2);
    // Day 4: the rise to 12 and the fall to 11; day 5: the fall to 11 and the rise to 13.
    EXPECT_NEAR(index[4], 100 - 100 / (12.0000001 / 11.0000001 + 1), 1e-12);
    EXPECT_NEAR(index[4], 52.1739, 1e-4);
    EXPECT_NEAR(index[5], 54.1666, 1e-4);
    EXPECT_NEAR(index[3], 100 - 100 / (23.0000001 / 0.0000001 + 1), 1e-12);
    // Days 1 and 2 carry the ends of the scale, whatever was computed there.
    EXPECT_EQ(index[1], 100);
    EXPECT_EQ(index[2], 0);
    EXPECT_EQ(index[0], 0);
    // The smoothed copy of the final index... computed before days 1 and 2 were set.
    const std::span<const double> s = families::relativeStrenghIndexSmoothed(*mf);
    const double rsi2 = referenceRsi({0, 10, 11, 12, 11, 13}, 2, 2);
    EXPECT_NEAR(s[5], (index[5] + 2 * index[4] + 2 * index[3] + rsi2) / 6, 1e-12);
    EXPECT_NEAR(rsi2, 99.9999995, 1e-7);
    EXPECT_EQ(shown.first(), "Relative strengh index calculation ...");
    EXPECT_EQ(shown.last(), "Relative strengh index calculation, completed");
}

TEST_F(RsiFamily, AgreesWithAPlainLoopOnLongerSeries) {
    std::vector<double> c;
    for (int d = 1; d <= 300; ++d)
        c.push_back(100 + 10 * std::sin(d * 0.37) + (d % 7 == 0 ? 0 : d % 3));
    setCloses(c);
    std::vector<double> withZero = c;
    withZero.insert(withZero.begin(), 0);
    // Days are summed many side by side: with every version of the vector routines, and spans longer
    // than such a block.
    withEveryKernelVersion([&] {
        for (double span : {1.0, 5.0, 14.0, 14.5, 15.5, 40.0}) {
            calculate(span);
            const int s = static_cast<int>(std::nearbyint(span));
            for (int i = std::max(s, 3); i <= 300; ++i)
                ASSERT_EQ(index[static_cast<size_t>(i)], referenceRsi(withZero, s, i))
                    << span << " day " << i;
        }
    });
}

TEST_F(RsiFamily, FlatAndZeroSpans) {
    setCloses(std::vector<double>(20, 7));
    calculate(5);
    // Day 5 still compares day 1 with the 0 of day 0; from day 6 the window is flat.
    EXPECT_EQ(index[5], referenceRsi({0, 7, 7, 7, 7, 7}, 5, 5));
    EXPECT_EQ(index[6], 50);
    EXPECT_EQ(index[20], 50);
    EXPECT_EQ(index[4], 0);
    // A span of 0 compares nothing: 50 on every day from 0 on, then days 1 and 2 pinned.
    std::fill(index.begin(), index.end(), 0);
    setCloses({5, 9, 3, 12});
    calculate(0);
    EXPECT_EQ(index[0], 50);
    EXPECT_EQ(index[1], 100);
    EXPECT_EQ(index[2], 0);
    EXPECT_EQ(index[3], 50);
    EXPECT_EQ(index[4], 50);
    EXPECT_EQ(index[5], 0);
}

TEST_F(RsiFamily, SpanLongerThanTheDataComputesNothingButDrawsTheLevels) {
    setCloses({10, 11, 12});
    mf->ScreenIndicator.cls();
    const QImage blank = mf->ScreenIndicator.image();
    calculate(10);
    EXPECT_EQ(index[3], 0);
    EXPECT_EQ(index[1], 100);
    EXPECT_NE(mf->ScreenIndicator.image(), blank);
}

TEST_F(RsiFamily, NegativeSpanIsReportedAndComputesNothing) {
    setCloses({10, 11, 12, 11, 13});
    calculate(-3);
    EXPECT_TRUE(std::all_of(index.begin(), index.end(), [](double v) { return v == 0; }));
    EXPECT_EQ(shown.last(), "Relative strengh index calculation: span out of range");
}

TEST_F(RsiFamily, SwitchOffDoesNothingAndDrawSwitchesDrawOnlyAtOne) {
    setCloses({10, 11, 12, 11, 13, 12, 14, 15, 13, 12});
    families::RelativeStrenghIndexCalculation(*mf, 0, 2, index, 50, 30, 70, 1, 1);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(index[4], 0);

    mf->ScreenIndicator.cls();
    families::RelativeStrenghIndexCalculation(*mf, 1, 2, index, 50, 30, 70, 0, 0);
    const QImage levelsOnly = mf->ScreenIndicator.image();
    mf->ScreenIndicator.cls();
    families::RelativeStrenghIndexCalculation(*mf, 1, 2, index, 50, 30, 70, 2, 2);
    EXPECT_EQ(mf->ScreenIndicator.image(), levelsOnly);
    mf->ScreenIndicator.cls();
    families::RelativeStrenghIndexCalculation(*mf, 1, 2, index, 50, 30, 70, 1, 0);
    EXPECT_NE(mf->ScreenIndicator.image(), levelsOnly);
}

TEST(RsiSystemsTable, DispatchedRowsAndFixedParameters) {
    QStringList dispatched, idle;
    for (const RSITradingSystem& s : families::rsiTradingSystems)
        (s.dispatched ? dispatched : idle) << s.SystemName;
    EXPECT_EQ(dispatched, QStringList({"RSISTSLong1", "RSISTSGPLong6b", "RSISTSGPLong6c"}));
    EXPECT_EQ(idle.size(), 7);
    const RSISystemParameters& b = system("RSISTSGPLong6b").parameters;
    EXPECT_EQ(b.Span, 9);
    EXPECT_EQ(b.LowerLine, 45);
    EXPECT_EQ(b.MiddleLine, 56);
    EXPECT_EQ(b.UpperLine, 19);
    EXPECT_EQ(b.ProfitStop, 4.2);
    EXPECT_EQ(b.StopLoss, -1.6);
    const RSISystemParameters& c = system("RSISTSGPLong6c").parameters;
    EXPECT_EQ(c.LowerLine, 77);
    EXPECT_EQ(c.UpperLine, 13);
    EXPECT_EQ(c.ProfitStop, 3.1);
    EXPECT_EQ(c.StopLoss, -2.1);
    EXPECT_EQ(system("RSISTSLongFixedC").parameters.Span, 13);
    EXPECT_EQ(system("RSISTSLongFixedA").parameters.MiddleLine, 2);
}

// With a span of 1 the index of a day is about 100 after a rise, about 0 after a fall and 50 after
// an equal close; days 1 and 2 are 100 and 0. For closes 10 10 9 9 10 10 9 10:
//   day: 1   2  3   4   5    6   7   8
//   R:   100 0  ~0  50  ~100 50  ~0  ~100
const std::vector<double> kSpanOne = {10, 10, 9, 9, 10, 10, 9, 10};

TEST_F(RsiFamily, OverSoldCrossingSystemWritesEveryCrossing) {
    setCloses(kSpanOne);
    mf->RSITimePeriodes = 1;
    run("RSISTSLong1");
    // Up through 20 on 4 and 8; up through 50 on 5 and 8 (both on 8); down through 20 on 2 and 7.
    EXPECT_EQ(opens(), std::vector<int>({4, 8}));
    EXPECT_EQ(closes(), std::vector<int>({2, 5, 7, 8}));
    ASSERT_EQ(results().rows(), 2);
    EXPECT_EQ(cell(results(), 1, "SystemName"), "RSISTSLong1");
    EXPECT_EQ(shown.first(), "RSISTSLong1 calculation ...");
    EXPECT_EQ(shown.last(), "RSISTSLong1 calculation, completed");
}

TEST_F(RsiFamily, UpperAndTopCrossings) {
    setCloses(kSpanOne);
    mf->RSITimePeriodes = 1;
    run("RSISTSLongUpperCross");
    EXPECT_EQ(opens(), std::vector<int>({5, 8}));
    EXPECT_EQ(closes(), std::vector<int>({2, 6}));
    // A computed index stays below 100: only the pinned 100 of day 1 falls below it, on day 2.
    run("RSISTSLongTopCross");
    EXPECT_TRUE(opens().empty());
    EXPECT_EQ(closes(), std::vector<int>({2}));
}

TEST_F(RsiFamily, MiddleCrossingWithProfitStop) {
    // Day 3 rises (entry at 10.2); day 5 is 5.9 % above it: the profit stop. Day 7 rises (entry at
    // 10.9); day 8 falls through 50 and is also 1.8 % under the entry: one exit only. Day 9 enters at
    // 10.8, day 11 falls through 50.
    setCloses({10, 10, 10.2, 10.2, 10.8, 10.8, 10.9, 10.7, 10.8, 10.8, 10.6});
    RSISystemParameters p;
    p.Rules = RSIRules::MiddleCrossingWithStops;
    p.Span = 1;
    p.MiddleLine = 50;
    p.LowerLine = 20;
    p.UpperLine = 101;
    p.ProfitStop = 4.2;
    p.StopLoss = -1.6;
    // The procedure of the table's rows, under a name and parameters of the test's own.
    const auto* six = evaluation::findSystem(families::rsiTradingSystems, "RSISTSGPLong6b");
    ASSERT_NE(six, nullptr);
    evaluation::runSystem(*mf, families::RSITradingSystem{"six", six->procedure, p, true});
    EXPECT_EQ(opens(), std::vector<int>({3, 7, 9}));
    EXPECT_EQ(closes(), std::vector<int>({5, 8, 11}));
    EXPECT_EQ(marked(mf->signalArrays.CloseLongSellExecute), std::vector<int>({6, 9, 12}));

    // Levels 50 / 20 / 80 with a span of 1: every entry also rises through 80 on its own day.
    mf->RSITimePeriodes = 1;
    run("RSISTSLongMiddleCross");
    // Flat again after day 3, the rise of day 5 is an entry of its own.
    EXPECT_EQ(opens(), std::vector<int>({3, 5, 7, 9}));
    EXPECT_EQ(closes(), std::vector<int>({3, 5, 7, 9}));
}

TEST_F(RsiFamily, UpperFallWithStopLoss) {
    // Day 2 falls from the pinned 100 to the pinned 0: entry at 10, out on the rise of day 3. Day 4
    // falls back from ~100 to 50: entry at 11. Day 6 is 5.5 % under it: the stop loss. Day 9 enters
    // at 10.5, day 10 rises through 80.
    setCloses({10, 10, 11, 11, 10.6, 10.4, 10.4, 10.5, 10.5, 10.8});
    mf->RSITimePeriodes = 1;
    run("RSISTSLongUpperFall");
    EXPECT_EQ(opens(), std::vector<int>({2, 4, 9}));
    EXPECT_EQ(closes(), std::vector<int>({3, 6, 10}));
}

TEST_F(RsiFamily, FixedRowsUseTheirOwnSpan) {
    // A falling series: the 8-day index of FixedA is about 0 from day 8 on, below its 41; then a
    // rise of every close takes it to about 100 (up through 41): entry and, through 2, exit.
    std::vector<double> c;
    for (int d = 0; d < 20; ++d)
        c.push_back(100 - d);
    for (int d = 0; d < 10; ++d)
        c.push_back(81 + d * 5);
    setCloses(c);
    mf->RSITimePeriodes = 1;
    run("RSISTSLongFixedA");
    std::vector<double> withZero = c;
    withZero.insert(withZero.begin(), 0);
    std::vector<int> expectedOpens, expectedCloses;
    std::vector<double> r(31);
    for (int i = 8; i <= 30; ++i)
        r[i] = referenceRsi(withZero, 8, i);
    r[1] = 100;
    r[2] = 0;
    for (int t = 9; t <= 30; ++t) {
        if (r[t] > 41 && r[t - 1] <= 41) expectedOpens.push_back(t);
        if ((r[t] > 2 && r[t - 1] <= 2) || (r[t] < 41 && r[t - 1] >= 41)) expectedCloses.push_back(t);
    }
    EXPECT_FALSE(expectedOpens.empty());
    EXPECT_EQ(opens(), expectedOpens);
    EXPECT_EQ(closes(), expectedCloses);
}

TEST_F(RsiFamily, NegativeSettingSpanStillEvaluates) {
    setCloses(kSpanOne);
    mf->RSITimePeriodes = -1;
    run("RSISTSLong1");
    EXPECT_TRUE(opens().empty());
    EXPECT_TRUE(closes().empty());
    EXPECT_EQ(results().rows(), 2);
}

TEST_F(RsiFamily, ChainEntryFollowsItsSwitches) {
    std::vector<double> c;
    for (int d = 1; d <= 60; ++d)
        c.push_back(50 + 5 * std::sin(d * 0.5));
    setCloses(c);
    mf->RelativeStrenghIndexChartIndicatorOnOff = 0;
    mf->RSIStaticTradingSystemOnOff = 0;
    // The evaluation's position band would clear ScreenIndicator after every system.
    mf->DrawStaticTradingSignalsOnOff = 0;
    mf->ScreenIndicator.cls();
    const QImage blank = mf->ScreenIndicator.image();
    mainframe::runFamily(*mf, "RelativeStrenghIndexMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(results().rows(), 1);
    EXPECT_EQ(mf->ScreenIndicator.image(), blank);

    mf->RSIStaticTradingSystemOnOff = 1;
    mainframe::runFamily(*mf, "RelativeStrenghIndexMainControl");
    EXPECT_EQ(systems(results()), QStringList({"RSISTSLong1", "RSISTSGPLong6b", "RSISTSGPLong6c"}));
    // The systems draw their level lines even with the chart switched off.
    EXPECT_NE(mf->ScreenIndicator.image(), blank);

    mf->ScreenIndicator.cls();
    mf->RelativeStrenghIndexChartIndicatorOnOff = 1;
    mf->RSIStaticTradingSystemOnOff = 0;
    shown.clear();
    mainframe::runFamily(*mf, "RelativeStrenghIndexMainControl");
    EXPECT_EQ(shown.first(), "Relative strengh index calculation ...");
    EXPECT_NE(mf->ScreenIndicator.image(), blank);
}

TEST_F(RsiFamily, RandomSearchesAreBoundedAndNameTheirTrials) {
    std::vector<double> c;
    for (int d = 1; d <= 150; ++d)
        c.push_back(50 + 5 * std::sin(d * 0.3));
    setCloses(c);
    families::RSIRandomLevelSearch(*mf, "RSIRandom", 2);
    ASSERT_EQ(results().rows(), 3);
    EXPECT_TRUE(cell(results(), 1, "SystemName").startsWith("RSITimeSpan= "));
    families::RSIRandomLevelStopSearch(*mf, "RSIRandomStop", 3);
    ASSERT_EQ(results().rows(), 6);
    EXPECT_TRUE(cell(results(), 5, "SystemName").contains(";ProfitStop="));
    EXPECT_EQ(mf->valueLabel(ValueLabel::IndicatorValue3).text, "Anzahl Versuche :  3");
    {
        const mainframe::RunScope run(*mf);
        mf->StopProcessFlag = -1;
        families::RSIRandomLevelStopSearch(*mf, "RSIRandomStop", 3);
        EXPECT_EQ(results().rows(), 6);
    }

    RSISystemParameters p;
    p.Span = 57;
    p.MiddleLine = 50;
    p.LowerLine = 20;
    p.UpperLine = 80;
    p.ProfitStop = 2.5;
    p.StopLoss = -1.6;
    EXPECT_EQ(families::rsiSearchTrialName(p, true),
              "RSITimeSpan= 57 ;RSIMiddleLine= 50 ;RSILowerLine= 20 ;RSIUpperLine= 80 ;ProfitStop= 2.5 ;"
              "StopLoss=-1.6 ;");
    EXPECT_EQ(families::rsiSearchTrialName(p, false),
              "RSITimeSpan= 57 ;RSIMiddleLine= 50 ;RSILowerLine= 20 ;RSIUpperLine= 80 ;");
}

} // namespace
