/*
 * Runs one table of studies through the ShortFileAfterLong fixture's check. The table holds the
 * MESA adaptive moving average, the optimal tracking filter with and without right-edge free
 * space, the mode index, and two trading-system rows. Each case names the study, switches it on,
 * runs it and returns the per-day series to compare. The system rows use nothing as setup, take a
 * row picked by name from their system table, and give no reader.
 */
#include "../momentum/short_after_long_fixture.h"
#include "analysis/families/research/mesa_adaptive_average.h"
#include "analysis/families/research/mode_index.h"
#include "analysis/families/research/optimal_tracking_filter.h"
#include <gtest/gtest.h>

namespace {

// The studies zero only the days their loops read before writing; a long file's days must still be
// gone wherever a short file's run reads or shows them.
TEST_F(ShortFileAfterLong, StudiesSeeOnlyTheirOwnFile) {
    const Case cases[] = {
        {"MESA adaptive moving average", [](QuintaroAnalysis& a) { a.MAMAChartIndicatorOnOff = 1; },
         [](QuintaroAnalysis& a) { families::MAMAChartPart(a); },
         [](QuintaroAnalysis& a) {
             // Days past the file are read by nothing.
             const families::MAMAWorkingSeries s = families::mamaWorkingSeries(a);
             // PeriodenCounter + 1 entries cover index 0 through the last loaded day, because
             // these series are indexed by day.
             const size_t days = size_t(a.PeriodenCounter) + 1;
             return std::vector{s.period.first(days), s.phase.first(days), s.alpha.first(days),
                                s.histogram.first(days)};
         }},
        {"Optimal tracking filter",
         [](QuintaroAnalysis& a) { a.OptimalTrackingFilterChartIndicatorOnOff = 1; },
         [](QuintaroAnalysis& a) { families::OptimalTrackingFilterChart(a); },
         [](QuintaroAnalysis& a) {
             const families::OTFChannel c = families::optimalTrackingFilterChannel(a);
             return std::vector{c.U1, c.U2, c.L1, c.L2};
         }},
        {"Optimal tracking filter, no free space right",
         [](QuintaroAnalysis& a) {
             a.OptimalTrackingFilterChartIndicatorOnOff = 1;
             // With no free space to the right of the chart, only U1 and L2 are compared.
             a.RightEdgeFreeSpace = 0;
         },
         [](QuintaroAnalysis& a) { families::OptimalTrackingFilterChart(a); },
         [](QuintaroAnalysis& a) {
             const families::OTFChannel c = families::optimalTrackingFilterChannel(a);
             return std::vector{c.U1, c.L2};
         }},
        {"Optimal tracking filter system", nothing, row(families::otfTradingSystems, "OTFLong2STS"), nullptr},
        {"Mode index", [](QuintaroAnalysis& a) { a.TovrinscherModeIndexChartIndicatorOnOff = 1; },
         [](QuintaroAnalysis& a) { families::TovrinscherModeIndexChart(a); },
         [](QuintaroAnalysis& a) { return std::vector{families::tovrinscherModeIndexHistogram(a)}; }},
        {"Mode index system", nothing, row(families::tviTradingSystems, "TVISTSLong3PSp2SLm2"), nullptr},
    };
    for (const Case& c : cases)
        check(c);
}

} // namespace
