#pragma once
// The new-low binary index: -1 on a day that closes a window of TimeSpan days which began at its
// highest price with a new lowest price, 0 elsewhere, drawn on ScreenIndicator; and its long system
// NLBISTSLong1, which buys on a marked day and sells when the close crosses above its 10-day average.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// The index over NewLowBinaryIndexChartTimeSpan days, drawn, when NewLowBinaryIndexChartIndicatorOnOff
// is not 0.
void NewLowBinaryIndexChartIndicator(QuintaroAnalysis& mf);
// With OnOff 0 nothing. For every day i from From + TimeSpan + 1 to To: -1 when the highest price of
// the days i - TimeSpan + 1..i lies on the first of them (the earliest among equals) and day i holds
// the window's strictly lowest price, else 0. With DrawOnOff 1 days 1..3 then hold the scale marks
// 0, 1, -1 and the line is drawn from day 4. A negative span is reported and nothing is computed;
// days beyond the series or PeriodenCounter are never read. True when the index was computed.
bool NewLowBinaryIndexCalculation(QuintaroAnalysis& mf, int16_t OnOff, double From, double To,
                                  double TimeSpan, std::span<const double> Prices, int16_t DrawOnOff,
                                  std::span<double> Index);
// The chart part's last computed index.
std::span<const double> newLowBinaryIndexLine(QuintaroAnalysis& mf);

struct NewLowSystemParameters {};
using NewLowTradingSystem = evaluation::TradingSystem<NewLowSystemParameters>;
extern const std::span<const NewLowTradingSystem> newLowBinaryIndexTradingSystems;

// The index over a fixed 10 days (not drawn) and the 10-day simple average of the closes; from day
// CCITimeSpan + 1 the entry on a marked day while flat, then the exit on the close crossing above
// the average while long.
void NLBISTSLong1(QuintaroAnalysis& mf, const QString& SystemName, const NewLowSystemParameters&);

} // namespace families
