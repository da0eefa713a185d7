#pragma once
// Test exports of the loaded price file, run by nothing: the eye trainer (the days from which the
// close fell by more than MoveDelta percent within MoveTimeSpan days, and their replay), signal
// marker levels, the price file mirrored upside down, the summed close changes per calendar year,
// and horizontal price levels on the main screen.
#include <QString>
#include <functional>
#include <span>

class QuintaroAnalysis;

namespace families::research {

// Rewrites the eye-trainer file: for each start day i whose whole look-ahead of MoveTimeSpan days
// is loaded, the first j (1..MoveTimeSpan) at which the close fell more than MoveDelta percent from
// CloseK(i) records "start date HS end date" (dates as yyyymmdd numbers, end = i + MoveTimeSpan)
// and the next start day is i + MoveTimeSpan + 1. A MoveTimeSpan that is not a whole number of at
// least 1 is reported and writes nothing.
void EyeTrainerMoveExport(QuintaroAnalysis& mf);
// Reads the eye-trainer file's pairs of dates (at most 1000) and, for each, runs the analysis with
// the end chart date at the start date and then at the end date. A missing file, an item that is
// no yyyymmdd date or a start date without its end date is reported; the pairs read before it are
// replayed. Returns the number of pairs replayed.
int EyeTrainerReplay(QuintaroAnalysis& mf, const std::function<void()>& mainControl);

// MarkerLow(Day) = 0.97 x Prices(Day), MarkerHigh(Day) = 0.99 x Prices(Day), inside the series.
void SignalMarkerLevels(double Day, std::span<double> MarkerLow, std::span<double> MarkerHigh,
                        std::span<const double> Prices);

// Rewrites the mirrored price file: each price X of days 1 to N becomes Top - X + Bottom (Top the
// highest high, Bottom the lowest low), the mirror of the low written as the high and the mirror of
// the high as the low; then draws the mirrored days on ScreenMain.
void MirroredPriceExport(QuintaroAnalysis& mf);
// Rewrites the yearly file: one line per calendar year, "year;sum of the year's daily percent
// close changes". A change from a close of 0 is reported and left out of the sum.
void YearlyCloseChangeExport(QuintaroAnalysis& mf);
// Horizontal lines in QBColor 15 across days 1 to N at FromLevel, FromLevel + StepLevel, ... up to
// ToLevel. A step of 0 is reported and draws nothing; at most kMaxLevelLines lines are drawn.
constexpr int kMaxLevelLines = 10000;
void HorizontalLevelLines(QuintaroAnalysis& mf, double FromLevel, double ToLevel, double StepLevel);

} // namespace families::research
