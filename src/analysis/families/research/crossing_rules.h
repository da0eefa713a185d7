#pragma once
// What the mode index, Hilbert transform, instantaneous trendline and tracking filter systems share:
// the four ways one line crosses another from one day to the next, the long walk over such
// crossings, and day loops that may start at a fractional position.
//
// A loop that starts at a fractional position (a span from a profile such as 40.5) visits the
// positions first, first + 1, ... up to the last day, and every day it names - the position itself
// or a position some days before it - is the nearest whole day, a half going to the even day. So
// from 40.5 the loop visits days 40, 42, 42, 44, ... and "the day before" 40.5 is day 40 as well.
#include "analysis/families/common/long_system_walk.h"
#include <cmath>
#include <cstdint>
#include <span>

namespace families::cycles {

enum class Crossing : uint8_t {
    Above,    // a > b today, a <= b the day before
    Below,    // a < b today, a >= b the day before
    DownOnto, // a <= b today, a > b the day before
    UpOnto,   // a >= b today, a < b the day before
    None,     // never
};

// Whether `a` crosses `b` on day `today`, `before` being the day before. The two comparisons are
// joined without a short cut: the first is a coin toss on lines that wind about each other, and a
// day costs less when it is no jump. The rule is the same all along a walk, so its switch is not.
inline bool crosses(Crossing rule, std::span<const double> a, std::span<const double> b, int today,
                    int before) {
    const double a1 = a[size_t(today)], b1 = b[size_t(today)], a0 = a[size_t(before)], b0 = b[size_t(before)];
    switch (rule) {
    case Crossing::Above:
        return (a1 > b1) & (a0 <= b0);
    case Crossing::Below:
        return (a1 < b1) & (a0 >= b0);
    case Crossing::DownOnto:
        return (a1 <= b1) & (a0 > b0);
    case Crossing::UpOnto:
        return (a1 >= b1) & (a0 < b0);
    case Crossing::None:
        return false;
    }
    return false;
}

// The long walk of a system whose entries and exits are crossings of line `a` with line `b`: with a
// position flag and its stops, or (without the flag) a mark on every crossing.
inline void walkCrossings(QuintaroAnalysis& mf, WalkDays days, std::span<const double> a,
                          std::span<const double> b, Crossing opens, Crossing closes, bool positionFlag,
                          const LongStops& stops) {
    const auto entry = [&](int i) { return crosses(opens, a, b, i, i - 1); };
    const auto exit = [&](int i) { return crosses(closes, a, b, i, i - 1); };
    if (positionFlag)
        walkLongPositions(mf, days, stops, entry, exit);
    else
        walkLongMarks(mf, days, entry, exit);
}

// The day a loop position names.
inline int dayOf(int position) {
    return position;
}
inline int dayOf(double position) {
    return static_cast<int>(std::nearbyint(position));
}

// Calls body(position) for the positions first, first + 1, ... not above `last`, with int positions
// when `first` is whole and double positions otherwise. The caller makes sure that every day a
// position names lies inside its series.
template <class Body> void forDayPositions(double first, int last, Body&& body) {
    if (!(first <= last)) return;
    if (first == std::floor(first)) {
        for (int x = static_cast<int>(first); x <= last; ++x)
            body(x);
        return;
    }
    for (double x = first; x <= last; x += 1)
        body(x);
}

} // namespace families::cycles
