#pragma once
// Price series the channel tests share.
#include "platform/vbtext.h"
#include <cmath>
#include <limits>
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

// The move of `close` since `entry` in percent, as the stops define it.
inline double plainMove(double close, double entry) {
    return (close - entry) / (entry / 100);
}

// The closes around the edge of a stop at `level` percent from `entry` (entry > 0): stepping one
// representable close at a time from the close the level names, the last two whose move is not
// beyond the level (at or below it for a level above 0, at or above it for one below) and the
// first two beyond it.
inline std::vector<double> closesAtTheEdge(double entry, double level) {
    const double up = std::numeric_limits<double>::infinity();
    const double outward = level > 0 ? up : -up;
    const double inward = -outward;
    const auto beyond = [&](double c) {
        return level > 0 ? plainMove(c, entry) > level : plainMove(c, entry) < level;
    };
    double c = entry + level * (entry / 100);
    while (beyond(c))
        c = std::nextafter(c, inward);
    while (!beyond(std::nextafter(c, outward)))
        c = std::nextafter(c, outward);
    const double first = std::nextafter(c, outward);
    return {std::nextafter(c, inward), c, first, std::nextafter(first, outward)};
}

// An entry close from `near` on, in steps of a cent, whose first close beyond the edge of `level`
// moves exactly one representable step past the level: a move or hundredth off by its last bit
// decides such a close the other way. 0 when none of a thousand does.
inline double entryOneStepPastTheEdge(double near, double level) {
    const double up = std::numeric_limits<double>::infinity();
    const double past = std::nextafter(level, level > 0 ? up : -up);
    for (int cents = 0; cents < 1000; ++cents) {
        const double entry = vb::roundHalfEven(near + cents / 100.0, 2);
        if (plainMove(closesAtTheEdge(entry, level)[2], entry) == past) return entry;
    }
    return 0;
}

} // namespace channel_tests
