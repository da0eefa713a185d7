#include "analysis/control/go_control.h"
#include "analysis/evaluation/walk_forward_dates.h"
#include "analysis/control/file_list_access.h"
#include "analysis/control/main_control.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <cmath>

namespace mainframe {

namespace {

vb::DateSerial dateOnly(vb::DateSerial date) {
    return std::trunc(date);
}

constexpr int kSunday = 1;
constexpr int kSaturday = 7;

} // namespace

void cmdGoForOne_Click(QuintaroAnalysis& mf, const QString& ticker) {
    if (refuseWhileRunning(mf)) return;
    const QString fileName = ticker + mf.HistoricDataFileExtension;
    if (!isBareFileName(fileName)) {
        mf.Message(refusedFileNameText(fileName));
        return;
    }
    GoForOneMainControl(mf, mf.HistoricDataFolderVSQT + fileName);
}

void GoForOneMainControl(QuintaroAnalysis& mf, const QString& RefFileToLoad) {
    if (refuseWhileRunning(mf)) return;
    if (fileListCount(mf) == 0) return;
    // A walk-forward range whose date parts form no day would run over the last valid range instead.
    if (mf.RWFTRealWalkForwardTestOnOff == 1) {
        if (const QString problem = evaluation::walkForwardDatesProblem(mf); !problem.isEmpty()) return mf.Message(problem);
    }
    const RunScope scope(mf);
    mf.CurrentPriceFilePath = RefFileToLoad;
    double dayCount = 0;
    WalkForwardDayLoop(mf, dayCount);
    if (dayCount == 0) MainControl(mf);
}

void WalkForwardDayLoop(QuintaroAnalysis& mf, double& DayCount) {
    if (mf.RWFTRealWalkForwardTestOnOff == 0) return;
    const RunScope scope(mf);
    const vb::DateSerial start = dateOnly(mf.RollBackTestStartDate);
    DayCount = dateOnly(mf.RollBackTestEndDate) - start;
    // Whole days: both dates lost their time of day.
    const auto bound = static_cast<int64_t>(DayCount);
    for (int64_t d = 0; d <= bound; ++d) {
        if (mf.RWFTRealWalkForwardTestOnOff == 1) {
            if (vb::weekday(start + static_cast<double>(d)) == kSaturday) d += 2;
            if (vb::weekday(start + static_cast<double>(d)) == kSunday) d += 1;
            const vb::DateSerial day = start + static_cast<double>(d);
            mf.ALPDNewestDataDateValidationFilterValue = day;
            mf.ManualPredictionDateValue = day;
            ChainRun none;
            runChainHook(mf, none, ChainHookId::txtALPDNewestDataDateValidationFilterValue);
            runChainHook(mf, none, ChainHookId::txtManualPredictionDateValue);
        }
        platform::pumpEvents();
        MainControl(mf);
    }
}

QString batchStoppedText(int analysed, int count) {
    return "Go For All stopped after file " + QString::number(analysed) + " of " + QString::number(count);
}

void GoForAllMainControl(QuintaroAnalysis& mf) {
    if (refuseWhileRunning(mf)) return;
    if (fileListCount(mf) == 0) return;
    const RunScope scope(mf);
    mf.Message("Go For All");
    mf.reporter().clearBatchStop();
    mf.LastFileFlag = 0;
    const int n = fileListCount(mf);
    int analysed = 0;
    bool stopped = false;
    for (int i = 1; i <= n; ++i) {
        platform::pumpEvents();
        // The list may have become shorter meanwhile (the folder was changed): the batch ends there.
        if (!selectFileListEntry(mf, i - 1)) break;
        const QString fileName = fileListName(mf, i - 1);
        mf.CurrentPriceFilePath = mf.HistoricDataFolderVSQT + fileName;
        mf.reporter().batchProgress(i, n, fileName);
        MainControl(mf);
        analysed = i;
        if (mf.reporter().batchStopRequested() || mf.StopProcessFlag == -1) {
            stopped = true;
            break;
        }
        if (fileListCount(mf) == i + 1) mf.LastFileFlag = 1;
    }
    mf.reporter().batchFinished(analysed, n, stopped);
    // The last run's "Completed" must not stand for the whole batch.
    if (stopped) mf.Message(batchStoppedText(analysed, n));
    mf.reporter().clearBatchStop();
    mf.StopProcessFlag = 0;
    mf.LastFileFlag = 1;
    if (mf.AutomaticlySaveFocusListResultsIntoExportFileAfterAnalysis == 1) mf.reporter().exportFocusList();
}

void cmdStopProcess_Click(QuintaroAnalysis& mf) {
    mf.StopProcessFlag = -1;
    mf.Message("Process Aborted");
}

} // namespace mainframe
