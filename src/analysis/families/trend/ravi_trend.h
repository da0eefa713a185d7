#pragma once
// The RAVI trend strength: the distance of a short from a long weighted average of the closes in
// percent of the long one, whether it grows or shrinks from day to day, the counts of both over the
// loaded history and three value labels. No trading systems.
#include "analysis/run/value_text.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void RAVITrendChartIndicatorMainControl(QuintaroAnalysis& mf);

// What one calculation counted.
struct RAVICounts {
    double Stronger = 0;
    double Weaker = 0;
    double TrendFactor = 0; // percent of stronger days
};
// With OnOff 0 nothing. Otherwise the two averages, the RAVI line from the long span on, the trend
// states and counts, the labels (LabelOnOff 1) and the drawings whose switch is exactly 1. Spans
// below 1 are reported and compute nothing.
RAVICounts RAVITrendCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<const double> Price,
                                double ShorterTimeSpan, double LongerTimeSpan, std::span<double> Ravi,
                                std::span<int16_t> TrendState, int16_t LabelOnOff, int16_t DrawRaviOnOff,
                                int16_t DrawShorterOnOff, int16_t DrawLongerOnOff);
// The label texts of a verdict and of the counts.
QString raviVerdictText(int16_t state);
ValueText raviCountsText(double stronger, double weaker);
ValueText raviTrendFactorText(double trendFactor);

// The squared high-change study, run by nothing: D(x) = C(x) + HighK(x) from the squared day-to-day
// change of the high, drawn over the prices in QBColor 10. Returns D.
std::span<const double> SquaredHighChangeStudy(QuintaroAnalysis& mf);

} // namespace families
