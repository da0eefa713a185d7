// The ranking and the continuous trading log on the analysis window's evaluator.
#include "analysis/evaluation/continuous_trading_log.h"
#include "analysis/evaluation/ranking.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/run/frm_zz_mainframe.h"
#include "analysis/run/main_control.h"
#include "platform/dialogs.h"
#include "platform/vbtext.h"
#include <QProgressBar>

namespace evaluation {

void SortAndRankCalculation(frmZZMainframe& mf, int16_t LastFileFlag) {
    if (LastFileFlag == 0 || mf.UserControlledSortAndRankMasterOnOff == 0) return;
    frmZZSignalEvaluator& se = signalEvaluatorOf(mf);
    RankingServices services;
    services.rankReset = [&se] { se.RankResetCalculation(); };
    services.messageBox = [](const QString& text) { dialogs().messageBox(text, MsgButtons::OkOnly); };
    SortAndRankCalculation(se.MSFGSignalEvaluator, mf, LastFileFlag, services);
}

void SortAndRankChainStep(frmZZMainframe& mf, mainframe::ChainRun&) {
    SortAndRankCalculation(mf, mf.LastFileFlag);
}

void ContinouseTradingLogCalculation(frmZZMainframe& mf, double FromBar, double ToBar,
                                     const TradingLogMarks& marks, const QString& SystemName) {
    if (mf.ContinousTradingLogDisplayOnOff == 0) return;
    frmZZSignalEvaluator& se = signalEvaluatorOf(mf);
    TradingLogServices services;
    services.message = [&mf](const QString& text) { mf.Message(text); };
    QProgressBar* bar = se.pbProgressBarSE;
    services.progress = [bar](float value) {
        if (bar) bar->setValue(static_cast<int>(vb::toWhole(value)));
    };
    const TradingLogPrices prices{mf.DatumK, mf.OpenK, mf.HighK, mf.LowK, mf.CloseK, mf.VolumeK};
    ContinouseTradingLogCalculation(se.MSFGContinouseTradingLog, mf, prices,
                                    mf.signalArrays.LongPositionStatus, FromBar, ToBar, marks, SystemName,
                                    services);
}

} // namespace evaluation
