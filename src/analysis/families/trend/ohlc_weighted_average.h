#pragma once
// The OHLC individually weighted average family: a price weighted from each day's open, high, low
// and close, its weighted average, both over ScreenMain, the close's distance from the average on
// ScreenIndicator, and two systems trading the close against the weighted price, where a touch of
// the weighted price counts as a crossing.
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/written_days.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;
class PictureBox;

namespace families {

// How far the series W, A and D of earlier calculations may hold values other than zero.
struct OHLCIDBWMAWritten {
    WrittenDays W, A, D;
};

void OHLCIDBWMAChartIndicatorMainControl(QuintaroAnalysis& mf);

// The calculation's arguments, in their order.
struct OHLCIDBWMAArgs {
    int16_t OnOff = 0;
    double From = 1;
    double To = 0;
    double OpenWeight = 0, HighWeight = 0, LowWeight = 0, CloseWeight = 0;
    double Divider = 0;
    double TimeSpan = 0;
    QString AverageType; // "SMA" or "WMA"; any other text computes no average
    std::span<double> W, A, D;
    // Where W, A and D may hold values from earlier calculations; nullptr: anywhere.
    OHLCIDBWMAWritten* Written = nullptr;
    int16_t DrawOnOff = 0;
    PictureBox* Screen = nullptr;
    std::span<const double> ScalePrice;
    double ZeroLevel = 0;
};
// With OnOff 0 nothing. Otherwise the weighted price W over From..To, its average A, the distance
// D = close - A from the span on and, with DrawOnOff exactly 1, the four drawings. False when a
// divider of 0 was reported (a beep and a status text) and nothing was computed.
bool OHLCIDBWMACalculation(QuintaroAnalysis& mf, const OHLCIDBWMAArgs& a);
// The arguments with the family's settings: From 1, To PeriodenCounter, "WMA", the family's own
// series, ScreenMain, CloseK, zero level 0.
OHLCIDBWMAArgs ohlcidbwmaSettingsArgs(QuintaroAnalysis& mf, int16_t OnOff, int16_t DrawOnOff);
// The three series of the chart part's last calculation.
std::span<const double> ohlcWeightedPrice(QuintaroAnalysis& mf);
std::span<const double> ohlcWeightedAverage(QuintaroAnalysis& mf);
std::span<const double> ohlcDistance(QuintaroAnalysis& mf);

// The two systems, from day CCITimeSpan + 1. "OHLCIDBWMASTSLong1": entry when the close reaches the
// weighted price from below, exit when it falls to it from above. Inverted
// ("OHLCIDBWMASTSLong1Inverted"): entry when the close falls to the weighted price from above while
// above its average, exit when it reaches the weighted price from below.
struct OHLCIDBWMASystemParameters {
    bool Inverted = false;
};
using OHLCIDBWMATradingSystem = evaluation::TradingSystem<OHLCIDBWMASystemParameters>;
extern const std::span<const OHLCIDBWMATradingSystem> ohlcidbwmaTradingSystems;

} // namespace families
