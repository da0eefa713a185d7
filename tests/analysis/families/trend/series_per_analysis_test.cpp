// The trend families keep their series in the analysis object: two objects never share them.
#include "analysis/families/trend/exponential_moving_average.h"
#include "analysis/families/trend/frama.h"
#include "analysis/families/trend/linear_regression_oscillator.h"
#include "analysis/families/trend/macd.h"
#include "analysis/families/trend/moving_average_simple.h"
#include "analysis/families/trend/moving_average_weighted.h"
#include "analysis/families/trend/ohlc_weighted_average.h"
#include "analysis/families/trend/slope_trend.h"
#include "analysis/families/trend/trend_score.h"
#include "analysis/families/trend/weighted_average_spectrum.h"
#include "analysis/families/trend/weighted_high_low_band.h"
#include "analysis/families/trend/weighted_open_close_crossing.h"
#include "series_per_analysis.h"

namespace {

// Each case pairs a run on one analysis object with a getter for the series that run leaves
// behind; the fixture runs it on two objects loaded with different prices and compares the first
// object's series before and after.
const SeriesCase kCases[] = {
    {"EMA",
     [](QuintaroAnalysis& mf) {
         // The switch is set on the object passed in, so each run switches the family on for that
         // object alone.
         mf.ExponentionellerMovingAverageChartIndicatorOnOff = 1;
         families::EMAChartIndicatorMainControl(mf);
     },
     [](QuintaroAnalysis& mf) { return std::vector{families::emaHistogram(mf)}; }},
    {"SMA",
     [](QuintaroAnalysis& mf) {
         mf.MovingAvergeSimpleChartIndicatorOnOff = 1;
         families::MovingAverageSimpleChartIndicatorMainControl(mf);
     },
     [](QuintaroAnalysis& mf) { return std::vector{families::movingAverageSimpleHistogram(mf)}; }},
    {"MAW",
     [](QuintaroAnalysis& mf) {
         mf.MovingAverageWeightedChartIndicatorOnOff = 1;
         families::MovingAverageWeightedChartIndicatorMainControl(mf);
     },
     [](QuintaroAnalysis& mf) { return std::vector{families::movingAverageWeightedHistogram(mf)}; }},
    {"MACD",
     [](QuintaroAnalysis& mf) {
         mf.MACDChartIndicatorOnOff = 1;
         families::MACDChartIndicatorMainControl(mf);
     },
     [](QuintaroAnalysis& mf) { return std::vector{families::macdHistogram(mf)}; }},
    {"FRAMA",
     [](QuintaroAnalysis& mf) {
         mf.FRAMAChartIndicatorOnOff = 1;
         families::FRAMAChartIndicator(mf);
     },
     [](QuintaroAnalysis& mf) {
         // FRAMA yields two series, the upper and lower channel, and the comparison checks both,
         // series by series and day by day.
         return std::vector{families::framaUpperChannel(mf), families::framaLowerChannel(mf)};
     }},
    {"Linear regression system",
     [](QuintaroAnalysis& mf) {
         // This case runs a trading system row rather than a chart indicator, and checks the slope
         // average that run computes.
         evaluation::runSystem(mf, *evaluation::findSystem(families::lrvTradingSystems, "LRV2STSLong1a"));
     },
     [](QuintaroAnalysis& mf) { return std::vector{families::lrvSlopeAverage(mf)}; }},
    {"OHLC weighted average",
     [](QuintaroAnalysis& mf) {
         mf.OHLCIDBWMAChartIndicatorOnOff = 1;
         families::OHLCIDBWMAChartIndicatorMainControl(mf);
     },
     [](QuintaroAnalysis& mf) {
         // Three series are compared: the weighted price, its average and the distance of the
         // close from that average.
         return std::vector{families::ohlcWeightedPrice(mf), families::ohlcWeightedAverage(mf),
                            families::ohlcDistance(mf)};
     }},
    {"Slope trend",
     [](QuintaroAnalysis& mf) {
         mf.TrendSlopeChartIndicatorOnOff = 1;
         families::SlopeTrendChartIndicator(mf);
     },
     [](QuintaroAnalysis& mf) {
         return std::vector{families::slopeTrendChartSeries(mf), families::slopeTrendSmoothed(mf)};
     }},
    {"Trend score", [](QuintaroAnalysis& mf) { families::TrendScoreChartIndicator(mf); },
     [](QuintaroAnalysis& mf) { return std::vector{families::trendScoreChartSeries(mf)}; }},
    {"Weighted average spectrum",
     [](QuintaroAnalysis& mf) {
         mf.MAWSpectrumChartIndicatorOnOff = 1;
         families::MAWSpectrumChartIndicatorMainControl(mf);
     },
     [](QuintaroAnalysis& mf) { return std::vector{families::mawSpectrumDistance(mf)}; }},
    {"Weighted high-low band", [](QuintaroAnalysis& mf) { families::MAWHLBChartIndicator(mf); },
     [](QuintaroAnalysis& mf) {
         return std::vector{families::mawhlbHighAverage(mf), families::mawhlbLowAverage(mf)};
     }},
    {"Weighted open-close crossing", [](QuintaroAnalysis& mf) { families::MAWOKCKChartIndicator(mf); },
     [](QuintaroAnalysis& mf) {
         return std::vector{families::mawokckOpenAverage(mf), families::mawokckCloseAverage(mf)};
     }},
};

TEST_P(SeriesPerAnalysis, AnotherObjectsCalculationLeavesTheSeriesAsTheyWere) {
    expectSeriesKeptApart();
}

// One test is made per entry of kCases; seriesCaseName drops spaces and hyphens, so "Weighted
// high-low band" becomes the test name "Weightedhighlowband".
INSTANTIATE_TEST_SUITE_P(TrendFamilies, SeriesPerAnalysis, ::testing::ValuesIn(kCases), seriesCaseName);

} // namespace
