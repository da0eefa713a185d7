#pragma once
// The Chande momentum family: the rises against the falls of the close over a span of day-to-day
// changes, 100 x (rises - falls) / (rises + falls), from -100 to 100, on ScreenIndicator with a
// smoothed copy and three level lines; two long systems trade crossings of -50 and 50.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// Chart part: the calculation with the family's settings.
void ChandeMomentumChartIndicator(QuintaroAnalysis& mf);

// With OnOff 0 nothing at all. Otherwise CM(i) for i = Span + 1..PeriodenCounter (0 where the closes
// do not move), its smoothed copy into S, the three level lines always and the oscillator and
// smoothed lines when their switch is exactly 1, all scaled on CM from the span's day on. The span
// is taken in whole days (half to even); a negative span is reported (status line, beep) and
// computes and draws nothing. A span that leaves no day to scale on draws nothing.
void ChandeMomentumCalculation(QuintaroAnalysis& mf, int16_t OnOff, double OverBoughtLevel,
                               double MiddleLevel, double OverSoldLevel, double Span, std::span<double> CM,
                               std::span<double> S, int16_t DrawOscillator, int16_t DrawSmoothed);
// The oscillator and smoothed lines of the chart part's last calculation.
std::span<const double> chandeMomentumOscillator(QuintaroAnalysis& mf);
std::span<const double> chandeMomentumSmoothed(QuintaroAnalysis& mf);

struct CMSystemParameters {
    // Entry on a fall to -50 or below and exit on a rise above 50, instead of entry on a climb back to
    // -50 or above and exit on a drop below 50.
    bool Inverted = false;
};
using CMTradingSystem = evaluation::TradingSystem<CMSystemParameters>;
extern const std::span<const CMTradingSystem> chandeMomentumTradingSystems;

} // namespace families
