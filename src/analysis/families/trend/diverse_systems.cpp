/*
 * Runs the diverse long trading systems from a table of seven rows, each naming a procedure, its
 * parameters and whether the dispatcher runs it. DiverseLongSystem builds the averages or the RSI
 * its rule set needs into shared workspace series, picks matching entry and exit tests and walks
 * long positions from the row's first bar with optional percent stops. The 26-day average in `a`
 * is made once per pass and reused by later rows, and the RSI series is zeroed over the days
 * written before each run.
 */
#include "analysis/families/trend/diverse_systems.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/common/written_days.h"
#include "analysis/families/oscillators/relative_strength_index.h"
#include "analysis/families/trend/trend_chart.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;

// firstBar is the longest look-back plus one: 27 for the 26-day average, 29 when the rule also
// reads t - 2, 53 for the 50-day average read at t - 2, and 51, 53 and 22 for spans 50, 52 and 21.
constexpr DiverseTradingSystem kDiverseSystems[] = {
    {"MTSLong1cCKbSMA",
     &DiverseLongSystem,
     {.rules = DiverseRules::CloseAboveSma26, .firstBar = 27, .stopLossOn = true, .stopLoss = -2.5},
     true},
    {"MTSLong1cCKbSMADelayed",
     &DiverseLongSystem,
     {.rules = DiverseRules::CloseAboveSma26Delayed, .firstBar = 29, .stopLossOn = true, .stopLoss = -2.5},
     true},
    {"MTSLong1cCKbSMADelayedInvertedMitFilter",
     &DiverseLongSystem,
     {.rules = DiverseRules::CloseBelowSma26Delayed50, .firstBar = 53, .stopLossOn = true, .stopLoss = -2.5},
     true},
    {"PatternClosekSTSLong1", &PatternClosekSTSLong1, {}, true},
    // Built and tested, run by nothing.
    {"DiverseRSIFilterSystem",
     &DiverseLongSystem,
     {.rules = DiverseRules::RsiBelow35AboveSma50,
      .firstBar = 51,
      .profitStopOn = true,
      .profitStop = 4.5,
      .stopLossOn = true,
      .stopLoss = -2.5},
     false},
    {"DiverseTripleSMASystem",
     &DiverseLongSystem,
     {.rules = DiverseRules::TripleSma, .firstBar = 53, .stopLossOn = true, .stopLoss = -2.5},
     false},
    {"DiverseSMABandSystem",
     &DiverseLongSystem,
     {.rules = DiverseRules::CloseAboveSma21Band, .firstBar = 22, .stopLossOn = true, .stopLoss = -2.5},
     false},
};

// The averages and the index, made with the analysis object; every run rewrites the days it reads.
struct DiverseSeries {
    // `a` holds whichever span closeSimpleAverageA made last (26, 9 or 21); `b` and `c` are remade
    // on every run that uses them.
    std::vector<double> a = std::vector<double>(kSeriesSize);
    std::vector<double> b = std::vector<double>(kSeriesSize);
    std::vector<double> c = std::vector<double>(kSeriesSize);
    // The index of the RSI row, which starts from an all-zero series.
    std::vector<double> index = std::vector<double>(kSeriesSize);
    // Records how far the index was written, so the next run zeroes just those days before the RSI
    // is made.
    WrittenDays indexWritten;
    // The span of the average in `a` made in the pass open now: the first three rows' average of 26
    // days is made once.
    PassShared<int> aHeld;
};
DiverseSeries& diverseSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<DiverseSeries>();
}

void closeSimpleAverage(QuintaroAnalysis& mf, int span, int n, std::vector<double>& out) {
    series::movingAverageSimpleDays(span, n, out, mf.CloseK, 1);
}

// The same into `a`, taken as it stands when made earlier in the pass.
void closeSimpleAverageA(QuintaroAnalysis& mf, DiverseSeries& s, int span, int n) {
    if (s.aHeld.holds(mf, span)) return;
    s.aHeld.forget();
    closeSimpleAverage(mf, span, n, s.a);
    s.aHeld.made(mf, span);
}

} // namespace

const std::span<const DiverseTradingSystem> diverseTradingSystems = kDiverseSystems;

void DiverseLongSystem(QuintaroAnalysis& mf, const QString& SystemName, const DiverseSystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        const int n = lastDay(mf.PeriodenCounter);
        DiverseSeries& s = diverseSeries(mf);
        const std::vector<double>& c = mf.CloseK;
        // a, b, c: the row's averages (or the index) in the order of its rule.
        switch (p.rules) {
        case DiverseRules::CloseAboveSma26:
        case DiverseRules::CloseAboveSma26Delayed:
            closeSimpleAverageA(mf, s, 26, n);
            break;
        case DiverseRules::CloseBelowSma26Delayed50:
            closeSimpleAverageA(mf, s, 26, n);
            closeSimpleAverage(mf, 50, n, s.b);
            break;
        case DiverseRules::RsiBelow35AboveSma50:
            // The index is zeroed first because the RSI is written onto an all-zero series.
            s.indexWritten.zero(s.index, mf.PeriodenCounter);
            RelativeStrenghIndexCalculation(mf, 1, 9, s.index, 0, 0, 0, 0, 0);
            closeSimpleAverage(mf, 50, n, s.b);
            break;
        case DiverseRules::TripleSma:
            closeSimpleAverageA(mf, s, 9, n);
            closeSimpleAverage(mf, 26, n, s.b);
            closeSimpleAverage(mf, 52, n, s.c);
            break;
        case DiverseRules::CloseAboveSma21Band:
            closeSimpleAverageA(mf, s, 21, n);
            break;
        }
        // Only the RSI row reads the index through `a`; every other row reads the held average.
        const std::vector<double>& a = p.rules == DiverseRules::RsiBelow35AboveSma50 ? s.index : s.a;
        const std::vector<double>& b = s.b;
        const std::vector<double>& x = s.c;
        const auto entry = [&](int t) {
            switch (p.rules) {
            case DiverseRules::CloseAboveSma26:
                return c[t] > a[t];
            case DiverseRules::CloseAboveSma26Delayed:
                // Reads two bars back; firstBar 29 keeps t - 2 at 27 or later, where the 26-day
                // average exists.
                return c[t - 2] > a[t - 2];
            case DiverseRules::CloseBelowSma26Delayed50:
                return c[t - 2] < a[t - 2] && c[t] > b[t];
            case DiverseRules::RsiBelow35AboveSma50:
                return a[t] < 35 && c[t] > b[t];
            case DiverseRules::TripleSma:
                return a[t] > b[t] && b[t] > x[t];
            case DiverseRules::CloseAboveSma21Band: {
                // Average 100 gives a band of 102.5, so a close of 103 enters, while the exit
                // waits for a close below 100.
                const double band = a[t] * 1.025;
                return c[t] > band;
            }
            }
            // Reached only for a value outside the enum, which then never enters.
            return false;
        };
        const auto exit = [&](int t) {
            switch (p.rules) {
            case DiverseRules::CloseAboveSma26:
                return c[t] <= a[t];
            case DiverseRules::CloseAboveSma26Delayed:
                return c[t - 2] <= a[t - 2];
            case DiverseRules::CloseBelowSma26Delayed50:
                return c[t - 2] >= a[t - 2];
            case DiverseRules::RsiBelow35AboveSma50:
                return a[t] > 60;
            case DiverseRules::TripleSma:
                // Exits when the 9-day average falls between the 52-day and 26-day averages.
                return a[t] < b[t] && a[t] > x[t];
            case DiverseRules::CloseAboveSma21Band:
                return c[t] < a[t];
            }
            return false;
        };
        // The walk starts no earlier than day 2; a stop that is switched off passes a default
        // PercentStop.
        walkLongPositions(mf, walkDays(std::max(p.firstBar, 2), n),
                          {p.profitStopOn ? profitStopAbove(p.profitStop) : PercentStop{},
                           p.stopLossOn ? stopLossBelow(p.stopLoss) : PercentStop{}},
                          entry, exit);
    });
}

// Runs the variant with an empty body, so no signal is written.
void PatternClosekSTSLong1(QuintaroAnalysis& mf, const QString& SystemName, const DiverseSystemParameters&) {
    runTradingSystemVariant(mf, SystemName, [] {});
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry diverseSTSRow{
    "DiverseSTSMainControl",
    "diverse trading systems",
    "families/trend",
    nullptr,
    nullptr,
    &evaluation::runDispatchedTable<families::diverseTradingSystems>,
    &mainframe::MainframeVariables::DiverseSTSOnOff};

} // namespace families
