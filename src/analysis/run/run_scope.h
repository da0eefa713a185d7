#pragma once
// Only one run goes at a time. The status line pumps window events in the middle of a run, so a
// GO button, the Delete key of the file list or a click on the evaluator's result grid can be
// handled while a run or batch is in progress; such a request is refused with a status-line
// message and the running batch goes on untouched. The handlers that start runs call
// refuseWhileRunning() first.
#include <QString>
#include <functional>

class QuintaroAnalysis;

namespace mainframe {

// The status text of a refused request.
QString runRefusedText();

// True while MainControl or a GO operation runs for this analysis object.
bool runInProgress(const QuintaroAnalysis& mf);
// When a run is in progress: shows runRefusedText() and answers true. Otherwise false.
bool refuseWhileRunning(QuintaroAnalysis& mf);

// Told (true) when the first run scope of an analysis object opens and (false) when its last one
// has closed: the analysis window holds its run guard meanwhile. While a run is in progress, one
// set is told (true) at once and the one it replaces (false). An empty function removes it.
void setRunObserver(QuintaroAnalysis& mf, std::function<void(bool running)> observer);

// Marks a run in progress for its lifetime; scopes nest. A Stop belongs to the run it was pressed
// in: the outermost scope clears StopProcessFlag when it opens and when it closes, so a Stop never
// reaches a later run. Every run and every parameter search holds one.
class RunScope {
public:
    explicit RunScope(QuintaroAnalysis& mf);
    ~RunScope();
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    QuintaroAnalysis* mf_;
};

} // namespace mainframe
