#pragma once
// The one-day strength with volume: where each day's close lies within its range in percent,
// between three level lines and with its special smoothed line on ScreenIndicator, and the day's
// change of volume in percent on ScreenVolume. The family runs no trading system; its research
// system, which nothing calls, buys the strength level that a search finds most often followed by
// a rising close.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void OneDayStrenghWithVolumeChartIndicator(QuintaroAnalysis& mf);

// The strength S and the volume change VC of days 2..PeriodenCounter (both erased first):
// S = (close - low) x 100 / (high - low), or (close - low) x 100 rounded half to even when high
// equals low; VC = volume / (volume of the day before / 100) - 100 where the day before has
// volume, else 0. No messages.
void oneDayStrengthDays(const QuintaroAnalysis& mf, std::span<double> S, std::span<double> VC);

// With OnOff 0 nothing at all. Otherwise S and VC as above and SS, the special smoothing of S from
// day 4 (erased first); draws the Upper (12), Middle (7) and Lower (10) level lines always, SS (14)
// with DrawSS exactly 1, S (11) and VC (14, on ScreenVolume) with DrawS exactly 1.
void OneDayStrenghWithVolumeCalculation(QuintaroAnalysis& mf, int16_t OnOff, double Upper, double Middle,
                                        double Lower, std::span<double> S, std::span<double> SS,
                                        std::span<double> VC, int16_t DrawS, int16_t DrawSS);
std::span<const double> oneDayStrengthLine(QuintaroAnalysis& mf);
std::span<const double> oneDayStrengthSmoothed(QuintaroAnalysis& mf);
std::span<const double> oneDayVolumeChange(QuintaroAnalysis& mf);

struct TODSWVSystemParameters {
    double FromBar = 3;
    double MinHitRate = 50;
    double MinCount = 5;
    double ProfitStop = 1;
    double StopLoss = -1;
};
using TODSWVTradingSystem = evaluation::TradingSystem<TODSWVSystemParameters>;
// The research system; nothing dispatches it.
extern const std::span<const TODSWVTradingSystem> oneDayStrengthTradingSystems;

// Searches the strength level (width 1) followed most often by a rising close; without a level
// that qualifies it stops after its first status text, with no evaluation. Otherwise, from FromBar
// on with a position flag: an entry while flat on a day whose strength rounds to that level, then
// the profit stop, then the stop loss.
void TODSWVBestLevelSystem(QuintaroAnalysis& mf, const QString& SystemName, const TODSWVSystemParameters& p);

} // namespace families
