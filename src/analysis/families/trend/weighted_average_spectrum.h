#pragma once
// The weighted moving-average spectrum: the plain mean of a short, a middle and a long weighted
// average of the closes, drawn over the prices, the close's distance from it as a histogram centred
// on zero, and one system trading the typical price against a short spectrum.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void MAWSpectrumChartIndicatorMainControl(QuintaroAnalysis& mf);
// With OnOff 0 nothing. Otherwise the three averages, the spectrum and the distance from day
// TimeSpan3 + 1, the distance's scale markers and the drawings whose switch is exactly 1. A negative
// span is reported and nothing is computed.
void MovingAverageWeightedSpectrumCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan1,
                                              double TimeSpan2, double TimeSpan3, std::span<double> Spectrum,
                                              int16_t DrawOnMainScreen, int16_t Colour,
                                              int16_t DrawHistogramOnOff);
// The distance of the last calculation (days 1 and 2 hold its scale markers).
std::span<const double> mawSpectrumDistance(QuintaroAnalysis& mf);

struct MAWSpectrumSystemParameters {};
using MAWSpectrumTradingSystem = evaluation::TradingSystem<MAWSpectrumSystemParameters>;
extern const std::span<const MAWSpectrumTradingSystem> mawSpectrumTradingSystems;

// From day 51: entry when the typical price is above the 2/3/8 spectrum and the close above its
// 20-day weighted average; exit when the typical price falls to the spectrum or at a 3.5 % gain.
void MAWSpectrumSTSLong1(QuintaroAnalysis& mf, const QString& SystemName,
                         const MAWSpectrumSystemParameters& p);

} // namespace families
