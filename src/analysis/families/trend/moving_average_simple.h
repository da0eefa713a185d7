#pragma once
// The simple moving-average family: a simple average of the closes over ScreenMain, the distance
// of the close from it as a histogram on ScreenIndicator2, and its trading systems. It is the model
// every family follows: a chart part with its calculation and a systems table, which the family's
// row of the main control runs (the chart part, then the table's dispatched rows).
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// Chart part: the calculation with the family's settings.
void MovingAverageSimpleChartIndicatorMainControl(QuintaroAnalysis& mf);
// With OnOff 0 nothing at all. Otherwise the average of Price over TimeSpan days into SmaLine, the
// histogram Price - SmaLine with its scale markers, and the drawings whose switch is exactly 1.
// A span is taken in whole days (rounded half to even); a negative span computes and draws nothing.
void MovingAverageSimpleChartIndicatorCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan,
                                                  std::span<const double> Price, std::span<double> SmaLine,
                                                  int16_t DrawAverageOnOff, int16_t DrawHistogramOnOff);
// The histogram of the chart part's last calculation (days 1 and 2 hold its scale markers).
std::span<const double> movingAverageSimpleHistogram(QuintaroAnalysis& mf);

// The fixed parameters of the family's systems; each row's procedure reads the ones it names.
// Entries and exits are crossings of the close and the average.
struct SMASystemParameters {
    double MASTimeSpan = 0;
    double ProfitStop = 0;
    int16_t CKsMASExitOnOff = 0;
    int16_t RIExitOnOff = 0;
    int16_t ProfitStopOnOff = 0;
    int16_t StopLossOnOff = 0; // the two-average systems: a stop loss of StopLoss percent when 1
    double StopLoss = 0;
    // The switchable system: after ten days in the position with a gain, after forty at the latest.
    bool TimeExits = false;
    bool Inverted = false; // entry on a crossing below, exit on one above
    // The systems without an in-position flag.
    bool SpanFromSetting = false; // MovingAverageSimpleTimeSpan instead of MASTimeSpan
    bool FromSpanDay = false;     // the day loop starts at the span itself, not one day later
    // The two-average systems.
    double FastTimeSpan = 0;
    double SlowTimeSpan = 0;
};
using SMATradingSystem = evaluation::TradingSystem<SMASystemParameters>;

// The family's systems table: the five the dispatcher runs, in its order, then those it never runs.
// The rows name the family's shared procedures: crossings with a profit stop above ProfitStop percent
// (SMASTSLong4FTS3PSp2, SMASTSGPExeLong1a..c); the switchable system (SMASTSGPLong20050912: entry on a
// crossing above while flat, exits on switchable crossings, the time exits, the profit stop and the
// stop loss); every crossing without a flag; the fast average against the slow one.
extern const std::span<const SMATradingSystem> smaTradingSystems;

// Every crossing writes its signal, held or not.
void SMASTSWithoutFlag(QuintaroAnalysis& mf, const QString& SystemName, const SMASystemParameters& p);

// The random parameter search, run by nothing: up to MaxTrials runs of the switchable system with
// drawn parameters, each under SystemName followed by its parameters; ends early when the Stop
// button's flag is raised.
void SMARandomParameterSearch(QuintaroAnalysis& mf, const QString& SystemName, int MaxTrials);
// The name of one search run.
QString smaRandomSearchRunName(const QString& SystemName, const SMASystemParameters& p);

} // namespace families
