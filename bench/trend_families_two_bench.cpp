// The diverse systems, slope trend, FRAMA, weighted high-low band, weighted open-close crossing and
// trend score over a 25,000-day history with drawing off: each family's indicator computation and
// each of its dispatched trading systems (signals and evaluation) on their own; then one whole run
// of the main control chain over a 25,000-day file with these families on, and one with every
// indicator family switch of the analysis on (drawing of these families off).
#include "analysis/families/trend/diverse_systems.h"
#include "analysis/families/trend/frama.h"
#include "analysis/families/trend/slope_trend.h"
#include "analysis/families/trend/trend_score.h"
#include "analysis/families/trend/weighted_high_low_band.h"
#include "analysis/families/trend/weighted_open_close_crossing.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "bench_support.h"
#include "platform/forms.h"
#include "trend_bench_support.h"
#include <QDir>
#include <benchmark/benchmark.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

void drawingOff(QuintaroAnalysis& mf) {
    mf.DrawStaticTradingSignalsOnOff = 0;
    mf.DrawEquityLineOnOff = 0;
}

void switchFamiliesOn(frmZZMainframe& mf) {
    mainframe::setEveryFamilySwitch(mf, false);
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

// Every family switch on, every drawing switch of these families off.
void switchEveryFamilyOn(frmZZMainframe& mf) {
    mainframe::setEveryFamilySwitch(mf, true);
    drawingOff(mf);
}

std::vector<double>& buffer(int i) {
    static std::vector<std::vector<double>> b(3, std::vector<double>(25001));
    return b[static_cast<size_t>(i)];
}

// The indicator computations with drawing off, each on fresh arrays as its chart part gives them.
void slopeTrend(QuintaroAnalysis& mf) {
    std::fill(buffer(0).begin(), buffer(0).end(), 0.0);
    families::SlopeTrendCalculation(mf, 1, "Slope Trend Chart Indicator ", mf.TrendSlopeMAWfrom,
                                    mf.TrendSlopeMAWto, buffer(0), 0, 80, 0, 50, 0, 20, 0, 0);
}
void frama(QuintaroAnalysis& mf) {
    std::fill(buffer(0).begin(), buffer(0).end(), 0.0);
    families::FRAMACalculation(mf, 1, "FRAMA Chart Indicator", mf.FRAMAVersionString,
                               mf.FRAMAChartIndicatorTimeSpan, mf.HighK, mf.LowK, mf.FRAMAConstant,
                               mf.FRAMAChannelSTD, 0, 0, mf.ScreenMain, buffer(0));
}
void highLowBand(QuintaroAnalysis& mf) {
    std::fill(buffer(0).begin(), buffer(0).end(), 0.0);
    std::fill(buffer(1).begin(), buffer(1).end(), 0.0);
    families::MAWHLBCalculation(mf, 1, mf.HighK, mf.LowK, 20, 20, buffer(0), buffer(1), 0, mf.CloseK, 10, 12);
}
void openCloseCrossing(QuintaroAnalysis& mf) {
    std::fill(buffer(0).begin(), buffer(0).end(), 0.0);
    std::fill(buffer(1).begin(), buffer(1).end(), 0.0);
    families::MAWOKCKCalculation(mf, 1, 20, buffer(0), mf.OpenK, 20, buffer(1), mf.CloseK, 0, mf.CloseK, 14,
                                 13);
}
void trendScore(QuintaroAnalysis& mf) {
    std::fill(buffer(0).begin(), buffer(0).end(), 0.0);
    families::TrendScoreCalculation(mf, 1, 10, 10, mf.CloseK, buffer(0), 0, 80, 0, 50, 0, 20, 0);
}

void indicator(benchmark::State& state, void (*part)(QuintaroAnalysis&)) {
    frmZZMainframe& mf = trendbench::loadedWindow(&switchFamiliesOn, true);
    for (auto _ : state) {
        part(mf);
        benchmark::ClobberMemory();
    }
}

template <class Table> void registerSystems(const char* family, Table table) {
    trendbench::registerSystems(family, table, &switchFamiliesOn, true);
}

void registerAll() {
    const std::pair<const char*, void (*)(QuintaroAnalysis&)> parts[] = {
        {"SlopeTrend", &slopeTrend},   {"FRAMA", &frama},
        {"HighLowBand", &highLowBand}, {"OpenCloseCrossing", &openCloseCrossing},
        {"TrendScore", &trendScore},
    };
    for (const auto& [name, part] : parts)
        benchmark::RegisterBenchmark((std::string("Indicator/") + name).c_str(), indicator, part)
            ->Unit(benchmark::kMillisecond);
    registerSystems("Diverse", families::diverseTradingSystems);
    registerSystems("SlopeTrend", families::slopeTrendTradingSystems);
    registerSystems("FRAMA", families::framaTradingSystems);
    registerSystems("HighLowBand", families::mawhlbTradingSystems);
    registerSystems("OpenCloseCrossing", families::mawokckTradingSystems);
    registerSystems("TrendScore", families::trendScoreTradingSystems);
}

QString dataFolder() {
    return bench::folder().path() + "/trend2/";
}

} // namespace

int main(int argc, char** argv) {
    return bench::runWindowBenchmarks(argc, argv, [] {
        QDir().mkpath(dataFolder());
        trendbench::writePriceFile(dataFolder());
        registerAll();
        benchmark::RegisterBenchmark("MainControl/TheseFamiliesOn", trendbench::runMainControl, dataFolder(),
                                     &switchFamiliesOn)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("MainControl/EveryFamilyOn", trendbench::runMainControl, dataFolder(),
                                     &switchEveryFamilyOn)
            ->Unit(benchmark::kMillisecond);
    });
}
