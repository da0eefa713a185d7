#pragma once
// The weighted-average channel: a weighted moving average of the close with an upper and a lower
// line at fixed percentages of it (the lower percentage normally negative). Its three dispatched
// systems trade crossings of the lines with a stop loss and no profit stop.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void WMAChannelChartIndicator(QuintaroAnalysis& mf);

struct WMAChannelArgs {
    int16_t OnOff = 0;
    double Span = 0;
    double UpperPercent = 0;
    double LowerPercent = 0;
    std::span<double> Average, Upper, Lower;
    int16_t DrawUpper = 0, DrawMiddle = 0, DrawLower = 0;
};
// With OnOff 0 nothing at all. Otherwise the weighted average (with its own messages), the two
// lines from day span on and the lines whose switch is exactly 1. A span that is not a whole
// number from 1 to 25000: an error on the status line with a beep and nothing computed. False
// when nothing was computed.
bool WMAChannelCalculation(QuintaroAnalysis& mf, const WMAChannelArgs& a);

enum class WMAChannelRule {
    CloseUpThroughUpper,   // entry of "CMAWSTSLong1"
    CloseUnderAverage,     // its exit
    CloseDownThroughLower, // entry of "CMAWSTSLong2"
    CloseOverAverage,      // its exit
    HighOverUpper,         // entry of "CMAWSTSLong3"
    HighUnderUpper,        // its exit
};
struct WMAChannelSystemParameters {
    double Span = 0; // 0: WMACTimeSpan and both percentages from the settings
    double UpperPercent = 0;
    double LowerPercent = 0;
    WMAChannelRule Entry = WMAChannelRule::CloseUpThroughUpper;
    WMAChannelRule Exit = WMAChannelRule::CloseUnderAverage;
};
using WMAChannelTradingSystem = evaluation::TradingSystem<WMAChannelSystemParameters>;
// "CMAWSTSLong1", "CMAWSTSLong2", "CMAWSTSLong3" (dispatched), then the user-values system that
// nothing runs.
extern const std::span<const WMAChannelTradingSystem> wmaChannelTradingSystems;

// One system from day span + 1: entry while flat, exit while long, then the -1.5 % stop loss.
void WMAChannelSTSLong(QuintaroAnalysis& mf, const QString& SystemName, const WMAChannelSystemParameters& p);

} // namespace families
