#pragma once
// The relative vigour index family: where the close stands against the open in proportion to the
// day's range, ((close - open) / (high - low) x 100 + 100) / 2, from 0 to 100, with its weighted
// moving average over RVITimeSpan days as signal line, a smoothed copy and three level lines on
// ScreenIndicator; long systems trade crossings of the average through 50 and 80.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void RelativeVigorIndexChartIndicator(QuintaroAnalysis& mf);

// With OnOff 0 nothing at all. Otherwise RVI from day TimeSpan on (a day without range keeps its
// value), MA its weighted average over TimeSpan days, its smoothed copy, RVI(1) = 0 and RVI(2) = 100
// (the drawing's scale), the three level lines always and the series lines whose switch is exactly
// 1. The span is taken in whole days (half to even); a negative span is reported (status line,
// beep) and computes and draws nothing.
void RelativeVigorIndexCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> RVI,
                                   std::span<double> MA, std::span<double> SmoothedRVI, double TimeSpan,
                                   double MiddleLevel, double OverSoldLevel, double OverBoughtLevel,
                                   int16_t DrawRVI, int16_t DrawMA, int16_t DrawSmoothed);

struct RVISystemParameters {
    // Entry on the average falling below 50 and exit on it rising above, instead of the reverse.
    bool Inverted = false;
    // A second exit where the average crosses 80 the way of the first exit.
    bool ExitAt80 = false;
};
using RVITradingSystem = evaluation::TradingSystem<RVISystemParameters>;
// The four systems; only "RVISTSLong1Inverted" is dispatched.
extern const std::span<const RVITradingSystem> rviTradingSystems;

} // namespace families
