#include "analysis/evaluator/evaluator_activation.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/evaluator/zz_frm_filter.h"
#include "analysis/profile/profile_activation.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/forms.h"

namespace evaluator {

void joinProfileActivation() {
    profile::ProfileActivation& activation = profile::profileActivation();
    activation.LoadFilterProfileAutomaticCalc = [](QuintaroAnalysis& mf) {
        Forms::get<zzFrmFilter>().LoadFilterProfileAutomaticCalc(mf.BeforSignalEvaluatorFilterProfile);
    };
    activation.addSettingsWindow("frmZZSignalEvaluator", [] {
        frmZZSignalEvaluator& se = signalEvaluatorOf(QuintaroAnalysis::programAnalysis());
        se.SignalEvaluatorSetting1MainControl();
        se.update();
        Forms::unload<frmZZSignalEvaluator>();
    });
}

} // namespace evaluator
