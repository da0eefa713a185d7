#pragma once
// What the family benchmarks share: the analysis window with one price file loaded once through the
// main control chain, every drawing that a system would add switched off.
#include "analysis/control/main_control.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "bench_support.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <string>

namespace bench {

// The analysis window with `file` of `folder` loaded (`days` days); the chain runs only when the
// window does not hold that many days yet.
inline frmZZMainframe& loadedWithoutSystemDrawing(const QString& folder, const QString& file, int days) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    if (mf.PeriodenCounter != days) {
        mf.HistoricDataFolderVSQT = folder;
        mf.PeriodenToAnalyseOnOff = 0;
        mf.aFileName = file;
        mf.DrawStaticTradingSignalsOnOff = 0;
        mf.DrawEquityLineOnOff = 0;
        mf.TrixChartIndicatorOnOff = 0;
        mainframe::MainControl(mf);
    }
    return mf;
}

// "A.csv" in `folder`: `days` weekday bars from 5 January 1925 that swing in several waves, every
// 9th day closing at its low, with volumes that change from day to day.
inline void writeWavyBarsFile(const QString& folder, int days) {
    writeWeekdayBarsFile(folder + "A.csv", days, [](int i) {
        const double close = 200 + 30 * std::sin(i / 40.0) + 8 * std::sin(i / 6.0) + 4 * std::sin(i / 1.9);
        const double open = close - 1.5 * std::sin(i * 1.7);
        const double high = std::max(open, close) + 0.3 + 0.3 * std::sin(i * 0.9);
        const double low = i % 9 == 0 ? close : std::min(open, close) - 0.3 - 0.3 * std::cos(i * 1.3);
        QByteArray fields;
        for (double v : {open, high, low, close})
            fields += "," + vb::cstr(vb::roundHalfEven(v, 2)).toLatin1();
        return fields + "," + QByteArray::number(100000 + (i * 37) % 977);
    });
}

// The chart and system switches of the families built so far, all set to `on`, so that a whole
// run of the chain can be measured with every one of them or with none.
inline void switchEveryBuiltFamily(frmZZMainframe& mf, int16_t on) {
    for (int16_t* family :
         {// trend
          &mf.MovingAvergeSimpleChartIndicatorOnOff, &mf.SMAStaticTradingSystemOnOff,
          &mf.TypicalPriceChartIndicatorOnOff,
          // momentum
          &mf.KSTOnOff, &mf.KSTStaticTradingSignalsOnOff, &mf.RateOfChangeChartIndicatorOnOff,
          &mf.SelvanChartIndicatorOnOff, &mf.SelvanSTSOnOff, &mf.DeltaOnOff, &mf.DeltaSTSOnOff,
          &mf.TrixChartIndicatorOnOff, &mf.TrixSTSOnOff, &mf.ValueChartChartIndicatorOnOff,
          &mf.CoppockChartIndicatorOnOff, &mf.CoppockStaticTradingSignalsOnOff, &mf.MOMAChartIndicatorOnOff,
          &mf.MOMASTSOnOff, &mf.UpDwTicksOnOff,
          // oscillators
          &mf.RelativeStrenghIndexChartIndicatorOnOff, &mf.RSIStaticTradingSystemOnOff,
          &mf.SmoothedRelativeStrengthIndexOnOff, &mf.SRSIStaticTradingSystemOnOff,
          &mf.ChandeMomentumChartIndicatorOnOff, &mf.CMStaticTradingSystemOnOff,
          &mf.StochaistikChartIndicatorOnOff, &mf.WilliamsRChartIndiactorOnOff, &mf.RelativeVigorIndexOnOff,
          &mf.RVIStaticTradingSystemOnOff,
          // channels
          &mf.ChannelAnalyseByTovrinChartIndicatorOnOff, &mf.ChannelTVC1OnOff,
          &mf.ChannelTVCStaticTradingSystemtOnOff, &mf.TBCSTSOnOff,
          &mf.TovrinscherAngleOfDirectionChartIndicatorOnOff, &mf.BollingerBandChartIndicatorOnOff,
          &mf.BollingerBandSTSOnOff, &mf.CeMAWChannel1ChartIndicatorOnOff,
          &mf.CeMAWChannelStaticTradingSystemOnOff, &mf.KeltnerChannelOnOff,
          &mf.WMAChannelChartIndicatorOnOff, &mf.WMACStaticTradingSystemOnOff,
          &mf.PivotPointChartIndicatorOnOff, &mf.PivotPointStaticTradingSystemOnOff,
          // pattern studies
          &mf.NewLowBinaryIndexChartIndicatorOnOff, &mf.NewLowBinaryIndexSTSOnOff,
          &mf.GapUpBinaryIndexChartIndicatorOnOff, &mf.InsideDayBinaryIndexChartIndicatorOnOff,
          &mf.Pattern3xUVol3xDChartIndicatorOnOff, &mf.UpJumpBinaryIndexChartIndicatorOnOff,
          &mf.SeasonalPatternChartIndicatorOnOff, &mf.ThursdayLowFridayStrongBinaryIndexOnOff,
          &mf.RuleOfEightOnOff, &mf.GapVariableIndexChartIndicatorOnOff,
          &mf.FromOpenToLowIndexChartIndicatorOnOff,
          // volume trend
          &mf.OnBalancedVolumeChartIndicatorOnOff, &mf.OBVStaticTradingSystemOnOff,
          &mf.VolumeAccumulationPercentChartIndicatorOnOff, &mf.PriceVolumeTrendChartIndicatorOnOff,
          &mf.VolumePriceTrendChartIndicatorOnOff,
          // volume and volatility
          &mf.EasOfMovementChartIndicatorOnOff, &mf.EOMStaticTradingSystemOnOff,
          &mf.ForceIndexChartIndicatorOnOff, &mf.ForceIndexStaticTradingSystemOnOff,
          &mf.WilliamsAccumulationDistributionChartIndicatorOnOff, &mf.WADStaticTradingSystemOnOff,
          &mf.TovrinscherOneDayStrenghWithVolumeChartIndicatorOnOff, &mf.VolumeSentimentChartIndicatorOnOff,
          &mf.WilderVolatilityChartIndicatorOnOff, &mf.ChaikinVolatilityOnOff,
          // index studies
          &mf.PriceTimesVolumeOnOff, &mf.ChandleStickRatioChartIndicator,
          &mf.RemeetingPriceRatioIndexChartIndicatorOnOff, &mf.HighKToLowKDifferenceChartIndicatorOnOff,
          &mf.HighKToLowKDifferenceSTSOnOff, &mf.MaxTradingIndexChartIndicatorOnOff,
          // cycle studies
          &mf.MAMAChartIndicatorOnOff, &mf.FFTChannelOnOff, &mf.CycleFFTSummiertOnOff,
          &mf.IQIFMChartIndicatorOnOff, &mf.MeasureCyclePeriodOnOff, &mf.SquelchByEhlersChartIndicatorOnOff,
          &mf.TovrinscherModeIndexChartIndicatorOnOff, &mf.TVISTSOnOff,
          &mf.HilbertTransformChartIndicatorOnOff, &mf.InstantaneousTrendLineChartIndicatorOnOff,
          &mf.OptimalTrackingFilterChartIndicatorOnOff, &mf.OTFStaticTradingSystemOnOff})
        *family = on;
}

// Whole runs of the main control chain over the loaded file with the switches as they stand; an
// error when a run does not complete over all `days`.
inline void runWholeAnalysis(benchmark::State& state, frmZZMainframe& mf, int days) {
    for (auto _ : state) {
        mf.RuleOfEightTimePeriode = 64; // the rule-of-eight study moves its period in every run
        mainframe::MainControl(mf);
    }
    if (mf.AnalysisCompleteFlag != -1 || mf.PeriodenCounter != days) state.SkipWithError("run incomplete");
}

// Registers the two whole-analysis benchmarks of a family benchmark: "BM_WholeAnalysis<name>" with
// only that bench's families on, and "BM_WholeAnalysisEveryBuiltFamily" with every family built so
// far on as well. `run(state, everyFamily)` sets the switches and measures.
inline bool registerWholeAnalysis(const std::string& name, void (*run)(benchmark::State&, bool)) {
    benchmark::RegisterBenchmark(("BM_WholeAnalysis" + name).c_str(), [run](benchmark::State& state) {
        run(state, false);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WholeAnalysisEveryBuiltFamily", [run](benchmark::State& state) {
        run(state, true);
    })->Unit(benchmark::kMillisecond);
    return true;
}

} // namespace bench
