#pragma once
// The delta family: the day-over-day change of the close in percent as a histogram on
// ScreenIndicator, with an optional weighted average and smoothed line, and long systems on the
// zero crossings of the average or of the smoothed line.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void DeltaChartIndicator(QuintaroAnalysis& mf);
// With OnOff 0 nothing. DeltaLine from day 2 (a day after a close of 0 keeps its value), the
// weighted average when WMAOnOff is 1, the smoothed delta line from day span + 4 when SSOnOff is not
// 0; drawn when DrawOnOff is 1. A span that would draw from before the first day is reported and
// nothing is computed.
void DeltaCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<const double> In,
                      std::span<double> DeltaLine, int16_t WMAOnOff, double TimeSpan,
                      std::span<double> DeltaWMA, int16_t SSOnOff, std::span<double> DeltaSpecialSmoothed,
                      int16_t DrawOnOff);

struct DeltaSystemParameters {
    bool smoothed = false; // trade the smoothed line instead of the weighted average
    bool inverted = false; // entry on the crossing to 0 or below, exit on the crossing above 0
};
using DeltaTradingSystem = evaluation::TradingSystem<DeltaSystemParameters>;
extern const std::span<const DeltaTradingSystem> deltaTradingSystems;

// From day DeltaWMATimeSpan + 1, profit stop +2 %, stop loss -0.5 %.
void DeltaZeroCrossingSystem(QuintaroAnalysis& mf, const QString& SystemName, const DeltaSystemParameters& p);

} // namespace families
