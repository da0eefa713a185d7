#pragma once
// What the trend family benchmarks share: a 25,000-day wavy history loaded into the analysis window
// and written as a price file, the benchmark of one chart part, one benchmark per dispatched system
// of a table, and a whole run of the main control chain over the file.
#include "analysis/control/family_switches.h"
#include "analysis/control/main_control.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "bench_support.h"
#include "platform/flex_grid.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include <QFile>
#include <benchmark/benchmark.h>
#include <cmath>
#include <string>

namespace trendbench {

constexpr int kDays = 25000;

inline double wavyClose(int day) {
    return 100 + 8 * std::sin(day / 6.0) + 3 * std::sin(day / 2.3) + 0.002 * day;
}

// The window with the wavy history in its price arrays and `switches` applied.
inline frmZZMainframe& loadedWindow(void (*switches)(frmZZMainframe&), bool wavyOpens) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    mf.PeriodenCounter = kDays;
    for (int d = 1; d <= kDays; ++d) {
        mf.DatumK[d] = 9000 + d;
        mf.CloseK[d] = wavyClose(d);
        mf.OpenK[d] = mf.CloseK[d] - (wavyOpens ? 0.3 * std::sin(d * 1.3) : 0.3);
        mf.HighK[d] = mf.CloseK[d] + 1;
        mf.LowK[d] = mf.CloseK[d] - 1;
        mf.VolumeK[d] = 1000;
    }
    switches(mf);
    return mf;
}

// One system per benchmark: "System/<family>/<SystemName>", the evaluator's grid emptied each time.
template <class Table>
void registerSystems(const char* family, Table table, void (*switches)(frmZZMainframe&), bool wavyOpens) {
    for (const auto& row : table) {
        if (!row.dispatched) continue;
        const std::string name = std::string("System/") + family + "/" + row.SystemName;
        benchmark::RegisterBenchmark(name.c_str(), [&row, switches, wavyOpens](benchmark::State& state) {
            frmZZMainframe& mf = loadedWindow(switches, wavyOpens);
            FlexGrid& results = signalEvaluatorOf(mf).MSFGSignalEvaluator;
            for (auto _ : state) {
                results.setRows(1);
                evaluation::runSystem(mf, row);
                benchmark::DoNotOptimize(results.rows());
            }
        })->Unit(benchmark::kMillisecond);
    }
}

// The history as the price file "A.csv" in `folder`.
inline void writePriceFile(const QString& folder) {
    bench::writeWeekdayBarsFile(folder + "A.csv", kDays, PriceDigits::AsGiven, [](int i) {
        const double c = vb::roundHalfEven(wavyClose(i), 2);
        return PriceBar{c - 0.3, c + 1, c - 1, c, 1000.0 + i % 977};
    });
}

// Whole runs of the main control chain over "A.csv" in `folder` with `switches` applied.
inline void runMainControl(benchmark::State& state, const QString& folder,
                           void (*switches)(frmZZMainframe&)) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    mf.HistoricDataFolderVSQT = folder;
    mf.PeriodenToAnalyseOnOff = 0;
    switches(mf);
    mf.aFileName = "A.csv";
    mainframe::MainControl(mf);
    for (auto _ : state) {
        mainframe::MainControl(mf);
        benchmark::DoNotOptimize(mf.HighestCloseK);
    }
    if (mf.PeriodenCounter != kDays) state.SkipWithError("run incomplete");
}

} // namespace trendbench
