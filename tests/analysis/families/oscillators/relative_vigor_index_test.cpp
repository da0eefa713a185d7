#include "analysis/control/main_control.h"
#include "analysis/families/oscillators/relative_vigor_index.h"
#include "oscillator_fixture.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A day of range 100 (100 to 200) whose index is `value`: the close stands 2 x value - 100 above
// the open.
OscillatorTest::Bar barWithIndex(double value) {
    return {150 - (value - 50), 200, 100, 150 + (value - 50)};
}

class RviFamily : public OscillatorTest {
protected:
    std::vector<double> rvi = std::vector<double>(25001);
    std::vector<double> ma = std::vector<double>(25001);
    std::vector<double> smoothed = std::vector<double>(25001);
    void calculate(double span, int16_t drawRvi = 0, int16_t drawMa = 0, int16_t drawSmoothed = 0) {
        for (std::vector<double>* v : {&rvi, &ma, &smoothed})
            std::fill(v->begin(), v->end(), 0);
        families::RelativeVigorIndexCalculation(*mf, 1, rvi, ma, smoothed, span, 50, 20, 80, drawRvi, drawMa,
                                                drawSmoothed);
    }
    void run(const char* name) {
        evaluation::runSystem(*mf, *evaluation::findSystem(families::rviTradingSystems, name));
    }
};

TEST_F(RviFamily, DayValuesAverageAndSmoothing) {
    // Days 1-3 fill the window; day 4 opens at its low and closes at its high (100), day 5 the
    // opposite (0), day 6 closes where it opened (50), day 7 has no range (stays 0), day 8 75.
    setBars({{10, 11, 9, 10},
             {10, 11, 9, 10},
             {10, 11, 9, 10},
             {9, 12, 9, 12},
             {12, 12, 9, 9},
             {10, 12, 8, 10},
             {10, 10, 10, 10},
             {9, 13, 9, 11}});
    calculate(4);
    EXPECT_EQ(std::vector<double>(rvi.begin(), rvi.begin() + 9),
              std::vector<double>({0, 0, 100, 0, 100, 0, 50, 0, 75}));
    // The weighted average over 4 days from day 4, newest weight 4; day 4 still weighs in the 0 of
    // days 1 to 3, which were below the first day.
    EXPECT_EQ(ma[4], 4 * 100 / 10.0);
    EXPECT_EQ(ma[8], (4 * 75 + 3 * 0 + 2 * 50 + 1 * 0) / 10.0);
    EXPECT_EQ(ma[3], 0);
    // Smoothed from day 4 with days 1 to 3 still 0.
    EXPECT_EQ(smoothed[4], 100 / 6.0);
    EXPECT_EQ(shown.first(), "Relative Vigor Index calculation ...");
    EXPECT_EQ(shown.last(), "Relative Vigor Index calculation, completed");
}

TEST_F(RviFamily, AverageAgreesWithAPlainLoop) {
    std::vector<OscillatorTest::Bar> bars;
    for (int d = 1; d <= 200; ++d) {
        const double mid = 30 + 3 * std::sin(d * 0.3);
        bars.push_back({mid + std::sin(d * 1.3), mid + 1.5, mid - 1.5, mid + std::sin(d * 0.7)});
    }
    setBars(bars);
    calculate(6);
    for (int x = 6; x <= 200; ++x) {
        double sum = 0, weights = 0;
        for (int i = 0; i < 6; ++i) {
            const int d = x - i;
            const Bar& b = bars[d - 1];
            const double value = d < 6 ? 0 : ((b.close - b.open) / (b.high - b.low) * 100 + 100) / 2;
            sum += (6 - i) * value;
            weights += 6 - i;
        }
        ASSERT_DOUBLE_EQ(ma[x], sum / weights) << x;
    }
}

TEST_F(RviFamily, NegativeSpanAndShortData) {
    setBars({{9, 12, 9, 12}, {12, 12, 9, 9}});
    calculate(-1);
    EXPECT_TRUE(std::all_of(rvi.begin(), rvi.end(), [](double v) { return v == 0; }));
    EXPECT_EQ(shown.last(), "Relative Vigor Index calculation: span out of range");
    // Fewer days than the span: only the scale days.
    mf->ScreenIndicator.cls();
    const QImage blank = mf->ScreenIndicator.image();
    calculate(4, 1, 1, 0);
    EXPECT_EQ(rvi[1], 0);
    EXPECT_EQ(rvi[2], 100);
    EXPECT_EQ(rvi[3], 0);
    EXPECT_NE(mf->ScreenIndicator.image(), blank);
}

TEST_F(RviFamily, InvertedSystemOnTheAverageThroughFifty) {
    // Span 1: the average is the index itself. 51, 51, 49, 50, 49: entries on days 3 and 5, and 50 is
    // not above 50, so no exit between them.
    setBars({barWithIndex(51), barWithIndex(51), barWithIndex(49), barWithIndex(50), barWithIndex(49)});
    mf->RVITimeSpan = 1;
    run("RVISTSLong1Inverted");
    EXPECT_EQ(opens(), std::vector<int>({3, 5}));
    EXPECT_TRUE(closes().empty());
}

TEST_F(RviFamily, SystemsAndTheirExitAtEighty) {
    // Span 1: 90, 85, 70 (down through 80), 40 (down through 50), 60 (up through 50), 90 (up
    // through 80).
    setBars({barWithIndex(90), barWithIndex(85), barWithIndex(70), barWithIndex(40), barWithIndex(60),
             barWithIndex(90)});
    mf->RVITimeSpan = 1;
    struct Case {
        const char* name;
        std::vector<int> opens, closes;
    } cases[] = {
        {"RVISTSLong1", {5}, {4}},
        {"RVISTSLong2", {5}, {3, 4}},
        {"RVISTSLong1Inverted", {4}, {5}},
        {"RVISTSLong2Inverted", {4}, {5, 6}},
    };
    for (const Case& c : cases) {
        run(c.name);
        EXPECT_EQ(opens(), c.opens) << c.name;
        EXPECT_EQ(closes(), c.closes) << c.name;
    }
    EXPECT_EQ(systems(results()),
              QStringList({"RVISTSLong1", "RVISTSLong2", "RVISTSLong1Inverted", "RVISTSLong2Inverted"}));
}

TEST_F(RviFamily, ChainEntryFollowsItsSwitches) {
    std::vector<OscillatorTest::Bar> bars;
    for (int d = 1; d <= 60; ++d)
        bars.push_back(barWithIndex(50 + 30 * std::sin(d * 0.4)));
    setBars(bars);
    mf->DrawStaticTradingSignalsOnOff = 0;
    mf->ScreenIndicator.cls();
    const QImage blank = mf->ScreenIndicator.image();
    mainframe::runFamily(*mf, "RelativeVigorIndexMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(results().rows(), 1);
    mf->RVIStaticTradingSystemOnOff = 1;
    mainframe::runFamily(*mf, "RelativeVigorIndexMainControl");
    EXPECT_EQ(systems(results()), QStringList({"RVISTSLong1Inverted"}));
    EXPECT_NE(mf->ScreenIndicator.image(), blank);
    mf->RVIStaticTradingSystemOnOff = 0;
    mf->RelativeVigorIndexOnOff = 1;
    mf->ScreenIndicator.cls();
    mainframe::runFamily(*mf, "RelativeVigorIndexMainControl");
    EXPECT_NE(mf->ScreenIndicator.image(), blank);
    EXPECT_EQ(results().rows(), 2);
}

} // namespace
