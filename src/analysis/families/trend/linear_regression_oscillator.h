#pragma once
// The linear regression oscillator: the least-squares slope of the closes over a rolling window of
// days, a smoothed copy of it and level lines at multiples of its standard deviation, and two
// systems trading the slope against its 10-day weighted average.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void LinearRegressionOscilatorChartIndicatorMainControl(QuintaroAnalysis& mf);

// The least-squares slope of Y against X over FromDay..ToDay: (n Sxy - Sy Sx) / (n Sxx - Sx^2).
// The caller keeps the range inside both series and of at least two distinct X values.
void LinearRegressionSlopeCalculation(std::span<const double> X, std::span<const double> Y, int FromDay,
                                      int ToDay, double& Slope);

// With OnOff 0 nothing. Otherwise the slope over the windows of SpecialTimeSpan + 1 days from day
// SpecialTimeSpan + 1, its standard deviation, the smoothed copy (SmoothOnOff), the scale markers
// +3 and -3 deviations on days 1 and 2 and, with DrawOnOff 1, the level lines and both lines.
// A window below 1, or below 2 with smoothing, is reported and computes nothing; returns false then.
bool LinearRegressionOscilatorByTovrinCalculation(QuintaroAnalysis& mf, int16_t OnOff, int16_t SmoothOnOff,
                                                  double SpecialTimeSpan, std::span<double> Slope,
                                                  std::span<double> Smoothed, int16_t DrawOnOff,
                                                  double UpperSTDValue, double MiddleSTDValue,
                                                  double LowerSTDValue);
// The standard deviation of the slope of the last calculation.
double linearRegressionSlopeDeviation(QuintaroAnalysis& mf);

enum class LRVRule : uint8_t {
    SlopeCrossesAverage, // entry when the slope reaches its average from below, exit when it falls under
    AverageDirection,    // entry while the average rises, exit while it falls
    SmoothedDirection,   // the same on the smoothed slope
};
struct LRVSystemParameters {
    double Window = 0;
    LRVRule Rule = LRVRule::SlopeCrossesAverage;
    double ProfitStop = 0; // 0: none
    double StopLoss = 0;   // 0: none
};
using LRVTradingSystem = evaluation::TradingSystem<LRVSystemParameters>;
extern const std::span<const LRVTradingSystem> lrvTradingSystems;

// The slope of the row's window, its 10-day weighted average drawn on ScreenIndicator, and the row's
// rule from day 20.
void LRV2STS(QuintaroAnalysis& mf, const QString& SystemName, const LRVSystemParameters& p);
// The average of the slope of the last system run.
std::span<const double> lrvSlopeAverage(QuintaroAnalysis& mf);

// The rolling study, run by nothing: the slope of the 50 closes ending each day from day 51, drawn
// over the prices from day 201 in QBColor 11. Returns the slopes.
std::span<const double> RollingRegressionStudy(QuintaroAnalysis& mf);

} // namespace families
