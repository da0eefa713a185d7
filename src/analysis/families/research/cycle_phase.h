#pragma once
// The phase steps the cycle studies share: the angle of the in-phase/quadrature vector, its
// quadrant, the limits of a day's phase change and the count of days whose phase changes add up to
// a full turn. Angles are in degrees; every arctangent is converted with 180 / pi, pi being
// 4 * arctangent(1). Each study keeps its own order for the wrap of the phase change, which the
// studies do not write alike.
#include <cmath>
#include <cstddef>

namespace families::cycles {

// These are inline: the studies call them once or more per day, often where the days wait on each
// other.

// 4 * arctangent(1), the pi of every conversion.
inline double piValue() {
    static const double pi = 4 * std::atan(1.0);
    return pi;
}

// The arctangent of `ratio` in degrees: radians * 180 / pi.
inline double arctangentDegrees(double ratio) {
    return std::atan(ratio) * 180 / piValue();
}

// The vector's angle from 0 to 90 degrees: the arctangent of |quadratureSum / inPhaseSum| when
// |inPhaseSum| > 0, otherwise 0.
inline double phaseOfSums(double quadratureSum, double inPhaseSum) {
    if (!(std::fabs(inPhaseSum) > 0)) return 0;
    return arctangentDegrees(std::fabs(quadratureSum / inPhaseSum));
}

// The quadrant, three tests in this order on the day's in-phase and quadrature parts; a part that is
// exactly 0 makes no correction.
inline double quadrantCorrectedPhase(double phase, double inPhase, double quadrature) {
    if (inPhase < 0 && quadrature > 0) phase = 180 - phase;
    if (inPhase < 0 && quadrature < 0) phase = 180 + phase;
    if (inPhase > 0 && quadrature < 0) phase = 360 - phase;
    return phase;
}

// A day's phase change below 1 becomes 1, above 60 becomes 60.
inline double limitedDeltaPhase(double deltaPhase) {
    if (deltaPhase < 1) deltaPhase = 1;
    if (deltaPhase > 60) deltaPhase = 60;
    return deltaPhase;
}

// The count at which the phase changes of day `day` and the days before it first add up to more
// than 360, adding `countLimit` + 1 changes (count 0 to countLimit) - or 0 when they never do. Days
// before 0 are not read: they add 0.
int fullTurnCount(const double* deltaPhase, ptrdiff_t day, int countLimit);

} // namespace families::cycles
