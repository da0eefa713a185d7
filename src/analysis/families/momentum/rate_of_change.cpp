/*
 * Computes the rate of change of the closes over RateOfChangeTimeSpan into a workspace line when
 * the chart switch is on. The same line is handed to readers through rateOfChangeLine. The chart
 * part is registered as a row of the main control chain together with its switch.
 */
#include "analysis/families/momentum/rate_of_change.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/quintaro_analysis.h"
#include <vector>

namespace families {

namespace {

// The chart part's line, as long as the price arrays.
struct RateOfChangeLine {
    std::vector<double> rate = std::vector<double>(kSeriesSize);
};

std::vector<double>& rateBuffer(QuintaroAnalysis& mf) {
    return mf.workspace().part<RateOfChangeLine>().rate;
}

} // namespace

void RateOfChangeChartIndicator(QuintaroAnalysis& mf) {
    if (mf.RateOfChangeChartIndicatorOnOff == 0) return;
    // An unusable span ends the chart part with the line left as the last run wrote it.
    if (!usableChartSpan(mf, QStringLiteral("Rate of Change calculation"), "RateOfChangeTimeSpan",
                         mf.RateOfChangeTimeSpan, 0))
        return;
    std::vector<double>& rate = rateBuffer(mf);
    // Clearing first means any day the call leaves unwritten holds the cleared value, not an
    // earlier run's line.
    clearDays(rate, lastDay(mf.PeriodenCounter));
    mf.RateOfChangeCalculation(mf.RateOfChangeChartIndicatorOnOff, mf.RateOfChangeTimeSpan,
                               mf.RateOfChangeTimeSpan + 1, mf.PeriodenCounter, rate, mf.CloseK, 1);
}

} // namespace families

namespace families {

// A view of the workspace line, showing whatever the latest chart run wrote.
std::span<const double> rateOfChangeLine(QuintaroAnalysis& mf) {
    return rateBuffer(mf);
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry rateOfChangeRow{
    "RateOfChangeMainControl",
    "rate-of-change chart",
    "families/momentum",
    &families::RateOfChangeChartIndicator,
    &mainframe::MainframeVariables::RateOfChangeChartIndicatorOnOff,
    nullptr,
    nullptr};

} // namespace families
