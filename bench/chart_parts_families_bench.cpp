// The chart parts that "GO ... for all" runs for every file, one at a time, over a 2,500-day file
// with the default switches and drawing: what one file costs each of them. Several parts start by
// emptying their series whether they are switched on or not, so the parts that are off by default
// are measured too.
#include "analysis/families/channels/angle_of_direction.h"
#include "analysis/families/channels/weighted_average_channel.h"
#include "analysis/families/momentum/trix.h"
#include "analysis/families/research/squelch.h"
#include "analysis/families/trend/frama.h"
#include "analysis/families/trend/linear_regression_oscillator.h"
#include "analysis/families/trend/macd.h"
#include "analysis/families/trend/ravi_trend.h"
#include "analysis/families/trend/slope_trend.h"
#include "analysis/families/trend/weighted_average_spectrum.h"
#include "analysis_bench_support.h"
#include "bench_support.h"
#include <QDir>
#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int kDays = 2500;

QString dataFolder() {
    return bench::folder().path() + "/chart_parts/";
}

void chartPart(benchmark::State& state, void (*part)(QuintaroAnalysis&)) {
    frmZZMainframe& mf = bench::loadedWithoutSystemDrawing(dataFolder(), "A.csv", kDays);
    mf.TrixChartIndicatorOnOff = 1; // the loading leaves it off for the other family benchmarks
    for (auto _ : state) {
        part(mf);
        benchmark::ClobberMemory();
    }
}

void registerAll() {
    const std::pair<const char*, void (*)(QuintaroAnalysis&)> parts[] = {
        {"RAVI", &families::RAVITrendChartIndicatorMainControl},
        {"Trix", &families::TrixChartIndicator},
        {"AngleOfDirection", &families::TovrinscherAngleOfDirectionChartIndicator},
        {"MACD", &families::MACDChartIndicatorMainControl},
        {"LinearRegression", &families::LinearRegressionOscilatorChartIndicatorMainControl},
        {"SlopeTrend", &families::SlopeTrendChartIndicator},
        {"Spectrum", &families::MAWSpectrumChartIndicatorMainControl},
        {"FRAMA", &families::FRAMAChartIndicator},
        {"WeightedChannel", &families::WMAChannelChartIndicator},
        {"Squelch", &families::SquelchChart},
    };
    for (const auto& [name, part] : parts)
        benchmark::RegisterBenchmark((std::string("ChartPart2500/") + name).c_str(), chartPart, part)
            ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv) {
    return bench::runWindowBenchmarks(argc, argv, [] {
        bench::writeWavyBarsFile(dataFolder(), kDays);
        registerAll();
    });
}
