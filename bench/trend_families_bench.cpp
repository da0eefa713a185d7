// The trend families over a 25,000-day history with drawing off: each family's indicator
// computation (its chart part) and each of its dispatched trading systems (signals and evaluation)
// on their own, then one whole run of the main control chain over a 25,000-day file with these
// families and their systems switched on, every other family off.
#include "analysis/families/trend/exponential_moving_average.h"
#include "analysis/families/trend/linear_regression_oscillator.h"
#include "analysis/families/trend/macd.h"
#include "analysis/families/trend/moving_average_weighted.h"
#include "analysis/families/trend/ohlc_weighted_average.h"
#include "analysis/families/trend/ravi_trend.h"
#include "analysis/families/trend/weighted_average_spectrum.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "bench_support.h"
#include "platform/forms.h"
#include "trend_bench_support.h"
#include <QDir>
#include <benchmark/benchmark.h>
#include <string>

namespace {

// Every family switch of this file's families on, every other family off, every drawing switch off.
void switchFamiliesOn(frmZZMainframe& mf) {
    // Everything is switched off first and only then are this file's families switched back on;
    // reversing the order would turn them off again.
    mainframe::setEveryFamilySwitch(mf, false);
    // Drawing switches are set to 0 so the timings cover computation and evaluation, not painting.
    mf.DrawStaticTradingSignalsOnOff = 0;
    mf.DrawEquityLineOnOff = 0;
    mf.MovingAvergeSimpleChartIndicatorOnOff = 1;
    mf.SMAStaticTradingSystemOnOff = 1;
    mf.DrawMovingAverageSimpleOnOff = 0;
    mf.DrawMASHistogramOnOff = 0;
    mf.ExponentionellerMovingAverageChartIndicatorOnOff = 1;
    mf.EMAStaticTradingSystemOnOff = 1;
    mf.DrawEMAOnOff = 0;
    mf.DrawEMAHistogramOnOff = 0;
    mf.MovingAverageWeightedChartIndicatorOnOff = 1;
    mf.MAWSTSOnOff = 1;
    mf.DrawWeightedMovingAverageOnOff = 0;
    mf.DrawMAWHistogramOnOff = 0;
    mf.OHLCIDBWMAChartIndicatorOnOff = 1;
    mf.OHLCIDBWMAStaticTradingSystemOnOff = 1;
    mf.MAWSpectrumChartIndicatorOnOff = 1;
    mf.MAWSpectrumStaticTradingSystemOnOff = 1;
    mf.DrawMAWSHistogramOnOff = 0;
    mf.MACDChartIndicatorOnOff = 1;
    mf.DrawMACDLaggerOnOff = 0;
    mf.DrawMACDTriggerOnOff = 0;
    mf.DrawMACDHistogramOnOff = 0;
    mf.RAVIChartIndicatorOnOff = 1;
    mf.DrawRAVIOnOff = 0;
    mf.LinearRegressionOscilatorByTovrinChartIndicatorOnOff = 1;
    mf.LinearRegressionOscilatorByTovrinSTSOnOff = 1;
}

// The window is loaded once before timing with flat opens, 0.3 below each close; each pass then
// reruns only the chart part on the same history.
void indicator(benchmark::State& state, void (*chartPart)(QuintaroAnalysis&)) {
    frmZZMainframe& mf = trendbench::loadedWindow(&switchFamiliesOn, false);
    for (auto _ : state) {
        chartPart(mf);
        benchmark::ClobberMemory();
    }
}

// Fixes this file's switches and flat opens for every system benchmark, so systems and indicators
// run on the same window state.
template <class Table> void registerSystems(const char* family, Table table) {
    trendbench::registerSystems(family, table, &switchFamiliesOn, false);
}

void registerAll() {
    // Each name becomes a benchmark "Indicator/<name>" whose chart part is passed through to
    // indicator as its extra argument.
    const std::pair<const char*, void (*)(QuintaroAnalysis&)> parts[] = {
        {"EMA", &families::EMAChartIndicatorMainControl},
        {"WeightedAverage", &families::MovingAverageWeightedChartIndicatorMainControl},
        {"OHLCWeighted", &families::OHLCIDBWMAChartIndicatorMainControl},
        {"Spectrum", &families::MAWSpectrumChartIndicatorMainControl},
        {"MACD", &families::MACDChartIndicatorMainControl},
        {"RAVI", &families::RAVITrendChartIndicatorMainControl},
        {"LinearRegression", &families::LinearRegressionOscilatorChartIndicatorMainControl},
    };
    for (const auto& [name, part] : parts)
        benchmark::RegisterBenchmark((std::string("Indicator/") + name).c_str(), indicator, part)
            ->Unit(benchmark::kMillisecond);
    // Only rows marked dispatched in each table become benchmarks, named
    // "System/<family>/<SystemName>".
    registerSystems("EMA", families::emaTradingSystems);
    registerSystems("WeightedAverage", families::mawTradingSystems);
    registerSystems("OHLCWeighted", families::ohlcidbwmaTradingSystems);
    registerSystems("Spectrum", families::mawSpectrumTradingSystems);
    registerSystems("LinearRegression", families::lrvTradingSystems);
}
// The price file lives in a "trend" folder of its own under the shared benchmark folder.
QString dataFolder() {
    return bench::folder().path() + "/trend/";
}

void BM_MainControlEveryTrendFamilyOn(benchmark::State& state) {
    // One untimed run of the main control chain comes first; the timed passes repeat it, and a run
    // ending short of 25,000 days is reported as an error.
    trendbench::runMainControl(state, dataFolder(), &switchFamiliesOn);
}

} // namespace

int main(int argc, char** argv) {
    return bench::runWindowBenchmarks(argc, argv, [] {
        // The folder must exist before the price file is written, and the file must exist before
        // any main control run reads it.
        QDir().mkpath(dataFolder());
        trendbench::writePriceFile(dataFolder());
        // Registration happens in the setup callback, after the window exists, because the system
        // tables and chart parts run on it.
        registerAll();
        benchmark::RegisterBenchmark("MainControl/EveryTrendFamilyOn", BM_MainControlEveryTrendFamilyOn)
            ->Unit(benchmark::kMillisecond);
    });
}
