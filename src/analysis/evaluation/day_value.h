#pragma once
// A series' value on one day, 0 for a day the series does not hold: day numbers that come from the
// window or a caller (PeriodenCounter, a look-back, a log's range) are never trusted as indexes.
#include "platform/vbtext.h"
#include <cstdint>
#include <span>

namespace evaluation {

inline double valueOnDay(std::span<const double> series, int day) {
    return day >= 0 && day < static_cast<int>(series.size()) ? series[static_cast<size_t>(day)] : 0.0;
}

// A fractional day is rounded to the nearest whole day, as the runtime converts it to an index.
inline double valueOnDay(std::span<const double> series, double day) {
    const int64_t d = vb::toWhole(day);
    return d >= 0 && d < static_cast<int64_t>(series.size()) ? series[static_cast<size_t>(d)] : 0.0;
}

} // namespace evaluation
