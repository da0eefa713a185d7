#pragma once
// How far a family's own series may hold values other than zero.
//
// The families keep their series in the analysis object, as long as the price arrays, and
// start every calculation from an all-zero series. Their writes never reach further than two days
// past the last loaded day (the loops end on the last day, a few write the day after it, the
// shared routines stop at PeriodenCounter), so remembering the furthest day a calculation may have
// written lets the next fresh start zero only that stretch: afterwards the series is all zero on
// every day, exactly as a full fill leaves it, while a file of 2,500 days no longer pays for
// zeroing 25,001.
#include "analysis/evaluation/family_days.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

namespace families {

class WrittenDays {
public:
    // One past the furthest day a calculation over `periods` loaded days writes: the last day, the
    // two days after it and the fixed first days (up to day 5) some families pin their scale with.
    static size_t writeEnd(double periods) {
        if (std::isnan(periods)) return size_t(kSeriesSize);
        const double last = std::clamp(std::floor(periods), 5.0, double(kSeriesSize));
        return std::min(size_t(last) + 3, size_t(kSeriesSize));
    }

    // Zeroes every day written since the last zeroing, so that `series` is all zero again, and
    // remembers that the coming calculation over `periods` days writes it.
    template <class T> void zero(std::span<T> series, double periods) {
        zeroWritten(series);
        end_ = writeEnd(periods);
    }
    template <class T> void zero(std::vector<T>& series, double periods) {
        zero(std::span<T>(series), periods);
    }
    // The same for series that are always zeroed together and written by the same calculations.
    void zero(std::initializer_list<std::vector<double>*> group, double periods) {
        for (std::vector<double>* series : group)
            zeroWritten(std::span<double>(*series));
        end_ = writeEnd(periods);
    }

    // The same for a calculation that itself writes every day from..to: only the days outside them
    // are zeroed.
    template <class T> void zeroOutside(std::span<T> series, double periods, int from, int to) {
        const size_t end = std::min(end_, series.size());
        const size_t head = std::min(end, size_t(std::max(from, 0)));
        std::fill(series.begin(), series.begin() + std::ptrdiff_t(head), T{});
        const size_t tail = std::max(head, size_t(std::max(to, -1) + 1));
        if (tail < end)
            std::fill(series.begin() + std::ptrdiff_t(tail), series.begin() + std::ptrdiff_t(end), T{});
        end_ = writeEnd(periods);
    }
    template <class T> void zeroOutside(std::vector<T>& series, double periods, int from, int to) {
        zeroOutside(std::span<T>(series), periods, from, to);
    }

private:
    template <class T> void zeroWritten(std::span<T> series) const {
        std::fill(series.begin(), series.begin() + std::ptrdiff_t(std::min(end_, series.size())), T{});
    }

    size_t end_ = 0; // a new series is all zero
};

// The tracker of `own` when `out` is that series itself, else none.
inline WrittenDays* trackerOf(std::span<const double> out, const std::vector<double>& own,
                              WrittenDays& tracker) {
    return out.data() == own.data() && out.size() == own.size() ? &tracker : nullptr;
}

// A simple average into `out`. A family's own series (`written` tracks it) is erased only over the
// days it may hold; any other series is erased whole by the average, as a caller's own buffer needs.
template <class Analysis>
void simpleAverageInto(Analysis& mf, WrittenDays* written, double span, double last, std::span<double> out,
                       std::span<const double> in, double factor) {
    if (!written) return mf.MovingAverageSimple(span, last, out, in, factor);
    written->zero(out, mf.PeriodenCounter);
    mf.MovingAverageSimpleDays(span, last, out, in, factor);
}

} // namespace families
