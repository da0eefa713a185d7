#pragma once
// The slope trend family: for every span of a range, the weighted average of the close and whether
// it rose since the bar before; the count of rising averages per bar, in percent of the highest
// count of the loaded history, with a smoothed copy and three level lines on ScreenIndicator.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <array>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// The calculation with the family's settings on a fresh slope array.
void SlopeTrendChartIndicator(QuintaroAnalysis& mf);
// With OnOff 0 nothing at all. Adds the rising counts of the spans SpanFrom..SpanTo to ST, then
// rescales ST to percent of its highest bar and draws what its switches (exactly 1) ask for. Spans
// that are not whole numbers from 1 to the last bar of the series are reported (status line and
// beep) and nothing is computed.
void SlopeTrendCalculation(QuintaroAnalysis& mf, int16_t OnOff, const QString& Name, double SpanFrom,
                           double SpanTo, std::span<double> ST, int16_t DrawUpper, double UpperLevel,
                           int16_t DrawMiddle, double MiddleLevel, int16_t DrawLower, double LowerLevel,
                           int16_t DrawSlope, int16_t DrawSmoothed);
// The smoothed copy of the last calculation that reached its smoothing step; the systems, whose
// rules do not read it, make none.
std::span<const double> slopeTrendSmoothed(QuintaroAnalysis& mf);
// The slope array of the chart part's last run.
std::span<const double> slopeTrendChartSeries(QuintaroAnalysis& mf);

enum class SlopeRule : uint8_t {
    None,
    UpThrough20,   // ST(t) > 20 and ST(t - 1) <= 20
    AtOrBelow20,   // ST(t) <= 20
    OffTheTop,     // ST(t) <= 99 and ST(t - 1) > 99
    UpToTheTop,    // ST(t) >= 99 and ST(t - 1) < 99
    UpThrough1,    // ST(t) > 1 and ST(t - 1) <= 1
    DownThrough99, // ST(t) < 99 and ST(t - 1) >= 99
    DownThrough50,
    DownThrough20,
    DownTo1, // ST(t) <= 1 and ST(t - 1) > 1
};
bool slopeRuleHolds(SlopeRule rule, std::span<const double> ST, int t);

struct SlopeSystemParameters {
    double spanFrom = 0;
    double spanTo = 0;
    int firstBar = 0;
    SlopeRule entry = SlopeRule::None;
    std::array<SlopeRule, 4> exits{};
    bool profitStopOn = false;
    double profitStop = 0;
    bool stopLossOn = false;
    double stopLoss = 0;
};
using SlopeTradingSystem = evaluation::TradingSystem<SlopeSystemParameters>;

// The systems table: the dispatcher's two in its order, then the three it never runs.
extern const std::span<const SlopeTradingSystem> slopeTrendTradingSystems;
// A position-keeping long system on the rescaled slope of the row's spans.
void SlopeTrendLongSystem(QuintaroAnalysis& mf, const QString& SystemName, const SlopeSystemParameters& p);

} // namespace families
