/*
 * Draws the oscillator families' level and series lines on one shared scale through
 * PaintMultiLine, reports spans that cannot be computed, and zeroes the families' buffers.
 * scaledArgs fills the scale fields every line of a drawing shares, and each paint call hands
 * PaintMultiLine the scale's found member, so the scale the first line searches is taken by the
 * lines after it.
 */
#include "analysis/families/oscillators/oscillator_drawing.h"
#include "analysis/chart/series_painter.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include <algorithm>

namespace families::oscillators {

namespace {

// The width comes from PeriodenCounter and RightEdgeFreeSpace, and automatic scaling is on (-1).
PaintMultiLineArgs scaledArgs(QuintaroAnalysis& mf, const OscillatorScale& scale) {
    PaintMultiLineArgs a;
    a.RefScreen = scale.screen;
    a.RefScaleWidth = ChartScaling::scaleWidth(mf.PeriodenCounter, mf.RightEdgeFreeSpace);
    a.RefScaleArray = scale.scaleArray;
    a.RefTopEdgeFreeSpace = 0;
    a.RefLowEdgeFreeSpace = 0;
    a.RefScaleFrom = scale.scaleFrom;
    a.RefScaleTo = scale.scaleTo;
    a.RefAutoScaleOnOff = -1;
    a.RefDrawStep = 1;
    a.RefXMultiplier = 1;
    return a;
}

} // namespace

void paintLevelLine(QuintaroAnalysis& mf, const OscillatorScale& scale, double from, double to, double level,
                    int colorNumber) {
    PaintMultiLineArgs a = scaledArgs(mf, scale);
    a.RefDrawFrom = from;
    a.RefDrawTo = to;
    a.RefFirstSeries = level;
    a.RefSecondSeries = level;
    a.RefColorNumber = colorNumber;
    a.RefLevelLineOnOff = -1;
    PaintMultiLine(mf, a, &scale.found);
}

void paintSeriesLine(QuintaroAnalysis& mf, const OscillatorScale& scale, double from, double to,
                     std::span<const double> line, int colorNumber) {
    PaintMultiLineArgs a = scaledArgs(mf, scale);
    a.RefDrawFrom = from;
    a.RefDrawTo = to;
    a.RefFirstSeries = line;
    a.RefSecondSeries = line;
    a.RefColorNumber = colorNumber;
    a.RefFirstOffset = -1;
    a.RefFirstXOffset = -1;
    PaintMultiLine(mf, a, &scale.found);
}

void reportSpanOutOfRange(QuintaroAnalysis& mf, const QString& calculation) {
    refuse(mf, calculation + QStringLiteral(" calculation: span out of range"));
}

void clearDays(std::vector<double>& buffer, int lastDay) {
    // The end is clamped to the buffer's size and never falls below four entries: lastDay 250
    // clears days 0..251, lastDay 0 clears days 0..3.
    const size_t end = std::min(buffer.size(), static_cast<size_t>(std::max(lastDay, 2)) + 2);
    std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(end), 0.0);
}

} // namespace families::oscillators
