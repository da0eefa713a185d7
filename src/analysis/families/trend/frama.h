#pragma once
// FRAMA: a fractal adaptive moving average of the median price whose smoothing follows the fractal
// dimension of the range over a window, with a channel at a multiple of the standard deviation of
// the close's distance from it, drawn over the prices.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;
class PictureBox;

namespace families {

// The calculation with the family's settings on a fresh array, drawing the average.
void FRAMAChartIndicator(QuintaroAnalysis& mf);
// With OnOff 0 nothing at all. F gets the average from bar Span to the last bar. "Original"
// measures the older half of the window over bars t - Span + 1 to t - Span / 2 + 1; every other
// version text (such as "Tovrin") takes the single bar t - Span / 2 + 1. Bar positions from a
// fractional span are rounded half to even. A span below 2 is reported (status line and beep) and
// nothing is computed.
void FRAMACalculation(QuintaroAnalysis& mf, int16_t OnOff, const QString& Name, const QString& Version,
                      double Span, std::span<const double> HighSeries, std::span<const double> LowSeries,
                      double Constant, double ChannelSTD, int16_t DrawAverage, int16_t DrawChannel,
                      PictureBox& Screen, std::span<double> F);
// The channel of the last calculation.
std::span<const double> framaUpperChannel(QuintaroAnalysis& mf);
std::span<const double> framaLowerChannel(QuintaroAnalysis& mf);

enum class FramaRule : uint8_t {
    None,
    HighUpThrough,    // H(t) > F(t) and H(t - 1) <= F(t - 1)
    LowDownThrough,   // L(t) < F(t) and L(t - 1) >= F(t - 1)
    CloseUpThrough,   // C(t) > F(t) and C(t - 1) <= F(t - 1)
    CloseDownThrough, // C(t) <= F(t) and C(t - 1) > F(t - 1)
    Rising,           // F(t) > F(t - 1)
};

struct FramaSystemParameters {
    const char* version = "Tovrin";
    double span = 0; // 0: FRAMAChartIndicatorTimeSpan
    bool constantFromSetting = false;
    double constant = 0;
    int firstBar = 0; // 0: twice FRAMAChartIndicatorTimeSpan
    FramaRule entry = FramaRule::None;
    FramaRule exit = FramaRule::None;
    bool profitStopOn = false;
    double profitStop = 0;
    bool stopLossOn = false;
    double stopLoss = 0;
};
using FramaTradingSystem = evaluation::TradingSystem<FramaSystemParameters>;

extern const std::span<const FramaTradingSystem> framaTradingSystems;
void FRAMALongSystem(QuintaroAnalysis& mf, const QString& SystemName, const FramaSystemParameters& p);

} // namespace families
