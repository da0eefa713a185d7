#pragma once
// Day arithmetic the indicator families share: the last day of their loops, spans in whole days,
// crossings of two lines.
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace families {

// Every family series has the price arrays' bounds, days 0 to 25000.
constexpr int kSeriesSize = 25001;

// An all-zero series with the price arrays' bounds (the base of histogram bars, the second series
// of a deviation around zero).
inline std::span<const double> zeroSeries() {
    static const std::vector<double> zeros(kSeriesSize, 0.0);
    return zeros;
}

// The last day of a family loop: PeriodenCounter, whole and inside the series.
inline int lastDay(double periods) {
    const double d = std::clamp(std::floor(periods), 0.0, double(kSeriesSize - 1));
    return std::isnan(d) ? 0 : static_cast<int>(d);
}

// A span in whole days, rounded half to even; -1 for a negative span, which no family computes.
inline int spanDays(double span) {
    if (!(span >= 0)) return -1;
    return static_cast<int>(std::min(std::nearbyint(span), double(kSeriesSize)));
}

// x crosses above y on day i: above today, at or below the day before. Day i - 1 must exist.
inline bool crossesAbove(std::span<const double> x, std::span<const double> y, int i) {
    return x[i] > y[i] && x[i - 1] <= y[i - 1];
}
inline bool crossesBelow(std::span<const double> x, std::span<const double> y, int i) {
    return x[i] < y[i] && x[i - 1] >= y[i - 1];
}

} // namespace families
