// One run of the main control chain over a 25,000-day price file with every family switch off and
// the screens' clearing on: the status texts, the loader (a fresh read of the file, or the copy
// back from the buffer when the same file runs again), the filters and the scale values.
#include "analysis/control/main_control.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "bench_support.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

constexpr int kDays = 25000;

QString dataFolder() {
    return bench::folder().path() + "/data/";
}

void writePriceFile(const QString& name) {
    double close = 100;
    bench::writeWeekdayBarsFile(dataFolder() + name, kDays, PriceDigits::AsGiven, [&close](int bar) {
        const int i = bar - 1; // the climb counts from 0
        close += (i % 7 < 4 ? 0.25 : -0.2);
        return PriceBar{close - 0.1, close + 0.5, close - 0.5, close, 100000.0 + i % 977};
    });
}

frmZZMainframe& window() {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    mf.HistoricDataFolderVSQT = dataFolder();
    // The whole history runs through the chain.
    mf.PeriodenToAnalyseOnOff = 0;
    return mf;
}

void BM_MainControlSameFileAgain(benchmark::State& state) {
    frmZZMainframe& mf = window();
    mf.aFileName = "A.csv";
    mainframe::MainControl(mf);
    for (auto _ : state) {
        mainframe::MainControl(mf);
        benchmark::DoNotOptimize(mf.HighestCloseK);
    }
    if (mf.AnalysisCompleteFlag != -1 || mf.PeriodenCounter != kDays) state.SkipWithError("run incomplete");
}
BENCHMARK(BM_MainControlSameFileAgain)->Unit(benchmark::kMillisecond);

void BM_MainControlFileRead(benchmark::State& state) {
    frmZZMainframe& mf = window();
    bool first = true;
    for (auto _ : state) {
        // Two files in turn: each run reads its file.
        mf.aFileName = first ? "A.csv" : "B.csv";
        first = !first;
        mainframe::MainControl(mf);
        benchmark::DoNotOptimize(mf.HighestCloseK);
    }
    if (mf.AnalysisCompleteFlag != -1 || mf.PeriodenCounter != kDays) state.SkipWithError("run incomplete");
}
BENCHMARK(BM_MainControlFileRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWindowBenchmarks(argc, argv, [] {
        QDir().mkpath(dataFolder());
        writePriceFile("A.csv");
        writePriceFile("B.csv");
    });
}
