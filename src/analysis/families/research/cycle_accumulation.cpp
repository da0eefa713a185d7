#include "analysis/families/research/cycle_accumulation.h"
#include "analysis/families/research/cycle_phase.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace families::cycles {

void fullTurnCounts(const double* deltaPhase, ptrdiff_t first, ptrdiff_t last, int countLimit,
                    double* counts) {
    ptrdiff_t day = first;
    // Days whose loop would reach before day 0 take the single-day loop, which adds nothing there.
    for (; day <= last && day - countLimit < 0; ++day)
        counts[day] = fullTurnCount(deltaPhase, day, countLimit);
#if defined(__SSE2__)
    // Eight days side by side, two to a register; each lane adds and compares exactly as the
    // single-day loop does. A lane keeps adding after its count is found; only its first count
    // past 360 is kept. A count of 0 cannot be told from none, so a change of more than 360 on the
    // day itself leaves the lane open, as the single-day loop does.
    constexpr int kPairs = 4;
    const __m128d zero = _mm_setzero_pd();
    const __m128d fullTurn = _mm_set1_pd(360);
    for (; day + 2 * kPairs - 1 <= last; day += 2 * kPairs) {
        __m128d sum[kPairs], found[kPairs];
        for (int k = 0; k < kPairs; ++k)
            sum[k] = found[k] = zero;
        for (int count = 0; count <= countLimit; ++count) {
            const double* changes = deltaPhase + day - count;
            for (int k = 0; k < kPairs; ++k)
                sum[k] = _mm_add_pd(sum[k], _mm_loadu_pd(changes + 2 * k));
            if (count == 0) continue;
            const __m128d countValue = _mm_set1_pd(count);
            int open = 0;
            for (int k = 0; k < kPairs; ++k) {
                const __m128d take = _mm_and_pd(_mm_cmpeq_pd(found[k], zero), _mm_cmpgt_pd(sum[k], fullTurn));
                found[k] = _mm_or_pd(_mm_and_pd(take, countValue), _mm_andnot_pd(take, found[k]));
                open |= _mm_movemask_pd(_mm_cmpeq_pd(found[k], zero));
            }
            if (open == 0) break;
        }
        for (int k = 0; k < kPairs; ++k)
            _mm_storeu_pd(counts + day + 2 * k, found[k]);
    }
#endif
    for (; day <= last; ++day)
        counts[day] = fullTurnCount(deltaPhase, day, countLimit);
}

} // namespace families::cycles
