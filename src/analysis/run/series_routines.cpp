#include "analysis/run/series_routines.h"

#include "platform/vbtext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>

namespace series {

namespace {

constexpr double kHighestStart = -999999999.0;
constexpr double kLowestStart = 999999999.0;

// Highest index valid in every given span (-1 when one is empty).
template <typename... Spans> int lastValid(const Spans&... spans) {
    const std::size_t smallest = std::min({spans.size()...});
    return smallest == 0
               ? -1
               : static_cast<int>(std::min<std::size_t>(smallest - 1, std::numeric_limits<int>::max()));
}

} // namespace

void highestLowestValueSearch(double& value, int& index, int from, int to, std::span<const double> array,
                              int searchSwitch) {
    const int first = std::max(from, 0);
    const int last = std::min(to, lastValid(array));
    if (searchSwitch == -1) {
        value = kHighestStart;
        for (int i = first; i <= last; ++i) {
            if (array[i] > value) {
                value = array[i];
                index = i;
            }
        }
    } else if (searchSwitch == 0) {
        value = kLowestStart;
        for (int i = first; i <= last; ++i) {
            if (array[i] < value) {
                value = array[i];
                index = i;
            }
        }
    }
}

SeriesStatus standartDeviation(int from, int to, std::span<const double> a, std::span<const double> b,
                               double& result, double factor) {
    if (from <= to && (from < 0 || to > lastValid(a, b))) return SeriesStatus::Failed;
    double n = 0;
    double sum = 0;
    double sumsq = 0;
    for (int i = from; i <= to; ++i) {
        const double d = a[i] - b[i];
        n = n + 1;
        sum = sum + d;
        sumsq = sumsq + d * d;
    }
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
    double weightSum = 0;
    if (t <= last) {
        for (int i = 0; i < t; ++i)
            weightSum = weightSum + static_cast<double>(t - i);
    }
    for (int x = t; x <= last; ++x) {
        double weighted = 0;
        for (int i = 0; i < t; ++i)
            weighted = weighted + static_cast<double>(t - i) * in[x - i];
        out[x] = weighted / weightSum;
    }
    return lastIndex > last && lastIndex >= t ? SeriesStatus::Failed : SeriesStatus::Ok;
}

void rateOfChange(int timeSpan, int from, int to, std::span<double> out, std::span<const double> in) {
    const int valid = lastValid(out, in);
    // The base index x - T + 1 must lie in 0..valid as well as x itself.
    const long long back = static_cast<long long>(timeSpan) - 1;
    const long long first = std::max<long long>({from, 0, back});
    const long long last = std::min<long long>({to, valid, valid + back});
    for (long long xl = first; xl <= last; ++xl) {
        const auto x = static_cast<std::size_t>(xl);
        const double base = in[static_cast<std::size_t>(xl - back)];
        if (base != 0)
            out[x] = 100 * (in[x] - base) / base;
        else
            out[x] = 100 * (in[x] - base);
    }
}

void movingAverageSimple(int timeSpan, int lastIndex, std::span<double> out, std::span<const double> in,
                         double factor) {
    std::fill(out.begin(), out.end(), 0.0);
    const int t = timeSpan;
    if (t <= 0) return;
    const int last = std::min(lastIndex, lastValid(out, in));
    for (int x = t; x <= last; ++x) {
        double sum = in[x];
        for (int i = 1; i < t; ++i)
            sum = sum + in[x - i];
        out[x] = factor * sum / t;
    }
}

SeriesStatus exponentialMovingAverage(std::span<const double> in, double timeSpan, std::span<double> out,
                                      int lastIndex) {
    const double divisor = timeSpan + 1;
    if (divisor == 0) return SeriesStatus::Failed;
    const double alpha = 2 / divisor;
    const int last = std::min(lastIndex, lastValid(out, in));
    for (int x = 1; x <= last; ++x) {
        const double base = x <= timeSpan ? in[1] : out[x - 1];
        out[x] = base + (in[x] - base) * alpha;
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
    // The three older inputs ride along in registers, read before out(first) is written, so
    // writing out(i) never changes an input still to be used even when out is in.
    double older3 = in[first - 3];
    double older2 = in[first - 2];
    double older1 = in[first - 1];
    for (int i = first; i <= last; ++i) {
        const double current = in[i];
        out[i] = (current + 2 * older1 + 2 * older2 + older3) / 6;
        older3 = older2;
        older2 = older1;
        older1 = current;
    }
}

double randomValueInRange(double high, double low, int decimals, double r) {
    return vb::roundHalfEven(low + r * (high - low + 1), decimals);
}

double randomValueInRange(double high, double low, int decimals) {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    // 53 random bits: uniform in [0, 1), never 1.
    const double r = static_cast<double>(generator() >> 11) * 0x1.0p-53;
    return randomValueInRange(high, low, decimals, r);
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
