#pragma once
// The long-sell-short oscillator family: every day rated 0 to 100 from its last five days, by how
// far the open of the first lies below their highest high and how far the close of the last lies
// above their lowest low, both against their range. Drawn on ScreenIndicator with its weighted
// average and three level lines; two of its eight long systems are dispatched.
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/long_system_walk.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void LongSellShortOscilatorChartIndicator(QuintaroAnalysis& mf);

// With OnOff 0 nothing at all. Otherwise LSSO from day 5 on, clamped to 0..100 (a window without
// range counts a range of 0.5), special-smoothed from day 5 when SmoothOnOff is not 0, its weighted
// average over MAWTimeSpan days, and with DrawOnOff 1 the scale ends LSSO(1) = 0 and LSSO(2) = 100
// and the five lines. A span below 1 or not whole is reported (status line, beep) and nothing is
// computed or drawn.
void LongSellShortOscilatorCalculation(QuintaroAnalysis& mf, int16_t OnOff, int16_t DrawOnOff,
                                       double MiddleLevel, double OverSoldLevel, double OverBoughtLevel,
                                       int16_t SmoothOnOff, double MAWTimeSpan, std::span<double> LSSO,
                                       std::span<double> LSSOMAW);

struct LSSOSystemParameters {
    enum class Rules : uint8_t {
        LevelMarks,          // no position: entry on a rise through entryLevel; exits on a rise
                             // through exitLevel or a fall through entryLevel
        LevelInverted,       // position: entry on a fall through entryLevel; exits on a fall
                             // through exitLevel, a rise through entryLevel, then the stops
        AverageMarks,        // no position: entry on a rise through the average; exit on a fall
                             // through it or through 50
        AverageInvertedMarks // no position: entry on a fall through the average; exit on a rise
                             // through it or a fall through 50
    };
    Rules rules = Rules::LevelMarks;
    double entryLevel = 0;
    double exitLevel = 0;
    LongStops stops{};
};
using LSSOTradingSystem = evaluation::TradingSystem<LSSOSystemParameters>;
// The eight systems; the first two are dispatched.
extern const std::span<const LSSOTradingSystem> longSellShortOscillatorTradingSystems;

} // namespace families
