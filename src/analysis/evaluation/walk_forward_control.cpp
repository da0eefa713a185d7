/*
 * Runs the real walk-forward test as the last steps of the main control chain. Each run carries
 * out a trade left pending, matches the open and close signals of the concluded result row, opens
 * or closes the long position held in state.RWFTOpenPositionFlag, and may then move the trading
 * account's excess to the saving account. A transfer reads the trade log's last two rows and
 * writes one withdraw row to the log and one running-total row to the saving-account grid.
 */
#include "analysis/evaluation/walk_forward_control.h"
#include "analysis/evaluation/daily_analysis.h"
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluation/walk_forward_state.h"
#include "analysis/evaluation/walk_forward_trade_log.h"
#include "analysis/run/chain_run.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/flex_grid.h"

namespace evaluation {

namespace {

// The period of a "Transaction Date" cell; none when the text is no date.
std::optional<int> periodOfCell(const QString& text, const QString& interval) {
    // Text that vb::dateValue cannot read gives no period, so a log row without a readable date
    // never triggers a transfer.
    bool ok = false;
    const vb::DateSerial date = vb::dateValue(text, &ok);
    if (!ok) return std::nullopt;
    return transferPeriod(date, interval);
}

} // namespace

// The transfer of the trading account's excess after a close, by the clearing interval; false
// where the test ends without its completion text (never cleared, or an amount below the minimum).
static bool transferToSavingAccount(QuintaroAnalysis& mf);

std::optional<int> transferPeriod(vb::DateSerial date, const QString& interval) {
    // Each form gives one whole number per period: month m of year Y gives 12Y + m - 1, so
    // December and the following January differ by one, and months 1 to 3 share quarter 4Y.
    if (interval == QLatin1String("Month")) return vb::year(date) * 12 + vb::month(date) - 1;
    if (interval == QLatin1String("Quarter")) return vb::year(date) * 4 + (vb::month(date) - 1) / 3;
    if (interval == QLatin1String("Year")) return vb::year(date);
    return std::nullopt;
}

void RealWalkForwardTestCalculation(QuintaroAnalysis& mf, double Row) {
    if (mf.RWFTRealWalkForwardTestOnOff == 0) return;
    mf.Message("Real Walk Forward Test calculation ...");
    LoadTrackerDataCalculation(mf, mf.RWFTTrackerDataOnOff);
    // A trade left waiting from the previous run is carried out before this run's signals are
    // matched, so a new open or close acts on the position that trade left.
    executePendingTrade(mf);

    WalkForwardState& state = walkForwardStateOf(mf);
    QString signal;
    QString openSystem;
    QString closeSystem;
    OpenPositionSignalMatch(mf, state.RWFTOpenPositionFlag, signal, openSystem, Row);
    ClosePositionSignalMatch(mf, state.RWFTOpenPositionFlag, signal, closeSystem, Row);
    dropPendingTradeOnOppositeSignal(mf, Row);
    RWFTOpenPosition(mf, signal, state.RWFTOpenPositionFlag, openSystem, Row);
    RWFTClosePosition(mf, signal, state.RWFTOpenPositionFlag, closeSystem);
    // A transfer after a close in this run comes before the row of an open that waits.
    const bool completed = transferToSavingAccount(mf);
    showPendingOpen(mf);
    // A run that never clears the account, or whose transfer falls below the minimum, ends without
    // the completion text.
    if (completed) mf.Message("Real Walk Forward Test calculation, completed");
}

static bool transferToSavingAccount(QuintaroAnalysis& mf) {
    WalkForwardState& state = walkForwardStateOf(mf);
    const QString& interval = mf.RWFTClearAccountBalanceIntervall;
    if (interval == QLatin1String("Never Clear Account")) return false;

    EvaluatorGrids& se = evaluation::evaluatorOf(mf);
    FlexGrid& log = se.MSFGRWFTLog;
    const int last = log.rows() - 1;
    // Comparing periods needs two data rows below the header, and nothing moves while a position
    // is open.
    if (last > 1 && !state.RWFTOpenPositionFlag) {
        const QString earlierDate = cellText(log, last - 1, "Transaction Date");
        const QString latestDate = cellText(log, last, "Transaction Date");
        const std::optional<int> earlier = periodOfCell(earlierDate, interval);
        const std::optional<int> latest = periodOfCell(latestDate, interval);
        // Dates that are no dates and intervals that name no period make no transfer.
        const double balance = cellNumber(log, last, "Account Balance");
        // Example: balance 12,345, start 10,000, unit 100, costs 5, minimum 500: 2,345 rounds to
        // 2,300, less 5 is 2,295, and the log balance becomes 10,050. The withdraw row carries
        // latestDate, so the next run finds its last two rows in one period and makes no second
        // transfer.
        if (earlier && latest && *earlier != *latest && balance >= mf.RWFTStartAccountBalance) {
            double amount = balance - mf.RWFTStartAccountBalance;
            RoundMainControl(mf, "Transfer Amount Rounding", amount, amount,
                             mf.RWFTTransferAmountRoundingValue);
            amount -= mf.RWFTTransferCostsOut;
            // Paths that simply find nothing to transfer still answer true; only this and the
            // never-clear setting answer false.
            if (amount < mf.RWFTTransferMinimumAmount) return false;
            double newBalance = 0;
            WriteWithdrawTransactionCalculation(mf, log, latestDate, amount, balance, newBalance);
            ProfitLossIntervallCalculation(mf, se.MSFGRWFTSavingAccount, latestDate, amount, newBalance);
        }
    }
    return true;
}

void WriteWithdrawTransactionCalculation(QuintaroAnalysis& mf, FlexGrid& Grid, const QString& TransactionDate,
                                         double Amount, double Balance, double& NewBalance) {
    mf.Message("Write Withdraw Transaction calculation ...");
    const int R = appendRow(Grid);
    writeCell(Grid, R, "Pos Number", R);
    writeCell(Grid, R, "Transaction Date", TransactionDate);
    writeCell(Grid, R, "Transaction Amount", Amount, 2, 7);
    NewBalance = Balance - Amount;
    writeCell(Grid, R, "Account Balance", NewBalance);
    mf.Message("Write Withdraw Transaction calculation, completed");
}

void ProfitLossIntervallCalculation(QuintaroAnalysis& mf, FlexGrid& Grid, const QString& TransferDate,
                                    double Amount, double NewBalance) {
    mf.Message("Profit Loss Intervall calculation ...");
    const int R = appendRow(Grid);
    writeCell(Grid, R, "Pos Number", R);
    writeCell(Grid, R, "Date", TransferDate);
    writeCell(Grid, R, "Amount", Amount, 2, 7);
    // The first data row starts the running total with its own amount; later rows add to the row
    // above, so transfers of 2,295 and 1,000 show 2,295 and 3,295.
    writeCell(Grid, R, "Balance", R == 1 ? Amount : cellNumber(Grid, R - 1, "Balance") + Amount);
    writeCell(Grid, R, "Remarks", "The current Trading Account balance is " + vb::str(NewBalance));
    mf.Message("Profit Loss Intervall calculation, completed");
}

void CurrentLongPositionExitCheckStep(QuintaroAnalysis& mf, mainframe::ChainRun&) {
    CurrentLongPositionExitCheck(mf);
}

void ReadPossibilitesFromEvaluatorStep(QuintaroAnalysis& mf, mainframe::ChainRun&) {
    ReadPossibilitesFromEvaluatorMainControl(mf);
}

// Both of these steps receive the row the daily analysis concluded in this chain run.
void LongPositionConclusionStep(QuintaroAnalysis& mf, mainframe::ChainRun& run) {
    LongPositionConclusionMainControl(mf, run.concludedRow);
}

void RealWalkForwardTestStep(QuintaroAnalysis& mf, mainframe::ChainRun& run) {
    RealWalkForwardTestCalculation(mf, run.concludedRow);
}

} // namespace evaluation
