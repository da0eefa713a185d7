#pragma once
// The marks of a trading system drawn after its run: a glyph on ScreenMain at every bar that
// carries one of the eight signal texts, and the bars in a long and a short position as a two-level
// band on ScreenVolume and ScreenIndicator. Markers pile up over the systems of a run; each call
// clears the two band screens.
#include "analysis/chart/series_painter.h"
#include "analysis/run/run_data.h"
#include <QStringView>
#include <array>
#include <cstddef>
#include <span>

class QuintaroAnalysis;
class PictureBox;
class LineRaster;

enum class MarkerGlyph { Triangle, T };

// One of the eight signal texts: the array that holds it, the price it is placed at (LowK for the
// long kinds, below the bar; HighK for the short kinds, above it), the factors of its near and far
// level, its glyph and QBColor. An execution marker differs from its signal's only in colour.
struct SignalMarkerKind {
    const char* text;
    mainframe::SignalArray mainframe::SignalArrays::*array;
    bool onHighs;
    double nearFactor;
    double farFactor;
    MarkerGlyph glyph;
    int colour;
};
// In drawing order: open long signal and execution, close long, open short, close short.
const std::array<SignalMarkerKind, 8>& signalMarkerKinds();

// The kind's glyph at bar i between its far and near level (user y of the raster's scale), a line at
// a time: the base from bar i - 1 to bar i + 1 at the far level, then a triangle's two sides up to
// the near level on bar i, or a T's stem.
void drawMarkerGlyph(LineRaster& raster, int i, double farY, double nearY, const SignalMarkerKind& kind);

// Nothing at all when DrawStaticTradingSignalsOnOff is 0. Otherwise every kind's markers over bars
// 1 to PeriodenCounter on ScreenMain, the long band on ScreenVolume, the short band on
// ScreenIndicator.
void DrawSignalMarkers(QuintaroAnalysis& mf);

// NearLevel(i) = near factor x price(i) and FarLevel(i) = far factor x price(i) at every bar
// 1..Periods whose signal text is KindText; other entries are not written.
void SignalMarkerLevels(const mainframe::SignalArray& Signals, QStringView KindText,
                        std::span<const double> Price, std::span<double> FarLevel,
                        std::span<double> NearLevel, double FarFactor, double NearFactor, double Periods);
// Both band arrays 2 where the status is HoldText and 1 elsewhere over bars 1..Periods; then bar 1
// is 1 and bar 2 is 3 in both, which pins the band's scale to 1..3.
void PositionBandLevels(const mainframe::SignalArray& Status, QStringView HoldText, std::span<double> Band1,
                        std::span<double> Band2, double Periods);

// The eight marker painters: at every bar FromBar..ToBar whose signal text is the painter's kind,
// its glyph between the near and far level, on the scale of its price array.
using MarkerPainter = void (*)(QuintaroAnalysis&, PictureBox&, double, double, const mainframe::SignalArray&,
                               std::span<const double>, std::span<const double>);
void DrawOpenLongBuySignalMarker(QuintaroAnalysis& mf, PictureBox& Screen, double FromBar, double ToBar,
                                 const mainframe::SignalArray& Signals, std::span<const double> NearLevel,
                                 std::span<const double> FarLevel);
void DrawOpenLongBuyExecuteMarker(QuintaroAnalysis& mf, PictureBox& Screen, double FromBar, double ToBar,
                                  const mainframe::SignalArray& Signals, std::span<const double> NearLevel,
                                  std::span<const double> FarLevel);
void DrawCloseLongSellSignalMarker(QuintaroAnalysis& mf, PictureBox& Screen, double FromBar, double ToBar,
                                   const mainframe::SignalArray& Signals, std::span<const double> NearLevel,
                                   std::span<const double> FarLevel);
void DrawCloseLongSellExecuteMarker(QuintaroAnalysis& mf, PictureBox& Screen, double FromBar, double ToBar,
                                    const mainframe::SignalArray& Signals, std::span<const double> NearLevel,
                                    std::span<const double> FarLevel);
void DrawOpenShortSellSignalMarker(QuintaroAnalysis& mf, PictureBox& Screen, double FromBar, double ToBar,
                                   const mainframe::SignalArray& Signals, std::span<const double> NearLevel,
                                   std::span<const double> FarLevel);
void DrawOpenShortSellExecuteMarker(QuintaroAnalysis& mf, PictureBox& Screen, double FromBar, double ToBar,
                                    const mainframe::SignalArray& Signals, std::span<const double> NearLevel,
                                    std::span<const double> FarLevel);
void DrawCloseShortBuySignalMarker(QuintaroAnalysis& mf, PictureBox& Screen, double FromBar, double ToBar,
                                   const mainframe::SignalArray& Signals, std::span<const double> NearLevel,
                                   std::span<const double> FarLevel);
void DrawCloseShortBuyExecuteMarker(QuintaroAnalysis& mf, PictureBox& Screen, double FromBar, double ToBar,
                                    const mainframe::SignalArray& Signals, std::span<const double> NearLevel,
                                    std::span<const double> FarLevel);

// Clears the screen and draws the second band array as a line from bar 3 on, QBColor 10 (long) or
// 12 (short), on its own scale without free space. The status array and first band are not used.
void DrawLongPositionBand(QuintaroAnalysis& mf, PictureBox& Screen, double FromBar, double ToBar,
                          const mainframe::SignalArray& Status, std::span<const double> Band1,
                          std::span<const double> Band2);
void DrawShortPositionBand(QuintaroAnalysis& mf, PictureBox& Screen, double FromBar, double ToBar,
                           const mainframe::SignalArray& Status, std::span<const double> Band1,
                           std::span<const double> Band2);

// The painter's line through one series (lines J = RefDrawFrom..RefDrawTo from bar J - 1 to bar J,
// as the position bands and the equity line are drawn) with exactly the pixels, scale and current
// point PaintMultiLine leaves, for a series that changes on few bars: each stretch of bars with one
// value lies in one pixel row, and its lines, each starting on the pixel where the one before
// ended, set exactly that row's pixels from the stretch's first to its last column (the columns
// only grow, or only shrink, with the bar). So it draws a row per stretch and one line from each
// stretch's last bar to the next one's first, placing only those points. False, with nothing
// drawn, for any call it does not take (the painter's call then does what it always did): other
// arguments, a scale the painter refuses, a box whose lines do not go straight into its pixels,
// bars outside the series. The screen's scale may then be set already, as the painter sets it.
bool paintStepLine(const PaintMultiLineArgs& a);
// paintStepLine held back on the screen until its pixels are next used (PictureBox::drawLater), with
// a copy of the places of its points: the scale and the current point are set now, the pixels later
// (at once where the screen cannot hold it). False, with the same effects as paintStepLine's false.
bool holdStepLine(QuintaroAnalysis& mf, const PaintMultiLineArgs& a);

// A series as the code that wrote it knows it: stretches of one value each, one after the other.
// Stretch k holds values[k] from bar starts[k] (a whole number) up to the bar before the next one's
// first bar, the last up to bar days - 1. Every stretch holds at least one bar; neighbours may hold
// the same value.
struct SeriesStretches {
    const double* starts = nullptr;
    const double* values = nullptr;
    std::size_t count = 0;
    int days = 0;
    // Where set, the series' own days are written only by writeDays(context): the drawing calls it
    // before it reads any of them.
    void (*writeDays)(void* context) = nullptr;
    void* context = nullptr;
    void daysRead() const {
        if (writeDays) writeDays(context);
    }
};
// holdStepLine for a series that `known` describes over every bar the call draws, without a pass
// over its bars: the same pixels, scale, current point and error report as PaintMultiLine. Where
// the painter would fail on the scale, its error is reported here (and true returned); where
// `known` does not cover the bars drawn, holdStepLine(mf, a) decides. False, with the same effects
// as holdStepLine's false, for a call the step-line drawing does not take: the series' days may
// then still be unwritten (a caller that draws it otherwise calls known.daysRead() first).
bool holdStepLine(QuintaroAnalysis& mf, const PaintMultiLineArgs& a, const SeriesStretches& known);
