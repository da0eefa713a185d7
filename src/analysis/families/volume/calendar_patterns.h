#pragma once
// Two studies that mark days by the calendar alone: the seasonal pattern (green bars behind the
// prices in March, August and December, red bars on the first ten days of the year and in October
// and November, continued into the free space right of the newest day), and the Thursday study,
// which writes a long entry mark on every Thursday that closes at its low and leaves it unevaluated.
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// The seasonal pattern's step of the chain, after the highest close is known and before the grid
// and the prices are drawn.
void SeasonalPatternMainControl(QuintaroAnalysis& mf);
void SeasonalPatternChartIndicator(QuintaroAnalysis& mf);
// With OnOff 0 nothing. Positions 1 to PeriodenCounter are the days; beyond them position x stands
// for the newest day's date plus x - PeriodenCounter calendar days, up to the right edge of the
// chart (but never past the last date the calendar holds, 31 December 9999).
void SeasonalPatternCalculation(QuintaroAnalysis& mf, int16_t OnOff);

// The marks of the last seasonal calculation, indexed by position (0 is no position).
struct SeasonalMarks {
    std::span<const double> MonthMark;      // 1 in March, August and December
    std::span<const double> TurnOfYearMark; // 1 on days 1..10 of the year and in October and November
};
SeasonalMarks seasonalPatternMarks(QuintaroAnalysis& mf);

// Nothing when ThursdayLowFridayStrongBinaryIndexOnOff is 0; else an "OpenLongBuySignal" on every
// day from day 3 that is a Thursday with its low equal to its close. The signal arrays are neither
// emptied first nor evaluated.
void ThursdayCloseLowFridayLateRally(QuintaroAnalysis& mf);

} // namespace families
