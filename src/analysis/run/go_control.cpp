/*
 * Controls analysis runs for one price file, for every listed file, and across the days of a
 * walk-forward span, and it refuses a new run while one is active on the same window. RunScope
 * objects count the runs in progress per window in a static map. runInProgress reads that map, and
 * refuseWhileRunning reports the refusal on the status line. Go-for-one checks the ticker's file
 * name, then runs either the day loop or a single MainControl. Go-for-all selects each entry in
 * turn and stops when either stop flag reads -1.
 */
#include "analysis/run/go_control.h"
#include "analysis/evaluator/frm_zz_focus_list.h"
#include "analysis/run/file_list_access.h"
#include "analysis/run/frm_zz_mainframe.h"
#include "analysis/run/main_control.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QHash>
#include <QLineEdit>
#include <cmath>

namespace mainframe {

namespace {

// Runs in progress per analysis window (nested scopes counted).
QHash<const frmZZMainframe*, int>& runDepth() {
    // Keyed by window address. Entries are removed when they drop to zero, so value() with default
    // 0 means the window is idle.
    static QHash<const frmZZMainframe*, int> depth;
    return depth;
}

vb::DateSerial dateOnly(vb::DateSerial date) {
    // Dropping the fraction removes the time of day, e.g. 45000.75 becomes 45000.
    return std::trunc(date);
}

// Compared with the result of vb::weekday in the day loop.
constexpr int kSunday = 1;
constexpr int kSaturday = 7;

} // namespace

QString runRefusedText() {
    return "Analysis in progress - request refused. Wait until the run has completed or press Stop.";
}

bool runInProgress(const frmZZMainframe& mf) {
    return runDepth().value(&mf, 0) > 0;
}

bool refuseWhileRunning(frmZZMainframe& mf) {
    if (!runInProgress(mf)) return false;
    mf.Message(runRefusedText());
    return true;
}

RunScope::RunScope(const frmZZMainframe& mf) : mf_(&mf) {
    // operator[] inserts 0 for a window not yet counted, and the increment then makes it 1.
    ++runDepth()[mf_];
}

RunScope::~RunScope() {
    auto it = runDepth().find(mf_);
    // Removing the entry at zero keeps runInProgress false for the window.
    if (it != runDepth().end() && --it.value() <= 0) runDepth().erase(it);
}

void cmdGoForOne_Click(frmZZMainframe& mf) {
    // Falls back to TickerName when the ticker box does not exist.
    cmdGoForOne_Click(mf, mf.txtTickerName ? mf.txtTickerName->text() : mf.TickerName);
}

void cmdGoForOne_Click(frmZZMainframe& mf, const QString& ticker) {
    if (refuseWhileRunning(mf)) return;
    // E.g. ticker "ABC" with extension ".csv" gives "ABC.csv". The name is checked before it is
    // joined to the folder.
    const QString fileName = ticker + mf.HistoricDataFileExtension;
    if (!isBareFileName(fileName)) {
        mf.Message(refusedFileNameText(fileName));
        return;
    }
    GoForOneMainControl(mf, mf.HistoricDataFolderVSQT + fileName);
}

void GoForOneMainControl(frmZZMainframe& mf, const QString& RefFileToLoad) {
    if (refuseWhileRunning(mf)) return;
    // An empty list stops the run, even though the path does not come from the list.
    if (fileListCount(mf) == 0) return;
    const RunScope scope(mf);
    mf.CurrentPriceFilePath = RefFileToLoad;
    double dayCount = 0;
    WalkForwardDayLoop(mf, dayCount);
    // dayCount stays 0 when walk-forward is off, and a single MainControl run is then done here.
    if (dayCount == 0) MainControl(mf);
}

void WalkForwardDayLoop(frmZZMainframe& mf, double& DayCount) {
    // Off returns without setting DayCount.
    if (mf.RWFTRealWalkForwardTestOnOff == 0) return;
    // Nested inside the caller's scope, so the window's count is 2 during the loop.
    const RunScope scope(mf);
    const vb::DateSerial start = dateOnly(mf.RollBackTestStartDate);
    DayCount = dateOnly(mf.RollBackTestEndDate) - start;
    // Whole days: both dates lost their time of day.
    const auto bound = static_cast<int64_t>(DayCount);
    // Both end dates are included. E.g. a Monday start and Friday end give DayCount 4 and five
    // runs for d = 0..4.
    for (int64_t d = 0; d <= bound; ++d) {
        if (mf.RWFTRealWalkForwardTestOnOff == 1) {
            // The Saturday check comes first, so a Saturday moves to Monday (+2) and the Sunday
            // check then fails. A Sunday alone moves +1. The loop's ++d continues from the shifted
            // day.
            if (vb::weekday(start + static_cast<double>(d)) == kSaturday) d += 2;
            if (vb::weekday(start + static_cast<double>(d)) == kSunday) d += 1;
            const vb::DateSerial day = start + static_cast<double>(d);
            // Both date fields take the same day, then the chain hooks for those two fields run
            // with an empty ChainRun.
            mf.ALPDNewestDataDateValidationFilterValue = day;
            mf.ManualPredictionDateValue = day;
            ChainRun none;
            runChainHook(mf, none, ChainHookId::txtALPDNewestDataDateValidationFilterValue);
            runChainHook(mf, none, ChainHookId::txtManualPredictionDateValue);
        }
        // Window events are handled between days.
        platform::pumpEvents();
        MainControl(mf);
    }
}

void GoForAllMainControl(frmZZMainframe& mf) {
    if (refuseWhileRunning(mf)) return;
    if (fileListCount(mf) == 0) return;
    const RunScope scope(mf);
    mf.Message("Go For All");
    // The focus list may be unloaded while events are pumped: look it up at every use.
    focusListOf(mf).StopProcessFocusForm = 0;
    // Stays 0 while the batch runs, except before the final entry's run.
    mf.LastFileFlag = 0;
    // Indexes in the loop run 1..n, and entry i - 1 is used.
    const int n = fileListCount(mf);
    for (int i = 1; i <= n; ++i) {
        platform::pumpEvents();
        // The list may have become shorter meanwhile (the folder was changed): the batch ends there.
        if (!selectFileListEntry(mf, i - 1)) break;
        mf.CurrentPriceFilePath = mf.HistoricDataFolderVSQT + fileListName(mf, i - 1);
        MainControl(mf);
        // Checked after each file. cmdStopProcess_Click or the focus list sets -1, and the file in
        // progress still completes.
        if (focusListOf(mf).StopProcessFocusForm == -1 || mf.StopProcessFlag == -1) break;
        // When the count equals i + 1, the next entry is the last one. E.g. n = 3: after i = 2 the
        // flag becomes 1 for the third run.
        if (fileListCount(mf) == i + 1) mf.LastFileFlag = 1;
    }
    // Both stop flags are cleared and LastFileFlag returns to 1, so the next run starts from the
    // default state.
    focusListOf(mf).StopProcessFocusForm = 0;
    mf.StopProcessFlag = 0;
    mf.LastFileFlag = 1;
    if (mf.AutomaticlySaveFocusListResultsIntoExportFileAfterAnalysis == 1)
        focusListOf(mf).cmdExportFocusList_Click();
}

void cmdStopProcess_Click(frmZZMainframe& mf) {
    // Sets the flag only. A batch sees it after the current MainControl returns.
    mf.StopProcessFlag = -1;
    mf.Message("Process Aborted");
}

void ExecuteGoForAllOnStartUp(frmZZMainframe& mf) {
    if (mf.ExecuteGoForAllOnOff == 0) return;
    // The window is shown before the batch starts, so the run happens with the window visible.
    mf.show();
    GoForAllMainControl(mf);
}

} // namespace mainframe
