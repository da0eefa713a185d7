#pragma once
// The MOMA family: a moving average of the closes in which every close weighs as much as its own
// close-to-close change (the MOMA), drawn over the prices on ScreenMain, the close minus the MOMA as
// a histogram on ScreenIndicator2, and long systems on the crossings of the MOMA with the close or
// with a simple average of the close.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;
class PictureBox;

namespace families {

// The chart part: the MOMA of the closes over MOMATimeSpan days, "MOMA Chart Indicator".
void MOMAChartIndicator(QuintaroAnalysis& mf);
// The MOMA of Prices over TimeSpan days (rounded to whole days) into Result for days
// TimeSpan + 1..PeriodenCounter; Result's other days keep what they held. The line is drawn on
// Screen when DrawLineOnOff is exactly 1, the histogram of the close minus the MOMA on
// ScreenIndicator2 when DrawHistogramOnOff is exactly 1. Nothing when OnOff is 0; a negative span is
// reported on the status line with a beep and computes nothing (false). The status texts start with
// Name.
bool MOMACalculation(QuintaroAnalysis& mf, int16_t OnOff, const QString& Name, double TimeSpan,
                     std::span<const double> Prices, int16_t DrawLineOnOff, int16_t DrawHistogramOnOff,
                     PictureBox& Screen, std::span<double> Result);
// The histogram of the last MOMACalculation: the close minus the MOMA, days 1 and 2 holding the
// scale marks +B and -B. The MOMA systems, whose rules do not read it, leave it as it stands.
std::span<const double> momaHistogram(QuintaroAnalysis& mf);

struct MOMASystemParameters {
    const char* calculationName = nullptr; // status name of the MOMA calculation; nullptr: a spare
                                           // that compares an unfilled (all 0) series
    double span = 0;                       // MOMA span
    double referenceSpan = 0;              // simple average of the close as reference; 0: the close
    int firstDay = 1;                      // first tested day
    bool rising = false;                   // entry when the series rises to the reference; else the
                                           // entry is the fall to it and the exit the rise above it
};
using MOMATradingSystem = evaluation::TradingSystem<MOMASystemParameters>;
// The three dispatched systems, then the nine spares that nothing runs.
extern const std::span<const MOMATradingSystem> momaTradingSystems;

// The procedure of every row.
void MOMACrossingSystem(QuintaroAnalysis& mf, const QString& SystemName, const MOMASystemParameters& p);

} // namespace families
