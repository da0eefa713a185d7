#pragma once
// The pivot point: a line made of the previous day's high and low and the day's open,
// P(t) = (high(t - 1) + low(t - 1) + open(t)) / 3, with a weighted moving average of it over the
// prices, and the distance of the line from its average as a histogram whose scale is symmetric
// around zero. Its one system buys when the close crosses above the average and leaves only on a
// fixed profit stop or stop loss.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void PivotPointChartIndicator(QuintaroAnalysis& mf);

struct PivotPointArgs {
    int16_t OnOff = 0;
    std::span<double> Pivot, Average;
    double Span = 0;
    int16_t DrawPivot = 0, DrawAverage = 0, DrawHistogram = 0;
};
// With OnOff 0 nothing at all. Otherwise "Pivot Point calculation ...", the pivot line from day 2,
// its weighted average (with its own messages), the histogram from day span + 1 with the scale
// ends m and -m on days 1 and 2, the drawings whose switch is exactly 1 and
// "Pivot Point calculation, completed". A span that is not a whole number from 1 to 25000: an
// error on the status line with a beep and nothing computed. False when it ended early.
bool PivotPointCalculation(QuintaroAnalysis& mf, const PivotPointArgs& a);
// The histogram of the last calculation.
std::span<const double> pivotPointHistogram(QuintaroAnalysis& mf);

struct PivotPointSystemParameters {
    double Span = 0;
    double ProfitStop = 0;
    double StopLoss = 0;
};
using PivotPointTradingSystem = evaluation::TradingSystem<PivotPointSystemParameters>;
// "PPSTSLong1", dispatched.
extern const std::span<const PivotPointTradingSystem> pivotPointTradingSystems;

// From day span + 1: entry while flat when the close crosses above the average, then the profit
// stop and the stop loss.
void PPSTSLong1(QuintaroAnalysis& mf, const QString& SystemName, const PivotPointSystemParameters& p);

} // namespace families
