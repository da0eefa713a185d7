#pragma once
// The six price series of one loaded price file, oldest first at indexes 1, 2, ...; index 0 is
// never filled. Each series is one contiguous array with the fixed bounds 0 to 25000, allocated
// once by its owner and reused for every file.
#include <algorithm>
#include <vector>

constexpr int kPriceSeriesUpperBound = 25000;

struct PriceSeriesSet {
    std::vector<double> DatumK = std::vector<double>(kPriceSeriesUpperBound + 1); // date serials
    std::vector<double> OpenK = std::vector<double>(kPriceSeriesUpperBound + 1);
    std::vector<double> HighK = std::vector<double>(kPriceSeriesUpperBound + 1);
    std::vector<double> LowK = std::vector<double>(kPriceSeriesUpperBound + 1);
    std::vector<double> CloseK = std::vector<double>(kPriceSeriesUpperBound + 1);
    std::vector<double> VolumeK = std::vector<double>(kPriceSeriesUpperBound + 1);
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

    PriceSeriesRefs(std::vector<double>& datum, std::vector<double>& open, std::vector<double>& high,
                    std::vector<double>& low, std::vector<double>& close, std::vector<double>& volume)
        : DatumK(datum), OpenK(open), HighK(high), LowK(low), CloseK(close), VolumeK(volume) {}
    PriceSeriesRefs(PriceSeriesSet& s) // NOLINT(google-explicit-constructor): a set is its arrays
        : PriceSeriesRefs(s.DatumK, s.OpenK, s.HighK, s.LowK, s.CloseK, s.VolumeK) {}

    // The highest index that every one of the six arrays has.
    int lastIndex() const {
        const size_t n =
            std::min({DatumK.size(), OpenK.size(), HighK.size(), LowK.size(), CloseK.size(), VolumeK.size()});
        return static_cast<int>(n) - 1;
    }
    void clear() const {
        for (std::vector<double>* v : {&DatumK, &OpenK, &HighK, &LowK, &CloseK, &VolumeK})
            std::fill(v->begin(), v->end(), 0.0);
    }
};
