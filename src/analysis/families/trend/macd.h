#pragma once
// The MACD family: the difference of two averages of the closes (the MACD line), an average of it
// (the signal line) and their difference as a histogram. Each average is named by the text of the
// shared routine it uses, so one calculation serves simple, exponential and weighted MACDs. The
// family trades nothing: its row runs no systems, and its systems are rows no one runs.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

void MACDChartIndicatorMainControl(QuintaroAnalysis& mf);

// The calculation's arguments, in their order.
struct MACDArgs {
    int16_t OnOff = 0;
    QString RunLabel;
    double FirstTimeSpan = 0, SecondTimeSpan = 0, SignalTimeSpan = 0;
    // "MovingAverageSimple", "ExponetionellerMovingAverage" or "MovingAverageWeightedCalculation",
    // compared exactly; another text computes nothing for that average.
    QString FirstType, SecondType, SignalType;
    int16_t DrawSignalLineOnOff = 0;
    int16_t DrawMACDLineOnOff = 0;
    int16_t DrawHistogramOnOff = 0;
    std::span<double> MACDLine, SignalLine; // outputs; the caller's days below the spans are kept
};
// With OnOff 0 nothing. Spans below 1 are reported and compute nothing.
void MACDCalculation(QuintaroAnalysis& mf, const MACDArgs& a);
// The histogram of the last calculation (days 1 and 2 hold its scale markers).
std::span<const double> macdHistogram(QuintaroAnalysis& mf);

struct MACDSystemParameters {
    const char* AverageType = "";
    bool Inverted = false;
    bool Stops = false; // a position flag with a 1 % profit stop and a 1 % stop loss
};
using MACDTradingSystem = evaluation::TradingSystem<MACDSystemParameters>;
// The twelve systems; the dispatcher runs none of them.
extern const std::span<const MACDTradingSystem> macdTradingSystems;

// Crossings of the MACD line over the signal line from day MACDMA2TimeSpan + 1 (a touch counts),
// every crossing written, or with a position flag and the stops.
void MACDLong1TriggerBMACD(QuintaroAnalysis& mf, const QString& SystemName, const MACDSystemParameters& p);

} // namespace families
