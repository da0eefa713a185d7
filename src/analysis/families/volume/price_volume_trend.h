#pragma once
// The price volume trend family: the running sum of each day's relative close change times its
// volume (divided by a setting), its special smoothed line and weighted average on ScreenIndicator,
// and the histogram smoothed line - average on ScreenIndicator2. Its trading systems are run by
// nothing.
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/volume/volume_trend_rules.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// With PriceVolumeTrendChartIndicatorOnOff not 0 the family computed with its settings and drawn.
void PriceVolumeTrendChartIndicator(QuintaroAnalysis& mf);
// With OnOff 0 nothing (false). Fills PVTLine (0 on day 1) and MALine (the weighted average over
// TimeSpan days, 0 below it), both erased first; the smoothed line from day 6 and the histogram
// SS - MA from day 6 with its symmetric scale marks on days 1 and 2; draws the parts whose switch
// is exactly 1. A day after a close of 0 adds nothing (the zero divisor is reported once). A
// TimeSpan below 1 day or a VolumeDivider of 0 is reported and nothing is computed (false).
bool PriceVolumeTrendCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan, double VolumeDivider,
                                 std::span<double> PVTLine, std::span<double> MALine, int16_t DrawLineOnOff,
                                 int16_t DrawSSOnOff, int16_t DrawMAOnOff, int16_t DrawHistogramOnOff);
// The smoothed line and the histogram of the last calculation (days 1 and 2 of the histogram hold
// its marks).
std::span<const double> priceVolumeTrendSmoothed(QuintaroAnalysis& mf);
std::span<const double> priceVolumeTrendHistogram(QuintaroAnalysis& mf);

// The rules of one system (no position flag, no stops): the line P against its average A, the
// entry only while the close is above its weighted average over PVTSTSMAFilterTimeSpan days.
struct PVTSystemParameters {
    Crossing entry = Crossing::RisesThrough;
    Crossing exit = Crossing::FallsThrough;
};
using PVTTradingSystem = evaluation::TradingSystem<PVTSystemParameters>;
extern const std::span<const PVTTradingSystem> pvtTradingSystems;

void PVTLongFilterSystem(QuintaroAnalysis& mf, const QString& SystemName, const PVTSystemParameters& p);

} // namespace families
