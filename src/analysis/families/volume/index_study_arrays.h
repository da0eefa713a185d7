#pragma once
// The arrays that the analysis window keeps for the master index and the static trading signal
// indicator from one run (or one press of the master index button) to the next. They belong to one
// analysis object each and live as long as it does; they are made on first use.
#include <cstdint>
#include <vector>

class QuintaroAnalysis;

namespace families {

// Slots 0 to 25000. Until the master index button reverses them, slots are ages counted from a
// file's newest day; afterwards slot 25001 - a holds age a, so slot 25000 is the newest day.
constexpr int kMasterIndexSlots = 25001;

struct MasterIndexArrays {
    std::vector<double> MasterIndexCloseSum = std::vector<double>(kMasterIndexSlots);
    std::vector<int32_t> MasterIndexFileCounter = std::vector<int32_t>(kMasterIndexSlots);
    std::vector<double> MasterIndexAverage1 = std::vector<double>(kMasterIndexSlots);
    std::vector<double> MasterIndexAverage2 = std::vector<double>(kMasterIndexSlots);
    std::vector<double> MasterIndexAverage3 = std::vector<double>(kMasterIndexSlots);
    std::vector<double> MasterIndexAverage4 = std::vector<double>(kMasterIndexSlots);
    std::vector<double> MasterIndexWeight = std::vector<double>(kMasterIndexSlots);
    std::vector<double> MasterIndexRatio = std::vector<double>(kMasterIndexSlots);
};

// Per day 0 to 25000; every analysis run empties them.
struct StaticSignalCounters {
    std::vector<double> StaticLongSignalCounter = std::vector<double>(kMasterIndexSlots);
    std::vector<double> StaticShortSignalCounter = std::vector<double>(kMasterIndexSlots);
};

MasterIndexArrays& masterIndexArrays(QuintaroAnalysis& mf);
StaticSignalCounters& staticSignalCounters(QuintaroAnalysis& mf);

// The clearing step of every analysis run: both counters back to 0 (nothing is made when they were
// never used).
void ClearStaticSignalCounters(QuintaroAnalysis& mf);

} // namespace families
