#pragma once
// The KST family: a weighted sum of four smoothed rates of change of the closes (the KST line) and
// its 5-day average (the signal line) on ScreenIndicator, and long systems on their crossings.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <array>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// A parameter set of the KST line; the name appears only in the status texts.
struct KSTParameterSet {
    const char* ParameterSetName;
    std::array<int16_t, 4> KSTWeight;
    std::array<double, 4> ROCTimePerioden;
    std::array<int16_t, 4> MATimePeriodenROC;
};
// The chart's and the first systems' set (spans 10, 13, 15, 20) and the short set (2, 3, 5, 8).
extern const KSTParameterSet kKSTMediumSet;
extern const KSTParameterSet kKSTShortSet;

// The chart part: with KSTOnOff not 0 the medium set computed and drawn.
void KSTChartIndicator(QuintaroAnalysis& mf);
// Fills KSTLine and KSTSignalLine for days 1..PeriodenCounter (both are erased first) and draws
// them when DrawFlag is exactly -1.
void KSTCalculation(QuintaroAnalysis& mf, const KSTParameterSet& set, std::span<double> KSTLine,
                    std::span<double> KSTSignalLine, int16_t DrawFlag);

struct KSTSystemParameters {
    const KSTParameterSet* set = nullptr;
    bool filtered = false;     // entries need the close above its weighted average; first day = its span
    int firstDay = 20;         // first day of the unfiltered systems
    bool inverted = false;     // entry on the down-cross, exit on the up-cross
    bool positionFlag = false; // flag with profit stop +3 % and stop loss -1 %
};
using KSTTradingSystem = evaluation::TradingSystem<KSTSystemParameters>;
extern const std::span<const KSTTradingSystem> kstTradingSystems;

// The procedure of every row: crossings of the KST and signal lines.
void KSTCrossingSystem(QuintaroAnalysis& mf, const QString& SystemName, const KSTSystemParameters& p);

} // namespace families
