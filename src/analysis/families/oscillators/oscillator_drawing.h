#pragma once
// What the oscillator families share: their level lines and series lines on an indicator screen,
// crossings of fixed levels, and the report of a span they cannot compute.
#include "analysis/chart/series_painter.h"
#include <QString>
#include <span>
#include <vector>

class QuintaroAnalysis;
class PictureBox;

namespace families::oscillators {

// The scale every line of one oscillator drawing shares: autoscale over scaleArray from scaleFrom
// to scaleTo, no free space above or below, the window's width for PeriodenCounter days. Made for the
// lines of one drawing, drawn one after another with nothing between them that writes to scaleArray:
// the first line searches the scale and the lines after it take it (`found`).
struct OscillatorScale {
    PictureBox* screen = nullptr;
    std::span<const double> scaleArray;
    double scaleFrom = 1;
    double scaleTo = 0;
    mutable SharedPaintScale found{};
};

// A horizontal line at `level` from day `from` to day `to`.
void paintLevelLine(QuintaroAnalysis& mf, const OscillatorScale& scale, double from, double to, double level,
                    int colorNumber);
// A polyline through `line` joining day J - 1 to day J for J from `from` to `to`.
void paintSeriesLine(QuintaroAnalysis& mf, const OscillatorScale& scale, double from, double to,
                     std::span<const double> line, int colorNumber);

// r crosses above level L on day t: above today, at or below the day before.
inline bool upThrough(std::span<const double> r, double level, int t) {
    return r[t] > level && r[t - 1] <= level;
}
inline bool downThrough(std::span<const double> r, double level, int t) {
    return r[t] < level && r[t - 1] >= level;
}

// A span that would read outside the series: "<calculation> calculation: span out of range" on the
// status line and a beep.
void reportSpanOutOfRange(QuintaroAnalysis& mf, const QString& calculation);

// Zeroes days 0..lastDay + 1 of a buffer the family owns, so it reads like a fresh array there.
void clearDays(std::vector<double>& buffer, int lastDay);

} // namespace families::oscillators
