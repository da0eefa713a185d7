#pragma once
// Two chart studies of the daily range on ScreenIndicator, without trading systems: the Wilders
// volatility index (each day's true range and its weighted average) and the Chaikin volatility
// (the rate of change of the simple average of the high-low range).
#include <cstdint>
#include <span>

class QuintaroAnalysis;
class PictureBox;

namespace families {

// Entries of the main control chain: each runs its chart part only.
void WildersVolatilityIndexMainControl(QuintaroAnalysis& mf);
void ChaikinVolatilityMainControl(QuintaroAnalysis& mf);

// With OnOff 0 nothing at all. Otherwise TR(i) for i = From..To is the highest of high - low,
// high - close(i - 1) and close(i - 1) - low (a search that starts from -999999999); ATR the
// weighted average of TR over TimeSpan days (both erased first). Draws ATR (13) from day
// TimeSpan + 1 and TR (14) from day From + 1 on ScreenIndicator, each whose switch is exactly 1;
// the Screen argument is not used. A negative span is reported (status line and beep) and nothing
// is computed; days outside 1..PeriodenCounter are not computed.
void WildersVolatilityCalculation(QuintaroAnalysis& mf, int16_t OnOff, double From, double To,
                                  std::span<const double> High, std::span<const double> Low,
                                  std::span<const double> Close, std::span<double> TR, double TimeSpan,
                                  std::span<double> ATR, int16_t DrawTR, int16_t DrawATR, PictureBox& Screen);
std::span<const double> wildersTrueRange(QuintaroAnalysis& mf);
std::span<const double> wildersAverageTrueRange(QuintaroAnalysis& mf);

// With OnOff 0 nothing at all. Otherwise the range R = high - low of every day, its simple average
// over MASpan days, CV its rate of change over ROCSpan days from day MASpan + ROCSpan, SS the
// special smoothing of CV from day 4 (CV and SS erased first). Draws the zero line (2) always, then
// SS (14) and CV (15) from day MASpan + ROCSpan, each whose switch is exactly 1, scaled on CV over
// days 1..PeriodenCounter. A negative average span or a rate-of-change span below 1 is reported
// (status line and beep) and nothing is computed.
void ChaikinVolatilityCalculation(QuintaroAnalysis& mf, int16_t OnOff, double MASpan, double ROCSpan,
                                  std::span<double> CV, std::span<double> SS, int16_t DrawCV, int16_t DrawSS);
std::span<const double> chaikinVolatilityLine(QuintaroAnalysis& mf);
std::span<const double> chaikinVolatilitySmoothed(QuintaroAnalysis& mf);

} // namespace families
