#include "analysis/control/main_control.h"
#include "analysis/chart/chart_screens.h"
#include "analysis/chart/next_day_move.h"
#include "analysis/chart/range_overlays.h"
#include "analysis/chart/wave_calculator.h"
#include "analysis/control/file_list_access.h"
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluation/ranking.h"
#include "analysis/evaluation/walk_forward_control.h"
#include "analysis/families/momentum/coppock.h"
#include "analysis/families/momentum/delta.h"
#include "analysis/families/momentum/kst.h"
#include "analysis/families/momentum/moma.h"
#include "analysis/families/momentum/rate_of_change.h"
#include "analysis/families/momentum/selvan.h"
#include "analysis/families/momentum/trix.h"
#include "analysis/families/momentum/up_down_tick.h"
#include "analysis/families/momentum/value_chart.h"
#include "analysis/families/channels/angle_of_direction.h"
#include "analysis/families/channels/bollinger_band.h"
#include "analysis/families/channels/centred_weighted_channel.h"
#include "analysis/families/channels/channel_by_tovrin.h"
#include "analysis/families/channels/keltner_channels.h"
#include "analysis/families/channels/pivot_point.h"
#include "analysis/families/channels/typical_standart_channel.h"
#include "analysis/families/channels/volatility_channel.h"
#include "analysis/families/channels/weighted_average_channel.h"
#include "analysis/families/oscillators/chande_momentum.h"
#include "analysis/families/research/dominant_cycle.h"
#include "analysis/families/research/fft_channel.h"
#include "analysis/families/research/hilbert_transform.h"
#include "analysis/families/research/instantaneous_trendline.h"
#include "analysis/families/research/mesa_adaptive_average.h"
#include "analysis/families/research/mode_index.h"
#include "analysis/families/research/optimal_tracking_filter.h"
#include "analysis/families/research/squelch.h"
#include "analysis/families/oscillators/commodity_channel_index.h"
#include "analysis/families/oscillators/long_sell_short_oscillator.h"
#include "analysis/families/oscillators/money_flow_index.h"
#include "analysis/families/oscillators/oscillator_by_momentum.h"
#include "analysis/families/oscillators/relative_strength_index.h"
#include "analysis/families/oscillators/relative_vigor_index.h"
#include "analysis/families/oscillators/smoothed_rsi.h"
#include "analysis/families/oscillators/stochastic.h"
#include "analysis/families/oscillators/williams_r.h"
#include "analysis/families/trend/diverse_systems.h"
#include "analysis/families/trend/exponential_moving_average.h"
#include "analysis/families/trend/frama.h"
#include "analysis/families/trend/linear_regression_oscillator.h"
#include "analysis/families/trend/macd.h"
#include "analysis/families/trend/moving_average_simple.h"
#include "analysis/families/trend/moving_average_weighted.h"
#include "analysis/families/trend/ohlc_weighted_average.h"
#include "analysis/families/trend/ravi_trend.h"
#include "analysis/families/trend/slope_trend.h"
#include "analysis/families/trend/typical_price.h"
#include "analysis/families/trend/weighted_average_spectrum.h"
#include "analysis/families/volume/binary_pattern_indices.h"
#include "analysis/families/volume/calendar_patterns.h"
#include "analysis/families/volume/ease_of_movement.h"
#include "analysis/families/volume/force_index.h"
#include "analysis/families/volume/candle_stick_ratio.h"
#include "analysis/families/volume/gap_indices.h"
#include "analysis/families/volume/high_low_difference_index.h"
#include "analysis/families/volume/index_study_arrays.h"
#include "analysis/families/volume/max_trading_index.h"
#include "analysis/families/volume/new_low_binary_index.h"
#include "analysis/families/volume/on_balanced_volume.h"
#include "analysis/families/volume/one_day_strength_with_volume.h"
#include "analysis/families/volume/price_volume_trend.h"
#include "analysis/families/volume/price_times_volume.h"
#include "analysis/families/volume/remeeting_price_ratio_index.h"
#include "analysis/families/volume/rule_of_eight.h"
#include "analysis/families/volume/volatility_measures.h"
#include "analysis/families/volume/volume_accumulation_percent.h"
#include "analysis/families/volume/volume_price_trend.h"
#include "analysis/families/volume/volume_sentiment.h"
#include "analysis/families/volume/williams_accumulation_distribution.h"
#include "analysis/run/price_filters.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/run_scope.h"
#include "common/central_calculation.h"
#include "platform/picture_box.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <array>
#include <utility>

namespace mainframe {

namespace {

// Two steps of the family stretch that do nothing by design.
void EmptyIndicatorHook(QuintaroAnalysis&) {}
void EmptyChainStep(QuintaroAnalysis&) {}

void SeasonalPatternStep(QuintaroAnalysis& mf, ChainRun&) {
    families::SeasonalPatternMainControl(mf);
}

// The family steps in chain order. `nullptr` marks a family that is not built yet: its issue puts
// its entry function here.
constexpr FamilyEntry kFamilyEntries[] = {
    {"MovingAverageSimpleMainControl", "simple moving-average family", "families/trend",
     &families::MovingAverageSimpleMainControl},
    {"EMAMainControl", "exponential moving-average family", "families/trend", &families::EMAMainControl},
    {"MovingAverageWeightedMainControl", "weighted moving-average family", "families/trend",
     &families::MovingAverageWeightedMainControl},
    {"MAMAMainControl", "MESA adaptive moving-average family", "families/research", &families::MAMAMainControl},
    {"MOMAMainControl", "MOMA family", "families/momentum", &families::MOMAMainControl},
    {"FRAMAMainControl", "fractal adaptive moving-average family", "families/trend",
     &families::FRAMAMainControl},
    {"OHLCIDBWMAMainControl", "individually weighted open-high-low-close average family", "families/trend",
     &families::OHLCIDBWMAMainControl},
    {"TrixMainControl", "Trix family", "families/momentum", &families::TrixMainControl},
    {"MAWSpectrumMainControl", "weighted moving-average spectrum", "families/trend",
     &families::MAWSpectrumMainControl},
    {"HighKToLowKDifferenceMainControl", "high-to-low difference index", "families/volume",
     &families::HighKToLowKDifferenceMainControl},
    {"CommodityChannelIndexMainControl", "commodity channel index family", "families/oscillators",
     &families::CommodityChannelIndexMainControl},
    {"MoneyFlowIndexMainControl", "money-flow index family", "families/oscillators",
     &families::MoneyFlowIndexMainControl},
    {"RelativeStrenghIndexMainControl", "RSI family", "families/oscillators",
     &families::RelativeStrenghIndexMainControl},
    {"SmoothedRSIMainControl", "smoothed RSI family", "families/oscillators",
     &families::SmoothedRSIMainControl},
    {"OscillatorByMomentumMainControl", "oscillator-by-momentum family", "families/oscillators",
     &families::OscillatorByMomentumMainControl},
    {"RateOfChangeMainControl", "rate-of-change chart", "families/momentum",
     &families::RateOfChangeMainControl},
    {"StochaisticMainControl", "stochastic family", "families/oscillators",
     &families::StochaisticMainControl},
    {"KSTMainControl", "KST family", "families/momentum", &families::KSTMainControl},
    {"SelvanMainControl", "Selvan family", "families/momentum", &families::SelvanMainControl},
    {"ValueChartMainControl", "value chart family", "families/momentum", &families::ValueChartMainControl},
    {"MACDMainControl", "MACD family", "families/trend", &families::MACDMainControl},
    {"ChandeMomentumMainControl", "Chande momentum family", "families/oscillators",
     &families::ChandeMomentumMainControl},
    {"WilliamsRMainControl", "Williams %R family", "families/oscillators",
     &families::WilliamsRMainControl},
    {"WilliamsAccumulationDistributionMainControl", "Williams accumulation and distribution family",
     "families/volume", &families::WilliamsAccumulationDistributionMainControl},
    {"CoppockMainControl", "Coppock family", "families/momentum", &families::CoppockMainControl},
    {"PivotPointMainControl", "pivot point family", "families/channels", &families::PivotPointMainControl},
    {"RelativeVigorIndexMainControl", "relative vigour index family", "families/oscillators",
     &families::RelativeVigorIndexMainControl},
    {"TypicalPriceMainControl", "typical price indicator family", "families/trend",
     &families::TypicalPriceMainControl},
    {"ChannelByTovrinMainControl", "Tovrin channel family", "families/channels",
     &families::ChannelByTovrinMainControl},
    {"TypicalStandartChannelMainControl", "typical standard channel family", "families/channels",
     &families::TypicalStandartChannelMainControl},
    {"VolatilityChannelMainControl", "volatility channel family", "families/channels",
     &families::VolatilityChannelMainControl},
    {"CeMAWChannel1MainControl", "centred weighted moving-average channel family", "families/channels",
     &families::CeMAWChannel1MainControl},
    {"FFTChannelMainControl", "FFT channel", "families/research", &families::FFTChannelMainControl},
    {"CycleFFTSummiertCalculation", "summed FFT low-pass cycles", "families/research",
     &families::CycleFFTSummiertCalculation},
    {"KeltnerChannelsMainControl", "Keltner channel family", "families/channels",
     &families::KeltnerChannelsMainControl},
    {"WMAChannelMainControl", "weighted moving-average channel family", "families/channels",
     &families::WMAChannelMainControl},
    {"BollingerBandMainControl", "Bollinger band family", "families/channels",
     &families::BollingerBandMainControl},
    {"VolumeAccumulationPercentMainControl", "volume accumulation percent family", "families/volume",
     &families::VolumeAccumulationPercentMainControl},
    {"OnBalancedVolumeMainControl", "on-balance volume family", "families/volume",
     &families::OnBalancedVolumeMainControl},
    {"EaseOfMovementMainControl", "ease-of-movement family", "families/volume",
     &families::EaseOfMovementMainControl},
    {"ForceIndexMainControl", "force index family", "families/volume", &families::ForceIndexMainControl},
    {"VolumeSentimentMainControl", "volume sentiment study", "families/volume",
     &families::VolumeSentimentMainControl},
    {"LongSellShortOscilatorMainControl", "long-sell-short oscillator family", "families/oscillators",
     &families::LongSellShortOscilatorMainControl},
    {"OneDayStrenghWithVolumeMainControl", "one-day strength with volume family", "families/volume",
     &families::OneDayStrenghWithVolumeMainControl},
    {"GapUpBinaryIndexMainControl", "gap-up binary index", "families/volume",
     &families::GapUpBinaryIndexMainControl},
    {"InsideDayBinaryIndexMainControl", "inside-day binary index", "families/volume",
     &families::InsideDayBinaryIndexMainControl},
    {"PatternUpSpringerMainControl", "up-springer pattern index", "families/volume",
     &families::PatternUpSpringerMainControl},
    {"VolumePatternMainControl", "volume pattern index", "families/volume",
     &families::VolumePatternMainControl},
    {"ThursdayCloseLowFridayLateRally", "Thursday close low, Friday late rally marks", "families/volume",
     &families::ThursdayCloseLowFridayLateRally},
    {"NewLowBinaryIndexMainControl", "new-low binary index", "families/volume",
     &families::NewLowBinaryIndexMainControl},
    {"FromOpenToLowIndexMainControl", "open-to-low index", "families/volume",
     &families::FromOpenToLowIndexMainControl},
    {"DiverseSTSMainControl", "diverse trading systems", "families/trend", &families::DiverseSTSMainControl},
    {"ZigZagCalculation", "zig-zag overlay", "chart", &::ZigZagCalculation},
    {"TovrinscherAngleOfDirectionMainControl", "angle-of-direction family", "families/channels",
     &families::TovrinscherAngleOfDirectionMainControl},
    {"WaveCalculation", "wave calculator", "chart", &::WaveCalculation},
    {"WildersVolatilityIndexMainControl", "Wilders volatility index", "families/volume",
     &families::WildersVolatilityIndexMainControl},
    {"ChaikinVolatilityMainControl", "Chaikin volatility study", "families/volume",
     &families::ChaikinVolatilityMainControl},
    {"LowerTradingRangeMainControl", "lower trading range overlay", "chart", &::LowerTradingRangeMainControl},
    {"StandartDeviationNextDayMoveMainControl", "standard-deviation next-day move", "chart",
     &::StandartDeviationNextDayMoveMainControl},
    {"RuleOfEightMainControl", "rule-of-eight study", "families/volume", &families::RuleOfEightMainControl},
    {"RAVITrendMainControl", "RAVI trend-strength study", "families/trend", &families::RAVITrendMainControl},
    {"LinearRegressionOscilatorMainControl", "linear-regression oscillator family", "families/trend",
     &families::LinearRegressionOscilatorMainControl},
    {"PriceVolumeTrendMainControl", "price-volume trend family", "families/volume",
     &families::PriceVolumeTrendMainControl},
    {"VolumePriceTrendMainControl", "volume-price trend family", "families/volume",
     &families::VolumePriceTrendMainControl},
    {"ChandleStickRatioMainControl", "candle-stick ratio study", "families/volume",
     &families::ChandleStickRatioMainControl},
    {"GapVariableIndexMainControl", "gap index", "families/volume", &families::GapVariableIndexMainControl},
    {"TradeAbleGapFilterCalculation", "trade-able gap line", "run", &TradeAbleGapFilterCalculation},
    {"TovrinscherModeIndexMainControl", "mode indicator family", "families/research",
     &families::TovrinscherModeIndexMainControl},
    {"UpDownTickMainControl", "up/down tick ratio study", "families/volume", &families::UpDownTickMainControl},
    {"SlopeTrendMainControl", "slope trend family", "families/trend", &families::SlopeTrendMainControl},
    {"OptimalTrackingFilterMainControl", "optimal tracking filter family", "families/research",
     &families::OptimalTrackingFilterMainControl},
    {"EmptyIndicatorHook", "empty step", "run", &EmptyIndicatorHook},
    {"InstantaneousTrendLineMainControl", "instantaneous trendline family", "families/research",
     &families::InstantaneousTrendLineMainControl},
    {"IQIFMDominantCycleMainControl", "IQIFM dominant cycle study", "families/research",
     &families::IQIFMDominantCycleMainControl},
    {"HilbertTransformMainControl", "Hilbert transform family", "families/research",
     &families::HilbertTransformMainControl},
    {"SquelchMainControl", "squelch study", "families/research", &families::SquelchMainControl},
    {"MeasureCyclePeriodMainControl", "cycle period measure", "families/research",
     &families::MeasureCyclePeriodMainControl},
    {"DeltaMainControl", "delta family", "families/momentum", &families::DeltaMainControl},
    {"EmptyChainStep", "empty step", "run", &EmptyChainStep},
    {"RemeetingPriceRatioIndexMainControl", "remeeting price ratio index", "families/volume",
     &families::RemeetingPriceRatioIndexMainControl},
    {"PriceTimesVolumeMainControl", "price-times-volume list", "families/volume",
     &families::PriceTimesVolumeMainControl},
    {"MaxTradingIndexMainControl", "max trading index", "families/volume", &families::MaxTradingIndexMainControl},
};

// The writers an analysis object's settings windows join for its walk-forward day loop's date boxes,
// and its trading game's step, which joins the same way: each object has its own.
struct DateBoxWriters {
    std::array<DateBoxWriter, static_cast<size_t>(ChainHookId::Count)> writers;
};
std::array<DateBoxWriter, static_cast<size_t>(ChainHookId::Count)>& dateBoxWriters(QuintaroAnalysis& mf) {
    return mf.workspace().part<DateBoxWriters>().writers;
}

template <ChainHookId Id> void writeDateBox(QuintaroAnalysis& mf, ChainRun&) {
    if (const DateBoxWriter& writer = dateBoxWriters(mf)[static_cast<size_t>(Id)]) writer(mf);
}

// The steps around the families that other parts of the suite build; `nullptr` until they land.
constexpr ChainHook kChainHooks[] = {
    {ChainHookId::QuickViewDataListCalculation, "QuickViewDataListCalculation", "chart",
     &chart_steps::QuickViewDataList},
    {ChainHookId::SeasonalPatternMainControl, "SeasonalPatternMainControl", "families/volume",
     &SeasonalPatternStep},
    {ChainHookId::DrawChartGrid, "DrawChartGrid", "chart", &chart_steps::ChartGrid},
    {ChainHookId::FibonacciTimeZonesCalculation, "FibonacciTimeZonesCalculation", "chart",
     &chart_steps::FibonacciTimeZones},
    {ChainHookId::PrintYPriceScaleScreenMain, "PrintYPriceScale ScreenMain", "chart",
     &chart_steps::PriceScaleScreenMain},
    {ChainHookId::PrintYPriceScaleScreenVolume, "PrintYPriceScale ScreenVolume", "chart",
     &chart_steps::PriceScaleScreenVolume},
    {ChainHookId::DrawTargetAndReferenceLines, "DrawTargetAndReferenceLines", "chart",
     &chart_steps::TargetAndReferenceLines},
    {ChainHookId::MarkDataPeriodeDrawing, "MarkDataPeriodeDrawing", "chart", &chart_steps::MarkDataPeriode},
    {ChainHookId::KurseUndVolumenZeichnen, "KurseUndVolumenZeichnen", "chart", &chart_steps::PricesAndVolume},
    {ChainHookId::SortAndRankCalculation, "SortAndRankCalculation", "evaluation",
     &evaluation::SortAndRankChainStep},
    {ChainHookId::CurrentLongPositionExitCheck, "CurrentLongPositionExitCheck", "evaluation",
     &evaluation::CurrentLongPositionExitCheckStep},
    {ChainHookId::ReadPossibilitesFromEvaluatorMainControl, "ReadPossibilitesFromEvaluatorMainControl",
     "evaluation", &evaluation::ReadPossibilitesFromEvaluatorStep},
    {ChainHookId::LongPositionConclusionMainControl, "LongPositionConclusionMainControl", "evaluation",
     &evaluation::LongPositionConclusionStep},
    {ChainHookId::RealWalkForwardTestCalculation, "RealWalkForwardTestCalculation", "evaluation",
     &evaluation::RealWalkForwardTestStep},
    {ChainHookId::TradingGameMainControl, "TradingGameMainControl", "game",
     &writeDateBox<ChainHookId::TradingGameMainControl>},
    {ChainHookId::txtALPDNewestDataDateValidationFilterValue,
     "frmZZFilterAfterLoadPriceData.txtALPDNewestDataDateValidationFilterValue", "settings",
     &writeDateBox<ChainHookId::txtALPDNewestDataDateValidationFilterValue>},
    {ChainHookId::txtManualPredictionDateValue, "frmZZSettings1.txtManualPredictionDateValue", "settings",
     &writeDateBox<ChainHookId::txtManualPredictionDateValue>},
};
static_assert(std::size(kChainHooks) == static_cast<size_t>(ChainHookId::Count));

constexpr bool hooksInIdOrder() {
    for (size_t i = 0; i < std::size(kChainHooks); ++i)
        if (static_cast<size_t>(kChainHooks[i].id) != i) return false;
    return true;
}
static_assert(hooksInIdOrder());

} // namespace

std::span<const FamilyEntry> familyEntries() {
    return kFamilyEntries;
}

std::span<const ChainHook> chainHooks() {
    return kChainHooks;
}

void runChainHook(QuintaroAnalysis& mf, ChainRun& run, ChainHookId id) {
    const ChainHook& hook = kChainHooks[static_cast<size_t>(id)];
    if (hook.run) hook.run(mf, run);
}

void joinDateBoxWriter(QuintaroAnalysis& mf, ChainHookId id, DateBoxWriter writer) {
    dateBoxWriters(mf)[static_cast<size_t>(id)] = std::move(writer);
}

QStringList unbuiltFamilies() {
    QStringList names;
    for (const FamilyEntry& e : kFamilyEntries)
        if (!e.run) names << QString::fromLatin1(e.entry);
    return names;
}

QStringList unbuiltChainHooks() {
    QStringList names;
    for (const ChainHook& h : kChainHooks)
        if (!h.run) names << QString::fromLatin1(h.step);
    return names;
}

void ClearSignalArrays(QuintaroAnalysis& mf) {
    mf.signalArrays.clear();
}

void ClearScreen(QuintaroAnalysis& mf, int16_t OnOff) {
    if (OnOff == 0) return;
    mf.Message("Clear Screen calculation ...");
    // What the screens hold back of the last run and nobody saw is dropped undrawn.
    for (PictureBox* screen : {&mf.ScreenMain, &mf.ScreenVolume, &mf.ScreenIndicator, &mf.ScreenIndicator2})
        screen->cls();
    mf.Message("Clear Screen calculation, completed");
}

void ClearAll(QuintaroAnalysis& mf) {
    mf.Message("Clear all calculation ...");
    ClearSignalArrays(mf);
    families::ClearStaticSignalCounters(mf);
    mf.CrosshairLastX = 0;
    mf.CrosshairLastY = 0;
    ClearScreen(mf, 1);
    mf.Message("Clear all calculation, completed");
}

int16_t MultiSignalCountFilterCheck(const QuintaroAnalysis& mf, double multiSignalFoundTodayCnt) {
    return mf.FilterMultiSignalFoundTodayCntOnOff != 0 &&
                   multiSignalFoundTodayCnt < mf.FilterValueMultiSignalFoundTodayCnt
               ? -1
               : 0;
}

QString loadFailedText(const QString& fileName, const QString& reason) {
    QString text = "Price file not loaded: " + fileName;
    if (!reason.isEmpty()) text += " - " + QString(reason).remove(QStringLiteral("\r\n")).trimmed();
    return text;
}

void MainControl(QuintaroAnalysis& mf) {
    const RunScope scope(mf);
    ChainRun run;

    mf.Message("Main Control calculation ...");
    EvaluatorGrids& evaluator = evaluation::evaluatorOf(mf);
    evaluator.MSFGPool.setRows(1);
    evaluator.MSFGSignalEvaluator.setRows(1);
    mf.AnalysisCompleteFlag = 0;
    mf.SelectAllTextInTextBox(0, 9999);

    FilterBeforeLoadMainControl(mf, run.skipFlag);
    if (run.skipFlag == -1) return;

    ClearAll(mf);

    // Only a bare file name is joined to the price-file folder.
    if (!isBareFileName(mf.aFileName)) {
        mf.Message(refusedFileNameText(mf.aFileName));
        return;
    }
    CentralCalculation& cc = mf.calculation();
    const double messagesBefore = cc.messageNumber();
    cc.FileLoaderMainControl(mf.HistoricDataFolderVSQT + mf.aFileName, run.noGoFlag, mf.InputDateDeliminator,
                             mf.VolumeZeroValue, 25000, mf.PeriodenCounter, mf.BufferAllPeriodenCounter,
                             mf.FileLoaderConvertDayDateOnOff, mf.workingSeries(), mf.bufferSeries(),
                             [&mf](const CountText& text) { mf.Message(text); });
    if (run.noGoFlag == -1) {
        // The loader's reason stands in the service window's log, which is mostly hidden.
        mf.Message(
            loadFailedText(mf.aFileName, cc.messageNumber() > messagesBefore ? cc.lastMessage() : QString()));
        return;
    }

    mf.setCaption(mf.WindowCaptionText + mf.aFileName);
    ChartDateScrollMainControl(mf, mf.BufferAllPeriodenCounter);

    EndChartDateAndPeriodsFilter(mf, run.skipFlag);
    if (run.skipFlag == -1) return;
    AfterLoadPriceDataFilters(mf, run.skipFlag, [](QuintaroAnalysis& analysis, double& ratio) {
        // Computed without drawing; only the ratio is used.
        double smoothed = 0;
        families::UpDownTickCalculation(analysis, 1, ratio, smoothed, 0, 0, 21, 21, 1, 1, 1, 1);
    });
    if (run.skipFlag == -1) return;

    mf.PricesInProcentCalculation();
    families::DrawTypicalPriceCalculation(mf);
    runChainHook(mf, run, ChainHookId::QuickViewDataListCalculation);

    double index = 0;
    mf.HighestLowestValueSearch(mf.HighestCloseK, index, 1, mf.PeriodenCounter, mf.CloseK, -1);
    mf.HighestLowestValueSearch(mf.HighestVolumeK, index, 1, mf.PeriodenCounter, mf.VolumeK, -1);

    for (ChainHookId id :
         {ChainHookId::SeasonalPatternMainControl, ChainHookId::DrawChartGrid,
          ChainHookId::FibonacciTimeZonesCalculation, ChainHookId::PrintYPriceScaleScreenMain,
          ChainHookId::PrintYPriceScaleScreenVolume, ChainHookId::DrawTargetAndReferenceLines,
          ChainHookId::MarkDataPeriodeDrawing, ChainHookId::KurseUndVolumenZeichnen})
        runChainHook(mf, run, id);

    for (const FamilyEntry& entry : kFamilyEntries)
        if (entry.run) entry.run(mf);

    for (ChainHookId id : {ChainHookId::SortAndRankCalculation, ChainHookId::CurrentLongPositionExitCheck,
                           ChainHookId::ReadPossibilitesFromEvaluatorMainControl,
                           ChainHookId::LongPositionConclusionMainControl,
                           ChainHookId::RealWalkForwardTestCalculation, ChainHookId::TradingGameMainControl})
        runChainHook(mf, run, id);

    mf.AnalysisCompleteFlag = -1;
    mf.Message("Main Control calculation, Completed.\r\nSystem Ready.");
}

} // namespace mainframe
