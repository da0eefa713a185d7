#pragma once
// The RSI family: an index of the closes of the days that closed higher against those that closed
// lower over a span of day-to-day comparisons, drawn on ScreenIndicator with a smoothed copy and
// three level lines, and long trading systems on crossings of fixed levels of the same index.
//
// The index adds the closes themselves (not their changes) and starts both sums at 0.0000001, so it
// never divides by zero: flat closes give exactly 50.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// Chart part: the calculation with the family's settings.
void RelativeStrenghIndexChartIndicator(QuintaroAnalysis& mf);

// With OnOff 0 nothing at all. Otherwise RSI(i) for i = Span..PeriodenCounter, the smoothed copy,
// RSI(1) = 100 and RSI(2) = 0 (they pin the scale to 0..100), the three level lines always and the
// index and smoothed lines when their switch is exactly 1. The span is taken in whole days (half
// to even); a negative span is reported (status line, beep) and computes and draws nothing.
void RelativeStrenghIndexCalculation(QuintaroAnalysis& mf, int16_t OnOff, double Span, std::span<double> RSI,
                                     double MiddleLevel, double OverSoldLevel, double OverBoughtLevel,
                                     int16_t DrawIndex, int16_t DrawSmoothed);
// The smoothed copy of the last calculation.
std::span<const double> relativeStrenghIndexSmoothed(QuintaroAnalysis& mf);

// The rule sets of the family's systems.
enum class RSIRules : uint8_t {
    // No position flag: entry up through OverSold, exits up through Middle and down through OverSold.
    OverSoldCrossing,
    // Position flag: entry up through Middle, exits up through OverBought and down through Middle,
    // then the profit stop and the stop loss.
    MiddleCrossingWithStops,
    // No position flag: entry up through OverBought, exit down through it.
    UpperCrossing,
    // No position flag: entry when the index reaches 100, exit when it falls below 100.
    TopCrossing,
    // Position flag: entry down through OverBought, exit up through it, then the stop loss and the
    // profit stop.
    UpperFallWithStops,
};

// The fixed parameters of one system: the index's span and the levels handed to its calculation.
struct RSISystemParameters {
    RSIRules Rules = RSIRules::OverSoldCrossing;
    bool SpanFromSetting = false; // RSITimePeriodes instead of Span
    double Span = 0;
    double MiddleLine = 0;
    double LowerLine = 0; // the oversold level
    double UpperLine = 0; // the overbought level
    double ProfitStop = 0;
    double StopLoss = 0;
};
using RSITradingSystem = evaluation::TradingSystem<RSISystemParameters>;

// The family's systems table: the three the dispatcher runs, in its order, then those it never runs.
extern const std::span<const RSITradingSystem> rsiTradingSystems;

// The random parameter searches, run by nothing. Each runs trials with drawn span and levels until
// MaxTrials trials have run or the Stop button's flag is raised; every trial is evaluated under a
// name that lists its parameters. The level search trades the rules of the RSISTSLong1 row; the stop search
// those of the RSISTSGPLong6 rows with drawn stops, keeps its position across trials and counts its trials in
// lblIndicatorValue3.
void RSIRandomLevelSearch(QuintaroAnalysis& mf, const QString& SystemName, int MaxTrials);
void RSIRandomLevelStopSearch(QuintaroAnalysis& mf, const QString& SystemName, int MaxTrials);
// The name of one trial; the stops are listed when withStops is set.
QString rsiSearchTrialName(const RSISystemParameters& p, bool withStops);

} // namespace families
