#pragma once
// The MESA adaptive moving average: MAMA of the median price and its following average FAMA over
// the price chart, and MAMA - FAMA as a histogram on ScreenIndicator2. The smoothing factor of
// both follows each day's rate of change of the phase of the dominant cycle, which a Hilbert
// transform measures on the median price. The family's systems step is empty: its trading systems
// are rows that nothing dispatches.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// Fresh MAMA and FAMA series and the calculation with the family's settings.
void MAMAChartPart(QuintaroAnalysis& mf);
// With OnOff 0 nothing at all (MAMA and FAMA keep their values). Otherwise MAMA and FAMA for days
// 6 to PeriodenCounter (the earlier days are read as they are), the histogram from day 50 with its
// symmetric scale markers on days 1 and 2, and the drawings whose switch is exactly 1.
void MovingAverageMAMACalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> MAMA,
                                  std::span<double> FAMA, double FastLimit, double SlowLimit,
                                  int16_t DrawMAMA, int16_t DrawFAMA, int16_t DrawHistogram);
// The working series of the last calculation, for a reader of the measured values.
struct MAMAWorkingSeries {
    std::span<const double> price, period, phase, deltaPhase, alpha, histogram;
};
MAMAWorkingSeries mamaWorkingSeries(QuintaroAnalysis& mf);

// The fixed smoothing limits a system runs the calculation with, and its rules.
struct MAMASystemParameters {
    double FastLimit = 0;
    double SlowLimit = 0;
    bool Inverted = false;  // entry on the inverted crossing below, exit on the one above
    bool WithStops = false; // a position, with its crossing exit, profit stop and stop loss
};
using MAMATradingSystem = evaluation::TradingSystem<MAMASystemParameters>;

// The family's four systems; the analysis run dispatches none of them. Each runs the calculation on
// the system's own series with the row's limits and every drawing off, then the crossings of days 75
// to PeriodenCounter. MAMA crosses above FAMA when MAMA >= FAMA today and MAMA < FAMA the day before,
// below when MAMA < FAMA today and MAMA >= FAMA the day before; the inverted systems enter when
// MAMA <= FAMA today and MAMA > FAMA the day before, and leave when MAMA > FAMA today and
// MAMA <= FAMA the day before. The stop systems (MAMACrossStopsSystem and its inversion) keep a
// position: entry while flat, then while long the crossing exit, a profit stop above 2.5 % and a stop
// loss below -1.5 % on the entry day's close. The others keep none: every crossing writes its signal.
extern const std::span<const MAMATradingSystem> mamaTradingSystems;

// Run by nothing: shows "SYSTEM 1 MAMA" and looks for an upward crossing of two series it never
// fills, so it finds none and changes nothing.
void MAMASystemPrototype(QuintaroAnalysis& mf);

} // namespace families
