#pragma once
// The maximum trading index: the percentage bodies (open to close) of all rising days and of all
// falling days of the loaded history as two running sums, drawn on ScreenIndicator on one scale from
// 0 to the larger final sum, with the final sums, their total and a one-word verdict on the main
// trend in four value labels. No trading systems.
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// The calculation with the study's settings into fresh series; it tests no switch itself.
void MaxTradingIndexChartIndicator(QuintaroAnalysis& mf);
// With OnOff 0 nothing at all. For days 1..PeriodenCounter a rising day (close above a non-zero
// open) adds (close - open) / (open / 100) to the rising sum, a falling day (open - close) / (open /
// 100) to the falling one; UpSeries and DownSeries hold the sums at each day. The lines whose switch
// is exactly 1, the labels, and TrendWord "Up", "Down" or "Sideway" from the two final sums each
// rounded to a whole number.
void MaxTradingIndexCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> UpSeries,
                                std::span<double> DownSeries, QString& TrendWord, int16_t DrawUp,
                                int16_t DrawDown);

// The chart part's last series.
std::span<const double> maxUpTradingIndex(QuintaroAnalysis& mf);
std::span<const double> maxDownTradingIndex(QuintaroAnalysis& mf);

} // namespace families
