#pragma once
// The commodity channel index family: how far the typical price of a day lies from its simple
// average over the last CCITimeSpan days, in units of 0.015 times the mean absolute deviation of the
// window's typical prices from that average. Drawn on ScreenIndicator with a smoothed copy and three
// level lines that are always drawn. Its five long systems and its short-signal procedure are built
// but no dispatcher runs them.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void CommodityChannelIndexChartIndicator(QuintaroAnalysis& mf);

// With OnOff 0 nothing at all. Otherwise the index from day TimeSpan on (a window whose mean
// deviation is 0 leaves its day at 0), the smoothed copy from day 4, the three level lines and the
// two lines whose switch is exactly 1. A span below 1 or not whole is reported (status line, beep)
// and nothing is computed or drawn.
void CommodityChannelIndexCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan,
                                      double UpTrendLevel, double MiddleLevel, double DownTrendLevel,
                                      std::span<double> CCI, std::span<double> SmoothedCCI,
                                      int16_t DrawSmoothed, int16_t DrawCCI);

struct CCISystemParameters {
    enum class Rules : uint8_t {
        MarksAtUpLevel,           // no position: entry on an up-cross of U, exit on a down-cross of U
        AtUpLevel,                // position: the same crossings of U, then the stops
        AtUpLevelInverted,        // position: inverted crossings of U
        FromDownToUpLevel,        // position: entries at D both ways, exit on an up-cross of U
        FromDownToUpLevelInverted // position: the inverted crossings of the row above
    };
    Rules rules = Rules::MarksAtUpLevel;
    double profitStop = 0; // percent gain above which a long position closes (0: none)
    double stopLoss = 0;   // percent gain below which it closes (0: none)
};
using CCITradingSystem = evaluation::TradingSystem<CCISystemParameters>;
// The five long systems, none dispatched.
extern const std::span<const CCITradingSystem> commodityChannelIndexTradingSystems;

// Short marks only, nothing run: "OpenShortSellSignal" on every inverted down-cross of the down-trend
// level and "CloseShortBuySignal" on every inverted up-cross of it, left in the signal arrays without
// clearing them first and without an evaluation.
void CCISTSShort1(QuintaroAnalysis& mf);

} // namespace families
