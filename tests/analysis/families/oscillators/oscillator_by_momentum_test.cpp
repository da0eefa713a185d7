#include "analysis/control/main_control.h"
#include "analysis/families/oscillators/oscillator_by_momentum.h"
#include "oscillator_fixture.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

using families::ObMMark;

class ObmFamily : public OscillatorTest {
protected:
    std::vector<double> obm = std::vector<double>(25001);
    std::vector<double> smoothed = std::vector<double>(25001);
    int16_t trend = 7;

    void calculate(double span, int16_t drawObm = 0, int16_t drawSmoothed = 0, double upper = 2,
                   int16_t smooth = 1) {
        std::fill(obm.begin(), obm.end(), 0);
        std::fill(smoothed.begin(), smoothed.end(), 0);
        families::OscillatorByMomentumCalculation(*mf, 1, span, mf->PeriodenCounter, mf->CloseK, obm,
                                                  smoothed, trend, smooth, upper, 2, drawObm, drawSmoothed,
                                                  11, 12);
    }
    static bool allZero(const std::vector<double>& v) {
        return std::all_of(v.begin(), v.end(), [](double x) { return x == 0; });
    }
};

TEST_F(ObmFamily, WorkedCasesOnARisingClose) {
    std::vector<double> closes;
    for (int d = 1; d <= 30; ++d)
        closes.push_back(d);
    setCloses(closes);
    calculate(10);
    // The first value is on day 14: close 14 against close 5.
    EXPECT_EQ(obm[13], 0);
    EXPECT_EQ(obm[14], 100 * 14.0 / 5);
    EXPECT_EQ(obm[30], 100 * 30.0 / 21);
    // The smoothed closes of a straight line lie 1.5 below it: 12.5 against 3.5.
    EXPECT_EQ(smoothed[13], 0);
    EXPECT_EQ(smoothed[14], 12.5 / 3.5 * 100);
    // The ratio falls as the closes grow: the trend of the last day is down.
    EXPECT_EQ(trend, -1);
    EXPECT_EQ(shown.first(), "Oscillator By Momentum calculation ...");
    EXPECT_EQ(shown.last(), "Oscillator By Momentum calculation, completed");

    // Without smoothing the smoothed ratio stays 0.
    calculate(10, 0, 0, 2, 0);
    EXPECT_EQ(obm[20], 100 * 20.0 / 11);
    EXPECT_TRUE(allZero(smoothed));

    // A jump on the last day turns the trend up; a constant close is level at 100.
    closes.assign(30, 10);
    closes.back() = 12;
    setCloses(closes);
    calculate(10);
    EXPECT_EQ(trend, 1);
    setCloses(std::vector<double>(30, 8));
    calculate(10);
    EXPECT_EQ(trend, 0);
    for (int t = 14; t <= 30; ++t) {
        EXPECT_EQ(obm[t], 100) << t;
        EXPECT_EQ(smoothed[t], 100) << t;
    }
}

TEST_F(ObmFamily, ZeroComparisonValuesLeaveTheirDaysAtZero) {
    std::vector<double> closes(30, 10);
    closes[4] = 0; // day 5, the comparison close of day 14
    setCloses(closes);
    calculate(10);
    EXPECT_EQ(obm[14], 0);
    EXPECT_EQ(smoothed[14], 0);
    EXPECT_EQ(obm[15], 100);

    // Smoothed closes that sum to 0 on day 5 while the close itself is not 0: no division, 0.
    closes.assign(30, 10);
    closes[1] = 0, closes[2] = 0, closes[3] = -1, closes[4] = 2;
    setCloses(closes);
    calculate(10);
    EXPECT_EQ(obm[14], 100 * 10.0 / 2);
    EXPECT_EQ(smoothed[14], 0);
    EXPECT_EQ(shown.last(), "Oscillator By Momentum calculation, completed");
}

TEST_F(ObmFamily, UnusableSpansShortDataAndSwitches) {
    std::vector<double> closes;
    for (int d = 1; d <= 30; ++d)
        closes.push_back(50 + 5 * std::sin(d * 0.7));
    setCloses(closes);
    for (double span : {0.0, 0.5, -3.0, 2.5}) {
        trend = 7;
        calculate(span, 1, 1);
        EXPECT_TRUE(allZero(obm)) << span;
        EXPECT_EQ(trend, 7) << span;
        EXPECT_EQ(shown.last(), "Oscillator By Momentum calculation: span out of range") << span;
    }
    // A span of 1 compares each day with itself.
    calculate(1);
    EXPECT_EQ(obm[4], 0);
    for (int t = 5; t <= 30; ++t)
        EXPECT_DOUBLE_EQ(obm[t], 100) << t;

    // Fewer days than the span needs: nothing computed, the run completes.
    calculate(27, 1, 1);
    EXPECT_TRUE(allZero(obm));
    EXPECT_EQ(shown.last(), "Oscillator By Momentum calculation, completed");

    shown.clear();
    families::OscillatorByMomentumCalculation(*mf, 0, 10, 30, mf->CloseK, obm, smoothed, trend, 1, 2, 2, 1, 1,
                                              11, 12);
    EXPECT_TRUE(shown.isEmpty());

    // The band follows the standard deviation: a wider multiple moves the upper line.
    mf->ScreenIndicator.cls();
    calculate(5);
    const QImage narrow = mf->ScreenIndicator.image();
    mf->ScreenIndicator.cls();
    calculate(5, 0, 0, 0.5);
    EXPECT_NE(mf->ScreenIndicator.image(), narrow);
    mf->ScreenIndicator.cls();
    calculate(5, 1, 0);
    const QImage withLine = mf->ScreenIndicator.image();
    EXPECT_NE(withLine, narrow);
    mf->ScreenIndicator.cls();
    calculate(5, 1, 1);
    EXPECT_NE(mf->ScreenIndicator.image(), withLine);

    // The chain entry: the chart part only, with its switch.
    shown.clear();
    mainframe::runFamily(*mf, "OscillatorByMomentumMainControl");
    EXPECT_TRUE(shown.isEmpty());
    mf->OscillatorByMomentumChartIndicatorOnOff = 1;
    mainframe::runFamily(*mf, "OscillatorByMomentumMainControl");
    EXPECT_EQ(shown.last(), "Oscillator By Momentum calculation, completed");
    EXPECT_EQ(results().rows(), 1);
}

class BestTriggerLevel : public ObmFamily {
protected:
    std::vector<double> osc = std::vector<double>(25001);
    int day = 1;
    // Adds `count` days at `level`, the first `rises` of them followed by a rising close.
    void addDays(double level, int count, int rises) {
        for (int k = 0; k < count; ++k, ++day) {
            osc[day] = level;
            mf->CloseK[day + 1] = mf->CloseK[day] + (k < rises ? 1 : -1);
        }
    }
    void begin() {
        std::fill(osc.begin(), osc.end(), -5);
        day = 1;
        mf->CloseK[1] = 1000;
    }
};

TEST_F(BestTriggerLevel, HighestScoreAmongTheQualifiedLevels) {
    begin();
    addDays(40, 20, 16); // 80 %, score 1600
    addDays(60, 10, 10); // 100 %, score 1000
    addDays(70, 10, 9);  // 90 %, score 900
    addDays(20, 30, 20); // 66.7 %: below the minimum rate
    double level = 0, rate = -1, count = -1;
    bool found = false;
    families::BestTriggerLevelSearch(*mf, osc, 1, day, 75, 10, level, rate, count, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(level, 40);
    EXPECT_EQ(rate, 80);
    EXPECT_EQ(count, 20);

    // A lower minimum rate lets the busiest level through.
    families::BestTriggerLevelSearch(*mf, osc, 1, day, 50, 10, level, rate, count, found);
    EXPECT_EQ(level, 20);
    // Equal scores: the lowest level wins.
    begin();
    addDays(55.2, 10, 10);
    addDays(30.9, 10, 10);
    families::BestTriggerLevelSearch(*mf, osc, 1, day, 75, 10, level, rate, count, found);
    EXPECT_EQ(level, 30);
}

TEST_F(BestTriggerLevel, ScaleEndsAndEmptyRanges) {
    begin();
    addDays(100, 6, 6);
    addDays(100.5, 6, 6);
    addDays(101, 20, 20);
    addDays(-0.5, 20, 20);
    double level = 0, rate = -1, count = -1;
    bool found = false;
    families::BestTriggerLevelSearch(*mf, osc, 1, day, 75, 10, level, rate, count, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(level, 100);
    EXPECT_EQ(count, 12);
    // The last day is not examined (it has no next close in the range).
    families::BestTriggerLevelSearch(*mf, osc, 1, 12, 75, 12, level, rate, count, found);
    EXPECT_FALSE(found);
    // No day examined: nothing found, the rate and count keep their values.
    rate = 33, count = 44;
    families::BestTriggerLevelSearch(*mf, osc, 5, 5, 75, 10, level, rate, count, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(level, -999999999);
    EXPECT_EQ(rate, 33);
    EXPECT_EQ(count, 44);
    // Bars past the series are never read.
    families::BestTriggerLevelSearch(*mf, osc, -20, 90000, 75, 10, level, rate, count, found);
    EXPECT_TRUE(found);
}

TEST_F(ObmFamily, SignalGeneratorEntersAtTheNextOpenAndTrailsTheHighest) {
    setCloses(std::vector<double>(10, 10));
    std::vector<double> a = {0, 5, 5, 12, 5, 13, 12.5, 11, 9, 9, 9};
    std::vector<double> b(11, 10);
    mf->OpenK[4] = 12;
    std::vector<ObMMark> marks(3, ObMMark::Avoid);
    families::ObMSignalGenerator2(*mf, 1, 9, a, b, marks);
    EXPECT_EQ(shown.last(), "ObMSignalGenerator2");
    ASSERT_EQ(marks.size(), 25100u);
    QStringList texts;
    for (int t = 0; t <= 10; ++t)
        texts << families::obmMarkText(marks[t]);
    // Day 4 falls far below the reference but carries the entry's execute mark: no stop there.
    // Day 5 lifts the reference to 13, day 6 falls 3.8 % from it.
    EXPECT_EQ(texts, QStringList({"", "AVOID", "AVOID", "OpenLongBuySignal", "OpenLongBuyExecute",
                                  "HoldLongPosition", "CloseLongSellSignal", "CloseLongSellExecute", "AVOID",
                                  "AVOID", ""}));
    // Nothing reaches the signal arrays.
    EXPECT_TRUE(opens().empty() && closes().empty());
}

TEST_F(ObmFamily, SystemsAreUndispatchedRowsThatWriteNoSignals) {
    std::vector<double> prices;
    for (int d = 1; d <= 200; ++d)
        prices.push_back(50 + 5 * std::sin(d * 0.3));
    setCloses(prices);
    const auto table = families::oscillatorByMomentumTradingSystems;
    QStringList names;
    for (const auto& row : table) {
        EXPECT_FALSE(row.dispatched);
        names << row.SystemName;
        shown.clear();
        evaluation::runSystem(*mf, row);
        EXPECT_TRUE(opens().empty() && closes().empty()) << row.SystemName;
        EXPECT_EQ(shown.first(), QString(row.SystemName) + " calculation ...");
        EXPECT_EQ(shown.last(), QString(row.SystemName) + " calculation, completed ...");
    }
    EXPECT_EQ(names, QStringList({"OBMSTSLong1", "OBMSTSLong1Inverted", "OBMSTSLong2", "OBMSTSLong3",
                                  "OBMSTSLong3Inverted"}));
    EXPECT_EQ(systems(results()), names);
    // A refused span still leaves the row its evaluation.
    mf->OscillatorByMomentumTimeSpan = -4;
    evaluation::runSystem(*mf, table[2]);
    EXPECT_EQ(results().rows(), 7);
}

} // namespace
