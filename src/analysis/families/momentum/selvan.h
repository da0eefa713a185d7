#pragma once
// The Selvan family: weighted averages of the distance from the close up to the high (up
// volatility), from the low up to the close (down volatility) and of their difference (the net
// line) with a smoothed net line, on ScreenIndicator, and long systems on the crossings of the two
// volatility averages.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void SelvanChartIndicator(QuintaroAnalysis& mf);
// With OnOff 0 nothing. The four outputs are erased for days 0..PeriodenCounter, then filled; each
// line is drawn when its switch is exactly 1, the zero line always. A span below 1 day is
// reported and nothing is computed.
void SelvanCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan, std::span<double> UpVolatilityMA,
                       std::span<double> DownVolatilityMA, std::span<double> NettoLine,
                       std::span<double> NettoLineSpecialSmoothed, int16_t DrawNettoLineOnOff,
                       int16_t DrawNettoLineSpecialSmoothedOnOff, int16_t DrawUpVolatilityMAOnOff,
                       int16_t DrawDownVolatilityMAOnOff);

struct SelvanSystemParameters {
    double span = 0;       // 0: MASelvanTimeSpan
    bool inverted = false; // entry on the down average crossing below the up average
};
using SelvanTradingSystem = evaluation::TradingSystem<SelvanSystemParameters>;
extern const std::span<const SelvanTradingSystem> selvanTradingSystems;

// From day MASelvanTimeSpan + 1 (whatever the row's span), flat at the start, no stops.
void SelvanCrossingSystem(QuintaroAnalysis& mf, const QString& SystemName, const SelvanSystemParameters& p);

} // namespace families
