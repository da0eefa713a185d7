#pragma once
// The phase steps the cycle studies share: the angle of the in-phase/quadrature vector, its
// quadrant, the limits of a day's phase change and the count of days whose phase changes add up to
// a full turn. Angles are in degrees; every arctangent is converted with 180 / pi, pi being
// 4 * arctangent(1). Each study keeps its own order for the wrap of the phase change, which the
// studies do not write alike.
#include <cstddef>

namespace families::cycles {

// 4 * arctangent(1), the pi of every conversion.
double piValue();

// The arctangent of `ratio` in degrees: radians * 180 / pi.
double arctangentDegrees(double ratio);

// The vector's angle from 0 to 90 degrees: the arctangent of |quadratureSum / inPhaseSum| when
// |inPhaseSum| > 0, otherwise 0.
double phaseOfSums(double quadratureSum, double inPhaseSum);

// The quadrant, three tests in this order on the day's in-phase and quadrature parts; a part that is
// exactly 0 makes no correction.
double quadrantCorrectedPhase(double phase, double inPhase, double quadrature);

// A day's phase change below 1 becomes 1, above 60 becomes 60.
double limitedDeltaPhase(double deltaPhase);

// The count at which the phase changes of day `day` and the days before it first add up to more
// than 360, adding `countLimit` + 1 changes (count 0 to countLimit) - or 0 when they never do. Days
// before 0 are not read: they add 0.
int fullTurnCount(const double* deltaPhase, ptrdiff_t day, int countLimit);

} // namespace families::cycles
