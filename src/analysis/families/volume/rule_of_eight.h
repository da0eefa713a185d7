#pragma once
// The rule of eight: over the last RuleOfEightTimePeriode + 1 days the swing between the highest
// high and the lowest low is drawn on ScreenMain as its diagonal and nine horizontal lines at its
// eighths, each starting at the matching eighth of the time between the two extremes and running
// to the newest day. No trading systems, no labels.
class QuintaroAnalysis;

namespace families {

// Runs the calculation when RuleOfEightOnOff is not 0.
void RuleOfEightChartIndicator(QuintaroAnalysis& mf);
// A file shorter than RuleOfEightTimePeriode shortens the setting itself to its length, and the
// shorter value stays for later files. A negative period is reported and draws nothing. When one day
// holds both extremes the swing has no direction: only the diagonal (a point) is drawn.
void RuleOfEightCalculation(QuintaroAnalysis& mf);

// The swing the last calculation found.
struct RuleOfEightSwing {
    double High = 0, HighDay = 0, Low = 0, LowDay = 0;
    double StartDay = 0, StartLevel = 0, Step = 0, Width = 0;
    bool directed = false; // the nine lines were drawn
};
const RuleOfEightSwing& ruleOfEightSwing(QuintaroAnalysis& mf);

} // namespace families
