// The analysis with every family switched on: the switches come from the families' rows and the
// further family switches (family_switches.h), so a family added as a row is measured here without an
// edit. Ratios are measured in interleaved runs (a defaults run, then the everything-on runs,
// repeated; the medians are reported), so that a change of the machine's load cannot move them. Every
// run ends with the four screens' pictures as the window shows them: drawing that a screen holds back
// until it is shown is measured too. The program counts every allocation (malloc, calloc, realloc, and
// so operator new): allocs_* counters are allocations per run once the steady state is reached, the
// largest count of the measured runs (a steady run is to allocate nothing: one run that does shows).
//
//   BM_GoForAllPairs: "GO ... for all" over 100 price files of 2,500 days with the default cut (the
//     newest 300 days), the start-up defaults, then every family switch on, repeated. Counters:
//     defaults_ms and everything_on_ms per file (medians), ratio (the median of the pairs'
//     ratios), allocs_defaults and allocs_everything_on per file. Steady state: one batch of each
//     before the measured ones.
//   BM_WholeAnalysis25000Pairs: whole runs of the main control chain over a 25,000-day file (its
//     whole history): the defaults, then everything on with the systems' marks and equity lines off,
//     then with them on, repeated. Counters: the three medians in ms, the ratios of the two
//     everything-on runs to the defaults run, and allocations per run of each (allocs_run_* count
//     the main control chain alone, allocs_* the chain and the screens' pictures).
//   BM_FirstRunAfterStart/SystemDrawingOn, /SystemDrawingOff: the first run of a program just
//     started: each sample is a process of its own (this program, started again) that opens the
//     analysis window, switches everything on and runs the 25,000-day file once; that run is the
//     time. The process then runs the file five times more: steady_ms is their median,
//     first_to_steady the first run's time over it (the worst of the processes) and
//     first_to_steady_spread how far the processes' ratios lie apart (the worst less the best),
//     allocs_first the allocations of the first run (the median of the processes), allocs_steady
//     the largest count of any steady run of any process, and peak_rss_MB the process's peak memory
//     (getrusage) after all six runs.
//   BM_Family/<family>/Indicator, /Systems, /All: the 25,000-day whole analysis with only that
//     family's switches of its indicator, of its systems, or all of them on, the systems' drawing
//     off (result_rows: the systems that ran, allocs the largest count of the measured runs);
//     BM_Family/(no family) is the chain with every family
//     switch off.
#include "analysis/control/family_switches.h"
#include "analysis/control/go_control.h"
#include "analysis/control/main_control.h"
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "bench_support.h"
#include "counted_allocations.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/large_pages.h"
#include "platform/vbtext.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <vector>

// ---- every allocation counted (counted_allocations.h) ----
namespace {
uint64_t allocations() {
    return countedAllocations();
}
} // namespace

namespace {

constexpr int kBatchFiles = 100;
constexpr int kBatchDays = 2500;
constexpr int kLongDays = 25000;
constexpr int kPairs = 9;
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
    bench::Lcg next(seed);
    double close = 40 + 20 * next();
    bench::writeWeekdayBarsFile(path, days, PriceDigits::Cents, [&](int i) {
        const double drift = 0.35 * std::sin(i / 17.0) + 0.2 * std::sin(i / 5.3);
        close = std::max(1.0, close + drift + (next() - 0.5) * 1.2);
        const double open = std::max(0.5, close + (next() - 0.5) * 0.8);
        const double high = std::max(open, close) + next() * 0.6;
        const double low = std::max(0.1, std::min(open, close) - next() * 0.6);
        return PriceBar{open, high, low, close, 1000 + std::floor(next() * 90000)};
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

double largest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

double smallest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The time and the allocations of one measured step.
struct Sample {
    double ms = 0;
    double allocs = 0;
};
template <class Step> Sample measure(Step step) {
    const uint64_t before = allocations();
    QElapsedTimer timer;
    timer.start();
    step();
    const auto ns = static_cast<double>(timer.nsecsElapsed());
    return {ns / 1e6, static_cast<double>(allocations() - before)};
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

// One whole run of the main control chain with the switches as they stand; false when it did not
// complete over the whole file. The rule-of-eight study moves its period in every run.
bool wholeRun(frmZZMainframe& mf) {
    mf.RuleOfEightTimePeriode = 64;
    mainframe::MainControl(mf);
    return mf.AnalysisCompleteFlag == -1 && mf.PeriodenCounter == kLongDays;
}

// ---- GO for all: defaults and everything on in interleaved pairs ----

void batchSettings(frmZZMainframe& mf, bool everythingOn) {
    mf.DefaultValuesVariableCalculation();
    mf.HistoricDataFolderVSQT = batchFolder();
    mf.fileListerBox.setPath(batchFolder());
    if (everythingOn) mainframe::setEveryFamilySwitch(mf, true);
}

Sample goForAll(frmZZMainframe& mf, bool everythingOn) {
    batchSettings(mf, everythingOn);
    return measure([&mf] {
        mainframe::GoForAllMainControl(mf);
        showScreens(mf);
    });
}

void BM_GoForAllPairs(benchmark::State& state) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    batchSettings(mf, false);
    if (mf.fileListerBox.listCount() != kBatchFiles) {
        state.SkipWithError("price files missing");
        return;
    }
    goForAll(mf, false); // not measured: the steady state
    goForAll(mf, true);
    std::vector<double> defaults, everythingOn, ratios, allocsDefaults, allocsOn;
    for (auto _ : state) {
        const Sample d = goForAll(mf, false);
        const Sample e = goForAll(mf, true);
        state.SetIterationTime((d.ms + e.ms) / 1000);
        defaults.push_back(d.ms / kBatchFiles);
        everythingOn.push_back(e.ms / kBatchFiles);
        ratios.push_back(e.ms / d.ms);
        allocsDefaults.push_back(d.allocs / kBatchFiles);
        allocsOn.push_back(e.allocs / kBatchFiles);
    }
    state.counters["defaults_ms"] = median(defaults);
    state.counters["everything_on_ms"] = median(everythingOn);
    state.counters["ratio"] = median(ratios);
    state.counters["allocs_defaults"] = largest(allocsDefaults);
    state.counters["allocs_everything_on"] = largest(allocsOn);
}
BENCHMARK(BM_GoForAllPairs)->UseManualTime()->Iterations(kPairs)->Unit(benchmark::kMillisecond);

// ---- the 25,000-day run: defaults, drawing off, drawing on in interleaved triples ----

enum class LongRun { Defaults, DrawingOff, DrawingOn };

struct LongSample {
    Sample run;   // the main control chain
    Sample whole; // the chain and the screens' pictures
    bool complete = false;
};

LongSample longRun(frmZZMainframe& mf, LongRun kind) {
    mf.DefaultValuesVariableCalculation();
    wholeLongFile(mf, longFolder(), kind == LongRun::DrawingOn);
    if (kind != LongRun::Defaults) mainframe::setEveryFamilySwitch(mf, true);
    LongSample s;
    const Sample shown = measure([&] {
        s.run = measure([&] { s.complete = wholeRun(mf); });
        showScreens(mf);
    });
    s.whole = shown;
    return s;
}

void BM_WholeAnalysis25000Pairs(benchmark::State& state) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    constexpr LongRun kinds[] = {LongRun::Defaults, LongRun::DrawingOff, LongRun::DrawingOn};
    for (LongRun kind : kinds) // not measured: the steady state
        longRun(mf, kind);
    std::vector<double> ms[3], allocsRun[3], allocsWhole[3], ratioOff, ratioOn;
    for (auto _ : state) {
        LongSample s[3];
        for (size_t k = 0; k < 3; ++k) {
            s[k] = longRun(mf, kinds[k]);
            if (!s[k].complete) {
                state.SkipWithError("run incomplete");
                return;
            }
            ms[k].push_back(s[k].whole.ms);
            allocsRun[k].push_back(s[k].run.allocs);
            allocsWhole[k].push_back(s[k].whole.allocs);
        }
        state.SetIterationTime((s[0].whole.ms + s[1].whole.ms + s[2].whole.ms) / 1000);
        ratioOff.push_back(s[1].whole.ms / s[0].whole.ms);
        ratioOn.push_back(s[2].whole.ms / s[0].whole.ms);
    }
    const char* names[] = {"defaults", "drawing_off", "drawing_on"};
    for (size_t k = 0; k < 3; ++k) {
        state.counters[std::string(names[k]) + "_ms"] = median(ms[k]);
        state.counters["allocs_run_" + std::string(names[k])] = largest(allocsRun[k]);
        state.counters["allocs_" + std::string(names[k])] = largest(allocsWhole[k]);
    }
    state.counters["ratio_drawing_off"] = median(ratioOff);
    state.counters["ratio_drawing_on"] = median(ratioOn);
}
BENCHMARK(BM_WholeAnalysis25000Pairs)->UseManualTime()->Iterations(kPairs)->Unit(benchmark::kMillisecond);

// ---- the first run after start, in a process of its own per sample ----

void BM_FirstRunAfterStart(benchmark::State& state, bool systemDrawing) {
    std::vector<double> steady, firstAllocs, steadyAllocs, firstToSteady;
    double peak = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {kChildFlag, longFolder(), systemDrawing ? "1" : "0"});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            state.SkipWithError("the child process failed");
            return;
        }
        double firstMs = 0, steadyMs = 0, peakMb = 0, allocsFirst = 0, allocsSteady = 0;
        const QByteArray out = child.readAllStandardOutput();
        if (std::sscanf(out.constData(), "%lf %lf %lf %lf %lf", &firstMs, &steadyMs, &peakMb, &allocsFirst,
                        &allocsSteady) != 5) {
            state.SkipWithError("the child process reported nothing");
            return;
        }
        state.SetIterationTime(firstMs / 1000.0);
        steady.push_back(steadyMs);
        firstAllocs.push_back(allocsFirst);
        steadyAllocs.push_back(allocsSteady);
        firstToSteady.push_back(firstMs / steadyMs);
        peak = std::max(peak, peakMb);
    }
    state.counters["steady_ms"] = median(steady);
    state.counters["first_to_steady"] = largest(firstToSteady);
    state.counters["first_to_steady_spread"] = largest(firstToSteady) - smallest(firstToSteady);
    state.counters["allocs_first"] = median(firstAllocs);
    state.counters["allocs_steady"] = largest(steadyAllocs);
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
// median of five more runs (both in ms), the peak memory in MB, the first run's allocations and
// the largest count of the later runs' allocations.
int firstRunAfterStart(int argc, char** argv) {
    platform::preferLargePages();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir programFolder;
    platform::setProgramFolder(programFolder.path());
    ScopedScriptedDialogs dialogs;
    joinProgramAnalysisWindow(); // wired as the program is
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const bool systemDrawing = std::strcmp(argv[3], "1") == 0;
    frmZZMainframe& mf = windowWith([&](frmZZMainframe& w) {
        wholeLongFile(w, folder, systemDrawing);
        mainframe::setEveryFamilySwitch(w, true);
    });
    bool complete = true;
    const auto run = [&] {
        complete = complete && wholeRun(mf);
        showScreens(mf);
    };
    const Sample first = measure(run);
    std::vector<double> runs, allocs;
    for (int i = 0; i < 5; ++i) {
        const Sample s = measure(run);
        runs.push_back(s.ms);
        allocs.push_back(s.allocs);
    }
    if (!complete) return 1;
    std::printf("%.3f %.3f %.1f %.0f %.0f\n", first.ms, median(runs), peakRssMegabytes(), first.allocs,
                largest(allocs));
    std::fflush(stdout);
    Forms::destroyAll();
    return 0;
}

// ---- the breakdown per family ----

// Only `switches` on, over the 25,000-day file, systems' drawing off. The counter result_rows is
// the number of result rows the run wrote (the systems that ran), allocs a steady run's allocations.
void registerFamily(const std::string& name, std::vector<mainframe::FamilySwitch> switches) {
    benchmark::RegisterBenchmark(("BM_Family/" + name).c_str(), [switches](benchmark::State& state) {
        frmZZMainframe& mf = windowWith([&switches](frmZZMainframe& w) {
            wholeLongFile(w, longFolder(), false);
            mainframe::setEveryFamilySwitch(w, false);
            mainframe::setSwitches(w, switches, true);
        });
        wholeRun(mf); // not measured: the steady state
        showScreens(mf);
        std::vector<double> allocs;
        bool complete = true;
        for (auto _ : state) {
            const uint64_t before = allocations();
            complete = wholeRun(mf) && complete;
            showScreens(mf);
            allocs.push_back(static_cast<double>(allocations() - before));
        }
        if (!complete) state.SkipWithError("run incomplete");
        state.counters["result_rows"] = evaluation::evaluatorOf(mf).MSFGSignalEvaluator.rows() - 1;
        state.counters["allocs"] = largest(allocs);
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
