#include "analysis/run/run_scope.h"
#include "analysis/run/quintaro_analysis.h"

namespace mainframe {

QString runRefusedText() {
    return "Analysis in progress - request refused. Wait until the run has completed or press Stop.";
}

bool runInProgress(const QuintaroAnalysis& mf) {
    return mf.runDepth > 0;
}

bool refuseWhileRunning(QuintaroAnalysis& mf) {
    if (!runInProgress(mf)) return false;
    mf.Message(runRefusedText());
    return true;
}

RunScope::RunScope(QuintaroAnalysis& mf) : mf_(&mf) {
    if (mf_->runDepth++ == 0) mf_->StopProcessFlag = 0;
}

RunScope::~RunScope() {
    if (--mf_->runDepth == 0) mf_->StopProcessFlag = 0;
}

} // namespace mainframe
