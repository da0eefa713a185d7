#pragma once
// The ease-of-movement family: the move of the day's midpoint divided by the day's box ratio
// (volume over range), its simple average and its special smoothed line on ScreenVolume, and
// long systems on the turns of the average through zero.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// The calculation with the family's settings, on the chart part's own series.
void EaseOfMovementChartIndicator(QuintaroAnalysis& mf);

// The ease of movement of day i (2..PeriodenCounter) into EOM, days 0 and 1 set to 0: the midpoint
// move over the box ratio volume / (high + 1E-8 - low), a box ratio of exactly 0 (no volume) taken
// as 1. False, with EOM all 0 and `badDay` set, when a day's range plus 1E-8 is exactly 0 (a low
// above its high), which leaves no box ratio to divide by. No messages.
bool easeOfMovementDays(const QuintaroAnalysis& mf, std::span<double> EOM, int& badDay);

// With OnOff 0 nothing at all. Otherwise fills EOM (as above), MA (the simple average of EOM over
// TimeSpan days, 0 below the span) and SS (the special smoothing from day 6, 0 below), erasing
// them first, and draws on ScreenVolume: the average (12), the smoothed line (14), the grey zero
// line (always) and EOM (11), each line whose switch is exactly 1. A negative span, or a day
// without a box ratio, is reported (status line and beep) and nothing is computed.
void EaseOfMovementCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> EOM,
                               std::span<double> SS, std::span<double> MA, double TimeSpan, int16_t DrawEOM,
                               int16_t DrawSS, int16_t DrawMA);
// The chart part's last series.
std::span<const double> easeOfMovementLine(QuintaroAnalysis& mf);
std::span<const double> easeOfMovementAverage(QuintaroAnalysis& mf);
std::span<const double> easeOfMovementSmoothed(QuintaroAnalysis& mf);

struct EOMSystemParameters {
    enum class Rules : uint8_t {
        ThreeDayTurnInverted, // entry when the 10-day average turns below zero after three days at or above
        ThreeDayTurn,         // the same turned over
        CrossWithStops, // flat: entry on a crossing above zero; long: exit below; stops at -2 % and +2 %
        CrossWithStopsInverted,
    };
    Rules rules = Rules::ThreeDayTurnInverted;
};
using EOMTradingSystem = evaluation::TradingSystem<EOMSystemParameters>;
// The live system, then the three that nothing runs.
extern const std::span<const EOMTradingSystem> easeOfMovementTradingSystems;

void EaseOfMovementSystem(QuintaroAnalysis& mf, const QString& SystemName, const EOMSystemParameters& p);

} // namespace families
