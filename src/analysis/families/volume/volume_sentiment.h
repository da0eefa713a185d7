#pragma once
// The volume sentiment: a mark on every day whose close and volume moved the same way, its special
// smoothed line on ScreenIndicator and the share of marked days over a moving window in percent on
// ScreenVolume. No trading systems.
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void VolumeSentimentChartIndicator(QuintaroAnalysis& mf);

// With OnOff 0 nothing at all. Otherwise VS (erased first) is 1 on every day 2..PeriodenCounter
// whose close and volume both rose or both fell, else 0; MA = 100 x the simple average of VS over
// TimeSpan days (all 0 for a span of 0); SS the special smoothing of VS from day 4. From day
// TimeSpan + 1 it draws MA (15, ScreenVolume), SS (14) and VS (15) on ScreenIndicator, each whose
// switch is exactly 1. A negative span is reported (status line and beep) and nothing is computed.
void VolumeSentimentCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan, std::span<double> VS,
                                std::span<double> MA, int16_t DrawVS, int16_t DrawSS, int16_t DrawMA);
std::span<const double> volumeSentimentMarks(QuintaroAnalysis& mf);
std::span<const double> volumeSentimentAverage(QuintaroAnalysis& mf);
// The smoothed marks of the last calculation.
std::span<const double> volumeSentimentSmoothed(QuintaroAnalysis& mf);

} // namespace families
