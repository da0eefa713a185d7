#pragma once
// Two counting studies on ScreenIndicator that summarise a price file in the value labels:
//  - the gap index: up gaps (low above the previous high) and down gaps (high below the previous
//    low), each measured in percent of the previous close, with their weighted averages and counts;
//  - the open-to-low index: how far each day's low fell below its open in percent, and how many
//    days stayed within a threshold.
// Neither has trading systems.
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void GapVariableIndexChartIndicator(QuintaroAnalysis& mf);
// With OnOff 0 nothing. Sizes, averages (not drawn by the average routine itself), the chosen lines
// drawn (each draw switch draws when exactly 1) and labels 1 to 4. A gap after a close of 0 has no
// size: reported, nothing computed.
void GapIndicatorIndexCalculation(QuintaroAnalysis& mf, int16_t OnOff, double UpTimeSpan, double DownTimeSpan,
                                  int16_t DrawUpGap, int16_t DrawDownGap, int16_t DrawUpAverage,
                                  int16_t DrawDownAverage);

struct GapIndexResult {
    std::span<const double> UpGapSize, DownGapSize, UpAverage, DownAverage, Scale;
    double UpCount = 0, DownCount = 0, Days = 0;
};
// The series and counts of the last gap calculation.
GapIndexResult gapIndexResult(QuintaroAnalysis& mf);

void FromOpenToLowIndexChartIndicator(QuintaroAnalysis& mf);
// With OnOff 0 nothing. Days From..To (kept inside the series and PeriodenCounter); a day with an
// open of 0 keeps the percent 0. The percents and marks are drawn as bars when their switches are 1.
void FromOpenToLowIndexCalculation(QuintaroAnalysis& mf, int16_t OnOff, double From, double To,
                                   double Threshold, int16_t DrawPercent, int16_t DrawMarks);

struct OpenToLowResult {
    std::span<const double> OpenToLowPercent, OpenToLowMark;
    double Total = 0, Counted = 0;
};
OpenToLowResult openToLowResult(QuintaroAnalysis& mf);

} // namespace families
