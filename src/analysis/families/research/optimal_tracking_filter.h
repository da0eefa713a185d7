#pragma once
// The optimal tracking filter family: an adaptive exponential filter of the median price whose
// weight follows the ratio of the smoothed price change to the smoothed daily range, two upper and
// two lower channel lines at multiples of the standard deviation of the close around the filter,
// all drawn on ScreenMain; the long system "OTFLong2STS" on the filter's turns below its weighted
// average; two crossing systems, an empty one and a dynamic system test that nothing runs.
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/research/crossing_rules.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// The chart part: the calculation with the family's settings on a filter series made for the call.
void OptimalTrackingFilterChart(QuintaroAnalysis& mf);

// With OnOff 0 nothing at all. Otherwise Name & " calculation ...", the filter of the median of
// High and Low into Filter from day 2 (day 1 keeps what the caller passed), the standard deviation
// of the close around it over days 50..N, the channel lines over days 50 to the drawn width, the
// lines whose switch is exactly 1, and Name & " calculation, competed".
// A drawn width (N plus the right-edge free space) past the last day the series hold ends the
// calculation before the channel, with a beep and Name & ". Error in Optimal Tracking Fitler
// Calculation"; the filter computed so far stays.
void OptimalTrackingFilterCalculation(QuintaroAnalysis& mf, int16_t OnOff, const QString& Name,
                                      std::span<const double> High, std::span<const double> Low,
                                      double UpperFactor1, double UpperFactor2, double LowerFactor1,
                                      double LowerFactor2, std::span<double> Filter, int16_t DrawFilter,
                                      int16_t DrawUpper1, int16_t DrawUpper2, int16_t DrawLower1,
                                      int16_t DrawLower2);

// The channel lines of the last calculation, days 0 to its drawn width.
struct OTFChannel {
    std::span<const double> U1, U2, L1, L2;
    double sd = 0;
};
OTFChannel optimalTrackingFilterChannel(QuintaroAnalysis& mf);

// The crossings of the close and its weighted average that open and close (the crossing systems).
struct OTFSystemParameters {
    cycles::Crossing opens = cycles::Crossing::None;
    cycles::Crossing closes = cycles::Crossing::None;
};
using OTFTradingSystem = evaluation::TradingSystem<OTFSystemParameters>;

// "OTFLong2STS", which the dispatcher runs, then the three systems nothing runs.
extern const std::span<const OTFTradingSystem> otfTradingSystems;

// The live system: buys when the filter turns up below its 5-day weighted average (drawn on
// ScreenMain), sells when it turns down, profit stop +2 %, stop loss -1 %.
void OTFStaticTradingSystemLong2(QuintaroAnalysis& mf, const QString& SystemName,
                                 const OTFSystemParameters& p);
// Every crossing of the close and its OTFSTSMAWFilterTimeSpan-day weighted average from day 26 on.
void OTFMAWFilterCrossSystem(QuintaroAnalysis& mf, const QString& SystemName, const OTFSystemParameters& p);
// Does nothing.
void OTFEmptySystem(QuintaroAnalysis& mf, const QString& SystemName, const OTFSystemParameters& p);

// The dynamic system test, run by nothing: when OTFDynamicTradingSys1OnOff is not 0,
// OTFDynamicTradingSystemTest.
void OTFDynamicTradingSystemHook(QuintaroAnalysis& mf);
// Empties the signal evaluator's result grid, draws the 3-day weighted average of the close on
// ScreenMain and generates the marks of its crossings of a zero comparison series from day 75 on.
// While an analysis run or batch is in progress it is refused on the status line and changes
// nothing: emptying the grid then would drop the rows of the file's other systems.
void OTFDynamicTradingSystemTest(QuintaroAnalysis& mf);

// The generator's marks per day.
enum class OTFDynamicMark : uint8_t {
    Empty,
    Avoid,
    HoldLongPosition,
    OpenLongBuySignal,
    OpenLongBuyExecute,
    CloseLongSellSignal,
    CloseLongSellExecute,
};
QString otfDynamicMarkText(OTFDynamicMark mark);
// The marks of days 0..25099 for FromDay..ToDay: an entry when SeriesA crosses above SeriesB while
// flat (its reference price the next day's open), a trailing stop 3 % below the highest SeriesA
// since. SeriesC, Name and Counter are not used. The marks stay valid until the next call.
std::span<const OTFDynamicMark> OTFDynamicSignalGenerator(QuintaroAnalysis& mf, double FromDay, double ToDay,
                                                          std::span<const double> SeriesA,
                                                          std::span<const double> SeriesB,
                                                          std::span<const double> SeriesC,
                                                          const QString& Name, double Counter);
// The marks of the generator's last call.
std::span<const OTFDynamicMark> otfDynamicSignalMarks(QuintaroAnalysis& mf);

} // namespace families
