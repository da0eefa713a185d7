#pragma once
// "GO ... for one", "GO ... for all", the walk-forward day loop and the Stop button: which price
// files MainControl analyses and how often.
//
// Only one run goes at a time (run_scope.h): the handlers that start runs call
// refuseWhileRunning() first.
#include "analysis/run/run_scope.h"
#include <QString>

class QuintaroAnalysis;

namespace mainframe {

// The button "GO ... for one": the file HistoricDataFolderVSQT, the ticker and
// HistoricDataFileExtension (the window passes its ticker box's text). A ticker that does not make
// a bare file name is refused.
void cmdGoForOne_Click(QuintaroAnalysis& mf, const QString& ticker);
// "GO ... for one" of the current symbol: the window's ticker box, or TickerName for an object
// without the window. False when a run in progress refused it.
bool goForOneOfCurrentSymbol(QuintaroAnalysis& mf);

// Analyses one file: once, or once per weekday of the walk-forward period when the real
// walk-forward test is on; the end chart date the walk moved is given back afterwards (unless a
// game is on). Nothing when the file list is empty.
void GoForOneMainControl(QuintaroAnalysis& mf, const QString& RefFileToLoad);

// Analyses every listed file in list order; stops after a file when the Stop button's flag is -1
// or the focus list's stop was pressed (the reporter's batchStopRequested). Only the last file's run ranks (a
// batch of one file never ranks); both stop flags are cleared when the loop ends. Nothing when the list is
// empty. The reporter hears which file of how many runs and how the batch ended; a stopped batch
// ends with batchStoppedText on the status line.
void GoForAllMainControl(QuintaroAnalysis& mf);
// "Go For All stopped after file 2 of 5".
QString batchStoppedText(int analysed, int count);
// A batch gone through `done` of `count` files, `skipped` of them left out or not loaded:
// "3 of 3 files analysed", or "1 of 3 files analysed, 2 skipped".
QString batchDoneText(int done, int count, int skipped);

// With RWFTRealWalkForwardTestOnOff on: one MainControl run per day offset 0..(end - start) from
// RollBackTestStartDate, a Saturday moving on by two days and a Sunday by one, each run with
// ALPDNewestDataDateValidationFilterValue and ManualPredictionDateValue set to its day.
// DayCount receives end - start (negative when the end lies before the start); it keeps its value
// when the switch is 0.
// The reporter hears which day of how many runs; Stop ends the loop after the day in work. With End
// Chart Date off (ManualPredictionDateOnOff not 1) every run sees the whole file: the loop says so
// before the first day and again when it ends (after the text of a stop).
void WalkForwardDayLoop(QuintaroAnalysis& mf, double& DayCount);
// "Walk forward test stopped after day 3 of 250".
QString walkForwardStoppedText(int ran, int count);
QString walkForwardWholeFileText();

// The button "Stop": asks the run in progress to stop (a "GO ... for all" after the current file,
// the walk-forward day loop after the current day, a parameter search after the current trial).
// With no run in progress it only says so: the request is not kept for a later run.
void cmdStopProcess_Click(QuintaroAnalysis& mf);
QString nothingToStopText();

} // namespace mainframe
