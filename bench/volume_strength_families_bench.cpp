// The volume and volatility families over a 25,000-day price file with their drawing off: each
// family's indicator computation, each trading system (signals + evaluation), and the whole analysis
// of the file with these families on, then with every family switch on as well.
#include "analysis/control/main_control.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/volume/ease_of_movement.h"
#include "analysis/families/volume/force_index.h"
#include "analysis/families/volume/one_day_strength_with_volume.h"
#include "analysis/families/volume/volatility_measures.h"
#include "analysis/families/volume/volume_sentiment.h"
#include "analysis/families/volume/williams_accumulation_distribution.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "analysis_bench_support.h"
#include "bench_support.h"
#include "platform/forms.h"
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kDays = 25000;

QString dataFolder() {
    return bench::folder().path() + "/data/";
}

// Each benchmark starts by fetching the window through this call and works on the reference it
// returns.
frmZZMainframe& loaded() {
    return bench::loadedWithoutSystemDrawing(dataFolder(), QStringLiteral("A.csv"), kDays);
}

// The three arrays are allocated once per benchmark, outside the timed loop, so allocation is not
// timed. They are not cleared between iterations.
struct Series {
    std::vector<double> a = std::vector<double>(families::kSeriesSize);
    std::vector<double> b = std::vector<double>(families::kSeriesSize);
    std::vector<double> c = std::vector<double>(families::kSeriesSize);
};

// ---- indicator computations, drawing off (the lines a calculation always draws included) ----

void BM_EaseOfMovement(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Series s;
    for (auto _ : state)
        families::EaseOfMovementCalculation(mf, 1, s.a, s.b, s.c, 14, 0, 0, 0);
}
BENCHMARK(BM_EaseOfMovement)->Unit(benchmark::kMillisecond);

void BM_ForceIndex(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Series s;
    for (auto _ : state)
        families::ForceIndexCalculation(mf, 1, 1000, s.a, s.b, 0, 0);
}
BENCHMARK(BM_ForceIndex)->Unit(benchmark::kMillisecond);

void BM_WilliamsAccumulationDistribution(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Series s;
    for (auto _ : state)
        families::WilliamsAccumulationDistributionCalculation(mf, 1, s.a, s.b, 8, 0);
}
BENCHMARK(BM_WilliamsAccumulationDistribution)->Unit(benchmark::kMillisecond);

void BM_OneDayStrengthWithVolume(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Series s;
    for (auto _ : state)
        families::OneDayStrenghWithVolumeCalculation(mf, 1, 80, 50, 20, s.a, s.b, s.c, 0, 0);
}
BENCHMARK(BM_OneDayStrengthWithVolume)->Unit(benchmark::kMillisecond);

void BM_VolumeSentiment(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Series s;
    for (auto _ : state)
        families::VolumeSentimentCalculation(mf, 1, 15, s.a, s.b, 0, 0, 0);
}
BENCHMARK(BM_VolumeSentiment)->Unit(benchmark::kMillisecond);

void BM_WildersVolatilityIndex(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Series s;
    // Besides the Series arrays, this calculation reads the window's own high, low and close
    // arrays and mf.ScreenMain.
    for (auto _ : state)
        families::WildersVolatilityCalculation(mf, 1, 2, mf.PeriodenCounter, mf.HighK, mf.LowK, mf.CloseK,
                                               s.a, 14, s.b, 0, 0, mf.ScreenMain);
}
BENCHMARK(BM_WildersVolatilityIndex)->Unit(benchmark::kMillisecond);

void BM_ChaikinVolatility(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Series s;
    for (auto _ : state)
        families::ChaikinVolatilityCalculation(mf, 1, 10, 10, s.a, s.b, 0, 0);
}
BENCHMARK(BM_ChaikinVolatility)->Unit(benchmark::kMillisecond);

// ---- trading systems: each row alone, signals + evaluation ----

template <class Parameters>
void runRow(benchmark::State& state, std::span<const evaluation::TradingSystem<Parameters>> table) {
    frmZZMainframe& mf = loaded();
    // The benchmark argument picks the row. DenseRange registers one run per index, and each index
    // must stay below the table's size because span's operator[] is unchecked. The label shows
    // which system the time belongs to.
    const auto& row = table[size_t(state.range(0))];
    state.SetLabel(row.SystemName);
    for (auto _ : state)
        evaluation::runSystem(mf, row);
}

void BM_EaseOfMovementSystem(benchmark::State& state) {
    runRow(state, families::easeOfMovementTradingSystems);
}
// Runs indices 0, 1, 2 and 3, one benchmark for each of the first four rows.
BENCHMARK(BM_EaseOfMovementSystem)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_ForceIndexSystem(benchmark::State& state) {
    runRow(state, families::forceIndexTradingSystems);
}
BENCHMARK(BM_ForceIndexSystem)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_WilliamsAccumulationSystem(benchmark::State& state) {
    runRow(state, families::williamsAccumulationDistributionTradingSystems);
}
BENCHMARK(BM_WilliamsAccumulationSystem)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_OneDayStrengthResearchSystem(benchmark::State& state) {
    runRow(state, families::oneDayStrengthTradingSystems);
}
// DenseRange(0, 0) registers only row 0.
BENCHMARK(BM_OneDayStrengthResearchSystem)->DenseRange(0, 0)->Unit(benchmark::kMillisecond);

// The frame alone, without rules and so without marks: emptied signal arrays and the evaluation, the
// part of every system above that its own rules do not account for.
void BM_SystemFrameWithoutRules(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    for (auto _ : state)
        evaluation::runTradingSystemVariant(mf, QStringLiteral("NoRules"), [] {});
}
BENCHMARK(BM_SystemFrameWithoutRules)->Unit(benchmark::kMillisecond);

// ---- the whole analysis of the file ----

void wholeAnalysis(benchmark::State& state, bool everyFamily) {
    frmZZMainframe& mf = loaded();
    // The family-wide setting comes first so that the switches forced on below override it in both
    // variants.
    mainframe::setEveryFamilySwitch(mf, everyFamily);
    for (int16_t* on :
         {&mf.EasOfMovementChartIndicatorOnOff, &mf.EOMStaticTradingSystemOnOff,
          &mf.ForceIndexChartIndicatorOnOff, &mf.ForceIndexStaticTradingSystemOnOff,
          &mf.WilliamsAccumulationDistributionChartIndicatorOnOff, &mf.WADStaticTradingSystemOnOff,
          &mf.TovrinscherOneDayStrenghWithVolumeChartIndicatorOnOff, &mf.VolumeSentimentChartIndicatorOnOff,
          &mf.WilderVolatilityChartIndicatorOnOff, &mf.ChaikinVolatilityOnOff})
        *on = 1;
    // Drawing off where a switch allows it.
    for (int16_t* off :
         {&mf.DrawEOMOnOff, &mf.DrawEOMSSOnOff, &mf.DrawEOMSMAOnOff, &mf.DrawForceIndexOnOff,
          &mf.DrawForceIndexSpecialSmoothOnOff, &mf.DrawTODSIWVOnOff, &mf.DrawTODSIWVSSOnOff,
          &mf.DrawVolumeSentimentIndicatorOnOff, &mf.DrawVolumeSentimentIndicatorSpecialSmoothed,
          &mf.DrawVolumeSentimentIndicatorMAOnOff, &mf.DrawTrueRange, &mf.DrawAverageTrueRangeOnOff,
          &mf.DrawChaikinVolatilityOnOff, &mf.DrawChaikinVolatilitySpecialSmoothedOnOff})
        *off = 0;
    // runWholeAnalysis does the timing. Everything above is setup and is not counted.
    bench::runWholeAnalysis(state, mf, kDays);
}
// Registration happens while namespace-scope constants are initialised, before main runs. The flag
// itself is never read.
[[maybe_unused]] const bool kWholeAnalysisRegistered =
    bench::registerWholeAnalysis("VolumeStrengthFamilies", &wholeAnalysis);

} // namespace

int main(int argc, char** argv) {
    // The callback writes the 25,000-day file that every loaded() call reads.
    return bench::runWindowBenchmarks(argc, argv, [] { bench::writeWavyBarsFile(dataFolder(), kDays); });
}
