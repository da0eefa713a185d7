#pragma once
// The volume price trend family: for every day the sum of the last span's close changes, each
// times its own day's volume (divided by a setting), drawn on ScreenIndicator with its special
// smoothed line, a zero line and two horizontal bands at multiples of the line's standard deviation
// over the whole file. Its trading systems are run by nothing.
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/volume/volume_trend_rules.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// With VolumePriceTrendChartIndicatorOnOff not 0 the family computed with its settings and drawn.
void VolumePriceTrendChartIndicator(QuintaroAnalysis& mf);
// With OnOff 0 nothing (false). Fills VPTLine (from day TimeSpan + 1) and SSLine (from day 4), both
// erased first; draws the bands and the zero line always and each line whose switch is exactly 1.
// A TimeSpan below 1 day or a VolumeDivider of 0 is reported and nothing is computed (false).
bool VolumePriceTrendCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan, double VolumeDivider,
                                 double UpperSTD, double LowerSTD, std::span<double> VPTLine,
                                 std::span<double> SSLine, int16_t DrawLineOnOff, int16_t DrawSSOnOff);
// The standard deviation of the last calculation's line (0 with fewer than two values).
double volumePriceTrendDeviation(QuintaroAnalysis& mf);

// The rules of one system: the line V against 0 with a position flag from day 11, then the stop
// loss and the profit stop; the line is computed over 10 days with divider 1 and bands at 0.
struct VPTSystemParameters {
    Crossing entry = Crossing::RisesThrough;
    Crossing exit = Crossing::FallsOnto;
    double stopLoss = -2;
    double profitStop = 2;
};
using VPTTradingSystem = evaluation::TradingSystem<VPTSystemParameters>;
extern const std::span<const VPTTradingSystem> vptTradingSystems;

void VPTLongSystem(QuintaroAnalysis& mf, const QString& SystemName, const VPTSystemParameters& p);

} // namespace families
