#pragma once
// The long-only trading-system walk that the families of every group share.
//
// A family's system frames its rules with evaluation::runTradingSystemVariant (status texts,
// emptied signal arrays, evaluation) and walks its days with one of the two walks below:
//  - walkLongPositions: a position flag that starts flat; per day the entry (while flat; the close
//    of the entry day becomes the entry price), then the exit rules (while long), then the percent
//    stops in the order the system lists them (while long). A day may open and close a position.
//  - walkLongMarks: no flag; every day on which a rule holds gets its mark, and the evaluation
//    derives the positions from the marks.
// The gain of a stop is (close - entry close) / (entry close / 100) and is compared strictly; an
// entry close of 0 measures no gain, so no stop fires on such a position.
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/run/quintaro_analysis.h"
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace families {

inline constexpr KnownSignal kOpenLongSignal = kOpenLongBuySignal;
inline constexpr KnownSignal kCloseLongSignal = kCloseLongSellSignal;

// The percent move of `close` since `entryClose`; false (no gain) when the entry close is 0.
inline bool percentGain(double close, double entryClose, double& gain) {
    if (entryClose == 0) return false;
    gain = (close - entryClose) / (entryClose / 100);
    return true;
}

// One percent stop of a long position: a profit stop fires on a gain strictly above its level, a
// stop loss on a gain strictly below its (negative) level.
struct PercentStop {
    enum class Kind : uint8_t { None, ProfitStop, StopLoss };
    Kind kind = Kind::None;
    double level = 0;
    bool fires(double gain) const {
        return kind == Kind::ProfitStop ? gain > level : (kind == Kind::StopLoss && gain < level);
    }
};
constexpr PercentStop profitStopAbove(double level) {
    return {PercentStop::Kind::ProfitStop, level};
}
constexpr PercentStop stopLossBelow(double level) {
    return {PercentStop::Kind::StopLoss, level};
}
// The stops of a system in the order it tests them (unused ones stay Kind::None).
using LongStops = std::array<PercentStop, 2>;

// The days of a walk: firstDay..lastDay, never below day 1 (the rules read the day before) nor
// beyond the series.
struct WalkDays {
    int first = 1;
    int last = 0;
};
inline WalkDays walkDays(int firstDay, int lastDayOfData) {
    return {std::max(firstDay, 1), std::min(lastDayOfData, kSeriesSize - 1)};
}

// The walk with a position flag; `entry(x)` and `exit(x)` are the rules of day x.
// While flat only the entry rule is tested, so those days run as a plain scan. While long, each
// day's gain is divided out once and every stop compares that same value.
template <class Entry, class Exit>
void walkLongPositions(QuintaroAnalysis& mf, WalkDays days, const LongStops& stops, Entry&& entry,
                       Exit&& exit) {
    const bool anyStop = stops[0].kind != PercentStop::Kind::None || stops[1].kind != PercentStop::Kind::None;
    int x = days.first;
    while (x <= days.last) {
        while (x <= days.last && !entry(x))
            ++x;
        if (x > days.last) return;
        evaluation::writeSignal(mf, kOpenLongSignal, x);
        const double entryClose = mf.CloseK[static_cast<size_t>(x)];
        // An entry close of 0 measures no gain: no stop fires on the position.
        const bool stopped = anyStop && entryClose != 0;
        const double hundredth = entryClose / 100;
        // Long from the entry day on: the exit rule, then the stops in their order.
        for (bool closed = false; !closed && x <= days.last; ++x) {
            if (exit(x)) {
                evaluation::writeSignal(mf, kCloseLongSignal, x);
                closed = true;
                continue;
            }
            if (!stopped) continue;
            const double gain = (mf.CloseK[static_cast<size_t>(x)] - entryClose) / hundredth;
            for (const PercentStop& stop : stops) {
                if (!stop.fires(gain)) continue;
                evaluation::writeSignal(mf, kCloseLongSignal, x);
                closed = true;
                break;
            }
        }
    }
}

// The walk without a flag: an entry mark on every entry day, an exit mark on every exit day.
template <class Entry, class Exit>
void walkLongMarks(QuintaroAnalysis& mf, WalkDays days, Entry&& entry, Exit&& exit) {
    for (int x = days.first; x <= days.last; ++x) {
        if (entry(x)) evaluation::writeSignal(mf, kOpenLongSignal, x);
        if (exit(x)) evaluation::writeSignal(mf, kCloseLongSignal, x);
    }
}

// A span that a system's rules need as at least `minimum` whole days (its first day is built from
// it and the rules read the day before). Otherwise "<SystemName>: <setting> <span> is not a usable
// time span" on the status line with a beep, and false: the system writes no marks.
bool usableSystemSpan(QuintaroAnalysis& mf, const QString& SystemName, const char* setting, double span,
                      int minimum = 1);
// The same for a chart part, named by its calculation's status text.
bool usableChartSpan(QuintaroAnalysis& mf, const QString& calculation, const char* setting, double span,
                     int minimum);

// A family series made fresh for days 0..n (what a day loop up to n reads); above n it is never read.
inline void clearDays(std::span<double> series, int n) {
    std::fill(series.begin(), series.begin() + std::clamp(n + 1, 0, static_cast<int>(series.size())), 0.0);
}

} // namespace families
