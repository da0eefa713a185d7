#pragma once
// The typical price family: (high + low + close) / 3 per day, the distances of the high and the low
// from it in percent, their standard deviations and three upper and three lower bands from them.
// One calculation serves the family entry (chart part, no trading system dispatched) and the main
// control chain's "Draw Typical Price" step, which fills TypicalPriceK and draws nothing.
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/run/value_text.h"
#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

class QuintaroAnalysis;

namespace families {

// The calculation's thirty arguments, in their order.
struct TypicalPriceArgs {
    int16_t OnOff = 0;
    QString NameText;
    double FirstDay = 1;
    double LastDay = 0;
    std::span<const double> High, Low, Close;
    std::array<double, 3> UpperFactor{1, 2, 3};
    std::array<double, 3> LowerFactor{1, 2, 3};
    std::span<double> TypicalPrice; // output
    int16_t DrawTypicalPriceOnOff = 0;
    int16_t DrawUpDeltaOnOff = 0;
    int16_t DrawDownDeltaOnOff = 0;
    std::array<int16_t, 3> DrawUpperLevelOnOff{};
    std::array<int16_t, 3> DrawLowerLevelOnOff{};
    std::array<int16_t, 3> DrawUpperBandOnOff{};
    std::array<int16_t, 3> DrawLowerBandOnOff{};
    int16_t LabelOnOff = 0;
};

// The series of one calculation, allocated once and rewritten per call.
struct TypicalPriceSeries {
    std::vector<double> upPercent, downPercent, zeros;
    std::array<std::vector<double>, 3> upperBand, lowerBand;
    double SH = 0; // deviation of the high's distance
    double SL = 0; // deviation of the low's distance
    double M = 0;  // the symmetric scale's bound
    TypicalPriceSeries();
};

// With OnOff 0 nothing at all. Otherwise the typical price, distances, deviations (days 3 to
// PeriodenCounter), bands, the scale markers in the distance series, the drawings whose switch is
// exactly 1 and the two deviation labels when LabelOnOff is 1.
void TypicalPriceCalculation(QuintaroAnalysis& mf, const TypicalPriceArgs& a, TypicalPriceSeries& s);
// The same into the analysis object's own series, of whose bands only the drawn ones are made.
void TypicalPriceCalculation(QuintaroAnalysis& mf, const TypicalPriceArgs& a);

// The arguments of the chart part (the family's settings, its own output series) and of the chain's
// step (DrawTypicalPriceLineOnOff, TypicalPriceK, nothing drawn).
TypicalPriceArgs typicalPriceChartArgs(const QuintaroAnalysis& mf, std::span<double> out);
TypicalPriceArgs drawTypicalPriceArgs(QuintaroAnalysis& mf);

void TypicalPriceChartIndicatorMainControl(QuintaroAnalysis& mf);
// The main control chain's "Draw Typical Price" step.
void DrawTypicalPriceCalculation(QuintaroAnalysis& mf);

// The label texts ("STDHighKToTP  :  1.5").
ValueText stdHighKToTPText(double SH);
ValueText stdLowKToTPText(double SL);

// The family's systems table: its one system, which the empty slot never runs.
struct TypicalPriceSystemParameters {
    double FirstDay = 150;
    double WmaTimeSpan = 3;
};
using TypicalPriceTradingSystem = evaluation::TradingSystem<TypicalPriceSystemParameters>;
extern const std::span<const TypicalPriceTradingSystem> typicalPriceTradingSystems;
// Entry while flat when the typical price and the weighted average of the closes both rise; exit
// while holding when the typical price does not rise.
void TypicalPriceSTS(QuintaroAnalysis& mf, const QString& SystemName, const TypicalPriceSystemParameters& p);

} // namespace families
