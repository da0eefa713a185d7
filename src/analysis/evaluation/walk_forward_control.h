#pragma once
// The real walk-forward test's step at the end of every run of the main control chain: it trades
// the one long position on the result row the daily analysis concluded from, and after a closed
// trade in a new period moves the trading account's excess over its start balance, rounded and
// less the transfer costs, to the saving account. Also the chain steps of the daily analysis and
// of the walk-forward test.
#include "platform/vbtext.h"
#include <QString>
#include <optional>

class FlexGrid;
class QuintaroAnalysis;

namespace mainframe {
struct ChainRun;
}

namespace evaluation {

// Row: the result row of the daily analysis's change in this run, 0 when nothing changed.
// Nothing at all while RWFTRealWalkForwardTestOnOff is 0.
void RealWalkForwardTestCalculation(QuintaroAnalysis& mf, double Row);

// Appends the withdraw row to the trade log; NewBalance = Balance - Amount.
void WriteWithdrawTransactionCalculation(QuintaroAnalysis& mf, FlexGrid& Grid, const QString& TransactionDate,
                                         double Amount, double Balance, double& NewBalance);
// Appends the saving-account row; its balance adds Amount to the row above.
void ProfitLossIntervallCalculation(QuintaroAnalysis& mf, FlexGrid& Grid, const QString& TransferDate,
                                    double Amount, double NewBalance);

// The transfer period of a date under RWFTClearAccountBalanceIntervall: year and month for
// "Month", year and quarter for "Quarter", the year for "Year"; none for any other text.
std::optional<int> transferPeriod(vb::DateSerial date, const QString& interval);

// The chain's steps, in chain order.
void CurrentLongPositionExitCheckStep(QuintaroAnalysis& mf, mainframe::ChainRun& run);
void ReadPossibilitesFromEvaluatorStep(QuintaroAnalysis& mf, mainframe::ChainRun& run);
void LongPositionConclusionStep(QuintaroAnalysis& mf, mainframe::ChainRun& run);
void RealWalkForwardTestStep(QuintaroAnalysis& mf, mainframe::ChainRun& run);

} // namespace evaluation
