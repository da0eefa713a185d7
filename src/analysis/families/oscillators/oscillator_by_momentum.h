#pragma once
// The oscillator-by-momentum family: the close of each day against the close OscillatorByMomentumTimeSpan
// - 1 days earlier, in percent (100 = unchanged), with the same ratio of the specially smoothed
// closes, and a band of two horizontal lines at 100 plus and minus a multiple of the oscillator's
// standard deviation over the whole history around the line at 100. Its five long systems are built
// but no dispatcher runs them. The family also holds the best-trigger-level search other families'
// systems use and a crossing signal generator with a trailing stop that nothing calls.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

class QuintaroAnalysis;

namespace families {

void OscillatorByMomentumChartIndicator(QuintaroAnalysis& mf);

// With OnOff 0 nothing at all. Otherwise the smoothed input (SmoothOnOff not 0), OBM from day
// TimeSpan + 4 to LastBar (a comparison close of 0 leaves its day at 0), the smoothed ratio when
// SmoothOnOff is exactly 1, Trend (1 rising, 0 level, -1 falling on LastBar), the band lines and the
// two series lines whose switch is exactly 1. A span below 1 or not whole is reported (status line,
// beep) and nothing is computed or drawn; Trend then keeps its value.
void OscillatorByMomentumCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan, double LastBar,
                                     std::span<const double> Input, std::span<double> OBM,
                                     std::span<double> SmoothedOBM, int16_t& Trend, int16_t SmoothOnOff,
                                     double UpperSTD, double LowerSTD, int16_t DrawOBM, int16_t DrawSmoothed,
                                     int OBMColor, int SmoothedColor);

// The level (0..100, width 1) of Oscillator on FromBar..ToBar - 1 whose days were followed by a rising
// close most often: the level with the highest 100 x rises among those with a hit rate of at least
// MinHitRate percent and at least MinCount days; the lowest level wins a tie. Without a winner
// BestLevel is -999999999, Found false, and HitRate and Count keep their values.
void BestTriggerLevelSearch(QuintaroAnalysis& mf, std::span<const double> Oscillator, double FromBar,
                            double ToBar, double MinHitRate, double MinCount, double& BestLevel,
                            double& HitRate, double& Count, bool& Found);

// The marks the signal generator leaves per day.
enum class ObMMark : uint8_t {
    Empty,
    Avoid,
    HoldLongPosition,
    OpenLongBuySignal,
    OpenLongBuyExecute,
    CloseLongSellSignal,
    CloseLongSellExecute
};
QString obmMarkText(ObMMark mark);

// A crossing state machine over FromBar..ToBar: entry when A crosses above B (strictly on both
// days) at the next open; a reference that follows the highest A since then; exit on a fall of
// more than 3 % from it. Marks is emptied and then holds the marks of days 0..25099; a reference of
// 0 measures no fall. Nothing calls it.
void ObMSignalGenerator2(QuintaroAnalysis& mf, double FromBar, double ToBar, std::span<const double> A,
                         std::span<const double> B, std::vector<ObMMark>& Marks);

struct OBMSystemParameters {
    enum class Rules : uint8_t {
        CrossingWithPosition,         // X crosses Y up: entry; down: exit (position kept)
        CrossingWithPositionInverted, // the other way round
        HundredWithFilter,            // X falls to 100 above the filter: entry; rises through it: exit
        CrossingWithFilter,           // X reaches Y above the filter: entry; falls below: exit
        CrossingWithFilterInverted    // the other way round
    };
    Rules rules = Rules::CrossingWithPosition;
};
using OBMTradingSystem = evaluation::TradingSystem<OBMSystemParameters>;
// The five long systems, none dispatched. Their working series are never filled, so they write
// no signals and their evaluation runs on empty signal arrays.
extern const std::span<const OBMTradingSystem> oscillatorByMomentumTradingSystems;

} // namespace families
