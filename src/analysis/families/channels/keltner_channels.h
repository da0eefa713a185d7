#pragma once
// The Keltner channels: a weighted moving average of the typical price (high + low + close) / 3,
// with the upper channel above and the lower channel below it by a weighted moving average of the
// day's range times a multiplier. A difference oscillator shows the channel's width per day. The
// family's systems slot is empty: its two systems are built and tested but nothing runs them.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void KeltnerChannelsChartIndicator(QuintaroAnalysis& mf);

struct KeltnerChannelsArgs {
    std::span<double> Upper, Lower;
    double Span = 0;
    double Multiplier = 0;
    int16_t DrawUpper = 0, DrawLower = 0, DrawDifference = 0;
};
// "Keltner Channels calculation ...", the two weighted averages (with their own messages), the
// channels and their difference, the lines whose switch is exactly 1 and
// "Keltner Channels calculation, completed". A span that is not a whole number from 1 to 25000: an
// error on the status line with a beep and nothing computed. False when it ended early.
bool KeltnerChannelsCalculation(QuintaroAnalysis& mf, const KeltnerChannelsArgs& a);
// The difference oscillator of the last calculation.
std::span<const double> keltnerDifference(QuintaroAnalysis& mf);

enum class KeltnerVariant { Breakout, Inverted };
struct KeltnerSystemParameters {
    KeltnerVariant Variant = KeltnerVariant::Breakout;
};
using KeltnerTradingSystem = evaluation::TradingSystem<KeltnerSystemParameters>;
// The breakout and the inverted system, neither dispatched.
extern const std::span<const KeltnerTradingSystem> keltnerTradingSystems;

// One system with the chart's span and multiplier, from day KeltnerMAWSpan + 1; no position kept:
// every day meeting the entry rule gets an entry, every day meeting the exit rule an exit.
void KeltnerChannelsSTSLong(QuintaroAnalysis& mf, const QString& SystemName,
                            const KeltnerSystemParameters& p);

} // namespace families
