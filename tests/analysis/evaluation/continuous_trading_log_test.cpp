/*
 * Tests the continuous trading log, which writes one grid row per day from `from` to `to`. Each
 * row holds the file name, date, prices, volume, the texts of the signal and execution marks,
 * colours taken from those marks, and colours taken from the long position status. The fixture
 * builds a ten-day series with an open signal on day 3, its execution on day 4, a close signal on
 * day 6 and its execution on day 7. It derives the position status from these marks, and each test
 * then calls `run()`. `run()` hands the prices, status, marks, system name and message and
 * progress callbacks to `ContinouseTradingLogCalculation`. The callbacks collect every message and
 * progress value into lists so the tests can check them.
 */
#include "analysis/evaluation/continuous_trading_log.h"
#include "analysis/evaluation/position_status.h"
#include "analysis/run/mainframe_variables.h"
#include "evaluation_fixtures.h"
#include "platform/flex_grid.h"
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

using evaluation_test::MarkedSeries;

namespace {

class TradingLog : public ::testing::Test {
protected:
    // The grid starts as a single header row of 18 columns. Defaults are assigned first, so the
    // display switch and file name set below are not overwritten.
    TradingLog() : settings(std::make_unique<mainframe::MainframeVariables>()), series(10), grid(1, 18) {
        mainframe::assignVariableDefaults(*settings);
        settings->ContinousTradingLogDisplayOnOff = 1;
        settings->aFileName = "ABC.csv";
        grid.setText(0, 0, "Pos Number");
        // Both callbacks capture `this`, so they are only valid while the fixture lives.
        services.message = [this](const QString& t) { messages << t; };
        services.progress = [this](float p) { progress << p; };
        // A system that signals on day 3 (in on day 4) and day 6 (out on day 7).
        auto& a = *series.arrays;
        a.OpenLongBuySignal.set(3);
        a.OpenLongBuyExecute.set(4);
        a.CloseLongSellSignal.set(6);
        a.CloseLongSellExecute.set(7);
        series.close[5] = 101.5;
        // The position status is derived from the marks, so it must be computed after they are
        // set; any test that changes marks later leaves this status as it was.
        evaluation::PositionStatusCalculation(a, 10);
    }
    evaluation::TradingLogMarks marks() const {
        const auto& a = *series.arrays;
        // The four slots not used by this long-only system all share the empty marks.
        const auto& none = evaluation::emptyMarks();
        return {a.OpenLongBuySignal,  none, a.CloseLongSellSignal,  none,
                a.OpenLongBuyExecute, none, a.CloseLongSellExecute, none};
    }
    void run(double from = 1, double to = 10) {
        const evaluation::TradingLogPrices prices{series.date, series.open,  series.high,
                                                  series.low,  series.close, series.volume};
        // `from` and `to` are day numbers; the defaults cover all ten days of the series.
        evaluation::ContinouseTradingLogCalculation(grid, *settings, prices,
                                                    series.arrays->LongPositionStatus, from, to, marks(),
                                                    "SMASTSGPExeLong1b", services);
    }

    std::unique_ptr<mainframe::MainframeVariables> settings;
    MarkedSeries series;
    FlexGrid grid;
    evaluation::TradingLogServices services;
    QStringList messages;
    QList<float> progress;
};

TEST_F(TradingLog, OneRowPerDayWithMarksAndColours) {
    run();
    // One header row plus one row per day from 1 to 10.
    ASSERT_EQ(grid.rows(), 11);
    EXPECT_EQ(grid.text(0, 0), "Pos Number");
    EXPECT_EQ(grid.text(5, 0), "5");
    EXPECT_EQ(grid.text(5, 1), "ABC.csv");
    EXPECT_EQ(grid.text(5, 2), "05.01.2004");
    EXPECT_EQ(grid.text(5, 6), "101.5");
    EXPECT_EQ(grid.text(5, 7), "1000");
    EXPECT_EQ(grid.text(3, 8), "OpenLongBuySignal");
    EXPECT_EQ(grid.foreColor(3, 8), 2);
    EXPECT_EQ(grid.foreColor(3, 6), 2); // the close of an open-signal day in green
    EXPECT_EQ(grid.text(6, 10), "CloseLongSellSignal");
    EXPECT_EQ(grid.foreColor(6, 6), 4);
    EXPECT_EQ(grid.text(4, 12), "OpenLongBuyExecute");
    EXPECT_EQ(grid.backColor(4, 3), 10);
    EXPECT_EQ(grid.text(7, 14), "CloseLongSellExecute");
    EXPECT_EQ(grid.backColor(7, 3), 12);
    // Days 4 to 7 are held (the closing day too): the empty hold cell on light blue.
    for (int day = 1; day <= 10; ++day) {
        EXPECT_EQ(grid.backColor(day, 13), day >= 4 && day <= 7 ? 9 : 7) << day;
        EXPECT_EQ(grid.text(day, 13), "") << day;
        EXPECT_EQ(grid.text(day, 16), "SMASTSGPExeLong1b");
        EXPECT_EQ(grid.text(day, 17), "Remark");
    }
    EXPECT_EQ(messages.first(), "Continouse Trading Log calculation ...");
    EXPECT_EQ(messages.at(1), "Continouse Trading Log row :  1");
    EXPECT_EQ(messages.last(), "Continouse Trading Log calculation, completed");
    // One progress value per logged day, with the last one reaching 100.
    ASSERT_EQ(progress.size(), 10);
    EXPECT_FLOAT_EQ(progress.last(), 100);
}

// With both a close and an open mark on days 3 and 4, the closing colours (4 and 12) take the
// place of the opening ones (2 and 10).
TEST_F(TradingLog, BothMarksOnOneDayShowTheClosingColours) {
    auto& a = *series.arrays;
    a.CloseLongSellSignal.set(3);
    a.CloseLongSellExecute.set(4);
    run();
    EXPECT_EQ(grid.foreColor(3, 6), 4);
    EXPECT_EQ(grid.backColor(4, 3), 12);
}

// A switch value of 2 suppresses its mark just as 0 does; only 1 writes it.
TEST_F(TradingLog, WriteSwitchesActOnlyAtOne) {
    settings->WriteOpenLongBuySignalToCTL = 2;
    settings->WriteCloseLongSellSignalToCTL = 0;
    run();
    EXPECT_EQ(grid.text(3, 8), "");
    EXPECT_EQ(grid.text(6, 10), "");
    // The execution marks are always written.
    EXPECT_EQ(grid.text(4, 12), "OpenLongBuyExecute");
}

// With the display switch at 0 the call returns without effect: the row count, the old close of
// 101.5 and the empty message list all show the grid was not touched.
TEST_F(TradingLog, DisplaySwitchZeroLeavesTheGrid) {
    run();
    settings->ContinousTradingLogDisplayOnOff = 0;
    series.close[5] = 7;
    messages.clear();
    run(1, 3);
    EXPECT_EQ(grid.rows(), 11);
    EXPECT_EQ(grid.text(5, 6), "101.5");
    EXPECT_TRUE(messages.isEmpty());

    // Any other value than 0 builds it, from the header again.
    settings->ContinousTradingLogDisplayOnOff = 2;
    run(1, 3);
    // The log is rebuilt from the header: the header row plus days 1 to 3.
    EXPECT_EQ(grid.rows(), 4);
}

// The test expects logging to stop at day 25000 even when `to` is 40000, giving 25000 day rows
// under the header.
TEST_F(TradingLog, DaysBeyondThePricesAreNotLogged) {
    run(1, 40000);
    EXPECT_EQ(grid.rows(), 25001);
    EXPECT_EQ(grid.text(25000, 0), "25000");
}

} // namespace
