#pragma once
// What the on-balance volume, volume accumulation, price-volume and volume-price trend families
// share: the four ways their systems' rules see one line meet another, the check of a volume
// divider from the settings, and the report of a day whose divisor is 0.
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// How line a meets line b on day x (day x - 1 must exist):
//  RisesOnto:    below the day before, at or above today;
//  FallsOnto:    above the day before, at or below today;
//  RisesThrough: at or below the day before, above today;
//  FallsThrough: at or above the day before, below today.
enum class Crossing : uint8_t { RisesOnto, FallsOnto, RisesThrough, FallsThrough };

inline bool meets(Crossing c, std::span<const double> a, std::span<const double> b, int x) {
    const double a0 = a[size_t(x - 1)], a1 = a[size_t(x)], b0 = b[size_t(x - 1)], b1 = b[size_t(x)];
    switch (c) {
    case Crossing::RisesOnto:
        return a0 < b0 && a1 >= b1;
    case Crossing::FallsOnto:
        return a0 > b0 && a1 <= b1;
    case Crossing::RisesThrough:
        return a0 <= b0 && a1 > b1;
    case Crossing::FallsThrough:
        return a0 >= b0 && a1 < b1;
    }
    return false;
}

// sum(x) += in(x - k) for k = 0..span - 1 in that order and every x of first..last: each day's
// window summed afresh, newest element first (sum(x) starts as the caller left it). The k-th
// element of a block of days is added in one pass over the block, which keeps each day's order and
// runs on contiguous, cache-resident days. in(first - span + 1) must exist.
void addWindowsNewestFirst(double* sum, const double* in, int first, int last, int span);

// A divider that a day's volume is divided by: any number but 0. Otherwise
// "<calculation>: <setting> 0 is not a usable divider" on the status line with a beep, and false.
bool usableVolumeDivider(QuintaroAnalysis& mf, const QString& calculation, const char* setting,
                         double divider);

// A calculation that left one or more days at 0 because their divisor was 0 reports it once, as
// the shared division reports a zero divisor (message log and beep).
void reportZeroDivisor(QuintaroAnalysis& mf);

} // namespace families
