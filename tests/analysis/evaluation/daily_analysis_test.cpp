// The daily analysis: the exit check of a held position, the copy of the top result rows with
// their signal counts, and the conclusion that opens or closes the long position.
#include "analysis/evaluation/daily_analysis.h"
#include "walk_forward_fixture.h"

using namespace walk_forward_test;

namespace {

// Adds historic-log, last-day and read-out helpers on top of the shared walk-forward fixture.
class DailyAnalysis : public WalkForwardTest {
protected:
    // An entry of the historic log that holds the position since `date` at close `entryClose`.
    void heldSince(const QString& date, const QString& entryClose) {
        FlexGrid& historic = se->MSFGHistoricDailyAnalysis;
        // The entry goes at the current row count, so each call appends after any existing rows.
        const int row = historic.rows();
        put(historic, row, "Date", date);
        put(historic, row, "CloseK", entryClose);
        put(historic, row, "PositionStatus", "HoldLongPosition");
    }
    // The newest loaded day.
    void lastDay(vb::DateSerial date, double close) {
        mf->DatumK[1] = date;
        mf->CloseK[1] = close;
        // A counter of 1 makes index 1 the newest day, which the exit check compares with the held
        // entry.
        mf->PeriodenCounter = 1;
    }
    // Row 1 of the result grid is the row the exit check marks.
    QString exitMark() { return cell(se->MSFGSignalEvaluator, 1, "ClosePositionSignal"); }
    const DailyAnalysisDisplay& display() { return se->dailyAnalysisDisplay; }
    FlexGrid& daily() { return se->MSFGDailyAnalysis; }
    FlexGrid& historic() { return se->MSFGHistoricDailyAnalysis; }
};

// The time exit fires only after more than 10 days, and the price exits only beyond +12 % or -4 %.
// For example, 1 to 15 March gives 14 days and is marked, 1 to 11 March gives 10 days and is not,
// and a close of 113 against 100 is +13 % and is marked. Both exact limits are left unmarked.
TEST_F(DailyAnalysis, ExitCheckMarksResultRowOneByTimeProfitOrLoss) {
    struct Case {
        const char* name;
        vb::DateSerial lastDate;
        double lastClose;
        bool marked;
        QString daysText;
    };
    // Entry 1 March 2005 at 100; defaults: 10 days, +12 %, -4 %.
    const Case cases[] = {
        {"14 days in trade", vb::dateSerial(2005, 3, 15), 101, true, " 14"},
        {"exactly 10 days", vb::dateSerial(2005, 3, 11), 101, false, " 10"},
        {"gain of 13 %", vb::dateSerial(2005, 3, 3), 113, true, " 2"},
        {"loss of 4.1 %", vb::dateSerial(2005, 3, 3), 95.9, true, " 2"},
        {"loss of exactly 4 %", vb::dateSerial(2005, 3, 3), 96, false, " 2"},
        {"gain of exactly 12 %", vb::dateSerial(2005, 3, 3), 112, false, " 2"},
    };
    for (const Case& c : cases) {
        // Resetting the historic log to its header each time makes the held entry row 1 again,
        // instead of piling entries from earlier cases.
        evaluation::evaluatorHeaders(*mf).HeaderMSFGHistoricDailyAnalysisCalculation();
        heldSince("20050301", " 100");
        lastDay(c.lastDate, c.lastClose);
        // The result grid is cut back to its header, so `addResultRow` recreates row 1 without the
        // mark from the previous case.
        se->MSFGSignalEvaluator.setRows(1);
        addResultRow("SysA", false, false);
        evaluation::CurrentLongPositionExitCheck(*mf);
        EXPECT_EQ(exitMark(), c.marked ? "CloseLongSellSignal" : "") << c.name;
        EXPECT_EQ(display().CurrentPeriodesInTrade, "Current periodes in trade : " + c.daysText) << c.name;
    }
}

TEST_F(DailyAnalysis, ExitCheckWithoutAHeldPositionOrWithoutResultRowsWritesNothing) {
    lastDay(vb::dateSerial(2005, 3, 30), 50);
    addResultRow("SysA", false, false);
    // Empty historic log: its header row holds no "HoldLongPosition".
    evaluation::CurrentLongPositionExitCheck(*mf);
    EXPECT_EQ(exitMark(), "");
    EXPECT_EQ(display().CurrentPeriodesInTrade, "") << "the read-out keeps its text";

    // An entry that is not "HoldLongPosition" counts as not held, so no exit is checked.
    put(historic(), 1, "Date", "20050301");
    put(historic(), 1, "CloseK", " 100");
    put(historic(), 1, "PositionStatus", "NoLongPosition");
    evaluation::CurrentLongPositionExitCheck(*mf);
    EXPECT_EQ(exitMark(), "");

    // A due exit with an empty result grid: there is no row to mark, and none appears.
    heldSince("20050301", " 100");
    se->MSFGSignalEvaluator.setRows(1);
    // The position is held for 29 days, so an exit is due, but the grid has only its header: no
    // row is added and the header text stays.
    evaluation::CurrentLongPositionExitCheck(*mf);
    EXPECT_EQ(se->MSFGSignalEvaluator.rows(), 1);
    EXPECT_EQ(
        se->MSFGSignalEvaluator.text(0, evaluation::columnOf(se->MSFGSignalEvaluator, "ClosePositionSignal")),
        "ClosePositionSignal");

    // An entry close of 0 gives no base for the price exits; the time exit still counts.
    evaluation::evaluatorHeaders(*mf).HeaderMSFGHistoricDailyAnalysisCalculation();
    // An empty entry close gives no base for the price exits, and 29 to 30 March is one day, so no
    // exit fires.
    heldSince("20050329", "");
    addResultRow("SysA", false, false);
    evaluation::CurrentLongPositionExitCheck(*mf);
    EXPECT_EQ(exitMark(), "");
}

TEST_F(DailyAnalysis, CopiesTheTopRowsAndCountsTheirSignals) {
    setPrices({{10, 10}, {11, 12.25}});
    mf->PeriodenCounter = 2;
    addResultRow("SysA", true, false);
    addResultRow("SysB", false, false);
    addResultRow("SysC", true, false);
    addResultRow("SysD", false, true);
    addResultRow("SysE", true, false); // below the four scanned rows
    // Only the first four result rows are copied, so SysE is left out. Every copied row takes the
    // newest date and close, 12.25 at counter 2, and its colours are reset to 0 on 7.
    evaluation::ReadPossibilitesFromEvaluatorCalculation(*mf, 4);

    ASSERT_EQ(daily().rows(), 5);
    const char* systems[] = {"SysA", "SysB", "SysC", "SysD"};
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(cell(daily(), r, "Pos Number"), QString::number(r));
        EXPECT_EQ(cell(daily(), r, "Ticker"), "SYM.csv");
        EXPECT_EQ(cell(daily(), r, "Date"), "20210105");
        EXPECT_EQ(cell(daily(), r, "CloseK"), " 12.25");
        EXPECT_EQ(cell(daily(), r, "Long Trading System"), systems[r - 1]);
        EXPECT_EQ(cell(daily(), r, "PositionStatus"), "");
        EXPECT_EQ(cell(daily(), r, "Remarks"), "");
        for (int c = 0; c < daily().cols(); ++c) {
            EXPECT_EQ(daily().foreColor(r, c), 0);
            EXPECT_EQ(daily().backColor(r, c), 7);
        }
    }
    EXPECT_EQ(cell(daily(), 3, "OpenLongBuySignal"), "OpenLongBuySignal");
    EXPECT_EQ(cell(daily(), 4, "CloseLongSellSignal"), "CloseLongSellSignal");
    // Opens are counted in SysA and SysC, and the one close in SysD. The power rate is the 2 opens
    // over the 4 scanned rows, 50 %.
    EXPECT_EQ(display().NumberOfOpenLongBuySignal, " 2");
    EXPECT_EQ(display().NumberOfCloseLongSellSignal, " 1");
    EXPECT_EQ(display().SumOfOLBSAndCLSS, " 1");
    EXPECT_NEAR(vb::val(display().OpenLongBuySignalConflictRate), 33.3333, 1e-4);
    EXPECT_EQ(display().OpenLongBuySignalPowerRate, " 50");
    EXPECT_EQ(countShown("Read Possibilites From Evaluator calculation, completed"), 1);

    // A new run rebuilds the grid; rows without signals give rates of 0.
    se->MSFGSignalEvaluator.setRows(1);
    addResultRow("SysB", false, false);
    // With a single result row present, a scan count of 1.5 copies just that row.
    evaluation::ReadPossibilitesFromEvaluatorCalculation(*mf, 1.5);
    ASSERT_EQ(daily().rows(), 2);
    EXPECT_EQ(display().OpenLongBuySignalConflictRate, " 0");
    EXPECT_EQ(display().OpenLongBuySignalPowerRate, " 0");
}

TEST_F(DailyAnalysis, PowerRateRoundsHalfToEven) {
    setPrices({{10, 10}});
    mf->PeriodenCounter = 1;
    // One entry in eight rows: 12.5 gives 12.
    addResultRow("SysA", true, false);
    for (int i = 0; i < 7; ++i)
        addResultRow("SysB", false, false);
    evaluation::ReadPossibilitesFromEvaluatorCalculation(*mf, 8);
    // 1 open in 8 rows is 12.5 %, rounded half to even to 12.
    EXPECT_EQ(display().OpenLongBuySignalPowerRate, " 12");
}

TEST_F(DailyAnalysis, NothingToScanLeavesTheHeaderAndTheBoxes) {
    setPrices({{10, 10}});
    mf->PeriodenCounter = 1;
    addResultRow("SysA", true, false);
    // A scan count of zero or below makes the tail copy and conclude nothing, so both grids keep
    // only their headers and no status is concluded.
    for (double rows : {0.0, -3.0}) {
        mf->RowsToScanForSignalsUserValue = rows;
        runTail();
        EXPECT_EQ(daily().rows(), 1) << rows;
        EXPECT_EQ(historic().rows(), 1) << rows;
        EXPECT_EQ(state().ConcludedLongPositionStatus, "") << rows;
    }
}

TEST_F(DailyAnalysis, ConcludesFromTheFirstScannedRowAndLogsTheChange) {
    setPrices({{10, 10}, {10, 11}, {10, 9.5}});
    mf->RowsToScanForSignalsUserValue = 2;
    mf->PeriodenCounter = 2;
    addResultRow("SysA", true, false);
    addResultRow("SysB", true, true);
    double concluded = 0;
    // With no position held, the first scanned row with an open signal (SysA) opens it and the
    // result is 1. The entry takes the close of the newest day (11 at counter 2), and the count of
    // scanned rows (2) as its possibilities.
    evaluation::LongPositionConclusionMainControl(*mf, concluded);
    EXPECT_EQ(concluded, 1);
    EXPECT_EQ(state().ConcludedLongPositionStatus, "HoldLongPosition");
    ASSERT_EQ(historic().rows(), 2) << "the close scan does not run in the run that opened";
    struct Expected {
        const char* header;
        QString text;
    };
    const Expected opened[] = {
        {"Pos Number", "1"},
        {"Ticker", "SYM.csv"},
        {"Date", "20210105"},
        {"CloseK", " 11"},
        {"OpenLongBuySignal", "OpenLongBuySignal"},
        {"CloseLongSellSignal", ""},
        {"PositionStatus", "HoldLongPosition"},
        {"Long Trading System", "SysA"},
        {"NumberOfFilteredPossibilities", " 2"},
        {"Remarks", "No Remarks"},
    };
    for (const Expected& e : opened)
        EXPECT_EQ(cell(historic(), 1, e.header), e.text) << e.header;

    // Held: the same rows again close from row 2, the first that signals the exit.
    concluded = 0;
    // Now that the position is held, the scan looks for exits: SysA has none, so SysB in row 2
    // closes and appends a "NoLongPosition" entry, and the result is 2.
    evaluation::LongPositionConclusionMainControl(*mf, concluded);
    EXPECT_EQ(concluded, 2);
    ASSERT_EQ(historic().rows(), 3);
    EXPECT_EQ(cell(historic(), 2, "PositionStatus"), "NoLongPosition");
    EXPECT_EQ(cell(historic(), 2, "Long Trading System"), "SysB");

    // No signal in the scanned rows: nothing changes, the concluded row stays.
    mf->PeriodenCounter = 3;
    se->MSFGSignalEvaluator.setRows(1);
    addResultRow("SysA", false, true);
    concluded = 0;
    // The only row now signals an exit while nothing is held and has no open signal, so the result
    // is 0 and no entry is appended.
    evaluation::LongPositionConclusionMainControl(*mf, concluded);
    EXPECT_EQ(concluded, 0);
    EXPECT_EQ(historic().rows(), 3);
}

TEST_F(DailyAnalysis, ExitMarkFromTheCheckIsCopiedCountedAndCloses) {
    setPrices({{10, 100}, {10, 100}, {10, 113}});
    mf->PeriodenCounter = 1;
    addResultRow("SysA", true, false);
    // Day 1 opens at a close of 100.
    EXPECT_EQ(runTail(), 1);
    // Two days later the close is 13 % up: the check marks row 1, which then closes the position.
    mf->PeriodenCounter = 3;
    se->MSFGSignalEvaluator.setRows(1);
    addResultRow("SysA", false, false);
    // On day 3 the close of 113 is 13 % above the entry, so the exit check marks row 1 before the
    // copy. The copy then counts that close and the conclusion logs it at 113.
    EXPECT_EQ(runTail(), 1);
    EXPECT_EQ(cell(daily(), 1, "CloseLongSellSignal"), "CloseLongSellSignal");
    EXPECT_EQ(display().NumberOfCloseLongSellSignal, " 1");
    ASSERT_EQ(historic().rows(), 3);
    EXPECT_EQ(cell(historic(), 2, "PositionStatus"), "NoLongPosition");
    EXPECT_EQ(cell(historic(), 2, "CloseK"), " 113");
}

TEST_F(DailyAnalysis, StatusIsOneForAllFilesAndSurvivesAReloadedEvaluator) {
    setPrices({{10, 10}});
    mf->PeriodenCounter = 1;
    addResultRow("SysA", true, false);
    runTail();
    mf->aFileName = "OTHER.csv";
    se->MSFGSignalEvaluator.setRows(1);
    addResultRow("SysA", true, false);
    // The held status carries over when the file name changes, so the same open signal on another
    // file opens nothing.
    EXPECT_EQ(runTail(), 0) << "held from the other file: no second open";

    // Rebuilding the historic header keeps the concluded status.
    evaluation::evaluatorHeaders(*mf).HeaderMSFGHistoricDailyAnalysisCalculation();
    EXPECT_EQ(state().ConcludedLongPositionStatus, "HoldLongPosition");
}

TEST_F(DailyAnalysis, MissingColumnIsReportedByMessageBox) {
    setPrices({{10, 10}});
    mf->PeriodenCounter = 1;
    addResultRow("SysA", true, false);
    // Renaming the header makes the lookup of "OpenPositionSignal" fail.
    se->MSFGSignalEvaluator.setText(0, evaluation::columnOf(se->MSFGSignalEvaluator, "OpenPositionSignal"),
                                    "Open");
    dialogs.clear();
    double concluded = 0;
    int16_t flag = 5;
    // The flag starts at 5 so the test can show it is set to 0 on the failed lookup. The
    // conclusion stays 0 and one message box reports the error.
    evaluation::LongPositionConclusion(*mf, "OpenPositionSignal", "OpenLongBuySignal", concluded, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(concluded, 0);
    EXPECT_EQ(
        dialogs.messages(),
        QStringList{"Error in LongPositionConclusion. GetContFlag = False. Probably Colume not found."});
}

} // namespace
