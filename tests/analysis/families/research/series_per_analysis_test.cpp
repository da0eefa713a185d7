// The cycle and research families keep their series in the analysis object: two objects never
// share them.
#include "../trend/series_per_analysis.h"
#include "analysis/families/research/dominant_cycle.h"
#include "analysis/families/research/fft_channel.h"
#include "analysis/families/research/hilbert_transform.h"
#include "analysis/families/research/instantaneous_trendline.h"
#include "analysis/families/research/mesa_adaptive_average.h"
#include "analysis/families/research/mode_index.h"
#include "analysis/families/research/optimal_tracking_filter.h"

namespace {

// Each case names a family, runs its calculation on one analysis object, and returns the series
// that calculation fills, read back through the family's getter.
const SeriesCase kCases[] = {
    {"Cycle period", [](QuintaroAnalysis& mf) { families::MeasureCyclePeriodCalculation(mf, 1, 0); },
     [](QuintaroAnalysis& mf) { return std::vector{families::measuredCyclePeriod(mf)}; }},
    {"Sinewave", [](QuintaroAnalysis& mf) { families::SinewaveIndicatorCalculation(mf); },
     [](QuintaroAnalysis& mf) {
         // The dominant-cycle period, sine and lead sine come back in one struct, and all three
         // are compared.
         const families::SinewaveSeries s = families::sinewaveSeries(mf);
         return std::vector{s.dcPeriod, s.sine, s.leadSine};
     }},
    {"FFT channel",
     [](QuintaroAnalysis& mf) {
         // Chart-part cases set their switch to 1 before calling the chart part; the
         // calculation-only cases set none.
         mf.FFTChannelOnOff = 1;
         families::FFTChannelChartPart(mf);
     },
     [](QuintaroAnalysis& mf) {
         return std::vector{families::fftUpperChannel(mf), families::fftLowerChannel(mf)};
     }},
    {"Summed FFT cycles",
     [](QuintaroAnalysis& mf) {
         mf.CycleFFTSummiertOnOff = 1;
         families::CycleFFTSummiertCalculation(mf);
     },
     [](QuintaroAnalysis& mf) { return std::vector{families::cycleFFTSummiertSeries(mf)}; }},
    {"Exponential regression slope",
     [](QuintaroAnalysis& mf) { families::ExponentialRegressionSlopeCalculation(mf); },
     [](QuintaroAnalysis& mf) { return std::vector{families::exponentialRegressionSlope(mf)}; }},
    {"Instantaneous trendline",
     [](QuintaroAnalysis& mf) {
         mf.InstantaneousTrendLineChartIndicatorOnOff = 1;
         families::InstantaneousTrendLineChartPart(mf);
     },
     [](QuintaroAnalysis& mf) {
         // All four working series of the trendline struct are checked, so each of them must be
         // held per object.
         const families::TrendlineWork w = families::instantaneousTrendlineWork(mf);
         return std::vector{w.Phase, w.DeltaPhase, w.InstPeriod, w.Period};
     }},
    {"MAMA",
     [](QuintaroAnalysis& mf) {
         mf.MAMAChartIndicatorOnOff = 1;
         families::MAMAChartPart(mf);
     },
     [](QuintaroAnalysis& mf) {
         // Six working series, from price to histogram, are checked for this case.
         const families::MAMAWorkingSeries s = families::mamaWorkingSeries(mf);
         return std::vector{s.price, s.period, s.phase, s.deltaPhase, s.alpha, s.histogram};
     }},
    {"Mode index",
     [](QuintaroAnalysis& mf) {
         mf.TovrinscherModeIndexChartIndicatorOnOff = 1;
         families::TovrinscherModeIndexChart(mf);
     },
     [](QuintaroAnalysis& mf) { return std::vector{families::tovrinscherModeIndexHistogram(mf)}; }},
    {"Optimal tracking filter",
     [](QuintaroAnalysis& mf) {
         mf.OptimalTrackingFilterChartIndicatorOnOff = 1;
         families::OptimalTrackingFilterChart(mf);
     },
     [](QuintaroAnalysis& mf) {
         // Both upper and both lower channel lines are compared.
         const families::OTFChannel c = families::optimalTrackingFilterChannel(mf);
         return std::vector{c.U1, c.U2, c.L1, c.L2};
     }},
};

// Runs the shared fixture's expectSeriesKeptApart once for each case of kCases.
TEST_P(SeriesPerAnalysis, AnotherObjectsCalculationLeavesTheSeriesAsTheyWere) {
    expectSeriesKeptApart();
}

// seriesCaseName names each instance after its case, so a failure points at the family.
INSTANTIATE_TEST_SUITE_P(ResearchFamilies, SeriesPerAnalysis, ::testing::ValuesIn(kCases), seriesCaseName);

} // namespace
