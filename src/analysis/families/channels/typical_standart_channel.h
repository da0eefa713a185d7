#pragma once
// The typical standard channel: a simple average of the close moved back by half its span so that
// it lies on the prices, with a band of fixed width above and below it, the width a factor times
// the sample standard deviation of the close around the centred line over the whole history. Its
// systems buy when the close crosses up through the lower band and sell on a crossing down through
// either band or on a fixed profit stop or stop loss.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// The calculation with the family's settings; its name is the text of the span (" 21").
void TypicalStandartChannelChartIndicator(QuintaroAnalysis& mf);

struct TypicalStandartChannelArgs {
    int16_t OnOff = 0;
    QString Name;
    double TimeSpan = 0;
    double UpperFactor = 0;
    double LowerFactor = 0;
    int16_t Colour = 15;
    std::span<double> Upper;
    std::span<double> Lower;
    std::span<const double> SeriesA;
    std::span<const double> SeriesB;
    int16_t DrawUpper = 0;
    int16_t DrawMiddle = 0;
    int16_t DrawLower = 0;
};
// With OnOff 0 nothing at all. Otherwise the centred average, the two band widths and the bands
// (erased, then days span - lag to PeriodenCounter), and the lines whose switch is exactly 1. A span
// that is not a whole number of days from 1 to 25000: an error on the status line with a beep and
// nothing computed (false).
bool TypicalStandartChannelCalculation(QuintaroAnalysis& mf, const TypicalStandartChannelArgs& a);
// The centred middle line of the last calculation, days 0 to PeriodenCounter.
std::span<const double> typicalStandartChannelMiddle(QuintaroAnalysis& mf);
// The lag of a span: (1 + 2 + ... + span) / span rounded half to even.
int typicalStandartChannelLag(int span);

struct TSCSystemParameters {
    double TimeSpan = 0;
    double Factor = 0;
    bool UserValues = false; // span and factors from the settings, the position kept across runs
};
using TSCTradingSystem = evaluation::TradingSystem<TSCSystemParameters>;
// The three the dispatcher runs, in its order, then the two it never runs.
extern const std::span<const TSCTradingSystem> tscTradingSystems;

// Entry on a crossing above the lower band while flat; exits on a crossing below the lower band,
// below the upper band, a gain above 2.5 % or below -1.5 %.
void ChannelTVCSTSLong(QuintaroAnalysis& mf, const QString& SystemName, const TSCSystemParameters& p);

// The position of the user-values system: flat at program start and carried from one run of the
// system to the next, for the same or the next price file.
struct TSCUserValuesPosition {
    int16_t flag = 0;
    double entryPrice = 0;
};
TSCUserValuesPosition& tscUserValuesPosition(QuintaroAnalysis& mf);

} // namespace families
