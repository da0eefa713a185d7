/*
 * Each case runs one oscillator family on an analysis object and returns copies of the series it
 * produced. The fixture's check can then compare two objects and see that each keeps its own
 * values. The cases are Chande momentum, RSI and stochastic.
 */
#include "../momentum/two_objects_fixture.h"
#include "analysis/families/oscillators/chande_momentum.h"
#include "analysis/families/oscillators/relative_strength_index.h"
#include "analysis/families/oscillators/stochastic.h"
#include <gtest/gtest.h>

namespace {

TEST_F(TwoAnalysisObjects, OscillatorSeriesStayWithTheirObject) {
    const Case cases[] = {
        {"Chande momentum",
         [](QuintaroAnalysis& a) {
             a.ChandeMomentumChartIndicatorOnOff = 1;
             families::ChandeMomentumChartIndicator(a);
         },
         [](QuintaroAnalysis& a) {
             return copied({families::chandeMomentumOscillator(a), families::chandeMomentumSmoothed(a)});
         }},
        {"RSI",
         [](QuintaroAnalysis& a) {
             a.RelativeStrenghIndexChartIndicatorOnOff = 1;
             families::RelativeStrenghIndexChartIndicator(a);
         },
         [](QuintaroAnalysis& a) { return copied({families::relativeStrenghIndexSmoothed(a)}); }},
        {"Stochastic",
         [](QuintaroAnalysis& a) {
             a.StochaistikChartIndicatorOnOff = 1;
             families::StochaisticChartIndicator(a);
         },
         [](QuintaroAnalysis& a) {
             // Both the smoothed K and the smoothed D series are compared.
             return copied({families::stochaisticSmoothedK(a), families::stochaisticSmoothedD(a)});
         }},
    };
    for (const Case& c : cases)
        check(c);
}

} // namespace
