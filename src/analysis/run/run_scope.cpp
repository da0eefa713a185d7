#include "analysis/run/run_scope.h"
#include "analysis/run/quintaro_analysis.h"
#include <functional>

namespace mainframe {
namespace {
// The analysis object's run observer and how many of its run scopes are open while one is set.
struct RunObserver {
    std::function<void(bool)> observer;
    int scopes = 0;
};
RunObserver& runObserver(QuintaroAnalysis& mf) {
    return mf.workspace().part<RunObserver>();
}
} // namespace

void setRunObserver(QuintaroAnalysis& mf, std::function<void(bool running)> observer) {
    runObserver(mf) = RunObserver{std::move(observer), 0};
}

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
    RunObserver& run = runObserver(*mf_);
    if (run.observer && run.scopes++ == 0) run.observer(true);
}

RunScope::~RunScope() {
    if (--mf_->runDepth == 0) {
        mf_->StopProcessFlag = 0;
        mf_->releaseEvaluatorsKeptForRun();
    }
    RunObserver& run = runObserver(*mf_);
    if (run.observer && --run.scopes == 0) {
        // The observer may close the window: it is called last, from a copy.
        const std::function<void(bool)> observer = run.observer;
        observer(false);
    }
}

} // namespace mainframe
