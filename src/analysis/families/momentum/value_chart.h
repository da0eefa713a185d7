#pragma once
// The value chart: each day's open, high, low and close as distances from the 5-day average of the
// median price, in volatility units of a fifth of the 5-day average range; value high-low bars and
// level lines at 0 and at one, two and three standard deviations of the value highs (above) and
// lows (below). The chain runs no systems for it; its four systems are kept as rows run by nothing.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// The four value series (days 1..PeriodenCounter, 0 before day 5) and the two deviations.
struct ValueChartSeries {
    std::span<double> VOpen, VHigh, VLow, VClose;
};

void ValueChartChartIndicator(QuintaroAnalysis& mf);
// With OnOff 0 nothing. Fills the value series (erased first) and the deviations; draws when
// DrawOnOff is 1. Every drawing goes to ScreenIndicator; DisplayScreen is accepted and not read.
void ValueChartCalculation(QuintaroAnalysis& mf, int16_t OnOff, const ValueChartSeries& v, double& DevHigh,
                           double& DevLow, int16_t DrawOnOff, const QString& DisplayScreen);

struct ValueChartSystemParameters {
    bool onClose = false;  // the value close instead of the value low
    bool inverted = false; // crossings below instead of above
};
using ValueChartTradingSystem = evaluation::TradingSystem<ValueChartSystemParameters>;
// Four rows, none dispatched.
extern const std::span<const ValueChartTradingSystem> valueChartTradingSystems;
void ValueChartSystem(QuintaroAnalysis& mf, const QString& SystemName, const ValueChartSystemParameters& p);

} // namespace families
