#pragma once
// The squelch: period by period the length of the current price cycle (the number of periods back
// over which the changes of the phase angle of the mid price add up to more than 360 degrees),
// smoothed into the period line, each period classed as trend mode (3), transition (2) or no-trend
// mode (1) against two thresholds, and the mean period of the file shown as a level and in a
// label; the higher it is, the more trending the data. It has no trading systems.
#include "analysis/run/value_text.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

class WrittenDays;

// Fresh period and trend-mode series and the calculation with the family's settings.
void SquelchChart(QuintaroAnalysis& mf);
// With OnOff 0 nothing at all. Otherwise the smoothed period and the trend-mode index from period
// 41 on (the index holds the scale anchors 4, 3, 2, 1, 0 on periods 1 to 5), the drawings whose
// switch is exactly 1 and, with DrawMedian 1, the median's text in lblIndicatorValue1. Returns the
// mean of the period line over periods 41 to N (0 without such periods, or when switched off).
// The index is zeroed on every day before, or, given how far it was written (`modeIndexWritten`),
// on those days only.
double SquelchCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> SquelchPeriod,
                          std::span<double> SquelchTrendModeIndex, double InTrendThreshold,
                          double NoTrendThreshold, int16_t DrawSquelch, int16_t DrawMedian,
                          int16_t DrawModeIndex, int16_t DrawInTrendThreshold, int16_t DrawNoTrendThreshold,
                          WrittenDays* modeIndexWritten = nullptr);
// The label text for a median.
ValueText squelchMedianText(double SquelchMedian);

} // namespace families
