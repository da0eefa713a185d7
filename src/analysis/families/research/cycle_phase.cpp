#include "analysis/families/research/cycle_phase.h"
#include <cmath>

namespace families::cycles {

double piValue() {
    static const double pi = 4 * std::atan(1.0);
    return pi;
}

double arctangentDegrees(double ratio) { return std::atan(ratio) * 180 / piValue(); }

double phaseOfSums(double quadratureSum, double inPhaseSum) {
    if (!(std::fabs(inPhaseSum) > 0)) return 0;
    return arctangentDegrees(std::fabs(quadratureSum / inPhaseSum));
}

double quadrantCorrectedPhase(double phase, double inPhase, double quadrature) {
    if (inPhase < 0 && quadrature > 0) phase = 180 - phase;
    if (inPhase < 0 && quadrature < 0) phase = 180 + phase;
    if (inPhase > 0 && quadrature < 0) phase = 360 - phase;
    return phase;
}

double limitedDeltaPhase(double deltaPhase) {
    if (deltaPhase < 1) deltaPhase = 1;
    if (deltaPhase > 60) deltaPhase = 60;
    return deltaPhase;
}

int fullTurnCount(const double* deltaPhase, ptrdiff_t day, int countLimit) {
    int found = 0;
    double sum = 0;
    for (int count = 0; count <= countLimit; ++count) {
        const ptrdiff_t d = day - count;
        if (d >= 0) sum = sum + deltaPhase[d];
        if (sum > 360 && found == 0) found = count;
    }
    return found;
}

} // namespace families::cycles
