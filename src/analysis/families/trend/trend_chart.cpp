/*
 * Drawing and calculation helpers for the trend families. Each painter fills a PaintMultiLineArgs
 * with the screen, a scale width from PeriodenCounter and RightEdgeFreeSpace, a scale series and
 * the day ranges, then hands it to PaintMultiLine; the painters differ in the two series they
 * pass. The average helpers run MovingAverageWeightedCalculation on ScreenMain. The two stop
 * wrappers route the generic profit and loss checks to the closes, the long-exit signal name and
 * the main screen.
 */
#include "analysis/families/trend/trend_chart.h"
#include "analysis/chart/series_painter.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/signal_writer.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

// Requires histogram to hold at least max(n, 2) + 1 days. Days 0 to that bound are zeroed first,
// even when n is below 2, so days before s and past a short Price or Average stay 0.
void closeDistanceHistogram(QuintaroAnalysis& mf, std::span<const double> Price,
                            std::span<const double> Average, int s, int n, std::span<double> histogram) {
    std::fill(histogram.begin(), histogram.begin() + std::max(n, 2) + 1, 0.0);
    // Example: n 300 with an Average of 251 entries stops the differences at day 250, and days 251
    // to 300 keep the 0 just written.
    const int last = std::min({n, static_cast<int>(Price.size()) - 1, static_cast<int>(Average.size()) - 1});
    for (int x = s; x <= last; ++x)
        histogram[static_cast<size_t>(x)] = Price[static_cast<size_t>(x)] - Average[static_cast<size_t>(x)];
    // The markers get the whole range s..n, including any zeroed tail.
    setSymmetricMarkers(mf, histogram, s, n);
}

// Passes the zero series and the histogram as the two series. The histogram also sets the scale,
// so bars are measured from zero on the histogram's own range.
void paintBarsFromZero(QuintaroAnalysis& mf, PictureBox& screen, std::span<const double> histogram,
                       int scaleFrom, int scaleTo, int drawFrom, int drawTo, int colorNumber) {
    PaintMultiLineArgs a;
    a.RefScreen = &screen;
    a.RefScaleWidth = ChartScaling::scaleWidth(mf.PeriodenCounter, mf.RightEdgeFreeSpace);
    a.RefScaleArray = histogram;
    a.RefScaleFrom = scaleFrom;
    a.RefScaleTo = scaleTo;
    a.RefDrawFrom = drawFrom;
    a.RefDrawTo = drawTo;
    a.RefFirstSeries = zeroSeries();
    a.RefSecondSeries = histogram;
    a.RefColorNumber = colorNumber;
    PaintMultiLine(mf, a);
}

// The same line is passed as both series; topFree and lowFree give the free space at the scale's
// edges.
void paintPolyline(QuintaroAnalysis& mf, PictureBox& screen, std::span<const double> scale, double topFree,
                   double lowFree, int scaleFrom, int scaleTo, std::span<const double> line, int drawFrom,
                   int drawTo, int colorNumber) {
    PaintMultiLineArgs a;
    a.RefScreen = &screen;
    a.RefScaleWidth = ChartScaling::scaleWidth(mf.PeriodenCounter, mf.RightEdgeFreeSpace);
    a.RefScaleArray = scale;
    a.RefTopEdgeFreeSpace = topFree;
    a.RefLowEdgeFreeSpace = lowFree;
    a.RefScaleFrom = scaleFrom;
    a.RefScaleTo = scaleTo;
    a.RefDrawFrom = drawFrom;
    a.RefDrawTo = drawTo;
    a.RefFirstSeries = line;
    a.RefSecondSeries = line;
    a.RefColorNumber = colorNumber;
    a.RefFirstOffset = -1;
    a.RefFirstXOffset = -1;
    PaintMultiLine(mf, a);
}

// Scales against CloseK with the main screen's edge spaces, so a line in price units lines up with
// the price chart.
void paintOnCloses(QuintaroAnalysis& mf, std::span<const double> line, int scaleFrom, int scaleTo,
                   int drawFrom, int drawTo, int colorNumber) {
    paintPolyline(mf, mf.ScreenMain, mf.CloseK, mf.TOPedgeFREEspace, mf.LOWedgeFREEspace, scaleFrom, scaleTo,
                  line, drawFrom, drawTo, colorNumber);
}

// The level value fills both series fields and RefLevelLineOnOff is -1. The scale series sets only
// the vertical range over scaleFrom..scaleTo.
void paintLevel(QuintaroAnalysis& mf, PictureBox& screen, std::span<const double> scale, int scaleFrom,
                int scaleTo, double level, int drawFrom, int drawTo, int colorNumber) {
    PaintMultiLineArgs a;
    a.RefScreen = &screen;
    a.RefScaleWidth = ChartScaling::scaleWidth(mf.PeriodenCounter, mf.RightEdgeFreeSpace);
    a.RefScaleArray = scale;
    a.RefScaleFrom = scaleFrom;
    a.RefScaleTo = scaleTo;
    a.RefDrawFrom = drawFrom;
    a.RefDrawTo = drawTo;
    a.RefFirstSeries = level;
    a.RefSecondSeries = level;
    a.RefColorNumber = colorNumber;
    a.RefLevelLineOnOff = -1;
    PaintMultiLine(mf, a);
}

bool freshWeightedAverage(QuintaroAnalysis& mf, double span, std::span<double> out,
                          std::span<const double> in, int16_t drawOnOff) {
    const int s = spanDays(span);
    // The clamp means a negative day count clears nothing and one past the end clears all of out.
    std::fill(out.begin(), out.begin() + std::clamp(s, 0, static_cast<int>(out.size())), 0.0);
    mf.MovingAverageWeightedCalculation(span, out, in, drawOnOff, mf.ScreenMain);
    // False when the span covers fewer than 1 day. The average has been computed all the same, so
    // the caller decides whether to use it.
    return s >= 1;
}

void weightedAveragePair(QuintaroAnalysis& mf, double span1, std::span<double> out1,
                         std::span<const double> series1, double span2, std::span<double> out2,
                         std::span<const double> series2, int16_t draw, std::span<const double> scale,
                         int colour1, int colour2) {
    // Both averages are computed with their own drawing off, before anything is drawn. The pair is
    // drawn only when draw is exactly 1.
    mf.MovingAverageWeightedCalculation(span1, out1, series1, 0, mf.ScreenMain);
    mf.MovingAverageWeightedCalculation(span2, out2, series2, 0, mf.ScreenMain);
    if (draw != 1) return;
    // Each line starts at spanDays of its span plus one and runs to the last day, on the given
    // scale.
    const int n = lastDay(mf.PeriodenCounter);
    paintPolyline(mf, mf.ScreenMain, scale, mf.TOPedgeFREEspace, mf.LOWedgeFREEspace, 1, n, out1,
                  spanDays(span1) + 1, n, colour1);
    paintPolyline(mf, mf.ScreenMain, scale, mf.TOPedgeFREEspace, mf.LOWedgeFREEspace, 1, n, out2,
                  spanDays(span2) + 1, n, colour2);
}

// The check updates flag in place. The close series, the long-exit signal name, ScreenMain and
// LowK are fixed, so callers vary only the switch, threshold, entry close and day.
void closeProfitStopHeld(QuintaroAnalysis& mf, int16_t onOff, double threshold, int16_t& flag,
                         double entryClose, int day) {
    ProfitStopCheck(mf, onOff, threshold, flag, mf.CloseK, entryClose, "CloseLongSellSignal", day,
                    mf.DrawStaticTradingSignalsOnOff, mf.ScreenMain, mf.LowK);
}

// Routed the same way as the profit stop, but for the stop loss.
void closeStopLossHeld(QuintaroAnalysis& mf, int16_t onOff, double threshold, int16_t& flag,
                       double entryClose, int day) {
    StopLossCheck(mf, onOff, threshold, flag, mf.CloseK, entryClose, "CloseLongSellSignal", day,
                  mf.DrawStaticTradingSignalsOnOff, mf.ScreenMain, mf.LowK);
}

} // namespace families
