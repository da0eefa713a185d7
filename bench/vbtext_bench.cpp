// Number and date texts: every price written to a file or a grid and read back passes through these.
#include "platform/vbtext.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

constexpr size_t kCount = 25000; // one full price history

// Prices with two to four decimals, volumes as whole numbers, and ratios with all 15 digits.
std::vector<double> numbers() {
    std::vector<double> v(kCount);
    uint64_t seed = 12345;
    for (size_t i = 0; i < kCount; ++i) {
        // A 64-bit linear congruential step; unsigned overflow wraps modulo 2^64, which the
        // language defines, and the fixed seed above makes every run produce the same 25,000
        // numbers.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // Keeps the top 53 bits and divides by 2^53, so r lies in [0, 1).
        const double r = static_cast<double>(seed >> 11) / 9007199254740992.0;
        // Cycles through four kinds by index. With r = 0.123456789, case 0 gives 123456 / 100 =
        // 1234.56 and case 1 gives 12345678 / 10000 = 1234.5678. Case 2 gives a whole volume below
        // 1e9. The default case lands in [-1/6, 1/6) and keeps its full digits.
        switch (i % 4) {
        case 0:
            v[i] = static_cast<double>(static_cast<int64_t>(r * 1e6)) / 100.0;
            break;
        case 1:
            v[i] = static_cast<double>(static_cast<int64_t>(r * 1e8)) / 10000.0;
            break;
        case 2:
            v[i] = static_cast<double>(static_cast<int64_t>(r * 1e9));
            break;
        default:
            v[i] = (r - 0.5) / 3.0;
            break;
        }
    }
    return v;
}

void BM_Str(benchmark::State& state) {
    const std::vector<double> v = numbers();
    for (auto _ : state)
        for (double x : v)
            benchmark::DoNotOptimize(vb::str(x));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * v.size()));
}
BENCHMARK(BM_Str);

void BM_Val(benchmark::State& state) {
    const std::vector<double> v = numbers();
    // The texts are built once, outside the timed loop, from vb::str's own output, so only the
    // parsing is measured on round-trip input.
    std::vector<QString> texts(v.size());
    std::transform(v.begin(), v.end(), texts.begin(), vb::str);
    for (auto _ : state) {
        // Summing into one value and passing it to DoNotOptimize keeps the val calls from being
        // dropped.
        double sum = 0;
        for (const QString& t : texts)
            sum += vb::val(t);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}
BENCHMARK(BM_Val);

void BM_RoundHalfEven(benchmark::State& state) {
    const std::vector<double> v = numbers();
    for (auto _ : state) {
        double sum = 0;
        for (double x : v)
            sum += vb::roundHalfEven(x, 2);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * v.size()));
}
BENCHMARK(BM_RoundHalfEven);

// The statistics of a result row: rounded to 1, 2 or 8 places and written as characters.
void BM_RoundedStrChars(benchmark::State& state) {
    const std::vector<double> v = numbers();
    char out[vb::kNumberTextSize];
    for (auto _ : state) {
        int length = 0;
        for (size_t i = 0; i < v.size(); ++i)
            length += vb::roundedStrChars(v[i], i % 3 == 0 ? 8 : static_cast<int>(i % 3), out);
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * v.size()));
}
BENCHMARK(BM_RoundedStrChars);

void BM_FormatDateYyyymmdd(benchmark::State& state) {
    std::vector<double> dates(kCount);
    for (size_t i = 0; i < kCount; ++i)
        dates[i] = vb::dateSerial(1950, 1, 1) + static_cast<double>(i) * 1.4;
    const QString pattern = QStringLiteral("yyyymmdd");
    for (auto _ : state)
        for (double d : dates)
            benchmark::DoNotOptimize(vb::formatDate(d, pattern));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * dates.size()));
}
BENCHMARK(BM_FormatDateYyyymmdd);

} // namespace

// The plain benchmark main is used because none of these calls needs the window or a data file.
BENCHMARK_MAIN();
