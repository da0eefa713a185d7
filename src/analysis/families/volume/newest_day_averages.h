#pragma once
// The shared moving averages at the newest day alone, for the studies that read nothing else of
// them (a result line, a label). The kernels of the series routines run over the one window that
// ends at the day, which gives the very bits of that day in the whole series, without averaging
// 25,000 days for one value.
#include <span>

class QuintaroAnalysis;

namespace families {

// MovingAverageSimple's value at day n: factor x (in(n) + in(n - 1) + ... + in(n - T + 1)) / T with
// T the span in whole days; 0 when T is 0 or less or longer than n days (as in the whole series).
double newestSimpleAverage(QuintaroAnalysis& mf, double TimeSpan, int n, std::span<const double> in,
                           double factor);

// MovingAverageWeightedCalculation without drawing, with its status texts and its error (a span of
// 0 or less: a beep and "Error in 'Private Sub MovingAverageWeightedCalculation'"), computed into
// out(n) alone; every other day of out keeps what it held. Nothing is computed when n is below the span.
void newestWeightedAverage(QuintaroAnalysis& mf, double TimeSpan, std::span<double> out,
                           std::span<const double> in, int n);

} // namespace families
