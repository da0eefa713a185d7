#pragma once
// The weighted moving-average family: a linearly weighted average of the closes over ScreenMain,
// the distance of the close from it as a histogram on ScreenIndicator2, its trading systems on short
// weighted averages of the closes and of the typical prices, and the combination study.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

class QuintaroAnalysis;
class PictureBox;

namespace families {

// Chart part: the calculation with the family's settings.
void MovingAverageWeightedChartIndicatorMainControl(QuintaroAnalysis& mf);
// With OnOff 0 nothing at all. Otherwise the weighted average of Price over TimeSpan into Average,
// the histogram Price - Average from the span on with its scale markers, and the drawings whose
// switch is exactly 1. A span the average cannot take (below 1 day) is reported by the averaging
// service and nothing further is computed or drawn.
void MovingAverageWeightedChartIndicatorCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan,
                                                    std::span<const double> Price, std::span<double> Average,
                                                    int16_t DrawAverageOnOff, int16_t DrawHistogramOnOff);
// The histogram of the chart part's last calculation (days 1 and 2 hold its scale markers).
std::span<const double> movingAverageWeightedHistogram(QuintaroAnalysis& mf);

// How a line crosses the average on day x (C the close, W the average).
enum class MAWCross : uint8_t {
    None,
    Above,     // C(x) > W(x) and C(x - 1) <= W(x - 1)
    AtOrBelow, // C(x) <= W(x) and C(x - 1) > W(x - 1)
    Below,     // C(x) < W(x) and C(x - 1) >= W(x - 1)
    AtOrAbove, // C(x) >= W(x) and C(x - 1) < W(x - 1)
};
// A stop tested while holding: a profit stop fires above its threshold, a stop loss below it.
enum class MAWStop : uint8_t { None, Profit, Loss };

struct MAWSystemParameters {
    double TimeSpan = 0;
    bool SpanFromSetting = false; // MovingAverageWeightedTimePerioden instead of TimeSpan
    // Crossing systems: entry and exit crossings; without position state every crossing writes.
    MAWCross Entry = MAWCross::None;
    MAWCross Exit = MAWCross::None;
    bool PositionState = true;
    MAWStop FirstStop = MAWStop::None;
    double FirstThreshold = 0;
    MAWStop SecondStop = MAWStop::None;
    double SecondThreshold = 0;
    // Direction systems: the average of the typical prices instead of the closes; entry on a
    // falling average instead of a rising one.
    bool TypicalPrices = false;
    bool Inverted = false;
};
using MAWTradingSystem = evaluation::TradingSystem<MAWSystemParameters>;

// The family's systems table: the five the dispatcher runs, in its order, then those it never runs.
extern const std::span<const MAWTradingSystem> mawTradingSystems;

// Crossings of the close over the row's weighted average of the closes, then the row's stops.
void MAWSTSCrossing(QuintaroAnalysis& mf, const QString& SystemName, const MAWSystemParameters& p);
// A 2-day weighted average from day 153: entry while it rises, exit while it falls (swapped when
// inverted), a profit stop at 1 %. The typical-price rows average this file's typical prices.
void MAWSTSDirection(QuintaroAnalysis& mf, const QString& SystemName, const MAWSystemParameters& p);

// The marks of the combination study's signal generator.
enum class MAWMark : uint8_t {
    Empty,
    Avoid,
    HoldLongPosition,
    OpenLongBuySignal,
    OpenLongBuyExecute,
    CloseLongSellSignal,
    CloseLongSellExecute
};
// Marks a long position from first to last day: entry where Fast crosses above Slow, exit when Fast
// falls more than 3 % under the highest of the entry's execution open and the later Fast values.
// `marks` is resized to the signal arrays' 25100 days and overwritten.
void MAWSignalGenerator2(QuintaroAnalysis& mf, double FirstDay, double LastDay, std::span<const double> Fast,
                         std::span<const double> Slow, std::vector<MAWMark>& marks);
// The combination study: empties the result grid, draws the 3-day average of the closes and, for
// the slow spans 2, 7, ..., 147, its weighted average, runs the generator on each pair and names
// the round on the status line. Returns the generator's marks of each round, in round order.
std::vector<std::vector<MAWMark>> TestOfCombination(QuintaroAnalysis& mf);

// The 21/55-day crossing study: hands each crossing above to the empty signal hook; no effect.
void MAWCrossingStudy(QuintaroAnalysis& mf);
// The difference B - A over days 1..N into `difference`, drawn on `screen` from day S + 1 when
// DrawOnOff is not 0.
void MAWDifferenceDrawing(QuintaroAnalysis& mf, std::span<const double> A, std::span<const double> B,
                          int16_t DrawOnOff, PictureBox& screen, double S, std::span<double> difference);

} // namespace families
