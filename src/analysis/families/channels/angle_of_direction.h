#pragma once
// The Tovrinscher angle of direction: for a day, the straight line through its typical price that
// the typical prices of the preceding time window follow best, found by trying every whole angle
// from -89 to 89 degrees and counting the days within a narrow percent band around each line. The
// best line of the last day is drawn on ScreenMain, reaching into the future; the daily angles can
// be drawn as an oscillator on ScreenIndicator. The family has no trading systems.
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// The calculation with the family's settings.
void TovrinscherAngleOfDirectionChartIndicator(QuintaroAnalysis& mf);

struct AngleOfDirectionArgs {
    int16_t OnOff = 0;
    std::span<const double> High, Low, Close;
    double TimeSpan = 0;
    double Precision = 0;
    double FuturePeriods = 0;
    double OscillatorPeriods = 0;
    int16_t DrawOscillator = 0;
};
// With OnOff 0 nothing at all. Otherwise the angle of every analysed day (the last day, and
// OscillatorPeriods days before it, never before day TimeSpan + 1), a progress text per day, the
// direction line of the last day and, with DrawOscillator exactly 1, the angles. A time span or a
// count of days that is not a whole number (or a span above 25000): an error on the status line
// with a beep and nothing computed (false).
bool TovrinscherAngleOfDirectionCalculation(QuintaroAnalysis& mf, const AngleOfDirectionArgs& a);

// The last calculation's angles in whole degrees (0 on days not analysed) and the rise of the last
// analysed day's best line over the window (slope x time span).
std::span<const double> angleOfDirectionAngles(QuintaroAnalysis& mf);
double angleOfDirectionRise(QuintaroAnalysis& mf);

} // namespace families
