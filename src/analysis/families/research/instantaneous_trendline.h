#pragma once
// The instantaneous trendline family: day by day the dominant cycle of the median price, measured
// from the phase of its in-phase and quadrature parts, and the average of the median price over
// that cycle drawn as a trendline over the prices on ScreenMain; the distance of the close from
// the trendline as a histogram on ScreenIndicator2; and three long systems on the trendline that
// the analysis run never calls.
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/research/crossing_rules.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// The chart part: the calculation with the family's settings, the trendline always drawn.
void InstantaneousTrendLineChartPart(QuintaroAnalysis& mf);

// With OnOff 0 nothing at all. Otherwise the trendline T (passed zero-filled for days
// 0..PeriodenCounter) from day TimeSpan on, the histogram of close minus trendline from day
// HistogramXfrom on when DrawHistogramOnOff is exactly 1, and T over the prices when
// DrawTrendlineOnOff is exactly 1. A fractional TimeSpan or HistogramXfrom starts its day loop at
// that position (see crossing_rules.h).
// Reported on the status line with a beep, computing and drawing nothing: a TimeSpan below 7 whole
// days (the seven-day difference of the first day would read before day 0), and, when the
// histogram is to be drawn, a HistogramXfrom outside days 0..PeriodenCounter (no day to scale on).
void InstantaneousTrendlineCalculation(QuintaroAnalysis& mf, int16_t OnOff, double Imult, double Qmult,
                                       double TimeSpan, std::span<double> T, int16_t DrawTrendlineOnOff,
                                       int16_t DrawHistogramOnOff, double HistogramXfrom);

// The work series of the last calculation, days 0..PeriodenCounter.
struct TrendlineWork {
    std::span<const double> Phase;
    std::span<const double> DeltaPhase;
    std::span<const double> InstPeriod;
    std::span<const double> Period;
    std::span<const double> Histogram; // days 1 and 2 hold the scale marks M and -M
};
TrendlineWork instantaneousTrendlineWork(QuintaroAnalysis& mf);

// A system's rules on its own trendline, which it computes first with the family's span and
// multipliers (drawing nothing): crossings of the close from day ISTLTimeSpan + 1 on, or the
// rising trendline with a position flag from day 2 * ISTLTimeSpan on.
struct ISTLSystemParameters {
    bool risingTrend = false;
    cycles::Crossing opens = cycles::Crossing::UpOnto;
    cycles::Crossing closes = cycles::Crossing::Below;
};
using ISTLTradingSystem = evaluation::TradingSystem<ISTLSystemParameters>;

// The three systems; no dispatcher runs them.
extern const std::span<const ISTLTradingSystem> istlTradingSystems;
// The procedure of every row.
void ISTLTrendlineSystem(QuintaroAnalysis& mf, const QString& SystemName, const ISTLSystemParameters& p);

} // namespace families
