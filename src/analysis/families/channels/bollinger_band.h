#pragma once
// The Bollinger band: a weighted moving average of the close as the middle line, with an upper and
// a lower band at a factor times the sample standard deviation of the close around that middle
// line over the last span days. Its dispatched system buys when all three lines rise together and
// sells when the middle line stops rising or on a fixed profit stop or stop loss.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void BollingerBandChartIndicator(QuintaroAnalysis& mf);

struct BollingerBandArgs {
    int16_t OnOff = 0;
    QString Name;
    double TimeSpan = 0;
    double UpperFactor = 0;
    double LowerFactor = 0;
    std::span<double> Upper, Middle, Lower;
    int16_t DrawUpper = 0, DrawMiddle = 0, DrawLower = 0;
    int16_t UpperColour = 0, MiddleColour = 0, LowerColour = 0;
};
// With OnOff 0 nothing at all. Otherwise "<Name> calculation ...", the weighted middle line, the
// bands from day span on, the lines whose switch is exactly 1 and "<Name> calculation, completed".
// A span below 2 ends after the middle line, without drawing and without the completion text. A
// span that is negative, not whole or above 25000: an error on the status line with a beep and
// nothing computed. False when the calculation ended early.
bool BollingerBandCalculation(QuintaroAnalysis& mf, const BollingerBandArgs& a);

struct BollingerSystemParameters {
    double TimeSpan = 0; // 0: BollingerTimeSpan and both factors from the settings
    double UpperFactor = 0;
    double LowerFactor = 0;
};
using BollingerTradingSystem = evaluation::TradingSystem<BollingerSystemParameters>;
// "BollingerSTSLong2", dispatched, then "BollingerSTSLongTS10", run by nothing.
extern const std::span<const BollingerTradingSystem> bollingerTradingSystems;

// Entry when all three lines rise; exit when the middle line does not; +3 %, -1 %.
void BollingerSTSLong2(QuintaroAnalysis& mf, const QString& SystemName, const BollingerSystemParameters& p);
// Entry when the close crosses above the lower band (both comparisons strict); exit when it crosses
// below the middle line; +4.5 %, -2.5 %.
void BollingerSTSLongTS10(QuintaroAnalysis& mf, const QString& SystemName,
                          const BollingerSystemParameters& p);

} // namespace families
