/*
 * Keeps the long trade log of the real walk-forward test. The two signal-match functions read the
 * result row's open or close signal. RWFTOpenPosition and RWFTClosePosition then ask
 * executionAfter for the next period that has an opening price. When that period exists, they
 * write the trade row at once. When it does not, they park the trade in the walk-forward state's
 * pending slot, which executePendingTrade books on a later run of the same file, showPendingOpen
 * shows as a placeholder row, and dropPendingTradeOnOppositeSignal discards. Opening locks the
 * result filter on the system. Closing fills the exit, gain, balance and cumulative columns,
 * redraws the curves, unlocks the filter and updates the statistic.
 */
#include "analysis/evaluation/walk_forward_trade_log.h"
#include "analysis/chart/series_painter.h"
#include "analysis/evaluation/back_test.h"
#include "analysis/evaluation/day_value.h"
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluation/walk_forward_state.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/flex_grid.h"
#include <algorithm>
#include <cmath>
#include <utility>

namespace evaluation {

namespace {

// SignalEvaluatorCellEquals looks for these texts, and RWFTOpenPosition and RWFTClosePosition
// require them of Signal before they act.
const QString kOpenSignal = QStringLiteral("OpenLongBuySignal");
const QString kCloseSignal = QStringLiteral("CloseLongSellSignal");
// The "Trade Status" of a trade that waits for its execution day.
const QString kOpenPending = QStringLiteral("Open pending");
// Written into the held trade's row, not a row of its own, while a close waits.
const QString kClosePending = QStringLiteral("Close pending");

// The date at the current period counter; it keys the execution lookup and the tracker remarks.
vb::DateSerial analysedDay(const QuintaroAnalysis& mf) {
    return valueOnDay(mf.DatumK, mf.PeriodenCounter);
}

FlexGrid& tradeLog(QuintaroAnalysis& mf) {
    return evaluation::evaluatorOf(mf).MSFGRWFTLog;
}

// Sets the long system filter on and to the trade's system; unlockResultFilter switches it off and
// clears the value again.
void lockResultFilter(QuintaroAnalysis& mf, const QString& system) {
    mf.LongTradingSystemFilterOnOff = 1;
    mf.LongTradingSystemFilterValue = system;
}

void unlockResultFilter(QuintaroAnalysis& mf) {
    mf.LongTradingSystemFilterOnOff = 0;
    mf.LongTradingSystemFilterValue.clear();
}

// What an opening trade needs besides its execution day.
struct OpenOrder {
    QString ticker;
    QString system;
    vb::DateSerial analysedDay = 0;
    // The quantity is sized on this close, not on the execution day's opening price.
    double analysedClose = 0;
};

// The buy-and-hold quantity carried from the nearest row above that holds one: a withdraw row in
// between carries none, and the first trade's quantity must go on through the whole log.
QString carriedBuyAndHoldQuantity(FlexGrid& log, int row, double quantity) {
    // The loop stops at row 1 because row 0 holds the column names. Example: row 1 holds 50, row 2
    // is a withdraw row with an empty cell, so R=3 gets "50".
    for (int r = row - 1; r >= 1; --r) {
        const QString text = cellText(log, r, "Buy and Hold Quantity of Shares");
        if (!text.isEmpty()) return text;
    }
    // Reached only when no row above holds a quantity; the new trade's own quantity starts the
    // chain.
    return vb::cstr(quantity);
}

// The last row when it is a waiting open's row, else 0.
int pendingOpenRow(FlexGrid& log) {
    // Returns 0 for a log that has only its header row, since row 0 is never a trade row.
    const int last = log.rows() - 1;
    return last >= 1 && cellText(log, last, "Trade Status") == kOpenPending ? last : 0;
}

// The held trade's row shows whether its close waits.
void markHeldTradeRow(QuintaroAnalysis& mf, const QString& status) {
    FlexGrid& log = tradeLog(mf);
    // The guard keeps the status off the header row when no trade row exists.
    if (log.rows() >= 2) writeCell(log, log.rows() - 1, "Trade Status", status);
}

void openTrade(QuintaroAnalysis& mf, const OpenOrder& order, const Execution& entry) {
    FlexGrid& log = tradeLog(mf);
    const int pending = pendingOpenRow(log);
    // Reusing the placeholder row lets the booked open replace the "Open pending" row instead of
    // leaving it behind; "Pos Number" is the row index either way.
    const int R = pending != 0 ? pending : appendRow(log);
    writeCell(log, R, "Pos Number", R);
    writeCell(log, R, "Trade Type", "Long");
    writeCell(log, R, "Ticker", order.ticker);
    writeCell(log, R, "Open Pos Date", vb::formatDate(entry.date, mf.RWFTOpenPositionDateFormat));
    writeCell(log, R, "Open Pos Price", entry.open);
    writeCell(log, R, "Open Pos System", order.system);

    double amount = 0;
    // The first trade starts from the start balance. Later trades start from the previous row's
    // balance, rounded half-even, and then pass through the trade rounding.
    if (R == 1) {
        amount = mf.RWFTStartAccountBalance;
        RoundMainControl(mf, "Open Position Trade Amount Rounding", amount, amount,
                         mf.RWFTOpenPositionTradeAmountRoundingValue);
    } else {
        amount = vb::roundHalfEven(cellNumber(log, R - 1, "Account Balance"));
        RoundMainControl(mf, "Trade Rounding", amount, amount, mf.RWFTOpenPositionTradeAmountRoundingValue);
    }
    writeCell(log, R, "Trading Amount", amount);

    double quantity = 0;
    ShareQuantity(quantity, amount, order.analysedClose);
    writeCell(log, R, "Quantity of Shares", quantity);
    // Only row 1 sets the buy-and-hold quantity; every later row copies it, so the comparison
    // holds the first trade's shares for the whole log.
    writeCell(log, R, "Buy and Hold Quantity of Shares",
              R == 1 ? vb::cstr(quantity) : carriedBuyAndHoldQuantity(log, R, quantity));
    const double commission = mf.RWFTTradeComissionInPointsToOpenPosition;
    writeCell(log, R, "Entry Comission in Pts", commission);
    writeCell(log, R, "Entry Slippage in Pts", 0.0);
    // Example: 10 shares at an open of 12.5 with a commission of 5 give an entry bill of 130.00.
    writeCell(log, R, "Entry Bill", vb::roundHalfEven(quantity * entry.open + commission, 2));
    writeCell(log, R, "Trade Status", "Trade open");
    // Remarks starts with the tracker value after the analysed day; closeTrade appends ";" and the
    // value after the close decision.
    writeCell(log, R, "Remarks", trackerOpenAfter(walkForwardStateOf(mf), order.analysedDay));
    lockResultFilter(mf, order.system);
}

void closeTrade(QuintaroAnalysis& mf, const QString& system, const Execution& exit,
                vb::DateSerial decidedOn) {
    FlexGrid& log = tradeLog(mf);
    // Works on the last row, the held trade. Both callers first make sure through
    // forgetPositionWithoutRow that a trade row exists.
    const int R = log.rows() - 1;
    const double commission = mf.RWFTTradeComissionInPointsToClosePosition;
    writeCell(log, R, "Close Pos Date", vb::formatDate(exit.date, mf.RWFTClosePositionDateFormat));
    writeCell(log, R, "Close Pos Price", exit.open);
    writeCell(log, R, "Close Pos System", system);
    writeCell(log, R, "Exit Comission in Pts", commission);
    writeCell(log, R, "Exit Slippage in Pts", 0.0);

    double exitAmount = 0;
    ExitAmount(exitAmount, cellNumber(log, R, "Quantity of Shares"), exit.open, commission);
    writeCell(log, R, "Exit Amount", vb::roundHalfEven(exitAmount, 2));
    const double bill = cellNumber(log, R, "Entry Bill");
    // The gain uses the unrounded exit amount; only the written cells are rounded.
    const double gain = exitAmount - bill;
    writeCell(log, R, "Gain Loss In Points", vb::roundHalfEven(gain, 2));
    writeCell(log, R, "Transaction Date", vb::dateText(exit.date));
    writeCell(log, R, "Transaction Amount", vb::roundHalfEven(gain, 2));
    // The percentage is taken of the entry bill, and a bill of 0 gives 0. Example: bill 1000, gain
    // 50 gives 50/(1000/100) = 5.
    const double percent = bill != 0 ? gain / (bill / 100) : 0;
    writeCell(log, R, "Gain Loss In Procent", vb::roundHalfEven(percent, 2));
    // The cumulative column gets the unrounded percent and adds it to the row above.
    RWFTCumGainLossColumn(mf, percent);
    writeCell(log, R, "Trade Status", "Trade closed");

    // Example: start balance 10000 and a first trade gaining 250 give 10250. A later row adds its
    // transaction amount to the previous row's balance.
    const double balance =
        R == 1 ? cellNumber(log, 1, "Transaction Amount") + mf.RWFTStartAccountBalance
               : cellNumber(log, R - 1, "Account Balance") + cellNumber(log, R, "Transaction Amount");
    writeCell(log, R, "Account Balance", balance);
    writeCell(log, R, "Buy and Hold Account Balance",
              cellNumber(log, R, "Buy and Hold Quantity of Shares") * exit.open);
    writeCell(log, R, "Remarks",
              cellText(log, R, "Remarks") + ";" +
                  vb::str(trackerOpenAfter(walkForwardStateOf(mf), decidedOn)));

    RWFTDrawAccountCurves(mf, 1, mf.DrawRWFTGainLossInProcentOnOff, mf.RWFTDrawAccountBalanceInPointsOnOff,
                          mf.RWFTDrawBuyAndHoldAccountBalanceInPointsOnOff);
    // The filter lock ends before the closed trade is added to the statistic of its closing
    // system.
    unlockResultFilter(mf);
    RWFTGenerallStatisicCalculation(mf, evaluation::evaluatorOf(mf).MSFGRWFTStatistic, system);
}

// Without a trade row (the evaluator was loaded anew while the position was held) there is nothing
// to complete; writing into row 0 would destroy the column names every step looks up.
bool forgetPositionWithoutRow(QuintaroAnalysis& mf, bool& HeldFlag) {
    // With only the header row left, the held flag and filter lock are cleared so that later
    // signals can open again.
    if (tradeLog(mf).rows() >= 2) return false;
    HeldFlag = false;
    unlockResultFilter(mf);
    mf.Message("Real Walk Forward Test: the trade log holds no open trade; the position is given up");
    return true;
}

// One line of the account screen, from its start value at x 0 to the last row at x L.
void drawCurve(QuintaroAnalysis& mf, PictureBox& screen, int L, std::span<const double> scale,
               std::span<const double> series, int color) {
    // The scale covers x 0 to L over L+1 points, while drawing runs from 1 to L; index 0 holds the
    // start value the caller sets. The compare series are CloseK with compare colouring off.
    PaintMultiLineArgs a;
    a.RefScreen = &screen;
    a.RefScaleWidth = L + 1;
    a.RefScaleArray = scale;
    a.RefTopEdgeFreeSpace = 0;
    a.RefLowEdgeFreeSpace = 0;
    a.RefScaleFrom = 0;
    a.RefScaleTo = L;
    a.RefAutoScaleOnOff = -1;
    a.RefDrawFrom = 1;
    a.RefDrawTo = L;
    a.RefDrawStep = 1;
    a.RefFirstSeries = series;
    a.RefSecondSeries = series;
    a.RefColorNumber = color;
    a.RefCompareColorOnOff = 0;
    a.RefCompareSeriesA = mf.CloseK;
    a.RefCompareSeriesB = mf.CloseK;
    a.RefFirstOffset = -1;
    a.RefSecondOffset = 0;
    a.RefFirstXOffset = -1;
    a.RefSecondXOffset = 0;
    a.RefXMultiplier = 1;
    a.RefBoxOnOff = 0;
    a.RefLevelLineOnOff = 0;
    PaintMultiLine(mf, a);
}

} // namespace

Execution executionAfter(const QuintaroAnalysis& mf, vb::DateSerial analysedDay) {
    // The last index searched is bounded by the period counter and by both buffers' sizes minus
    // one, so neither array is read past its end.
    const int64_t last = std::min<int64_t>(
        vb::toWhole(mf.BufferAllPeriodenCounter),
        static_cast<int64_t>(std::min(mf.BufferAllDatumK.size(), mf.BufferAllOpenK.size())) - 1);
    // Dates are truncated so that a serial carrying a time of day still matches its day.
    const double day = std::trunc(analysedDay);
    // The search starts at 1, so index 0 never matches. Example: with days d1, d2, d3 at 1..3 and
    // analysed day d2, index 3 is returned when its date and open are non-zero.
    for (int64_t i = 1; i <= last; ++i) {
        if (std::trunc(mf.BufferAllDatumK[static_cast<size_t>(i)]) != day) continue;
        for (int64_t j = i + 1; j <= last; ++j) {
            const auto k = static_cast<size_t>(j);
            if (mf.BufferAllDatumK[k] != vb::kZeroDate && mf.BufferAllOpenK[k] != 0)
                return {true, mf.BufferAllDatumK[k], mf.BufferAllOpenK[k]};
        }
        // The first matching day decides: when no later valid period follows it, the result is not
        // found without looking at later matches.
        return {};
    }
    return {};
}

void OpenPositionSignalMatch(QuintaroAnalysis& mf, bool HeldFlag, QString& Signal, QString& SystemName,
                             double Row) {
    if (HeldFlag) return;
    // With the minimum filter on, the result grid's data rows (rows minus header) must reach the
    // filter value before any open is matched.
    if (mf.MinimumLongSystemActiveFilterOnOff == 1 &&
        evaluation::evaluatorOf(mf).MSFGSignalEvaluator.rows() - 1 < mf.MinimumLongSystemActiveFilterValue)
        return;
    bool found = false;
    SignalEvaluatorCellEquals(mf, "OpenPositionSignal", kOpenSignal, found, Signal, Row);
    // SystemName is read only when the signal matched, so on no match both outputs keep what they
    // had.
    if (found) SignalEvaluatorCellEquals(mf, "SystemName", "DoNotCompare", found, SystemName, Row);
}

void ClosePositionSignalMatch(QuintaroAnalysis& mf, bool HeldFlag, QString& Signal, QString& SystemName,
                              double Row) {
    if (!HeldFlag) return;
    bool found = false;
    SignalEvaluatorCellEquals(mf, "ClosePositionSignal", kCloseSignal, found, Signal, Row);
    if (found) SignalEvaluatorCellEquals(mf, "SystemName", "DoNotCompare", found, SystemName, Row);
}

void RWFTOpenPosition(QuintaroAnalysis& mf, const QString& Signal, bool& HeldFlag, const QString& OpenSystem,
                      double Row) {
    WalkForwardState& state = walkForwardStateOf(mf);
    // Does nothing while a position is held or an open already waits, so at most one open is
    // booked or parked.
    if (Signal != kOpenSignal || HeldFlag || state.pending.kind == PendingTrade::Kind::Open) return;
    OpenOrder order{cellText(evaluation::evaluatorOf(mf).MSFGSignalEvaluator, Row, "Ticker"), OpenSystem,
                    analysedDay(mf), valueOnDay(mf.CloseK, mf.PeriodenCounter)};
    // The position is sized by the analysed day's close; a close of 0 sizes nothing.
    if (order.analysedClose == 0) {
        mf.Message("Real Walk Forward Test: no position opened, the close of the analysed day is 0");
        return;
    }
    const Execution entry = executionAfter(mf, order.analysedDay);
    if (!entry.found) {
        // The file name is stored so that only a later run of the same file books this trade. The
        // filter is locked now, as it would be for a booked open.
        state.pending = {PendingTrade::Kind::Open, mf.aFileName, order.analysedDay,
                         order.analysedClose,      order.ticker, order.system};
        lockResultFilter(mf, order.system);
        mf.Message("Real Walk Forward Test: the open waits for the next day's opening price");
        return;
    }
    // HeldFlag is set before openTrade so that the caller's flag matches the new row.
    HeldFlag = true;
    openTrade(mf, order, entry);
}

void RWFTClosePosition(QuintaroAnalysis& mf, const QString& Signal, bool& HeldFlag,
                       const QString& CloseSystem) {
    if (Signal != kCloseSignal || !HeldFlag) return;
    if (forgetPositionWithoutRow(mf, HeldFlag)) return;
    const vb::DateSerial day = analysedDay(mf);
    const Execution exit = executionAfter(mf, day);
    if (!exit.found) {
        walkForwardStateOf(mf).pending = {
            PendingTrade::Kind::Close, mf.aFileName, day, 0, QString(), CloseSystem};
        markHeldTradeRow(mf, kClosePending);
        mf.Message("Real Walk Forward Test: the close waits for the next day's opening price");
        return;
    }
    HeldFlag = false;
    closeTrade(mf, CloseSystem, exit, day);
}

void showPendingOpen(QuintaroAnalysis& mf) {
    const PendingTrade& pending = walkForwardStateOf(mf).pending;
    FlexGrid& log = tradeLog(mf);
    // Adds the placeholder only once; a second call while the row already exists does nothing.
    if (pending.kind != PendingTrade::Kind::Open || pendingOpenRow(log) != 0) return;
    const int R = appendRow(log);
    writeCell(log, R, "Pos Number", R);
    writeCell(log, R, "Trade Type", "Long");
    writeCell(log, R, "Ticker", pending.ticker);
    writeCell(log, R, "Open Pos System", pending.system);
    writeCell(log, R, "Trade Status", kOpenPending);
}

void executePendingTrade(QuintaroAnalysis& mf) {
    WalkForwardState& state = walkForwardStateOf(mf);
    // Acts only on the run of the file that parked the trade.
    if (state.pending.kind == PendingTrade::Kind::None || mf.aFileName != state.pending.fileName) return;
    const Execution execution = executionAfter(mf, state.pending.signalDay);
    if (!execution.found) return;
    // The slot is emptied before anything is booked. When the held flag no longer fits the trade's
    // kind, the trade is simply gone.
    const PendingTrade trade = std::exchange(state.pending, PendingTrade{});
    bool& held = state.RWFTOpenPositionFlag;
    if (trade.kind == PendingTrade::Kind::Open && !held) {
        held = true;
        openTrade(mf, {trade.ticker, trade.system, trade.signalDay, trade.signalClose}, execution);
    } else if (trade.kind == PendingTrade::Kind::Close && held && !forgetPositionWithoutRow(mf, held)) {
        held = false;
        closeTrade(mf, trade.system, execution, trade.signalDay);
    }
}

void dropPendingTradeOnOppositeSignal(QuintaroAnalysis& mf, double Row) {
    WalkForwardState& state = walkForwardStateOf(mf);
    bool found = false;
    QString text;
    if (state.pending.kind == PendingTrade::Kind::Open) {
        SignalEvaluatorCellEquals(mf, "ClosePositionSignal", kCloseSignal, found, text, Row);
        if (!found) return;
        state.pending = {};
        FlexGrid& log = tradeLog(mf);
        // A dropped open takes its placeholder row and its filter lock with it.
        if (const int row = pendingOpenRow(log)) log.removeRow(row);
        unlockResultFilter(mf);
    } else if (state.pending.kind == PendingTrade::Kind::Close) {
        SignalEvaluatorCellEquals(mf, "OpenPositionSignal", kOpenSignal, found, text, Row);
        if (!found) return;
        state.pending = {};
        // A dropped close returns the held row to "Trade open"; the position stays held.
        markHeldTradeRow(mf, "Trade open");
    } else {
        return;
    }
    mf.Message("Real Walk Forward Test: the waiting trade is dropped by the opposite signal");
}

void RWFTCumGainLossColumn(QuintaroAnalysis& mf, double GainPercent) {
    FlexGrid& log = tradeLog(mf);
    const int L = log.rows() - 1;
    // Example: the row above holds 3.25 and GainPercent is 1.004, giving 4.254, written as 4.25.
    if (L == 1) writeCell(log, 1, "Cum Gain Loss In Procent", vb::roundHalfEven(GainPercent, 2));
    if (L > 1)
        writeCell(log, L, "Cum Gain Loss In Procent",
                  vb::roundHalfEven(cellNumber(log, L - 1, "Cum Gain Loss In Procent") + GainPercent, 2));
}

void RWFTDrawAccountCurves(QuintaroAnalysis& mf, int16_t DrawFlag, int16_t GainOnOff, int16_t BalanceOnOff,
                           int16_t BuyAndHoldOnOff) {
    EvaluatorGrids& se = evaluation::evaluatorOf(mf);
    FlexGrid& log = se.MSFGRWFTLog;
    // Nothing is drawn while the log holds no trade row.
    if (DrawFlag == 0 || log.rows() < 2) return;
    const int L = log.rows() - 1;
    WalkForwardState& state = walkForwardStateOf(mf);
    std::vector<double>& gain = state.gainCurve;
    std::vector<double>& balance = state.balanceCurve;
    std::vector<double>& buyAndHold = state.buyAndHoldCurve;
    // The curves in the walk-forward state are refilled at L+1 points each time, with index 0
    // reserved for the start value.
    for (std::vector<double>* v : {&gain, &balance, &buyAndHold})
        v->assign(static_cast<size_t>(L) + 1, 0.0);
    // Each column is looked up once; a missing column reads as empty cells, that is 0.
    const int gainColumn = columnOf(log, "Cum Gain Loss In Procent");
    const int balanceColumn = columnOf(log, "Account Balance");
    const int buyAndHoldColumn = columnOf(log, "Buy and Hold Account Balance");
    for (int i = 1; i <= L; ++i) {
        gain[i] = vb::val(log.text(i, gainColumn));
        balance[i] = vb::val(log.text(i, balanceColumn));
        buyAndHold[i] = vb::val(log.text(i, buyAndHoldColumn));
    }

    PictureBox& screen = se.ScreenGainLossInProcentRWFT;
    // The screen is cleared only when the gain or balance line is drawn; a buy-and-hold line alone
    // draws over the picture already shown.
    if (GainOnOff == 1 || BalanceOnOff == 1) screen.cls();
    if (GainOnOff == 1) {
        gain[0] = 0;
        drawCurve(mf, screen, L, gain, gain, 14);
    }
    if (BalanceOnOff == 1) {
        balance[0] = mf.RWFTStartAccountBalance;
        drawCurve(mf, screen, L, balance, balance, 10);
    }
    if (BuyAndHoldOnOff == 1) {
        buyAndHold[0] = mf.RWFTStartAccountBalance;
        // Scaled on the balance line, so both balances share one vertical scale.
        drawCurve(mf, screen, L, balance, buyAndHold, 11);
    }
}

} // namespace evaluation
