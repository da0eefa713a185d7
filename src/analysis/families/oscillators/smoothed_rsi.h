#pragma once
// The smoothed RSI family: the closes smoothed with the weights 1, 2, 2, 1, then the share of the
// rises of the smoothed close in all its movement over a span of day-to-day changes, in whole
// percent, on ScreenIndicator with three level lines; one long system trades it with a weighted
// moving average of the close as entry filter.
//
// With the defaults the "over-bought" level (20) lies below the "over-sold" level (80): the system
// enters on the first and exits on the second, by name, whatever their order.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// Chart part: the calculation with the family's settings, drawn.
void SmoothedRSIChartIndicator(QuintaroAnalysis& mf);

// With OnOff 0 nothing at all. Otherwise Output(i) for i = Span..PeriodenCounter (a window whose
// smoothed close does not move keeps its value), one status message per day, Output(1) = 100 and
// Output(2) = 0, and with Draw exactly 1 the level lines from the SRSITimeSpan setting's day and the
// index line from day 2 x Span + 4. A span below 3 would smooth days before day 0: it is reported
// (status line, beep) and nothing is computed or drawn.
void SmoothedRSICalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> Output,
                            std::span<const double> Input, int Span, double OverBoughtLevel,
                            double MiddleLevel, double OverSoldLevel, int16_t Draw);

// The system reads its settings only.
struct SRSISystemParameters {};
using SRSITradingSystem = evaluation::TradingSystem<SRSISystemParameters>;
extern const std::span<const SRSITradingSystem> srsiTradingSystems;

// Entry when the index rises to SRSIOverBoughtLevel or above while the close is above its weighted
// average over SRSISTSMAWFilterTimeSpan days; exit when it falls to SRSIOverSoldLevel or below.
// No position flag: every crossing writes its signal.
void SRSILong1System(QuintaroAnalysis& mf, const QString& SystemName, const SRSISystemParameters& p);

} // namespace families
