// Reading a whole setting profile of 765 key / value pairs, one look-up per key, as a profile
// reader does: every look-up logs its lines and beeps.
#include "bench_support.h"
#include "common/central_calculation.h"
#include "common/frm_cc.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr int kPairs = 765;

// Dir is declared before path, so the temporary folder exists when path is built from it; the
// folder and file go away when Profile is destroyed.
struct Profile {
    QTemporaryDir dir;
    QString path = dir.path() + "/AnalysisProfile.csv";
    QStringList keys;
    Profile() {
        QByteArray out;
        for (int i = 0; i < kPairs; ++i) {
            keys << QString("SettingNumber%1OnOff").arg(i);
            // Each pair takes two CRLF lines, the key then its value, 765 pairs giving 1,530
            // lines.
            out += keys.last().toLatin1() + "\r\n" + vb::str(i * 1.5).toLatin1() + "\r\n";
        }
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(out);
    }
};

void BM_ReadProfileByPath(benchmark::State& state) {
    // Static, so the file is written once, on the first run, outside the timing.
    static Profile p;
    std::vector<double> values(kPairs);
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i)
            centralCalculation().ReadSettingsFromFile(p.keys[i], values[i], p.path);
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_ReadProfileByPath)->Unit(benchmark::kMillisecond);

void BM_ReadProfileBySnapshot(benchmark::State& state) {
    static Profile p;
    std::vector<double> values(kPairs);
    for (auto _ : state) {
        // The snapshot is built inside the timed loop, so reading the file once counts in every
        // pass along with the 765 look-ups.
        SettingsFileSnapshot snapshot(p.path);
        for (int i = 0; i < kPairs; ++i)
            centralCalculation().ReadSettingsFromFile(p.keys[i], values[i], snapshot);
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_ReadProfileBySnapshot)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets QApplication start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Forms::get<frmCC>();
    bench::runBenchmarksAndCloseWindows(argc, argv);
    return 0;
}
