#pragma once
// The Trix family: the closes smoothed three times exponentially, the one-day percent rate of the
// triple-smoothed line (Trix), its exponential trigger and the histogram Trix - trigger; the Trix,
// the trigger and a zero line on ScreenIndicator, the histogram on ScreenIndicator2; long systems
// on the crossings of Trix and trigger.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void TrixChartIndicator(QuintaroAnalysis& mf);
// With OnOff 0 nothing. Fills Trix (erased first; from day 2, divided by the day's own triple
// average, days where it is 0 left 0) and Trigger; the histogram from day 3 x span + trigger span
// with its symmetric scale marks on days 1 and 2; draws the lines whose switch is exactly 1.
void TrixCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<const double> Price, double TimeSpan,
                     double TriggerTimeSpan, std::span<double> Trix, std::span<double> Trigger,
                     int16_t DrawTrixOnOff, int16_t DrawTriggerOnOff, int16_t DrawHistogramOnOff);
// The histogram of the last calculation (days 1 and 2 hold its marks).
std::span<const double> trixHistogram(QuintaroAnalysis& mf);

struct TrixSystemParameters {
    enum class Entry : uint8_t {
        UpCross,
        UpCrossAtOrAboveZero,
        MirroredDownCross,
        MirroredDownCrossAtOrAboveZero
    };
    double TimeSpan = 5;
    double TriggerTimeSpan = 5;
    int firstDay = 11;
    Entry entry = Entry::UpCross;
    bool mirroredExit = false; // exit on the mirrored up-cross instead of the down-cross
    double profitStop = 0;     // 0: none
    double stopLoss = 0;       // 0: none
};
using TrixTradingSystem = evaluation::TradingSystem<TrixSystemParameters>;
extern const std::span<const TrixTradingSystem> trixTradingSystems;

void TrixCrossingSystem(QuintaroAnalysis& mf, const QString& SystemName, const TrixSystemParameters& p);

} // namespace families
