// Saving and loading the whole analysis setting profile: 765 entries, the status texts, the message
// log's lines of every look-up and the activation chain, with the service window loaded.
#include "analysis/profile/profile_reader.h"
#include "analysis/profile/profile_writer.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "bench_support.h"
#include "common/frm_cc.h"
#include "platform/files.h"
#include "platform/forms.h"
#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_SaveProfile(benchmark::State& state) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    const QString path = bench::folder().path() + "/saved.csv";
    for (auto _ : state)
        benchmark::DoNotOptimize(writeAnalysisProfile(mf, path));
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMillisecond);

void BM_LoadProfile(benchmark::State& state) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    const QString path = bench::folder().path() + "/loaded.csv";
    writeAnalysisProfile(mf, path);
    for (auto _ : state) {
        ReadSettingsQuintaroMainControl(mf, path);
        benchmark::DoNotOptimize(mf.PeriodenToAnalyse);
    }
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::setProgramFolder(bench::folder().path());
    Forms::get<frmCC>();
    bench::runBenchmarksAndCloseWindows(argc, argv);
    return 0;
}
