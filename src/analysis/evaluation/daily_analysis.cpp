/*
 * Turns the ranked result grid's top rows into the daily analysis and into changes of the long
 * position. ReadPossibilitesFromEvaluatorCalculation rebuilds the daily analysis grid from its
 * header and counts the copied signals. LongPositionConclusion scans the result grid against the
 * status kept in the walk-forward state and, on a change, appends a row through
 * WriteHistoricDailyAnalysisRow. CurrentLongPositionExitCheck reads that log's last row back and
 * may write an exit mark into result row 1, where a later close scan can find it. Every close
 * written here is the last loaded day's CloseK.
 */
#include "analysis/evaluation/daily_analysis.h"
#include "analysis/evaluation/day_value.h"
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluation/walk_forward_state.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/central_calculation.h"
#include "platform/dialogs.h"
#include "platform/flex_grid.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>

namespace evaluation {

namespace {

// Cells match these texts only on exact equality; any other text counts as neither status nor
// signal.
const QString kHold = QStringLiteral("HoldLongPosition");
const QString kNoHold = QStringLiteral("NoLongPosition");
const QString kOpenSignal = QStringLiteral("OpenLongBuySignal");
const QString kCloseSignal = QStringLiteral("CloseLongSellSignal");

// The day PeriodenCounter points at; when it lies outside CloseK the grids get 0.
double lastClose(const QuintaroAnalysis& mf) {
    return valueOnDay(mf.CloseK, mf.PeriodenCounter);
}

// Result rows 1..n that the copy and the scan cover.
double rowsToScan(const FlexGrid& resultGrid, double userValue) {
    // With only the header row this gives 0 and the loops run no row; a fractional user value such
    // as 3.5 lets the int loops reach row 3.
    return std::min<double>(resultGrid.rows() - 1, userValue);
}

// The date of a "yyyymmdd" cell: characters 1-4, 5-6 and 7-8 read as numbers.
vb::DateSerial dateFromCell(const QString& text) {
    return vb::dateSerial(static_cast<int>(vb::val(text.mid(0, 4))),
                          static_cast<int>(vb::val(text.mid(4, 2))),
                          static_cast<int>(vb::val(text.mid(6, 2))));
}

// A read-out's number as vb::str() writes it; a read-out that reads so already stays as it is.
void setNumberText(QString& text, double value) {
    const StrChars chars(value);
    if (text != chars.view()) text = chars.view();
}

// The exit mark goes into result row 1; with no result row there is nothing to mark.
void writeExitMark(FlexGrid& resultGrid) {
    // Row 0 is the header row, so a grid of one row has no result row to mark.
    if (resultGrid.rows() < 2) return;
    writeCell(resultGrid, 1, QStringLiteral("ClosePositionSignal"), kCloseSignal);
}

} // namespace

// Acts only while the historic log's last row holds the position; when the log has only its header
// row, that cell is the header text, so nothing happens.
void CurrentLongPositionExitCheck(QuintaroAnalysis& mf) {
    EvaluatorGrids& se = evaluation::evaluatorOf(mf);
    FlexGrid& historic = se.MSFGHistoricDailyAnalysis;
    const int last = historic.rows() - 1;
    if (cellText(historic, last, QStringLiteral("PositionStatus")) != kHold) return;

    // Whole part of the last loaded day's DatumK minus the entry row's date serial, e.g. 45010.7
    // and 45000 give 10; with an inactivity limit of 7 the exit mark follows.
    const double daysInTrade = std::trunc(valueOnDay(mf.DatumK, mf.PeriodenCounter)) -
                               dateFromCell(cellText(historic, last, QStringLiteral("Date")));
    // The read-out is refreshed before the exit tests, whether or not an exit follows.
    se.dailyAnalysisDisplay.CurrentPeriodesInTrade = "Current periodes in trade : " + vb::str(daysInTrade);
    mf.reporter().dailyAnalysisDisplayChanged();
    if (daysInTrade > mf.GlobalInaktivityExitInPeriodes) writeExitMark(se.MSFGSignalEvaluator);

    // Without an entry close the change has no base: the price exits are not tested.
    const double entryClose = cellNumber(historic, last, QStringLiteral("CloseK"));
    if (entryClose == 0) return;
    // Percent change from the entry close, e.g. entry 50 and last close 55: 5 / 0.5 = 10; a profit
    // stop of 8 then marks the exit, and a stop loss of -5 is hit below 47.5.
    const double change = (lastClose(mf) - entryClose) / (entryClose / 100);
    // More than one exit may fire; each writes the same text into the same cell, so the result is
    // one mark.
    if (change > mf.GlobalProfitStopInProcent) writeExitMark(se.MSFGSignalEvaluator);
    if (change < mf.GlobalStoppLossInProcent) writeExitMark(se.MSFGSignalEvaluator);
}

void ReadPossibilitesFromEvaluatorMainControl(QuintaroAnalysis& mf) {
    ReadPossibilitesFromEvaluatorCalculation(mf, mf.RowsToScanForSignalsUserValue);
}

void ReadPossibilitesFromEvaluatorCalculation(QuintaroAnalysis& mf, double RowsToScan) {
    mf.Message("Read Possibilites From Evaluator calculation ...");
    EvaluatorGrids& se = evaluation::evaluatorOf(mf);
    // Rewriting the header clears the daily grid to its header row, so each call rebuilds it
    // rather than adding to old rows.
    evaluatorHeaders(mf).HeaderMSFGDailyAnalysisCalculation();
    FlexGrid& results = se.MSFGSignalEvaluator;
    FlexGrid& daily = se.MSFGDailyAnalysis;
    DailyAnalysisDisplay& display = se.dailyAnalysisDisplay;
    CentralCalculation& cc = mf.calculation();

    double olbs = 0;
    double clss = 0;
    int lastRow = 0;
    const double n = rowsToScan(results, RowsToScan);
    for (int r = 1; r <= n; ++r) {
        const int row = appendRow(daily);
        writeCell(daily, row, QStringLiteral("Pos Number"), r);
        writeCell(daily, row, QStringLiteral("Ticker"), cellText(results, r, QStringLiteral("Ticker")));
        writeCell(daily, row, QStringLiteral("Date"), cellText(results, r, QStringLiteral("SignalDate")));
        // Every copied row gets the last loaded day's close, not a close from its own result row.
        writeCell(daily, row, QStringLiteral("CloseK"), StrChars(lastClose(mf)).view());
        const QString open = cellText(results, r, QStringLiteral("OpenPositionSignal"));
        writeCell(daily, row, QStringLiteral("OpenLongBuySignal"), open);
        const QString close = cellText(results, r, QStringLiteral("ClosePositionSignal"));
        writeCell(daily, row, QStringLiteral("CloseLongSellSignal"), close);
        writeCell(daily, row, QStringLiteral("PositionStatus"), QString());
        writeCell(daily, row, QStringLiteral("Long Trading System"),
                  cellText(results, r, QStringLiteral("SystemName")));
        writeCell(daily, row, QStringLiteral("Remarks"), QString());
        // Each row whose cell holds the exact signal text passes 1 to cc.ADD for its count.
        if (open == kOpenSignal) cc.ADD(olbs, 1);
        if (close == kCloseSignal) cc.ADD(clss, 1);
        lastRow = r;
    }
    // The read-outs show the counts of all copied rows (nothing pumps events inside the loop).
    if (lastRow >= 1) {
        // With no copied row the read-outs keep the texts they had before.
        setNumberText(display.NumberOfOpenLongBuySignal, olbs);
        setNumberText(display.NumberOfCloseLongSellSignal, clss);
        // The difference of the two counts, e.g. 3 openings and 1 closing give 2.
        setNumberText(display.SumOfOLBSAndCLSS, olbs - clss);
        // The openings' share of all signals in percent, taken as its distance from 100: 3 and 1
        // give 3 / 0.04 = 75, so 25; no signal at all gives 0.
        setNumberText(display.OpenLongBuySignalConflictRate,
                      olbs + clss != 0 ? std::fabs(olbs / ((olbs + clss) / 100) - 100) : 0);
        // Openings per copied row in percent, rounded half to even: 3 of 4 rows give 75.
        setNumberText(display.OpenLongBuySignalPowerRate, vb::roundHalfEven(olbs / (lastRow / 100.0)));
        mf.reporter().dailyAnalysisDisplayChanged();
    }
    mf.Message("Read Possibilites From Evaluator calculation, completed");
}

void LongPositionConclusionMainControl(QuintaroAnalysis& mf, double& ConcludedRow) {
    int16_t opened = 0;
    // With Signal the open text, the close test in the scan can never match, so this first scan
    // only opens; Flag is -1 only then, and only then the close scan is skipped.
    LongPositionConclusion(mf, QStringLiteral("OpenPositionSignal"), kOpenSignal, ConcludedRow, opened);
    if (opened == 0)
        LongPositionConclusion(mf, QStringLiteral("ClosePositionSignal"), kCloseSignal, ConcludedRow, opened);
}

void LongPositionConclusion(QuintaroAnalysis& mf, const QString& Header, const QString& Signal,
                            double& ConcludedRow, int16_t& Flag) {
    // Reset first, so a missing column or a scan without a match reports no opening.
    Flag = 0;
    FlexGrid& results = evaluation::evaluatorOf(mf).MSFGSignalEvaluator;
    if (columnOf(results, Header) < 0) {
        dialogs().messageBox(
            "Error in LongPositionConclusion. GetContFlag = False. Probably Colume not found.",
            MsgButtons::OkOnly);
        return;
    }
    // One status kept across calls; it decides which of the two changes a row may make.
    QString& status = walkForwardStateOf(mf).ConcludedLongPositionStatus;
    const double n = rowsToScan(results, mf.RowsToScanForSignalsUserValue);
    // The first row allowed to change the status ends the scan; later rows are not read.
    for (int r = 1; r <= n; ++r) {
        const QString cell = cellText(results, r, Header);
        // An open signal while the position is already held is passed over, and so is a close
        // while none is held.
        if (cell == kOpenSignal && cell == Signal && status != kHold) {
            status = kHold;
            WriteHistoricDailyAnalysisRow(mf, status, r);
            ConcludedRow = r;
            Flag = -1;
            return;
        }
        if (cell == kCloseSignal && cell == Signal && status == kHold) {
            status = kNoHold;
            WriteHistoricDailyAnalysisRow(mf, status, r);
            ConcludedRow = r;
            return;
        }
    }
}

void WriteHistoricDailyAnalysisRow(QuintaroAnalysis& mf, const QString& Status, double Row) {
    EvaluatorGrids& se = evaluation::evaluatorOf(mf);
    FlexGrid& results = se.MSFGSignalEvaluator;
    FlexGrid& historic = se.MSFGHistoricDailyAnalysis;
    const int row = appendRow(historic);
    // The new row's own index, so the log numbers its rows 1, 2, 3 in order of the changes.
    writeCell(historic, row, QStringLiteral("Pos Number"), row);
    writeCell(historic, row, QStringLiteral("Ticker"), cellText(results, Row, QStringLiteral("Ticker")));
    writeCell(historic, row, QStringLiteral("Date"), cellText(results, Row, QStringLiteral("SignalDate")));
    // The entry close that CurrentLongPositionExitCheck later reads back for its percent change.
    writeCell(historic, row, QStringLiteral("CloseK"), vb::str(lastClose(mf)));
    writeCell(historic, row, QStringLiteral("OpenLongBuySignal"),
              cellText(results, Row, QStringLiteral("OpenPositionSignal")));
    writeCell(historic, row, QStringLiteral("CloseLongSellSignal"),
              cellText(results, Row, QStringLiteral("ClosePositionSignal")));
    writeCell(historic, row, QStringLiteral("PositionStatus"), Status);
    writeCell(historic, row, QStringLiteral("Long Trading System"),
              cellText(results, Row, QStringLiteral("SystemName")));
    // The result grid's data rows at the moment of the change.
    writeCell(historic, row, QStringLiteral("NumberOfFilteredPossibilities"), vb::str(results.rows() - 1));
    writeCell(historic, row, QStringLiteral("Remarks"), QStringLiteral("No Remarks"));
}

} // namespace evaluation
