#include "analysis/run/series_routines.h"
#include "platform/unfused_arithmetic.h"
// Up to the end of this file, every multiply and add rounds on its own.
PELMORA_UNFUSED_ARITHMETIC_BEGIN

#include "analysis/run/vector_forms.h"
#include "platform/vbtext.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__x86_64__) || defined(__i386__)
#define SERIES_ROUTINES_X86 1
#endif

namespace series {

namespace {

// W doubles in one vector register; the operators work lane by lane.
template <int W> struct Lanes {
    typedef double V __attribute__((vector_size(W * sizeof(double))));
    typedef long long I __attribute__((vector_size(W * sizeof(long long)))); // indexes beside V
};

template <int W> [[gnu::always_inline]] inline void load(typename Lanes<W>::V& v, const double* p) {
    std::memcpy(&v, p, sizeof v);
}
template <int W> [[gnu::always_inline]] inline void store(double* p, const typename Lanes<W>::V& v) {
    std::memcpy(p, &v, sizeof v);
}

// The averages of N x W days from x on (x >= t >= 1), one day per lane, each lane adding its own
// window in the plain loop's order: the simple average (Weighted false, `scalar` the factor) adds
// in(d), in(d - 1), ... in(d - t + 1); the weighted one (`scalar` the weight sum) starts from 0 and
// adds (t - i) x in(d - i) for i = 0..t - 1.
template <int W, int N, bool Weighted>
[[gnu::always_inline]] inline void windows(const double* in, double* out, std::ptrdiff_t x, int t,
                                           double scalar) {
    using V = typename Lanes<W>::V;
    V acc[N];
    for (int n = 0; n < N; ++n) {
        if constexpr (Weighted)
            acc[n] = V{};
        else
            load<W>(acc[n], in + x + n * W);
    }
    for (int i = Weighted ? 0 : 1; i < t; ++i) {
        const double* p = in + x - i;
        for (int n = 0; n < N; ++n) {
            V v;
            load<W>(v, p + n * W);
            if constexpr (Weighted)
                acc[n] = acc[n] + static_cast<double>(t - i) * v;
            else
                acc[n] = acc[n] + v;
        }
    }
    for (int n = 0; n < N; ++n) {
        const V r = Weighted ? acc[n] / scalar : scalar * acc[n] / static_cast<double>(t);
        store<W>(out + x + n * W, r);
    }
}

// The same for one day, in plain arithmetic.
template <bool Weighted> inline double window(const double* in, std::ptrdiff_t x, int t, double scalar) {
    double acc = Weighted ? 0 : in[x];
    for (int i = Weighted ? 0 : 1; i < t; ++i) {
        if constexpr (Weighted)
            acc = acc + static_cast<double>(t - i) * in[x - i];
        else
            acc = acc + in[x - i];
    }
    return Weighted ? acc / scalar : scalar * acc / t;
}

// Days x..last: U vectors at a time, so that the additions of different days overlap, then single
// vectors, then single days.
template <int W, int U, bool Weighted>
[[gnu::always_inline]] inline void allWindows(const double* in, double* out, std::ptrdiff_t x,
                                              std::ptrdiff_t last, int t, double scalar) {
    for (; last - x + 1 >= W * U; x += W * U)
        windows<W, U, Weighted>(in, out, x, t, scalar);
    for (; last - x + 1 >= W; x += W)
        windows<W, 1, Weighted>(in, out, x, t, scalar);
    for (; x <= last; ++x)
        out[x] = window<Weighted>(in, x, t, scalar);
}

// Whether x beats y in the search: strictly, so that of equal extremes the first stays, and an
// element that is no number never beats anything.
template <bool Highest> [[gnu::always_inline]] inline bool beats(double x, double y) {
    if constexpr (Highest)
        return x > y;
    else
        return x < y;
}

// The extreme of a(from..from + count - 1) as the plain loop finds it from `start` (`start` when
// nothing beats it), each lane of U vectors keeping its own; only its value, not where it is.
template <int W, int U, bool Highest>
[[gnu::always_inline]] inline double extremeValue(const double* a, std::ptrdiff_t from, std::ptrdiff_t count,
                                                  double start) {
    using V = typename Lanes<W>::V;
    std::ptrdiff_t i = from;
    const std::ptrdiff_t end = from + count;
    double best = start;
    if (count >= W * U) {
        V acc[U];
        for (int u = 0; u < U; ++u)
            acc[u] = V{} + start;
        for (; end - i >= W * U; i += W * U)
            for (int u = 0; u < U; ++u) {
                V v;
                load<W>(v, a + i + u * W);
                if constexpr (Highest)
                    acc[u] = v > acc[u] ? v : acc[u];
                else
                    acc[u] = v < acc[u] ? v : acc[u];
            }
        for (int u = 1; u < U; ++u) {
            if constexpr (Highest)
                acc[0] = acc[u] > acc[0] ? acc[u] : acc[0];
            else
                acc[0] = acc[u] < acc[0] ? acc[u] : acc[0];
        }
        for (int k = 0; k < W; ++k)
            if (beats<Highest>(acc[0][k], best)) best = acc[0][k];
    }
    for (; i < end; ++i)
        if (beats<Highest>(a[i], best)) best = a[i];
    return best;
}

// The index of the highest (or lowest) element of a(first..last) that beats `start`, compared
// strictly, so that the first of equal extremes wins; -1 when none beats it. Elements that are no
// number never beat anything. The range goes in blocks: a block whose extreme beats those of all
// earlier blocks holds the first element equal to it, so only that block of the best is searched
// again for where it lies.
template <int W, int U, bool Highest>
[[gnu::always_inline]] inline std::ptrdiff_t extremeOf(const double* a, std::ptrdiff_t first,
                                                       std::ptrdiff_t last, double start) {
    constexpr std::ptrdiff_t kBlock = W * U * 8;
    double best = start;
    std::ptrdiff_t bestBlock = -1;
    for (std::ptrdiff_t b = first; b <= last; b += kBlock) {
        const double blockBest = extremeValue<W, U, Highest>(a, b, std::min(kBlock, last - b + 1), start);
        if (beats<Highest>(blockBest, best)) {
            best = blockBest;
            bestBlock = b;
        }
    }
    if (bestBlock < 0) return -1;
    for (std::ptrdiff_t i = bestBlock;; ++i)
        if (a[i] == best) return i;
}

// out(j) = (in(j) + 2 x in(j - 1) + 2 x in(j - 2) + in(j - 3)) / 6 for j = 0..n - 1, W days at a
// time, each from the plain formula's operations in its order; in(-3..-1) must be readable and out
// must not overlap in.
template <int W>
[[gnu::always_inline]] inline void smoothDays(const double* in, double* out, std::ptrdiff_t n) {
    using V = typename Lanes<W>::V;
    std::ptrdiff_t j = 0;
    for (; n - j >= W; j += W) {
        V current, older1, older2, older3;
        load<W>(current, in + j);
        load<W>(older1, in + j - 1);
        load<W>(older2, in + j - 2);
        load<W>(older3, in + j - 3);
        store<W>(out + j, (current + 2.0 * older1 + 2.0 * older2 + older3) / 6.0);
    }
    for (; j < n; ++j)
        out[j] = (in[j] + 2 * in[j - 1] + 2 * in[j - 2] + in[j - 3]) / 6;
}

// out(j) = 100 x (in(j) - base(j)) / base(j), or 100 x (in(j) - base(j)) where base(j) is 0, for
// j = 0..n - 1, W days at a time; out must not overlap in or base. Both quotients are formed in
// every lane and the one of the plain branch kept.
template <int W>
[[gnu::always_inline]] inline void rateDays(const double* in, const double* base, double* out,
                                            std::ptrdiff_t n) {
    using V = typename Lanes<W>::V;
    std::ptrdiff_t j = 0;
    for (; n - j >= W; j += W) {
        V current, b;
        load<W>(current, in + j);
        load<W>(b, base + j);
        const V change = 100.0 * (current - b);
        const V rate = change / b;
        store<W>(out + j, b != 0.0 ? rate : change);
    }
    for (; j < n; ++j) {
        const double b = base[j];
        out[j] = b != 0 ? 100 * (in[j] - b) / b : 100 * (in[j] - b);
    }
}

// The kernels of one instruction set; `highest` picks the search at the call.
template <int W, int U>
[[gnu::always_inline]] inline std::ptrdiff_t
extremeOfEither(const double* a, std::ptrdiff_t first, std::ptrdiff_t last, bool highest, double start) {
    return highest ? extremeOf<W, U, true>(a, first, last, start)
                   : extremeOf<W, U, false>(a, first, last, start);
}

// Two-lane vectors are in every x86-64 processor; elsewhere the compiler spells them out.
void sumPortable(const double* in, double* out, std::ptrdiff_t x, std::ptrdiff_t last, int t, double f) {
    allWindows<2, 8, false>(in, out, x, last, t, f);
}
void weightPortable(const double* in, double* out, std::ptrdiff_t x, std::ptrdiff_t last, int t, double w) {
    allWindows<2, 8, true>(in, out, x, last, t, w);
}
std::ptrdiff_t extremePortable(const double* a, std::ptrdiff_t first, std::ptrdiff_t last, bool highest,
                               double start) {
    return extremeOfEither<2, 4>(a, first, last, highest, start);
}
void smoothPortable(const double* in, double* out, std::ptrdiff_t n) {
    smoothDays<2>(in, out, n);
}
void ratePortable(const double* in, const double* base, double* out, std::ptrdiff_t n) {
    rateDays<2>(in, base, out, n);
}

[[gnu::target("avx2")]] void sumAvx2(const double* in, double* out, std::ptrdiff_t x, std::ptrdiff_t last,
                                     int t, double f) {
    allWindows<4, 8, false>(in, out, x, last, t, f);
}
[[gnu::target("avx2")]] void weightAvx2(const double* in, double* out, std::ptrdiff_t x, std::ptrdiff_t last,
                                        int t, double w) {
    allWindows<4, 8, true>(in, out, x, last, t, w);
}
[[gnu::target("avx512f")]] void sumAvx512(const double* in, double* out, std::ptrdiff_t x,
                                          std::ptrdiff_t last, int t, double f) {
    allWindows<8, 4, false>(in, out, x, last, t, f);
}
[[gnu::target("avx512f")]] void weightAvx512(const double* in, double* out, std::ptrdiff_t x,
                                             std::ptrdiff_t last, int t, double w) {
    allWindows<8, 4, true>(in, out, x, last, t, w);
}
[[gnu::target("avx2")]] std::ptrdiff_t extremeAvx2(const double* a, std::ptrdiff_t first, std::ptrdiff_t last,
                                                   bool highest, double start) {
    return extremeOfEither<4, 4>(a, first, last, highest, start);
}
[[gnu::target("avx512f")]] std::ptrdiff_t extremeAvx512(const double* a, std::ptrdiff_t first,
                                                        std::ptrdiff_t last, bool highest, double start) {
    return extremeOfEither<8, 4>(a, first, last, highest, start);
}
[[gnu::target("avx2")]] void smoothAvx2(const double* in, double* out, std::ptrdiff_t n) {
    smoothDays<4>(in, out, n);
}
[[gnu::target("avx512f")]] void smoothAvx512(const double* in, double* out, std::ptrdiff_t n) {
    smoothDays<8>(in, out, n);
}
[[gnu::target("avx2")]] void rateAvx2(const double* in, const double* base, double* out, std::ptrdiff_t n) {
    rateDays<4>(in, base, out, n);
}
[[gnu::target("avx512f")]] void rateAvx512(const double* in, const double* base, double* out,
                                           std::ptrdiff_t n) {
    rateDays<8>(in, base, out, n);
}

bool processorRuns(KernelVersion version) {
#ifdef SERIES_ROUTINES_X86
    __builtin_cpu_init();
    switch (version) {
    case KernelVersion::Portable:
        return true;
    case KernelVersion::Avx2:
        return __builtin_cpu_supports("avx2");
    case KernelVersion::Avx512:
        // Every wide form reads the versions as ordered: one that runs AVX-512 runs AVX2 as well.
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx2");
    }
    return false;
#else
    return version == KernelVersion::Portable;
#endif
}

std::atomic<KernelVersion>& activeVersion() {
    static std::atomic<KernelVersion> active{[] {
        for (KernelVersion v : {KernelVersion::Avx512, KernelVersion::Avx2})
            if (processorRuns(v)) return v;
        return KernelVersion::Portable;
    }()};
    return active;
}

// Highest index valid in every given span (-1 when one is empty).
template <typename... Spans> int lastValid(const Spans&... spans) {
    const std::size_t smallest = std::min({spans.size()...});
    return smallest == 0
               ? -1
               : static_cast<int>(std::min<std::size_t>(smallest - 1, std::numeric_limits<int>::max()));
}

// Whether the elements a(0..aCount - 1) and b(0..bCount - 1) share no memory.
bool disjoint(const double* a, std::ptrdiff_t aCount, const double* b, std::ptrdiff_t bCount) {
    const auto at = reinterpret_cast<std::uintptr_t>(a);
    const auto bt = reinterpret_cast<std::uintptr_t>(b);
    return at + static_cast<std::uintptr_t>(aCount) * sizeof(double) <= bt ||
           bt + static_cast<std::uintptr_t>(bCount) * sizeof(double) <= at;
}

} // namespace

void highestLowestValueSearch(double& value, int& index, int from, int to, std::span<const double> array,
                              int searchSwitch) {
    if (searchSwitch != -1 && searchSwitch != 0) return;
    const bool highest = searchSwitch == -1;
    const double start = highest ? kHighestSearchStart : kLowestSearchStart;
    value = start;
    const int first = std::max(from, 0);
    const int last = std::min(to, lastValid(array));
    if (first > last) return;
    const std::ptrdiff_t at = inVectorForm<&extremePortable, &extremeAvx2, &extremeAvx512>(
        activeKernelVersion(), array.data(), first, last, highest, start);
    if (at < 0) return;
    value = array[static_cast<std::size_t>(at)];
    index = static_cast<int>(at);
}

SeriesStatus standartDeviation(int from, int to, std::span<const double> a, std::span<const double> b,
                               double& result, double factor) {
    if (from <= to && (from < 0 || to > lastValid(a, b))) return SeriesStatus::Failed;
    // The count of periods, which adding 1 per period gives exactly, is not added up.
    const double n = from <= to ? static_cast<double>(static_cast<long long>(to) - from + 1) : 0.0;
    double sum = 0;
    double sumsq = 0;
    const double* pa = a.data();
    const double* pb = b.data();
    for (int i = from; i <= to; ++i) {
        const double d = pa[i] - pb[i];
        sum = sum + d;
        sumsq = sumsq + d * d;
    }
    return standartDeviationOfSums(n, sum, sumsq, result, factor);
}

SeriesStatus standartDeviationOfSums(double n, double sum, double sumsq, double& result, double factor) {
    if (n < 2) return SeriesStatus::Ok;
    const double variance = (sumsq - sum * sum / n) / (n - 1);
    if (!(variance >= 0)) return SeriesStatus::Failed; // also NaN from an overflowed sum
    const double deviation = factor * std::sqrt(variance);
    if (!std::isfinite(deviation)) return SeriesStatus::Failed;
    result = deviation;
    return SeriesStatus::Ok;
}

SeriesStatus movingAverageWeighted(int timeSpan, std::span<double> out, std::span<const double> in,
                                   int lastIndex) {
    const int t = timeSpan;
    if (t <= 0) return SeriesStatus::Failed; // the weight sum is 0
    const int last = std::min(lastIndex, lastValid(out, in));
    if (t <= last) {
        double weightSum = 0;
        for (int i = 0; i < t; ++i)
            weightSum = weightSum + static_cast<double>(t - i);
        inVectorForm<&weightPortable, &weightAvx2, &weightAvx512>(activeKernelVersion(), in.data(),
                                                                  out.data(), t, last, t, weightSum);
    }
    return lastIndex > last && lastIndex >= t ? SeriesStatus::Failed : SeriesStatus::Ok;
}

void rateOfChange(int timeSpan, int from, int to, std::span<double> out, std::span<const double> in) {
    const int valid = lastValid(out, in);
    // The base index x - T + 1 must lie in 0..valid as well as x itself.
    const long long back = static_cast<long long>(timeSpan) - 1;
    const long long first = std::max<long long>({from, 0, back});
    const long long last = std::min<long long>({to, valid, valid + back});
    if (first > last) return;
    const auto n = static_cast<std::ptrdiff_t>(last - first + 1);
    const double* current = in.data() + first;
    const double* base = in.data() + (first - back);
    double* target = out.data() + first;
    if (disjoint(target, n, current, n) && disjoint(target, n, base, n)) {
        inVectorForm<&ratePortable, &rateAvx2, &rateAvx512>(activeKernelVersion(), current, base, target, n);
        return;
    }
    // Written into its own input: day by day, each base read after the days before it are written.
    for (std::ptrdiff_t j = 0; j < n; ++j) {
        const double b = base[j];
        if (b != 0)
            target[j] = 100 * (current[j] - b) / b;
        else
            target[j] = 100 * (current[j] - b);
    }
}

void movingAverageSimple(int timeSpan, int lastIndex, std::span<double> out, std::span<const double> in,
                         double factor) {
    const int t = timeSpan;
    const int last = std::min(lastIndex, lastValid(out, in));
    if (t <= 0 || t > last) {
        std::fill(out.begin(), out.end(), 0.0);
        return;
    }
    // Every index is 0 afterwards except the averages: only those outside t..last are erased.
    std::fill(out.begin(), out.begin() + t, 0.0);
    inVectorForm<&sumPortable, &sumAvx2, &sumAvx512>(activeKernelVersion(), in.data(), out.data(), t, last, t,
                                                     factor);
    std::fill(out.begin() + last + 1, out.end(), 0.0);
}

void movingAverageSimpleDays(int timeSpan, int lastIndex, std::span<double> out, std::span<const double> in,
                             double factor) {
    if (lastIndex < 0 || out.empty()) return;
    const auto written = static_cast<std::size_t>(std::min<long long>(lastIndex, lastValid(out))) + 1;
    const int t = timeSpan;
    const int last = std::min(lastIndex, lastValid(out, in));
    if (t <= 0 || t > last) {
        std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(written), 0.0);
        return;
    }
    std::fill(out.begin(), out.begin() + t, 0.0);
    inVectorForm<&sumPortable, &sumAvx2, &sumAvx512>(activeKernelVersion(), in.data(), out.data(), t, last, t,
                                                     factor);
    std::fill(out.begin() + last + 1, out.begin() + static_cast<std::ptrdiff_t>(written), 0.0);
}

int exponentialStartDays(double timeSpan, int last) {
    // A span that is no number compares false: no day starts from the input's day 1.
    if (timeSpan >= last) return last;
    return timeSpan >= 1 ? static_cast<int>(timeSpan) : 0;
}

SeriesStatus exponentialMovingAverage(std::span<const double> in, double timeSpan, std::span<double> out,
                                      int lastIndex) {
    const double divisor = timeSpan + 1;
    if (divisor == 0) return SeriesStatus::Failed;
    const double alpha = 2 / divisor;
    const int last = std::min(lastIndex, lastValid(out, in));
    if (last < 1) return SeriesStatus::Ok;
    // Days 1..k (x <= T) each start from in(1).
    const int k = exponentialStartDays(timeSpan, last);
    for (int x = 1; x <= k; ++x) {
        const double base = in[1]; // read each day: out may be in
        out[x] = base + (in[x] - base) * alpha;
    }
    // From k + 1 on the average runs from its own previous day, kept in a register.
    const double* source = in.data();
    double* target = out.data();
    double previous = target[k];
    for (int x = k + 1; x <= last; ++x) {
        previous = previous + (source[x] - previous) * alpha;
        target[x] = previous;
    }
    return SeriesStatus::Ok;
}

void differenceInProcentArray(std::span<double> out, std::span<const double> q, std::span<const double> r,
                              int lastIndex) {
    std::fill(out.begin(), out.end(), 0.0);
    const int last = std::min(lastIndex, lastValid(out, q, r));
    for (int x = 1; x <= last; ++x) {
        if (r[x] != 0) out[x] = (q[x] - r[x]) / (r[x] / 100);
    }
}

void smoothFunction(int from, int to, std::span<const double> in, std::span<double> out) {
    const int first = std::max(from, 3);
    const int last = std::min(to, lastValid(out, in));
    if (first > last) return;
    const std::ptrdiff_t n = last - first + 1;
    const double* source = in.data() + first;
    double* target = out.data() + first;
    if (disjoint(target, n, source - 3, n + 3)) {
        inVectorForm<&smoothPortable, &smoothAvx2, &smoothAvx512>(activeKernelVersion(), source, target, n);
        return;
    }
    if (target == source) {
        // In place: a stretch of the unchanged input is copied aside before its days are written,
        // the three days before it kept from the stretch before.
        constexpr std::ptrdiff_t kStretch = 512;
        std::array<double, kStretch + 3> kept;
        std::copy(source - 3, source, kept.begin());
        for (std::ptrdiff_t j = 0; j < n; j += kStretch) {
            const std::ptrdiff_t m = std::min(kStretch, n - j);
            std::copy(source + j, source + j + m, kept.begin() + 3);
            inVectorForm<&smoothPortable, &smoothAvx2, &smoothAvx512>(activeKernelVersion(), kept.data() + 3,
                                                                      target + j, m);
            std::copy(kept.begin() + m, kept.begin() + m + 3, kept.begin());
        }
        return;
    }
    // The three older inputs ride along in registers, read before out(first) is written.
    double older3 = source[-3];
    double older2 = source[-2];
    double older1 = source[-1];
    for (std::ptrdiff_t j = 0; j < n; ++j) {
        const double current = source[j];
        target[j] = (current + 2 * older1 + 2 * older2 + older3) / 6;
        older3 = older2;
        older2 = older1;
        older1 = current;
    }
}

double randomValueInRange(double high, double low, int decimals, double r) {
    return vb::roundHalfEven(low + r * (high - low + 1), decimals);
}

std::vector<KernelVersion> supportedKernelVersions() {
    std::vector<KernelVersion> versions;
    for (KernelVersion v : {KernelVersion::Portable, KernelVersion::Avx2, KernelVersion::Avx512})
        if (processorRuns(v)) versions.push_back(v);
    return versions;
}

KernelVersion activeKernelVersion() {
    return activeVersion().load(std::memory_order_relaxed);
}

bool selectKernelVersion(KernelVersion version) {
    if (!processorRuns(version)) return false;
    activeVersion().store(version, std::memory_order_relaxed);
    return true;
}

PricesInProcentReport pricesInProcent(std::span<double> openK, std::span<double> highK,
                                      std::span<double> lowK, std::span<double> closeK,
                                      std::span<double> typicalPriceK, int lastIndex) {
    const std::array<std::span<double>, 5> prices{openK, highK, lowK, closeK, typicalPriceK};
    std::array<double, 5> highest{};
    std::array<double, 5> lowest{};
    for (std::size_t s = 0; s < prices.size(); ++s) {
        int at = 0;
        highestLowestValueSearch(highest[s], at, 1, lastIndex, prices[s], -1);
        highestLowestValueSearch(lowest[s], at, 1, lastIndex, prices[s], 0);
    }
    PricesInProcentReport report;
    for (std::size_t s = 0; s < prices.size(); ++s) {
        const double onePercent = (highest[s] - lowest[s]) / 100;
        if (onePercent == 0) {
            report.flatSeries |= 1u << s;
            continue;
        }
        std::span<double> v = prices[s];
        const int last = std::min(lastIndex, lastValid(v));
        for (int x = 1; x <= last; ++x)
            v[x] = (v[x] - lowest[s]) / onePercent;
    }
    return report;
}

} // namespace series

PELMORA_UNFUSED_ARITHMETIC_END
