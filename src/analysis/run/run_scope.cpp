#include "analysis/run/run_scope.h"
#include "analysis/run/quintaro_analysis.h"
#include <map>

namespace mainframe {
namespace {
struct RunObserver {
    std::function<void(bool)> observer;
    int scopes = 0;
};
std::map<const QuintaroAnalysis*, RunObserver>& runObservers() {
    static std::map<const QuintaroAnalysis*, RunObserver> observers;
    return observers;
}
} // namespace

void setRunObserver(const QuintaroAnalysis& mf, std::function<void(bool running)> observer) {
    if (observer)
        runObservers()[&mf] = RunObserver{std::move(observer), 0};
    else
        runObservers().erase(&mf);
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
    auto it = runObservers().find(mf_);
    if (it != runObservers().end() && it->second.scopes++ == 0) it->second.observer(true);
}

RunScope::~RunScope() {
    if (--mf_->runDepth == 0) mf_->StopProcessFlag = 0;
    auto it = runObservers().find(mf_);
    if (it != runObservers().end() && --it->second.scopes == 0) {
        // The observer may close the window: it is called last.
        const std::function<void(bool)> observer = it->second.observer;
        observer(false);
    }
}

} // namespace mainframe
