#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/run/quintaro_analysis.h"

namespace mainframe {

void runFamily(QuintaroAnalysis& mf, const FamilyEntry& family) {
    // The chart step and the systems may share series: they are made once per pass.
    const families::FamilyPass pass(mf);
    if (family.chart) family.chart(mf);
    runFamilySystems(mf, family);
}

void runFamilySystems(QuintaroAnalysis& mf, const FamilyEntry& family) {
    if (!family.systems) return;
    if (family.systemsSwitch && mf.*family.systemsSwitch == 0) return;
    const families::FamilyPass pass(mf);
    family.systems(mf);
}

} // namespace mainframe
