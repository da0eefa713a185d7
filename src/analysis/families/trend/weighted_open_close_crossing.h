#pragma once
// The weighted-average open-close crossing: weighted averages of the opens (OW) and of the closes
// (CW) over the prices; its long system buys when CW crosses above OW and sells on the crossing
// back. The family has no settings and no switches; nothing in the main control chain runs it.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void MAWOKCKChartIndicator(QuintaroAnalysis& mf);
// With OnOff 0 nothing. Out1 and Out2 become the weighted averages of Series1 and Series2; Draw
// exactly 1 draws both on ScreenMain in the scale of `Scale`.
void MAWOKCKCalculation(QuintaroAnalysis& mf, int16_t OnOff, double Span1, std::span<double> Out1,
                        std::span<const double> Series1, double Span2, std::span<double> Out2,
                        std::span<const double> Series2, int16_t Draw, std::span<const double> Scale,
                        int Colour1, int Colour2);
// The averages of the chart part's last run.
std::span<const double> mawokckOpenAverage(QuintaroAnalysis& mf);
std::span<const double> mawokckCloseAverage(QuintaroAnalysis& mf);

struct MAWOKCKSystemParameters {
    bool highExit = false; // exit on a close above the weighted average of the highs, no profit stop
};
using MAWOKCKTradingSystem = evaluation::TradingSystem<MAWOKCKSystemParameters>;

extern const std::span<const MAWOKCKTradingSystem> mawokckTradingSystems;
void MAWOKCKLongSystem(QuintaroAnalysis& mf, const QString& SystemName, const MAWOKCKSystemParameters& p);

} // namespace families
