/*
 * Each drawing starts from scaledCall. It points the painter at the screen, takes the scale width
 * from the day count and the right-edge free space, and sets the automatic scale from the
 * LineScale. The drawing then adds its days, series and colour and passes all of it, with the
 * optional shared scale, to PaintMultiLine.
 */
#include "analysis/families/common/indicator_lines.h"
#include "analysis/chart/series_painter.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/run/quintaro_analysis.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

PaintMultiLineArgs scaledCall(QuintaroAnalysis& mf, PictureBox& screen, const LineScale& scale) {
    PaintMultiLineArgs a;
    a.RefScreen = &screen;
    a.RefScaleWidth = ChartScaling::scaleWidth(mf.PeriodenCounter, mf.RightEdgeFreeSpace);
    a.RefScaleArray = scale.series;
    a.RefScaleFrom = scale.from;
    a.RefScaleTo = scale.to;
    a.RefTopEdgeFreeSpace = scale.topFreeSpace;
    a.RefLowEdgeFreeSpace = scale.lowFreeSpace;
    return a;
}

} // namespace

void paintLevelLine(QuintaroAnalysis& mf, PictureBox& screen, const LineScale& scale, double level,
                    int color) {
    // Both series are the constant level across days 1 to PeriodenCounter, with the level-line
    // switch set to -1.
    PaintMultiLineArgs a = scaledCall(mf, screen, scale);
    a.RefDrawFrom = 1;
    a.RefDrawTo = mf.PeriodenCounter;
    a.RefFirstSeries = level;
    a.RefSecondSeries = level;
    a.RefColorNumber = color;
    a.RefLevelLineOnOff = -1;
    PaintMultiLine(mf, a, scale.shared);
}

void paintConnectedLine(QuintaroAnalysis& mf, PictureBox& screen, const LineScale& scale,
                        std::span<const double> series, double from, double to, int color, double step) {
    PaintMultiLineArgs a = scaledCall(mf, screen, scale);
    a.RefDrawFrom = from;
    a.RefDrawTo = to;
    a.RefDrawStep = step;
    a.RefFirstSeries = series;
    a.RefSecondSeries = series;
    a.RefColorNumber = color;
    // The two -1 offsets join each drawn day to the day before.
    a.RefFirstOffset = -1;
    a.RefFirstXOffset = -1;
    PaintMultiLine(mf, a, scale.shared);
}

void paintHistogram(QuintaroAnalysis& mf, PictureBox& screen, const LineScale& scale,
                    std::span<const double> series, double from, double to, int color) {
    PaintMultiLineArgs a = scaledCall(mf, screen, scale);
    a.RefDrawFrom = from;
    a.RefDrawTo = to;
    // Each bar runs from zero to the day's value.
    a.RefFirstSeries = zeroSeries();
    a.RefSecondSeries = series;
    a.RefColorNumber = color;
    PaintMultiLine(mf, a, scale.shared);
}

void paintComparedBars(QuintaroAnalysis& mf, PictureBox& screen, const LineScale& scale,
                       std::span<const double> upper, std::span<const double> lower,
                       std::span<const double> open, std::span<const double> close, double from, double to) {
    PaintMultiLineArgs a = scaledCall(mf, screen, scale);
    a.RefDrawFrom = from;
    a.RefDrawTo = to;
    a.RefFirstSeries = upper;
    a.RefSecondSeries = lower;
    a.RefColorNumber = 5; // replaced per day by the comparison
    a.RefCompareColorOnOff = -1;
    a.RefCompareSeriesA = open;
    a.RefCompareSeriesB = close;
    PaintMultiLine(mf, a, scale.shared);
}

double setSymmetricMarkers(QuintaroAnalysis& mf, std::span<double> histogram, double from, double to) {
    double highest = 0, lowest = 0, at = 0;
    // Both searches write the same `at`; only the two values are used.
    mf.HighestLowestValueSearch(highest, at, from, to, histogram, -1);
    mf.HighestLowestValueSearch(lowest, at, from, to, histogram, 0);
    // With highest 3 and lowest -5, m is 5 and days 1 and 2 become 5 and -5; their own values are
    // overwritten, and the histogram needs at least three elements.
    const double m = std::max(std::abs(highest), std::abs(lowest));
    histogram[1] = m;
    histogram[2] = -m;
    return m;
}

} // namespace families
