// Saving and loading the whole analysis setting profile: 765 entries, the status texts, the message
// log's lines of every look-up and the activation chain, with the service window loaded.
#include "analysis/profile/profile_reader.h"
#include "analysis/profile/profile_writer.h"
#include "analysis/run/frm_zz_mainframe.h"
#include "common/frm_cc.h"
#include "platform/files.h"
#include "platform/forms.h"
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

void BM_SaveProfile(benchmark::State& state) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    const QString path = folder().path() + "/saved.csv";
    for (auto _ : state)
        benchmark::DoNotOptimize(writeAnalysisProfile(mf, path));
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMillisecond);

void BM_LoadProfile(benchmark::State& state) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    const QString path = folder().path() + "/loaded.csv";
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
    platform::setProgramFolder(folder().path());
    Forms::get<frmCC>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Forms::destroyAll();
    return 0;
}
