#include "analysis/families/volume/index_study_arrays.h"
#include "analysis/run/quintaro_analysis.h"
#include <algorithm>
#include <memory>
#include <unordered_map>

namespace families {

namespace {

struct ObjectArrays {
    std::weak_ptr<const void> lifetime;
    std::unique_ptr<MasterIndexArrays> master;
    std::unique_ptr<StaticSignalCounters> counters;
};

// The arrays of each living analysis object. An object that is gone leaves its entry expired; a
// new object made at the same address starts from fresh arrays.
ObjectArrays* arraysOf(const QuintaroAnalysis& mf, bool make) {
    static std::unordered_map<const QuintaroAnalysis*, ObjectArrays> objects;
    std::erase_if(objects, [](const auto& entry) { return entry.second.lifetime.expired(); });
    const auto found = objects.find(&mf);
    if (found != objects.end()) return &found->second;
    if (!make) return nullptr;
    ObjectArrays& arrays = objects[&mf];
    arrays.lifetime = mf.lifetime();
    return &arrays;
}

} // namespace

MasterIndexArrays& masterIndexArrays(const QuintaroAnalysis& mf) {
    ObjectArrays& arrays = *arraysOf(mf, true);
    if (!arrays.master) arrays.master = std::make_unique<MasterIndexArrays>();
    return *arrays.master;
}

StaticSignalCounters& staticSignalCounters(const QuintaroAnalysis& mf) {
    ObjectArrays& arrays = *arraysOf(mf, true);
    if (!arrays.counters) arrays.counters = std::make_unique<StaticSignalCounters>();
    return *arrays.counters;
}

void ClearStaticSignalCounters(const QuintaroAnalysis& mf) {
    ObjectArrays* arrays = arraysOf(mf, false);
    if (!arrays || !arrays->counters) return;
    std::ranges::fill(arrays->counters->StaticLongSignalCounter, 0.0);
    std::ranges::fill(arrays->counters->StaticShortSignalCounter, 0.0);
}

} // namespace families
