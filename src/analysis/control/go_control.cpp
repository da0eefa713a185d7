#include "analysis/control/go_control.h"
#include "analysis/control/file_list_access.h"
#include "analysis/control/main_control.h"
#include "analysis/evaluation/walk_forward_dates.h"
#include "analysis/families/channels/trade_conditions_file.h"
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
    setRunFile(mf, fileName);
    GoForOneMainControl(mf, mf.CurrentPriceFilePath);
}

bool goForOneOfCurrentSymbol(QuintaroAnalysis& mf) {
    if (refuseWhileRunning(mf)) return false;
    // The window runs its ticker box's text; an object without the window has its ticker only.
    if (!mf.reporter().goForOne()) cmdGoForOne_Click(mf, mf.TickerName);
    return true;
}

// MainControl loads aFileName (the caller named it with setRunFile): RefFileToLoad only becomes
// CurrentPriceFilePath, the path the status and error texts name.
void GoForOneMainControl(QuintaroAnalysis& mf, const QString& RefFileToLoad) {
    if (refuseWhileRunning(mf)) return;
    if (fileListCount(mf) == 0) return;
    // A walk-forward range whose date parts form no day would run over the last valid range instead.
    if (mf.RWFTRealWalkForwardTestOnOff == 1) {
        if (const QString problem = evaluation::walkForwardDatesProblem(mf); !problem.isEmpty())
            return mf.Message(problem);
    }
    const RunScope scope(mf);
    mf.CurrentPriceFilePath = RefFileToLoad;
    const bool walks = mf.RWFTRealWalkForwardTestOnOff == 1;
    const vb::DateSerial endChartDate = mf.ManualPredictionDateValue;
    double dayCount = 0;
    WalkForwardDayLoop(mf, dayCount);
    if (dayCount == 0) MainControl(mf);
    // The walk moves the end chart date from day to day: the user's own date comes back, so later
    // runs are not cut at the last walked day. A game on owns the date.
    if (walks && mf.GameOnOff == 0 && mf.ManualPredictionDateValue != endChartDate) {
        mf.ManualPredictionDateValue = endChartDate;
        ChainRun none;
        runChainHook(mf, none, ChainHookId::txtManualPredictionDateValue);
        // The box shows the date as a text, which need not hold the time of day.
        mf.ManualPredictionDateValue = endChartDate;
    }
}

namespace {

// The day offset the loop runs at offset d: a Saturday moves on by two days, a Sunday by one.
int64_t weekdayOffset(vb::DateSerial start, int64_t d) {
    if (vb::weekday(start + static_cast<double>(d)) == kSaturday) d += 2;
    if (vb::weekday(start + static_cast<double>(d)) == kSunday) d += 1;
    return d;
}

int walkForwardDays(vb::DateSerial start, int64_t bound) {
    int count = 0;
    for (int64_t d = 0; d <= bound; ++d) {
        d = weekdayOffset(start, d);
        ++count;
    }
    return count;
}

} // namespace

void WalkForwardDayLoop(QuintaroAnalysis& mf, double& DayCount) {
    if (mf.RWFTRealWalkForwardTestOnOff == 0) return;
    const RunScope scope(mf);
    const vb::DateSerial start = dateOnly(mf.RollBackTestStartDate);
    DayCount = dateOnly(mf.RollBackTestEndDate) - start;
    // Whole days: both dates lost their time of day.
    const auto bound = static_cast<int64_t>(DayCount);
    if (mf.RWFTRealWalkForwardTestOnOff != 1) {
        for (int64_t d = 0; d <= bound; ++d) {
            platform::pumpEvents();
            MainControl(mf);
            if (mf.StopProcessFlag == -1) break;
        }
        return;
    }
    const int count = walkForwardDays(start, bound);
    // Without the end chart date every day's run sees the whole file: said before the first day,
    // not minutes later.
    const bool wholeFile = count > 0 && mf.ManualPredictionDateOnOff != 1;
    if (wholeFile) mf.Message(walkForwardWholeFileText());
    int ran = 0;
    bool stopped = false;
    for (int64_t d = 0; d <= bound; ++d) {
        d = weekdayOffset(start, d);
        const vb::DateSerial day = start + static_cast<double>(d);
        mf.ALPDNewestDataDateValidationFilterValue = day;
        mf.ManualPredictionDateValue = day;
        ChainRun none;
        runChainHook(mf, none, ChainHookId::txtALPDNewestDataDateValidationFilterValue);
        runChainHook(mf, none, ChainHookId::txtManualPredictionDateValue);
        mf.reporter().walkForwardProgress(ran + 1, count, day);
        platform::pumpEvents();
        MainControl(mf);
        ++ran;
        if (mf.StopProcessFlag == -1) {
            stopped = ran < count;
            break;
        }
    }
    if (count == 0) return;
    mf.reporter().walkForwardFinished(ran, count, stopped);
    if (stopped)
        mf.Message(walkForwardStoppedText(ran, count) +
                   (wholeFile ? "\r\n" + walkForwardWholeFileText() : ""));
    else if (wholeFile)
        mf.Message(walkForwardWholeFileText());
}

QString walkForwardStoppedText(int ran, int count) {
    return "Walk forward test stopped after day " + QString::number(ran) + " of " + QString::number(count);
}

QString walkForwardWholeFileText() {
    return QStringLiteral(
        "Walk forward test: End Chart Date is off, so every day's run analysed the whole file "
        "instead of the file up to its day. Tick End Chart Date On Off in Settings 1.");
}

QString batchStoppedText(int analysed, int count) {
    return "Go For All stopped after file " + QString::number(analysed) + " of " + QString::number(count);
}

QString batchDoneText(int done, int count, int skipped) {
    const QString text =
        QString::number(done - skipped) + " of " + QString::number(count) + " files analysed";
    return skipped == 0 ? text : text + ", " + QString::number(skipped) + " skipped";
}

void GoForAllMainControl(QuintaroAnalysis& mf) {
    if (refuseWhileRunning(mf)) return;
    if (fileListCount(mf) == 0) return;
    const RunScope scope(mf);
    struct BatchMark {
        QuintaroAnalysis& mf;
        explicit BatchMark(QuintaroAnalysis& m) : mf(m) { mf.batchRunning = true; }
        ~BatchMark() { mf.batchRunning = false; }
    } batch(mf);
    // The live channel system's position passes from file to file without a rewrite of its file
    // for each: the file gets the batch's last state at the end.
    families::channels::TradeConditionsBatch conditions(mf);
    mf.Message("Go For All");
    mf.reporter().clearBatchStop();
    mf.LastFileFlag = 0;
    const int n = fileListCount(mf);
    int analysed = 0;
    int skipped = 0;
    bool stopped = false;
    for (int i = 1; i <= n; ++i) {
        platform::pumpEvents();
        // The list may have become shorter meanwhile (the folder was changed): the batch ends there.
        if (!selectFileListEntry(mf, i - 1)) break;
        // The listed name is the file to analyse: MainControl loads aFileName. The window's click
        // handler sets the same, but an object without the window has no handler at all.
        const QString fileName = fileListName(mf, i - 1);
        setRunFile(mf, fileName);
        mf.reporter().batchProgress(i, n, fileName);
        MainControl(mf);
        analysed = i;
        if (lastRun(mf).end != RunEnd::Completed) ++skipped;
        if (mf.reporter().batchStopRequested() || mf.StopProcessFlag == -1) {
            stopped = true;
            break;
        }
        if (fileListCount(mf) == i + 1) mf.LastFileFlag = 1;
    }
    conditions.end();
    mf.reporter().batchFinished(analysed, n, stopped, skipped);
    // The last run's "Completed" must not stand for the whole batch.
    if (stopped) mf.Message(batchStoppedText(analysed, n));
    mf.reporter().clearBatchStop();
    mf.StopProcessFlag = 0;
    mf.LastFileFlag = 1;
    if (mf.AutomaticlySaveFocusListResultsIntoExportFileAfterAnalysis == 1) mf.reporter().exportFocusList();
}

QString nothingToStopText() {
    return QStringLiteral("No run in progress - nothing to stop");
}

void cmdStopProcess_Click(QuintaroAnalysis& mf) {
    // A Stop with nothing running would otherwise cut the next batch short.
    if (!runInProgress(mf)) return mf.Message(nothingToStopText());
    mf.StopProcessFlag = -1;
    mf.Message("Process Aborted");
}

} // namespace mainframe
