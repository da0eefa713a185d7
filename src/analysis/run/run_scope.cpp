#include "analysis/run/run_scope.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/files.h"
#include <functional>
#include <utility>

namespace mainframe {
namespace {
// The analysis object's run observer and how many of its run scopes are open, counted whether an
// observer is set or not.
struct RunObserver {
    std::function<void(bool)> observer;
    int scopes = 0;
};
RunObserver& runObserver(QuintaroAnalysis& mf) {
    return mf.workspace().part<RunObserver>();
}
} // namespace

void setRunObserver(QuintaroAnalysis& mf, std::function<void(bool running)> observer) {
    RunObserver& run = runObserver(mf);
    // While a run is in progress, the observer replaced learns that it no longer watches it, and the
    // one set learns of the run now and of its end when it comes.
    const std::function<void(bool)> replaced = std::exchange(run.observer, std::move(observer));
    if (run.scopes == 0) return;
    if (replaced) replaced(false);
    if (run.observer) run.observer(true);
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
    if (run.scopes++ == 0 && run.observer) run.observer(true);
}

RunScope::~RunScope() {
    if (--mf_->runDepth == 0) {
        mf_->StopProcessFlag = 0;
        mf_->releaseEvaluatorsKeptForRun();
        // Result files stay open from line to line of a run, not beyond it.
        mf_->workspace().part<platform::AppendedFiles>().close();
    }
    RunObserver& run = runObserver(*mf_);
    if (--run.scopes == 0 && run.observer) {
        // The observer may close the window: it is called last, from a copy.
        const std::function<void(bool)> observer = run.observer;
        observer(false);
    }
}

} // namespace mainframe
