#pragma once
// The on-balance volume family: the running sum of the volume signed by the close's direction, its
// special smoothed line and simple average drawn over the volume bars on ScreenVolume, the
// histogram smoothed line - average on ScreenIndicator, and long systems that trade the crossings
// of the line and its average.
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/volume/volume_trend_rules.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// With OnBalancedVolumeChartIndicatorOnOff not 0 the family computed with its settings and drawn.
void OnBalancedVolumeChartIndicator(QuintaroAnalysis& mf);
// With OnOff 0 nothing (false). Fills OBVLine (0 on day 1), SSLine (from day 6) and MALine (the
// simple average over TimeSpan days, 0 below it), all erased first; the histogram SS - MA from day
// TimeSpan with its symmetric scale marks on days 1 and 2; draws the parts whose switch is exactly
// 1. A negative TimeSpan is reported and nothing is computed (false).
bool OnBalancedVolumeCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan,
                                 std::span<double> OBVLine, std::span<double> SSLine,
                                 std::span<double> MALine, int16_t DrawLineOnOff, int16_t DrawSSOnOff,
                                 int16_t DrawMAOnOff, int16_t DrawHistogramOnOff);
// The histogram of the last calculation (days 1 and 2 hold its marks).
std::span<const double> onBalancedVolumeHistogram(QuintaroAnalysis& mf);

// The rules of one system: how the line meets its average for the entry and for the exit, then the
// stop loss and the profit stop (percent from the entry close).
struct OBVSystemParameters {
    Crossing entry = Crossing::RisesOnto;
    Crossing exit = Crossing::FallsOnto;
    double stopLoss = -2;
    double profitStop = 2;
};
using OBVTradingSystem = evaluation::TradingSystem<OBVSystemParameters>;
extern const std::span<const OBVTradingSystem> obvTradingSystems;

// The procedure of every row: the line against its average over OBVMovingAverageTimeSpan days.
void OBVLongSystem(QuintaroAnalysis& mf, const QString& SystemName, const OBVSystemParameters& p);

} // namespace families
