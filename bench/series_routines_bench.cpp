// The series kernels over a file's worth of days (25,000) and over 10,000,000 values.
// Each benchmark reports ns_per_value (seconds per value, shown with the "n" prefix).
//
// Plain references written here measure the kernels against the usual way to compute the same
// thing fast: a running sum for the simple average (other bits, the yardstick for speed), the
// plain re-summed loops (the same bits) and a one-multiply-add recurrence for the exponential one.
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace series;

namespace {

// Twenty days keeps each average's window short against the 25,000 and 10,000,000 days, so the
// per-value time is mostly the sliding work and not the warm-up before the first full window.
constexpr int kSpan = 20; // a typical indicator span

// A price-like random walk over 1..n, index 0 unused.
std::vector<double> walk(int n, std::uint64_t seed) {
    // The vector has n + 1 places so that days 1..n index directly; place 0 stays 0.0 and no
    // kernel call here starts below day 1.
    std::vector<double> v(static_cast<std::size_t>(n) + 1, 0.0);
    double price = 100;
    std::uint64_t state = seed;
    for (int i = 1; i <= n; ++i) {
        // One 64-bit linear congruential step per day; unsigned overflow wraps modulo 2^64, so the
        // same seed always gives the same walk and every benchmark run sees identical data.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits times 2^-53 give a double in [0, 1); minus 0.5, times 2, the step lies
        // in [-1, 1).
        price += (static_cast<double>(state >> 11) * 0x1.0p-53 - 0.5) * 2;
        // Taking the absolute value and adding 1 keeps every price at least 1, so no later
        // division by a price, as in the percentage kernels, meets zero or a sign change.
        price = std::fabs(price) + 1;
        v[static_cast<std::size_t>(i)] = price;
    }
    return v;
}

void perValue(benchmark::State& state, int n) {
    // Iterations times n counts every day processed over the whole run; int64_t keeps 10,000,000
    // days times many iterations from overflowing an int.
    const auto values = static_cast<int64_t>(state.iterations()) * n;
    state.SetItemsProcessed(values);
    // kIsRate divides the count by the elapsed seconds and kInvert turns that into seconds per
    // value: 25,000 values in 50 microseconds gives 2e-9, shown as 2n.
    state.counters["ns_per_value"] = benchmark::Counter(
        static_cast<double>(values), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_HighestLowestValueSearch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // The input is built before the timed loop, so only the search is measured.
    const auto in = walk(n, 1);
    for (auto _ : state) {
        double value = 0;
        int index = 0;
        highestLowestValueSearch(value, index, 1, n, in, -1);
        // Marking both results as used keeps the compiler from dropping a call whose outputs are
        // otherwise never read.
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(index);
    }
    perValue(state, n);
}

void BM_StandartDeviation(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Seeds 1 and 2 give two different walks, so the kernel compares unequal series rather than a
    // series with itself.
    const auto a = walk(n, 1);
    const auto b = walk(n, 2);
    for (auto _ : state) {
        double result = 0;
        benchmark::DoNotOptimize(standartDeviation(1, n, a, b, result, 2));
        benchmark::DoNotOptimize(result);
    }
    perValue(state, n);
}

void BM_MovingAverageWeighted(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto in = walk(n, 1);
    std::vector<double> out(in.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(movingAverageWeighted(kSpan, out, in, n));
        // ClobberMemory makes the writes into out count as observed, so the kernel's stores cannot
        // be removed as dead.
        benchmark::ClobberMemory();
    }
    perValue(state, n);
}

void BM_RateOfChange(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto in = walk(n, 1);
    std::vector<double> out(in.size());
    for (auto _ : state) {
        rateOfChange(kSpan, kSpan, n, out, in);
        benchmark::ClobberMemory();
    }
    perValue(state, n);
}

void BM_MovingAverageSimple(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto in = walk(n, 1);
    std::vector<double> out(in.size());
    for (auto _ : state) {
        movingAverageSimple(kSpan, n, out, in, 1);
        benchmark::ClobberMemory();
    }
    perValue(state, n);
}

void BM_ExponentialMovingAverage(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto in = walk(n, 1);
    std::vector<double> out(in.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(exponentialMovingAverage(in, kSpan, out, n));
        benchmark::ClobberMemory();
    }
    perValue(state, n);
}

void BM_DifferenceInProcentArray(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto q = walk(n, 1);
    const auto r = walk(n, 2);
    std::vector<double> out(q.size());
    for (auto _ : state) {
        differenceInProcentArray(out, q, r, n);
        benchmark::ClobberMemory();
    }
    perValue(state, n);
}

void BM_SmoothFunction(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto in = walk(n, 1);
    std::vector<double> out(in.size());
    for (auto _ : state) {
        smoothFunction(4, n, in, out);
        benchmark::ClobberMemory();
    }
    perValue(state, n);
}

void BM_SmoothFunctionInPlace(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // The walk is both input and output, so each pass smooths the result of the pass before; the
    // timing covers the aliased case.
    auto series = walk(n, 1);
    for (auto _ : state) {
        smoothFunction(4, n, series, series);
        benchmark::ClobberMemory();
    }
    perValue(state, n);
}

// The running sum most libraries use: each day adds the newest value and drops the oldest.
void BM_ReferenceRunningSumAverage(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto in = walk(n, 1);
    std::vector<double> out(in.size());
    for (auto _ : state) {
        const double scale = 1.0 / kSpan;
        double sum = 0;
        // The first kSpan - 1 days are summed before the loop, so the first pass completes the
        // window 1..20 at x = 20.
        for (int x = 1; x < kSpan; ++x)
            sum += in[x];
        for (int x = kSpan; x <= n; ++x) {
            sum += in[x];
            out[x] = sum * scale;
            // In[x - kSpan + 1] is the oldest day of the window just written: at x = 20 that is
            // in[1], leaving days 2..20 for x = 21 to complete.
            sum -= in[x - kSpan + 1];
        }
        benchmark::ClobberMemory();
    }
    perValue(state, n);
}

// The simple average summed again for every day, newest first: the bits the kernel keeps.
void BM_ReferenceResummedAverage(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto in = walk(n, 1);
    std::vector<double> out(in.size());
    for (auto _ : state) {
        for (int x = kSpan; x <= n; ++x) {
            double sum = in[x];
            for (int i = 1; i < kSpan; ++i)
                sum = sum + in[x - i];
            // Dividing the sum by kSpan, rather than multiplying by 1.0 / kSpan as the running sum
            // does, gives the same rounding as the kernel's division.
            out[x] = 1 * sum / kSpan;
        }
        benchmark::ClobberMemory();
    }
    perValue(state, n);
}

void BM_ReferenceWeightedAverage(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto in = walk(n, 1);
    std::vector<double> out(in.size());
    for (auto _ : state) {
        double weightSum = 0;
        // The weights run from kSpan for the newest day down to 1 for the oldest, so weightSum is
        // 20 + 19 + ... + 1 = 210.
        for (int i = 0; i < kSpan; ++i)
            weightSum = weightSum + static_cast<double>(kSpan - i);
        for (int x = kSpan; x <= n; ++x) {
            double weighted = 0;
            for (int i = 0; i < kSpan; ++i)
                weighted = weighted + static_cast<double>(kSpan - i) * in[x - i];
            out[x] = weighted / weightSum;
        }
        benchmark::ClobberMemory();
    }
    perValue(state, n);
}

// The plain recurrence: one multiply and one add per day on the previous value.
void BM_ReferenceExponentialRecurrence(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto in = walk(n, 1);
    std::vector<double> out(in.size());
    for (auto _ : state) {
        // Alpha is 2 / 21, about 0.0952, and the recurrence is seeded with the first price, so
        // out[1] equals in[1] and every day from 1 on is written.
        const double alpha = 2.0 / (kSpan + 1);
        double previous = in[1];
        for (int x = 1; x <= n; ++x) {
            previous = (in[x] - previous) * alpha + previous;
            out[x] = previous;
        }
        benchmark::ClobberMemory();
    }
    perValue(state, n);
}

// An average in each compiled version (0 portable, 1 AVX2, 2 AVX-512) on the same data.
template <typename Average> void inVersion(benchmark::State& state, Average average) {
    const int n = static_cast<int>(state.range(0));
    // The active version is remembered so it can be restored after the run and later benchmarks
    // run on the version they found.
    const KernelVersion kept = activeKernelVersion();
    // A version the processor cannot run makes the selection fail; the benchmark is then reported
    // as skipped instead of running the wrong code.
    if (!selectKernelVersion(static_cast<KernelVersion>(state.range(1)))) {
        state.SkipWithError("this processor lacks the version");
        return;
    }
    const auto in = walk(n, 1);
    std::vector<double> out(in.size());
    for (auto _ : state) {
        average(n, out, in);
        benchmark::ClobberMemory();
    }
    // Restoring happens before perValue but only after the timed loop, so the selected version
    // covers every timed pass.
    selectKernelVersion(kept);
    perValue(state, n);
}

void BM_MovingAverageSimpleVersion(benchmark::State& state) {
    inVersion(state, [](int n, std::vector<double>& out, const std::vector<double>& in) {
        movingAverageSimple(kSpan, n, out, in, 1);
    });
}

void BM_MovingAverageWeightedVersion(benchmark::State& state) {
    inVersion(state, [](int n, std::vector<double>& out, const std::vector<double>& in) {
        benchmark::DoNotOptimize(movingAverageWeighted(kSpan, out, in, n));
    });
}

// The averages of 5,000 days written into arrays of the price arrays' 25,001 places, as the
// families call them for a short file: the erasing form against the form that writes the days read.
void BM_MovingAverageSimpleShortFileErasing(benchmark::State& state) {
    const int n = 5000;
    // The walk has 25,001 places like a full price array, while only its first 5,000 days are
    // averaged.
    const auto in = walk(25000, 1);
    std::vector<double> out(in.size());
    for (auto _ : state) {
        movingAverageSimple(kSpan, n, out, in, 1);
        benchmark::ClobberMemory();
    }
    // Per-value time divides by the 5,000 days averaged, not by the 25,001 places of the arrays.
    perValue(state, n);
}

void BM_MovingAverageSimpleShortFileDaysRead(benchmark::State& state) {
    const int n = 5000;
    const auto in = walk(25000, 1);
    std::vector<double> out(in.size());
    for (auto _ : state) {
        movingAverageSimpleDays(kSpan, n, out, in, 1);
        benchmark::ClobberMemory();
    }
    perValue(state, n);
}

void BM_RandomValueInRange(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Fresh values come from an analysis object's own random source.
    QuintaroAnalysis mf;
    double value = 0;
    for (auto _ : state) {
        // Each iteration makes n calls, so perValue reports the time of one call.
        for (int i = 0; i < n; ++i) {
            mf.RandomValueInRange(200, 5, 0, value);
            benchmark::DoNotOptimize(value);
        }
    }
    perValue(state, n);
}

void BM_PricesInProcent(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // The five series are not const because each pass rewrites them in place.
    auto open = walk(n, 1);
    auto high = walk(n, 2);
    auto low = walk(n, 3);
    auto close = walk(n, 4);
    auto typical = walk(n, 5);
    for (auto _ : state) {
        // Rescaling again keeps every series in 0..100, so each pass does the full work.
        benchmark::DoNotOptimize(pricesInProcent(open, high, low, close, typical, n));
        benchmark::ClobberMemory();
    }
    perValue(state, n);
}

} // namespace

// Every benchmark registered this way runs twice, on 25,000 and on 10,000,000 days, with times in
// microseconds.
#define SERIES_BENCHMARK(name) BENCHMARK(name)->Arg(25000)->Arg(10000000)->Unit(benchmark::kMicrosecond)

SERIES_BENCHMARK(BM_HighestLowestValueSearch);
SERIES_BENCHMARK(BM_StandartDeviation);
SERIES_BENCHMARK(BM_MovingAverageWeighted);
SERIES_BENCHMARK(BM_RateOfChange);
SERIES_BENCHMARK(BM_MovingAverageSimple);
SERIES_BENCHMARK(BM_ExponentialMovingAverage);
SERIES_BENCHMARK(BM_DifferenceInProcentArray);
SERIES_BENCHMARK(BM_SmoothFunction);
SERIES_BENCHMARK(BM_SmoothFunctionInPlace);
SERIES_BENCHMARK(BM_RandomValueInRange);
SERIES_BENCHMARK(BM_ReferenceRunningSumAverage);
SERIES_BENCHMARK(BM_ReferenceResummedAverage);
SERIES_BENCHMARK(BM_ReferenceWeightedAverage);
SERIES_BENCHMARK(BM_ReferenceExponentialRecurrence);
// ArgsProduct gives three runs on 25,000 days, one per version argument 0, 1 and 2, passed as
// range(1).
BENCHMARK(BM_MovingAverageSimpleVersion)->ArgsProduct({{25000}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovingAverageWeightedVersion)->ArgsProduct({{25000}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovingAverageSimpleShortFileErasing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovingAverageSimpleShortFileDaysRead)->Unit(benchmark::kMicrosecond);
SERIES_BENCHMARK(BM_PricesInProcent);

// Defines main, which parses the benchmark flags and runs every registered benchmark.
BENCHMARK_MAIN();
