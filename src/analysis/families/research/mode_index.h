#pragma once
// The mode index family: a running balance of rising minus falling closes (the mode index line), its
// simple average, a special smoothed copy and a histogram of line minus average, on ScreenIndicator
// and ScreenIndicator2; and long systems on crossings of the line with its smoothed copy or with a
// 5-day average.
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/research/crossing_rules.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// The chart part: the calculation with the family's settings on series made for the call.
void TovrinscherModeIndexChart(QuintaroAnalysis& mf);

// With OnOff 0 nothing at all. Otherwise TVILine, TVIMA (TimeSpan days) and TVISpecialSmoothed are
// computed into the caller's series (which the caller passes zero-filled for days 0..PeriodenCounter)
// and drawn where the switch is exactly 1. A TimeSpan below one whole day is reported on the status
// line with a beep, and nothing is computed or drawn.
void TovrinscherModeIndicatorCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan,
                                         std::span<double> TVILine, std::span<double> TVISpecialSmoothed,
                                         std::span<double> TVIMA, int16_t DrawLineOnOff, int16_t DrawMAOnOff,
                                         int16_t DrawSmoothedOnOff, int16_t DrawHistogramOnOff);
// The histogram of the last calculation (days 1 and 2 hold its scale marks M and -M).
std::span<const double> tovrinscherModeIndexHistogram(QuintaroAnalysis& mf);

// Empties Out, then for i = FromIndex..ToIndex: Out(i - 1) + 1 when Series rose from the day before,
// - 1 when it fell, unchanged when equal. Days outside the series are not visited.
void UpDownStepCounter(std::span<const double> Series, int FromIndex, int ToIndex, std::span<double> Out);

// A system's fixed parameters: the span of the calculation (the rules start the day after it), the
// line the mode index is compared with, the crossings that open and close, whether a position flag
// is kept, and the stops in the order they are tested (only with the flag).
struct TVISystemParameters {
    enum class Compared : uint8_t { SpecialSmoothed, Average };
    double span = 0;
    Compared compared = Compared::Average;
    cycles::Crossing opens = cycles::Crossing::Above;
    cycles::Crossing closes = cycles::Crossing::DownOnto;
    bool positionFlag = false;
    LongStops stops{};
};
using TVITradingSystem = evaluation::TradingSystem<TVISystemParameters>;

// The two the dispatcher runs ("TVISTSLong1", "TVISTSLong3PSp2SLm2"), then the six it never runs.
extern const std::span<const TVITradingSystem> tviTradingSystems;

// The procedure of every row.
void TVICrossSystem(QuintaroAnalysis& mf, const QString& SystemName, const TVISystemParameters& p);

} // namespace families
