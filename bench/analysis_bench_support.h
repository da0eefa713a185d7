#pragma once
// What the family benchmarks share: the analysis window with one price file loaded once through the
// main control chain, every drawing that a system would add switched off.
#include "analysis/control/family_switches.h"
#include "analysis/control/main_control.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "bench_support.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <string>

namespace bench {

// The analysis window with `file` of `folder` loaded (`days` days); the chain runs only when the
// window does not hold that many days yet.
inline frmZZMainframe& loadedWithoutSystemDrawing(const QString& folder, const QString& file, int days) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    if (mf.PeriodenCounter != days) {
        mf.HistoricDataFolderVSQT = folder;
        mf.PeriodenToAnalyseOnOff = 0;
        mf.aFileName = file;
        mf.DrawStaticTradingSignalsOnOff = 0;
        mf.DrawEquityLineOnOff = 0;
        mf.TrixChartIndicatorOnOff = 0;
        mainframe::MainControl(mf);
    }
    return mf;
}

// "A.csv" in `folder`: `days` weekday bars from 5 January 1925 that swing in several waves, every
// 9th day closing at its low, with volumes that change from day to day.
inline void writeWavyBarsFile(const QString& folder, int days) {
    writeWeekdayBarsFile(folder + "A.csv", days, PriceDigits::Cents, [](int i) {
        const double close = 200 + 30 * std::sin(i / 40.0) + 8 * std::sin(i / 6.0) + 4 * std::sin(i / 1.9);
        const double open = close - 1.5 * std::sin(i * 1.7);
        const double high = std::max(open, close) + 0.3 + 0.3 * std::sin(i * 0.9);
        const double low = i % 9 == 0 ? close : std::min(open, close) - 0.3 - 0.3 * std::cos(i * 1.3);
        return PriceBar{open, high, low, close, 100000.0 + (i * 37) % 977};
    });
}

// Whole runs of the main control chain over the loaded file with the switches as they stand; an
// error when a run does not complete over all `days`.
inline void runWholeAnalysis(benchmark::State& state, frmZZMainframe& mf, int days) {
    for (auto _ : state) {
        mf.RuleOfEightTimePeriode = 64; // the rule-of-eight study moves its period in every run
        mainframe::MainControl(mf);
    }
    if (mf.AnalysisCompleteFlag != -1 || mf.PeriodenCounter != days) state.SkipWithError("run incomplete");
}

// Registers the two whole-analysis benchmarks of a family benchmark: "BM_WholeAnalysis<name>" with
// only that bench's families on, and "BM_WholeAnalysisEveryFamilyOn" with every family switch on
// (mainframe::setEveryFamilySwitch: the switches the family table and the indicator settings
// declare). `run(state, everyFamily)` sets the switches and measures.
inline bool registerWholeAnalysis(const std::string& name, void (*run)(benchmark::State&, bool)) {
    benchmark::RegisterBenchmark(("BM_WholeAnalysis" + name).c_str(), [run](benchmark::State& state) {
        run(state, false);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WholeAnalysisEveryFamilyOn", [run](benchmark::State& state) {
        run(state, true);
    })->Unit(benchmark::kMillisecond);
    return true;
}

} // namespace bench
