#pragma once
// The three drawings of the momentum and volume family charts, each one painter call whose scale
// width leaves the window's right-edge free space: a level line across days 1..PeriodenCounter, a
// connected line (each drawn day joined to the day before) and a histogram (one bar per day from
// 0 to the value). Each call sets the screen's scale from `scale`.
#include "analysis/evaluation/family_days.h"
#include <span>

class QuintaroAnalysis;
class PictureBox;
class SharedPaintScale;

namespace families {

// The automatic scale of one drawing: the extremes of `series` over days from..to with free space
// above and below in percent.
struct LineScale {
    std::span<const double> series;
    double from = 1;
    double to = 0;
    double topFreeSpace = 0;
    double lowFreeSpace = 0;
    // Where set, the drawings on this scale take their scale from it (see SharedPaintScale); null:
    // each searches its own.
    SharedPaintScale* shared = nullptr;
};

void paintLevelLine(QuintaroAnalysis& mf, PictureBox& screen, const LineScale& scale, double level,
                    int color);
void paintConnectedLine(QuintaroAnalysis& mf, PictureBox& screen, const LineScale& scale,
                        std::span<const double> series, double from, double to, int color, double step = 1);
void paintHistogram(QuintaroAnalysis& mf, PictureBox& screen, const LineScale& scale,
                    std::span<const double> series, double from, double to, int color);
// The bars from `upper` to `lower` per day, coloured 12 where `open` > `close` and 10 elsewhere.
void paintComparedBars(QuintaroAnalysis& mf, PictureBox& screen, const LineScale& scale,
                       std::span<const double> upper, std::span<const double> lower,
                       std::span<const double> open, std::span<const double> close, double from, double to);

// M = the larger absolute value of the highest and the lowest element of from..to (the search's
// start values when the range is empty); days 1 and 2 become M and -M, so an automatic scale over
// days 1..N runs from -M to M with zero in the middle.
double setSymmetricMarkers(QuintaroAnalysis& mf, std::span<double> histogram, double from, double to);

} // namespace families
