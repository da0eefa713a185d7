#pragma once
// The up/down tick ratio: the share of the last 21 days that closed above the day before, in
// percent, its special smoothed line, a level line at 50 and the weighted averages of the up-day
// and down-day flags on ScreenIndicator, and the newest ratios in two value labels.
#include <cstdint>

class QuintaroAnalysis;

namespace families {

// The chart part with the family's settings; the two results are not used.
void UpDownTickChartIndicator(QuintaroAnalysis& mf);
// Nothing when OnOff is 0. Otherwise Ratio and SmoothedRatio receive the ratio and its smoothed
// line on the newest day; with DrawOnOff -1 the lines are drawn (each Paint switch exactly 1) and
// the labels filled, any other value computes only. The fifth argument is not read. A span below
// one day is reported on the status line with a beep and nothing is computed.
void UpDownTickCalculation(QuintaroAnalysis& mf, int16_t OnOff, double& Ratio, double& SmoothedRatio,
                           int16_t DrawOnOff, int16_t Unused, double UpTimeSpan, double DownTimeSpan,
                           int16_t PaintUps, int16_t PaintDowns, int16_t PaintRatio, int16_t PaintSmoothed);

} // namespace families
