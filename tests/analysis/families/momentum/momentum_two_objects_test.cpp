/*
 * Checks that the MOMA histogram, the rate-of-change line and the Trix histogram stay with the
 * analysis object that computed them. Each case switches its chart on, runs it on an object and
 * returns a copy of the series the fixture compares between the two objects.
 */
#include "analysis/families/momentum/moma.h"
#include "analysis/families/momentum/rate_of_change.h"
#include "analysis/families/momentum/trix.h"
#include "two_objects_fixture.h"
#include <gtest/gtest.h>

namespace {

TEST_F(TwoAnalysisObjects, MomentumSeriesStayWithTheirObject) {
    const Case cases[] = {
        {"MOMA",
         [](QuintaroAnalysis& a) {
             a.MOMAChartIndicatorOnOff = 1;
             families::MOMAChartIndicator(a);
         },
         [](QuintaroAnalysis& a) { return copied({families::momaHistogram(a)}); }},
        {"Rate of change",
         [](QuintaroAnalysis& a) {
             a.RateOfChangeChartIndicatorOnOff = 1;
             families::RateOfChangeChartIndicator(a);
         },
         [](QuintaroAnalysis& a) { return copied({families::rateOfChangeLine(a)}); }},
        {"Trix",
         [](QuintaroAnalysis& a) {
             a.TrixChartIndicatorOnOff = 1;
             // The Trix case also turns its histogram switch on, since the histogram is the series
             // it returns for comparison.
             a.DrawTrixHistogramOnOff = 1;
             families::TrixChartIndicator(a);
         },
         [](QuintaroAnalysis& a) { return copied({families::trixHistogram(a)}); }},
    };
    for (const Case& c : cases)
        check(c);
}

} // namespace
