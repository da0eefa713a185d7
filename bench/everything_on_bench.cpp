// The analysis with every family switched on: the switches come from the settings variables table
// (family_switches.h), so a family added to the table is measured here without an edit.
//
//   BM_GoForAll100Files/EverythingOn, /Defaults: "GO ... for all" over 100 price files of 2,500
//     days with the default cut (the newest 300 days), every family switch on or the start-up
//     defaults; the counter per_file is the time per file. Steady state: one batch before the
//     measured ones.
//   BM_WholeAnalysis25000/EverythingOn/SystemDrawingOn, /SystemDrawingOff: whole runs of the main
//     control chain over a 25,000-day file (its whole history), with and without the systems'
//     marks and equity lines. Steady state: one run before the measured ones.
//   Every run ends with the four screens' pictures as the window shows them: drawing that a screen
//   holds back until it is shown is measured too.
//   BM_FirstRunAfterStart/SystemDrawingOn, /SystemDrawingOff: the first run of a program just
//     started: each sample is a process of its own (this program, started again) that opens the
//     analysis window, switches everything on and runs the 25,000-day file once; that run is the
//     time. The process then runs the file five times more: steady_ms is their median, and
//     peak_rss_MB the process's peak memory (getrusage) after all six runs.
//   BM_Family/<family>/Indicator, /Systems, /All: the 25,000-day whole analysis with only that
//     family's switches of its indicator, of its systems, or all of them on, the systems' drawing
//     off (result_rows: the systems that ran); BM_Family/(no family) is the chain with every family
//     switch off.
#include "analysis/control/go_control.h"
#include "analysis/control/main_control.h"
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/run/family_switches.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "bench_support.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kBatchFiles = 100;
constexpr int kBatchDays = 2500;
constexpr int kLongDays = 25000;
constexpr const char* kChildFlag = "--first-run-after-start";

QString batchFolder() {
    return bench::folder().path() + "/batch/";
}
QString longFolder() {
    return bench::folder().path() + "/long/";
}

// Weekday bars of a random walk with swings (a generator of its own per file), so that every
// file's systems trade now and then. Prices in cents, volumes that change from day to day.
void writeRandomWalkFile(const QString& path, int days, uint32_t seed) {
    uint32_t state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / double(1u << 24);
    };
    double close = 40 + 20 * next();
    bench::writeWeekdayBarsFile(path, days, [&](int i) {
        const double drift = 0.35 * std::sin(i / 17.0) + 0.2 * std::sin(i / 5.3);
        close = std::max(1.0, close + drift + (next() - 0.5) * 1.2);
        const double open = std::max(0.5, close + (next() - 0.5) * 0.8);
        const double high = std::max(open, close) + next() * 0.6;
        const double low = std::max(0.1, std::min(open, close) - next() * 0.6);
        QByteArray fields;
        for (double v : {open, high, low, close})
            fields += "," + vb::cstr(vb::roundHalfEven(v, 2)).toLatin1();
        return fields + "," + vb::cstr(1000 + std::floor(next() * 90000)).toLatin1();
    });
}

void writePriceFiles() {
    for (int f = 0; f < kBatchFiles; ++f)
        writeRandomWalkFile(batchFolder() + QString("F%1.csv").arg(f, 3, 10, QChar('0')), kBatchDays,
                            static_cast<uint32_t>(1000 + 7 * f));
    writeRandomWalkFile(longFolder() + "A.csv", kLongDays, 41);
}

double peakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// The analysis window with the start-up defaults, then `setup`.
template <class Setup> frmZZMainframe& windowWith(Setup setup) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    mf.DefaultValuesVariableCalculation();
    setup(mf);
    return mf;
}

// The four screens' pictures as the window shows them after a run.
void showScreens(frmZZMainframe& mf) {
    for (const PictureBox* screen :
         {&mf.ScreenMain, &mf.ScreenVolume, &mf.ScreenIndicator, &mf.ScreenIndicator2})
        benchmark::DoNotOptimize(screen->image().constBits());
}

// The 25,000-day file of `folder`, its whole history; the systems' marks and equity lines as
// `systemDrawing`.
void wholeLongFile(frmZZMainframe& mf, const QString& folder, bool systemDrawing) {
    mf.HistoricDataFolderVSQT = folder;
    mf.aFileName = "A.csv";
    mf.PeriodenToAnalyseOnOff = 0;
    mf.DrawStaticTradingSignalsOnOff = systemDrawing ? 1 : 0;
    mf.DrawEquityLineOnOff = systemDrawing ? 1 : 0;
}

// Whole runs of the main control chain with the switches as they stand, after one run that is not
// measured (the steady state: the first run after start has a benchmark of its own); an error
// when a run does not complete over the whole file.
void runWholeAnalysis(benchmark::State& state, frmZZMainframe& mf) {
    mainframe::MainControl(mf);
    showScreens(mf);
    for (auto _ : state) {
        mf.RuleOfEightTimePeriode = 64; // the rule-of-eight study moves its period in every run
        mainframe::MainControl(mf);
        showScreens(mf);
    }
    if (mf.AnalysisCompleteFlag != -1 || mf.PeriodenCounter != kLongDays)
        state.SkipWithError("run incomplete");
}

void BM_GoForAll100Files(benchmark::State& state, bool everythingOn) {
    frmZZMainframe& mf = windowWith([everythingOn](frmZZMainframe& w) {
        w.HistoricDataFolderVSQT = batchFolder();
        w.fileListerBox.setPath(batchFolder());
        if (everythingOn) mainframe::setEveryFamilySwitch(w, true);
    });
    if (mf.fileListerBox.listCount() != kBatchFiles) {
        state.SkipWithError("price files missing");
        return;
    }
    mainframe::GoForAllMainControl(mf); // not measured: the steady state
    showScreens(mf);
    for (auto _ : state) {
        mainframe::GoForAllMainControl(mf);
        showScreens(mf);
    }
    state.counters["per_file"] = benchmark::Counter(
        double(state.iterations()) * kBatchFiles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_GoForAll100Files, EverythingOn, true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GoForAll100Files, Defaults, false)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_WholeAnalysis25000(benchmark::State& state, bool systemDrawing) {
    frmZZMainframe& mf = windowWith([systemDrawing](frmZZMainframe& w) {
        wholeLongFile(w, longFolder(), systemDrawing);
        mainframe::setEveryFamilySwitch(w, true);
    });
    runWholeAnalysis(state, mf);
}
BENCHMARK_CAPTURE(BM_WholeAnalysis25000, EverythingOn / SystemDrawingOn, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeAnalysis25000, EverythingOn / SystemDrawingOff, false)
    ->Unit(benchmark::kMillisecond);

// The first run after start, in a process of its own per sample (see the top of the file).
void BM_FirstRunAfterStart(benchmark::State& state, bool systemDrawing) {
    std::vector<double> steady;
    double peak = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {kChildFlag, longFolder(), systemDrawing ? "1" : "0"});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            state.SkipWithError("the child process failed");
            return;
        }
        double firstMs = 0;
        double steadyMs = 0;
        double peakMb = 0;
        const QByteArray out = child.readAllStandardOutput();
        if (std::sscanf(out.constData(), "%lf %lf %lf", &firstMs, &steadyMs, &peakMb) != 3) {
            state.SkipWithError("the child process reported nothing");
            return;
        }
        state.SetIterationTime(firstMs / 1000.0);
        steady.push_back(steadyMs);
        peak = std::max(peak, peakMb);
    }
    std::sort(steady.begin(), steady.end());
    state.counters["steady_ms"] = steady.empty() ? 0 : steady[steady.size() / 2];
    state.counters["peak_rss_MB"] = peak;
}
BENCHMARK_CAPTURE(BM_FirstRunAfterStart, SystemDrawingOn, true)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstRunAfterStart, SystemDrawingOff, false)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The child of BM_FirstRunAfterStart: a program just started. Prints the first run's time, the
// median of five more runs (both in ms) and the peak memory in MB.
int firstRunAfterStart(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir programFolder;
    platform::setProgramFolder(programFolder.path());
    ScopedScriptedDialogs dialogs;
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const bool systemDrawing = std::strcmp(argv[3], "1") == 0;
    frmZZMainframe& mf = windowWith([&](frmZZMainframe& w) {
        wholeLongFile(w, folder, systemDrawing);
        mainframe::setEveryFamilySwitch(w, true);
    });
    QElapsedTimer timer;
    timer.start();
    mainframe::MainControl(mf);
    showScreens(mf);
    const double first = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (mf.AnalysisCompleteFlag != -1 || mf.PeriodenCounter != kLongDays) return 1;
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        mf.RuleOfEightTimePeriode = 64;
        timer.restart();
        mainframe::MainControl(mf);
        showScreens(mf);
        runs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    std::printf("%.3f %.3f %.1f\n", first, runs[runs.size() / 2], peakRssMegabytes());
    std::fflush(stdout);
    Forms::destroyAll();
    return 0;
}

// The breakdown per family: only `switches` on, over the 25,000-day file, systems' drawing off.
// The counter result_rows is the number of result rows the run wrote (the systems that ran).
void registerFamily(const std::string& name, std::vector<mainframe::FamilySwitch> switches) {
    benchmark::RegisterBenchmark(("BM_Family/" + name).c_str(), [switches](benchmark::State& state) {
        frmZZMainframe& mf = windowWith([&switches](frmZZMainframe& w) {
            wholeLongFile(w, longFolder(), false);
            mainframe::setEveryFamilySwitch(w, false);
            mainframe::setSwitches(w, switches, true);
        });
        runWholeAnalysis(state, mf);
        state.counters["result_rows"] = evaluation::evaluatorOf(mf).MSFGSignalEvaluator.rows() - 1;
    })->Unit(benchmark::kMillisecond);
}

// Per family: its indicator switches alone, its systems' switches alone and all of them together
// (a family's systems may need its chart part on, or run without it); a family with switches of
// one kind only has the one benchmark.
void registerFamilies() {
    registerFamily("(no family)", {});
    const std::vector<mainframe::FamilySwitch> all = mainframe::familySwitches();
    for (std::string_view family : mainframe::switchedFamilies()) {
        std::vector<mainframe::FamilySwitch> indicator;
        std::vector<mainframe::FamilySwitch> systems;
        std::vector<mainframe::FamilySwitch> both;
        for (const mainframe::FamilySwitch& s : all) {
            if (s.family() != family) continue;
            (s.part == mainframe::SwitchPart::Systems ? systems : indicator).push_back(s);
            both.push_back(s);
        }
        const std::string name(family);
        if (!indicator.empty() && !systems.empty()) {
            registerFamily(name + "/Indicator", indicator);
            registerFamily(name + "/Systems", systems);
        }
        registerFamily(name + "/All", both);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kChildFlag) == 0) return firstRunAfterStart(argc, argv);
    registerFamilies();
    return bench::runWindowBenchmarks(argc, argv, [] { writePriceFiles(); });
}
