#pragma once
// What the benchmark programs that drive windows share: a program folder of their own for the
// whole run, and the run itself inside an offscreen application.
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/large_pages.h"
#include "platform/vbtext.h"
#include "weekday_price_file.h"
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <functional>

// The program's wiring of its analysis window (frm_zz_mainframe.h); every benchmark links the window.
void joinProgramAnalysisWindow();

namespace bench {

// A small linear congruential generator: the same sequence of values in [0, 1) on every machine,
// so that runs of a benchmark meet the same data.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : state_(seed) {}
    double operator()() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / double(1u << 24);
    }

private:
    uint32_t state_;
};

// The next close of a random walk that swings over about six weeks, never below 1.
inline double swingingWalkStep(double price, int day, Lcg& next) {
    return std::max(1.0, price + 0.3 * std::sin(day / 7.0) + (next() - 0.5) * 1.2);
}

// A temporary folder that lives as long as the program.
inline QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// A price file at `path` of `days` weekday bars of `symbol` from `first` on (5 January 1925 unless
// given), bar(i) giving the prices of bar i (from 1), written as the tests write theirs.
inline void writeWeekdayBarsFile(const QString& path, int days, PriceDigits digits, const BarOfDay& bar,
                                 const QByteArray& symbol = "BENCH",
                                 vb::DateSerial first = vb::dateSerial(1925, 1, 5)) {
    const QByteArray out = weekdayPriceFile(symbol, weekdaysFrom(first, days), digits, bar);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(out);
}

// Runs the benchmarks named on the command line, then destroys every window they loaded.
inline void runBenchmarksAndCloseWindows(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Forms::destroyAll();
}

// A whole main: the allocator set up as the program's start does it, an offscreen application with
// folder() as the program folder and scripted dialogs (no dialog waits for a hand), `prepare` (the
// files the benchmarks read), then the benchmarks.
inline int runWindowBenchmarks(int argc, char** argv, const std::function<void()>& prepare = {}) {
    platform::preferLargePages();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::setProgramFolder(folder().path());
    ScopedScriptedDialogs dialogs;
    // Wired as the program is: the windows that load on their own show the analysis window.
    joinProgramAnalysisWindow();
    if (prepare) prepare();
    runBenchmarksAndCloseWindows(argc, argv);
    return 0;
}

} // namespace bench
