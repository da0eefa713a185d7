#pragma once
// The volatility channel: a centred simple average of the close (the middle line) and bands at a
// multiple of the standard deviation of the close's distance from it; the average of day t reaches
// f days past t, and days past the newest count with the newest close. An optional risk oscillator
// shows the percent distance from the close up to the upper band and down to the lower band.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void VolatilityChannelChartIndicator(QuintaroAnalysis& mf);

struct VolatilityChannelArgs {
    int16_t OnOff = 0;
    QString Name;
    double Span = 0;
    double UpperSTD = 0;
    double LowerSTD = 0;
    std::span<double> Upper, Middle, Lower;
    int16_t DrawUpper = 0, DrawMiddle = 0, DrawLower = 0, DrawRisk = 0;
    int16_t LineColour = 15;
};
// With OnOff 0 nothing at all. Otherwise "<Name> caculation ...", the centred middle line, the
// bands from day span on, the drawings whose switch is exactly 1 and
// "Volatility Channel caculation, completed". A span below 2 ends after the middle line, without
// drawing and without the completion text. A span that is not whole or lies outside 1 to 25000: an
// error on the status line with a beep and nothing computed. False when it ended early.
bool VolatilityChannelCalculation(QuintaroAnalysis& mf, const VolatilityChannelArgs& a);
// The centring shift of a span: (1 + 2 + ... + span) / span rounded half to even.
int volatilityChannelShift(int span);
// The risk oscillator of the last calculation that drew it (0 where the close is 0).
std::span<const double> volatilityRiskUp(QuintaroAnalysis& mf);
std::span<const double> volatilityRiskDown(QuintaroAnalysis& mf);

enum class VolatilityRule {
    CloseUpThroughLower,
    CloseBackUnderUpper,
    CloseUpThroughMiddle,
    LowPiercesLower,
    HighPiercesUpper
};
struct VolatilitySystemParameters {
    const char* CalculationName = "";
    double Span = 0;
    double Multiplier = 0;
    VolatilityRule Entry = VolatilityRule::CloseUpThroughLower;
    VolatilityRule Exit = VolatilityRule::CloseBackUnderUpper;
    double ProfitStop = 0;
    bool HasStopLoss = false;
    double StopLoss = 0;
};
using VolatilityTradingSystem = evaluation::TradingSystem<VolatilitySystemParameters>;
// The five systems, all dispatched, in the dispatcher's order.
extern const std::span<const VolatilityTradingSystem> volatilityTradingSystems;

// One system: entry while flat, exit while long, profit stop, stop loss (when it has one), from
// day span + 1.
void VolatilityChannelSTSLong(QuintaroAnalysis& mf, const QString& SystemName,
                              const VolatilitySystemParameters& p);

} // namespace families
