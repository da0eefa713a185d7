#pragma once
// The fixture of the volume trend family tests: bars with volumes of their own, the plain averages
// the families' lines are checked against, and the object's log of the shared division.
#include "../momentum/momentum_fixture.h"
#include "analysis/families/volume/volume_trend_rules.h"
#include "common/central_calculation.h"
#include "platform/system.h"
#include <vector>

inline constexpr const char* kZeroDivisorLog = "Controlled Error. Could not calculate average. Divisior = 0";

// Line a against line b from one day (a0, b0) to the next (a1, b1), written out per kind.
inline bool referenceMeets(families::Crossing c, double a0, double a1, double b0, double b1) {
    using families::Crossing;
    if (c == Crossing::RisesOnto) return a0 < b0 && a1 >= b1;
    if (c == Crossing::FallsOnto) return a0 > b0 && a1 <= b1;
    if (c == Crossing::RisesThrough) return a0 <= b0 && a1 > b1;
    return a0 >= b0 && a1 < b1;
}

class VolumeTrendTest : public MomentumTest {
protected:
    void setVolumes(const std::vector<double>& volumes) {
        for (size_t d = 1; d <= volumes.size(); ++d)
            mf->VolumeK[d] = volumes[d - 1];
    }
    // Volumes that rise and fall from day to day (none of them 0).
    static std::vector<double> wavyVolumes(int days) {
        std::vector<double> v;
        for (int i = 1; i <= days; ++i)
            v.push_back(1000 + 400 * std::sin(i / 3.0) + 37 * (i % 7));
        return v;
    }
    // Wavy bars with wavy volumes.
    void setWavyBars(int days) {
        setBars(wavyBars(days));
        setVolumes(wavyVolumes(days));
    }
    // The plain simple average, as the shared average adds its window (newest day first):
    // (in(x) + in(x - 1) + ... + in(x - span + 1)) / span from day span, 0 before.
    static std::vector<double> referenceSma(const std::vector<double>& in, int n, int span) {
        std::vector<double> out(size_t(n) + 1, 0.0);
        for (int x = span; x <= n; ++x) {
            double sum = 0;
            for (int i = x; i > x - span; --i)
                sum += in[size_t(i)];
            out[size_t(x)] = sum / span;
        }
        return out;
    }
    // The largest magnitude of h over from..n, or the search's start value when the range is empty.
    static double symmetricMark(const std::vector<double>& h, int from, int n) {
        if (from > n) return 999999999;
        double hi = -999999999, lo = 999999999;
        for (int x = from; x <= n; ++x) {
            hi = std::max(hi, h[size_t(x)]);
            lo = std::min(lo, h[size_t(x)]);
        }
        return std::max(std::abs(hi), std::abs(lo));
    }
    // The running number of the object's calculation log (one more for every logged message).
    double loggedMessages() { return mf->calculation().messageNumber(); }
    bool lastLoggedIsZeroDivisor() {
        return mf->calculation().logText().trimmed().endsWith(QLatin1String(kZeroDivisorLog));
    }
};
