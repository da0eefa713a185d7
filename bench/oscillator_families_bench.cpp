// The oscillator families over 25,000 days with drawing off: each family's indicator computation,
// each of its trading systems (signals and evaluation), and the whole analysis of one 25,000-day
// price file: with the commodity channel index, oscillator by momentum, money-flow index and
// long-sell-short oscillator switched on, and with every family switch on.
#include "analysis/control/family_switches.h"
#include "analysis/control/main_control.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/families/oscillators/chande_momentum.h"
#include "analysis/families/oscillators/commodity_channel_index.h"
#include "analysis/families/oscillators/long_sell_short_oscillator.h"
#include "analysis/families/oscillators/money_flow_index.h"
#include "analysis/families/oscillators/oscillator_by_momentum.h"
#include "analysis/families/oscillators/oscillator_by_momentum_slope_trend.h"
#include "analysis/families/oscillators/relative_strength_index.h"
#include "analysis/families/oscillators/relative_vigor_index.h"
#include "analysis/families/oscillators/smoothed_rsi.h"
#include "analysis/families/oscillators/stochastic.h"
#include "analysis/families/oscillators/williams_r.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "analysis_bench_support.h"
#include "bench_support.h"
#include "platform/flex_grid.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include <vector>

namespace {

// loadedWindow fills this many days into the window and writePriceFile writes this many to A.csv.
// The indicator benchmarks keep each result at index kDays, the last loaded day.
constexpr int kDays = 25000;

// Two sines (amplitudes 8 and 3) sit on a base of 100, plus a drift of 0.002 a day, so the close
// stays within 89 to 161. On day 25,000 the drift alone adds 50. The in-memory window and the
// written file both use this series, the file after rounding.
double swingingClose(int day) {
    return 100 + 8 * std::sin(day / 6.0) + 3 * std::sin(day / 2.3) + 0.002 * day;
}

// The window with 25,000 days loaded and every drawing of the evaluation off.
frmZZMainframe& loadedWindow() {
    // The series go straight into the window's arrays, with no file read. Each call rewrites all
    // days, which is why it runs before each timed loop and not inside it.
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    mf.PeriodenCounter = kDays;
    // Days run from 1 to kDays; index 0 is not written.
    for (int d = 1; d <= kDays; ++d) {
        // Dates are consecutive serial numbers from 9001 to 34000, weekends included.
        mf.DatumK[d] = 9000 + d;
        mf.CloseK[d] = swingingClose(d);
        mf.OpenK[d] = mf.CloseK[d] - 0.4 * std::sin(d * 1.7);
        // High and low lie 0.8 beyond the larger and the smaller of open and close, so every bar's
        // range holds both.
        mf.HighK[d] = std::max(mf.OpenK[d], mf.CloseK[d]) + 0.8;
        mf.LowK[d] = std::min(mf.OpenK[d], mf.CloseK[d]) - 0.8;
        // Volume is a constant 1000 here, unlike the written file, whose volume cycles.
        mf.VolumeK[d] = 1000;
    }
    // Both evaluation drawings are off, so the system benchmarks time signals and evaluation
    // without painting them.
    mf.DrawStaticTradingSignalsOnOff = 0;
    mf.DrawEquityLineOnOff = 0;
    return mf;
}

// Three zero-filled output series, each families::kSeriesSize long. They are made before the timed
// loop and reused by every iteration.
struct Buffers {
    std::vector<double> a = std::vector<double>(families::kSeriesSize);
    std::vector<double> b = std::vector<double>(families::kSeriesSize);
    std::vector<double> c = std::vector<double>(families::kSeriesSize);
};

// Indicator computations, lines not drawn (the level lines a calculation always draws are drawn).
void BM_IndicatorRsi(benchmark::State& state) {
    frmZZMainframe& mf = loadedWindow();
    Buffers b;
    for (auto _ : state) {
        families::RelativeStrenghIndexCalculation(mf, 1, mf.RSITimePeriodes, b.a, mf.RSIMiddleLevel,
                                                  mf.RSIOverSoldLevel, mf.RSIOverBoughtLevel, 0, 0);
        // Reading the last day's value keeps the computation from being dropped as unused; the
        // value itself is not checked.
        benchmark::DoNotOptimize(b.a[kDays]);
    }
}
BENCHMARK(BM_IndicatorRsi)->Unit(benchmark::kMicrosecond);

void BM_IndicatorSmoothedRsi(benchmark::State& state) {
    frmZZMainframe& mf = loadedWindow();
    Buffers b;
    for (auto _ : state) {
        families::SmoothedRSICalculation(mf, 1, b.a, mf.CloseK, mf.SRSITimeSpan, mf.SRSIOverBoughtLevel,
                                         mf.SRSIMiddleLevel, mf.SRSIOverSoldLevel, 0);
        benchmark::DoNotOptimize(b.a[kDays]);
    }
}
BENCHMARK(BM_IndicatorSmoothedRsi)->Unit(benchmark::kMicrosecond);

void BM_IndicatorChandeMomentum(benchmark::State& state) {
    frmZZMainframe& mf = loadedWindow();
    Buffers b;
    for (auto _ : state) {
        families::ChandeMomentumCalculation(mf, 1, mf.ChandeMomentumOverBoughtLevel,
                                            mf.ChandeMomentumMiddleLevel, mf.ChandeMomentumOverSoldLevel,
                                            mf.ChandeMomentumTimePerioden, b.a, b.b, 0, 0);
        benchmark::DoNotOptimize(b.a[kDays]);
    }
}
BENCHMARK(BM_IndicatorChandeMomentum)->Unit(benchmark::kMicrosecond);

void BM_IndicatorStochastic(benchmark::State& state) {
    frmZZMainframe& mf = loadedWindow();
    Buffers b;
    for (auto _ : state) {
        families::StochaisticCalculation(mf, 1, b.a, b.b, mf.STOFOverSoldLevel, mf.STOFOverBoughtLevel,
                                         mf.STOFMiddleLevel, {});
        // Here the second buffer, b.b, is the one kept alive. The trailing {} passes a
        // value-initialised last argument.
        benchmark::DoNotOptimize(b.b[kDays]);
    }
}
BENCHMARK(BM_IndicatorStochastic)->Unit(benchmark::kMicrosecond);

void BM_IndicatorWilliamsR(benchmark::State& state) {
    frmZZMainframe& mf = loadedWindow();
    Buffers b;
    for (auto _ : state) {
        families::WilliamsRCalculation(mf, 1, mf.WilliamsOverBoughtLevel, mf.WilliamsMiddleLevel,
                                       mf.WilliamsOverSoldLevel, b.a, b.b, 0, 0);
        benchmark::DoNotOptimize(b.a[kDays]);
    }
}
BENCHMARK(BM_IndicatorWilliamsR)->Unit(benchmark::kMicrosecond);

void BM_IndicatorRelativeVigorIndex(benchmark::State& state) {
    frmZZMainframe& mf = loadedWindow();
    Buffers b;
    for (auto _ : state) {
        // This calculation takes all three buffers and keeps the second one alive.
        families::RelativeVigorIndexCalculation(mf, 1, b.a, b.b, b.c, mf.RVITimeSpan, mf.RVIMiddleLevel,
                                                mf.RVIOverSoldLevel, mf.RVIOverBoughtLevel, 0, 0, 0);
        benchmark::DoNotOptimize(b.b[kDays]);
    }
}
BENCHMARK(BM_IndicatorRelativeVigorIndex)->Unit(benchmark::kMicrosecond);

void BM_IndicatorCommodityChannelIndex(benchmark::State& state) {
    frmZZMainframe& mf = loadedWindow();
    Buffers b;
    for (auto _ : state) {
        families::CommodityChannelIndexCalculation(mf, 1, mf.CCITimeSpan, mf.CCIUpTrendLevel,
                                                   mf.CCIMiddleLevel, mf.CCIDownTrendLevel, b.a, b.b, 0, 0);
        benchmark::DoNotOptimize(b.a[kDays]);
    }
}
BENCHMARK(BM_IndicatorCommodityChannelIndex)->Unit(benchmark::kMicrosecond);

void BM_IndicatorOscillatorByMomentum(benchmark::State& state) {
    frmZZMainframe& mf = loadedWindow();
    Buffers b;
    // trend is declared outside the loop, so every call receives the same variable.
    int16_t trend = 0;
    for (auto _ : state) {
        families::OscillatorByMomentumCalculation(mf, 1, mf.OscillatorByMomentumTimeSpan, mf.PeriodenCounter,
                                                  mf.CloseK, b.a, b.b, trend, 1, mf.UpperOBMSTD,
                                                  mf.LowerOBMSTD, 0, 0, 11, 12);
        benchmark::DoNotOptimize(b.a[kDays]);
    }
}
BENCHMARK(BM_IndicatorOscillatorByMomentum)->Unit(benchmark::kMicrosecond);

// Twenty-four oscillators by momentum (spans 2 to 25) and their breadth, as its systems run it.
void BM_IndicatorOscillatorByMomentumSlopeTrend(benchmark::State& state) {
    frmZZMainframe& mf = loadedWindow();
    Buffers b;
    for (auto _ : state) {
        // Zeroing happens inside the timed loop, so every iteration starts from the same empty
        // series, and the fill's cost is counted in the time.
        std::fill(b.a.begin(), b.a.end(), 0.0);
        families::OBMSlopeTrendCalculation(mf, 1, "ObM STS ", 2, 25, b.a, 0, 0, 0, 0, 0, 0, 0);
        benchmark::DoNotOptimize(b.a[kDays]);
    }
}
BENCHMARK(BM_IndicatorOscillatorByMomentumSlopeTrend)->Unit(benchmark::kMicrosecond);

void BM_IndicatorMoneyFlowIndex(benchmark::State& state) {
    frmZZMainframe& mf = loadedWindow();
    Buffers b;
    for (auto _ : state) {
        // The money-flow calculation is handed the window's HighK, LowK and CloseK arrays
        // directly.
        families::MoneyFlowIndexCalculation(mf, 1, mf.MFISpecialSmoothCalculationOnOff, mf.MFIUpperLevel,
                                            mf.MFIMiddleLevel, mf.MFILowerLevel, b.a, b.b, mf.HighK, mf.LowK,
                                            mf.CloseK, mf.MoneyFlowIndexTimeSpan,
                                            mf.MoneyFlowIndexMAWTimeSpan, 0);
        benchmark::DoNotOptimize(b.a[kDays]);
    }
}
BENCHMARK(BM_IndicatorMoneyFlowIndex)->Unit(benchmark::kMicrosecond);

void BM_IndicatorLongSellShortOscillator(benchmark::State& state) {
    frmZZMainframe& mf = loadedWindow();
    Buffers b;
    for (auto _ : state) {
        families::LongSellShortOscilatorCalculation(mf, 1, 0, mf.LSSMiddleLevel, mf.LSSOverSoldLevel,
                                                    mf.LSSOverBoughtLevel, 1, mf.LSSOMAWTimeSpan, b.a, b.b);
        benchmark::DoNotOptimize(b.a[kDays]);
    }
}
BENCHMARK(BM_IndicatorLongSellShortOscillator)->Unit(benchmark::kMicrosecond);

// One system row: its indicator, its signals and its evaluation into the result grid.
template <class Parameters>
void runRow(benchmark::State& state, std::span<const evaluation::TradingSystem<Parameters>> table,
            const char* name) {
    frmZZMainframe& mf = loadedWindow();
    // The row is found once, before the loop, by its SystemName in the given table.
    const evaluation::TradingSystem<Parameters>* row = evaluation::findSystem(table, name);
    // Every evaluated system writes its result into the signal evaluator's grid, which belongs to
    // the window and is shared by all benchmarks.
    FlexGrid& results = signalEvaluatorOf(mf).MSFGSignalEvaluator;
    for (auto _ : state) {
        // Cutting the grid to one row before each run means that a run which adds its result row
        // leaves two rows, whatever earlier iterations or benchmarks wrote.
        results.setRows(1);
        evaluation::runSystem(mf, *row);
        benchmark::DoNotOptimize(results.rows());
    }
    // Only the last iteration is checked. Two rows means its run added exactly one result row. One
    // row means the system wrote none, and that marks the benchmark as an error.
    if (results.rows() != 2) state.SkipWithError("no result row");
}

// BENCHMARK_CAPTURE passes its third argument as name and uses its second as the suffix of the
// reported name, as in BM_SystemRsi/RSISTSLong1.
void BM_SystemRsi(benchmark::State& state, const char* name) {
    runRow(state, families::rsiTradingSystems, name);
}
BENCHMARK_CAPTURE(BM_SystemRsi, RSISTSLong1, "RSISTSLong1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SystemRsi, RSISTSGPLong6b, "RSISTSGPLong6b")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SystemRsi, RSISTSGPLong6c, "RSISTSGPLong6c")->Unit(benchmark::kMicrosecond);

void BM_SystemSmoothedRsi(benchmark::State& state) {
    runRow(state, families::srsiTradingSystems, "SRSILong1System");
}
BENCHMARK(BM_SystemSmoothedRsi)->Unit(benchmark::kMicrosecond);

void BM_SystemChandeMomentum(benchmark::State& state, const char* name) {
    runRow(state, families::chandeMomentumTradingSystems, name);
}
BENCHMARK_CAPTURE(BM_SystemChandeMomentum, Long1, "ChandeMomentumLong1System")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SystemChandeMomentum, Long1Inverted, "ChandeMomentumLong1SystemInverted")
    ->Unit(benchmark::kMicrosecond);

void BM_SystemStochastic(benchmark::State& state, const char* name) {
    runRow(state, families::stochaisticTradingSystems, name);
}
BENCHMARK_CAPTURE(BM_SystemStochastic, STOFSTSLong1, "STOFSTSLong1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SystemStochastic, STOFSTSLong5, "STOFSTSLong5")->Unit(benchmark::kMicrosecond);

void BM_SystemWilliamsR(benchmark::State& state) {
    runRow(state, families::williamsRTradingSystems, "WRSTSLong1");
}
BENCHMARK(BM_SystemWilliamsR)->Unit(benchmark::kMicrosecond);

void BM_SystemRelativeVigorIndex(benchmark::State& state) {
    runRow(state, families::rviTradingSystems, "RVISTSLong1Inverted");
}
BENCHMARK(BM_SystemRelativeVigorIndex)->Unit(benchmark::kMicrosecond);

// The same for a row given by itself.
template <class Parameters>
void runRowPointer(benchmark::State& state, const evaluation::TradingSystem<Parameters>* row) {
    // A span of length one over the row means findSystem can only return this row, found by its
    // own SystemName.
    runRow(state, std::span<const evaluation::TradingSystem<Parameters>>(row, 1), row->SystemName);
}

// Every row of a family's table, dispatched or not, as "BM_System<family>/<SystemName>".
template <class Parameters>
void registerRows(const char* family, std::span<const evaluation::TradingSystem<Parameters>> table) {
    // The loop covers every row, so a table of n rows registers n benchmarks.
    for (const evaluation::TradingSystem<Parameters>& row : table) {
        // A money-flow row named X is reported as BM_SystemMoneyFlowIndex/X.
        const std::string name = std::string("BM_System") + family + "/" + row.SystemName;
        // The lambda keeps the address of the table's own element, not of a copy, so it stays
        // valid for as long as the table does.
        benchmark::RegisterBenchmark(name.c_str(), [&row](benchmark::State& s) {
            runRowPointer(s, &row);
        })->Unit(benchmark::kMicrosecond);
    }
}

// The whole analysis of one 25,000-day file.
void writePriceFile(const QString& path) {
    // Closes and opens are rounded half-even to two decimals before writing, so the file's closes
    // are swingingClose rounded to the cent.
    bench::writeWeekdayBarsFile(path, kDays, PriceDigits::AsGiven, [](int i) {
        const double c = vb::roundHalfEven(swingingClose(i), 2);
        const double o = vb::roundHalfEven(c - 0.4 * std::sin(i * 1.7), 2);
        // High and low lie 0.8 beyond open and close as in loadedWindow, but are taken from the
        // rounded values. Volume cycles from 100000 to 100976.
        return PriceBar{o, std::max(o, c) + 0.8, std::min(o, c) - 0.8, c, 100000.0 + i % 977};
    });
}

void wholeAnalysis(benchmark::State& state, bool everyFamily) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    // The folder is made and the file written when the benchmark is set up, before the timed loop,
    // so writing the file is not measured.
    const QString folder = bench::folder().path() + "/data/";
    QDir().mkpath(folder);
    writePriceFile(folder + "A.csv");
    mf.HistoricDataFolderVSQT = folder;
    mf.PeriodenToAnalyseOnOff = 0;
    // MainControl analyses this file from the folder set in HistoricDataFolderVSQT.
    mf.aFileName = "A.csv";
    mf.DrawStaticTradingSignalsOnOff = 0;
    mf.DrawEquityLineOnOff = 0;
    // The general switch setting comes first. The loops after it turn the four families and their
    // trading systems on and their series lines off, whatever everyFamily chose.
    mainframe::setEveryFamilySwitch(mf, everyFamily);
    // The families of this benchmark, their series lines off.
    for (int16_t* on : {&mf.CommodityChannelIndexChartIndicatorOnOff, &mf.CCIStaticTradingSystemOnOff,
                        &mf.OscillatorByMomentumChartIndicatorOnOff, &mf.OBMStaticTradingSystemOnOff,
                        &mf.MoneyFlowIndexChartIndicatorOnOff, &mf.MFIStaticTradingSignalsOnOff,
                        &mf.LongSellShortOscilatorOnOff, &mf.LSSOStaticTradingSystemOnOff})
        *on = 1;
    for (int16_t* off : {&mf.DrawCCIOnOff, &mf.DrawCCISpecialSmoothedOnOff, &mf.DrawOBMOnOff,
                         &mf.DrawOBMSpecialSmoothedOnOff})
        *off = 0;
    // The grid is taken once before the loop; every run of the chain fills the same one.
    FlexGrid& results = signalEvaluatorOf(mf).MSFGSignalEvaluator;
    for (auto _ : state) {
        // Each iteration is a complete run of the chain over A.csv.
        mainframe::MainControl(mf);
        benchmark::DoNotOptimize(results.rows());
    }
    // The checks look only at the final run: a completion flag of −1 and all 25,000 days loaded.
    if (mf.AnalysisCompleteFlag != -1 || mf.PeriodenCounter != kDays) state.SkipWithError("run incomplete");
}
// This whole analysis is registered under its own name while the namespace's statics are
// initialised, before main.
[[maybe_unused]] const bool kWholeAnalysisRegistered =
    bench::registerWholeAnalysis("TheseFamilies", &wholeAnalysis);

} // namespace

int main(int argc, char** argv) {
    return bench::runWindowBenchmarks(argc, argv, [] {
        // These rows are registered at run time inside the setup step, one benchmark per row of
        // each table, dispatched or not. The hand-written system benchmarks above are registered
        // statically instead.
        registerRows("CommodityChannelIndex", families::commodityChannelIndexTradingSystems);
        registerRows("OscillatorByMomentum", families::oscillatorByMomentumTradingSystems);
        registerRows("OscillatorByMomentumSlopeTrend", families::obmSlopeTrendTradingSystems);
        registerRows("MoneyFlowIndex", families::moneyFlowIndexTradingSystems);
        registerRows("LongSellShortOscillator", families::longSellShortOscillatorTradingSystems);
    });
}
