#pragma once
// The Williams accumulation-distribution family: the running sum of how far each rising day closed
// above its true-range low and each falling day below its true-range high, with its weighted
// average as the trigger line on ScreenIndicator, and long systems on the crossings of the two
// filtered by the weighted average of the close.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void WilliamsAccumulationDistributionChartIndicator(QuintaroAnalysis& mf);

// With OnOff 0 nothing at all. Otherwise WAD (erased first) gets the accumulation value of every
// day 2..PeriodenCounter summed from day 2 on (WAD(1) is 0), and MA the weighted average of WAD over
// TimeSpan days (erased first, 0 below the span); with Draw 1 both lines are drawn from day
// TimeSpan + 1, MA (12) then WAD (11), scaled on WAD over those days. A negative span is reported
// (status line and beep) and nothing is computed.
void WilliamsAccumulationDistributionCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> WAD,
                                                 std::span<double> MA, double TimeSpan, int16_t Draw);
std::span<const double> williamsAccumulationDistributionLine(QuintaroAnalysis& mf);
std::span<const double> williamsAccumulationDistributionTrigger(QuintaroAnalysis& mf);

struct WADSystemParameters {
    // true: entry when WAD crosses below its trigger, exit when it crosses above; false: turned over.
    bool inverted = true;
};
using WADTradingSystem = evaluation::TradingSystem<WADSystemParameters>;
extern const std::span<const WADTradingSystem> williamsAccumulationDistributionTradingSystems;

// No position flag: every crossing day gets its mark; an entry also needs the close above the
// weighted average of the close over WADSTSMAWFilterTimeSpan days.
void WilliamsAccumulationSystem(QuintaroAnalysis& mf, const QString& SystemName,
                                const WADSystemParameters& p);

} // namespace families
