// The trend families over a 25,000-day history with drawing off: each family's indicator
// computation (its chart part) and each of its dispatched trading systems (signals and evaluation)
// on their own, then one whole run of the main control chain over a 25,000-day file with every
// family built so far and its systems switched on.
#include "analysis/control/main_control.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/families/trend/exponential_moving_average.h"
#include "analysis/families/trend/linear_regression_oscillator.h"
#include "analysis/families/trend/macd.h"
#include "analysis/families/trend/moving_average_weighted.h"
#include "analysis/families/trend/ohlc_weighted_average.h"
#include "analysis/families/trend/ravi_trend.h"
#include "analysis/families/trend/weighted_average_spectrum.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "bench_support.h"
#include "platform/flex_grid.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cmath>
#include <functional>
#include <string>

namespace {

constexpr int kDays = 25000;

double wavyClose(int day) {
    return 100 + 8 * std::sin(day / 6.0) + 3 * std::sin(day / 2.3) + 0.002 * day;
}

// Every family switch of this file's families on, every drawing switch off.
void switchFamiliesOn(frmZZMainframe& mf) {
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

frmZZMainframe& loadedWindow() {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    mf.PeriodenCounter = kDays;
    for (int d = 1; d <= kDays; ++d) {
        mf.DatumK[d] = 9000 + d;
        mf.CloseK[d] = wavyClose(d);
        mf.OpenK[d] = mf.CloseK[d] - 0.3;
        mf.HighK[d] = mf.CloseK[d] + 1;
        mf.LowK[d] = mf.CloseK[d] - 1;
        mf.VolumeK[d] = 1000;
    }
    switchFamiliesOn(mf);
    return mf;
}

void indicator(benchmark::State& state, void (*chartPart)(QuintaroAnalysis&)) {
    frmZZMainframe& mf = loadedWindow();
    for (auto _ : state) {
        chartPart(mf);
        benchmark::ClobberMemory();
    }
}

template <class Table> void registerSystems(const char* family, Table table) {
    for (const auto& row : table) {
        if (!row.dispatched) continue;
        const std::string name = std::string("System/") + family + "/" + row.SystemName;
        benchmark::RegisterBenchmark(name.c_str(), [&row](benchmark::State& state) {
            frmZZMainframe& mf = loadedWindow();
            FlexGrid& results = signalEvaluatorOf(mf).MSFGSignalEvaluator;
            for (auto _ : state) {
                results.setRows(1);
                evaluation::runSystem(mf, row);
                benchmark::DoNotOptimize(results.rows());
            }
        })->Unit(benchmark::kMillisecond);
    }
}

void registerAll() {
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
    registerSystems("EMA", families::emaTradingSystems());
    registerSystems("WeightedAverage", families::mawTradingSystems());
    registerSystems("OHLCWeighted", families::ohlcidbwmaTradingSystems());
    registerSystems("Spectrum", families::mawSpectrumTradingSystems());
    registerSystems("LinearRegression", families::lrvTradingSystems());
}

QString dataFolder() {
    return bench::folder().path() + "/trend/";
}

void writePriceFile() {
    QByteArray out;
    out.reserve(kDays * 64);
    vb::DateSerial day = vb::dateSerial(1925, 1, 5);
    for (int i = 1; i <= kDays; ++i) {
        while (vb::weekday(day) == 1 || vb::weekday(day) == 7)
            day += 1;
        const double c = vb::roundHalfEven(wavyClose(i), 2);
        out += "BENCH,D," + vb::formatDate(day, "yyyymmdd").toLatin1() + "," + vb::cstr(c - 0.3).toLatin1() +
               "," + vb::cstr(c + 1).toLatin1() + "," + vb::cstr(c - 1).toLatin1() + "," +
               vb::cstr(c).toLatin1() + "," + QByteArray::number(1000 + i % 977) + ",0\r\n";
        day += 1;
    }
    QFile f(dataFolder() + "A.csv");
    if (f.open(QIODevice::WriteOnly)) f.write(out);
}

void BM_MainControlEveryTrendFamilyOn(benchmark::State& state) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    mf.HistoricDataFolderVSQT = dataFolder();
    mf.PeriodenToAnalyseOnOff = 0;
    switchFamiliesOn(mf);
    mf.aFileName = "A.csv";
    mainframe::MainControl(mf);
    for (auto _ : state) {
        mainframe::MainControl(mf);
        benchmark::DoNotOptimize(mf.HighestCloseK);
    }
    if (mf.PeriodenCounter != kDays) state.SkipWithError("run incomplete");
}

} // namespace

int main(int argc, char** argv) {
    return bench::runWindowBenchmarks(argc, argv, [] {
        QDir().mkpath(dataFolder());
        writePriceFile();
        registerAll();
        benchmark::RegisterBenchmark("MainControl/EveryTrendFamilyOn", BM_MainControlEveryTrendFamilyOn)
            ->Unit(benchmark::kMillisecond);
    });
}
