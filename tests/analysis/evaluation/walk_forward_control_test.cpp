// The walk-forward step: a crafted walk over a month and a half of trading days, worked out by
// hand; the transfer of profits to the saving account; the chain's day loop running the step.
#include "analysis/control/go_control.h"
#include "analysis/evaluation/walk_forward_control.h"
#include "walk_forward_fixture.h"
#include <QDir>

using namespace walk_forward_test;

namespace {

class WalkForwardControl : public WalkForwardTest {
protected:
    WalkForwardControl() {
        mf->RWFTRealWalkForwardTestOnOff = 1;
        mf->RWFTStartAccountBalance = 1000;
        mf->RWFTOpenPositionTradeAmountRoundingValue = 100;
        mf->RWFTTradeComissionInPointsToOpenPosition = 5;
        mf->RWFTTradeComissionInPointsToClosePosition = 5;
        mf->RWFTClearAccountBalanceIntervall = "Month";
        mf->RWFTTransferCostsOut = 10;
        mf->RWFTTransferAmountRoundingValue = 50;
        mf->RWFTTransferMinimumAmount = 20;
        mf->RowsToScanForSignalsUserValue = 2;
        // The daily analysis's own exits stay out of this walk.
        mf->GlobalInaktivityExitInPeriodes = 1000;
        mf->GlobalProfitStopInProcent = 1000;
        mf->GlobalStoppLossInProcent = -1000;
    }

    // A closed trade row of the log as the transfer check reads it.
    void closedTrade(int row, const QString& transactionDate, double balance) {
        put(se->MSFGRWFTLog, row, "Pos Number", vb::cstr(row));
        put(se->MSFGRWFTLog, row, "Trade Status", "Trade closed");
        put(se->MSFGRWFTLog, row, "Transaction Date", transactionDate);
        put(se->MSFGRWFTLog, row, "Account Balance", vb::cstr(balance));
    }
    void transferCheck() { evaluation::RealWalkForwardTestCalculation(*mf, 0); }
    QString savingCell(int row, const QString& header) {
        return cell(se->MSFGRWFTSavingAccount, row, header);
    }
    int savingRows() const { return se->MSFGRWFTSavingAccount.rows() - 1; }
};

TEST_F(WalkForwardControl, CraftedWalkOpensClosesTransfersAndWaitsForTheNextOpen) {
    // 31 weekdays from Monday 4 January 2021; the days that matter get their own prices.
    std::vector<PriceDay> days(31, PriceDay{10, 10});
    days[3 - 1].close = 10;   // SysA opens on day 3 ...
    days[4 - 1].open = 10.2;  // ... executed at day 4's open
    days[9 - 1].open = 11;    // SysA closes on day 8, out at day 9's open
    days[12 - 1].close = 12;  // SysB opens on day 12
    days[13 - 1].open = 12.5; // in at day 13
    days[20 - 1].open = 13;   // SysB closes on day 19, out at day 20 (29 January)
    days[21 - 1].close = 13;  // SysA opens on day 21 (1 February)
    days[22 - 1].open = 13.2; // in at day 22
    days[28 - 1].open = 14;   // SysA closes on day 27, out at day 28 (10 February)
    days[31 - 1].close = 15;  // SysA opens on day 31, the newest day of the file
    setPrices(days);
    // SysB's close on day 6 and SysA's open on day 14 come while the other system holds.
    const std::vector<ScriptedSystem> systems = {{"SysA", {3, 14, 21, 31}, {8, 27}},
                                                 {"SysB", {4, 12}, {6, 19}}};
    std::vector<double> concluded(33, 0);
    for (int day = 1; day <= 31; ++day)
        concluded[day] = runDay(day, systems);

    EXPECT_EQ(concluded[3], 1);
    EXPECT_EQ(concluded[6], 0) << "SysB's close must not reach the grid while SysA holds";
    EXPECT_EQ(concluded[8], 1);
    EXPECT_EQ(concluded[12], 2);
    EXPECT_EQ(concluded[14], 0);

    struct Expected {
        const char* header;
        QString row1, row2, row3;
    };
    const Expected trades[] = {
        {"Pos Number", "1", "2", "3"},
        {"Trade Type", "Long", "Long", "Long"},
        {"Ticker", "SYM.csv", "SYM.csv", "SYM.csv"},
        {"Open Pos Date", "20210107", "20210120", "20210202"},
        {"Open Pos Price", "10.2", "12.5", "13.2"},
        {"Open Pos System", "SysA", "SysB", "SysA"},
        // 1000; then 1070 -> 1100 and 1106 -> 1100 in units of 100
        {"Trading Amount", "1000", "1100", "1100"},
        // 1000 / 10; 1100 / 12 = 91.67; 1100 / 13 = 84.6
        {"Quantity of Shares", "100", "92", "85"},
        {"Buy and Hold Quantity of Shares", "100", "100", "100"},
        {"Entry Comission in Pts", "5", "5", "5"},
        {"Entry Slippage in Pts", "0", "0", "0"},
        // 100 x 10.2 + 5; 92 x 12.5 + 5; 85 x 13.2 + 5
        {"Entry Bill", "1025", "1155", "1127"},
        {"Close Pos Date", "20210114", "20210129", "20210210"},
        {"Close Pos Price", "11", "13", "14"},
        {"Close Pos System", "SysA", "SysB", "SysA"},
        {"Exit Comission in Pts", "5", "5", "5"},
        {"Exit Slippage in Pts", "0", "0", "0"},
        // 100 x 11 - 5; 92 x 13 - 5; 85 x 14 - 5
        {"Exit Amount", "1095", "1191", "1185"},
        {"Gain Loss In Points", "70", "36", "58"},
        // 70 / 10.25; 36 / 11.55; 58 / 11.27
        {"Gain Loss In Procent", "6.83", "3.12", "5.15"},
        // 6.83 + 3.1169 = 9.95; 9.95 + 5.1464 = 15.1
        {"Cum Gain Loss In Procent", "6.83", "9.95", "15.1"},
        {"Trade Status", "Trade closed", "Trade closed", "Trade closed"},
        {"Transaction Date", "14.01.2021", "29.01.2021", "10.02.2021"},
        {"Transaction Amount", "70", "36", "58"},
        {"Account Balance", "1070", "1106", "1164"},
        {"Buy and Hold Account Balance", "1100", "1300", "1400"},
        {"Remarks", "0; 0", "0; 0", "0; 0"},
    };
    for (const Expected& e : trades) {
        EXPECT_EQ(logCell(1, e.header), e.row1) << e.header;
        EXPECT_EQ(logCell(2, e.header), e.row2) << e.header;
        EXPECT_EQ(logCell(3, e.header), e.row3) << e.header;
    }

    // Trades 1 and 2 closed in January: no transfer. Trade 3 closed in February: the excess 164
    // rounds to 150 in units of 50, less 10 costs, moves 140. Row 5 is the open that waits (below).
    ASSERT_EQ(logRows(), 5);
    EXPECT_EQ(logCell(4, "Pos Number"), "4");
    EXPECT_EQ(logCell(4, "Transaction Date"), "10.02.2021");
    EXPECT_EQ(logCell(4, "Transaction Amount"), "140");
    EXPECT_EQ(se->MSFGRWFTLog.foreColor(4, evaluation::columnOf(se->MSFGRWFTLog, "Transaction Amount")), 2);
    EXPECT_EQ(logCell(4, "Account Balance"), "1024");
    EXPECT_EQ(logCell(4, "Trade Type"), "");
    ASSERT_EQ(savingRows(), 1);
    EXPECT_EQ(savingCell(1, "Date"), "10.02.2021");
    EXPECT_EQ(savingCell(1, "Amount"), "140");
    EXPECT_EQ(savingCell(1, "Balance"), "140");
    EXPECT_EQ(savingCell(1, "Remarks"), "The current Trading Account balance is  1024");

    // Per system: SysA closed trades 1 and 3, SysB trade 2.
    FlexGrid& stat = se->MSFGRWFTStatistic;
    ASSERT_EQ(stat.rows(), 3);
    EXPECT_EQ(cell(stat, 1, "SystemName"), "SysA");
    EXPECT_EQ(cell(stat, 1, "TradeCounter"), "2");
    EXPECT_EQ(cell(stat, 1, "Total Gain Loss"), "11.98");
    EXPECT_EQ(cell(stat, 2, "SystemName"), "SysB");
    EXPECT_EQ(cell(stat, 2, "TradeCounter"), "1");
    EXPECT_EQ(cell(stat, 2, "Total Gain Loss"), "3.12");

    // Day 31 is the file's newest day: the open waits, holding the filter for SysA.
    EXPECT_FALSE(state().RWFTOpenPositionFlag);
    EXPECT_EQ(state().pending.kind, evaluation::PendingTrade::Kind::Open);
    EXPECT_EQ(mf->LongTradingSystemFilterOnOff, 1);
    EXPECT_EQ(mf->LongTradingSystemFilterValue, "SysA");
    EXPECT_EQ(logCell(5, "Trade Status"), "Open pending");
    EXPECT_EQ(logCell(5, "Open Pos System"), "SysA");
    EXPECT_EQ(logCell(5, "Open Pos Date"), "");

    // The next download brings Tuesday 16 February; its run books the entry at its open.
    appendPrices({{15.5, 15.5}});
    runDay(32, systems);
    ASSERT_EQ(logRows(), 5);
    EXPECT_TRUE(state().RWFTOpenPositionFlag);
    EXPECT_EQ(state().pending.kind, evaluation::PendingTrade::Kind::None);
    EXPECT_EQ(logCell(5, "Pos Number"), "5");
    EXPECT_EQ(logCell(5, "Open Pos Date"), "20210216");
    EXPECT_EQ(logCell(5, "Open Pos Price"), "15.5");
    // The withdraw row's balance 1024 gives 1000; sized by day 31's close of 15: 66.7 shares.
    EXPECT_EQ(logCell(5, "Trading Amount"), "1000");
    EXPECT_EQ(logCell(5, "Quantity of Shares"), "67");
    EXPECT_EQ(logCell(5, "Buy and Hold Quantity of Shares"), "100");
    EXPECT_EQ(logCell(5, "Entry Bill"), "1043.5");
    EXPECT_EQ(logCell(5, "Trade Status"), "Trade open");

    // Seven changes of the daily analysis's status, the last one the open of day 31.
    FlexGrid& historic = se->MSFGHistoricDailyAnalysis;
    ASSERT_EQ(historic.rows(), 8);
    const QString statuses[] = {"HoldLongPosition", "NoLongPosition", "HoldLongPosition", "NoLongPosition",
                                "HoldLongPosition", "NoLongPosition", "HoldLongPosition"};
    for (int r = 1; r <= 7; ++r)
        EXPECT_EQ(cell(historic, r, "PositionStatus"), statuses[r - 1]) << r;
    EXPECT_EQ(cell(historic, 3, "Long Trading System"), "SysB");
    EXPECT_EQ(cell(historic, 3, "Date"), "20210119") << "the signal day, not the entry day";
}

TEST_F(WalkForwardControl, TransferMovesTheRoundedExcessLessCostsAndKeepsTheCostsInTheAccount) {
    mf->RWFTStartAccountBalance = 500;
    mf->RWFTTransferAmountRoundingValue = 100;
    mf->RWFTTransferCostsOut = 10;
    mf->RWFTTransferMinimumAmount = 50;
    mf->RWFTClearAccountBalanceIntervall = "Year";
    closedTrade(1, "10.05.2004", 600);
    closedTrade(2, "10.01.2005", 777);
    transferCheck();
    ASSERT_EQ(logRows(), 3);
    EXPECT_EQ(logCell(3, "Transaction Amount"), "290");
    EXPECT_EQ(logCell(3, "Account Balance"), "487");
    EXPECT_EQ(logCell(3, "Transaction Date"), "10.01.2005");
    ASSERT_EQ(savingRows(), 1);
    EXPECT_EQ(savingCell(1, "Pos Number"), "1");
    EXPECT_EQ(savingCell(1, "Amount"), "290");
    EXPECT_EQ(savingCell(1, "Balance"), "290");
    EXPECT_EQ(savingCell(1, "Remarks"), "The current Trading Account balance is  487");
    EXPECT_EQ(countShown("Round Main Control: Transfer Amount Rounding calculation ..."), 1);
    EXPECT_EQ(countShown("Real Walk Forward Test calculation, completed"), 1);

    // The withdraw row repeats the date: nothing more moves until another period's close.
    transferCheck();
    EXPECT_EQ(logRows(), 3);

    // A second transfer of 190 adds to the saving account's balance.
    closedTrade(4, "11.02.2006", 687);
    transferCheck();
    ASSERT_EQ(savingRows(), 2);
    EXPECT_EQ(savingCell(2, "Amount"), "190");
    EXPECT_EQ(savingCell(2, "Balance"), "480");
    EXPECT_EQ(logCell(5, "Account Balance"), "497");
}

// Which pairs of closing dates make a transfer, by interval. "Month" and "Quarter" compare the year
// too: the same month of two years is two periods.
TEST_F(WalkForwardControl, TransferPeriodsCompareWholePeriodsIncludingTheYear) {
    struct Case {
        const char* interval;
        const char* earlier;
        const char* latest;
        bool transfers;
    };
    const Case cases[] = {
        {"Month", "15.03.2001", "20.03.2001", false},
        {"Month", "15.03.2001", "20.03.2002", true},
        {"Month", "31.03.2001", "01.04.2001", true},
        {"Quarter", "01.01.2001", "31.03.2001", false},
        {"Quarter", "31.03.2001", "01.04.2001", true},
        {"Quarter", "15.02.2001", "15.02.2002", true},
        {"Year", "01.01.2001", "31.12.2001", false},
        {"Year", "31.12.2001", "01.01.2002", true},
        // No period can be taken: no transfer.
        {"Weekly", "01.01.2001", "01.01.2003", false},
        {"Month", "not a date", "01.01.2003", false},
        {"Month", "01.01.2001", "", false},
    };
    for (const Case& c : cases) {
        evaluation::evaluatorHeaders(*mf).HeaderMSFGRWFTLogCalculation();
        evaluation::evaluatorHeaders(*mf).HeaderMSFGRWFTSavingAccountCalculation();
        mf->RWFTClearAccountBalanceIntervall = c.interval;
        closedTrade(1, c.earlier, 1000);
        closedTrade(2, c.latest, 2000);
        transferCheck();
        EXPECT_EQ(savingRows(), c.transfers ? 1 : 0) << c.interval << " " << c.earlier << " " << c.latest;
        EXPECT_EQ(logRows(), c.transfers ? 3 : 2) << c.interval << " " << c.earlier << " " << c.latest;
    }
}

TEST_F(WalkForwardControl, NoTransferWhileHeldWithOneRowOrBelowTheMinimum) {
    closedTrade(1, "10.01.2005", 5000);
    transferCheck();
    EXPECT_EQ(savingRows(), 0) << "a single closed trade is never examined";

    closedTrade(2, "10.03.2005", 5000);
    state().RWFTOpenPositionFlag = true;
    transferCheck();
    EXPECT_EQ(savingRows(), 0) << "no transfer while a position is held";

    state().RWFTOpenPositionFlag = false;
    mf->RWFTTransferMinimumAmount = 10000;
    shown.clear();
    transferCheck();
    EXPECT_EQ(savingRows(), 0);
    EXPECT_EQ(countShown("Real Walk Forward Test calculation, completed"), 0)
        << "the small amount ends the step";

    mf->RWFTTransferMinimumAmount = 100;
    transferCheck();
    ASSERT_EQ(savingRows(), 1);
    // 4000 excess in units of 50, less 10.
    EXPECT_EQ(savingCell(1, "Amount"), "3990");
}

TEST_F(WalkForwardControl, BalanceEqualToTheStartMovesNothingUnlessCostsAndMinimumAreZero) {
    mf->RWFTTransferCostsOut = 10;
    mf->RWFTTransferMinimumAmount = 100;
    closedTrade(1, "10.01.2005", 900);
    closedTrade(2, "10.03.2005", 1000);
    transferCheck();
    EXPECT_EQ(savingRows(), 0);

    mf->RWFTTransferCostsOut = 0;
    mf->RWFTTransferMinimumAmount = 0;
    mf->RWFTTransferAmountRoundingValue = 0;
    shown.clear();
    transferCheck();
    ASSERT_EQ(savingRows(), 1);
    EXPECT_EQ(savingCell(1, "Amount"), "0");
    EXPECT_EQ(logCell(3, "Account Balance"), "1000");
    EXPECT_FALSE(shown.join("\n").contains("Round Main Control")) << "a unit of 0 does not round";
}

TEST_F(WalkForwardControl, NeverClearAccountWritesNoTransferAndNoCompletion) {
    mf->RWFTClearAccountBalanceIntervall = "Never Clear Account";
    closedTrade(1, "10.01.2005", 900);
    closedTrade(2, "10.03.2006", 5000);
    transferCheck();
    EXPECT_EQ(logRows(), 2);
    EXPECT_EQ(savingRows(), 0);
    EXPECT_EQ(countShown("Real Walk Forward Test calculation ..."), 1);
    EXPECT_EQ(countShown("Real Walk Forward Test calculation, completed"), 0);
}

TEST_F(WalkForwardControl, SwitchedOffDoesNothingAtAllNotEvenTheTracker) {
    mf->RWFTRealWalkForwardTestOnOff = 0;
    mf->RWFTTrackerDataOnOff = 1;
    setPrices(std::vector<PriceDay>(5, PriceDay{10, 10}));
    mf->PeriodenCounter = 2;
    addResultRow("SysA", true, false);
    evaluation::RealWalkForwardTestCalculation(*mf, 1);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(state().TrackerDataLoadedFlag, 0);
    EXPECT_EQ(logRows(), 0);
    EXPECT_FALSE(state().RWFTOpenPositionFlag);
}

// "GO ... for one" with the walk-forward test on runs the chain once per weekday, and every run ends
// with the daily analysis and the walk-forward step.
TEST_F(WalkForwardControl, DayLoopRunsTheStepAtTheEndOfEveryRun) {
    const QString data = folder.path() + "/data";
    QDir().mkpath(data);
    writeAll(data + "/SYM.csv", weekdayPriceFile("SYM", weekdaysFrom(weekday(1), 30), [](int) {
                 return PriceBar{10, 11, 9, 10, 1000};
             }));
    mf->HistoricDataFolderVSQT = data + "/";
    mf->fileListerBox.setPath(data);
    mf->aFileName = "SYM.csv";
    // Friday 8 to Tuesday 12 January: Friday, Monday, Tuesday.
    mf->RollBackTestStartDate = vb::dateSerial(2021, 1, 8);
    mf->RollBackTestEndDate = vb::dateSerial(2021, 1, 12);
    state().RWFTOpenPositionFlag = true;
    shown.clear();
    mainframe::GoForOneMainControl(*mf, data + "/SYM.csv");
    EXPECT_EQ(countShown("Main Control calculation, Completed.\r\nSystem Ready."), 3);
    EXPECT_EQ(countShown("Read Possibilites From Evaluator calculation ..."), 3);
    EXPECT_EQ(countShown("Real Walk Forward Test calculation ..."), 3);
    EXPECT_TRUE(state().RWFTOpenPositionFlag) << "the held position outlives the runs";
    EXPECT_EQ(se->MSFGDailyAnalysis.rows(), 1);
}

} // namespace
