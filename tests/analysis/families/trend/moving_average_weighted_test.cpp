#include "analysis/control/main_control.h"
#include "analysis/families/trend/moving_average_weighted.h"
#include "family_fixture.h"
#include "platform/system.h"
#include <gtest/gtest.h>

using families::MAWMark;
using families::MAWTradingSystem;

namespace {

// The weighted average as a plain loop: newest day weighs T, the oldest 1.
double referenceWeighted(const std::vector<double>& closes, int span, int day) {
    double sum = 0, weights = 0;
    for (int j = 0; j < span; ++j) {
        sum += (span - j) * closes[static_cast<size_t>(day - j - 1)];
        weights += span - j;
    }
    return sum / weights;
}

const MAWTradingSystem& mawSystem(const char* name) {
    const MAWTradingSystem* s = evaluation::findSystem(families::mawTradingSystems, name);
    EXPECT_NE(s, nullptr) << name;
    return *s;
}

class MawFamily : public FamilyTest {
protected:
    void run(const char* name) { evaluation::runSystem(*mf, mawSystem(name)); }
    std::vector<int> opens() const { return marked(mf->signalArrays.OpenLongBuySignal); }
    std::vector<int> closes() const { return marked(mf->signalArrays.CloseLongSellSignal); }
    std::vector<double> line = std::vector<double>(25001);
};

TEST_F(MawFamily, HistogramWorkedByHandAndByAPlainLoop) {
    // Span 3, weights 3, 2, 1 over 6: day 3 (42 + 24 + 10) / 6, day 4 (30 + 28 + 12) / 6.
    setCloses({10, 12, 14, 10});
    families::MovingAverageWeightedChartIndicatorCalculation(*mf, 1, 3, mf->CloseK, line, 0, 0);
    EXPECT_EQ(line[3], 76.0 / 6);
    EXPECT_EQ(line[4], 70.0 / 6);
    EXPECT_EQ(line[2], 0);
    const std::span<const double> h = families::movingAverageWeightedHistogram(*mf);
    EXPECT_EQ(h[3], 14 - 76.0 / 6);
    EXPECT_EQ(h[4], 10 - 70.0 / 6);
    EXPECT_EQ(h[1], 70.0 / 6 - 10);
    EXPECT_EQ(h[2], 10 - 70.0 / 6);
    EXPECT_EQ(shown.first(), "Moving Average Weighted Chart Indicator calculation ...");
    EXPECT_EQ(shown.last(), "Moving Average Weighted Chart Indicator calculation, completed");

    std::vector<double> c;
    for (int i = 0; i < 200; ++i)
        c.push_back(80 + 9 * std::sin(i / 4.0) + 0.1 * i);
    setCloses(c);
    for (int span : {2, 10, 50}) {
        families::MovingAverageWeightedChartIndicatorCalculation(*mf, 1, span, mf->CloseK, line, 0, 0);
        for (int x = std::max(span, 3); x <= 200; ++x)
            ASSERT_EQ(line[x], referenceWeighted(c, span, x)) << span << " day " << x;
    }
    // Span 1: the average is the close and the distance 0 everywhere, markers included.
    families::MovingAverageWeightedChartIndicatorCalculation(*mf, 1, 1, mf->CloseK, line, 0, 0);
    for (int x = 1; x <= 200; ++x)
        ASSERT_EQ(families::movingAverageWeightedHistogram(*mf)[x], 0) << x;
}

TEST_F(MawFamily, SpanZeroIsReportedAndDrawsNoHistogram) {
    setCloses({10, 12, 14, 10, 11, 13});
    mf->ScreenIndicator2.cls();
    mf->ScreenMain.cls();
    const QImage indicator = mf->ScreenIndicator2.image();
    const QImage main = mf->ScreenMain.image();
    const uint64_t beeps = platform::beepCount();
    families::MovingAverageWeightedChartIndicatorCalculation(*mf, 1, 0, mf->CloseK, line, 1, 1);
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_TRUE(shown.contains("Error in 'Private Sub MovingAverageWeightedCalculation'"));
    EXPECT_EQ(mf->ScreenIndicator2.image(), indicator);
    EXPECT_EQ(mf->ScreenMain.image(), main);
    EXPECT_EQ(shown.last(), "Moving Average Weighted Chart Indicator calculation, completed");
    // A span longer than the data computes and draws nothing; both chart messages appear.
    shown.clear();
    families::MovingAverageWeightedChartIndicatorCalculation(*mf, 1, 50, mf->CloseK, line, 1, 1);
    EXPECT_EQ(mf->ScreenIndicator2.image(), indicator);
    EXPECT_EQ(mf->ScreenMain.image(), main);
    EXPECT_EQ(shown.first(), "Moving Average Weighted Chart Indicator calculation ...");
    EXPECT_EQ(shown.last(), "Moving Average Weighted Chart Indicator calculation, completed");
    // Draw switches of 2 draw nothing; 1 draws.
    families::MovingAverageWeightedChartIndicatorCalculation(*mf, 1, 3, mf->CloseK, line, 2, 2);
    EXPECT_EQ(mf->ScreenIndicator2.image(), indicator);
    EXPECT_EQ(mf->ScreenMain.image(), main);
    families::MovingAverageWeightedChartIndicatorCalculation(*mf, 1, 3, mf->CloseK, line, 1, 1);
    EXPECT_NE(mf->ScreenIndicator2.image(), indicator);
    EXPECT_NE(mf->ScreenMain.image(), main);
}

TEST_F(MawFamily, FixedTenDaySystemStops) {
    // Ten days at 10, day 11 at 12 crosses above the 10-day average (570 / 55); day 12 decides.
    struct Case {
        double day12;
        std::vector<int> closeDays;
    } cases[] = {
        {12.3, {12}}, // 2.5 % up: the profit stop
        {11.7, {12}}, // 2.5 % down: the stop loss
        {12.1, {}},   // within 2 % and above the average: still held at the end
    };
    for (const Case& k : cases) {
        std::vector<double> c(10, 10);
        c.push_back(12);
        c.push_back(k.day12);
        setCloses(c);
        run("MAWLong2SystemFix10SPp2SLm2");
        EXPECT_EQ(opens(), std::vector<int>({11})) << k.day12;
        EXPECT_EQ(closes(), k.closeDays) << k.day12;
    }
}

// 160 days at 10 with day 155 at 11, 156 at 11, 157 at 10.5: the 2-day average rises on 155 and 156
// and falls from 157 to 159.
std::vector<double> directionCloses() {
    std::vector<double> c(160, 10);
    c[154] = 11;
    c[155] = 11;
    c[156] = 10.5;
    return c;
}

TEST_F(MawFamily, DirectionSystemsFromDay153) {
    setCloses(directionCloses());
    run("MAWSTSLong6");
    EXPECT_EQ(opens(), std::vector<int>({155}));
    EXPECT_EQ(closes(), std::vector<int>({157}));
    run("MAWSTSLong6Inverted");
    EXPECT_EQ(opens(), std::vector<int>({157}));
    EXPECT_TRUE(closes().empty());
    // The 1 % profit stop: day 156 at 11.2 is 1.8 % above the entry close.
    std::vector<double> c = directionCloses();
    c[155] = 11.2;
    setCloses(c);
    run("MAWSTSLong6");
    EXPECT_EQ(closes(), std::vector<int>({156}));
    // 1.2 % is above the stop's level as well.
    c[155] = c[154] * 1.012;
    setCloses(c);
    run("MAWSTSLong6");
    EXPECT_EQ(opens(), std::vector<int>({155}));
    EXPECT_EQ(closes(), std::vector<int>({156}));
    // Before day 153 nothing trades, but the evaluation still runs.
    c = directionCloses();
    c.resize(152);
    c[100] = 12;
    setCloses(c);
    run("MAWSTSLong6");
    EXPECT_TRUE(opens().empty());
    EXPECT_EQ(systems(results()).last(), "MAWSTSLong6");
}

TEST_F(MawFamily, TypicalPriceSystemsReadThisFilesPrices) {
    // TypicalPriceK holds an earlier file's values; the systems average this file's (H + L + C) / 3,
    // here the close itself.
    std::fill(mf->TypicalPriceK.begin(), mf->TypicalPriceK.end(), 1000.0);
    mf->TypicalPriceK[155] = 2000;
    setCloses(directionCloses());
    run("MAWSTSLong7");
    EXPECT_EQ(opens(), std::vector<int>({155}));
    EXPECT_EQ(closes(), std::vector<int>({157}));
    run("MAWSTSLong7Inverted");
    EXPECT_EQ(opens(), std::vector<int>({157}));
}

TEST_F(MawFamily, UndispatchedCrossingRows) {
    // Five days at 10, day 6 at 9 (2-day average 9.33), day 7 at 9 (average 9).
    setCloses({10, 10, 10, 10, 10, 9, 9, 9});
    run("MAWSTSSpan2NoFlag");
    EXPECT_EQ(opens(), std::vector<int>({6}));
    EXPECT_EQ(closes(), std::vector<int>({7}));
    run("MAWSTSSpan2InvertedSLm1SPp2");
    EXPECT_EQ(opens(), std::vector<int>({6}));
    EXPECT_EQ(closes(), std::vector<int>({7}));
    mf->MovingAverageWeightedTimePerioden = 2;
    run("MAWSTSSettingSpanNoFlag");
    EXPECT_EQ(opens(), std::vector<int>({6}));
    // Up on 6 (11 against 10.67), 10.85 on 7 is 1.4 % down: the 1 % stop loss of its row, not the
    // 2 % of the other.
    setCloses({10, 10, 10, 10, 10, 11, 10.85, 10.85});
    run("MAWSTSSpan2SPp1SLm1");
    EXPECT_EQ(opens(), std::vector<int>({6}));
    EXPECT_EQ(closes(), std::vector<int>({7}));
    run("MAWSTSSpan2SLm2");
    EXPECT_EQ(closes(), std::vector<int>({7})); // 10.85 < 10.9 (average): the crossing below
    int idle = 0;
    for (const MAWTradingSystem& s : families::mawTradingSystems)
        idle += s.dispatched ? 0 : 1;
    EXPECT_EQ(idle, 9);
}

TEST_F(MawFamily, SignalGenerator) {
    setCloses(std::vector<double>(12, 3));
    // Up on 6, executed at the open of 7 (3); the execution day itself does not move the high.
    std::vector<double> fast = {0, 1, 1, 1, 1, 1, 3, 3.5, 4, 3.8, 3.8, 3.8, 3.8};
    std::vector<double> slow(13, 2);
    std::vector<MAWMark> marks;
    families::MAWSignalGenerator2(*mf, 1, 12, fast, slow, marks);
    using M = MAWMark;
    const std::vector<MAWMark> expected = {M::Empty,
                                           M::Avoid,
                                           M::Avoid,
                                           M::Avoid,
                                           M::Avoid,
                                           M::Avoid,
                                           M::OpenLongBuySignal,
                                           M::OpenLongBuyExecute,
                                           M::HoldLongPosition,    // fast 4: the new high
                                           M::CloseLongSellSignal, // 3.8 is 5 % under the high of 4
                                           M::CloseLongSellExecute,
                                           M::Avoid,
                                           M::Avoid};
    ASSERT_EQ(marks.size(), 25100u);
    EXPECT_EQ(std::vector<MAWMark>(marks.begin(), marks.begin() + 13), expected);
    EXPECT_EQ(shown.last(), "MAWSignalGenerator2");
}

TEST_F(MawFamily, CombinationStudyRunsThirtyRoundsAndEmptiesTheResults) {
    std::vector<double> c;
    for (int i = 0; i < 220; ++i)
        c.push_back(50 + 5 * std::sin(i / 7.0));
    setCloses(c);
    run("MAWSTSLong6");
    ASSERT_EQ(results().rows(), 2);
    const auto rounds = families::TestOfCombination(*mf);
    EXPECT_EQ(rounds.size(), 30u);
    EXPECT_EQ(results().rows(), 1);
    EXPECT_TRUE(shown.contains("Test of Combination No :  2"));
    EXPECT_EQ(shown.last(), "Test of Combination No :  147");
}

TEST_F(MawFamily, DispatcherRunsTheFiveWhateverTheChartSwitch) {
    setCloses(directionCloses());
    mf->MovingAverageWeightedChartIndicatorOnOff = 0;
    mf->MAWSTSOnOff = 0;
    mainframe::runFamily(*mf, "MovingAverageWeightedMainControl");
    EXPECT_EQ(results().rows(), 1);
    EXPECT_TRUE(shown.isEmpty());
    mf->MAWSTSOnOff = 2;
    mainframe::runFamily(*mf, "MovingAverageWeightedMainControl");
    EXPECT_EQ(systems(results()), QStringList({"MAWLong2SystemFix10SPp2SLm2", "MAWSTSLong6",
                                               "MAWSTSLong6Inverted", "MAWSTSLong7", "MAWSTSLong7Inverted"}));
}

} // namespace
