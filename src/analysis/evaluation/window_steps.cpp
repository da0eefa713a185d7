// The ranking and the continuous trading log on the analysis object's evaluator data.
#include "analysis/evaluation/continuous_trading_log.h"
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluation/ranking.h"
#include "analysis/run/chain_run.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/dialogs.h"
#include "platform/vbtext.h"

namespace evaluation {

// Runs only for the last file and with the master sort-and-rank switch on. The ranking gets this
// analysis's rank reset and an OK-only message box as its services.
void SortAndRankCalculation(QuintaroAnalysis& mf, int16_t LastFileFlag) {
    if (LastFileFlag == 0 || mf.UserControlledSortAndRankMasterOnOff == 0) return;
    EvaluatorGrids& se = evaluation::evaluatorOf(mf);
    RankingServices services;
    services.rankReset = [&mf] { RankResetCalculation(mf); };
    services.messageBox = [](const QString& text) { dialogs().messageBox(text, MsgButtons::OkOnly); };
    SortAndRankCalculation(se.MSFGSignalEvaluator, mf, LastFileFlag, services);
}

// The chain step takes the last-file flag from the analysis object; the chain run itself is not
// used.
void SortAndRankChainStep(QuintaroAnalysis& mf, mainframe::ChainRun&) {
    SortAndRankCalculation(mf, mf.LastFileFlag);
}

// Runs only with the continuous log display on. Messages go to the analysis object, progress is
// truncated to a whole number for the reporter, and the prices are the current period arrays with
// the long position status.
void ContinouseTradingLogCalculation(QuintaroAnalysis& mf, double FromBar, double ToBar,
                                     const TradingLogMarks& marks, const QString& SystemName) {
    if (mf.ContinousTradingLogDisplayOnOff == 0) return;
    EvaluatorGrids& se = evaluation::evaluatorOf(mf);
    TradingLogServices services;
    services.message = [&mf](const QString& text) { mf.Message(text); };
    services.progress = [&mf](float value) {
        mf.reporter().evaluatorProgress(static_cast<int>(vb::toWhole(value)));
    };
    const TradingLogPrices prices{mf.DatumK, mf.OpenK, mf.HighK, mf.LowK, mf.CloseK, mf.VolumeK};
    ContinouseTradingLogCalculation(se.MSFGContinouseTradingLog, mf, prices,
                                    mf.signalArrays.LongPositionStatus, FromBar, ToBar, marks, SystemName,
                                    services);
}

} // namespace evaluation
