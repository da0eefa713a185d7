// The diverse systems, slope trend, FRAMA, weighted high-low band, weighted open-close crossing and
// trend score over a 25,000-day history with drawing off: each family's indicator computation and
// each of its dispatched trading systems (signals and evaluation) on their own; then one whole run
// of the main control chain over a 25,000-day file with these families on, and one with every
// indicator family switch of the analysis on (the families built so far run, drawing off).
#include "analysis/control/main_control.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/families/trend/diverse_systems.h"
#include "analysis/families/trend/frama.h"
#include "analysis/families/trend/slope_trend.h"
#include "analysis/families/trend/trend_score.h"
#include "analysis/families/trend/weighted_high_low_band.h"
#include "analysis/families/trend/weighted_open_close_crossing.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "bench_support.h"
#include "platform/flex_grid.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kDays = 25000;

double wavyClose(int day) {
    return 100 + 8 * std::sin(day / 6.0) + 3 * std::sin(day / 2.3) + 0.002 * day;
}

void drawingOff(QuintaroAnalysis& mf) {
    mf.DrawStaticTradingSignalsOnOff = 0;
    mf.DrawEquityLineOnOff = 0;
}

void switchFamiliesOn(QuintaroAnalysis& mf) {
    drawingOff(mf);
    mf.DiverseSTSOnOff = 1;
    mf.TrendSlopeChartIndicatorOnOff = 1;
    mf.TrendSlopeSTSOnOff = 1;
    mf.DrawSlopeTrendOnOff = 0;
    mf.DrawSlopeTrendSSOnOff = 0;
    mf.FRAMAChartIndicatorOnOff = 1;
    mf.FRAMASTSOnOff = 1;
    mf.DrawFRAMAChannelOnOff = 0;
}

// Every indicator switch on, every drawing switch off.
void switchEveryFamilyOn(QuintaroAnalysis& mf) {
    const auto set = [](auto& member, std::string_view name, std::string_view group) {
        if constexpr (std::is_same_v<std::decay_t<decltype(member)>, int16_t>) {
            if (group != "IndicatorSettings" || !name.ends_with("OnOff")) return;
            member = name.starts_with("Draw") ? 0 : 1;
        }
    };
#define PELMORA_VARIABLE(member, name, vtype, group, family, access, routine, def) set(mf.member, name, #group);
#include "analysis/run/mainframe_variables.def"
#undef PELMORA_VARIABLE
    drawingOff(mf);
}

frmZZMainframe& loadedWindow() {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    mf.PeriodenCounter = kDays;
    for (int d = 1; d <= kDays; ++d) {
        mf.DatumK[d] = 9000 + d;
        mf.CloseK[d] = wavyClose(d);
        mf.OpenK[d] = mf.CloseK[d] - 0.3 * std::sin(d * 1.3);
        mf.HighK[d] = mf.CloseK[d] + 1;
        mf.LowK[d] = mf.CloseK[d] - 1;
        mf.VolumeK[d] = 1000;
    }
    switchFamiliesOn(mf);
    return mf;
}

std::vector<double>& buffer(int i) {
    static std::vector<std::vector<double>> b(3, std::vector<double>(25001));
    return b[static_cast<size_t>(i)];
}

// The indicator computations with drawing off, each on fresh arrays as its chart part gives them.
void slopeTrend(QuintaroAnalysis& mf) {
    std::fill(buffer(0).begin(), buffer(0).end(), 0.0);
    families::SlopeTrendCalculation(mf, 1, "Slope Trend Chart Indicator ", mf.TrendSlopeMAWfrom, mf.TrendSlopeMAWto,
                                    buffer(0), 0, 80, 0, 50, 0, 20, 0, 0);
}
void frama(QuintaroAnalysis& mf) {
    std::fill(buffer(0).begin(), buffer(0).end(), 0.0);
    families::FRAMACalculation(mf, 1, "FRAMA Chart Indicator", mf.FRAMAVersionString, mf.FRAMAChartIndicatorTimeSpan,
                               mf.HighK, mf.LowK, mf.FRAMAConstant, mf.FRAMAChannelSTD, 0, 0, mf.ScreenMain,
                               buffer(0));
}
void highLowBand(QuintaroAnalysis& mf) {
    std::fill(buffer(0).begin(), buffer(0).end(), 0.0);
    std::fill(buffer(1).begin(), buffer(1).end(), 0.0);
    families::MAWHLBCalculation(mf, 1, mf.HighK, mf.LowK, 20, 20, buffer(0), buffer(1), 0, mf.CloseK, 10, 12);
}
void openCloseCrossing(QuintaroAnalysis& mf) {
    std::fill(buffer(0).begin(), buffer(0).end(), 0.0);
    std::fill(buffer(1).begin(), buffer(1).end(), 0.0);
    families::MAWOKCKCalculation(mf, 1, 20, buffer(0), mf.OpenK, 20, buffer(1), mf.CloseK, 0, mf.CloseK, 14, 13);
}
void trendScore(QuintaroAnalysis& mf) {
    std::fill(buffer(0).begin(), buffer(0).end(), 0.0);
    families::TrendScoreCalculation(mf, 1, 10, 10, mf.CloseK, buffer(0), 0, 80, 0, 50, 0, 20, 0);
}

void indicator(benchmark::State& state, void (*part)(QuintaroAnalysis&)) {
    frmZZMainframe& mf = loadedWindow();
    for (auto _ : state) {
        part(mf);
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
        {"SlopeTrend", &slopeTrend},       {"FRAMA", &frama},         {"HighLowBand", &highLowBand},
        {"OpenCloseCrossing", &openCloseCrossing}, {"TrendScore", &trendScore},
    };
    for (const auto& [name, part] : parts)
        benchmark::RegisterBenchmark((std::string("Indicator/") + name).c_str(), indicator, part)
            ->Unit(benchmark::kMillisecond);
    registerSystems("Diverse", families::diverseTradingSystems());
    registerSystems("SlopeTrend", families::slopeTrendTradingSystems());
    registerSystems("FRAMA", families::framaTradingSystems());
    registerSystems("HighLowBand", families::mawhlbTradingSystems());
    registerSystems("OpenCloseCrossing", families::mawokckTradingSystems());
    registerSystems("TrendScore", families::trendScoreTradingSystems());
}

QString dataFolder() {
    return bench::folder().path() + "/trend2/";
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

void mainControl(benchmark::State& state, void (*switches)(QuintaroAnalysis&)) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    mf.HistoricDataFolderVSQT = dataFolder();
    mf.PeriodenToAnalyseOnOff = 0;
    switches(mf);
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
        benchmark::RegisterBenchmark("MainControl/TheseFamiliesOn", mainControl, &switchFamiliesOn)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("MainControl/EveryFamilyOn", mainControl, &switchEveryFamilyOn)
            ->Unit(benchmark::kMillisecond);
    });
}
