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
    // A factor of 1 leaves the root as it is: a root that is not finite fails here as it fails with
    // any factor.
    double root = 0;
    const bool ok = series::standartDeviation(from, to, a, b, root, 1.0) == series::SeriesStatus::Ok;
    // Fewer than two days: both keep their values.
    const bool written = ok && static_cast<long long>(to) - from + 1 >= 2;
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

} // namespace families::channels
