#pragma once
// What the channel families share: the percent exits their systems test through the shared
// checks, the error report of a calculation that refuses its settings, and the painter call of a
// channel line in the price scale.
#include "analysis/chart/series_painter.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/signal_writer.h"
#include <QString>
#include <cmath>
#include <cstdint>
#include <span>

namespace families::channels {

inline constexpr const char* kOpen = "OpenLongBuySignal";
inline constexpr const char* kClose = "CloseLongSellSignal";

inline void profitStop(QuintaroAnalysis& mf, double threshold, int16_t& flag, double entryClose, int day) {
    ProfitStopCheck(mf, 1, threshold, flag, mf.CloseK, entryClose, kClose, day, mf.DrawStaticTradingSignalsOnOff,
                    mf.ScreenMain, mf.LowK);
}
inline void stopLoss(QuintaroAnalysis& mf, double threshold, int16_t& flag, double entryClose, int day) {
    StopLossCheck(mf, 1, threshold, flag, mf.CloseK, entryClose, kClose, day, mf.DrawStaticTradingSignalsOnOff,
                  mf.ScreenMain, mf.LowK);
}

// A setting the calculation cannot work with: the reason on the status line and a beep; the
// caller then computes nothing.
inline void reportSettingError(QuintaroAnalysis& mf, const QString& text) {
    mf.Message(text);
    mf.beep();
}

// One line in the price scale on ScreenMain: a segment from day d - 1 to day d for every d from
// `from` to `to`, scaled on the closes of days 1 to PeriodenCounter.
inline void paintPriceLine(QuintaroAnalysis& mf, std::span<const double> line, double from, double to,
                           int colour) {
    PaintMultiLineArgs a = closesScaleArgs(mf, ChartScaling::scaleWidth(mf.PeriodenCounter, mf.RightEdgeFreeSpace));
    a.RefDrawFrom = from;
    a.RefDrawTo = to;
    a.RefFirstSeries = line;
    a.RefSecondSeries = line;
    a.RefColorNumber = colour;
    a.RefFirstOffset = -1;
    a.RefFirstXOffset = -1;
    PaintMultiLine(mf, a);
}

} // namespace families::channels

namespace families::channels {

// The sample standard deviation of close(x - j) - middle(x - j), j = 0 .. span - 1, summed in that
// order: (S2 - S1 x S1 / n) / (n - 1) under the root. A variance that rounding made negative is 0
// (flat prices give 0 exactly). False, nothing set, when the window holds fewer than two days.
inline bool windowDeviation(std::span<const double> close, std::span<const double> middle, int x, int span,
                            double& sd) {
    double n = 0, s1 = 0, s2 = 0;
    for (int j = 0; j < span; ++j) {
        const double d = close[static_cast<size_t>(x - j)] - middle[static_cast<size_t>(x - j)];
        n += 1;
        s1 += d;
        s2 += d * d;
    }
    if (n < 2) return false;
    const double variance = (s2 - s1 * s1 / n) / (n - 1);
    sd = variance > 0 ? std::sqrt(variance) : 0;
    return true;
}

} // namespace families::channels
