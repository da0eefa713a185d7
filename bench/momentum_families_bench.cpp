// The momentum families over a 25,000-day price file with their drawing off: each family's
// indicator computation, its dispatched trading systems (signals + evaluation, reported per
// system), and the whole analysis of the file with every family switch on.
#include "analysis/control/family_switches.h"
#include "analysis/control/main_control.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/momentum/coppock.h"
#include "analysis/families/momentum/delta.h"
#include "analysis/families/momentum/kst.h"
#include "analysis/families/momentum/moma.h"
#include "analysis/families/momentum/moma_long13.h"
#include "analysis/families/momentum/selvan.h"
#include "analysis/families/momentum/trix.h"
#include "analysis/families/momentum/up_down_tick.h"
#include "analysis/families/momentum/value_chart.h"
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

// The bar count written to A.csv; loadedWithoutSystemDrawing and runWholeAnalysis both receive it,
// so the window and the file agree on 25,000 days.
constexpr int kDays = 25000;

// Both the file writer in main and loaded() use this path, so the file is read from the same
// folder it was written to; main creates the folder with mkpath before writing.
QString dataFolder() {
    return bench::folder().path() + "/data/";
}

// Closes that swing in several waves, so that every system trades now and then.
void writePriceFile(const QString& name) {
    // Three sines sit on a base of 200 with amplitudes 30, 8 and 3, so the close stays between 159
    // and 241 and never nears zero. The slow wave repeats about every 251 bars (2π·40), the others
    // about every 38 and 14 bars. For i = 100: 200 + 30·sin 2.5 + 8·sin 16.67 + 3·sin 43.48 ≈ 200
    // + 17.95 − 6.55 − 1.45 = 209.95.
    bench::writeWeekdayBarsFile(dataFolder() + name, kDays, PriceDigits::Cents, [](int i) {
        const double close = 200 + 30 * std::sin(i / 40.0) + 8 * std::sin(i / 6.0) + 3 * std::sin(i / 2.3);
        // The open lies at most 0.4 from the close, on either side.
        const double open = close - 0.4 * std::sin(i * 1.7);
        // The high is at least close + 0.5 and the low at most close − 0.6, while the open is
        // within 0.4 of the close, so every bar's range holds both open and close. The volume
        // cycles from 100000 to 100976.
        return PriceBar{open, close + 1 + 0.5 * std::sin(i * 0.9), close - 1 - 0.4 * std::cos(i * 1.3), close,
                        100000.0 + i % 977};
    });
}

// The window with the file loaded once, every system drawing off.
frmZZMainframe& loaded() {
    // Every benchmark calls this before its timed loop, so loading the window is not part of the
    // measured time.
    return bench::loadedWithoutSystemDrawing(dataFolder(), QStringLiteral("A.csv"), kDays);
}

// Four zero-filled output series of families::kSeriesSize values each. They are made before the
// timed loop and overwritten by every iteration, so no allocation is measured.
struct Buffers {
    std::vector<double> a = std::vector<double>(families::kSeriesSize),
                        b = std::vector<double>(families::kSeriesSize),
                        c = std::vector<double>(families::kSeriesSize),
                        d = std::vector<double>(families::kSeriesSize);
};

void BM_KSTIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Buffers s;
    for (auto _ : state)
        families::KSTCalculation(mf, families::kKSTMediumSet, s.a, s.b, 0);
}
BENCHMARK(BM_KSTIndicator)->Unit(benchmark::kMillisecond);

void BM_RateOfChangeIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Buffers s;
    // The spans are the literals 10 and 11 here, not window fields. The series reaches the loaded
    // count, PeriodenCounter, and is read from mf.CloseK into s.a.
    for (auto _ : state)
        mf.RateOfChangeCalculation(1, 10, 11, mf.PeriodenCounter, s.a, mf.CloseK, 0);
}
BENCHMARK(BM_RateOfChangeIndicator)->Unit(benchmark::kMillisecond);

// The span is the window's own MASelvanTimeSpan, so this times the setting the loaded window
// holds.
void BM_SelvanIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Buffers s;
    for (auto _ : state)
        families::SelvanCalculation(mf, 1, mf.MASelvanTimeSpan, s.a, s.b, s.c, s.d, 0, 0, 0, 0);
}
BENCHMARK(BM_SelvanIndicator)->Unit(benchmark::kMillisecond);

void BM_DeltaIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Buffers s;
    for (auto _ : state)
        families::DeltaCalculation(mf, 1, mf.CloseK, s.a, 1, mf.DeltaWMATimeSpan, s.b, 1, s.c, 0);
}
BENCHMARK(BM_DeltaIndicator)->Unit(benchmark::kMillisecond);

void BM_TrixIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Buffers s;
    for (auto _ : state)
        families::TrixCalculation(mf, 1, mf.CloseK, mf.TrixTimeSpan, mf.TrixTriggerTimeSpan, s.a, s.b, 0, 0,
                                  0);
}
BENCHMARK(BM_TrixIndicator)->Unit(benchmark::kMillisecond);

void BM_ValueChartIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Buffers s;
    // high and low are declared outside the loop and passed by reference, so each iteration
    // receives the same two variables.
    double high = 0, low = 0;
    for (auto _ : state)
        families::ValueChartCalculation(mf, 1, {s.a, s.b, s.c, s.d}, high, low, 0,
                                        mf.ValueChartDisplayScreen);
}
BENCHMARK(BM_ValueChartIndicator)->Unit(benchmark::kMillisecond);

void BM_CoppockIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Buffers s;
    for (auto _ : state)
        families::CoppockCalculation(mf, 1, mf.CoppockRateOfChangeTimeSpan1, mf.CoppockRateOfChangeTimeSpan2,
                                     mf.CoppockTimeSpan, mf.CoppockTriggerTimeSpan, mf.CoppockUpperLine,
                                     mf.CoppockMiddleLine, mf.CoppockLowerLine, s.a, s.b, 0);
}
BENCHMARK(BM_CoppockIndicator)->Unit(benchmark::kMillisecond);

void BM_MOMAIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Buffers s;
    for (auto _ : state)
        families::MOMACalculation(mf, 1, "MOMA", mf.MOMATimeSpan, mf.CloseK, 0, 0, mf.ScreenMain, s.a);
}
BENCHMARK(BM_MOMAIndicator)->Unit(benchmark::kMillisecond);

void BM_UpDownTickIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    // This calculation gets two scalars declared outside the loop instead of series buffers.
    double ratio = 0, smoothed = 0;
    for (auto _ : state)
        families::UpDownTickCalculation(mf, 1, ratio, smoothed, 0, 0, mf.UpTickMAWTimeSpan,
                                        mf.DwTickMAWTimeSpan, 1, 1, 1, 1);
}
BENCHMARK(BM_UpDownTickIndicator)->Unit(benchmark::kMillisecond);

// The dispatched rows of a table, one iteration running them all (the time per system is the time
// divided by the "systems" counter).
template <class Parameters>
void runSystems(benchmark::State& state, std::span<const evaluation::TradingSystem<Parameters>> table) {
    frmZZMainframe& mf = loaded();
    // count is the number of rows with dispatched set. A table of 10 rows with 7 dispatched
    // reports systems = 7, and an iteration of 35 ms then stands for 5 ms a system.
    int count = 0;
    for (const auto& row : table)
        count += row.dispatched ? 1 : 0;
    // Only runDispatchedSystems is timed; the window load and the count happen before the loop.
    for (auto _ : state)
        evaluation::runDispatchedSystems(mf, table);
    state.counters["systems"] = count;
}
void BM_KSTSystems(benchmark::State& state) {
    // Each wrapper below only names its family's table and leaves the rest to runSystems.
    runSystems(state, families::kstTradingSystems);
}
BENCHMARK(BM_KSTSystems)->Unit(benchmark::kMillisecond);
void BM_SelvanSystems(benchmark::State& state) {
    runSystems(state, families::selvanTradingSystems);
}
BENCHMARK(BM_SelvanSystems)->Unit(benchmark::kMillisecond);
void BM_DeltaSystems(benchmark::State& state) {
    runSystems(state, families::deltaTradingSystems);
}
BENCHMARK(BM_DeltaSystems)->Unit(benchmark::kMillisecond);
void BM_TrixSystems(benchmark::State& state) {
    runSystems(state, families::trixTradingSystems);
}
BENCHMARK(BM_TrixSystems)->Unit(benchmark::kMillisecond);
void BM_MOMASystems(benchmark::State& state) {
    runSystems(state, families::momaTradingSystems);
}
BENCHMARK(BM_MOMASystems)->Unit(benchmark::kMillisecond);
void BM_CoppockSystems(benchmark::State& state) {
    runSystems(state, families::coppockTradingSystems);
}
BENCHMARK(BM_CoppockSystems)->Unit(benchmark::kMillisecond);
// The frame every system shares (emptied signal arrays, evaluation), measured on the system
// without a rule: what a system costs beyond it is its own indicator and walk.
void BM_SystemFrameOnly(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    // The row is looked up once, before the loop, so only runSystem is timed.
    const auto* row = evaluation::findSystem(families::coppockTradingSystems, "CoppockLong1System");
    for (auto _ : state)
        evaluation::runSystem(mf, *row);
}
BENCHMARK(BM_SystemFrameOnly)->Unit(benchmark::kMillisecond);
// One trial of the Coppock search per iteration (its spans drawn anew each time).
void BM_CoppockSearchTrial(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    // draws is made once before the loop, and the same object serves every trial.
    families::SearchDraws draws(1);
    for (auto _ : state)
        families::CoppockParameterSearch(mf, "Coppock search", draws, 1);
}
BENCHMARK(BM_CoppockSearchTrial)->Unit(benchmark::kMillisecond);
// One trial of the MOMA condition-switch search per iteration.
void BM_MOMASearchTrial(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    families::SearchDraws draws(1);
    for (auto _ : state)
        families::MOMASTSLong13ParameterSearch(mf, "MOMA search", draws, 1);
}
BENCHMARK(BM_MOMASearchTrial)->Unit(benchmark::kMillisecond);

// The whole analysis of the file again: the families of this folder with their systems, drawing
// off; then with every family switch on as well.
void wholeAnalysis(benchmark::State& state, bool everyFamily) {
    frmZZMainframe& mf = loaded();
    // The general switch setting comes first so that the two loops after it override it: this
    // folder's families are on and the listed drawings off, whatever everyFamily chose.
    mainframe::setEveryFamilySwitch(mf, everyFamily);
    for (int16_t* on : {&mf.KSTOnOff, &mf.KSTStaticTradingSignalsOnOff, &mf.RateOfChangeChartIndicatorOnOff,
                        &mf.SelvanChartIndicatorOnOff, &mf.SelvanSTSOnOff, &mf.DeltaOnOff, &mf.DeltaSTSOnOff,
                        &mf.TrixChartIndicatorOnOff, &mf.TrixSTSOnOff, &mf.ValueChartChartIndicatorOnOff,
                        &mf.CoppockChartIndicatorOnOff, &mf.CoppockStaticTradingSignalsOnOff,
                        &mf.MOMAChartIndicatorOnOff, &mf.MOMASTSOnOff, &mf.UpDwTicksOnOff})
        *on = 1;
    // These drawing switches are cleared after the families are turned on, so these lines stay off
    // whatever setEveryFamilySwitch set.
    for (int16_t* off :
         {&mf.DrawTovrinscheSelvanscheNettoLineOnOff,
          &mf.DrawTovrinscheSelvanscheNettoLineSpecialSmoothedOnOff, &mf.DrawUpVolatilityMAOnOff,
          &mf.DrawDownVolatilityMAOnOff, &mf.DrawTrixHistogramOnOff})
        *off = 0;
    // runWholeAnalysis receives kDays, the bar count the file was written with.
    bench::runWholeAnalysis(state, mf, kDays);
}
// The call runs while the namespace's statics are initialised, before main. The flag exists only
// to make that call, and [[maybe_unused]] covers its never being read.
[[maybe_unused]] const bool kWholeAnalysisRegistered =
    bench::registerWholeAnalysis("MomentumFamilies", &wholeAnalysis);

} // namespace

int main(int argc, char** argv) {
    // The setup step handed to runWindowBenchmarks creates the data folder and writes the one file
    // every benchmark here loads.
    return bench::runWindowBenchmarks(argc, argv, [] {
        QDir().mkpath(dataFolder());
        writePriceFile("A.csv");
    });
}
