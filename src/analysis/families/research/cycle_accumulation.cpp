#include "analysis/families/research/cycle_accumulation.h"
#include "analysis/families/research/cycle_phase.h"
#include "analysis/run/vector_forms.h"
#include <algorithm>
#include <immintrin.h>
#include <vector>

namespace families::cycles {

namespace {

// In every block below, each lane adds and compares exactly as the single-day loop does. A lane
// keeps adding after its count is found; only its first count past 360 is kept. A count of 0 cannot
// be told from none, so a change of more than 360 on the day itself leaves the lane open, as the
// single-day loop does. A block ends when all its lanes have their count.

// Eight days side by side, two to a register (every x86-64 processor).
ptrdiff_t blocksSse2(const double* deltaPhase, ptrdiff_t day, ptrdiff_t last, int countLimit,
                     double* counts) {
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
    return day;
}

// Sixteen days, four to a register.
[[gnu::target("avx2")]] ptrdiff_t blocksAvx2(const double* deltaPhase, ptrdiff_t day, ptrdiff_t last,
                                             int countLimit, double* counts) {
    constexpr int kRegisters = 4;
    const __m256d zero = _mm256_setzero_pd();
    const __m256d fullTurn = _mm256_set1_pd(360);
    for (; day + 4 * kRegisters - 1 <= last; day += 4 * kRegisters) {
        __m256d sum[kRegisters], found[kRegisters];
        for (int k = 0; k < kRegisters; ++k)
            sum[k] = found[k] = zero;
        for (int count = 0; count <= countLimit; ++count) {
            const double* changes = deltaPhase + day - count;
            for (int k = 0; k < kRegisters; ++k)
                sum[k] = _mm256_add_pd(sum[k], _mm256_loadu_pd(changes + 4 * k));
            if (count == 0) continue;
            const __m256d countValue = _mm256_set1_pd(count);
            int open = 0;
            for (int k = 0; k < kRegisters; ++k) {
                const __m256d take = _mm256_and_pd(_mm256_cmp_pd(found[k], zero, _CMP_EQ_OQ),
                                                   _mm256_cmp_pd(sum[k], fullTurn, _CMP_GT_OQ));
                found[k] = _mm256_blendv_pd(found[k], countValue, take);
                open |= _mm256_movemask_pd(_mm256_cmp_pd(found[k], zero, _CMP_EQ_OQ));
            }
            if (open == 0) break;
        }
        for (int k = 0; k < kRegisters; ++k)
            _mm256_storeu_pd(counts + day + 4 * k, found[k]);
    }
    return day;
}

// Thirty-two days, eight to a register; a lane's mask bit says its count is found.
[[gnu::target("avx512f")]] ptrdiff_t blocksAvx512(const double* deltaPhase, ptrdiff_t day, ptrdiff_t last,
                                                  int countLimit, double* counts) {
    constexpr int kRegisters = 4;
    const __m512d fullTurn = _mm512_set1_pd(360);
    for (; day + 8 * kRegisters - 1 <= last; day += 8 * kRegisters) {
        __m512d sum[kRegisters], found[kRegisters];
        __mmask8 done[kRegisters];
        for (int k = 0; k < kRegisters; ++k) {
            sum[k] = found[k] = _mm512_setzero_pd();
            done[k] = 0;
        }
        for (int count = 0; count <= countLimit; ++count) {
            const double* changes = deltaPhase + day - count;
            for (int k = 0; k < kRegisters; ++k)
                sum[k] = _mm512_add_pd(sum[k], _mm512_loadu_pd(changes + 8 * k));
            if (count == 0) continue;
            const __m512d countValue = _mm512_set1_pd(count);
            unsigned open = 0;
            for (int k = 0; k < kRegisters; ++k) {
                const __mmask8 take =
                    static_cast<__mmask8>(_mm512_cmp_pd_mask(sum[k], fullTurn, _CMP_GT_OQ) & ~done[k]);
                found[k] = _mm512_mask_mov_pd(found[k], take, countValue);
                done[k] = static_cast<__mmask8>(done[k] | take);
                open |= static_cast<unsigned>(static_cast<__mmask8>(~done[k]));
            }
            if (open == 0) break;
        }
        for (int k = 0; k < kRegisters; ++k)
            _mm512_storeu_pd(counts + day + 8 * k, found[k]);
    }
    return day;
}

void countsWith(series::KernelVersion version, const double* deltaPhase, ptrdiff_t first, ptrdiff_t last,
                int countLimit, double* counts) {
    ptrdiff_t day = first;
    // Days whose loop would reach before day 0 take the single-day loop, which adds nothing there.
    for (; day <= last && day - countLimit < 0; ++day)
        counts[day] = fullTurnCount(deltaPhase, day, countLimit);
    day = series::inVectorForm<&blocksSse2, &blocksAvx2, &blocksAvx512>(version, deltaPhase, day, last,
                                                                        countLimit, counts);
    for (; day <= last; ++day)
        counts[day] = fullTurnCount(deltaPhase, day, countLimit);
}

} // namespace

void fullTurnCounts(const double* deltaPhase, ptrdiff_t first, ptrdiff_t last, int countLimit,
                    double* counts) {
    countsWith(series::activeKernelVersion(), deltaPhase, first, last, countLimit, counts);
}

bool fullTurnCounts(series::KernelVersion version, const double* deltaPhase, ptrdiff_t first, ptrdiff_t last,
                    int countLimit, double* counts) {
    const std::vector<series::KernelVersion> supported = series::supportedKernelVersions();
    if (std::find(supported.begin(), supported.end(), version) == supported.end()) return false;
    countsWith(version, deltaPhase, first, last, countLimit, counts);
    return true;
}

} // namespace families::cycles
