#pragma once
// The rises and the falls of a series summed over a window of days, as the momentum oscillators
// read them: for day i, up = 0 + rise(i) + rise(i - 1) + ... + rise(i - span + 1), newest change
// first, where rise(k) is x[k] - x[k - 1] on a day that rises and nothing on any other; down the
// same with x[k - 1] - x[k] on a falling day.
//
// Each window is summed afresh: a sliding sum would not give the same bits. Instead many days are
// summed side by side, each in its own lane and in the same order as one day at a time, and a lane
// whose day does not rise (or fall) adds 0.0, which leaves a sum that starts at 0 unchanged: the same
// bits without a branch on each coin-toss comparison.
#include "analysis/run/series_routines.h"
#include <cstring>

namespace families::oscillators {

// Sums the windows of whole blocks of W * kVectors days from `first` on while a block ends by
// `last`, and hands each block to `finish(day, up, down)` (the sums of days day, day + 1, ...). Returns
// the first day not summed, which the caller finishes one at a time. x[first - span] must exist.
template <int W, int kVectors, class Finish>
[[gnu::always_inline]] inline int sumChangeBlocks(const double* x, int span, int first, int last,
                                                  Finish&& finish) {
    typedef double V __attribute__((vector_size(W * sizeof(double))));
    constexpr int kDays = W * kVectors;
    int i = first;
    for (; i + kDays - 1 <= last; i += kDays) {
        V up[kVectors] = {}, down[kVectors] = {};
        for (int j = 0; j < span; ++j) {
            const double* today = x + i - j;
            for (int k = 0; k < kVectors; ++k) {
                V t, b;
                std::memcpy(&t, today + k * W, sizeof t);
                std::memcpy(&b, today + k * W - 1, sizeof b);
                up[k] = up[k] + (t > b ? t - b : V{});
                down[k] = down[k] + (t < b ? b - t : V{});
            }
        }
        double ups[kDays], downs[kDays];
        std::memcpy(ups, up, sizeof ups);
        std::memcpy(downs, down, sizeof downs);
        finish(i, ups, downs);
    }
    return i;
}

// One day's sums, as the blocks sum them.
inline void sumChangesOfDay(const double* x, int span, int i, double& up, double& down) {
    up = 0;
    down = 0;
    for (int j = 0; j < span; ++j) {
        const double today = x[i - j];
        const double before = x[i - j - 1];
        up = up + (today > before ? today - before : 0.0);
        down = down + (today < before ? before - today : 0.0);
    }
}

} // namespace families::oscillators
