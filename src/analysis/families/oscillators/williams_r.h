#pragma once
// The Williams %R family: the close placed within the high-low range of the last WilliamsRTimeSpan
// days on a scale of 0 (at the lowest low) to 100 (at the highest high), in whole numbers, on
// ScreenIndicator with its smoothed copy and three level lines that are always drawn. Its two
// systems are built but no dispatcher runs them.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void WilliamsRChartIndicator(QuintaroAnalysis& mf);

// With OnOff 0 nothing at all. Otherwise W from day WilliamsRTimeSpan on (a window without a
// range is not divided: 100 - (high - close) x 100), its smoothed copy, the three level lines and
// the W and smoothed lines when their switch is exactly 1. The span is taken in whole days (half to
// even); a span of 0 leaves the window empty and gives 50 on every day; a negative span is reported
// (status line, beep) and computes and draws nothing.
void WilliamsRCalculation(QuintaroAnalysis& mf, int16_t OnOff, double OverBoughtLevel, double MiddleLevel,
                          double OverSoldLevel, std::span<double> W, std::span<double> SmoothedW,
                          int16_t DrawW, int16_t DrawSmoothedW);

struct WRSystemParameters {
    // Entry on a fall to the over-sold level and exit on a rise to the over-bought level, instead
    // of entry on a rise to the first and exit on a fall to the second.
    bool Inverted = false;
};
using WRTradingSystem = evaluation::TradingSystem<WRSystemParameters>;
// The two systems, neither dispatched.
extern const std::span<const WRTradingSystem> williamsRTradingSystems;

} // namespace families
