#pragma once
// The MOMA system whose four entry and four exit crossings, three bar-counter exits, profit stop
// and stop loss are switched by its arguments, and the random search over those arguments. Nothing
// in the analysis run calls either; both are offered to callers that want them.
#include "analysis/families/momentum/parameter_search.h"
#include <QString>
#include <cstdint>

class QuintaroAnalysis;

namespace families {

// The 21 arguments after the SystemName, in the order the search draws them. A switch is on only
// when it is exactly 1.
struct MOMASTSLong13Parameters {
    double MOMATimeSpanSTS = 0;
    double SMATimeSpan = 0;
    int16_t OpenPositionCondition1OnOff = 0;
    int16_t OpenPositionCondition2OnOff = 0;
    int16_t OpenPositionCondition3OnOff = 0;
    int16_t OpenPositionCondition4OnOff = 0;
    int16_t ExitPositionCondition1OnOff = 0;
    int16_t ExitPositionCondition2OnOff = 0;
    int16_t ExitPositionCondition3OnOff = 0;
    int16_t ExitPositionCondition4OnOff = 0;
    int16_t ExitBarByCounterCondition1OnOff = 0;
    double ExitBarByCounterCondition1Val = 0;
    int16_t ExitBarByCounterCondition2OnOff = 0;
    double ExitBarByCounterCondition2Val = 0;
    int16_t ExitBarByCounterCondition3OnOff = 0;
    double ExitBarByCounterCondition3Val = 0;
    double ExitBarByCounterCondition3ProfitStop = 0;
    int16_t ProfitStopOnOff = 0;
    double ProfitStop = 0;
    int16_t StopLossOnOff = 0;
    double StopLoss = 0;
};

// One run of the rules over the loaded file (days 51..PeriodenCounter), evaluated under SystemName.
void MOMASTSLong13(QuintaroAnalysis& mf, const QString& SystemName, const MOMASTSLong13Parameters& p);

// The search: trials of randomly drawn arguments, each evaluated under SystemName followed by the
// drawn values, the count on lblIndicatorValue3; up to MaxTrials trials or until Stop. Returns the
// number of trials run.
double MOMASTSLong13ParameterSearch(QuintaroAnalysis& mf, const QString& SystemName, SearchDraws& draw,
                                    int MaxTrials = kDefaultSearchTrials);
// The arguments of one trial, in the order of their draws.
MOMASTSLong13Parameters drawMOMASTSLong13Parameters(SearchDraws& draw);
// SystemName followed by every argument's label, its value in the Str form and ";".
QString momaLong13TrialName(const QString& SystemName, const MOMASTSLong13Parameters& p);

} // namespace families
