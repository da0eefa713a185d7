#pragma once
// The static trading signal indicator (STSI): two per-day counters of long and short signals
// (index_study_arrays.h), charted as counts, as their ratio, as weighted averages with smoothed
// lines, and as a signal line whose turns write entry and exit marks. Nothing in the analysis run
// calls these procedures and nothing fills the counters; the marks they write are not evaluated,
// and the next trading system's clearing removes them. Besides the services they call (averaging,
// smoothing, the signal writer) they report nothing.
#include <span>

class QuintaroAnalysis;

namespace families {

// The long counter on ScreenVolume in QBColor 10 when DrawStaticLongSignalCounterOnOff is 1, the
// short counter in QBColor 12 when DrawStaticShortSignalCounterOnOff is 1, each scaled on itself.
void DrawStaticSignalCounters(QuintaroAnalysis& mf);
// For days 1..PeriodenCounter a short count of 0 becomes 1 (in the counter itself); the ratio of
// the long to the short counter drawn on ScreenVolume in QBColor 14, scaled on itself.
void StaticSignalCounterRatio(QuintaroAnalysis& mf);
// Nothing when CalculateStaticLongSignalMAWOnOff is 0. Else Average = the weighted average of the
// long counter over StaticLongSignalMAWtimeSpan, Smoothed = Average smoothed from day 4 when
// DrawSLSMAWSmoothedOnOff is not 0; Average drawn on ScreenVolume in QBColor 10 when
// DrawStaticLongSignalMAWOnOff is 1, Smoothed when DrawSLSMAWSmoothedOnOff is 1, both scaled on Average.
void StaticLongSignalMAWCalculation(QuintaroAnalysis& mf, std::span<double> Average,
                                    std::span<double> Smoothed);
// The same for the short counter with its own settings, in QBColor 12.
void StaticShortSignalMAWCalculation(QuintaroAnalysis& mf, std::span<double> Average,
                                     std::span<double> Smoothed);
// The counters drawn, both averages into fresh series, then the signal line P: 2 on a day whose
// smoothed long average rose and lies above the day before's smoothed short average, else 1, days
// 1 to 4 overwritten by the scale points 1, 2, 3, 1; P drawn on ScreenIndicator in QBColor 10 from
// day 5; an entry mark where P turns from 1 to 2 and an exit mark where it turns from 2 to 1.
void StaticTradingSignalIndicatorCalculation(QuintaroAnalysis& mf);
// The last signal line.
std::span<const double> staticTradingSignalLine(QuintaroAnalysis& mf);

} // namespace families
