#pragma once
// The Coppock family: the Coppock line (a weighted average of the sum of two rates of change of
// the close), its trigger line (a weighted average of the Coppock line) and three level lines on
// ScreenIndicator; long systems on the crossings of the two lines, among them the parameter sets
// that name their spans and stops, and a random search over such sets.
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/momentum/parameter_search.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// The spans, levels and stops of one Coppock system. `filtered`: an entry also needs the close
// above its weighted average over MAWEFTS days.
struct CoppockParameterSet {
    double CROC1 = 11;
    double CROC2 = 14;
    double CTS = 10;
    double CTTS = 5;
    double ULV = 0;
    double MLV = 0;
    double LLV = 0;
    bool filtered = false;
    double MAWEFTS = 0;
    double ProfitStop = 2;
    double StopLoss = -2;
    bool operator==(const CoppockParameterSet&) const = default;
};

// The set as text: each key, its value in the Str form and `terminator` ("c" for the systems'
// names, " ;" for the search's trial names), MAWEFTS only for a filtered set.
QString coppockParameterText(const CoppockParameterSet& set, const QString& terminator);

// The chart part: the family's settings, drawn.
void CoppockChartIndicator(QuintaroAnalysis& mf);
// Fills CoppockLine (days CoppockTimeSpan..) and TriggerLine (days TriggerTimeSpan..); both are
// erased first. Draws when DrawOnOff is exactly 1. Nothing when OnOff is 0. A span below one day is
// reported on the status line with a beep and nothing is computed (false).
bool CoppockCalculation(QuintaroAnalysis& mf, int16_t OnOff, double RateOfChangeTimeSpan1,
                        double RateOfChangeTimeSpan2, double TimeSpan, double TriggerTimeSpan,
                        double UpperLine, double MiddleLine, double LowerLine, std::span<double> CoppockLine,
                        std::span<double> TriggerLine, int16_t DrawOnOff);

enum class CoppockRule : uint8_t {
    None,             // clears, writes nothing, evaluates
    CrossingInverted, // entry on the down-cross with the close above its CSTSMAWFilterTimeSpan average
    Crossing,         // entry on the up-cross
    ParameterSet,     // up-cross entry, the set's stops and filter, days from 100, name extended
};
struct CoppockSystemParameters {
    CoppockRule rule = CoppockRule::None;
    CoppockParameterSet set;
};
using CoppockTradingSystem = evaluation::TradingSystem<CoppockSystemParameters>;
// The twelve dispatched systems in order, then the five parameter sets that nothing runs.
extern const std::span<const CoppockTradingSystem> coppockTradingSystems;

// The procedure of every row.
void CoppockSystem(QuintaroAnalysis& mf, const QString& SystemName, const CoppockSystemParameters& p);

// One run of the filtered-set rule over the loaded file, evaluated under `evaluatedName`; the status
// texts name `SystemName` at the start and `completedName` at the end.
void CoppockParameterSetRun(QuintaroAnalysis& mf, const QString& SystemName, const QString& evaluatedName,
                            const QString& completedName, const CoppockParameterSet& set);

// The lines the systems' rules read in their last run: the Coppock line, the trigger line and the
// entry filter.
struct CoppockRuleLines {
    std::span<const double> coppock, trigger, filter;
};
CoppockRuleLines coppockRuleLines(QuintaroAnalysis& mf);

// The random search, run by nothing: trials of randomly drawn filtered sets, each evaluated under
// its trial text, the count on lblIndicatorValue3; up to MaxTrials trials or until Stop. Returns the
// number of trials run.
double CoppockParameterSearch(QuintaroAnalysis& mf, const QString& SystemName, SearchDraws& draw,
                              int MaxTrials = kDefaultSearchTrials);
// The set a search trial draws, in the order of its ten draws.
CoppockParameterSet drawCoppockParameterSet(SearchDraws& draw);

} // namespace families
