#pragma once
// The high-to-low difference index (HLDI): the day's range in percent of its close, drawn as a
// histogram on ScreenIndicator2, with its weighted moving average and the smoothed average as lines
// on ScreenIndicator, and the long system HLDISTSLong2, which buys when the smoothed average has
// risen two days in a row and sells when it has fallen (or stayed) two days in a row. The family
// also holds a spare system and a five-falling-closes line that nothing runs.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;
class PictureBox;

namespace families {

// The calculation with the family's settings into fresh series, colours 14 (smoothed) and 11
// (average), scaled on the average; it tests no switch itself.
void HighKToLowKDifferenceChartIndicator(QuintaroAnalysis& mf);
// With OnOff 0 nothing at all. Index(x) = (Highs(x) - Lows(x)) / (CloseK(x) / 100) for days
// 1..PeriodenCounter, Average its weighted moving average over TimeSpan, Smoothed the average
// smoothed from day TimeSpan on when SmoothOnOff is not 0; the smoothed line from day TimeSpan + 6
// and the average from day TimeSpan + 1, each when its switch is exactly 1, scaled on ScaleSeries
// over days TimeSpan + 1..PeriodenCounter; the histogram of Index on ScreenIndicator2 always. A
// close of 0 (no index) or a span below 3 (the smoothing reaches three days back from the span) is
// reported with a beep and nothing is computed or drawn.
void HighKToLowKDifferenceCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan,
                                      std::span<double> Index, std::span<double> Average,
                                      std::span<const double> Highs, std::span<const double> Lows,
                                      int16_t SmoothOnOff, std::span<double> Smoothed, int SmoothedColour,
                                      int16_t DrawAverage, int16_t DrawSmoothed,
                                      std::span<const double> ScaleSeries, int AverageColour,
                                      PictureBox& Screen);

// The chart part's last series.
std::span<const double> highKToLowKDifferenceIndex(QuintaroAnalysis& mf);
std::span<const double> hldiMaw(QuintaroAnalysis& mf);
std::span<const double> hldiMawSmoothed(QuintaroAnalysis& mf);

struct HLDISystemParameters {};
using HLDITradingSystem = evaluation::TradingSystem<HLDISystemParameters>;
// HLDISTSLong2 (dispatched), then HLDISTSSpare1 (run by nothing).
extern const std::span<const HLDITradingSystem> hldiTradingSystems;

// The index over 15 days, smoothed, lines not drawn (its histogram is); from day 31 the entry while
// flat when the smoothed average rose on each of the last two days, the exit while long when it did
// not rise on either, a profit stop above 4.5 % and a stop loss below -1.5 %.
void HLDISTSLong2(QuintaroAnalysis& mf, const QString& SystemName, const HLDISystemParameters&);
// The index over 10 days and the 10-day weighted average W of the closes; from day 31 the entry while
// flat when the average lies above its smoothed line and the close above W, the exit while long when
// the average is at or below its smoothed line, and the same stops.
void HLDISTSSpare1(QuintaroAnalysis& mf, const QString& SystemName, const HLDISystemParameters&);

// Run by nothing: for days 5..PeriodenCounter 2 when the closes fell on each of the five days up to
// that day, else 1; days 1 to 3 then hold the scale points 0, 2, 1; drawn on ScreenIndicator in
// QBColor 12 from day 6.
void FiveFallingClosesIndicator(QuintaroAnalysis& mf);
std::span<const double> fiveFallingClosesLine(QuintaroAnalysis& mf);

} // namespace families
