// The real walk-forward test's day loop: "GO ... for one" over ten years of weekdays (2,600 runs of
// the main control chain) of a 5,000-day price file, with the simple moving-average systems on and
// drawing on, once with the default 300 days analysed per run and once with the whole history up to
// each day. The walk-forward step's own share is measured apart: the daily analysis and the step
// over a result grid of five systems.
#include "analysis/control/go_control.h"
#include "analysis/control/main_control.h"
#include "analysis/evaluation/daily_analysis.h"
#include "analysis/evaluation/result_rows.h"
#include "analysis/evaluation/walk_forward_control.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "bench_support.h"
#include "platform/flex_grid.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int kDays = 5000;
constexpr int kLoopStart = 2401; // the loop covers the newest 2,600 weekdays

QString dataFolder() {
    return bench::folder().path() + "/data/";
}

// The file's first day.
const vb::DateSerial kFirstDay = vb::dateSerial(1990, 1, 1);

// Day n (from 1) of the file.
vb::DateSerial weekdayNumber(int n) {
    return nthWeekday(kFirstDay, n);
}

// Closes that swing around a slow rise, so the average systems trade now and then.
void writePriceFile(const QString& name) {
    bench::writeWeekdayBarsFile(
        dataFolder() + name, kDays, PriceDigits::Cents,
        [](int i) {
            const double close = 100 + 8 * std::sin(i / 6.0) + 3 * std::sin(i / 2.3) + 0.01 * i;
            const double open = close - 0.4 * std::sin(i * 1.7);
            return PriceBar{open, close + 1, close - 1, close, 100000.0 + i % 977};
        },
        "BENCH", kFirstDay);
}

frmZZMainframe& window() {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    mf.HistoricDataFolderVSQT = dataFolder();
    mf.fileListerBox.setPath(dataFolder());
    mf.aFileName = "BENCH.csv";
    mf.SMAStaticTradingSystemOnOff = 1;
    mf.ManualPredictionDateOnOff = 1;
    mf.RWFTRealWalkForwardTestOnOff = 1;
    mf.RWFTClearAccountBalanceIntervall = "Month";
    mf.RowsToScanForSignalsUserValue = 5;
    mf.RollBackTestStartDate = weekdayNumber(kLoopStart);
    mf.RollBackTestEndDate = weekdayNumber(kDays);
    return mf;
}

void dayLoop(benchmark::State& state, bool wholeHistory) {
    // A fresh window: no trade log or held position from an earlier benchmark.
    Forms::destroyAll();
    frmZZMainframe& mf = window();
    mf.PeriodenToAnalyseOnOff = wholeHistory ? 0 : 1;
    int runs = 0;
    const auto count = QObject::connect(&mf, &frmZZMainframe::messageShown, [&runs](const QString& text) {
        if (text == QLatin1String("Real Walk Forward Test calculation ...")) ++runs;
    });
    for (auto _ : state) {
        runs = 0;
        mainframe::GoForOneMainControl(mf, dataFolder() + "BENCH.csv");
    }
    QObject::disconnect(count);
    frmZZSignalEvaluator& se = signalEvaluatorOf(mf);
    state.counters["runs"] = runs;
    state.counters["tradeLogRows"] = se.MSFGRWFTLog.rows() - 1;
    if (runs != kDays - kLoopStart + 1) state.SkipWithError("the loop did not run every weekday");
}

void BM_WalkForwardDayLoop300DaysPerRun(benchmark::State& state) {
    dayLoop(state, false);
}
BENCHMARK(BM_WalkForwardDayLoop300DaysPerRun)->Unit(benchmark::kSecond)->Iterations(1);

void BM_WalkForwardDayLoopWholeHistory(benchmark::State& state) {
    dayLoop(state, true);
}
BENCHMARK(BM_WalkForwardDayLoopWholeHistory)->Unit(benchmark::kSecond)->Iterations(1);

// The chain's tail alone on a day without signals: exit check, copy of five rows, conclusion and
// the walk-forward step with its transfer check.
void BM_DailyAnalysisAndWalkForwardStep(benchmark::State& state) {
    frmZZMainframe& mf = window();
    frmZZSignalEvaluator& se = signalEvaluatorOf(mf);
    mainframe::MainControl(mf);
    FlexGrid& results = se.MSFGSignalEvaluator;
    results.setRows(1);
    const evaluation::BacktestStatistics stats;
    for (int i = 0; i < 5; ++i)
        evaluation::WriteBacktestResultRow(0, results, stats,
                                           {mf.aFileName, QString("Sys%1").arg(i), "20030101", "", ""});
    for (auto _ : state) {
        mainframe::ChainRun run;
        evaluation::CurrentLongPositionExitCheckStep(mf, run);
        evaluation::ReadPossibilitesFromEvaluatorStep(mf, run);
        evaluation::LongPositionConclusionStep(mf, run);
        evaluation::RealWalkForwardTestStep(mf, run);
        benchmark::DoNotOptimize(run.concludedRow);
    }
}
BENCHMARK(BM_DailyAnalysisAndWalkForwardStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWindowBenchmarks(argc, argv, [] {
        QDir().mkpath(dataFolder());
        writePriceFile("BENCH.csv");
    });
}
