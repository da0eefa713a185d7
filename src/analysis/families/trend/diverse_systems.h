#pragma once
// The diverse trading systems: long systems on the close against simple averages of the close (and
// one on the RSI), without a chart part of their own. Their row of the main control has no chart step.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// The rule set a row trades by; every row keeps a position flag and tests entry, exit, then stops.
enum class DiverseRules : uint8_t {
    CloseAboveSma26,          // C(t) > SMA26(t); exit C(t) <= SMA26(t)
    CloseAboveSma26Delayed,   // the same on bar t - 2, written at bar t
    CloseBelowSma26Delayed50, // C(t-2) < SMA26(t-2) and C(t) > SMA50(t); exit C(t-2) >= SMA26(t-2)
    RsiBelow35AboveSma50,     // RSI9(t) < 35 and C(t) > SMA50(t); exit RSI9(t) > 60
    TripleSma,                // SMA9 > SMA26 > SMA52; exit SMA9 < SMA26 and SMA9 > SMA52
    CloseAboveSma21Band,      // C(t) > SMA21(t) x 1.025; exit C(t) < SMA21(t)
};

struct DiverseSystemParameters {
    DiverseRules rules = DiverseRules::CloseAboveSma26;
    int firstBar = 0;
    bool profitStopOn = false;
    double profitStop = 0;
    bool stopLossOn = false;
    double stopLoss = 0;
};
using DiverseTradingSystem = evaluation::TradingSystem<DiverseSystemParameters>;

// The systems table: the dispatcher's four in its order, then the three it never runs.
extern const std::span<const DiverseTradingSystem> diverseTradingSystems;

// A position-keeping long system on the row's averages (and RSI).
void DiverseLongSystem(QuintaroAnalysis& mf, const QString& SystemName, const DiverseSystemParameters& p);
// No rule at all: its evaluation row holds no trade.
void PatternClosekSTSLong1(QuintaroAnalysis& mf, const QString& SystemName, const DiverseSystemParameters& p);

} // namespace families
