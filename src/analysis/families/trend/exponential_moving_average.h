#pragma once
// The exponential moving-average family: an exponential average of the closes over ScreenMain, the
// distance of the close from it as a histogram on ScreenIndicator2, and its trading systems, which
// trade the crossings of the close over an exponential average.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// Chart part: the calculation with the family's settings.
void EMAChartIndicatorMainControl(QuintaroAnalysis& mf);
// With OnOff 0 nothing at all. Otherwise the average of Price over TimeSpan into Ema, the histogram
// Price - Ema from the span on with its scale markers, and the drawings whose switch is exactly 1.
// A span below 1 is reported and computes nothing.
void EMAChartIndicatorCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<const double> Price,
                                  double TimeSpan, std::span<double> Ema, int16_t DrawLineOnOff,
                                  int16_t DrawHistogramOnOff);
// The histogram of the chart part's last calculation (days 1 and 2 hold its scale markers).
std::span<const double> emaHistogram(QuintaroAnalysis& mf);

struct EMASystemParameters {
    double TimeSpan = 0;
    bool SpanFromSetting = false; // EMATimeSpan instead of TimeSpan
    bool Inverted = false;        // entry on a crossing below, exit on one above
    // The two-average systems: the fast average crossing the slow one, days from FirstDay.
    double FastTimeSpan = 0;
    double SlowTimeSpan = 0;
    int FirstDay = 0;
    // The position-keeping systems.
    double ProfitStop = 0;
    double StopLoss = 0;
};
using EMATradingSystem = evaluation::TradingSystem<EMASystemParameters>;

// The family's systems table: the two the dispatcher runs, in its order, then those it never runs.
// Its rows without a position (EMASTSLong1 on the EMATimeSpan average, EMALong4FTS6 on a 6-day one,
// and the spans and inversions of the idle rows) write a signal at every crossing of the close over
// the average, held or not.
extern const std::span<const EMATradingSystem> emaTradingSystems;

// The fast average crossing the slow one, without a position flag.
void EMASTSTwoAverages(QuintaroAnalysis& mf, const QString& SystemName, const EMASystemParameters& p);
// Crossings with a position flag, then the profit stop and the stop loss while still holding.
void EMASTSCrossWithStops(QuintaroAnalysis& mf, const QString& SystemName, const EMASystemParameters& p);

} // namespace families
