/*
 * Draws guide lines on the main screen: a dotted grid over the range of the closes, Fibonacci time
 * zones after the recent highest high and lowest low, and level lines that start at the last
 * period and run into the right-edge free space. Every level line goes through levelLine, which
 * scales on the closes and spaces periods by ZeichnungsAbstand. DrawChartGrid changes the screen's
 * scale and draw style, and puts the style back before it returns. FibonacciTimeZonesCalculation
 * may lower FibonacciTimeZoneSpan on the object, which carries into later runs.
 */
#include "analysis/chart/guide_lines.h"
#include "analysis/chart/series_painter.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>

namespace {

// One level line on ScreenMain from the last period to period drawTo, scaled on the closes.
void levelLine(QuintaroAnalysis& mf, double level, double drawTo, int colour) {
    const double n = mf.PeriodenCounter;
    PaintMultiLineArgs a =
        closesScaleArgs(mf, ChartScaling::scaleWidth(n, mf.RightEdgeFreeSpace, mf.ZeichnungsAbstand));
    a.RefDrawFrom = n;
    a.RefDrawTo = drawTo;
    a.RefFirstSeries = level;
    a.RefSecondSeries = level;
    a.RefColorNumber = colour;
    a.RefXMultiplier = mf.ZeichnungsAbstand;
    a.RefLevelLineOnOff = -1;
    PaintMultiLine(mf, a);
}

double lastClose(const QuintaroAnalysis& mf) {
    // Half-even rounding of the period counter picks the index, so 250.5 reads CloseK[250] and
    // 251.5 reads CloseK[252]. An index outside CloseK gives 0.
    const double n = vb::roundHalfEven(mf.PeriodenCounter);
    return n >= 0 && n < static_cast<double>(mf.CloseK.size()) ? mf.CloseK[static_cast<size_t>(n)] : 0;
}

} // namespace

QString gridNotDrawnText() {
    return QStringLiteral("Chart grid not drawn : grid line count below 1 or no price range to divide");
}

void DrawChartGrid(QuintaroAnalysis& mf, int ShowGridOnOff) {
    if (ShowGridOnOff == 0) return;
    PictureBox& screen = mf.ScreenMain;
    // The caller's draw style is put back at the end on every path past the switch, including when
    // the scale could not be set.
    const PictureBox::DrawStyle kept = screen.drawStyle();
    screen.setDrawStyle(PictureBox::DrawStyle::Dot);
    const double n = mf.PeriodenCounter;
    const double width = ChartScaling::scaleWidth(n, mf.RightEdgeFreeSpace);
    double max = 0, min = 0;
    int index = 0;
    // max receives the highest close and min the lowest close of periods 1..periodsHeld. The index
    // found is not used.
    series::highestLowestValueSearch(max, index, 1, periodsHeld(mf), mf.CloseK, -1);
    series::highestLowestValueSearch(min, index, 1, periodsHeld(mf), mf.CloseK, 0);
    const double height = max - min;
    screen.setScaleLeft(0);
    screen.setScaleTop(0);
    const bool scaled = screen.setScaleWidth(width) && screen.setScaleHeight(height);
    if (scaled && mf.GridLineNumbers != 0) {
        const double left = screen.scaleLeft();
        const double top = screen.scaleTop();
        const double yStep = height / mf.GridLineNumbers;
        const double xStep = width / mf.GridLineNumbers;
        // A count below 1, or an extent so small that its step is 0 or no longer moves the
        // position, gives no grid step at all: no grid is drawn and the status line says so.
        const auto moves = [](double step) { return step > 0 && 1 + step > 1; };
        if (mf.GridLineNumbers < 1 || !moves(yStep) || !moves(xStep)) {
            mf.Message(gridNotDrawnText());
        } else {
            // The line count bounds both loops as well, whatever rounding does to the positions.
            double y = 1;
            // Example: a height of 50 with GridLineNumbers 5 gives yStep 10 and rows at 1, 11, 21,
            // 31 and 41. The next value, 51, passes the height and ends the loop.
            for (int k = 0; k <= mf.GridLineNumbers && y <= height; ++k, y += yStep)
                screen.line(left, top + y, width, top + y, 8);
            double x = 1;
            for (int k = 0; k <= mf.GridLineNumbers && x <= width; ++k, x += xStep)
                screen.line(left + x, top, left + x, height, 8);
        }
    }
    screen.setDrawStyle(kept);
}

void FibonacciTimeZonesCalculation(QuintaroAnalysis& mf) {
    if (mf.FibonacciTimeZonesOnOff == 0) return;
    mf.Message("Fibonacci Time Zones");
    const double n = mf.PeriodenCounter;
    // Example: with 30 periods and a span of 40, the span becomes 29 and stays that way in the
    // object.
    if (n - mf.FibonacciTimeZoneSpan < 1)
        mf.FibonacciTimeZoneSpan =
            static_cast<int16_t>(std::clamp<double>(vb::roundHalfEven(n - 1), -32768, 32767));
    // Periods are visited oldest first, and only a strictly greater high or lower low replaces the
    // anchor, so ties keep the earliest period. Periods outside the series are skipped, and the
    // anchor stays 0 if none is read.
    const auto anchorOf = [&](const std::vector<double>& prices, bool highest) {
        double extreme = highest ? -999999999 : 999999999;
        double anchor = 0;
        for (int k = mf.FibonacciTimeZoneSpan; k >= 1; --k) {
            const double period = n - k;
            const double p = vb::roundHalfEven(period);
            if (p < 0 || p >= static_cast<double>(prices.size())) continue;
            const double v = prices[static_cast<size_t>(p)];
            if (highest ? v > extreme : v < extreme) {
                extreme = v;
                anchor = period;
            }
        }
        return anchor;
    };
    const auto zones = [&](double anchor, int colour) {
        // Each offset is the sum of the two before it, starting from 5 and 8. This gives 8, 13, 21
        // and so on up to 610 periods after the anchor. Each line runs from y = 0 to
        // HighestCloseK.
        int previous = 5;
        int f = 8;
        for (int line = 0; line < 10; ++line) {
            mf.ScreenMain.line(anchor + f, 0, anchor + f, mf.HighestCloseK, colour);
            const int next = previous + f;
            previous = f;
            f = next;
        }
    };
    zones(anchorOf(mf.HighK, true), 5);
    zones(anchorOf(mf.LowK, false), 6);
}

void DrawTargetAndReferenceLines(QuintaroAnalysis& mf) {
    CloseKPlusTargetLineCalculation(mf, mf.DrawCloseKPlusUpperTargetLineInProcentOnOff,
                                    mf.CloseKPlusUpperTargetLineInProcent, 2);
    CloseKPlusTargetLineCalculation(mf, mf.DrawCloseKPlusLowerTargetLineInProcentOnOff,
                                    mf.CloseKPlusLowerTargetLineInProcent, 4);
    ReferenceLineInPointsCalculation(mf, mf.DrawUpperReferenceLineInPointsOnOff,
                                     mf.UpperReferenceLineInPoints, 3);
    ReferenceLineInPointsCalculation(mf, mf.DrawLowerReferenceLineInPointsOnOff,
                                     mf.LowerReferenceLineInPoints, 3);
}

void CloseKPlusTargetLineCalculation(QuintaroAnalysis& mf, int RefOnOff, double RefProcent,
                                     int RefColorNumber) {
    if (RefOnOff == 0) return;
    mf.Message("CloseK Plus Target Line calculation ...");
    const double n = mf.PeriodenCounter;
    // Example: a last close of 200 with 5 percent gives 2 x 105 = 210. A negative percent puts the
    // line below the close.
    const double level = lastClose(mf) / 100 * (RefProcent + 100);
    // The line ends 100 periods past the right edge: with 200 periods and 10 percent free space,
    // it ends at period 320.
    levelLine(mf, level, n + n / 100 * mf.RightEdgeFreeSpace + 100, RefColorNumber);
    mf.Message("CloseK Plus Target Line calculation, completed");
}

void levelLineToRightEdge(QuintaroAnalysis& mf, double level, int colour) {
    const double n = mf.PeriodenCounter;
    levelLine(mf, level, n + n / 100 * mf.RightEdgeFreeSpace, colour);
}

void ReferenceLineInPointsCalculation(QuintaroAnalysis& mf, int RefOnOff, double RefPoints,
                                      int RefColorNumber) {
    if (RefOnOff == 0) return;
    mf.Message("Reference Line In Points calculation ...");
    levelLineToRightEdge(mf, RefPoints, RefColorNumber);
    mf.Message("Reference Line In Points calculation, completed");
}

void RoundArrayRange(double From, double To, std::span<double> Series, int Decimals) {
    // The loop covers r.first..r.last inclusive, and does nothing when first exceeds last.
    const PeriodRange r = periodRange(From, To, Series.size());
    for (int64_t k = r.first; k <= r.last; ++k)
        Series[static_cast<size_t>(k)] = vb::roundHalfEven(Series[static_cast<size_t>(k)], Decimals);
}
