#include "analysis/evaluator/evaluator_activation.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/evaluator/zz_frm_filter.h"
#include "analysis/profile/profile_activation.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/forms.h"

namespace evaluator {

QString profileLoadQuestion(int tradeLogRows) {
    return "The walk-forward trade log holds " + QString::number(tradeLogRows) +
           " rows. The loaded profile closes the signal evaluator, which discards them. Discard the "
           "trade log?";
}

void joinProfileActivation() {
    profile::ProfileActivation& activation = profile::profileActivation();
    activation.LoadFilterProfileAutomaticCalc = [](QuintaroAnalysis& mf) {
        Forms::get<zzFrmFilter>().LoadFilterProfileAutomaticCalc(mf.BeforSignalEvaluatorFilterProfile);
    };
    activation.addSettingsWindow("frmZZSignalEvaluator", [] {
        frmZZSignalEvaluator* se = loadSignalEvaluator(QuintaroAnalysis::programAnalysis());
        if (!se) return; // unloaded while it was made: nothing to refresh
        {
            // The refresh lets events through: a Close All meanwhile unloads the window once the
            // refresh has returned (a task of its own, when one runs, holds it already).
            const platform::RunGuard::Scope refreshing(se->guard);
            se->SignalEvaluatorSetting1MainControl();
        }
        // Closed during its refresh: nothing left to ask.
        if (!Forms::isLoaded<frmZZSignalEvaluator>()) return;
        se->update();
        // A trader's walk-forward history is not thrown away without a word: kept, the window
        // stays loaded with its rows and shows the loaded settings.
        if (!se->mayDiscardTradeLog(profileLoadQuestion(se->MSFGRWFTLog.rows() - 1))) return;
        Forms::unload<frmZZSignalEvaluator>();
    });
}

} // namespace evaluator
