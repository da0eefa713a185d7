#pragma once
// The channel by Tovrin: a middle line over the prices made of a whole spectrum of simple averages
// of the close, scaled through the last close and moved back by the averages' mean lag, with an
// upper and a lower channel line at the most frequent percent distance of the close above and
// below it. Only the middle line is drawn; the family's one trading system is run by nothing.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// The calculation with the family's settings and fresh line arrays.
void ChannelByTovrinChartIndicator(QuintaroAnalysis& mf);

// With OnOff 0 nothing at all. Otherwise "<Name> calculation ..." (there is no completion text),
// the three lines into Upper, Middle and Lower (days past PeriodenCounter of Middle keep the
// unshifted spectrum where the array reaches) and the middle line drawn on ScreenMain. Spans that
// are not whole, below 1, in the wrong order or past the price arrays' length, a last close of 0,
// or more distance bins than kMaxTovrinBins: an error on the status line with a beep and nothing
// computed. RiskValue is accepted and not used. False when nothing was computed.
bool ChannelByTovrinCalculation(QuintaroAnalysis& mf, int16_t OnOff, const QString& Name, double SpanFrom,
                                double SpanTo, double RiskValue, std::span<double> Upper,
                                std::span<double> Middle, std::span<double> Lower);

// The spectrum sums: for every day d from `to` to lastDay, 0 plus the simple averages of In over the
// spans SpanFrom..SpanTo (In(d) + In(d - 1) + ... + In(d - span + 1), over span), added in
// ascending span order; the very values the simple average routine gives summed span by span. Each
// span's window sum is the one before it plus one day further back, so every day is one pass over its
// spans. 1 <= SpanFrom <= SpanTo <= lastDay; Sum reaches lastDay, In too.
void MASpectrumSums(std::span<const double> In, int SpanFrom, int SpanTo, int LastDay, std::span<double> Sum);

// The mean lag of the simple averages of spans from..to ((n + 1) / 2 each), rounded half to even;
// then Line(b - lag) = Line(b) for b = to..lastDay + lag in ascending order. Line must reach
// lastDay + lag. Returns the lag.
int MASpectrumLagShift(int SpanFrom, int SpanTo, std::span<double> Line, int LastDay);

// Bins of 0.1 % the distance histograms may have at most.
inline constexpr long kMaxTovrinBins = 2'000'000;

struct TovrinOffsets {
    double up = 0;
    double down = 0;
    long bins = 0;
    bool ok = true; // false: more bins than kMaxTovrinBins, offsets left at 0
};
// The most frequent percent distance of the close above and below Middle over the days
// SpanTo + 1 to LastDay, in bins of 0.1 % (ties: the lowest level).
TovrinOffsets ChannelDistanceFrequencyCalculation(QuintaroAnalysis& mf, std::span<const double> Close,
                                                  std::span<const double> Middle, int SpanTo, int LastDay);

struct TovrinSystemParameters {};
using TovrinTradingSystem = evaluation::TradingSystem<TovrinSystemParameters>;
// The family's systems table: its one system, which no dispatcher runs.
extern const std::span<const TovrinTradingSystem> tovrinTradingSystems;

// Entry when the close crosses above the lower channel line on the day or the day before while
// flat; profit stop +2 %, stop loss -2 %; no crossing exit.
void ChannelByTovrinSTSLong(QuintaroAnalysis& mf, const QString& SystemName, const TovrinSystemParameters&);

} // namespace families
