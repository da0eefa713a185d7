#pragma once
// The phase accumulation of the cycle measures over a whole range of days at once. A day's count
// reads only the phase changes of that day and the days before it, so once the changes of a range
// are known its days are independent: they are worked several at a time, each day's running sum still
// added change by change from the day itself backwards, so every count equals the one
// cycles::fullTurnCount gives for that day alone, whatever number of days a register holds.
#include "analysis/run/series_routines.h"
#include <cstddef>

namespace families::cycles {

// counts[day] = fullTurnCount(deltaPhase, day, countLimit) for every day from first to last.
void fullTurnCounts(const double* deltaPhase, ptrdiff_t first, ptrdiff_t last, int countLimit,
                    double* counts);
// The same in the given instruction-set version, for tests that run each on the same data; false, and
// nothing written, when the processor cannot run it. The call above takes the series routines'.
bool fullTurnCounts(series::KernelVersion version, const double* deltaPhase, ptrdiff_t first, ptrdiff_t last,
                    int countLimit, double* counts);

} // namespace families::cycles
