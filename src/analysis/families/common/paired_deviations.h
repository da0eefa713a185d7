#pragma once
// The two band distances of a channel: one standard deviation times an upper and a lower factor.
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include "common/refusal.h"
#include <QString>
#include <cmath>
#include <span>
#include <utility>

namespace families::channels {

// The reports and results of pairedDeviations from the root standartDeviation(from, to, a, b, root,
// 1.0) gave with `status`, over `days` = to - from + 1 days.
inline bool pairedDeviationsOfRoot(QuintaroAnalysis& mf, series::SeriesStatus status, double root,
                                   long long days, double& upper, double upperFactor, double& lower,
                                   double lowerFactor) {
    // A factor of 1 leaves the root as it is: a root that is not finite fails here as it fails with
    // any factor.
    const bool ok = status == series::SeriesStatus::Ok;
    // Fewer than two days: both keep their values.
    const bool written = ok && days >= 2;
    bool clean = true;
    for (const auto& [result, factor] :
         {std::pair<double*, double>{&upper, upperFactor}, {&lower, lowerFactor}}) {
        if (!ok) {
            refuse(mf, QStringLiteral("Error in StandartDeviation"));
            clean = false;
            continue;
        }
        if (!written) continue;
        const double deviation = factor * root;
        if (!std::isfinite(deviation)) {
            refuse(mf, QStringLiteral("Error in StandartDeviation"));
            clean = false;
            continue;
        }
        *result = deviation;
    }
    return clean;
}

// What mf.StandartDeviation(from, to, a, b, upper, upperFactor) and then
// mf.StandartDeviation(from, to, a, b, lower, lowerFactor) give - the results, and each call's
// "Error in StandartDeviation" with its beep - with the sums over the days taken once: the deviation
// is the factor times the root of the variance in both, so the root is taken once and each factor
// applied to it. Days that fit an int as they are (both calls would take them as they stand).
// It gives as well what the second call gives with a and b swapped: every difference b - a is
// a - b negated exactly, so are the sums (rounding to nearest is symmetric), and the variance takes
// the sum only squared.
// True when neither call would have reported a failure.
inline bool pairedDeviations(QuintaroAnalysis& mf, int from, int to, std::span<const double> a,
                             std::span<const double> b, double& upper, double upperFactor, double& lower,
                             double lowerFactor) {
    double root = 0;
    const series::SeriesStatus status = series::standartDeviation(from, to, a, b, root, 1.0);
    return pairedDeviationsOfRoot(mf, status, root, static_cast<long long>(to) - from + 1, upper, upperFactor,
                                  lower, lowerFactor);
}

// For rows.size() / stride series b (row r's day d at rows[r * stride + d]), the sums
// standartDeviation(from, to, a, b, ...) adds: sum[r] of d = a - b and sumsq[r] of d x d, each
// added day by day in the order of the days from +0, as it adds them. The rows' chains are
// independent, so four of them go on side by side instead of each waiting on its own adds. Days
// from..to lie inside a and every row.
inline void deviationSumsOfRows(int from, int to, std::span<const double> a, std::span<const double> rows,
                                size_t stride, std::span<double> sum, std::span<double> sumsq) {
    using Pair = double __attribute__((vector_size(16)));
    const size_t count = rows.size() / stride;
    const double* pa = a.data();
    size_t r = 0;
    for (; r + 4 <= count; r += 4) {
        const double* b0 = rows.data() + r * stride;
        const double *b1 = b0 + stride, *b2 = b1 + stride, *b3 = b2 + stride;
        Pair s01 = {0.0, 0.0}, s23 = {0.0, 0.0}, q01 = {0.0, 0.0}, q23 = {0.0, 0.0};
        for (int i = from; i <= to; ++i) {
            const Pair c = {pa[i], pa[i]};
            const Pair d01 = c - Pair{b0[i], b1[i]};
            const Pair d23 = c - Pair{b2[i], b3[i]};
            s01 = s01 + d01;
            q01 = q01 + d01 * d01;
            s23 = s23 + d23;
            q23 = q23 + d23 * d23;
        }
        sum[r] = s01[0], sum[r + 1] = s01[1], sum[r + 2] = s23[0], sum[r + 3] = s23[1];
        sumsq[r] = q01[0], sumsq[r + 1] = q01[1], sumsq[r + 2] = q23[0], sumsq[r + 3] = q23[1];
    }
    for (; r < count; ++r) {
        const double* b = rows.data() + r * stride;
        double s = 0, q = 0;
        for (int i = from; i <= to; ++i) {
            const double d = pa[i] - b[i];
            s = s + d;
            q = q + d * d;
        }
        sum[r] = s;
        sumsq[r] = q;
    }
}

} // namespace families::channels
