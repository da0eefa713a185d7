// The cycle studies over a 25,000-day price file with their drawing off: each study's computation,
// the MESA average's four systems (signals + evaluation, run although nothing dispatches them),
// and the whole analysis of the file with these studies switched on, then with every family
// switch on. The FFT channel transforms at most 16,384 days; on the 25,000-day file it reports its
// error at once, so it is also measured with the file cut to 16,384 days, to 2,500 days (a
// typical file of a GO for all) and to 300 days (the newest days a GO for all shows by default). The
// transform alone is measured in each instruction-set version.
#include "analysis/control/family_switches.h"
#include "analysis/control/main_control.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/research/dominant_cycle.h"
#include "analysis/families/research/fft_channel.h"
#include "analysis/families/research/mesa_adaptive_average.h"
#include "analysis/families/research/squelch.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "analysis_bench_support.h"
#include "bench_support.h"
#include "trend_bench_support.h"
#include <QDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int kDays = trendbench::kDays;
constexpr int kLargestTransform = 16384;

QString dataFolder() {
    return bench::folder().path() + "/data/";
}

frmZZMainframe& loaded() {
    frmZZMainframe& mf = bench::loadedWithoutSystemDrawing(dataFolder(), QStringLiteral("A.csv"), kDays);
    for (int16_t* off :
         {&mf.DrawFFTMiddleLineOnOff, &mf.DrawFFTUpperChannelLineOnOff, &mf.DrawFFTLowerChannelLineOnOff})
        *off = 0;
    return mf;
}

// The window's history cut to `days` while the benchmark runs.
class CutHistory {
public:
    CutHistory(frmZZMainframe& mf, int days) : mf_(mf), kept_(mf.PeriodenCounter) {
        mf.PeriodenCounter = days;
    }
    ~CutHistory() { mf_.PeriodenCounter = kept_; }
    CutHistory(const CutHistory&) = delete;
    CutHistory& operator=(const CutHistory&) = delete;

private:
    frmZZMainframe& mf_;
    double kept_;
};

std::vector<double>& output() {
    static std::vector<double> v(families::kSeriesSize);
    return v;
}

void BM_FFTChannelIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    CutHistory cut(mf, int(state.range(0)));
    for (auto _ : state)
        families::FFTChannelCalculation(mf, mf.FFTFrequencyCutOffValue, output());
}
BENCHMARK(BM_FFTChannelIndicator)
    ->Arg(kDays)
    ->Arg(kLargestTransform)
    ->Arg(2500)
    ->Unit(benchmark::kMicrosecond);

// The same with the second-level cache refilled with other data before each calculation, as in a
// GO for all, where the other families of the file run between two calculations.
void BM_FFTChannelIndicatorAfterOtherWork(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    CutHistory cut(mf, int(state.range(0)));
    static std::vector<double> other(size_t(1) << 18); // 2 MB
    for (auto _ : state) {
        state.PauseTiming();
        for (double& v : other)
            v = v + 1;
        benchmark::ClobberMemory();
        state.ResumeTiming();
        families::FFTChannelCalculation(mf, mf.FFTFrequencyCutOffValue, output());
    }
}
BENCHMARK(BM_FFTChannelIndicatorAfterOtherWork)->Arg(2500)->Unit(benchmark::kMicrosecond);

// 2^p points of a wavy series from index 1 on.
std::pair<std::vector<double>, std::vector<double>> transformInput(int p) {
    const int N = 1 << p;
    std::vector<double> re(size_t(N) + 1), im(size_t(N) + 1, 0.0);
    for (int t = 1; t <= N; ++t)
        re[size_t(t)] = 100 + 7 * std::sin(t / 13.0) + std::cos(t * 1.9);
    return {re, im};
}

// A forward and an inverse transform of 2^p points per iteration (as the channel runs them), in
// each version the processor runs (the second argument: portable, AVX2, AVX-512).
void BM_FFTTransformVersion(benchmark::State& state) {
    const int p = int(state.range(0));
    const series::KernelVersion kept = series::activeKernelVersion();
    if (!series::selectKernelVersion(static_cast<series::KernelVersion>(state.range(1)))) {
        state.SkipWithError("version not run by this processor");
        return;
    }
    auto [re, im] = transformInput(p);
    std::vector<double> room;
    for (auto _ : state) {
        families::FFT(re, im, p, -1, room);
        families::FFT(re, im, p, 1, room);
        benchmark::DoNotOptimize(re.data());
    }
    series::selectKernelVersion(kept);
}
BENCHMARK(BM_FFTTransformVersion)->ArgsProduct({{12, 14}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

void BM_CycleFFTSummiert(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    CutHistory cut(mf, int(state.range(0)));
    mf.CycleFFTSummiertOnOff = 1;
    for (auto _ : state)
        families::CycleFFTSummiertCalculation(mf);
    mf.CycleFFTSummiertOnOff = 0;
}
BENCHMARK(BM_CycleFFTSummiert)
    ->Arg(kDays)
    ->Arg(kLargestTransform)
    ->Arg(2500)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond);

// A file's run of the two FFT rows in turn, the channel and then the summed cycles, on closes that
// differ from the run before (the newest close moves each time), as in a GO for all.
void BM_FFTChannelThenSummedCycles(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    CutHistory cut(mf, int(state.range(0)));
    mf.CycleFFTSummiertOnOff = 1;
    const size_t newest = size_t(state.range(0));
    const double kept = mf.CloseK[newest];
    double step = 0.01;
    for (auto _ : state) {
        mf.CloseK[newest] = kept + step;
        step = -step;
        families::FFTChannelCalculation(mf, mf.FFTFrequencyCutOffValue, output());
        families::CycleFFTSummiertCalculation(mf);
    }
    mf.CloseK[newest] = kept;
    mf.CycleFFTSummiertOnOff = 0;
}
BENCHMARK(BM_FFTChannelThenSummedCycles)->Arg(2500)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_MAMAIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    static std::vector<double> fama(families::kSeriesSize);
    for (auto _ : state)
        families::MovingAverageMAMACalculation(mf, 1, output(), fama, mf.MAMATriggerValue, mf.MAMALaggerValue,
                                               0, 0, 0);
}
BENCHMARK(BM_MAMAIndicator)->Unit(benchmark::kMillisecond);

// One system row per iteration (the argument is its place in the table).
void BM_MAMASystem(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    const auto& row = families::mamaTradingSystems[size_t(state.range(0))];
    state.SetLabel(row.SystemName);
    for (auto _ : state)
        evaluation::runSystem(mf, row);
}
BENCHMARK(BM_MAMASystem)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_IQIFMIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    for (auto _ : state)
        families::IQIFMDominantCycleCalculation(mf, 1, 50, output(), 0, mf.IQIFMDrawXFrom);
}
BENCHMARK(BM_IQIFMIndicator)->Unit(benchmark::kMillisecond);

void BM_MeasureCyclePeriodIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    for (auto _ : state)
        families::MeasureCyclePeriodCalculation(mf, 1, 0);
}
BENCHMARK(BM_MeasureCyclePeriodIndicator)->Unit(benchmark::kMillisecond);

void BM_SinewaveIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    for (auto _ : state)
        families::SinewaveIndicatorCalculation(mf);
}
BENCHMARK(BM_SinewaveIndicator)->Unit(benchmark::kMillisecond);

void BM_SquelchIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    static std::vector<double> mode(families::kSeriesSize);
    for (auto _ : state)
        families::SquelchCalculation(mf, 1, output(), mode, mf.InTrendModeTresholdValue,
                                     mf.NoTrendModeTresholdValue, 0, 0, 0, 0, 0);
}
BENCHMARK(BM_SquelchIndicator)->Unit(benchmark::kMillisecond);

// The whole analysis of the file again with the studies of this folder on (drawing off), then
// with every family switch on as well.
void wholeAnalysis(benchmark::State& state, bool everyFamily) {
    frmZZMainframe& mf = loaded();
    mainframe::setEveryFamilySwitch(mf, everyFamily);
    for (int16_t* on :
         {&mf.MAMAChartIndicatorOnOff, &mf.FFTChannelOnOff, &mf.CycleFFTSummiertOnOff,
          &mf.IQIFMChartIndicatorOnOff, &mf.MeasureCyclePeriodOnOff, &mf.SquelchByEhlersChartIndicatorOnOff})
        *on = 1;
    for (int16_t* off :
         {&mf.DrawMAMAFastLimitOnOff, &mf.DrawMAMASlowLimitOnOff, &mf.DrawMAMAHistogramOnOff,
          &mf.DrawSquelchOnOff, &mf.DrawSquelchMedianOnOff, &mf.DrawSquelchTrendModeBinaryIndexOnOff,
          &mf.DrawSquelchInTrendThresholdOnOff, &mf.DrawSquelchNoTrendThresholdOnOff})
        *off = 0;
    bench::runWholeAnalysis(state, mf, kDays);
}
[[maybe_unused]] const bool kWholeAnalysisRegistered =
    bench::registerWholeAnalysis("CycleStudies", &wholeAnalysis);

} // namespace

int main(int argc, char** argv) {
    return bench::runWindowBenchmarks(argc, argv, [] {
        QDir().mkpath(dataFolder());
        trendbench::writePriceFile(dataFolder());
    });
}
