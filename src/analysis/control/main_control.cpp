#include "analysis/control/main_control.h"
#include "analysis/chart/chart_screens.h"
#include "analysis/chart/next_day_move.h"
#include "analysis/chart/range_overlays.h"
#include "analysis/chart/wave_calculator.h"
#include "analysis/control/file_list_access.h"
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluation/ranking.h"
#include "analysis/evaluation/walk_forward_control.h"
#include "analysis/families/channels/angle_of_direction.h"
#include "analysis/families/channels/bollinger_band.h"
#include "analysis/families/channels/centred_weighted_channel.h"
#include "analysis/families/channels/channel_by_tovrin.h"
#include "analysis/families/channels/keltner_channels.h"
#include "analysis/families/channels/pivot_point.h"
#include "analysis/families/channels/typical_standart_channel.h"
#include "analysis/families/channels/volatility_channel.h"
#include "analysis/families/channels/weighted_average_channel.h"
#include "analysis/families/family_pass.h"
#include "analysis/families/momentum/coppock.h"
#include "analysis/families/momentum/delta.h"
#include "analysis/families/momentum/kst.h"
#include "analysis/families/momentum/moma.h"
#include "analysis/families/momentum/rate_of_change.h"
#include "analysis/families/momentum/selvan.h"
#include "analysis/families/momentum/trix.h"
#include "analysis/families/momentum/up_down_tick.h"
#include "analysis/families/momentum/value_chart.h"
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
#include "analysis/families/research/dominant_cycle.h"
#include "analysis/families/research/fft_channel.h"
#include "analysis/families/research/hilbert_transform.h"
#include "analysis/families/research/instantaneous_trendline.h"
#include "analysis/families/research/mesa_adaptive_average.h"
#include "analysis/families/research/mode_index.h"
#include "analysis/families/research/optimal_tracking_filter.h"
#include "analysis/families/research/squelch.h"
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
#include "analysis/families/trend/trend_score.h"
#include "analysis/families/trend/typical_price.h"
#include "analysis/families/trend/weighted_average_spectrum.h"
#include "analysis/families/trend/weighted_high_low_band.h"
#include "analysis/families/trend/weighted_open_close_crossing.h"
#include "analysis/families/volume/binary_pattern_indices.h"
#include "analysis/families/volume/calendar_patterns.h"
#include "analysis/families/volume/candle_stick_ratio.h"
#include "analysis/families/volume/ease_of_movement.h"
#include "analysis/families/volume/force_index.h"
#include "analysis/families/volume/gap_indices.h"
#include "analysis/families/volume/high_low_difference_index.h"
#include "analysis/families/volume/index_study_arrays.h"
#include "analysis/families/volume/max_trading_index.h"
#include "analysis/families/volume/new_low_binary_index.h"
#include "analysis/families/volume/on_balanced_volume.h"
#include "analysis/families/volume/one_day_strength_with_volume.h"
#include "analysis/families/volume/price_times_volume.h"
#include "analysis/families/volume/price_volume_trend.h"
#include "analysis/families/volume/remeeting_price_ratio_index.h"
#include "analysis/families/volume/rule_of_eight.h"
#include "analysis/families/volume/volatility_measures.h"
#include "analysis/families/volume/volume_accumulation_percent.h"
#include "analysis/families/volume/volume_price_trend.h"
#include "analysis/families/volume/volume_sentiment.h"
#include "analysis/families/volume/williams_accumulation_distribution.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/price_filters.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/run_scope.h"
#include "common/central_calculation.h"
#include "platform/picture_box.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>

namespace mainframe {

namespace {

using V = MainframeVariables;

// Two steps of the family stretch that do nothing by design.
void EmptyIndicatorHook(QuintaroAnalysis&) {}
void EmptyChainStep(QuintaroAnalysis&) {}

void SeasonalPatternStep(QuintaroAnalysis& mf, ChainRun&) {
    families::SeasonalPatternMainControl(mf);
}

// The family steps in chain order.
constexpr FamilyEntry kFamilyEntries[] = {
    {"MovingAverageSimpleMainControl", "simple moving-average family", "families/trend",
     &families::MovingAverageSimpleChartIndicatorMainControl, &V::MovingAvergeSimpleChartIndicatorOnOff,
     &evaluation::runDispatchedTable<families::smaTradingSystems>, &V::SMAStaticTradingSystemOnOff},
    {"EMAMainControl", "exponential moving-average family", "families/trend",
     &families::EMAChartIndicatorMainControl, &V::ExponentionellerMovingAverageChartIndicatorOnOff,
     &evaluation::runDispatchedTable<families::emaTradingSystems>, &V::EMAStaticTradingSystemOnOff},
    {"MovingAverageWeightedMainControl", "weighted moving-average family", "families/trend",
     &families::MovingAverageWeightedChartIndicatorMainControl, &V::MovingAverageWeightedChartIndicatorOnOff,
     &evaluation::runDispatchedTable<families::mawTradingSystems>, &V::MAWSTSOnOff},
    {"MAMAMainControl", "MESA adaptive moving-average family", "families/research", &families::MAMAChartPart,
     &V::MAMAChartIndicatorOnOff, nullptr, nullptr},
    {"MOMAMainControl", "MOMA family", "families/momentum", &families::MOMAChartIndicator,
     &V::MOMAChartIndicatorOnOff, &evaluation::runDispatchedTable<families::momaTradingSystems>,
     &V::MOMASTSOnOff},
    {"FRAMAMainControl", "fractal adaptive moving-average family", "families/trend",
     &families::FRAMAChartIndicator, &V::FRAMAChartIndicatorOnOff,
     &evaluation::runDispatchedTable<families::framaTradingSystems>, &V::FRAMASTSOnOff},
    {"OHLCIDBWMAMainControl", "individually weighted open-high-low-close average family", "families/trend",
     &families::OHLCIDBWMAChartIndicatorMainControl, &V::OHLCIDBWMAChartIndicatorOnOff,
     &evaluation::runDispatchedTable<families::ohlcidbwmaTradingSystems>,
     &V::OHLCIDBWMAStaticTradingSystemOnOff},
    {"TrixMainControl", "Trix family", "families/momentum", &families::TrixChartIndicator,
     &V::TrixChartIndicatorOnOff, &evaluation::runDispatchedTable<families::trixTradingSystems>,
     &V::TrixSTSOnOff},
    {"MAWSpectrumMainControl", "weighted moving-average spectrum", "families/trend",
     &families::MAWSpectrumChartIndicatorMainControl, &V::MAWSpectrumChartIndicatorOnOff,
     &evaluation::runDispatchedTable<families::mawSpectrumTradingSystems>,
     &V::MAWSpectrumStaticTradingSystemOnOff},
    {"HighKToLowKDifferenceMainControl", "high-to-low difference index", "families/volume",
     &families::HighKToLowKDifferenceChartIndicator, &V::HighKToLowKDifferenceChartIndicatorOnOff,
     &evaluation::runDispatchedTable<families::hldiTradingSystems>, &V::HighKToLowKDifferenceSTSOnOff},
    {"CommodityChannelIndexMainControl", "commodity channel index family", "families/oscillators",
     &families::CommodityChannelIndexChartIndicator, &V::CommodityChannelIndexChartIndicatorOnOff, nullptr,
     nullptr},
    {"MoneyFlowIndexMainControl", "money-flow index family", "families/oscillators",
     &families::MoneyFlowIndexChartIndicator, &V::MoneyFlowIndexChartIndicatorOnOff, nullptr, nullptr},
    {"RelativeStrenghIndexMainControl", "RSI family", "families/oscillators",
     &families::RelativeStrenghIndexChartIndicator, &V::RelativeStrenghIndexChartIndicatorOnOff,
     &evaluation::runDispatchedTable<families::rsiTradingSystems>, &V::RSIStaticTradingSystemOnOff},
    {"SmoothedRSIMainControl", "smoothed RSI family", "families/oscillators",
     &families::SmoothedRSIChartIndicator, &V::SmoothedRelativeStrengthIndexOnOff,
     &evaluation::runDispatchedTable<families::srsiTradingSystems>, &V::SRSIStaticTradingSystemOnOff},
    {"OscillatorByMomentumMainControl", "oscillator-by-momentum family", "families/oscillators",
     &families::OscillatorByMomentumChartIndicator, &V::OscillatorByMomentumChartIndicatorOnOff, nullptr,
     nullptr},
    {"RateOfChangeMainControl", "rate-of-change chart", "families/momentum",
     &families::RateOfChangeChartIndicator, &V::RateOfChangeChartIndicatorOnOff, nullptr, nullptr},
    {"StochaisticMainControl", "stochastic family", "families/oscillators",
     &families::StochaisticChartIndicator, &V::StochaistikChartIndicatorOnOff, nullptr, nullptr},
    {"KSTMainControl", "KST family", "families/momentum", &families::KSTChartIndicator, &V::KSTOnOff,
     &evaluation::runDispatchedTable<families::kstTradingSystems>, &V::KSTStaticTradingSignalsOnOff},
    {"SelvanMainControl", "Selvan family", "families/momentum", &families::SelvanChartIndicator,
     &V::SelvanChartIndicatorOnOff, &evaluation::runDispatchedTable<families::selvanTradingSystems>,
     &V::SelvanSTSOnOff},
    {"ValueChartMainControl", "value chart family", "families/momentum", &families::ValueChartChartIndicator,
     &V::ValueChartChartIndicatorOnOff, nullptr, nullptr},
    {"MACDMainControl", "MACD family", "families/trend", &families::MACDChartIndicatorMainControl,
     &V::MACDChartIndicatorOnOff, nullptr, nullptr},
    {"ChandeMomentumMainControl", "Chande momentum family", "families/oscillators",
     &families::ChandeMomentumChartIndicator, &V::ChandeMomentumChartIndicatorOnOff,
     &evaluation::runDispatchedTable<families::chandeMomentumTradingSystems>, &V::CMStaticTradingSystemOnOff},
    {"WilliamsRMainControl", "Williams %R family", "families/oscillators", &families::WilliamsRChartIndicator,
     &V::WilliamsRChartIndiactorOnOff, nullptr, nullptr},
    {"WilliamsAccumulationDistributionMainControl", "Williams accumulation and distribution family",
     "families/volume", &families::WilliamsAccumulationDistributionChartIndicator,
     &V::WilliamsAccumulationDistributionChartIndicatorOnOff,
     &evaluation::runDispatchedTable<families::williamsAccumulationDistributionTradingSystems>,
     &V::WADStaticTradingSystemOnOff},
    {"CoppockMainControl", "Coppock family", "families/momentum", &families::CoppockChartIndicator,
     &V::CoppockChartIndicatorOnOff, &evaluation::runDispatchedTable<families::coppockTradingSystems>,
     &V::CoppockStaticTradingSignalsOnOff},
    {"PivotPointMainControl", "pivot point family", "families/channels", &families::PivotPointChartIndicator,
     &V::PivotPointChartIndicatorOnOff, &evaluation::runDispatchedTable<families::pivotPointTradingSystems>,
     &V::PivotPointStaticTradingSystemOnOff},
    {"RelativeVigorIndexMainControl", "relative vigour index family", "families/oscillators",
     &families::RelativeVigorIndexChartIndicator, &V::RelativeVigorIndexOnOff,
     &evaluation::runDispatchedTable<families::rviTradingSystems>, &V::RVIStaticTradingSystemOnOff},
    {"TypicalPriceMainControl", "typical price indicator family", "families/trend",
     &families::TypicalPriceChartIndicatorMainControl, &V::TypicalPriceChartIndicatorOnOff, nullptr, nullptr},
    {"ChannelByTovrinMainControl", "Tovrin channel family", "families/channels",
     &families::ChannelByTovrinChartIndicator, &V::ChannelAnalyseByTovrinChartIndicatorOnOff, nullptr,
     nullptr},
    {"TypicalStandartChannelMainControl", "typical standard channel family", "families/channels",
     &families::TypicalStandartChannelChartIndicator, &V::ChannelTVC1OnOff,
     &evaluation::runDispatchedTable<families::tscTradingSystems>, &V::ChannelTVCStaticTradingSystemtOnOff},
    {"VolatilityChannelMainControl", "volatility channel family", "families/channels",
     &families::VolatilityChannelChartIndicator, &V::TBC1Calculate,
     &evaluation::runDispatchedTable<families::volatilityTradingSystems>, &V::TBCSTSOnOff},
    {"CeMAWChannel1MainControl", "centred weighted moving-average channel family", "families/channels",
     &families::CeMAWChannel1ChartIndicator, &V::CeMAWChannel1ChartIndicatorOnOff,
     &evaluation::runDispatchedTable<families::ceMAWTradingSystems>,
     &V::CeMAWChannelStaticTradingSystemOnOff},
    {"FFTChannelMainControl", "FFT channel", "families/research", &families::FFTChannelChartPart,
     &V::FFTChannelOnOff, nullptr, nullptr},
    {"CycleFFTSummiertCalculation", "summed FFT low-pass cycles", "families/research",
     &families::CycleFFTSummiertCalculation, &V::CycleFFTSummiertOnOff, nullptr, nullptr},
    {"KeltnerChannelsMainControl", "Keltner channel family", "families/channels",
     &families::KeltnerChannelsChartIndicator, &V::KeltnerChannelOnOff, nullptr, nullptr},
    {"WMAChannelMainControl", "weighted moving-average channel family", "families/channels",
     &families::WMAChannelChartIndicator, &V::WMAChannelChartIndicatorOnOff,
     &evaluation::runDispatchedTable<families::wmaChannelTradingSystems>, &V::WMACStaticTradingSystemOnOff},
    {"BollingerBandMainControl", "Bollinger band family", "families/channels",
     &families::BollingerBandChartIndicator, &V::BollingerBandChartIndicatorOnOff,
     &evaluation::runDispatchedTable<families::bollingerTradingSystems>, &V::BollingerBandSTSOnOff},
    {"VolumeAccumulationPercentMainControl", "volume accumulation percent family", "families/volume",
     &families::VolumeAccumulationPercentChartIndicator, &V::VolumeAccumulationPercentChartIndicatorOnOff,
     nullptr, nullptr},
    {"OnBalancedVolumeMainControl", "on-balance volume family", "families/volume",
     &families::OnBalancedVolumeChartIndicator, &V::OnBalancedVolumeChartIndicatorOnOff,
     &evaluation::runDispatchedTable<families::obvTradingSystems>, &V::OBVStaticTradingSystemOnOff},
    {"EaseOfMovementMainControl", "ease-of-movement family", "families/volume",
     &families::EaseOfMovementChartIndicator, &V::EasOfMovementChartIndicatorOnOff,
     &evaluation::runDispatchedTable<families::easeOfMovementTradingSystems>,
     &V::EOMStaticTradingSystemOnOff},
    {"ForceIndexMainControl", "force index family", "families/volume", &families::ForceIndexChartIndicator,
     &V::ForceIndexChartIndicatorOnOff, &evaluation::runDispatchedTable<families::forceIndexTradingSystems>,
     &V::ForceIndexStaticTradingSystemOnOff},
    {"VolumeSentimentMainControl", "volume sentiment study", "families/volume",
     &families::VolumeSentimentChartIndicator, &V::VolumeSentimentChartIndicatorOnOff, nullptr, nullptr},
    {"LongSellShortOscilatorMainControl", "long-sell-short oscillator family", "families/oscillators",
     &families::LongSellShortOscilatorChartIndicator, &V::LongSellShortOscilatorOnOff,
     &evaluation::runDispatchedTable<families::longSellShortOscillatorTradingSystems>,
     &V::LSSOStaticTradingSystemOnOff},
    {"OneDayStrenghWithVolumeMainControl", "one-day strength with volume family", "families/volume",
     &families::OneDayStrenghWithVolumeChartIndicator,
     &V::TovrinscherOneDayStrenghWithVolumeChartIndicatorOnOff, nullptr, nullptr},
    {"GapUpBinaryIndexMainControl", "gap-up binary index", "families/volume",
     &families::GapUpBinaryIndexChartIndicator, &V::GapUpBinaryIndexChartIndicatorOnOff, nullptr, nullptr},
    {"InsideDayBinaryIndexMainControl", "inside-day binary index", "families/volume",
     &families::InsideDayBinaryIndexChartIndicator, &V::InsideDayBinaryIndexChartIndicatorOnOff, nullptr,
     nullptr},
    {"PatternUpSpringerMainControl", "up-springer pattern index", "families/volume",
     &families::PatternUpSpringerChartIndicator, &V::UpJumpBinaryIndexChartIndicatorOnOff, nullptr, nullptr},
    {"VolumePatternMainControl", "volume pattern index", "families/volume",
     &families::VolumePatternChartIndicator, &V::Pattern3xUVol3xDChartIndicatorOnOff, nullptr, nullptr},
    {"ThursdayCloseLowFridayLateRally", "Thursday close low, Friday late rally marks", "families/volume",
     &families::ThursdayCloseLowFridayLateRally, &V::ThursdayLowFridayStrongBinaryIndexOnOff, nullptr,
     nullptr},
    {"NewLowBinaryIndexMainControl", "new-low binary index", "families/volume",
     &families::NewLowBinaryIndexChartIndicator, &V::NewLowBinaryIndexChartIndicatorOnOff,
     &evaluation::runDispatchedTable<families::newLowBinaryIndexTradingSystems>,
     &V::NewLowBinaryIndexSTSOnOff},
    {"FromOpenToLowIndexMainControl", "open-to-low index", "families/volume",
     &families::FromOpenToLowIndexChartIndicator, &V::FromOpenToLowIndexChartIndicatorOnOff, nullptr,
     nullptr},
    {"DiverseSTSMainControl", "diverse trading systems", "families/trend", nullptr, nullptr,
     &evaluation::runDispatchedTable<families::diverseTradingSystems>, &V::DiverseSTSOnOff},
    {"ZigZagCalculation", "zig-zag overlay", "chart", &::ZigZagCalculation, &V::ZigZagOnOff, nullptr,
     nullptr},
    {"TovrinscherAngleOfDirectionMainControl", "angle-of-direction family", "families/channels",
     &families::TovrinscherAngleOfDirectionChartIndicator, &V::TovrinscherAngleOfDirectionChartIndicatorOnOff,
     nullptr, nullptr},
    {"WaveCalculation", "wave calculator", "chart", &::WaveCalculation, &V::WaveCalculatorOnOff, nullptr,
     nullptr},
    {"WildersVolatilityIndexMainControl", "Wilders volatility index", "families/volume",
     &families::WildersVolatilityIndexMainControl, &V::WilderVolatilityChartIndicatorOnOff, nullptr, nullptr},
    {"ChaikinVolatilityMainControl", "Chaikin volatility study", "families/volume",
     &families::ChaikinVolatilityMainControl, &V::ChaikinVolatilityOnOff, nullptr, nullptr},
    {"LowerTradingRangeMainControl", "lower trading range overlay", "chart", &::LowerTradingRangeMainControl,
     &V::LowerActionRangeChartIndicatorOnOff, nullptr, nullptr},
    {"StandartDeviationNextDayMoveMainControl", "standard-deviation next-day move", "chart",
     &::StandartDeviationNextDayMoveMainControl, &V::StandartDeviationNextDayMoveOnOff, nullptr, nullptr},
    {"RuleOfEightMainControl", "rule-of-eight study", "families/volume", &families::RuleOfEightChartIndicator,
     &V::RuleOfEightOnOff, nullptr, nullptr},
    {"RAVITrendMainControl", "RAVI trend-strength study", "families/trend",
     &families::RAVITrendChartIndicatorMainControl, &V::RAVIChartIndicatorOnOff, nullptr, nullptr},
    {"LinearRegressionOscilatorMainControl", "linear-regression oscillator family", "families/trend",
     &families::LinearRegressionOscilatorChartIndicatorMainControl,
     &V::LinearRegressionOscilatorByTovrinChartIndicatorOnOff,
     &evaluation::runDispatchedTable<families::lrvTradingSystems>,
     &V::LinearRegressionOscilatorByTovrinSTSOnOff},
    {"PriceVolumeTrendMainControl", "price-volume trend family", "families/volume",
     &families::PriceVolumeTrendChartIndicator, &V::PriceVolumeTrendChartIndicatorOnOff, nullptr, nullptr},
    {"VolumePriceTrendMainControl", "volume-price trend family", "families/volume",
     &families::VolumePriceTrendChartIndicator, &V::VolumePriceTrendChartIndicatorOnOff, nullptr, nullptr},
    {"ChandleStickRatioMainControl", "candle-stick ratio study", "families/volume",
     &families::ChandleStickRatioChartPart, &V::ChandleStickRatioChartIndicator, nullptr, nullptr},
    {"GapVariableIndexMainControl", "gap index", "families/volume", &families::GapVariableIndexChartIndicator,
     &V::GapVariableIndexChartIndicatorOnOff, nullptr, nullptr},
    {"TradeAbleGapFilterCalculation", "trade-able gap line", "run", &TradeAbleGapFilterCalculation,
     &V::TradeAbleProMethodeGapFilterOnOff, nullptr, nullptr},
    {"TovrinscherModeIndexMainControl", "mode indicator family", "families/research",
     &families::TovrinscherModeIndexChart, &V::TovrinscherModeIndexChartIndicatorOnOff,
     &evaluation::runDispatchedTable<families::tviTradingSystems>, &V::TVISTSOnOff},
    {"UpDownTickMainControl", "up/down tick ratio study", "families/volume",
     &families::UpDownTickChartIndicator, &V::UpDwTicksOnOff, nullptr, nullptr},
    {"SlopeTrendMainControl", "slope trend family", "families/trend", &families::SlopeTrendChartIndicator,
     &V::TrendSlopeChartIndicatorOnOff, &evaluation::runDispatchedTable<families::slopeTrendTradingSystems>,
     &V::TrendSlopeSTSOnOff},
    {"OptimalTrackingFilterMainControl", "optimal tracking filter family", "families/research",
     &families::OptimalTrackingFilterChart, &V::OptimalTrackingFilterChartIndicatorOnOff,
     &evaluation::runDispatchedTable<families::otfTradingSystems>, &V::OTFStaticTradingSystemOnOff},
    {"EmptyIndicatorHook", "empty step", "run", &EmptyIndicatorHook, nullptr, nullptr, nullptr},
    {"InstantaneousTrendLineMainControl", "instantaneous trendline family", "families/research",
     &families::InstantaneousTrendLineChartPart, &V::InstantaneousTrendLineChartIndicatorOnOff, nullptr,
     nullptr},
    {"IQIFMDominantCycleMainControl", "IQIFM dominant cycle study", "families/research",
     &families::IQIFMDominantCycleChartPart, &V::IQIFMChartIndicatorOnOff, nullptr, nullptr},
    {"HilbertTransformMainControl", "Hilbert transform family", "families/research",
     &families::HilbertTransformChartPart, &V::HilbertTransformChartIndicatorOnOff, nullptr, nullptr},
    {"SquelchMainControl", "squelch study", "families/research", &families::SquelchChart,
     &V::SquelchByEhlersChartIndicatorOnOff, nullptr, nullptr},
    {"MeasureCyclePeriodMainControl", "cycle period measure", "families/research",
     &families::MeasureCyclePeriodChartPart, &V::MeasureCyclePeriodOnOff, nullptr, nullptr},
    {"DeltaMainControl", "delta family", "families/momentum", &families::DeltaChartIndicator, &V::DeltaOnOff,
     &evaluation::runDispatchedTable<families::deltaTradingSystems>, &V::DeltaSTSOnOff},
    {"EmptyChainStep", "empty step", "run", &EmptyChainStep, nullptr, nullptr, nullptr},
    {"RemeetingPriceRatioIndexMainControl", "remeeting price ratio index", "families/volume",
     &families::RemeetingPriceRatioIndexChartIndicator, &V::RemeetingPriceRatioIndexChartIndicatorOnOff,
     nullptr, nullptr},
    {"PriceTimesVolumeMainControl", "price-times-volume list", "families/volume",
     &families::PriceTimesVolumeChartIndicator, &V::PriceTimesVolumeOnOff, nullptr, nullptr},
    {"MaxTradingIndexMainControl", "max trading index", "families/volume",
     &families::MaxTradingIndexChartIndicator, &V::MaxTradingIndexChartIndicatorOnOff, nullptr, nullptr},
};

// Families the chain never runs, built and tested like the others.
constexpr FamilyEntry kUnchainedFamilies[] = {
    {"MAWOKCKMainControl", "weighted open-close crossing family", "families/trend",
     &families::MAWOKCKChartIndicator, nullptr,
     &evaluation::runDispatchedTable<families::mawokckTradingSystems>, nullptr},
    {"MAWHLBMainControl", "weighted high-low band family", "families/trend", &families::MAWHLBChartIndicator,
     nullptr, &evaluation::runDispatchedTable<families::mawhlbTradingSystems>, nullptr},
    {"TrendScoreMainControl", "trend score family", "families/trend", &families::TrendScoreChartIndicator,
     nullptr, &evaluation::runDispatchedTable<families::trendScoreTradingSystems>, nullptr},
    {"OBMSlopeTrendMainControl", "oscillator-by-momentum slope trend family", "families/oscillators", nullptr,
     nullptr, &evaluation::runDispatchedTable<families::obmSlopeTrendTradingSystems>, nullptr},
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

// The steps around the families that other parts of the suite build.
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
    kChainHooks[static_cast<size_t>(id)].run(mf, run);
}

void joinDateBoxWriter(QuintaroAnalysis& mf, ChainHookId id, DateBoxWriter writer) {
    dateBoxWriters(mf)[static_cast<size_t>(id)] = std::move(writer);
}

std::span<const FamilyEntry> unchainedFamilies() {
    return kUnchainedFamilies;
}

const FamilyEntry& familyEntry(std::string_view entry) {
    for (std::span<const FamilyEntry> table : {familyEntries(), unchainedFamilies()})
        for (const FamilyEntry& row : table)
            if (entry == row.entry) return row;
    throw std::out_of_range("no family row " + std::string(entry));
}

void runFamily(QuintaroAnalysis& mf, const FamilyEntry& family) {
    // The chart step and the systems may share series: they are made once per pass.
    const families::FamilyPass pass(mf);
    if (family.chart) family.chart(mf);
    runFamilySystems(mf, family);
}

void runFamily(QuintaroAnalysis& mf, std::string_view entry) {
    runFamily(mf, familyEntry(entry));
}

void runFamilySystems(QuintaroAnalysis& mf, const FamilyEntry& family) {
    if (!family.systems) return;
    if (family.systemsSwitch && mf.*family.systemsSwitch == 0) return;
    const families::FamilyPass pass(mf);
    family.systems(mf);
}

void runFamilySystems(QuintaroAnalysis& mf, std::string_view entry) {
    runFamilySystems(mf, familyEntry(entry));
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

namespace {

// A run that ends without a file leaves nothing of the file before it: the screens are cleared, and
// so are the quick view list and the value labels over them.
void ClearLoadedView(QuintaroAnalysis& mf) {
    mf.reporter().quickViewListFilled(0, mf.QuickViewDataListFormat);
    for (size_t i = 0; i < static_cast<size_t>(ValueLabel::Count); ++i)
        mf.setValueLabelVisible(static_cast<ValueLabel>(i), false);
}

} // namespace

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
        ClearLoadedView(mf);
        mf.Message(refusedFileNameText(mf.aFileName));
        return;
    }
    CentralCalculation& cc = mf.calculation();
    const double messagesBefore = cc.messageNumber();
    // The path and the caption are kept texts: a run over the same file makes neither anew.
    cc.FileLoaderMainControl(keptText(mf, mf.HistoricDataFolderVSQT, mf.aFileName), run.noGoFlag,
                             mf.InputDateDeliminator, mf.VolumeZeroValue, 25000, mf.PeriodenCounter,
                             mf.BufferAllPeriodenCounter, mf.FileLoaderConvertDayDateOnOff,
                             mf.workingSeries(), mf.bufferSeries(),
                             [&mf](const CountText& text) { mf.Message(text); });
    if (run.noGoFlag == -1) {
        ClearLoadedView(mf);
        // The loader's reason stands in the service window's log, which is mostly hidden.
        mf.Message(
            loadFailedText(mf.aFileName, cc.messageNumber() > messagesBefore ? cc.lastMessage() : QString()));
        return;
    }

    mf.setCaption(keptText(mf, mf.WindowCaptionText, mf.aFileName));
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

    for (const FamilyEntry& family : kFamilyEntries)
        runFamily(mf, family);

    for (ChainHookId id : {ChainHookId::SortAndRankCalculation, ChainHookId::CurrentLongPositionExitCheck,
                           ChainHookId::ReadPossibilitesFromEvaluatorMainControl,
                           ChainHookId::LongPositionConclusionMainControl,
                           ChainHookId::RealWalkForwardTestCalculation, ChainHookId::TradingGameMainControl})
        runChainHook(mf, run, id);

    mf.AnalysisCompleteFlag = -1;
    mf.Message("Main Control calculation, Completed.\r\nSystem Ready.");
}

} // namespace mainframe
