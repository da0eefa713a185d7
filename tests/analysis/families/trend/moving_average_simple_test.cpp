#include "analysis/control/main_control.h"
#include "analysis/families/trend/moving_average_simple.h"
#include "analysis/run/run_scope.h"
#include "family_fixture.h"
#include <cmath>
#include <gtest/gtest.h>

using families::SMASystemParameters;
using families::SMATradingSystem;

namespace {

// Closes of the crossing cases, with their 3-day average S:
//   days 1-5 at 10 (S = 10), day 6 at 11: S = 10.33, a crossing above (10 <= 10 the day before);
//   day 7 11.1 and day 8 11.3: 11.3 is 2.7 % above the entry close 11;
//   day 10 at 10: S = 10.87, a crossing below (11.3 >= 11.23 the day before);
//   days 11, 12 at 10 (S = 10.43, 10), day 13 at 10.5: S = 10.17, a crossing above;
//   day 14 10.6, day 15 9.5: S = 10.2, a crossing below; days 16-20 at 9.5.
const std::vector<double> kCrossings = {10, 10, 10,   10,   10,  11,  11.1, 11.3, 11.3, 10,
                                        10, 10, 10.5, 10.6, 9.5, 9.5, 9.5,  9.5,  9.5,  9.5};

const SMATradingSystem& smaSystem(const char* name) {
    const SMATradingSystem* s = evaluation::findSystem(families::smaTradingSystems, name);
    EXPECT_NE(s, nullptr) << name;
    return *s;
}

class SmaSystems : public FamilyTest {
protected:
    void run(const char* name) { evaluation::runSystem(*mf, smaSystem(name)); }
    std::vector<int> opens() const { return marked(mf->signalArrays.OpenLongBuySignal); }
    std::vector<int> closes() const { return marked(mf->signalArrays.CloseLongSellSignal); }
};

TEST(SmaSystemsTable, DispatchedRowsInTheDispatcherOrder) {
    QStringList dispatched, idle;
    for (const SMATradingSystem& s : families::smaTradingSystems)
        (s.dispatched ? dispatched : idle) << s.SystemName;
    EXPECT_EQ(dispatched, QStringList({"SMASTSLong4FTS3PSp2", "SMASTSGPExeLong1a", "SMASTSGPExeLong1b",
                                       "SMASTSGPExeLong1c", "SMASTSGPLong20050912"}));
    EXPECT_EQ(idle.size(), 9);
    const SMASystemParameters& b = smaSystem("SMASTSGPExeLong1b").parameters;
    EXPECT_EQ(b.MASTimeSpan, 21);
    EXPECT_EQ(b.ProfitStop, 7.3);
    const SMASystemParameters& g = smaSystem("SMASTSGPLong20050912").parameters;
    EXPECT_EQ(g.MASTimeSpan, 12);
    EXPECT_EQ(g.ProfitStop, 0.9);
    EXPECT_EQ(g.ProfitStopOnOff, 1);
    EXPECT_EQ(g.CKsMASExitOnOff + g.RIExitOnOff + g.StopLossOnOff, 0);
}

TEST_F(SmaSystems, CrossingsAndProfitStop) {
    setCloses(kCrossings);
    run("SMASTSLong4FTS3PSp2");
    // In on 6, out on 8 by the profit stop (2.7 % > 2 %); the crossing below on 10 finds it flat;
    // in on 13, out on the crossing below on 15.
    EXPECT_EQ(opens(), std::vector<int>({6, 13}));
    EXPECT_EQ(closes(), std::vector<int>({8, 15}));
    EXPECT_EQ(marked(mf->signalArrays.OpenLongBuyExecute), std::vector<int>({7, 14}));
    EXPECT_EQ(marked(mf->signalArrays.CloseLongSellExecute), std::vector<int>({9, 16}));
    // The evaluation ran: one result row with the system's two trades.
    ASSERT_EQ(results().rows(), 2);
    EXPECT_EQ(cell(results(), 1, "SystemName"), "SMASTSLong4FTS3PSp2");
    EXPECT_EQ(cell(results(), 1, "TradeCounter"), " 2");
    EXPECT_EQ(shown.first(), "SMASTSLong4FTS3PSp2 calculation ...");
    EXPECT_EQ(shown.last(), "SMASTSLong4FTS3PSp2 calculation, completed");
}

TEST_F(SmaSystems, ProfitStopOfTheRowDecides) {
    setCloses(kCrossings);
    // The same rules with span 3 and a profit stop of 7.3 %: the first trade waits for the crossing
    // below on day 10.
    SMASystemParameters p;
    p.MASTimeSpan = 3;
    p.ProfitStop = 7.3;
    smaSystem("SMASTSGPExeLong1a").procedure(*mf, "test", p);
    EXPECT_EQ(opens(), std::vector<int>({6, 13}));
    EXPECT_EQ(closes(), std::vector<int>({10, 15}));
}

TEST_F(SmaSystems, SystemsWithoutFlagSignalEveryCrossing) {
    setCloses(kCrossings);
    run("SMASTSSpan3NoFlag");
    EXPECT_EQ(opens(), std::vector<int>({6, 13}));
    EXPECT_EQ(closes(), std::vector<int>({10, 15}));
    run("SMASTSSpan3InvertedNoFlag");
    EXPECT_EQ(opens(), std::vector<int>({10, 15}));
    EXPECT_EQ(closes(), std::vector<int>({6, 13}));
    mf->MovingAverageSimpleTimeSpan = 3;
    run("SMASTSSettingSpanNoFlag");
    EXPECT_EQ(opens(), std::vector<int>({6, 13}));
    // A span of 5: S(6) = 10.2, S(10) = 10.94, S(13) = 10.36, S(15) = 10.12.
    run("SMASTSSpan5NoFlag");
    EXPECT_EQ(opens(), std::vector<int>({6, 13}));
    EXPECT_EQ(closes(), std::vector<int>({10, 15}));
}

TEST_F(SmaSystems, InvertedWithProfitStop) {
    // In on the crossing below on day 10 (entry close 10); day 11 closes 2.5 % higher but still
    // under its average of 10.52: only the profit stop ends the trade.
    std::vector<double> c = kCrossings;
    c[10] = 10.25;
    setCloses(c);
    run("SMASTSSpan3InvertedProfitStop");
    EXPECT_EQ(opens().front(), 10);
    EXPECT_EQ(closes().front(), 11);
}

// Fast (3) against slow (8) average: days 1-10 at 10, 11-22 at 20, 23-34 at 5, 35 at 4.8.
//   Day 11: fast 13.33 > slow 11.25, both 10 the day before: a crossing above.
//   Day 23: fast 15 < slow 18.13, both 20 the day before: a crossing below.
//   Day 35: fast 4.93 < slow 4.98: a crossing below again; 4.8 is 4 % under the close of 5.
std::vector<double> twoAverageCloses() {
    std::vector<double> c(10, 10);
    c.insert(c.end(), 12, 20);
    c.insert(c.end(), 12, 5);
    c.push_back(4.8);
    return c;
}

TEST_F(SmaSystems, TwoAverages) {
    setCloses(twoAverageCloses());
    run("SMASTSFast3Slow8");
    EXPECT_EQ(opens(), std::vector<int>({11}));
    EXPECT_EQ(closes(), std::vector<int>({23}));
    run("SMASTSFast3Slow8InvertedStopLoss");
    EXPECT_EQ(opens(), std::vector<int>({23}));
    EXPECT_EQ(closes(), std::vector<int>({35}));
}

// A flat series with one crossing above the 12-day average on day 21 (close 100.5).
std::vector<double> entryOnDay21(double closeAfterEntry, int days) {
    std::vector<double> c(20, 100);
    c.push_back(100.5);
    c.resize(static_cast<size_t>(days), closeAfterEntry);
    return c;
}

TEST_F(SmaSystems, TimeExitsOfTheSwitchableSystem) {
    struct Case {
        const char* name;
        double closeAfterEntry;
        int exitDay;
    } cases[] = {
        // 0.5 % above the entry close stays under the 0.9 % profit stop: out on the tenth day held.
        {"gain below the profit stop", 100.5 * 1.005, 30},
        // Never above the entry close: out on the fortieth day held.
        {"no gain", 100.5, 60},
        // 1 % above: the profit stop on the first day after the entry.
        {"profit stop", 100.5 * 1.01, 22},
    };
    for (const Case& c : cases) {
        setCloses(entryOnDay21(c.closeAfterEntry, 70));
        run("SMASTSGPLong20050912");
        EXPECT_EQ(opens(), std::vector<int>({21})) << c.name;
        EXPECT_EQ(closes(), std::vector<int>({c.exitDay})) << c.name;
    }
}

TEST_F(SmaSystems, EntryCloseOfZeroNeverDividesInTheStops) {
    // Days 1-12 close at -1, day 13 at 0 crosses above the 12-day average (-0.92): the entry close is
    // 0. From day 14 the close is 1, which has no percent gain over 0: the profit stop stays quiet and
    // the tenth day held (22) ends the trade with a close above the entry close.
    std::vector<double> c(12, -1);
    c.push_back(0);
    c.resize(40, 1);
    setCloses(c);
    run("SMASTSGPLong20050912");
    EXPECT_EQ(opens(), std::vector<int>({13}));
    EXPECT_EQ(closes(), std::vector<int>({22}));
    for (int col = 0; col < results().cols(); ++col) {
        const QString text = results().text(1, col);
        EXPECT_FALSE(text.contains("INF") || text.contains("NaN") || text.contains("nan"))
            << text.toStdString();
    }
}

TEST_F(SmaSystems, SwitchedCrossingExits) {
    setCloses(kCrossings);
    // The switchable system of the SMASTSGPLong20050912 row with the parameters below.
    const auto switchable = smaSystem("SMASTSGPLong20050912").procedure;
    SMASystemParameters p;
    p.MASTimeSpan = 3;
    p.TimeExits = true;
    // RIExitOnOff also fires on the entry day itself: in and out on 6 and on 13.
    p.RIExitOnOff = 1;
    switchable(*mf, "ri", p);
    EXPECT_EQ(opens(), std::vector<int>({6, 13}));
    EXPECT_EQ(closes(), std::vector<int>({6, 13}));
    p.RIExitOnOff = 0;
    p.CKsMASExitOnOff = 1;
    switchable(*mf, "cks", p);
    EXPECT_EQ(closes(), std::vector<int>({10, 15}));
    // A stop loss of -9.3 %: held from day 6 (entry close 11), the close of 10 on day 10 is only
    // 9.1 % under it, the close of 9.5 on day 15 is 13.6 % under it.
    p.CKsMASExitOnOff = 0;
    p.StopLossOnOff = 1;
    p.StopLoss = -9.3;
    switchable(*mf, "sl", p);
    EXPECT_EQ(opens(), std::vector<int>({6}));
    EXPECT_EQ(closes(), std::vector<int>({15}));
}

TEST_F(SmaSystems, NoCrossingStillEvaluates) {
    setCloses(std::vector<double>(30, 10));
    run("SMASTSGPExeLong1a");
    EXPECT_TRUE(opens().empty());
    ASSERT_EQ(results().rows(), 2);
    EXPECT_EQ(cell(results(), 1, "TradeCounter"), " 0");
}

TEST_F(SmaSystems, SignalOnTheLastDayMarksTheDayAfter) {
    std::vector<double> c(10, 10);
    c.push_back(11);
    setCloses(c);
    run("SMASTSLong4FTS3PSp2");
    EXPECT_EQ(opens(), std::vector<int>({11}));
    EXPECT_EQ(marked(mf->signalArrays.OpenLongBuyExecute), std::vector<int>({12}));
}

TEST_F(SmaSystems, NegativeSettingSpanWritesNothing) {
    setCloses(kCrossings);
    mf->MovingAverageSimpleTimeSpan = -5;
    run("SMASTSSettingSpanNoFlag");
    EXPECT_TRUE(opens().empty());
    EXPECT_TRUE(closes().empty());
    EXPECT_EQ(results().rows(), 2);
}

class SmaFamily : public FamilyTest {};

TEST_F(SmaFamily, DispatcherRunsTheFiveSystemsEvenWithoutTheChart) {
    setCloses(kCrossings);
    mf->MovingAvergeSimpleChartIndicatorOnOff = 0;
    mf->SMAStaticTradingSystemOnOff = 1;
    mainframe::runFamily(*mf, "MovingAverageSimpleMainControl");
    EXPECT_EQ(systems(results()),
              QStringList({"SMASTSLong4FTS3PSp2", "SMASTSGPExeLong1a", "SMASTSGPExeLong1b",
                           "SMASTSGPExeLong1c", "SMASTSGPLong20050912"}));
    EXPECT_FALSE(shown.contains("Moving Average Simple Chart Indicator calculation ..."));
    // The pool stays empty by default.
    EXPECT_EQ(pool().rows(), 1);
}

TEST_F(SmaFamily, SystemsSwitchOffRunsNone) {
    setCloses(kCrossings);
    mf->SMAStaticTradingSystemOnOff = 0;
    mainframe::runFamily(*mf, "MovingAverageSimpleMainControl");
    EXPECT_EQ(results().rows(), 1);
}

TEST_F(SmaFamily, ChartHistogramWithItsScaleMarkers) {
    setCloses(kCrossings);
    mf->MovingAvergeSimpleChartIndicatorOnOff = 1;
    mf->MovingAverageSimpleTimeSpan = 3;
    mf->DrawMovingAverageSimpleOnOff = 2; // only exactly 1 draws
    mf->DrawMASHistogramOnOff = 0;
    std::vector<double> line(25001);
    families::MovingAverageSimpleChartIndicatorCalculation(*mf, 1, 3, mf->CloseK, line, 2, 0);
    const std::span<const double> h = families::movingAverageSimpleHistogram(*mf);
    EXPECT_NEAR(line[6], 31.0 / 3, 1e-12);
    EXPECT_NEAR(h[6], 11 - 31.0 / 3, 1e-12);
    // The largest distance: day 10, 10 - 32.6 / 3; days 1 and 2 hold its size with both signs.
    EXPECT_NEAR(h[10], 10 - 32.6 / 3, 1e-12);
    EXPECT_NEAR(h[1], 2.6 / 3, 1e-12);
    EXPECT_NEAR(h[2], -2.6 / 3, 1e-12);
    EXPECT_EQ(shown.last(), "Moving Average Simple Chart Indicator calculation, calculation");

    shown.clear();
    families::MovingAverageSimpleChartIndicatorCalculation(*mf, 0, 3, mf->CloseK, line, 1, 1);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(SmaFamily, DrawingSwitchesDrawOnlyAtOne) {
    setCloses(kCrossings);
    std::vector<double> line(25001);
    mf->ScreenMain.cls();
    mf->ScreenIndicator2.cls();
    const QImage main = mf->ScreenMain.image();
    const QImage indicator = mf->ScreenIndicator2.image();
    families::MovingAverageSimpleChartIndicatorCalculation(*mf, 1, 3, mf->CloseK, line, 2, 2);
    EXPECT_EQ(mf->ScreenMain.image(), main);
    EXPECT_EQ(mf->ScreenIndicator2.image(), indicator);
    families::MovingAverageSimpleChartIndicatorCalculation(*mf, 1, 3, mf->CloseK, line, 0, 1);
    EXPECT_EQ(mf->ScreenMain.image(), main);
    EXPECT_NE(mf->ScreenIndicator2.image(), indicator);
    families::MovingAverageSimpleChartIndicatorCalculation(*mf, 1, 3, mf->CloseK, line, 1, 0);
    EXPECT_NE(mf->ScreenMain.image(), main);
}

TEST_F(SmaFamily, RandomSearchIsBoundedAndNamesItsRuns) {
    setCloses(kCrossings);
    families::SMARandomParameterSearch(*mf, "SMARandom", 3);
    ASSERT_EQ(results().rows(), 4);
    const QString name = cell(results(), 1, "SystemName");
    EXPECT_TRUE(name.startsWith("SMARandom; MASTimeSpan=")) << name.toStdString();
    EXPECT_TRUE(name.endsWith(" ;")) << name.toStdString();
    {
        // Stop pressed in the run that searches: no further trial.
        const mainframe::RunScope run(*mf);
        mf->StopProcessFlag = -1;
        families::SMARandomParameterSearch(*mf, "SMARandom", 3);
        EXPECT_EQ(results().rows(), 4);
    }
    EXPECT_EQ(mf->StopProcessFlag, 0);

    SMASystemParameters p;
    p.MASTimeSpan = 42;
    p.ProfitStop = 2.5;
    p.StopLoss = -1.2;
    p.ProfitStopOnOff = 1;
    EXPECT_EQ(families::smaRandomSearchRunName("S", p),
              "S; MASTimeSpan= 42 ;CKsMASExitOnOff= 0 ;RIExitOnOff= 0 ;ProfitStopOnOff= 1 ;ProfitStop= 2.5 ;"
              "StopLossOnOff= 0 ;StopLoss=-1.2 ;");
}

// The systems' averages are not cleared between files: a short file after a long one must still
// trade on its own days only, as it does with nothing run before it.
TEST_F(SmaFamily, AShortFileAfterALongOneGivesItsOwnResults) {
    mf->MovingAvergeSimpleChartIndicatorOnOff = 0;
    mf->SMAStaticTradingSystemOnOff = 1;
    const auto wavy = [](int days, double phase) {
        std::vector<double> closes;
        for (int d = 1; d <= days; ++d)
            closes.push_back(100 + 8 * std::sin(d / 6.0 + phase) + 3 * std::sin(d / 2.3));
        return closes;
    };
    // The loader empties every price array before a file; the averages' buffers it does not know.
    const auto load = [this](const std::vector<double>& closes) {
        for (auto* s : {&mf->OpenK, &mf->HighK, &mf->LowK, &mf->CloseK, &mf->VolumeK, &mf->DatumK})
            std::fill(s->begin(), s->end(), 0.0);
        setCloses(closes);
    };
    const auto rowsOf = [this] {
        QStringList rows;
        for (int row = 1; row < results().rows(); ++row)
            for (int col = 0; col < results().cols(); ++col)
                rows << results().text(row, col);
        return rows;
    };
    // Short files whose last days lie in a rise (an open trade, the exits tested up to the end) and
    // in a fall.
    for (const double phase : {0.0, 2.0}) {
        const std::vector<double> shortFile = wavy(230, phase);
        load(shortFile);
        results().setRows(1);
        mainframe::runFamilySystems(*mf, "MovingAverageSimpleMainControl");
        const QStringList alone = rowsOf();
        ASSERT_EQ(results().rows(), 6);

        load(wavy(3000, 1.0));
        mainframe::runFamilySystems(*mf, "MovingAverageSimpleMainControl");
        load(shortFile);
        results().setRows(1);
        mainframe::runFamilySystems(*mf, "MovingAverageSimpleMainControl");
        EXPECT_EQ(rowsOf(), alone) << phase;
    }
}

} // namespace
