/*
 * Finds, for one day, how many earlier days its phase changes need to pass a full turn.
 */
#include "analysis/families/research/cycle_phase.h"
#include <cmath>

namespace families::cycles {

int fullTurnCount(const double* deltaPhase, ptrdiff_t day, int countLimit) {
    int found = 0;
    double sum = 0;
    for (int count = 0; count <= countLimit; ++count) {
        const ptrdiff_t d = day - count;
        if (d >= 0) sum = sum + deltaPhase[d];
        // Example: changes of 60 each reach 420 at count 6.
        if (sum > 360 && found == 0) found = count;
    }
    return found;
}

} // namespace families::cycles
