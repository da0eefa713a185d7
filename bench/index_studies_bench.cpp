// The index studies over a 25,000-day price file with their drawing switches off: each study's
// computation (with its result line where it writes one), the high-to-low system (signals +
// evaluation), the master index button over that file, and the whole analysis of the file with
// these studies on, then with every family switch on as well.
#include "analysis/control/main_control.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/volume/candle_stick_ratio.h"
#include "analysis/families/volume/high_low_difference_index.h"
#include "analysis/families/volume/indicator_result_file.h"
#include "analysis/families/volume/master_index.h"
#include "analysis/families/volume/max_trading_index.h"
#include "analysis/families/volume/price_times_volume.h"
#include "analysis/families/volume/remeeting_price_ratio_index.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "analysis_bench_support.h"
#include "bench_support.h"
#include "platform/vbtext.h"
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

constexpr int kDays = 25000;

QString dataFolder() {
    return bench::folder().path() + "/data/";
}

// Weekday bars whose ranges breathe and whose closes swing in several waves.
void writePriceFile() {
    bench::writeWeekdayBarsFile(dataFolder() + "A.csv", kDays, PriceDigits::Cents, [](int i) {
        const double close = 200 + 30 * std::sin(i / 40.0) + 8 * std::sin(i / 6.0) + 4 * std::sin(i / 1.9);
        const double open = close - 1.5 * std::sin(i * 1.7);
        const double half = 0.8 + 0.6 * std::sin(i / 11.0) + 0.3 * std::sin(i * 0.9);
        return PriceBar{open, std::max(open, close) + half, std::min(open, close) - half, close,
                        100000.0 + (i * 37) % 977};
    });
}

frmZZMainframe& loaded() {
    frmZZMainframe& mf = bench::loadedWithoutSystemDrawing(dataFolder(), QStringLiteral("A.csv"), kDays);
    mf.PriceTimesVolumeResultFile = bench::folder().path() + "/ptv.csv";
    mf.ChandleStickRatioOutputFile = bench::folder().path() + "/csr.csv";
    mf.RemeetingPriceRatioIndexResultFileName = bench::folder().path() + "/rpr.csv";
    return mf;
}

// The result line alone, as a study appends it at every run to the file its line before left open:
// one look at the file and the write. The file is emptied now and then so that it stays small.
void BM_ResultLineAppend(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    const QString path = bench::folder().path() + "/lines.csv";
    QFile::remove(path);
    const QString line = QStringLiteral("A.csv;12.25;87.5;3.75;42.5;17.25");
    int lines = 0;
    for (auto _ : state) {
        if (++lines == 100000) {
            state.PauseTiming();
            QFile::resize(path, 0); // the same file, emptied: the next line opens it again
            lines = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(families::appendResultLine(mf, path, line));
    }
}
BENCHMARK(BM_ResultLineAppend)->Unit(benchmark::kMicrosecond);

void BM_PriceTimesVolume(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    double result = 0;
    for (auto _ : state)
        families::PriceTimesVolumeCalculation(mf, 1, 100, 100, mf.CloseK, mf.VolumeK,
                                              mf.PriceTimesVolumeResultFile,
                                              mf.PriceTimesVolumeFileDataDeliminator, result);
}
BENCHMARK(BM_PriceTimesVolume)->Unit(benchmark::kMillisecond);

void BM_CandleStickRatio(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    for (auto _ : state)
        families::ChandleStickRatioCalculation(mf, 1, 100, 0, 0, 0, 0, 0, mf.ChandleStickRatioOutputFile,
                                               mf.ChandleStickRatioFileDataDeliminator);
}
BENCHMARK(BM_CandleStickRatio)->Unit(benchmark::kMillisecond);

// The level line has no switch: the time includes it.
void BM_RemeetingPriceRatioIndex(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    for (auto _ : state) {
        double index = 0;
        families::RemeetingPriceRatioIndexCalculation(mf, 1, mf.RemeetingPriceRatioIndexResultFileName,
                                                      mf.RemeetingPriceRatioIndexOutputFileDataDeliminator,
                                                      index);
    }
}
BENCHMARK(BM_RemeetingPriceRatioIndex)->Unit(benchmark::kMillisecond);

// The histogram has no switch: the time includes its 25,000 bars.
void BM_HighLowDifferenceIndex(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    mf.HighKToLowKDifferenceChartIndicatorOnOff = 1;
    mf.DrawHLDIMAWOnOff = 0;
    mf.DrawHLDIMAWSSOnOff = 0;
    for (auto _ : state)
        families::HighKToLowKDifferenceChartIndicator(mf);
    mf.HighKToLowKDifferenceChartIndicatorOnOff = 0;
}
BENCHMARK(BM_HighLowDifferenceIndex)->Unit(benchmark::kMillisecond);

void BM_HLDISTSLong2(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    for (auto _ : state)
        evaluation::runDispatchedSystems(mf, families::hldiTradingSystems);
    state.counters["systems"] = 1;
}
BENCHMARK(BM_HLDISTSLong2)->Unit(benchmark::kMillisecond);

void BM_MaxTradingIndex(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    std::vector<double> up(families::kSeriesSize), down(families::kSeriesSize);
    QString word;
    for (auto _ : state)
        families::MaxTradingIndexCalculation(mf, 1, up, down, word, 0, 0);
}
BENCHMARK(BM_MaxTradingIndex)->Unit(benchmark::kMillisecond);

// One press of the button over a list of the one 25,000-day file: read, averaged, 25,000 lines written.
void BM_MasterIndexButton(benchmark::State& state) {
    frmZZMainframe& mf = loaded();
    mf.fileListerBox.setPath(dataFolder());
    for (auto _ : state)
        families::MasterIndexCalculation_Click(mf);
}
BENCHMARK(BM_MasterIndexButton)->Unit(benchmark::kMillisecond);

void wholeAnalysis(benchmark::State& state, bool everyFamily) {
    frmZZMainframe& mf = loaded();
    mainframe::setEveryFamilySwitch(mf, everyFamily);
    for (int16_t* on :
         {&mf.PriceTimesVolumeOnOff, &mf.ChandleStickRatioChartIndicator,
          &mf.RemeetingPriceRatioIndexChartIndicatorOnOff, &mf.HighKToLowKDifferenceChartIndicatorOnOff,
          &mf.HighKToLowKDifferenceSTSOnOff, &mf.MaxTradingIndexChartIndicatorOnOff})
        *on = 1;
    for (int16_t* off :
         {&mf.DrawCSRUpChandleRatioOnOff, &mf.DrawCSRDwChandleRatioOnOff, &mf.DrawCSRBodyRatioOnOff,
          &mf.DrawCSRTotalStickRatioOnOff, &mf.DrawCSROppositeDayStickRatioOnOff, &mf.DrawHLDIMAWOnOff,
          &mf.DrawHLDIMAWSSOnOff, &mf.DrawMaxUpTradingIndexOnOff, &mf.DrawMaxDwTradingIndexOnOff})
        *off = 0;
    bench::runWholeAnalysis(state, mf, kDays);
}
[[maybe_unused]] const bool kWholeAnalysisRegistered =
    bench::registerWholeAnalysis("IndexStudies", &wholeAnalysis);

} // namespace

int main(int argc, char** argv) {
    return bench::runWindowBenchmarks(argc, argv, [] { writePriceFile(); });
}
