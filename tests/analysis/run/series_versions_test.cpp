// The averages and the deviation in every compiled version, bit for bit against plain loops that
// add in the routines' own order, over random series of many lengths and spans.
#include "analysis/run/series_routines.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace series;

namespace {

// Arrays start filled with this before a call, so an element the routine leaves alone matches only
// if the plain loop leaves it too.
constexpr double kGarbage = -7777.25;

// ---- Plain loops, one day after the other ----

void plainSimple(int t, int lastIndex, std::vector<double>& out, const std::vector<double>& in,
                 double factor) {
    // The simple average erases the whole output first, so even t ≤ 0 leaves zeros.
    std::fill(out.begin(), out.end(), 0.0);
    if (t <= 0) return;
    // last is clamped to the shorter array's last index, so a lastIndex beyond the data computes
    // nothing past it; with empty arrays last is -1 and the loop does not run.
    const int last = std::min<int>(lastIndex, static_cast<int>(std::min(out.size(), in.size())) - 1);
    for (int x = t; x <= last; ++x) {
        // The sum starts at in[x] and adds in[x - 1] down to in[x - t + 1], keeping the rounding
        // of a newest-first sum.
        double sum = in[x];
        for (int i = 1; i < t; ++i)
            sum = sum + in[x - i];
        // factor multiplies the sum before the division by t, which can round differently from
        // factor·(sum / t).
        out[x] = factor * sum / t;
    }
}

// Unlike plainSimple, nothing is erased, so elements before t and past last keep kGarbage.
void plainWeighted(int t, std::vector<double>& out, const std::vector<double>& in, int lastIndex) {
    if (t <= 0) return;
    const int last = std::min<int>(lastIndex, static_cast<int>(std::min(out.size(), in.size())) - 1);
    double weightSum = 0;
    // The weight sum is t + (t - 1) + ... + 1, added in that order; for t = 3 it is 6.
    for (int i = 0; i < t; ++i)
        weightSum = weightSum + static_cast<double>(t - i);
    for (int x = t; x <= last; ++x) {
        double weighted = 0;
        // Weight t goes to in[x], t - 1 to in[x - 1], and so on down to weight 1 for in[x - t +
        // 1].
        for (int i = 0; i < t; ++i)
            weighted = weighted + static_cast<double>(t - i) * in[x - i];
        out[x] = weighted / weightSum;
    }
}

void plainExponential(const std::vector<double>& in, double t, std::vector<double>& out, int lastIndex) {
    // A span of -1 is the routine's Failed case, so nothing is written.
    if (t + 1 == 0) return;
    const double alpha = 2 / (t + 1);
    const int last = std::min<int>(lastIndex, static_cast<int>(std::min(out.size(), in.size())) - 1);
    for (int x = 1; x <= last; ++x) {
        // Days up to the span blend toward in[1], and later days blend from the previous output.
        // With t below 1, or t NaN, day 1 already takes out[0], which this loop never writes, so
        // the result rests on the kGarbage the caller left there.
        const double base = x <= t ? in[1] : out[x - 1];
        out[x] = base + (in[x] - base) * alpha;
    }
}

bool plainDeviation(int from, int to, const std::vector<double>& a, const std::vector<double>& b,
                    double& result, double factor) {
    // n is counted as a double by additions because it serves as a divisor.
    double n = 0, sum = 0, sumsq = 0;
    for (int i = from; i <= to; ++i) {
        const double d = a[i] - b[i];
        n = n + 1;
        sum = sum + d;
        sumsq = sumsq + d * d;
    }
    // With fewer than two values the call succeeds and result stays untouched.
    if (n < 2) return true;
    const double variance = (sumsq - sum * sum / n) / (n - 1);
    // !(variance >= 0) is true both for a negative variance and for NaN, so both fail without
    // touching result.
    if (!(variance >= 0)) return false;
    const double deviation = factor * std::sqrt(variance);
    // factor·sqrt can overflow to infinity or carry an infinity from the data; either fails.
    if (!std::isfinite(deviation)) return false;
    result = deviation;
    return true;
}

// ---- Data ----

// Prices of very different size with exact zeros, negative values and, when asked, infinities and
// values that are no number.
std::vector<double> randomSeries(std::size_t size, std::mt19937_64& rng, bool oddValues) {
    // Prices follow a random walk from 100, each step within ±1.
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> pick(0, 99);
    std::vector<double> v(size);
    double price = 100;
    for (double& x : v) {
        price += unit(rng);
        const int p = pick(rng);
        // Out of 100 picks, 3 give exact zeros, 3 small negatives and 2 values scaled by 1e12;
        // with oddValues, 1 gives infinity and 1 NaN, and without it picks 8 and 9 fall through to
        // ordinary prices.
        if (p < 3)
            x = 0;
        else if (p < 6)
            x = -price * 1e-3;
        else if (p < 8)
            x = price * 1e12;
        else if (oddValues && p < 9)
            x = std::numeric_limits<double>::infinity();
        else if (oddValues && p < 10)
            x = std::numeric_limits<double>::quiet_NaN();
        else
            x = price + unit(rng) * 1e-9;
    }
    return v;
}

// Same bits, or no number in both: which sign and payload a NaN carries out of an operation with two
// NaN operands depends on the operand order the compiler picks, in the plain loops as well.
bool same(double a, double b) {
    // Comparing bits tells 0.0 from -0.0, which == would not.
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) || (std::isnan(a) && std::isnan(b));
}

// The index of the first element that differs, -1 when every element agrees.
long firstDifference(const std::vector<double>& a, const std::vector<double>& b) {
    // A size mismatch counts as a difference at index 0.
    if (a.size() != b.size()) return 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i])) return static_cast<long>(i);
    return -1;
}

std::string name(KernelVersion v) {
    switch (v) {
    case KernelVersion::Portable:
        return "portable";
    case KernelVersion::Avx2:
        return "AVX2";
    case KernelVersion::Avx512:
        return "AVX-512";
    }
    // Reached only for a value outside the three named versions.
    return "?";
}

// Runs `body` once per version this processor runs, then restores the version in use.
template <typename Body> void forEveryVersion(Body body) {
    // The version in use before the loop is restored after it, so later tests run with it.
    const KernelVersion kept = activeKernelVersion();
    for (KernelVersion v : supportedKernelVersions()) {
        // Each listed version must be selectable and then be reported as active.
        ASSERT_TRUE(selectKernelVersion(v));
        ASSERT_EQ(activeKernelVersion(), v);
        body(v);
    }
    selectKernelVersion(kept);
}

struct Shape {
    int length; // periods 1..length; the arrays hold index 0..length
    int span;
    int lastFrom; // lastIndex = length + lastFrom
};

// 18 lengths × 15 spans × 4 last-index offsets give 1080 shapes, built anew for each version.
std::vector<Shape> shapes() {
    std::vector<Shape> s;
    // The lengths sit around multiples of 8, 16, 32 and 64, so both whole blocks and leftover
    // tails occur.
    for (int length : {0, 1, 2, 3, 5, 8, 9, 16, 17, 31, 32, 33, 63, 64, 65, 100, 257, 1000}) {
        // Spans cover negative and zero values, small values and the lengths either side of the
        // series length, and some repeat for short lengths; lastFrom 0 ends at the last period, -1
        // and -7 end before it, and 5 reaches past the arrays.
        for (int span : {-3, 0, 1, 2, 3, 4, 7, 8, 9, 20, 33, length - 1, length, length + 1, length + 40})
            for (int lastFrom : {0, -1, -7, 5})
                s.push_back({length, span, lastFrom});
    }
    return s;
}

std::string describe(KernelVersion v, const Shape& s, bool odd) {
    return name(v) + ": length " + std::to_string(s.length) + ", span " + std::to_string(s.span) +
           ", last index " + std::to_string(s.length + s.lastFrom) + (odd ? ", with inf and NaN" : "");
}

} // namespace

// Portable must be listed first and the active version must be among those listed; the other tests
// loop over this list.
TEST(SeriesVersions, TheProcessorRunsThePortableVersionAndOneIsActive) {
    const std::vector<KernelVersion> versions = supportedKernelVersions();
    ASSERT_FALSE(versions.empty());
    EXPECT_EQ(versions.front(), KernelVersion::Portable);
    bool activeListed = false;
    for (KernelVersion v : versions)
        activeListed = activeListed || v == activeKernelVersion();
    EXPECT_TRUE(activeListed);
}

TEST(SeriesVersions, SimpleAverageGivesThePlainLoopsBitsInEveryVersion) {
    // The fixed seed draws the same series on every run; the series differ between versions
    // because the engine keeps advancing.
    std::mt19937_64 rng(11);
    forEveryVersion([&](KernelVersion v) {
        for (const Shape& s : shapes()) {
            for (bool odd : {false, true}) {
                // One element more than length leaves room for index 0.
                const auto in = randomSeries(static_cast<std::size_t>(s.length) + 1, rng, odd);
                const int lastIndex = s.length + s.lastFrom;
                for (double factor : {1.0, 0.37}) {
                    // Both arrays start as kGarbage, so an element that one side writes and the
                    // other leaves shows up as a difference.
                    std::vector<double> expected(in.size(), kGarbage);
                    plainSimple(s.span, lastIndex, expected, in, factor);
                    std::vector<double> out(in.size(), kGarbage);
                    movingAverageSimple(s.span, lastIndex, out, in, factor);
                    ASSERT_EQ(firstDifference(out, expected), -1) << describe(v, s, odd);

                    // The days form writes 0..lastIndex as the erasing form does and leaves the rest.
                    std::vector<double> days(in.size(), kGarbage);
                    movingAverageSimpleDays(s.span, lastIndex, days, in, factor);
                    // Indexes past lastIndex go back to kGarbage in the expected array;
                    // std::max(x, 0) keeps a negative lastIndex + 1, as with length 0 and offset
                    // -7, from indexing before the array, and resets index 0 instead.
                    for (int x = lastIndex + 1; x <= s.length; ++x)
                        expected[static_cast<std::size_t>(std::max(x, 0))] = kGarbage;
                    ASSERT_EQ(firstDifference(days, expected), -1) << "days form, " << describe(v, s, odd);
                }
            }
        }
    });
}

TEST(SeriesVersions, SimpleAverageIntoALongerArrayErasesBeyondTheData) {
    std::mt19937_64 rng(12);
    forEveryVersion([&](KernelVersion v) {
        // in holds 101 elements while the outputs hold 300.
        const auto in = randomSeries(101, rng, false);
        for (int lastIndex : {100, 150, 1000}) {
            std::vector<double> expected(300, kGarbage);
            // plainSimple clamps to the shorter array, index 100, and zeroes all 300 elements, so
            // lastIndex 150 and 1000 compute no more days than 100 does.
            plainSimple(9, lastIndex, expected, in, 1);
            std::vector<double> out(300, kGarbage);
            movingAverageSimple(9, lastIndex, out, in, 1);
            EXPECT_EQ(firstDifference(out, expected), -1) << name(v) << " last index " << lastIndex;

            std::vector<double> days(300, kGarbage);
            movingAverageSimpleDays(9, lastIndex, days, in, 1);
            // The days form leaves elements past lastIndex as they were, up to 299 for lastIndex
            // 100 and 150; for 1000 none are left.
            for (int x = lastIndex + 1; x < 300; ++x)
                expected[static_cast<std::size_t>(x)] = kGarbage;
            EXPECT_EQ(firstDifference(days, expected), -1) << "days form, " << name(v) << " " << lastIndex;
        }
    });
}

TEST(SeriesVersions, WeightedAverageGivesThePlainLoopsBitsInEveryVersion) {
    std::mt19937_64 rng(21);
    forEveryVersion([&](KernelVersion v) {
        for (const Shape& s : shapes()) {
            for (bool odd : {false, true}) {
                const auto in = randomSeries(static_cast<std::size_t>(s.length) + 1, rng, odd);
                const int lastIndex = s.length + s.lastFrom;
                std::vector<double> expected(in.size(), kGarbage);
                plainWeighted(s.span, expected, in, lastIndex);
                std::vector<double> out(in.size(), kGarbage);
                const SeriesStatus status = movingAverageWeighted(s.span, out, in, lastIndex);
                ASSERT_EQ(firstDifference(out, expected), -1) << describe(v, s, odd);
                // Failed for t ≤ 0, or when lastIndex lies past the arrays and is at least the
                // span. For example, length 5, offset 5 and span 9 give lastIndex 10 and fail
                // though no day fits the data, while span 20 does not fail.
                const bool fails = s.span <= 0 || (lastIndex > s.length && lastIndex >= s.span);
                EXPECT_EQ(status, fails ? SeriesStatus::Failed : SeriesStatus::Ok) << describe(v, s, odd);
            }
        }
    });
}

TEST(SeriesVersions, ExponentialAverageGivesThePlainRecurrencesBits) {
    std::mt19937_64 rng(31);
    // Spans include fractions, values below 1, a huge span, infinity and NaN, and -1 is left out
    // because it fails. Infinity gives alpha 0, and NaN makes x <= t false for every day.
    const double spans[] = {-3,
                            -0.5,
                            0,
                            0.5,
                            1,
                            2,
                            2.5,
                            3,
                            9,
                            20,
                            999,
                            1e300,
                            std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    forEveryVersion([&](KernelVersion v) {
        for (int length : {0, 1, 2, 3, 10, 33, 500}) {
            for (bool odd : {false, true}) {
                const auto in = randomSeries(static_cast<std::size_t>(length) + 1, rng, odd);
                for (double span : spans) {
                    // lastIndex falls at the end, two before it, or three past the arrays.
                    for (int lastIndex : {length, length - 2, length + 3}) {
                        std::vector<double> expected(in.size(), kGarbage);
                        plainExponential(in, span, expected, lastIndex);
                        std::vector<double> out(in.size(), kGarbage);
                        ASSERT_EQ(exponentialMovingAverage(in, span, out, lastIndex), SeriesStatus::Ok);
                        const long at = firstDifference(out, expected);
                        // The message prints the differing element's bits in hex with the expected
                        // day before it and the input, enough to redo one step of the recurrence
                        // by hand; std::max keeps at - 1 from going below 0 when index 0 differs.
                        ASSERT_EQ(at, -1)
                            << name(v) << " length " << length << " span " << span << " last " << lastIndex
                            << std::hex << " got " << std::bit_cast<uint64_t>(out[std::max(at, 0L)])
                            << " want " << std::bit_cast<uint64_t>(expected[std::max(at, 0L)]) << " before "
                            << std::bit_cast<uint64_t>(expected[std::max(at - 1, 0L)]) << " in "
                            << std::bit_cast<uint64_t>(in[std::max(at, 0L)]);
                    }
                }
                // One array as both input and output, as a caller smoothing in place would pass it.
                std::vector<double> expected = in;
                // With one vector passed both ways, plainExponential reads in[x] before writing it
                // and out[x - 1] after writing it, so each day uses its own original value and the
                // previous result.
                plainExponential(expected, 4, expected, length);
                std::vector<double> inPlace = in;
                ASSERT_EQ(exponentialMovingAverage(inPlace, 4, inPlace, length), SeriesStatus::Ok);
                EXPECT_EQ(firstDifference(inPlace, expected), -1)
                    << name(v) << " in place, length " << length;
            }
        }
    });
}

TEST(SeriesVersions, StandardDeviationGivesThePlainLoopsBits) {
    std::mt19937_64 rng(41);
    forEveryVersion([&](KernelVersion v) {
        for (int length : {0, 1, 2, 3, 17, 64, 1000}) {
            for (bool odd : {false, true}) {
                const auto a = randomSeries(static_cast<std::size_t>(length) + 1, rng, odd);
                const auto b = randomSeries(static_cast<std::size_t>(length) + 1, rng, false);
                // from 0 includes index 0, to 2 lies past the arrays for lengths 0 and 1, and from
                // 3 to 2 is an empty range that succeeds.
                for (int from : {0, 1, 3}) {
                    for (int to : {length, length - 1, 2}) {
                        double expected = kGarbage, result = kGarbage;
                        // A range reaching past the arrays fails before anything is read.
                        const bool outside = from <= to && to > length;
                        // && skips plainDeviation for an outside range, which would read past a
                        // and b; expected then keeps kGarbage, and so must result.
                        const bool ok = !outside && plainDeviation(from, to, a, b, expected, 1.5);
                        const SeriesStatus status = standartDeviation(from, to, a, b, result, 1.5);
                        EXPECT_EQ(status, ok ? SeriesStatus::Ok : SeriesStatus::Failed);
                        // On every failure, and with fewer than two values in range, both sides
                        // stay kGarbage.
                        EXPECT_TRUE(same(result, expected))
                            << name(v) << " length " << length << " from " << from << " to " << to;
                    }
                }
            }
        }
    });
}

namespace {
void plainSearch(double& value, int& index, int from, int to, const std::vector<double>& a,
                 int searchSwitch) {
    // from is cut to 0 and to to the last index, so ranges like -2..length+3 read only real
    // elements.
    const int first = std::max(from, 0);
    const int last = std::min<int>(to, static_cast<int>(a.size()) - 1);
    // Strict > and < keep the first of equal values and never pick a NaN; they also treat -0.0 and
    // 0.0 as equal, so whichever zero comes first stays, and the bit comparison at the call checks
    // its sign.
    if (searchSwitch == -1) {
        value = -999999999.0;
        for (int i = first; i <= last; ++i)
            if (a[i] > value) value = a[i], index = i;
    } else if (searchSwitch == 0) {
        value = 999999999.0;
        for (int i = first; i <= last; ++i)
            if (a[i] < value) value = a[i], index = i;
    }
}
} // namespace

// Ties (the first wins), zeros of both signs, values at the start values, elements that are no
// number, ranges cut by the array.
TEST(SeriesVersions, HighestAndLowestSearchFindTheFirstExtremeInEveryVersion) {
    std::mt19937_64 rng(51);
    std::uniform_int_distribution<int> pick(0, 9);
    // The values include both start values, both zeros and NaN, and pick draws each of the ten
    // equally often.
    const double values[] = {0.0,  -0.0,        3.5,
                             -3.5, 999999999.0, -999999999.0,
                             1e12, -1e12,       std::numeric_limits<double>::quiet_NaN(),
                             7.25};
    forEveryVersion([&](KernelVersion v) {
        for (int length : {0, 1, 2, 7, 8, 9, 31, 32, 33, 64, 65, 200, 257, 600, 1100}) {
            for (int round = 0; round < 20; ++round) {
                // Length 0 gives an empty array, so every range is empty.
                std::vector<double> a(static_cast<std::size_t>(length));
                for (double& x : a)
                    x = values[pick(rng)];
                for (int from : {-2, 0, 1, length / 2})
                    for (int to : {length - 1, length + 3, length / 3, -1})
                        for (int searchSwitch : {-1, 0, 5}) {
                            // 42 and -5 show what switch 5 leaves behind and that an empty range
                            // or a to of -1 keeps the index.
                            double expected = 42, got = 42;
                            int expectedAt = -5, gotAt = -5;
                            plainSearch(expected, expectedAt, from, to, a, searchSwitch);
                            highestLowestValueSearch(got, gotAt, from, to, a, searchSwitch);
                            ASSERT_TRUE(std::bit_cast<uint64_t>(got) == std::bit_cast<uint64_t>(expected) &&
                                        gotAt == expectedAt)
                                << name(v) << " length " << length << " from " << from << " to " << to
                                << " switch " << searchSwitch << ": " << got << " at " << gotAt << ", want "
                                << expected << " at " << expectedAt;
                        }
            }
        }
    });
}

namespace {
void plainSmooth(int from, int to, const std::vector<double>& in, std::vector<double>& out) {
    // Copying first keeps an in-place call reading the original values after out[i] is written.
    const std::vector<double> unchanged = in; // out may be in: every day from the input as it came
    const int last = std::min<int>(to, static_cast<int>(std::min(in.size(), out.size())) - 1);
    // Indexes below 3 have no three older values, so from is raised to 3, and to is cut to the
    // shorter array's last index.
    for (int i = std::max(from, 3); i <= last; ++i)
        out[i] = (unchanged[i] + 2 * unchanged[i - 1] + 2 * unchanged[i - 2] + unchanged[i - 3]) / 6;
}

// Day after day in one pass, so that a caller passing one array as both reads the bases it wrote.
void plainRate(int t, int from, int to, std::vector<double>& out, const std::vector<double>& in) {
    // Signed arithmetic lets a negative t, from or base index compare correctly with valid, which
    // is -1 for empty arrays.
    const long long valid = static_cast<long long>(std::min(in.size(), out.size())) - 1;
    for (long long x = std::max<long long>(from, 0); x <= std::min<long long>(to, valid); ++x) {
        // The base lies t - 1 periods back: t = 1 makes it the day itself, giving 0 for finite
        // values, and t ≤ 0 puts it ahead of the day.
        const long long b = x - t + 1;
        // Days whose base falls outside the arrays keep their old element.
        if (b < 0 || b > valid) continue;
        const double base = in[static_cast<std::size_t>(b)];
        // A base of exactly 0 gives 100·(value - 0) instead of a division.
        out[static_cast<std::size_t>(x)] = base != 0 ? 100 * (in[static_cast<std::size_t>(x)] - base) / base
                                                     : 100 * (in[static_cast<std::size_t>(x)] - base);
    }
}
} // namespace

// Lengths across the vector widths and across the stretches an in-place smoothing is copied in;
// exact zeros as rate bases; one array as input and output.
TEST(SeriesVersions, SmoothingAndRateOfChangeGiveThePlainLoopsBitsInEveryVersion) {
    std::mt19937_64 rng(61);
    forEveryVersion([&](KernelVersion v) {
        for (int length : {0, 3, 4, 9, 17, 33, 100, 511, 515, 1100, 1600}) {
            for (bool odd : {false, true}) {
                const auto in = randomSeries(static_cast<std::size_t>(length) + 1, rng, odd);
                // from -1 and a to past the array are cut, and to 2 below from gives empty ranges
                // for the larger from values.
                for (int from : {-1, 0, 3, 5, length / 2})
                    for (int to : {length, length - 2, length + 4, 2}) {
                        const std::string where = name(v) + " length " + std::to_string(length) + " from " +
                                                  std::to_string(from) + " to " + std::to_string(to) +
                                                  (odd ? ", with inf and NaN" : "");
                        std::vector<double> expected(in.size(), kGarbage), out(in.size(), kGarbage);
                        plainSmooth(from, to, in, expected);
                        smoothFunction(from, to, in, out);
                        ASSERT_EQ(firstDifference(out, expected), -1) << "smoothing, " << where;

                        std::vector<double> inPlace = in, expectedInPlace = in;
                        // The expected in-place result uses the same aliasing as the call.
                        plainSmooth(from, to, expectedInPlace, expectedInPlace);
                        smoothFunction(from, to, inPlace, inPlace);
                        ASSERT_EQ(firstDifference(inPlace, expectedInPlace), -1)
                            << "smoothing in place, " << where;

                        // The spans cover negative values, zero, the day itself (1) and longer
                        // reaches back.
                        for (int t : {-2, 0, 1, 2, 5, 20}) {
                            std::vector<double> rateExpected(in.size(), kGarbage), rate(in.size(), kGarbage);
                            plainRate(t, from, to, rateExpected, in);
                            rateOfChange(t, from, to, rate, in);
                            ASSERT_EQ(firstDifference(rate, rateExpected), -1)
                                << "rate, span " << t << ", " << where;

                            std::vector<double> rateInPlace = in, rateInPlaceExpected = in;
                            // Here plainRate reads bases it has already overwritten, so once t ≥ 2
                            // reaches back into the range, the in-place expectation differs from
                            // the separate one.
                            plainRate(t, from, to, rateInPlaceExpected, rateInPlaceExpected);
                            rateOfChange(t, from, to, rateInPlace, rateInPlace);
                            ASSERT_EQ(firstDifference(rateInPlace, rateInPlaceExpected), -1)
                                << "rate in place, span " << t << ", " << where;
                        }
                    }
            }
        }
    });
}
