#pragma once
// The price-times-volume list: one number per price file, the average close times the average
// volume at the newest day, shown in the first value label and appended to the study's result file,
// so that "GO ... for all" over a folder leaves one line per symbol. It draws nothing and trades
// nothing.
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// The calculation with the study's settings; it tests no switch itself.
void PriceTimesVolumeChartIndicator(QuintaroAnalysis& mf);
// With OnOff 0 nothing at all. Otherwise Result = simple average of Prices over PriceSpan days times
// simple average of Volumes over VolumeSpan days, both at day PeriodenCounter (0 where a span is
// longer than the data), reported, appended to ResultFile as the file name, the delimiter and the
// value rounded to 2 decimals (an empty ResultFile is reported and writes nothing), and shown in
// lblIndicatorValue1. The delimiter word is mapped in place. A failed write is reported and the run
// is not reported as completed.
void PriceTimesVolumeCalculation(QuintaroAnalysis& mf, int16_t OnOff, double PriceSpan, double VolumeSpan,
                                 std::span<const double> Prices, std::span<const double> Volumes,
                                 const QString& ResultFile, QString& Delimiter, double& Result);

} // namespace families
