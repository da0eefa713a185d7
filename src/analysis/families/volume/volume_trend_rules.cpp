/*
 * Shared helpers of the volume trend families: refusing an unusable divider, summing windows over
 * blocks of days, and reporting a zero divisor through the shared division.
 */
#include "analysis/families/volume/volume_trend_rules.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/central_calculation.h"
#include "common/refusal.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>

namespace families {

bool usableVolumeDivider(QuintaroAnalysis& mf, const QString& calculation, const char* setting,
                         double divider) {
    // NaN compares unequal to 0, so it needs its own test to be refused.
    if (divider != 0 && !std::isnan(divider)) return true;
    refuse(mf, calculation + QStringLiteral(": ") + QLatin1String(setting) + vb::str(divider) +
                   QStringLiteral(" is not a usable divider"));
    return false;
}

void addWindowsNewestFirst(double* sum, const double* in, int first, int last, int span) {
    constexpr int kBlock = 512;
    for (int from = first; from <= last; from += kBlock) {
        // The last block is cut at last: first 1 and last 600 give blocks 1..512 and 513..600.
        const int to = std::min(from + kBlock - 1, last);
        for (int k = 0; k < span; ++k)
            for (int x = from; x <= to; ++x)
                sum[x] += in[x - k];
    }
}

void reportZeroDivisor(QuintaroAnalysis& mf) {
    double unchanged = 0;
    mf.calculation().DivisionCalc(0, 0, unchanged);
}

} // namespace families
