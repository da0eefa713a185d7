/*
 * Checks through the shared short-after-long fixture that the Coppock chart, two Coppock system
 * rows, the KST chart and a KST system row see only the file loaded last. Each case names the
 * part, the step that switches it on (or nothing for a system row) and the call that runs it.
 */
#include "analysis/families/momentum/coppock.h"
#include "analysis/families/momentum/kst.h"
#include "short_after_long_fixture.h"
#include <gtest/gtest.h>

namespace {

TEST_F(ShortFileAfterLong, CoppockAndKstSeeOnlyTheirOwnFile) {
    const Case cases[] = {
        {"Coppock", [](QuintaroAnalysis& a) { a.CoppockChartIndicatorOnOff = 1; },
         [](QuintaroAnalysis& a) { families::CoppockChartIndicator(a); }, nullptr},
        {"Coppock crossing system", nothing, row(families::coppockTradingSystems, "CoppockSTSLong2"),
         nullptr},
        {"Coppock filtered set", nothing, row(families::coppockTradingSystems, "CoppockGGLong2a"), nullptr},
        {"KST", [](QuintaroAnalysis& a) { a.KSTOnOff = 1; },
         [](QuintaroAnalysis& a) { families::KSTChartIndicator(a); }, nullptr},
        {"KST system", nothing, row(families::kstTradingSystems, "KSTLong2System"), nullptr},
    };
    for (const Case& c : cases)
        check(c);
}

} // namespace
