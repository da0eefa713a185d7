#pragma once
// Price series the channel tests share.
#include "platform/vbtext.h"
#include <cmath>
#include <vector>

namespace channel_tests {

// Closes that swing around a slow rise, with a second faster swing, rounded to cents.
inline std::vector<double> wavy(int days, double phase = 0) {
    std::vector<double> c;
    for (int d = 1; d <= days; ++d)
        c.push_back(
            vb::roundHalfEven(100 + 6 * std::sin(d / 4.0 + phase) + 2 * std::sin(d / 1.7) + 0.05 * d, 2));
    return c;
}

// Sample standard deviation of x(i) - y(i) over i = from..to of two 1-based series.
inline double sampleDeviation(const std::vector<double>& x, const std::vector<double>& y, int from, int to) {
    double s1 = 0, s2 = 0, n = 0;
    for (int i = from; i <= to; ++i) {
        const double d = x[i] - y[i];
        s1 += d;
        s2 += d * d;
        n += 1;
    }
    return n < 2 ? 0 : std::sqrt((s2 - s1 * s1 / n) / (n - 1));
}

} // namespace channel_tests
