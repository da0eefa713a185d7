#include "analysis/families/momentum/rate_of_change.h"
#include "analysis/families/momentum/long_system_walk.h"
#include "analysis/run/quintaro_analysis.h"
#include <vector>

namespace families {

namespace {

std::vector<double>& rateBuffer() {
    static std::vector<double> rate(kSeriesSize);
    return rate;
}

} // namespace

void RateOfChangeMainControl(QuintaroAnalysis& mf) {
    RateOfChangeChartIndicator(mf);
    mf.EmptyProcedure();
}

void RateOfChangeChartIndicator(QuintaroAnalysis& mf) {
    if (mf.RateOfChangeChartIndicatorOnOff == 0) return;
    if (!usableChartSpan(mf, QStringLiteral("Rate of Change calculation"), "RateOfChangeTimeSpan",
                         mf.RateOfChangeTimeSpan, 0))
        return;
    std::vector<double>& rate = rateBuffer();
    clearDays(rate, lastDay(mf.PeriodenCounter));
    mf.RateOfChangeCalculation(mf.RateOfChangeChartIndicatorOnOff, mf.RateOfChangeTimeSpan,
                               mf.RateOfChangeTimeSpan + 1, mf.PeriodenCounter, rate, mf.CloseK, 1);
}

} // namespace families

namespace families {

std::span<const double> rateOfChangeLine() {
    return rateBuffer();
}

} // namespace families
