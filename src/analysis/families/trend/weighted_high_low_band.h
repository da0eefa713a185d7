#pragma once
// The weighted-average high-low band: 20-bar weighted averages of the highs (upper edge) and of the
// lows (lower edge) over the prices, and its long system. The family has no settings and no
// switches; nothing in the main control chain runs its entry.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void MAWHLBChartIndicator(QuintaroAnalysis& mf);
// With OnOff 0 nothing. Out1 and Out2 become the weighted averages of Series1 and Series2 from bar
// Span1 and Span2 on (bars below keep what they hold); Draw exactly 1 draws both on ScreenMain in
// the scale of `Scale`.
void MAWHLBCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<const double> Series1,
                       std::span<const double> Series2, double Span1, double Span2, std::span<double> Out1,
                       std::span<double> Out2, int16_t Draw, std::span<const double> Scale, int Colour1,
                       int Colour2);
// The band of the chart part's last run.
std::span<const double> mawhlbHighAverage(QuintaroAnalysis& mf);
std::span<const double> mawhlbLowAverage(QuintaroAnalysis& mf);

struct MAWHLBSystemParameters {
    bool dip = false; // the dip rules with stops in place of the band rules
};
using MAWHLBTradingSystem = evaluation::TradingSystem<MAWHLBSystemParameters>;

extern const std::span<const MAWHLBTradingSystem> mawhlbTradingSystems;
void MAWHLBLongSystem(QuintaroAnalysis& mf, const QString& SystemName, const MAWHLBSystemParameters& p);

} // namespace families
