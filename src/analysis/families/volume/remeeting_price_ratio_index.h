#pragma once
// The remeeting price ratio index: the share, in percent of all day-to-day steps of the loaded
// history, of days whose trading comes back to the close of the day before. One value per price
// file: a level line on ScreenIndicator (on a 0 to 100 scale), the first value label and a line in
// the study's result file together with the 50-day average volume. No trading systems.
#include <QString>
#include <cstdint>

class QuintaroAnalysis;

namespace families {

// The calculation with the study's settings and a local index of 0; it tests no switch itself.
void RemeetingPriceRatioIndexChartIndicator(QuintaroAnalysis& mf);
// With OnOff 0 nothing at all. A day b from 2 on counts when it opened above the close of day b - 1
// and its low reached it, opened below and its high reached it, or opened at it. With at least two
// days Index = count / ((PeriodenCounter - 1) / 100); otherwise Index keeps its value. The result
// line carries Index rounded to 2 decimals and the 50-day simple average of the volume at the
// newest day rounded to a whole number (an empty ResultFile is reported and writes nothing; a
// failed write is reported and the run is not reported as completed); then the level line and
// lblIndicatorValue1.
void RemeetingPriceRatioIndexCalculation(QuintaroAnalysis& mf, int16_t OnOff, const QString& ResultFile,
                                         QString& Delimiter, double& Index);

} // namespace families
