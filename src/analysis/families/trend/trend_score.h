#pragma once
// The trend score: each bar's close against a window of TimeSpan + 1 earlier closes ending BackShift
// bars back (+1 per close below, -1 per close above), in percent of the highest count of the loaded
// history, with three level lines on ScreenIndicator; its long system and a random search over the
// system's parameters. The family has no settings and no switches; nothing in the main control chain
// runs it.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void TrendScoreChartIndicator(QuintaroAnalysis& mf);
// With OnOff 0 nothing. Adds the counts to S from bar TimeSpan + BackShift + 1 on, rescales S to
// percent of its highest bar and draws what its switches (exactly 1) ask for. A history without a
// positive count leaves the counts and draws nothing. A time span or back shift that is not a whole
// number of at least 0, or a window longer than the series, is reported (status line and beep) and
// nothing is computed. Returns whether the score was computed.
bool TrendScoreCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan, double BackShift,
                           std::span<const double> Series, std::span<double> S, int16_t DrawUpper,
                           double UpperLevel, int16_t DrawMiddle, double MiddleLevel, int16_t DrawLower,
                           double LowerLevel, int16_t DrawScore);
// The score of the chart part's last run.
std::span<const double> trendScoreChartSeries(QuintaroAnalysis& mf);

struct TrendScoreParameters {
    double TimeSpan = 0;
    double BackShift = 0;
    double BuyLevel = 0;
    double SellLevel = 0;
    int16_t ProfitStopOnOff = 0;
    double ProfitStop = 0;
    int16_t StopLossOnOff = 0;
    double StopLoss = 0;
};
using TrendScoreTradingSystem = evaluation::TradingSystem<TrendScoreParameters>;

// The name followed by every parameter: "TSTimeSpan= 24;TSBackShift= 2;..." (values as the
// platform writes numbers, with a blank in front of one that is not negative).
QString trendScoreSystemName(const QString& SystemName, const TrendScoreParameters& p);

extern const std::span<const TrendScoreTradingSystem> trendScoreTradingSystems;
// The long system: shows SystemName, then trades and is evaluated under the extended name.
void TrendScoreSTSLong1(QuintaroAnalysis& mf, const QString& SystemName, const TrendScoreParameters& p);

// The random search over the system's parameters, run by nothing: up to MaxTrials trials, each
// evaluated under its extended name, ending early when the Stop button's flag is raised; the trial
// count shows in the third value label.
void TrendScoreRandomSearch(QuintaroAnalysis& mf, const QString& SystemName, int MaxTrials);

} // namespace families
