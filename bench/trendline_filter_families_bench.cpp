// The mode index, Hilbert transform, instantaneous trendline and optimal tracking filter families
// over a 25,000-day price file with their drawing off: each family's indicator computation, each
// trading system of their tables (signals + evaluation), and the whole analysis of the file with
// these families on, then with every family switch on as well.
#include "analysis/control/main_control.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/research/hilbert_transform.h"
#include "analysis/families/research/instantaneous_trendline.h"
#include "analysis/families/research/mode_index.h"
#include "analysis/families/research/optimal_tracking_filter.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "analysis_bench_support.h"
#include "bench_support.h"
#include "platform/forms.h"
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

constexpr int kDays = 25000;

QString dataFolder() {
    return bench::folder().path() + "/data/";
}

// The window with the shared wavy file loaded once (its 12-, 38- and 250-day waves give the cycle
// measures their periods), every system drawing off. The channel of the tracking filter runs to
// the drawn width: with free space right of 25,000 days it would run past the series, which the
// calculation refuses, so the file is drawn without free space.
frmZZMainframe& loaded() {
    frmZZMainframe& mf = bench::loadedWithoutSystemDrawing(dataFolder(), QStringLiteral("A.csv"), kDays);
    mf.RightEdgeFreeSpace = 0;
    return mf;
}

struct Buffers {
    std::vector<double> a = std::vector<double>(families::kSeriesSize),
                        b = std::vector<double>(families::kSeriesSize),
                        c = std::vector<double>(families::kSeriesSize);
};

void BM_ModeIndexIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Buffers s;
    for (auto _ : state)
        families::TovrinscherModeIndicatorCalculation(mf, 1, mf.TVITimeSpan, s.a, s.b, s.c, 0, 0, 0, 0);
}
BENCHMARK(BM_ModeIndexIndicator)->Unit(benchmark::kMicrosecond);

void BM_HilbertTransformIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Buffers s;
    for (auto _ : state) {
        std::fill(s.a.begin(), s.a.end(), 0.0);
        std::fill(s.b.begin(), s.b.end(), 0.0);
        families::HilbertTransformCalculation(mf, 1, mf.HilbertTransformImult, mf.HilbertTransformQmult, s.a,
                                              s.b, 0, 0);
    }
}
BENCHMARK(BM_HilbertTransformIndicator)->Unit(benchmark::kMicrosecond);

// The trendline with the default span of 40 days, and its histogram computed but not drawn.
void BM_InstantaneousTrendlineIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Buffers s;
    for (auto _ : state)
        families::InstantaneousTrendlineCalculation(mf, 1, mf.ISTLImult, mf.ISTLQmult, mf.ISTLTimeSpan, s.a,
                                                    0, 0, mf.DrawITLHistogramXfrom);
}
BENCHMARK(BM_InstantaneousTrendlineIndicator)->Unit(benchmark::kMicrosecond);

void BM_OptimalTrackingFilterIndicator(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    Buffers s;
    for (auto _ : state)
        families::OptimalTrackingFilterCalculation(mf, 1, "Optimal Tracking Filter Chart Indicator", mf.HighK,
                                                   mf.LowK, 1, 2, 1, 2, s.a, 0, 0, 0, 0, 0);
}
BENCHMARK(BM_OptimalTrackingFilterIndicator)->Unit(benchmark::kMicrosecond);

// One row of a family's table per iteration, dispatched or not.
template <class Parameters>
void runRow(benchmark::State& state, const evaluation::TradingSystem<Parameters>* row) {
    frmZZMainframe& mf = loaded();
    for (auto _ : state)
        evaluation::runSystem(mf, *row);
    state.SetLabel(row->dispatched ? "dispatched" : "run by nothing");
}

// Every row of a table as "BM_System<family>/<SystemName>".
template <class Parameters>
void registerRows(const char* family, std::span<const evaluation::TradingSystem<Parameters>> table) {
    for (const evaluation::TradingSystem<Parameters>& row : table) {
        const std::string name = std::string("BM_System") + family + "/" + row.SystemName;
        benchmark::RegisterBenchmark(name.c_str(), [&row](benchmark::State& s) {
            runRow(s, &row);
        })->Unit(benchmark::kMicrosecond);
    }
}

// The frame every system shares (status texts, emptied signal arrays, the evaluation) without any
// rule: what a system costs beyond it is its own indicator and walk.
void BM_SystemFrameOnly(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    const QString name = QStringLiteral("Frame");
    for (auto _ : state)
        evaluation::runTradingSystemVariant(mf, name, [] {});
}
BENCHMARK(BM_SystemFrameOnly)->Unit(benchmark::kMicrosecond);

// The whole analysis of the file with these families and their systems on, drawing off; then with
// every family switch on as well.
void wholeAnalysis(benchmark::State& state, bool everyFamily) {
    frmZZMainframe& mf = loaded();
    mainframe::setEveryFamilySwitch(mf, everyFamily);
    for (int16_t* on :
         {&mf.TovrinscherModeIndexChartIndicatorOnOff, &mf.TVISTSOnOff,
          &mf.HilbertTransformChartIndicatorOnOff, &mf.InstantaneousTrendLineChartIndicatorOnOff,
          &mf.OptimalTrackingFilterChartIndicatorOnOff, &mf.OTFStaticTradingSystemOnOff})
        *on = 1;
    for (int16_t* off :
         {&mf.DrawTVIOnOff, &mf.DrawTVIMAOnOff, &mf.DrawTVISpeicalSmoothedOnOff, &mf.DrawTVIHistogramOnOff,
          &mf.DrawHTLaggerOnOff, &mf.DrawHTLeadOnOff, &mf.DrawITLHistogramOnOff, &mf.DrawOTFOnOff,
          &mf.DrawOTFUpperChannel1OnOff, &mf.DrawOTFUpperChannel2OnOff, &mf.DrawOTFLowerChannel1OnOff,
          &mf.DrawOTFLowerChannel2OnOff})
        *off = 0;
    bench::runWholeAnalysis(state, mf, kDays);
    mainframe::setEveryFamilySwitch(mf, false);
}
[[maybe_unused]] const bool kWholeAnalysisRegistered =
    bench::registerWholeAnalysis("TrendlineFilterFamilies", &wholeAnalysis);

} // namespace

int main(int argc, char** argv) {
    return bench::runWindowBenchmarks(argc, argv, [] {
        bench::writeWavyBarsFile(dataFolder(), kDays);
        registerRows("ModeIndex", families::tviTradingSystems);
        registerRows("HilbertTransform", families::htTradingSystems);
        registerRows("InstantaneousTrendline", families::istlTradingSystems);
        registerRows("OptimalTrackingFilter", families::otfTradingSystems);
    });
}
