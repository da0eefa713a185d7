#pragma once
// The rate-of-change chart: the rate of change of the closes over RateOfChangeTimeSpan days on
// ScreenIndicator2. It has no trading systems.
#include <span>

class QuintaroAnalysis;

namespace families {

// With RateOfChangeChartIndicatorOnOff not 0: computed from day RateOfChangeTimeSpan + 1 and
// drawn. A negative span would draw from before the first day: reported, nothing computed.
void RateOfChangeChartIndicator(QuintaroAnalysis& mf);
// The chart's last computed line.
std::span<const double> rateOfChangeLine(QuintaroAnalysis& mf);

} // namespace families
