/*
 * Keeps the master index arrays and the static signal counters in a workspace part of the analysis
 * object, so their values last from one run to the next. Each accessor makes its block on its
 * first call. Clearing does nothing when the counters were never made, so a run that never uses
 * them allocates nothing.
 */
#include "analysis/families/volume/index_study_arrays.h"
#include "analysis/run/quintaro_analysis.h"
#include <algorithm>
#include <memory>

namespace families {

namespace {

// The object's arrays, each made on its first use.
struct IndexStudyArrays {
    std::unique_ptr<MasterIndexArrays> master;
    std::unique_ptr<StaticSignalCounters> counters;
};

IndexStudyArrays& arraysOf(QuintaroAnalysis& mf) {
    return mf.workspace().part<IndexStudyArrays>();
}

} // namespace

MasterIndexArrays& masterIndexArrays(QuintaroAnalysis& mf) {
    IndexStudyArrays& arrays = arraysOf(mf);
    // Only the first call allocates the eight 25,001-slot vectors; later calls return the same
    // object with the values an earlier run left.
    if (!arrays.master) arrays.master = std::make_unique<MasterIndexArrays>();
    return *arrays.master;
}

StaticSignalCounters& staticSignalCounters(QuintaroAnalysis& mf) {
    IndexStudyArrays& arrays = arraysOf(mf);
    if (!arrays.counters) arrays.counters = std::make_unique<StaticSignalCounters>();
    return *arrays.counters;
}

void ClearStaticSignalCounters(QuintaroAnalysis& mf) {
    const IndexStudyArrays& arrays = arraysOf(mf);
    if (!arrays.counters) return;
    std::ranges::fill(arrays.counters->StaticLongSignalCounter, 0.0);
    std::ranges::fill(arrays.counters->StaticShortSignalCounter, 0.0);
}

} // namespace families
