#pragma once
// The money-flow index family: each day's typical price weighed with its volume, the flow of rising
// days summed against the flow of the other days over MoneyFlowIndexTimeSpan days, on a scale of 0
// to 100, drawn on ScreenIndicator with its weighted moving average and three level lines. The
// family runs no system; its two systems, a rule scan over the index, a bar painter and a
// single-model filter are built but nothing runs them.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

class QuintaroAnalysis;
class PictureBox;

namespace families {

void MoneyFlowIndexChartIndicator(QuintaroAnalysis& mf);

// With OnOff 0 nothing at all. Otherwise MFI from day TimeSpan on (special-smoothed when SmoothOnOff
// is not 0), its weighted average over MAWTimeSpan days in MFIMAW, MFI(1) = 0 and MFI(2) = 100 as the
// ends of its scale, and, with DrawOnOff 1, the three level lines and the two series lines. A window
// whose flow all rose reads 100. Spans below 1 or not whole are reported (status line, beep) and
// nothing is computed or drawn.
void MoneyFlowIndexCalculation(QuintaroAnalysis& mf, int16_t OnOff, int16_t SmoothOnOff, double UpperLevel,
                               double MiddleLevel, double LowerLevel, std::span<double> MFI,
                               std::span<double> MFIMAW, std::span<const double> HighSeries,
                               std::span<const double> LowSeries, std::span<const double> CloseSeries,
                               double TimeSpan, double MAWTimeSpan, int16_t DrawOnOff);

struct MFISystemParameters {
    // Entry when the index falls below its average and exit when it rises above it, instead of
    // entry on the rise and exit on the fall.
    bool Inverted = false;
};
using MFITradingSystem = evaluation::TradingSystem<MFISystemParameters>;
// The two systems, neither dispatched.
extern const std::span<const MFITradingSystem> moneyFlowIndexTradingSystems;

// One pattern the rule scan found on a day.
struct MfiRuleHit {
    int day = 0;
    QString name;
    QString text;
};
// The eight fixed patterns of the index on each day and its two days before, then the days at the
// best trigger level (if one is found). Nothing acts on the hits; they are returned for whoever
// wants to read them.
std::vector<MfiRuleHit> MFIRuleScanCalculation(QuintaroAnalysis& mf, std::span<const double> RefMFLI);

// Filled bars of value(i) for i = First..Last, downwards from Base on a screen of the given scale,
// the n-th bar centred at XMultiplier x n, and the base line across the screen.
void DrawHistogramBars(PictureBox& Screen, double ScaleHeight, double ScaleWidth, double First, double Last,
                       std::span<const double> Values, double Base, int ColorNumber, int16_t ClearFlag,
                       int16_t XMultiplier, int16_t HalfBarWidth);

// With SingleModelFilterOnOff 0 nothing. Otherwise Result becomes -1 (passed) or 0 from the sums of
// P, Q and R over days 1..PredictionTime and the share of Q in Q + R against the thresholds A and B.
void SingleModelFilterCalculation(QuintaroAnalysis& mf, const QString& ModelName, std::span<const double> P,
                                  std::span<const double> Q, std::span<const double> R, double A, double B,
                                  int16_t& Result);

} // namespace families
