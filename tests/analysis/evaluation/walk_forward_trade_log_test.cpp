// The walk-forward trade log: opening and closing at the next period's open, the amounts of a
// trade row, the result-filter lock while a position is held, trades that wait for the next day's
// opening price, and the account curves.
#include "analysis/evaluation/walk_forward_trade_log.h"
#include "walk_forward_fixture.h"
#include <QImage>

using namespace walk_forward_test;

namespace {

class TradeLog : public WalkForwardTest {
protected:
    TradeLog() {
        mf->RWFTRealWalkForwardTestOnOff = 1;
        mf->RWFTClearAccountBalanceIntervall = "Never Clear Account";
        mf->RWFTStartAccountBalance = 800;
        mf->RWFTOpenPositionTradeAmountRoundingValue = 50;
        mf->RWFTTradeComissionInPointsToOpenPosition = 11;
        mf->RWFTTradeComissionInPointsToClosePosition = 11;
    }
    // Opens on analysed day `day` through the step, as the daily analysis hands row 1 over.
    void openOn(int day, const QString& system = "SysA") {
        mf->PeriodenCounter = day;
        se->MSFGSignalEvaluator.setRows(1);
        addResultRow(system, true, false);
        evaluation::RealWalkForwardTestCalculation(*mf, 1);
    }
    void closeOn(int day, const QString& system = "SysA") {
        mf->PeriodenCounter = day;
        se->MSFGSignalEvaluator.setRows(1);
        addResultRow(system, false, true);
        evaluation::RealWalkForwardTestCalculation(*mf, 1);
    }
    bool held() { return state().RWFTOpenPositionFlag; }
    bool screenBlank() {
        const QImage& image = se->ScreenGainLossInProcentRWFT.image();
        const QRgb first = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != first) return false;
        return true;
    }
};

TEST_F(TradeLog, OpensAtTheNextOpenAndClosesAtTheNextOpenWithCommissions) {
    setPrices({{39, 39}, {40, 40}, {41, 42}, {42, 44}, {43, 45}});
    openOn(2);
    ASSERT_EQ(logRows(), 1);
    EXPECT_TRUE(held());
    struct Expected {
        const char* header;
        QString text;
    };
    const Expected opened[] = {
        {"Pos Number", "1"},
        {"Trade Type", "Long"},
        {"Ticker", "SYM.csv"},
        {"Open Pos Date", "20210106"},
        {"Open Pos Price", "41"},
        {"Open Pos System", "SysA"},
        {"Trading Amount", "800"},
        {"Quantity of Shares", "20"},
        {"Buy and Hold Quantity of Shares", "20"},
        {"Entry Comission in Pts", "11"},
        {"Entry Slippage in Pts", "0"},
        {"Entry Bill", "831"},
        {"Trade Status", "Trade open"},
        {"Remarks", "0"},
        {"Close Pos Date", ""},
        {"Exit Amount", ""},
        {"Account Balance", ""},
    };
    for (const Expected& e : opened)
        EXPECT_EQ(logCell(1, e.header), e.text) << e.header;
    EXPECT_EQ(countShown("Round Main Control: Open Position Trade Amount Rounding calculation ..."), 1);

    closeOn(4);
    ASSERT_EQ(logRows(), 1) << "a close appends no row";
    EXPECT_FALSE(held());
    const Expected closed[] = {
        {"Close Pos Date", "20210108"},
        {"Close Pos Price", "43"},
        {"Close Pos System", "SysA"},
        {"Exit Comission in Pts", "11"},
        {"Exit Slippage in Pts", "0"},
        {"Exit Amount", "849"},
        {"Gain Loss In Points", "18"},
        {"Gain Loss In Procent", "2.17"},
        {"Cum Gain Loss In Procent", "2.17"},
        {"Trade Status", "Trade closed"},
        {"Transaction Date", "08.01.2021"},
        {"Transaction Amount", "18"},
        {"Account Balance", "818"},
        {"Buy and Hold Account Balance", "860"},
        {"Remarks", "0; 0"},
    };
    for (const Expected& e : closed)
        EXPECT_EQ(logCell(1, e.header), e.text) << e.header;
}

TEST_F(TradeLog, LaterTradeAmountsRoundTheBalanceHalfToEven) {
    struct Case {
        const char* balance;
        QString amount;
    };
    // 818 / 50 = 16.36; 825 / 50 = 16.5 -> 16; 875 / 50 = 17.5 -> 18; 824.5 rounds to 824 first.
    const Case cases[] = {{"818", "800"}, {"825", "800"}, {"875", "900"}, {"824.5", "800"}, {"849.5", "850"}};
    setPrices({{40, 40}, {41, 40}, {42, 40}});
    for (const Case& c : cases) {
        evaluation::evaluatorHeaders(*mf).HeaderMSFGRWFTLogCalculation();
        state().RWFTOpenPositionFlag = false;
        put(se->MSFGRWFTLog, 1, "Account Balance", c.balance);
        put(se->MSFGRWFTLog, 1, "Buy and Hold Quantity of Shares", "20");
        openOn(1);
        EXPECT_EQ(logCell(2, "Trading Amount"), c.amount) << c.balance;
        EXPECT_EQ(logCell(2, "Buy and Hold Quantity of Shares"), "20") << c.balance;
    }
    EXPECT_GE(countShown("Round Main Control: Trade Rounding calculation ..."), 5);
}

TEST_F(TradeLog, AnAmountBelowTheCloseStillBuysOneShare) {
    mf->RWFTStartAccountBalance = 30;
    mf->RWFTOpenPositionTradeAmountRoundingValue = 0;
    setPrices({{100, 100}, {101, 101}});
    openOn(1);
    EXPECT_EQ(logCell(1, "Trading Amount"), "30");
    EXPECT_EQ(logCell(1, "Quantity of Shares"), "1");
    EXPECT_EQ(logCell(1, "Entry Bill"), "112");
}

TEST_F(TradeLog, HeldPositionLocksTheResultFilterOnItsSystem) {
    setPrices({{10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}});
    EXPECT_EQ(mf->LongTradingSystemFilterValue, "No Value");
    openOn(1, "SysA");
    EXPECT_EQ(mf->LongTradingSystemFilterOnOff, 1);
    EXPECT_EQ(mf->LongTradingSystemFilterValue, "SysA");

    // The next run's grid shows the opening system alone.
    mf->PeriodenCounter = 2;
    se->MSFGSignalEvaluator.setRows(1);
    addResultRow("SysB", false, true);
    addResultRow("SysA", false, false);
    addResultRow("SysC", true, false);
    ASSERT_EQ(se->MSFGSignalEvaluator.rows(), 2);
    EXPECT_EQ(cell(se->MSFGSignalEvaluator, 1, "SystemName"), "SysA");

    // Another system's close at the concluded row would not close the held position either.
    evaluation::RealWalkForwardTestCalculation(*mf, 1);
    EXPECT_TRUE(held());

    closeOn(3, "SysA");
    EXPECT_FALSE(held());
    EXPECT_EQ(mf->LongTradingSystemFilterOnOff, 0);
    EXPECT_EQ(mf->LongTradingSystemFilterValue, "") << "cleared to empty text, not \"No Value\"";
    mf->PeriodenCounter = 4;
    se->MSFGSignalEvaluator.setRows(1);
    addResultRow("SysB", false, false);
    addResultRow("SysA", false, false);
    EXPECT_EQ(se->MSFGSignalEvaluator.rows(), 3);
}

TEST_F(TradeLog, RunsThatDoNotMatchLeaveTheLogAlone) {
    setPrices({{10, 10}, {10, 10}, {10, 10}});
    mf->PeriodenCounter = 1;
    addResultRow("SysA", true, false);
    evaluation::RealWalkForwardTestCalculation(*mf, 0); // the header row carries no signal
    EXPECT_EQ(logRows(), 0);

    // Too few result rows for the minimum-systems filter: nothing opens.
    mf->MinimumLongSystemActiveFilterOnOff = 1;
    mf->MinimumLongSystemActiveFilterValue = 2;
    evaluation::RealWalkForwardTestCalculation(*mf, 1);
    EXPECT_EQ(logRows(), 0);
    addResultRow("SysB", false, false);
    evaluation::RealWalkForwardTestCalculation(*mf, 1);
    EXPECT_EQ(logRows(), 1);

    // Held: an open signal opens nothing more, a row without a close signal closes nothing.
    evaluation::RealWalkForwardTestCalculation(*mf, 1);
    evaluation::RealWalkForwardTestCalculation(*mf, 2);
    EXPECT_EQ(logRows(), 1);
    EXPECT_TRUE(held());
}

TEST_F(TradeLog, TrackerOpensOnEntryAndExitDaysGoToTheRemarks) {
    writeAll(file("idx.csv"), weekdayPriceFile("IDX", weekdaysFrom(weekday(1), 6), [](int i) {
                 return PriceBar{1000.0 + i, 1, 1, 1, 1};
             }));
    mf->RWFTTrackerDataOnOff = 1;
    mf->RWFTTrackerFile = file("idx.csv");
    setPrices({{10, 10}, {10, 10}, {10, 10}, {10, 10}});
    openOn(1);
    EXPECT_EQ(logCell(1, "Remarks"), "1002");
    closeOn(3);
    EXPECT_EQ(logCell(1, "Remarks"), "1002; 1004");
}

// A signal on the file's newest day has no next open yet: no trade at the zero date or a price of
// 0; the trade waits and is booked by the first run of the same file that has the day.
TEST_F(TradeLog, SignalOnTheNewestDayWaitsForTheNextOpen) {
    setPrices({{10, 10}, {10, 20}});
    openOn(2);
    // The log shows the waiting open as pending, without a date or a price.
    ASSERT_EQ(logRows(), 1);
    EXPECT_EQ(logCell(1, "Trade Status"), "Open pending");
    EXPECT_EQ(logCell(1, "Open Pos System"), "SysA");
    EXPECT_EQ(logCell(1, "Open Pos Date"), "");
    EXPECT_EQ(logCell(1, "Open Pos Price"), "");
    EXPECT_FALSE(held());
    EXPECT_EQ(mf->LongTradingSystemFilterValue, "SysA") << "the decided position already locks the filter";
    EXPECT_TRUE(shown.contains("Real Walk Forward Test: the open waits for the next day's opening price"));

    // Another file's run does not book it, nor does a run of the same file without the new day.
    mf->aFileName = "OTHER.csv";
    evaluation::RealWalkForwardTestCalculation(*mf, 0);
    mf->aFileName = "SYM.csv";
    evaluation::RealWalkForwardTestCalculation(*mf, 0);
    EXPECT_EQ(logRows(), 1) << "still the one pending row";
    EXPECT_EQ(logCell(1, "Trade Status"), "Open pending");

    appendPrices({{22, 23}});
    mf->PeriodenCounter = 3;
    se->MSFGSignalEvaluator.setRows(1);
    addResultRow("SysA", false, false);
    evaluation::RealWalkForwardTestCalculation(*mf, 0);
    ASSERT_EQ(logRows(), 1);
    EXPECT_TRUE(held());
    EXPECT_EQ(logCell(1, "Open Pos Date"), "20210106");
    EXPECT_EQ(logCell(1, "Open Pos Price"), "22");
    EXPECT_EQ(logCell(1, "Quantity of Shares"), "40") << "sized by the close of the deciding day (20)";

    EXPECT_EQ(logCell(1, "Trade Status"), "Trade open");

    // The close on the newest day waits too, holding the position.
    closeOn(3);
    EXPECT_TRUE(held());
    EXPECT_EQ(logCell(1, "Trade Status"), "Close pending");
    appendPrices({{25, 25}});
    mf->PeriodenCounter = 4;
    se->MSFGSignalEvaluator.setRows(1);
    addResultRow("SysA", false, false);
    evaluation::RealWalkForwardTestCalculation(*mf, 0);
    EXPECT_FALSE(held());
    EXPECT_EQ(logCell(1, "Close Pos Date"), "20210107");
    EXPECT_EQ(logCell(1, "Close Pos Price"), "25");
    EXPECT_EQ(logCell(1, "Trade Status"), "Trade closed");
    EXPECT_EQ(mf->LongTradingSystemFilterOnOff, 0);
}

TEST_F(TradeLog, ANextPeriodWithoutAnOpeningPriceIsPassedOver) {
    setPrices({{10, 10}, {0, 10}, {12, 12}, {0, 12}, {0, 0}});
    openOn(1);
    ASSERT_EQ(logRows(), 1);
    EXPECT_EQ(logCell(1, "Open Pos Date"), "20210106");
    EXPECT_EQ(logCell(1, "Open Pos Price"), "12");
    // Only periods without a price follow day 3: the close waits.
    closeOn(3);
    EXPECT_TRUE(held());
    EXPECT_EQ(state().pending.kind, evaluation::PendingTrade::Kind::Close);
}

TEST_F(TradeLog, OppositeDecisionDropsAWaitingTrade) {
    setPrices({{10, 10}, {10, 10}});
    openOn(2);
    ASSERT_EQ(state().pending.kind, evaluation::PendingTrade::Kind::Open);
    // The daily analysis closes again before the open could be booked.
    mf->PeriodenCounter = 2;
    se->MSFGSignalEvaluator.setRows(1);
    addResultRow("SysA", false, true);
    evaluation::RealWalkForwardTestCalculation(*mf, 1);
    EXPECT_EQ(state().pending.kind, evaluation::PendingTrade::Kind::None);
    EXPECT_EQ(mf->LongTradingSystemFilterOnOff, 0);
    appendPrices({{11, 11}});
    mf->PeriodenCounter = 3;
    evaluation::RealWalkForwardTestCalculation(*mf, 0);
    EXPECT_EQ(logRows(), 0);
    EXPECT_FALSE(held());
}

// Through a waiting trade's whole life the log shows its state, and the result filter is locked
// exactly while a position is held or an opening waits.
TEST_F(TradeLog, WaitingTradesShowAsPendingAndLockTheFilterOnlyWhileHeldOrOpening) {
    setPrices({{10, 10}, {10, 10}});
    const auto decide = [&](int day, bool open, bool close) {
        mf->PeriodenCounter = day;
        se->MSFGSignalEvaluator.setRows(1);
        addResultRow("SysA", open, close);
        evaluation::RealWalkForwardTestCalculation(*mf, 1);
    };
    struct Step {
        const char* what;
        double newDayPrice; // a new newest day with this open and close first; 0: none
        int day;            // the analysed day
        bool open, close;   // the signals of the handed-over row
        int rows;
        const char* status; // of the last row
        int16_t locked;
    };
    const Step steps[] = {
        {"open on the newest day waits", 0, 2, true, false, 1, "Open pending", 1},
        {"the opposite decision drops it", 0, 2, false, true, 0, "", 0},
        {"open waits again", 0, 2, true, false, 1, "Open pending", 1},
        {"the next day books it", 11, 3, false, false, 1, "Trade open", 1},
        {"close on the newest day waits", 0, 3, false, true, 1, "Close pending", 1},
        {"the opposite decision keeps the position", 0, 3, true, false, 1, "Trade open", 1},
        {"close waits again", 0, 3, false, true, 1, "Close pending", 1},
        {"the next day books the close", 12, 4, false, false, 1, "Trade closed", 0},
    };
    for (const Step& step : steps) {
        if (step.newDayPrice != 0) appendPrices({{step.newDayPrice, step.newDayPrice}});
        decide(step.day, step.open, step.close);
        ASSERT_EQ(logRows(), step.rows) << step.what;
        if (step.rows > 0) {
            EXPECT_EQ(logCell(step.rows, "Trade Status"), step.status) << step.what;
        }
        EXPECT_EQ(mf->LongTradingSystemFilterOnOff, step.locked) << step.what;
        EXPECT_EQ(mf->LongTradingSystemFilterValue, step.locked ? "SysA" : "") << step.what;
    }
    EXPECT_EQ(logCell(1, "Open Pos Price"), "11");
    EXPECT_EQ(logCell(1, "Close Pos Price"), "12");
}

TEST_F(TradeLog, CloseOfZeroOnTheAnalysedDayOpensNothing) {
    setPrices({{10, 0}, {10, 10}});
    openOn(1);
    EXPECT_EQ(logRows(), 0);
    EXPECT_FALSE(held());
    EXPECT_EQ(mf->LongTradingSystemFilterOnOff, 0);
}

TEST_F(TradeLog, CloseAfterTheEvaluatorWasLoadedAgainGivesThePositionUp) {
    setPrices({{10, 10}, {10, 10}, {10, 10}});
    openOn(1);
    ASSERT_TRUE(held());
    // The evaluator's load writes the headers anew.
    evaluation::evaluatorHeaders(*mf).HeaderMSFGRWFTLogCalculation();
    EXPECT_TRUE(held()) << "the flag outlives the grid";
    closeOn(2);
    EXPECT_FALSE(held());
    EXPECT_EQ(logRows(), 0);
    EXPECT_EQ(se->MSFGRWFTLog.text(0, 0), "Pos Number");
    EXPECT_EQ(mf->LongTradingSystemFilterOnOff, 0);
}

TEST_F(TradeLog, CumulativeGainStartsAgainAfterAWithdrawRow) {
    setPrices({{40, 40}, {41, 40}, {42, 40}, {43, 40}, {44, 40}});
    put(se->MSFGRWFTLog, 1, "Cum Gain Loss In Procent", "4");
    put(se->MSFGRWFTLog, 1, "Account Balance", "800");
    put(se->MSFGRWFTLog, 1, "Buy and Hold Quantity of Shares", "20");
    put(se->MSFGRWFTLog, 2, "Transaction Amount", "50"); // a withdraw row
    put(se->MSFGRWFTLog, 2, "Account Balance", "800");
    openOn(1);
    closeOn(2);
    // 20 shares in at 41 (831 with commission), out at 42 (829): -2 points, -0.24 %.
    EXPECT_EQ(logCell(3, "Gain Loss In Procent"), "-0.24");
    EXPECT_EQ(logCell(3, "Cum Gain Loss In Procent"), "-0.24");
    EXPECT_EQ(logCell(3, "Account Balance"), "798");
    EXPECT_EQ(logCell(3, "Buy and Hold Quantity of Shares"), "20") << "carried over the withdraw row";
    EXPECT_EQ(logCell(3, "Buy and Hold Account Balance"), "840");
}

TEST_F(TradeLog, AccountCurvesAreDrawnAfterACloseAndOnlyTheBuyAndHoldLineKeepsThePicture) {
    setPrices({{40, 40}, {41, 40}, {42, 40}, {45, 40}, {44, 40}});
    openOn(1);
    EXPECT_TRUE(screenBlank()) << "nothing is drawn at an open";
    closeOn(3);
    EXPECT_FALSE(screenBlank());
    const double width = se->ScreenGainLossInProcentRWFT.scaleWidth();
    EXPECT_EQ(width, 2) << "one closed trade: x from 0 to 1";

    // Only the buy-and-hold line: drawn over the picture, which is not cleared.
    const QImage before = se->ScreenGainLossInProcentRWFT.image().copy();
    mf->DrawRWFTGainLossInProcentOnOff = 0;
    mf->RWFTDrawAccountBalanceInPointsOnOff = 0;
    se->ScreenGainLossInProcentRWFT.cls();
    evaluation::RWFTDrawAccountCurves(*mf, 1, 0, 0, 1);
    EXPECT_FALSE(screenBlank());
    evaluation::RWFTDrawAccountCurves(*mf, 1, 0, 1, 0);
    const QImage balanceOnly = se->ScreenGainLossInProcentRWFT.image().copy();
    evaluation::RWFTDrawAccountCurves(*mf, 0, 1, 1, 1);
    EXPECT_EQ(se->ScreenGainLossInProcentRWFT.image(), balanceOnly) << "a draw flag of 0 draws nothing";
    EXPECT_NE(before, balanceOnly);
}

} // namespace
