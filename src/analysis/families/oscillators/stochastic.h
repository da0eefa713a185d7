#pragma once
// The stochastic family: a fast stochastic of the closes. %K places the close within the range of
// the closes (not the highs and lows) of the last StochaistikK days, 0 to 100 in whole numbers;
// %D is one third of the %K of StochaistikD days earlier plus two thirds of the previous %D, also
// whole. Both lines, their smoothed copies and up to three level lines are drawn on
// ScreenIndicator. The family's systems are built but no dispatcher runs them.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void StochaisticChartIndicator(QuintaroAnalysis& mf);

// The lines of one calculation and whether each is drawn (exactly 1 draws).
struct StochaisticDrawing {
    int16_t DrawD = 0;
    int16_t DrawK = 0;
    int16_t DrawSmoothedD = 0;
    int16_t DrawSmoothedK = 0;
    int16_t DrawOverSoldLevel = 0;
    int16_t DrawMiddleLevel = 0;
    int16_t DrawOverBoughtLevel = 0;
};

// With OnOff 0 nothing at all. Otherwise %K and %D from day StochaistikK on, their smoothed copies,
// K(1) = 0 and K(2) = 100 (the level lines' scale), then the lines whose switch is exactly 1. A %K
// window below one day, or a %D lag that is negative or longer than the window, would read days
// before day 0 or days not yet computed: it is reported (status line, beep) and nothing is computed
// or drawn.
void StochaisticCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> K, std::span<double> D,
                            double OverSoldLevel, double OverBoughtLevel, double MiddleLevel,
                            const StochaisticDrawing& draw);
// The smoothed %K and %D of the last calculation.
std::span<const double> stochaisticSmoothedK(QuintaroAnalysis& mf);
std::span<const double> stochaisticSmoothedD(QuintaroAnalysis& mf);

// The rules of one system.
struct STOFSystemParameters {
    // %K against %D (with the close above its weighted average as entry filter) instead of %D
    // against fixed levels.
    bool KAgainstD = false;
    bool KeepsPosition = false;
    bool FromWindowDay = false; // the day loop starts at StochaistikK, not one day later
    bool EntryUp = true;        // entry on a crossing above, else below
    double EntryLevel = 0;
    bool Exit1Up = true;
    double Exit1Level = 0;
    bool Exit2Up = false;
    double Exit2Level = 0;
    bool HasProfitStop = false;
    double ProfitStop = 0;
    bool HasStopLoss = false;
    double StopLoss = 0;
    bool StopLossFirst = false;
    // The levels handed to the calculation (drawn by nothing, as the systems draw no line).
    bool LevelsFromSettings = false;
    double OverSoldLevel = 20;
    double OverBoughtLevel = 80;
    double MiddleLevel = 50;
};
using STOFTradingSystem = evaluation::TradingSystem<STOFSystemParameters>;

// The nine systems, none of them dispatched.
extern const std::span<const STOFTradingSystem> stochaisticTradingSystems;

} // namespace families
