#pragma once
// The force-index family: each day's change of the close weighed by its volume (divided by a
// setting), its special smoothed line and a white zero line on ScreenIndicator, and long systems
// on the smoothed line's turns through zero.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void ForceIndexChartIndicator(QuintaroAnalysis& mf);

// With OnOff 0 nothing at all. Otherwise FI(i) = (close(i) - close(i - 1)) x (volume(i) /
// VolumeDivider) for days 2..PeriodenCounter and SS, its special smoothing from day 6 (both erased
// first, so FI(1) and SS(1..5) are 0); draws on ScreenIndicator the zero line (always), SS (13) and
// FI (11), each line whose switch is exactly 1. A divider of 0 is reported (status line and beep)
// and nothing is computed.
void ForceIndexCalculation(QuintaroAnalysis& mf, int16_t OnOff, double VolumeDivider, std::span<double> FI,
                           std::span<double> SS, int16_t DrawFI, int16_t DrawSS);
std::span<const double> forceIndexLine(QuintaroAnalysis& mf);
std::span<const double> forceIndexSmoothed(QuintaroAnalysis& mf);

struct ForceIndexSystemParameters {
    // true: the live rules (a three-day turn of SS, filtered by FI and the weighted average of the
    // close); false: crossings of SS through zero with a position flag and stops at +2 % and -2 %.
    bool threeDayTurn = true;
};
using ForceIndexTradingSystem = evaluation::TradingSystem<ForceIndexSystemParameters>;
extern const std::span<const ForceIndexTradingSystem> forceIndexTradingSystems;

void ForceIndexSystem(QuintaroAnalysis& mf, const QString& SystemName, const ForceIndexSystemParameters& p);

} // namespace families
