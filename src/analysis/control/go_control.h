#pragma once
// "GO ... for one", "GO ... for all", the walk-forward day loop and the Stop button: which price
// files MainControl analyses and how often.
//
// Only one run goes at a time. The status line pumps window events in the middle of a run, so a
// GO button, the Delete key of the file list or a click on the evaluator's result grid can be
// handled while a run or batch is in progress; such a request is refused with a status-line
// message and the running batch goes on untouched. The handlers that start runs call
// refuseWhileRunning() first.
#include <QString>

class QuintaroAnalysis;

namespace mainframe {

// The status text of a refused request.
QString runRefusedText();

// True while MainControl or a GO operation runs for this window.
bool runInProgress(const QuintaroAnalysis& mf);
// When a run is in progress: shows runRefusedText() and answers true. Otherwise false.
bool refuseWhileRunning(QuintaroAnalysis& mf);

// Marks a run in progress for its lifetime; scopes nest.
class RunScope {
public:
    explicit RunScope(QuintaroAnalysis& mf);
    ~RunScope();
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    QuintaroAnalysis* mf_;
};

// The button "GO ... for one": the file HistoricDataFolderVSQT, the ticker and
// HistoricDataFileExtension (the window passes its ticker box's text). A ticker that does not make
// a bare file name is refused.
void cmdGoForOne_Click(QuintaroAnalysis& mf, const QString& ticker);

// Analyses one file: once, or once per weekday of the walk-forward period when the real
// walk-forward test is on. Nothing when the file list is empty.
void GoForOneMainControl(QuintaroAnalysis& mf, const QString& RefFileToLoad);

// Analyses every listed file in list order; stops after a file when the Stop button's flag is -1
// or the focus list's stop was pressed (the reporter's batchStopRequested). Only the last file's run ranks (a batch of one file
// never ranks); both stop flags are cleared when the loop ends. Nothing when the list is empty.
void GoForAllMainControl(QuintaroAnalysis& mf);

// With RWFTRealWalkForwardTestOnOff on: one MainControl run per day offset 0..(end - start) from
// RollBackTestStartDate, a Saturday moving on by two days and a Sunday by one, each run with
// ALPDNewestDataDateValidationFilterValue and ManualPredictionDateValue set to its day.
// DayCount receives end - start (negative when the end lies before the start); it keeps its value
// when the switch is 0.
void WalkForwardDayLoop(QuintaroAnalysis& mf, double& DayCount);

// The button "Stop": asks a running "GO ... for all" to stop after the current file.
void cmdStopProcess_Click(QuintaroAnalysis& mf);

} // namespace mainframe
