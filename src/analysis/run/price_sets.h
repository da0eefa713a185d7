#pragma once
// The price series of the analysis object: days 1 to PeriodenCounter (working set) and
// 1 to BufferAllPeriodenCounter (the whole file as loaded, never shortened), oldest first; index 0
// is never filled. Each series is one contiguous array of 25001 values, allocated once with the
// window. The loader fills both sets through PriceSeriesRefs.
#include "common/price_series.h"

namespace mainframe {

constexpr int kPriceArraySize = kPriceSeriesUpperBound + 1;

// DatumK, OpenK, HighK, LowK, CloseK, VolumeK and the typical price of each day.
struct PriceWorkingSet : PriceSeriesSet {
    std::vector<double> TypicalPriceK = std::vector<double>(kPriceArraySize);

    PriceSeriesRefs workingSeries() { return PriceSeriesRefs(*this); }
};

struct PriceBufferSet {
    std::vector<double> BufferAllDatumK = std::vector<double>(kPriceArraySize); // date serials
    std::vector<double> BufferAllOpenK = std::vector<double>(kPriceArraySize);
    std::vector<double> BufferAllHighK = std::vector<double>(kPriceArraySize);
    std::vector<double> BufferAllLowK = std::vector<double>(kPriceArraySize);
    std::vector<double> BufferAllCloseK = std::vector<double>(kPriceArraySize);
    std::vector<double> BufferAllVolumeK = std::vector<double>(kPriceArraySize);
    PriceSeriesExtent bufferExtent; // how far the loader may have written the six arrays

    PriceSeriesRefs bufferSeries() {
        return {BufferAllDatumK, BufferAllOpenK,   BufferAllHighK, BufferAllLowK,
                BufferAllCloseK, BufferAllVolumeK, &bufferExtent};
    }
};

} // namespace mainframe
