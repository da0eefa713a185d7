// The on-balance volume, volume accumulation percent, price-volume and volume-price trend families
// over a 25,000-day price file: each family's indicator computation with its drawing off, each of
// its trading systems (signals + evaluation; the live one and the rows nothing runs), and the whole
// analysis of the file with these families on, then with every family switch on as well.
#include "analysis/control/main_control.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/volume/on_balanced_volume.h"
#include "analysis/families/volume/price_volume_trend.h"
#include "analysis/families/volume/volume_accumulation_percent.h"
#include "analysis/families/volume/volume_price_trend.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "analysis_bench_support.h"
#include "bench_support.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kDays = 25000;

QString dataFolder() {
    return bench::folder().path() + "/data/";
}

// Weekday bars that swing in several waves, with volumes that rise and fall (every 97th day none).
void writePriceFile() {
    bench::writeWeekdayBarsFile(dataFolder() + "A.csv", kDays, PriceDigits::Cents, [](int i) {
        const double close = 200 + 30 * std::sin(i / 40.0) + 8 * std::sin(i / 6.0) + 3 * std::sin(i / 2.3);
        const double open = close - 0.4 * std::sin(i * 1.7);
        const double high = std::max(open, close) + 0.5 + 0.4 * std::sin(i * 0.9);
        const double low = std::min(open, close) - 0.5 - 0.4 * std::cos(i * 1.3);
        return PriceBar{open, high, low, close, i % 97 == 0 ? 0.0 : 100000.0 + (i * 53) % 9973};
    });
}

// The window with the file loaded once, every system drawing off.
frmZZMainframe& loaded() {
    return bench::loadedWithoutSystemDrawing(dataFolder(), QStringLiteral("A.csv"), kDays);
}

struct Buffers {
    std::vector<double> a = std::vector<double>(families::kSeriesSize),
                        b = std::vector<double>(families::kSeriesSize),
                        c = std::vector<double>(families::kSeriesSize);
};

void BM_OnBalancedVolumeIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Buffers s;
    for (auto _ : state)
        families::OnBalancedVolumeCalculation(mf, 1, mf.OBVMovingAverageTimeSpan, s.a, s.b, s.c, 0, 0, 0, 0);
}
BENCHMARK(BM_OnBalancedVolumeIndicator)->Unit(benchmark::kMillisecond);

void BM_VolumeAccumulationPercentIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Buffers s;
    for (auto _ : state)
        families::VolumeAccumulationPercentCalculation(mf, 1, mf.VAccPTimePeriode, s.a, s.b, 0, 0);
}
BENCHMARK(BM_VolumeAccumulationPercentIndicator)->Unit(benchmark::kMillisecond);

void BM_PriceVolumeTrendIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Buffers s;
    for (auto _ : state)
        families::PriceVolumeTrendCalculation(mf, 1, mf.PriceVolumeTrendMovingAverageTimeSpan,
                                              mf.PVTVolumeDivider, s.a, s.b, 0, 0, 0, 0);
}
BENCHMARK(BM_PriceVolumeTrendIndicator)->Unit(benchmark::kMillisecond);

// The volume-price trend always draws its bands and zero line: the time includes them.
void BM_VolumePriceTrendIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Buffers s;
    for (auto _ : state)
        families::VolumePriceTrendCalculation(mf, 1, mf.VolumePriceTrendTimeSpan, mf.VPTVolumeDivider,
                                              mf.VPTUpperSTD, mf.VPTLowerSTD, s.a, s.b, 0, 0);
}
BENCHMARK(BM_VolumePriceTrendIndicator)->Unit(benchmark::kMillisecond);

// One benchmark per row of a systems table, dispatched or not: "System/<family>/<SystemName>".
template <class Parameters>
void registerSystems(const char* family, std::span<const evaluation::TradingSystem<Parameters>> table) {
    for (const auto& row : table) {
        const std::string name = std::string("System/") + family + "/" + row.SystemName +
                                 (row.dispatched ? "" : " (not run by the chain)");
        benchmark::RegisterBenchmark(name.c_str(), [&row](benchmark::State& state) {
            frmZZMainframe& mf = loaded();
            for (auto _ : state)
                evaluation::runSystem(mf, row);
        })->Unit(benchmark::kMillisecond);
    }
}

std::vector<int16_t*> theseFamilies(frmZZMainframe& mf) {
    return {&mf.OnBalancedVolumeChartIndicatorOnOff, &mf.OBVStaticTradingSystemOnOff,
            &mf.VolumeAccumulationPercentChartIndicatorOnOff, &mf.PriceVolumeTrendChartIndicatorOnOff,
            &mf.VolumePriceTrendChartIndicatorOnOff};
}

void wholeAnalysis(benchmark::State& state, bool everyFamily) {
    frmZZMainframe& mf = loaded();
    mainframe::setEveryFamilySwitch(mf, everyFamily);
    for (int16_t* on : theseFamilies(mf))
        *on = 1;
    bench::runWholeAnalysis(state, mf, kDays);
    for (int16_t* off : theseFamilies(mf))
        *off = 0;
}
[[maybe_unused]] const bool kWholeAnalysisRegistered =
    bench::registerWholeAnalysis("VolumeTrendFamilies", &wholeAnalysis);

} // namespace

int main(int argc, char** argv) {
    registerSystems("OnBalancedVolume", families::obvTradingSystems);
    registerSystems("VolumeAccumulationPercent", families::vaccpTradingSystems);
    registerSystems("PriceVolumeTrend", families::pvtTradingSystems);
    registerSystems("VolumePriceTrend", families::vptTradingSystems);
    return bench::runWindowBenchmarks(argc, argv, [] { writePriceFile(); });
}
