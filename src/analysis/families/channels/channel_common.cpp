#include "analysis/families/channels/channel_common.h"
#include "analysis/run/vector_forms.h"
#include <algorithm>
#include <cmath>
#include <immintrin.h>
#include <vector>

namespace families::channels {

namespace {

// Every operation of a day's deviation as written, each rounded on its own: no multiply is fused
// into the add that follows it, whatever instructions a version may use. A square root of a
// positive variance sets no error, so its call needs no check for one.
#pragma GCC push_options
#pragma GCC optimize("fp-contract=off", "no-math-errno")

double finish(double s1, double s2, double n) {
    const double variance = (s2 - s1 * s1 / n) / (n - 1);
    return variance > 0 ? std::sqrt(variance) : 0.0;
}

// A register of kLanes doubles.
template <int kLanes> struct Lanes;
template <> struct Lanes<2> { typedef double Vector __attribute__((vector_size(16))); };
template <> struct Lanes<4> { typedef double Vector __attribute__((vector_size(32))); };
template <> struct Lanes<8> { typedef double Vector __attribute__((vector_size(64))); };

// Days x to `to` in blocks of kRegisters x kLanes days side by side, each lane in registers; returns the
// first day no block covered. `difference` and `square` hold each day's close - middle and its square.
template <int kLanes, int kRegisters>
[[gnu::always_inline]] inline int blocks(const double* difference, const double* square, int x, int to,
                                         int span, double* sd) {
    using Vector = typename Lanes<kLanes>::Vector;
    const double n = span;
    constexpr int kDays = kLanes * kRegisters;
    for (; x + kDays - 1 <= to; x += kDays) {
        Vector s1[kRegisters] = {}, s2[kRegisters] = {};
        for (int j = 0; j < span; ++j) {
            const double* d = difference + (x - j);
            const double* q = square + (x - j);
            for (int k = 0; k < kRegisters; ++k) {
                Vector a, b;
                __builtin_memcpy(&a, d + kLanes * k, sizeof a);
                __builtin_memcpy(&b, q + kLanes * k, sizeof b);
                s1[k] += a;
                s2[k] += b;
            }
        }
        // The variances side by side too: the same divisions, lane by lane. Their roots follow, once
        // every block is done.
        for (int k = 0; k < kRegisters; ++k) {
            const Vector variance = (s2[k] - s1[k] * s1[k] / n) / (n - 1);
            __builtin_memcpy(sd + x + kLanes * k, &variance, sizeof variance);
        }
    }
    return x;
}

// The deviations of days `from` to `to` - 1, whose variances sd holds: the root where a variance is
// positive (rounded as std::sqrt rounds it), 0 where it is not (or is not a number). A whole number of
// registers of days.
void rootsSse2(double* sd, int from, int to) {
    for (int x = from; x < to; x += 2) {
        const __m128d v = _mm_loadu_pd(sd + x);
        _mm_storeu_pd(sd + x, _mm_and_pd(_mm_cmpgt_pd(v, _mm_setzero_pd()), _mm_sqrt_pd(v)));
    }
}

int blocksSse2(const double* difference, const double* square, int x, int to, int span, double* sd) {
    const int end = blocks<2, 4>(difference, square, x, to, span, sd);
    rootsSse2(sd, x, end);
    return end;
}
[[gnu::target("avx2")]] void rootsAvx2(double* sd, int from, int to) {
    for (int x = from; x < to; x += 4) {
        const __m256d v = _mm256_loadu_pd(sd + x);
        const __m256d positive = _mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_GT_OQ);
        _mm256_storeu_pd(sd + x, _mm256_and_pd(positive, _mm256_sqrt_pd(v)));
    }
}
[[gnu::target("avx2")]] int blocksAvx2(const double* difference, const double* square, int x, int to,
                                       int span, double* sd) {
    const int end = blocks<4, 4>(difference, square, x, to, span, sd);
    rootsAvx2(sd, x, end);
    return end;
}
[[gnu::target("avx512f")]] void rootsAvx512(double* sd, int from, int to) {
    for (int x = from; x < to; x += 8) {
        const __m512d v = _mm512_loadu_pd(sd + x);
        const __mmask8 positive = _mm512_cmp_pd_mask(v, _mm512_setzero_pd(), _CMP_GT_OQ);
        _mm512_storeu_pd(sd + x, _mm512_mask_sqrt_pd(_mm512_setzero_pd(), positive, v));
    }
}
[[gnu::target("avx512f")]] int blocksAvx512(const double* difference, const double* square, int x, int to,
                                            int span, double* sd) {
    const int end = blocks<8, 4>(difference, square, x, to, span, sd);
    rootsAvx512(sd, x, end);
    return end;
}

bool deviationsWith(series::KernelVersion version, std::span<const double> close,
                    std::span<const double> middle, int from, int to, int span, std::span<double> sd,
                    DeviationRoom& room) {
    if (from > to) return true;
    if (span < 2) return false;
    // Every day's difference and its square are taken once, not once for each window holding the day:
    // the same values each window then sums in its own order.
    const int firstDay = from - span + 1;
    if (room.difference.size() < size_t(to) + 1) {
        room.difference.resize(size_t(to) + 1);
        room.square.resize(size_t(to) + 1);
    }
    double* difference = room.difference.data();
    double* square = room.square.data();
    for (int i = firstDay; i <= to; ++i) {
        const double d = close[static_cast<size_t>(i)] - middle[static_cast<size_t>(i)];
        difference[i] = d;
        square[i] = d * d;
    }
    int x = series::inVectorForm<&blocksSse2, &blocksAvx2, &blocksAvx512>(version, difference, square, from,
                                                                          to, span, sd.data());
    const double n = span;
    for (; x <= to; ++x) {
        double s1 = 0, s2 = 0;
        for (int j = 0; j < span; ++j) {
            s1 += difference[x - j];
            s2 += square[x - j];
        }
        sd[static_cast<size_t>(x)] = finish(s1, s2, n);
    }
    return true;
}

#pragma GCC pop_options

} // namespace

bool windowDeviations(std::span<const double> close, std::span<const double> middle, int from, int to,
                      int span, std::span<double> sd, DeviationRoom& room) {
    return deviationsWith(series::activeKernelVersion(), close, middle, from, to, span, sd, room);
}

bool windowDeviations(series::KernelVersion version, std::span<const double> close,
                      std::span<const double> middle, int from, int to, int span, std::span<double> sd,
                      DeviationRoom& room) {
    const std::vector<series::KernelVersion> supported = series::supportedKernelVersions();
    if (std::find(supported.begin(), supported.end(), version) == supported.end()) return false;
    return deviationsWith(version, close, middle, from, to, span, sd, room);
}

} // namespace families::channels
