/*
 * Checks that the smoothed RSI chart and its SRSILong1System use only the current file's data.
 * Each case gives a name, a setup of switches, the call to run and a final null entry, and the
 * fixture's check runs it.
 */
#include "../momentum/short_after_long_fixture.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/oscillators/smoothed_rsi.h"
#include <gtest/gtest.h>

namespace {

TEST_F(ShortFileAfterLong, SmoothedRsiSeesOnlyItsOwnFile) {
    const Case cases[] = {
        {"Smoothed RSI", [](QuintaroAnalysis& a) { a.SmoothedRelativeStrengthIndexOnOff = 1; },
         [](QuintaroAnalysis& a) { families::SmoothedRSIChartIndicator(a); }, nullptr},
        {"Smoothed RSI system", [](QuintaroAnalysis&) {},
         [](QuintaroAnalysis& a) {
             // The system row is looked up by name in the smoothed RSI table and run on its own.
             evaluation::runSystem(a,
                                   *evaluation::findSystem(families::srsiTradingSystems, "SRSILong1System"));
         },
         nullptr},
    };
    for (const Case& c : cases)
        check(c);
}

} // namespace
