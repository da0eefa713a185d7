#pragma once
// The six price series of one loaded price file, oldest first at indexes 1, 2, ...; index 0 is
// never filled. Each series is one contiguous array with the fixed bounds 0 to 25000, allocated
// once by its owner and reused for every file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kPriceSeriesUpperBound = 25000;

// How far a set of price arrays may hold values that are not zero: every element at or past
// `end` is zero. A new set may hold anything (its owner may write it directly), so it starts past
// any length; only the loader, which clears and fills the arrays itself, lowers it.
struct PriceSeriesExtent {
    std::size_t end = SIZE_MAX;
};

struct PriceSeriesSet {
    std::vector<double> DatumK = std::vector<double>(kPriceSeriesUpperBound + 1); // date serials
    std::vector<double> OpenK = std::vector<double>(kPriceSeriesUpperBound + 1);
    std::vector<double> HighK = std::vector<double>(kPriceSeriesUpperBound + 1);
    std::vector<double> LowK = std::vector<double>(kPriceSeriesUpperBound + 1);
    std::vector<double> CloseK = std::vector<double>(kPriceSeriesUpperBound + 1);
    std::vector<double> VolumeK = std::vector<double>(kPriceSeriesUpperBound + 1);
    PriceSeriesExtent extent;
};

// The six arrays of a price set as the loader fills them, whatever struct owns them (the analysis
// window's working and buffer sets name their members differently).
struct PriceSeriesRefs {
    std::vector<double>& DatumK;
    std::vector<double>& OpenK;
    std::vector<double>& HighK;
    std::vector<double>& LowK;
    std::vector<double>& CloseK;
    std::vector<double>& VolumeK;
    // The owner's record of how far the arrays may be written; null when the owner keeps none,
    // and then every clear is a whole one.
    PriceSeriesExtent* extent = nullptr;

    PriceSeriesRefs(std::vector<double>& datum, std::vector<double>& open, std::vector<double>& high,
                    std::vector<double>& low, std::vector<double>& close, std::vector<double>& volume,
                    PriceSeriesExtent* written = nullptr)
        : DatumK(datum), OpenK(open), HighK(high), LowK(low), CloseK(close), VolumeK(volume),
          extent(written) {}
    PriceSeriesRefs(PriceSeriesSet& s) // NOLINT(google-explicit-constructor): a set is its arrays
        : PriceSeriesRefs(s.DatumK, s.OpenK, s.HighK, s.LowK, s.CloseK, s.VolumeK, &s.extent) {}

    // The highest index that every one of the six arrays has.
    int lastIndex() const {
        const size_t n =
            std::min({DatumK.size(), OpenK.size(), HighK.size(), LowK.size(), CloseK.size(), VolumeK.size()});
        return static_cast<int>(n) - 1;
    }
    // Every element zero. Whatever the caller writes afterwards is not followed, so the owner's
    // record goes back to the whole length.
    void clear() const {
        for (std::vector<double>* v : {&DatumK, &OpenK, &HighK, &LowK, &CloseK, &VolumeK})
            std::fill(v->begin(), v->end(), 0.0);
        if (extent) extent->end = SIZE_MAX;
    }
    // Every element zero, for the loader, which fills the arrays itself and tells how far with
    // markFilled: only the stretch the owner's record says may be written is cleared, and at least
    // days 0 to `claimedDays` (the count its caller keeps beside the arrays, which may have been
    // set along with days written directly).
    void clearForFill(double claimedDays) const {
        const std::size_t end = nonZeroEnd(claimedDays);
        for (std::vector<double>* v : {&DatumK, &OpenK, &HighK, &LowK, &CloseK, &VolumeK})
            std::fill(v->begin(), v->begin() + static_cast<std::ptrdiff_t>(std::min(end, v->size())), 0.0);
        if (extent) extent->end = 0;
    }
    // One past the last element that may not be zero: the owner's record, and at least days 0 to
    // `claimedDays` as clearForFill takes them; SIZE_MAX when nothing is known.
    std::size_t nonZeroEnd(double claimedDays) const {
        if (!extent) return SIZE_MAX;
        if (claimedDays >= 0 && claimedDays < static_cast<double>(SIZE_MAX / 2))
            return std::max(extent->end, static_cast<std::size_t>(claimedDays) + 2);
        if (!(claimedDays < 0)) return SIZE_MAX; // a count out of every range: nothing is known
        return extent->end;
    }
    // Elements 1 to `last` were written after clearForFill (0 when none was).
    void markFilled(std::size_t last) const {
        if (extent) extent->end = std::max(extent->end, last + 1);
    }
};
