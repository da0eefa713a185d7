#pragma once
// Drawing and reporting steps the trend families share: the histogram with its symmetric scale
// markers, lines on the price scale, level lines, the position-keeping stops and the error report
// of a setting no calculation can use.
#include "analysis/evaluation/family_days.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/signal_writer.h"
#include <QString>
#include <cstdint>
#include <span>

namespace families {

// The histogram of the distance Price - Average over days s..n (0 elsewhere up to day n) with its
// symmetric scale markers on days 1 and 2.
void closeDistanceHistogram(QuintaroAnalysis& mf, std::span<const double> Price,
                            std::span<const double> Average, int s, int n, std::span<double> histogram);

// Bars from zero to the histogram for days drawFrom..drawTo on `screen`, scaled on the histogram
// over days scaleFrom..scaleTo without free space.
void paintBarsFromZero(QuintaroAnalysis& mf, PictureBox& screen, std::span<const double> histogram,
                       int scaleFrom, int scaleTo, int drawFrom, int drawTo, int colorNumber);

// A polyline (day x - 1 to day x, for x = drawFrom..drawTo) of `line` on ScreenMain in the scale of
// the closes over scaleFrom..scaleTo with the window's free space.
void paintOnCloses(QuintaroAnalysis& mf, std::span<const double> line, int scaleFrom, int scaleTo,
                   int drawFrom, int drawTo, int colorNumber);

// A polyline of `line` on `screen` scaled on `scale` over scaleFrom..scaleTo with the given free space.
void paintPolyline(QuintaroAnalysis& mf, PictureBox& screen, std::span<const double> scale, double topFree,
                   double lowFree, int scaleFrom, int scaleTo, std::span<const double> line, int drawFrom,
                   int drawTo, int colorNumber);

// A straight level line from day drawFrom to day drawTo on `screen`, scaled like paintPolyline.
void paintLevel(QuintaroAnalysis& mf, PictureBox& screen, std::span<const double> scale, int scaleFrom,
                int scaleTo, double level, int drawFrom, int drawTo, int colorNumber);

// The weighted average of `in` over `span` days into `out` through the averaging service, with the
// days below the span 0 as in a fresh series. False when the service failed (it has reported it).
bool freshWeightedAverage(QuintaroAnalysis& mf, double span, std::span<double> out,
                          std::span<const double> in, int16_t drawOnOff = 0);

// Two weighted averages, out1 of series1 and then out2 of series2 (each through the averaging
// service, which shows its own texts), and with draw exactly 1 both as polylines on ScreenMain from
// the bar after their span, in the scale of `scale` with the window's free space.
void weightedAveragePair(QuintaroAnalysis& mf, double span1, std::span<double> out1,
                         std::span<const double> series1, double span2, std::span<double> out2,
                         std::span<const double> series2, int16_t draw, std::span<const double> scale,
                         int colour1, int colour2);

// The profit stop and stop loss of a position-keeping system on the closes, writing
// "CloseLongSellSignal" at `day` when they fire (they leave the flag at 0 then). Only a position held
// (flag -1) with the stop switched on is checked. The systems call them on every day they hold a
// position and they seldom fire: the test is inline, and only a stop that fires makes a call, to the
// exits below.
void closeProfitStopHeld(QuintaroAnalysis& mf, int16_t onOff, double threshold, int16_t& flag,
                         double entryClose, int day);
void closeStopLossHeld(QuintaroAnalysis& mf, int16_t onOff, double threshold, int16_t& flag,
                       double entryClose, int day);
inline void closeProfitStop(QuintaroAnalysis& mf, int16_t onOff, double threshold, int16_t& flag,
                            double entryClose, int day) {
    if (profitStopFires(onOff, threshold, flag, mf.CloseK, entryClose, day))
        closeProfitStopHeld(mf, onOff, threshold, flag, entryClose, day);
}
inline void closeStopLoss(QuintaroAnalysis& mf, int16_t onOff, double threshold, int16_t& flag,
                          double entryClose, int day) {
    if (stopLossFires(onOff, threshold, flag, mf.CloseK, entryClose, day))
        closeStopLossHeld(mf, onOff, threshold, flag, entryClose, day);
}

} // namespace families
