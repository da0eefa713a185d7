// The pattern studies over a 25,000-day price file with their drawing off where they have a drawing
// switch: each study's computation, the new-low system (signals + evaluation), and the whole
// analysis of the file with these studies on, then with every family switch on as well.
#include "analysis/control/main_control.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/volume/binary_pattern_indices.h"
#include "analysis/families/volume/calendar_patterns.h"
#include "analysis/families/volume/gap_indices.h"
#include "analysis/families/volume/new_low_binary_index.h"
#include "analysis/families/volume/price_pattern_research.h"
#include "analysis/families/volume/rule_of_eight.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "analysis_bench_support.h"
#include "bench_support.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

// Both main's file writer and every benchmark's load use this day count, so the file on disk and
// the loaded series always have the same length.
constexpr int kDays = 25000;

// Both main's file writer and loaded() take their folder from here, so the file written before the
// benchmarks is the one they load.
QString dataFolder() {
    return bench::folder().path() + "/data/";
}

// The window with the file loaded once, every system drawing off.
frmZZMainframe& loaded() {
    return bench::loadedWithoutSystemDrawing(dataFolder(), QStringLiteral("A.csv"), kDays);
}

void BM_NewLowBinaryIndex(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    // The output buffer is allocated once, outside the timed loop, so only the calculation's own
    // work is measured; each iteration writes into the same vector.
    std::vector<double> index(families::kSeriesSize);
    // mf.PeriodenCounter and mf.CloseK come from the loaded file, so every iteration computes over
    // the loaded closes.
    for (auto _ : state)
        families::NewLowBinaryIndexCalculation(mf, 1, 1, mf.PeriodenCounter, 10, mf.CloseK, 0, index);
}
BENCHMARK(BM_NewLowBinaryIndex)->Unit(benchmark::kMillisecond);

void BM_NewLowBinaryIndexSystem(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    for (auto _ : state)
        evaluation::runDispatchedSystems(mf, families::newLowBinaryIndexTradingSystems);
    // A plain user counter: it is shown beside the time as it stands and is not scaled by the
    // iteration count.
    state.counters["systems"] = 1;
}
BENCHMARK(BM_NewLowBinaryIndexSystem)->Unit(benchmark::kMillisecond);

// The pattern indices always draw: the time includes their line on the indicator screen.
void BM_BinaryPatternIndex(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    std::vector<double> index(families::kSeriesSize);
    // state.range(0) takes the values 0 to 3 from DenseRange, and each is cast to a BinaryPattern,
    // giving one run per enumerator value.
    const auto pattern = static_cast<families::BinaryPattern>(state.range(0));
    for (auto _ : state)
        families::BinaryPatternIndexCalculation(mf, pattern, 1, index);
}
BENCHMARK(BM_BinaryPatternIndex)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The seasonal bars always draw on the price chart.
void BM_SeasonalPattern(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    for (auto _ : state)
        families::SeasonalPatternCalculation(mf, 1);
}
BENCHMARK(BM_SeasonalPattern)->Unit(benchmark::kMillisecond);

void BM_ThursdayMarks(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    // The switch is on only for the timed loop and set back to 0 after it, because every benchmark
    // shares the same loaded window.
    mf.ThursdayLowFridayStrongBinaryIndexOnOff = 1;
    for (auto _ : state)
        families::ThursdayCloseLowFridayLateRally(mf);
    mf.ThursdayLowFridayStrongBinaryIndexOnOff = 0;
}
BENCHMARK(BM_ThursdayMarks)->Unit(benchmark::kMillisecond);

void BM_RuleOfEight(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    for (auto _ : state) {
        // This is set inside the loop, so every iteration starts from 64 whatever the previous
        // call left in the field.
        mf.RuleOfEightTimePeriode = 64;
        families::RuleOfEightCalculation(mf);
    }
}
BENCHMARK(BM_RuleOfEight)->Unit(benchmark::kMillisecond);

void BM_GapIndex(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    for (auto _ : state)
        families::GapIndicatorIndexCalculation(mf, 1, 10, 10, 0, 0, 0, 0);
}
BENCHMARK(BM_GapIndex)->Unit(benchmark::kMillisecond);

void BM_OpenToLowIndex(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    for (auto _ : state)
        families::FromOpenToLowIndexCalculation(mf, 1, 1, mf.PeriodenCounter, -0.1, 0, 0);
}
BENCHMARK(BM_OpenToLowIndex)->Unit(benchmark::kMillisecond);

void BM_UpDownPatternDetector(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    // The detector's switch is turned on for the loop and off again afterwards, for the same
    // reason as the Thursday switch.
    mf.UpDownPatternDetectorOnOff = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(families::UpDownPatternDetector(mf));
    mf.UpDownPatternDetectorOnOff = 0;
}
BENCHMARK(BM_UpDownPatternDetector)->Unit(benchmark::kMillisecond);

void BM_PatternRecognizerRun(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    for (auto _ : state)
        families::PatternRecognizerRun(mf);
}
BENCHMARK(BM_PatternRecognizerRun)->Unit(benchmark::kMillisecond);

// everyFamily picks between the two whole-analysis runs. The studies' switches are set after
// setEveryFamilySwitch, so they are on in both runs whatever that call chose.
void wholeAnalysis(benchmark::State& state, bool everyFamily) {
    frmZZMainframe& mf = loaded();
    mainframe::setEveryFamilySwitch(mf, everyFamily);
    for (int16_t* on : {&mf.NewLowBinaryIndexChartIndicatorOnOff, &mf.NewLowBinaryIndexSTSOnOff,
                        &mf.GapUpBinaryIndexChartIndicatorOnOff, &mf.InsideDayBinaryIndexChartIndicatorOnOff,
                        &mf.Pattern3xUVol3xDChartIndicatorOnOff, &mf.UpJumpBinaryIndexChartIndicatorOnOff,
                        &mf.SeasonalPatternChartIndicatorOnOff, &mf.ThursdayLowFridayStrongBinaryIndexOnOff,
                        &mf.RuleOfEightOnOff, &mf.GapVariableIndexChartIndicatorOnOff,
                        &mf.FromOpenToLowIndexChartIndicatorOnOff})
        *on = 1;
    // The four gap-variable drawing switches are cleared last, after the gap index itself is
    // switched on, so the index still runs but without these drawings.
    for (int16_t* off : {&mf.DrawGVIUpGap, &mf.DrawGVIDwGap, &mf.DrawGVIUpGapWMA, &mf.DrawGVIDwGapWMA})
        *off = 0;
    // The analysis runs over the same kDays that the file was written with.
    bench::runWholeAnalysis(state, mf, kDays);
}
// The namespace-scope initializer registers the run before main starts; the bool itself is never
// read, hence [[maybe_unused]].
[[maybe_unused]] const bool kWholeAnalysisRegistered =
    bench::registerWholeAnalysis("PatternStudies", &wholeAnalysis);

} // namespace

int main(int argc, char** argv) {
    // The lambda writes a kDays-day file into dataFolder() and is handed to runWindowBenchmarks as
    // its preparation step.
    return bench::runWindowBenchmarks(argc, argv, [] { bench::writeWavyBarsFile(dataFolder(), kDays); });
}
