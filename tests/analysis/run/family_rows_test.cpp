// The rows of the chain's table hold, field by field, the steps, systems runners and switches of
// their families: each family defines its own row, so a row that names another family's step, a
// swapped switch or a lost systems runner shows here.
#include "analysis/chart/next_day_move.h"
#include "analysis/chart/range_overlays.h"
#include "analysis/chart/wave_calculator.h"
#include "analysis/control/main_control.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/channels/angle_of_direction.h"
#include "analysis/families/channels/bollinger_band.h"
#include "analysis/families/channels/centred_weighted_channel.h"
#include "analysis/families/channels/channel_by_tovrin.h"
#include "analysis/families/channels/keltner_channels.h"
#include "analysis/families/channels/pivot_point.h"
#include "analysis/families/channels/typical_standart_channel.h"
#include "analysis/families/channels/volatility_channel.h"
#include "analysis/families/channels/weighted_average_channel.h"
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
#include "analysis/run/price_filters.h"
#include <gtest/gtest.h>
#include <span>
#include <string_view>

using namespace mainframe;

namespace {

using V = MainframeVariables;

constexpr FamilyEntry kChainRows[] = {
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
    {"EmptyIndicatorHook", "empty step", "run", nullptr /* the run control's own */, nullptr, nullptr,
     nullptr},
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
    {"EmptyChainStep", "empty step", "run", nullptr /* the run control's own */, nullptr, nullptr, nullptr},
    {"RemeetingPriceRatioIndexMainControl", "remeeting price ratio index", "families/volume",
     &families::RemeetingPriceRatioIndexChartIndicator, &V::RemeetingPriceRatioIndexChartIndicatorOnOff,
     nullptr, nullptr},
    {"PriceTimesVolumeMainControl", "price-times-volume list", "families/volume",
     &families::PriceTimesVolumeChartIndicator, &V::PriceTimesVolumeOnOff, nullptr, nullptr},
    {"MaxTradingIndexMainControl", "max trading index", "families/volume",
     &families::MaxTradingIndexChartIndicator, &V::MaxTradingIndexChartIndicatorOnOff, nullptr, nullptr},
};

constexpr FamilyEntry kUnchainedRows[] = {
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

void expectRows(std::span<const FamilyEntry> got, std::span<const FamilyEntry> want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const FamilyEntry& g = got[i];
        const FamilyEntry& w = want[i];
        SCOPED_TRACE(w.entry);
        EXPECT_STREQ(g.entry, w.entry);
        EXPECT_STREQ(g.family, w.family);
        EXPECT_STREQ(g.owner, w.owner);
        // The two empty steps are the run control's own: they only have to be there.
        if (w.chart == nullptr && std::string_view(w.owner) == "run")
            EXPECT_NE(g.chart, nullptr);
        else
            EXPECT_EQ(g.chart, w.chart);
        EXPECT_EQ(g.indicatorSwitch, w.indicatorSwitch);
        EXPECT_EQ(g.systems, w.systems);
        EXPECT_EQ(g.systemsSwitch, w.systemsSwitch);
    }
}

} // namespace

TEST(FamilyRows, EveryChainRowHoldsItsFamilysStepSystemsAndSwitches) {
    expectRows(familyEntries(), kChainRows);
}

TEST(FamilyRows, EveryUnchainedRowHoldsItsFamilysStepSystemsAndSwitches) {
    expectRows(unchainedFamilies(), kUnchainedRows);
}
