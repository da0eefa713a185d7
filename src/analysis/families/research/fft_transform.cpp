#include "analysis/families/research/fft_transform.h"
#include "platform/unfused_arithmetic.h"
// Up to the end of this file, every multiply and add rounds on its own.
PELMORA_UNFUSED_ARITHMETIC_BEGIN

#include "analysis/families/research/cycle_phase.h"
#include "analysis/run/vector_forms.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace families {

namespace {

// Transforms up to 2^14 points (the channel's longest) of sign -1 or +1 take their twiddle factors
// and bit-reversal order from tables made once; the others work them out per call the same way.
constexpr int kTabledExponent = 14;
constexpr int kLargestExponent = 30;

// The factors U of the butterflies m = 1..LE2 of stage L in out[0..LE2 - 1]: U starts at 1 and
// advances by one rotation W per m.
void stageTwiddles(int L, int sign, double* re, double* im) {
    const double pi = cycles::piValue();
    const int64_t LE = int64_t(1) << L;
    const int64_t LE2 = LE / 2;
    const double wr = std::cos(pi / double(LE2));
    const double wi = sign * std::sin(pi / double(LE2));
    double ur = 1, ui = 0;
    for (int64_t m = 0; m < LE2; ++m) {
        re[m] = ur;
        im[m] = ui;
        const double next = ur * wr - ui * wi;
        ui = ur * wi + ui * wr;
        ur = next;
    }
}

// The source of every element after the bit-reversal order of 2^p points, 0-based: the index walk
// exchanges elements i and j (1-based) whenever i < j, so element i - 1 comes from j - 1.
void bitReversalSources(int64_t N, uint32_t* from) {
    for (int64_t i = 0; i < N; ++i)
        from[i] = uint32_t(i);
    int64_t j = 1;
    for (int64_t i = 1; i <= N - 1; ++i) {
        if (i < j) std::swap(from[i - 1], from[j - 1]);
        int64_t k = N / 2;
        while (k < j && k > 0) {
            j = j - k;
            k = k / 2;
        }
        j = j + k;
    }
}

// The factors of two stages L, L + 1 done in one pass (half span H of stage L) in the order that
// pass reads them: per group of 8 butterflies m, the 8 factors m of stage L (real, imaginary), the 8
// factors m of stage L + 1 and the 8 factors H + m of stage L + 1. One stream instead of six keeps
// the factors from crowding the data out of the cache (all their offsets are powers of two apart).
constexpr int64_t kPairGroup = 8;
constexpr int64_t pairFactorsSize(int64_t H) {
    return (H + kPairGroup - 1) / kPairGroup * 6 * kPairGroup;
}
void pairFactors(int64_t H, const double* u1r, const double* u1i, const double* u2r, const double* u2i,
                 double* out) {
    for (int64_t m = 0; m < H; ++m) {
        double* g = out + m / kPairGroup * 6 * kPairGroup + m % kPairGroup;
        g[0] = u1r[m];
        g[kPairGroup] = u1i[m];
        g[2 * kPairGroup] = u2r[m];
        g[3 * kPairGroup] = u2i[m];
        g[4 * kPairGroup] = u2r[H + m];
        g[5 * kPairGroup] = u2i[H + m];
    }
}

struct Tables {
    // Stage L's factors for sign -1 (index 0) and +1 (index 1) from offset 2^(L - 1) on.
    std::array<std::vector<double>, 2> re, im;
    // The factors of stages L and L + 1 together from offset pairFrom[L] on.
    std::array<std::vector<double>, 2> pairs;
    std::array<size_t, kTabledExponent + 1> pairFrom{};
    // The sources of the bit-reversal order of 2^p points from offset 2^p on.
    std::vector<uint32_t> sources;

    Tables() {
        for (int s = 0; s < 2; ++s) {
            re[size_t(s)].assign(size_t(1) << kTabledExponent, 0.0);
            im[size_t(s)].assign(size_t(1) << kTabledExponent, 0.0);
            for (int L = 1; L <= kTabledExponent; ++L) {
                const size_t at = size_t(1) << (L - 1);
                stageTwiddles(L, s == 0 ? -1 : 1, re[size_t(s)].data() + at, im[size_t(s)].data() + at);
            }
        }
        for (int L = 1; L < kTabledExponent; ++L)
            pairFrom[size_t(L) + 1] = pairFrom[size_t(L)] + size_t(pairFactorsSize(int64_t(1) << (L - 1)));
        for (int s = 0; s < 2; ++s) {
            pairs[size_t(s)].assign(pairFrom[kTabledExponent], 0.0);
            for (int L = 1; L < kTabledExponent; ++L) {
                const size_t H = size_t(1) << (L - 1);
                pairFactors(int64_t(H), re[size_t(s)].data() + H, im[size_t(s)].data() + H,
                            re[size_t(s)].data() + 2 * H, im[size_t(s)].data() + 2 * H,
                            pairs[size_t(s)].data() + pairFrom[size_t(L)]);
            }
        }
        sources.assign(size_t(2) << kTabledExponent, 0);
        for (int p = 0; p <= kTabledExponent; ++p)
            bitReversalSources(int64_t(1) << p, sources.data() + (size_t(1) << p));
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

// Room between the parts of the input copied aside: whole cache lines, so that parts a power of
// two apart in the transform do not share the same few sets of the first-level cache.
constexpr int64_t kAsidePad = 8;
constexpr int64_t kAsideParts = 16; // at most 2W parts

// What one transform works from: room for its input copied aside (the bit-reversal order reads
// it), the sources of that order and the factors of every stage.
struct Plan {
    double* aside; // 2 x (N + kAsideParts x kAsidePad) elements
    const uint32_t* sources;
    std::array<const double*, kLargestExponent + 1> uRe, uIm;
    std::array<const double*, kLargestExponent + 1> pairs; // stages L and L + 1 as pairFactors lays them out
    double scale;
};

// W doubles in one vector register; the operators work lane by lane.
template <int W> struct Lanes { typedef double V __attribute__((vector_size(W * sizeof(double)))); };

template <int W> [[gnu::always_inline]] inline void load(typename Lanes<W>::V& v, const double* p) {
    std::memcpy(&v, p, sizeof v);
}
template <int W> [[gnu::always_inline]] inline void store(double* p, const typename Lanes<W>::V& v) {
    std::memcpy(p, &v, sizeof v);
}

// One butterfly per lane: T = U x B, B = A - T, A = A + T.
template <typename V>
[[gnu::always_inline]] inline void butterfly(V& ar, V& ai, V& br, V& bi, const V& ur, const V& ui) {
    const V tr = ur * br - ui * bi;
    const V ti = ur * bi + ui * br;
    br = ar - tr;
    bi = ai - ti;
    ar = ar + tr;
    ai = ai + ti;
}

// Every given vector multiplied by s, lane by lane.
template <typename V, typename... Vs> [[gnu::always_inline]] inline void scaleAll(const V& s, Vs&... v) {
    ((v = v * s), ...);
}

// Masks for one step of transposing W rows of W lanes: rows r and r + 2^T (bit T of r clear)
// exchange the lanes whose bit T differs from the row's.
template <int W, int T> constexpr std::array<long long, 2 * W> transposeLanes() {
    std::array<long long, 2 * W> m{};
    for (int c = 0; c < W; ++c) {
        const bool set = (c >> T) & 1;
        m[size_t(c)] = set ? W + (c ^ (1 << T)) : c;
        m[size_t(W + c)] = set ? W + c : (c | (1 << T));
    }
    return m;
}
template <int W, int T, size_t... Is>
[[gnu::always_inline]] inline void transposeStep(typename Lanes<W>::V* rows, std::index_sequence<Is...>) {
    using V = typename Lanes<W>::V;
    constexpr std::array<long long, 2 * W> lanes = transposeLanes<W, T>();
    for (int r = 0; r < W; ++r) {
        if ((r >> T) & 1) continue;
        const V a = rows[r], b = rows[r | (1 << T)];
        rows[r] = __builtin_shufflevector(a, b, lanes[Is]...);
        rows[r | (1 << T)] = __builtin_shufflevector(a, b, lanes[W + Is]...);
    }
}
// Row r of W rows becomes lane r of every row.
template <int W> [[gnu::always_inline]] inline void transpose(typename Lanes<W>::V* rows) {
    constexpr auto lanes = std::make_index_sequence<W>();
    transposeStep<W, 0>(rows, lanes);
    if constexpr (W > 2) transposeStep<W, 1>(rows, lanes);
    if constexpr (W > 4) transposeStep<W, 2>(rows, lanes);
}

// l with its lowest `bits` bits in reverse order.
constexpr int reversedBits(int l, int bits) {
    int r = 0;
    for (int b = 0; b < bits; ++b)
        r |= ((l >> b) & 1) << (bits - 1 - b);
    return r;
}

// The elements put in bit-reversed order and the stages 1..log2(2W) (every block of those lies in
// one chunk of 2W consecutive elements), for N >= 2W x W. Reversing the bits of an element's place
// sends its lowest log2(2W) bits to the top: the chunk at place sources[b] (b < S = N / 2W) holds
// the inputs b + reversed(l) x S, l = 0..2W - 1. So row l of W consecutive inputs from
// b0 + reversed(l) x S on (copied aside first) holds element l of the chunks of b0..b0 + W - 1,
// one chunk per lane: the butterflies of these stages join whole rows, W chunks side by side, and
// the rows transposed are the chunks.
template <int W>
[[gnu::always_inline]] inline void firstStages(double* xr, double* xi, int64_t N, const Plan& plan) {
    using V = typename Lanes<W>::V;
    constexpr int kBits = W == 2 ? 2 : W == 4 ? 3 : 4; // log2(2W)
    const int64_t S = N / (2 * W);
    // The input aside in 2W parts of S elements (the rows' starting places), kAsidePad apart.
    const int64_t stride = S + kAsidePad;
    double* inRe = plan.aside;
    double* inIm = plan.aside + 2 * W * stride;
    for (int k = 0; k < 2 * W; ++k) {
        std::memcpy(inRe + k * stride, xr + k * S, size_t(S) * sizeof(double));
        std::memcpy(inIm + k * stride, xi + k * S, size_t(S) * sizeof(double));
    }
    for (int64_t b0 = 0; b0 < S; b0 += W) {
        V re[2 * W], im[2 * W];
#pragma GCC unroll 16
        for (int l = 0; l < 2 * W; ++l) {
            load<W>(re[l], inRe + b0 + reversedBits(l, kBits) * stride);
            load<W>(im[l], inIm + b0 + reversedBits(l, kBits) * stride);
        }
#pragma GCC unroll 4
        for (int L = 1; L <= kBits; ++L) {
            const int H = 1 << (L - 1);
#pragma GCC unroll 16
            for (int k = 0; k < W; ++k) {
                const int m = k % H, a = k / H * 2 * H + m;
                const V ur = V{} + plan.uRe[L][m], ui = V{} + plan.uIm[L][m];
                butterfly(re[a], im[a], re[a + H], im[a + H], ur, ui);
            }
        }
        transpose<W>(re);
        transpose<W>(re + W);
        transpose<W>(im);
        transpose<W>(im + W);
#pragma GCC unroll 8
        for (int c = 0; c < W; ++c) {
            const int64_t q = plan.sources[b0 + c];
            store<W>(xr + q, re[c]);
            store<W>(xr + q + W, re[W + c]);
            store<W>(xi + q, im[c]);
            store<W>(xi + q + W, im[W + c]);
        }
    }
}

// Stage L (half span H >= W) alone, the butterflies m of a block side by side; scaled as well when
// it is the last stage.
template <int W, bool Last>
[[gnu::always_inline]] inline void oneStage(double* xr, double* xi, int64_t N, int L, const Plan& plan) {
    using V = typename Lanes<W>::V;
    const int64_t H = int64_t(1) << (L - 1);
    const V scale = V{} + plan.scale;
    for (int64_t block = 0; block < N; block += 2 * H) {
        double* ar = xr + block;
        double* ai = xi + block;
        double* br = ar + H;
        double* bi = ai + H;
        for (int64_t m = 0; m < H; m += W) {
            V var, vai, vbr, vbi, ur, ui;
            load<W>(var, ar + m);
            load<W>(vai, ai + m);
            load<W>(vbr, br + m);
            load<W>(vbi, bi + m);
            load<W>(ur, plan.uRe[L] + m);
            load<W>(ui, plan.uIm[L] + m);
            butterfly(var, vai, vbr, vbi, ur, ui);
            if constexpr (Last) scaleAll(scale, var, vai, vbr, vbi);
            store<W>(ar + m, var);
            store<W>(ai + m, vai);
            store<W>(br + m, vbr);
            store<W>(bi + m, vbi);
        }
    }
}

// Stages L and L + 1 (half span H >= W) in one pass: the four quarters of a block of 4H elements
// first go through stage L (quarters 0 with 1 and 2 with 3, factor m), then through stage L + 1
// (quarters 0 with 2, factor m, and 1 with 3, factor H + m): every element meets its two
// butterflies in the order of the stages. Scaled as well when L + 1 is the last stage.
template <int W, bool Last>
[[gnu::always_inline]] inline void twoStages(double* xr, double* xi, int64_t N, int L, const Plan& plan) {
    using V = typename Lanes<W>::V;
    const int64_t H = int64_t(1) << (L - 1);
    const double* factors = plan.pairs[L];
    const V scale = V{} + plan.scale;
    for (int64_t block = 0; block < N; block += 4 * H) {
        double* r = xr + block;
        double* i = xi + block;
        for (int64_t m = 0; m < H; m += W) {
            const double* u = factors + m / kPairGroup * 6 * kPairGroup + m % kPairGroup;
            V r0, r1, r2, r3, i0, i1, i2, i3, ur, ui;
            load<W>(r0, r + m);
            load<W>(r1, r + H + m);
            load<W>(r2, r + 2 * H + m);
            load<W>(r3, r + 3 * H + m);
            load<W>(i0, i + m);
            load<W>(i1, i + H + m);
            load<W>(i2, i + 2 * H + m);
            load<W>(i3, i + 3 * H + m);
            load<W>(ur, u);
            load<W>(ui, u + kPairGroup);
            butterfly(r0, i0, r1, i1, ur, ui);
            butterfly(r2, i2, r3, i3, ur, ui);
            load<W>(ur, u + 2 * kPairGroup);
            load<W>(ui, u + 3 * kPairGroup);
            butterfly(r0, i0, r2, i2, ur, ui);
            load<W>(ur, u + 4 * kPairGroup);
            load<W>(ui, u + 5 * kPairGroup);
            butterfly(r1, i1, r3, i3, ur, ui);
            if constexpr (Last) scaleAll(scale, r0, r1, r2, r3, i0, i1, i2, i3);
            store<W>(r + m, r0);
            store<W>(r + H + m, r1);
            store<W>(r + 2 * H + m, r2);
            store<W>(r + 3 * H + m, r3);
            store<W>(i + m, i0);
            store<W>(i + H + m, i1);
            store<W>(i + 2 * H + m, i2);
            store<W>(i + 3 * H + m, i3);
        }
    }
}

// The whole transform of elements 0..2^p - 1 one butterfly at a time (transforms of fewer than
// 2W x W points, too short for the rows of firstStages).
void scalarTransform(double* xr, double* xi, int p, const Plan& plan) {
    const int64_t N = int64_t(1) << p;
    std::memcpy(plan.aside, xr, size_t(N) * sizeof(double));
    std::memcpy(plan.aside + N, xi, size_t(N) * sizeof(double));
    for (int64_t q = 0; q < N; ++q) {
        xr[q] = plan.aside[plan.sources[q]];
        xi[q] = plan.aside[N + plan.sources[q]];
    }
    for (int L = 1; L <= p; ++L) {
        const int64_t H = int64_t(1) << (L - 1);
        for (int64_t block = 0; block < N; block += 2 * H)
            for (int64_t m = 0; m < H; ++m)
                butterfly(xr[block + m], xi[block + m], xr[block + H + m], xi[block + H + m], plan.uRe[L][m],
                          plan.uIm[L][m]);
    }
    for (int64_t q = 0; q < N; ++q) {
        xr[q] = xr[q] * plan.scale;
        xi[q] = xi[q] * plan.scale;
    }
}

// Stages `from`..`to` (half span W or more) of the N elements, two at a time; the last pass scales
// as well when `last`.
template <int W>
[[gnu::always_inline]] inline void laterStages(double* xr, double* xi, int64_t N, int from, int to, bool last,
                                               const Plan& plan) {
    int L = from;
    for (; L + 1 < to; L += 2)
        twoStages<W, false>(xr, xi, N, L, plan);
    if (L + 1 == to) {
        if (last)
            twoStages<W, true>(xr, xi, N, L, plan);
        else
            twoStages<W, false>(xr, xi, N, L, plan);
    } else if (L == to) {
        if (last)
            oneStage<W, true>(xr, xi, N, L, plan);
        else
            oneStage<W, false>(xr, xi, N, L, plan);
    }
}

// Stages up to this span work block by block, each block staying in the first-level cache while
// it goes through them; only the longer stages pass over the whole transform.
constexpr int kBlockExponent = 10; // 1024 points, 16 KB of real and imaginary parts

// The transform of elements 0..2^p - 1 with W lanes: the first stages together, then the rest two
// at a time (block by block as far as the blocks reach), the scaling folded into the last pass.
// Every butterfly of a stage reads only what the stages before left in its own block, so working
// the blocks one after the other gives each butterfly the operands of the stage-by-stage order.
template <int W>
[[gnu::always_inline]] inline void transform(double* xr, double* xi, int p, const Plan& plan) {
    constexpr int kFirst = W == 2 ? 2 : W == 4 ? 3 : 4; // stages done by firstStages
    const int64_t N = int64_t(1) << p;
    if (N < 2 * W * W) return scalarTransform(xr, xi, p, plan);
    firstStages<W>(xr, xi, N, plan); // N >= 2W x W: more stages follow
    if (p <= kBlockExponent) return laterStages<W>(xr, xi, N, kFirst + 1, p, true, plan);
    const int64_t block = int64_t(1) << kBlockExponent;
    for (int64_t b = 0; b < N; b += block)
        laterStages<W>(xr + b, xi + b, block, kFirst + 1, kBlockExponent, false, plan);
    laterStages<W>(xr, xi, N, kBlockExponent + 1, p, true, plan);
}

// Two-lane vectors are in every x86-64 processor; elsewhere the compiler spells them out.
void transformPortable(double* xr, double* xi, int p, const Plan& plan) {
    transform<2>(xr, xi, p, plan);
}
[[gnu::target("avx2")]] void transformAvx2(double* xr, double* xi, int p, const Plan& plan) {
    transform<4>(xr, xi, p, plan);
}
[[gnu::target("avx512f")]] void transformAvx512(double* xr, double* xi, int p, const Plan& plan) {
    transform<8>(xr, xi, p, plan);
}

} // namespace

void FFT(std::span<double> RealPart, std::span<double> ImaginaryPart, int p, int sign) {
    std::vector<double> room;
    FFT(RealPart, ImaginaryPart, p, sign, room);
}

void FFT(std::span<double> RealPart, std::span<double> ImaginaryPart, int p, int sign,
         std::vector<double>& room) {
    if (p < 0 || p > kLargestExponent) return;
    const int64_t N = int64_t(1) << p;
    if (int64_t(RealPart.size()) <= N || int64_t(ImaginaryPart.size()) <= N) return;
    double* xr = RealPart.data() + 1; // element 1 of the transform
    double* xi = ImaginaryPart.data() + 1;

    // The input copied aside: every element the transform reads there it has copied first.
    const size_t asideSize = size_t(2 * (N + kAsideParts * kAsidePad));
    if (room.size() < asideSize) room.resize(asideSize);
    Plan plan{room.data(), nullptr, {}, {}, {}, 1 / std::sqrt(double(N))};

    // A transform longer than the tables, or of another sign, works out its order and factors here.
    std::vector<uint32_t> sources;
    std::vector<double> factors, pairs;
    if (p <= kTabledExponent && (sign == -1 || sign == 1)) {
        const Tables& t = tables();
        const size_t s = sign == -1 ? 0 : 1;
        plan.sources = t.sources.data() + N;
        for (int L = 1; L <= p; ++L) {
            plan.uRe[size_t(L)] = t.re[s].data() + (size_t(1) << (L - 1));
            plan.uIm[size_t(L)] = t.im[s].data() + (size_t(1) << (L - 1));
            if (L < p) plan.pairs[size_t(L)] = t.pairs[s].data() + t.pairFrom[size_t(L)];
        }
    } else {
        sources.resize(size_t(N));
        bitReversalSources(N, sources.data());
        plan.sources = sources.data();
        factors.resize(size_t(2 * N));
        for (int L = 1; L <= p; ++L) {
            const size_t at = size_t(1) << (L - 1);
            stageTwiddles(L, sign, factors.data() + at, factors.data() + N + at);
            plan.uRe[size_t(L)] = factors.data() + at;
            plan.uIm[size_t(L)] = factors.data() + N + at;
        }
        // Only the pairs the kernels run: from stage 3 on, the first of them at stage 3, 4 or 5.
        std::array<size_t, kLargestExponent + 1> pairFrom{};
        for (int L = 3; L < p; ++L)
            pairFrom[size_t(L) + 1] = pairFrom[size_t(L)] + size_t(pairFactorsSize(int64_t(1) << (L - 1)));
        pairs.resize(pairFrom[size_t(std::max(p, 3))]);
        for (int L = 3; L < p; ++L) {
            const size_t H = size_t(1) << (L - 1);
            pairFactors(int64_t(H), plan.uRe[size_t(L)], plan.uIm[size_t(L)], plan.uRe[size_t(L) + 1],
                        plan.uIm[size_t(L) + 1], pairs.data() + pairFrom[size_t(L)]);
            plan.pairs[size_t(L)] = pairs.data() + pairFrom[size_t(L)];
        }
    }
    // The butterflies of the series routines' version (one load per transform).
    series::inVectorForm<&transformPortable, &transformAvx2, &transformAvx512>(series::activeKernelVersion(),
                                                                               xr, xi, p, plan);
}

namespace {

// The butterflies m = 0..H - 1 of one block of stage L: A from a, B from a + H of the stage before,
// the results at the same places of this stage.
template <int W>
[[gnu::always_inline]] inline void blockButterflies(const double* pr, const double* pi, double* cr,
                                                    double* ci, int64_t H, const double* uRe,
                                                    const double* uIm) {
    using V = typename Lanes<W>::V;
    int64_t m = 0;
    for (; m + W <= H; m += W) {
        V ar, ai, br, bi, ur, ui;
        load<W>(ar, pr + m);
        load<W>(ai, pi + m);
        load<W>(br, pr + H + m);
        load<W>(bi, pi + H + m);
        load<W>(ur, uRe + m);
        load<W>(ui, uIm + m);
        butterfly(ar, ai, br, bi, ur, ui);
        store<W>(cr + m, ar);
        store<W>(ci + m, ai);
        store<W>(cr + H + m, br);
        store<W>(ci + H + m, bi);
    }
    for (; m < H; ++m) {
        double ar = pr[m], ai = pi[m], br = pr[H + m], bi = pi[H + m];
        butterfly(ar, ai, br, bi, uRe[m], uIm[m]);
        cr[m] = ar;
        ci[m] = ai;
        cr[H + m] = br;
        ci[H + m] = bi;
    }
}

// The last three stages (half spans Q, 2Q and 4Q, N = 8Q) in one pass, scaled: the elements m + kQ,
// k = 0..7, go through the butterflies of the three stages in their order, each with the factor the
// stage gives its place (u1 of the first, u2 of the second, u3 of the last stage).
template <typename V, int W>
[[gnu::always_inline]] inline void lastThree(const double* pr, const double* pi, double* xr, double* xi,
                                             int64_t Q, int64_t m, const double* u1r, const double* u1i,
                                             const double* u2r, const double* u2i, const double* u3r,
                                             const double* u3i, const V& scale) {
    const auto get = [](V& v, const double* p) {
        if constexpr (W == 1)
            v = *p;
        else
            load<W>(v, p);
    };
    const auto put = [](double* p, const V& v) {
        if constexpr (W == 1)
            *p = v;
        else
            store<W>(p, v);
    };
    V r[8], i[8], ur, ui;
    for (int k = 0; k < 8; ++k) {
        get(r[k], pr + k * Q + m);
        get(i[k], pi + k * Q + m);
    }
    get(ur, u1r + m);
    get(ui, u1i + m);
    for (int k = 0; k < 8; k += 2)
        butterfly(r[k], i[k], r[k + 1], i[k + 1], ur, ui);
    for (int k = 0; k < 2; ++k) {
        get(ur, u2r + k * Q + m);
        get(ui, u2i + k * Q + m);
        butterfly(r[k], i[k], r[k + 2], i[k + 2], ur, ui);
        butterfly(r[k + 4], i[k + 4], r[k + 6], i[k + 6], ur, ui);
    }
    for (int k = 0; k < 4; ++k) {
        get(ur, u3r + k * Q + m);
        get(ui, u3i + k * Q + m);
        butterfly(r[k], i[k], r[k + 4], i[k + 4], ur, ui);
    }
    for (int k = 0; k < 8; ++k) {
        put(xr + k * Q + m, r[k] * scale);
        put(xi + k * Q + m, i[k] * scale);
    }
}

// The blocks `blocks` (their first places) of stage L, half span H, from `pr`/`pi` to `cr`/`ci`; or,
// with no blocks, the last three stages of a transform of 8Q points from `pr`/`pi` into `cr`/`ci`.
template <int W>
[[gnu::always_inline]] inline void stageWith(const double* pr, const double* pi, double* cr, double* ci,
                                             int64_t H, const int64_t* blocks, size_t count,
                                             const double* const* factors, double scale) {
    if (blocks) {
        for (size_t b = 0; b < count; ++b) {
            const int64_t at = blocks[b];
            blockButterflies<W>(pr + at, pi + at, cr + at, ci + at, H, factors[0], factors[1]);
        }
        return;
    }
    using V = typename Lanes<W>::V;
    int64_t m = 0;
    for (; m + W <= H; m += W)
        lastThree<V, W>(pr, pi, cr, ci, H, m, factors[0], factors[1], factors[2], factors[3], factors[4],
                        factors[5], V{} + scale);
    for (; m < H; ++m)
        lastThree<double, 1>(pr, pi, cr, ci, H, m, factors[0], factors[1], factors[2], factors[3], factors[4],
                             factors[5], scale);
}

void stagePortable(const double* pr, const double* pi, double* cr, double* ci, int64_t H,
                   const int64_t* blocks, size_t count, const double* const* factors, double scale) {
    stageWith<2>(pr, pi, cr, ci, H, blocks, count, factors, scale);
}
[[gnu::target("avx2")]] void stageAvx2(const double* pr, const double* pi, double* cr, double* ci, int64_t H,
                                       const int64_t* blocks, size_t count, const double* const* factors,
                                       double scale) {
    stageWith<4>(pr, pi, cr, ci, H, blocks, count, factors, scale);
}
[[gnu::target("avx512f")]] void stageAvx512(const double* pr, const double* pi, double* cr, double* ci,
                                            int64_t H, const int64_t* blocks, size_t count,
                                            const double* const* factors, double scale) {
    stageWith<8>(pr, pi, cr, ci, H, blocks, count, factors, scale);
}

} // namespace

// The longest transform whose stages are kept (12 x 4096 points, 768 KB of real and imaginary parts);
// longer ones are worked whole.
constexpr int kKeptStagesExponent = 12;
constexpr int64_t kStagePad = 40; // 320 bytes
constexpr int kFusedStages = 3;
static_assert(kKeptStagesExponent <= kTabledExponent);

// The parts of the stages lie a stride apart that is no multiple of 4 KB: a stage reading one part
// and writing the next would otherwise find its loads and stores on the same few cache sets.
int64_t stageStride(int p) {
    return (int64_t(1) << p) + kStagePad;
}
// Real and imaginary parts of the kept stages 0 to p - 3, and room to start them on a cache line.
size_t stagesSize(int p) {
    return size_t(2 * (p - kFusedStages + 1) * stageStride(p) + 8);
}

bool InverseTransforms::keepsStages(int p) {
    return p >= kFusedStages + 1 && p <= kKeptStagesExponent;
}

void InverseTransforms::startFromZeros(int p) {
    forget();
    if (!keepsStages(p)) return;
    p_ = p;
    stages_.assign(stagesSize(p), 0.0);
}

void InverseTransforms::transform(std::span<double> RealPart, std::span<double> ImaginaryPart, int p,
                                  std::span<const int> changed, bool fresh) {
    const int64_t N = int64_t(1) << std::clamp(p, 0, kLargestExponent);
    if (!keepsStages(p) || int64_t(RealPart.size()) <= N || int64_t(ImaginaryPart.size()) <= N) {
        forget();
        return FFT(RealPart, ImaginaryPart, p, 1, room_);
    }
    // Stages 0 to p - 3 are kept; the last three are worked whole each time, in one pass.
    const int kept = p - kFusedStages;
    const int64_t stride = stageStride(p);
    if (p != p_) {
        fresh = true;
        p_ = p;
        stages_.assign(stagesSize(p), 0.0);
    }
    // From a whole cache line on (a stride is whole lines too): no vector reaches over two lines.
    double* re = stages_.data() + (-(reinterpret_cast<uintptr_t>(stages_.data()) / sizeof(double)) & 7);
    double* im = re + stride; // stage L's real parts from 2 L x stride on, its imaginary parts after them
    double* xr = RealPart.data() + 1; // element 1 of the transform
    double* xi = ImaginaryPart.data() + 1;
    const Tables& t = tables();
    const uint32_t* sources = t.sources.data() + N;
    // The bit-reversal order: element q takes input sources[q], so input e sits at place sources[e].
    if (fresh) {
        for (int64_t q = 0; q < N; ++q) {
            re[q] = xr[sources[q]];
            im[q] = xi[sources[q]];
        }
    } else {
        for (const int element : changed) {
            if (element < 1 || element > N) continue;
            const size_t q = sources[element - 1];
            re[q] = xr[element - 1];
            im[q] = xi[element - 1];
        }
    }
    const series::KernelVersion version = series::activeKernelVersion();
    const size_t s = 1; // the factors of sign +1
    const auto factorsRe = [&t](int L) { return t.re[s].data() + (size_t(1) << (L - 1)); };
    const auto factorsIm = [&t](int L) { return t.im[s].data() + (size_t(1) << (L - 1)); };
    for (int L = 1; L <= kept; ++L) {
        const int64_t H = int64_t(1) << (L - 1);
        const int64_t width = 2 * H;
        // The blocks a changed input reaches at this stage, each once (they are few, and the blocks of
        // a stage do not depend on each other: any order will do).
        blocks_.clear();
        if (fresh) {
            for (int64_t at = 0; at < N; at += width)
                blocks_.push_back(at);
        } else {
            for (const int element : changed) {
                if (element < 1 || element > N) continue;
                const int64_t at = int64_t(sources[element - 1]) / width * width;
                if (std::find(blocks_.begin(), blocks_.end(), at) == blocks_.end()) blocks_.push_back(at);
            }
        }
        const double* const factors[2] = {factorsRe(L), factorsIm(L)};
        series::inVectorForm<&stagePortable, &stageAvx2, &stageAvx512>(
            version, re + 2 * (L - 1) * stride, im + 2 * (L - 1) * stride, re + 2 * L * stride,
            im + 2 * L * stride, H, blocks_.data(), blocks_.size(), factors, 0.0);
    }
    const double* const factors[6] = {factorsRe(kept + 1), factorsIm(kept + 1), factorsRe(kept + 2),
                                      factorsIm(kept + 2), factorsRe(p),        factorsIm(p)};
    series::inVectorForm<&stagePortable, &stageAvx2, &stageAvx512>(
        version, re + 2 * kept * stride, im + 2 * kept * stride, xr, xi, N / 8, nullptr, size_t{0}, factors,
        1 / std::sqrt(double(N)));
}

} // namespace families

PELMORA_UNFUSED_ARITHMETIC_END
