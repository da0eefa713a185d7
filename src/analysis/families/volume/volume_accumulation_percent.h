#pragma once
// The volume accumulation percent family: each day's accumulation (the close's place in the day's
// range times the day's volume), averaged over a span and set against the volume of that span in
// percent, drawn on ScreenIndicator with a zero line and its special smoothed line. Its trading
// systems are run by nothing.
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/volume/volume_trend_rules.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// With VolumeAccumulationPercentChartIndicatorOnOff not 0 the family computed with its settings
// and drawn.
void VolumeAccumulationPercentChartIndicator(QuintaroAnalysis& mf);
// With OnOff 0 nothing (false). Fills VAPLine (from day TimeSpan) and SSLine (from day
// TimeSpan + 4), both erased first; draws the zero line always and each line whose switch is
// exactly 1. A day whose span traded no volume stays 0 (the zero divisor is reported once). A
// TimeSpan below 1 day is reported and nothing is computed (false).
bool VolumeAccumulationPercentCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan,
                                          std::span<double> VAPLine, std::span<double> SSLine,
                                          int16_t DrawVAPOnOff, int16_t DrawSSOnOff);

// The rules of one system: the line V against its smoothed line S or against 0, walked from day
// span + 1, with or without a position flag (the stops only with it: profit stop, then stop loss).
struct VAccPSystemParameters {
    double fixedSpan = 0; // 0: the VAccPTimePeriode setting
    bool againstZero = false;
    Crossing entry = Crossing::RisesOnto;
    Crossing exit = Crossing::FallsThrough;
    bool entryAtOrAboveZero = false; // the entry also needs V(x) >= 0
    bool positionFlag = false;
    double profitStop = 0;
    double stopLoss = 0;
};
using VAccPTradingSystem = evaluation::TradingSystem<VAccPSystemParameters>;
extern const std::span<const VAccPTradingSystem> vaccpTradingSystems;

void VAccPLongSystem(QuintaroAnalysis& mf, const QString& SystemName, const VAccPSystemParameters& p);

} // namespace families
