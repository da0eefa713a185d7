#pragma once
// The wave calculator: every rise and fall of the closes whose midpoint agrees with the move is
// turned into a counter-move projected from the last close, and the day-by-day average of these
// projections is drawn as a grey curve right of the last day. Also the saving of a chart screen as
// a picture.
#include <span>
#include <vector>

class QuintaroAnalysis;
class PictureBox;

// The moves of the closes over days 1..N, numbered in the order found (rises and falls together):
// length in days and largest rise or fall. A day whose next close is higher opens a rise that ends
// at the first close not above its own; a lower next close opens a fall likewise. A move still
// running at the last day records nothing.
struct WaveEvent {
    bool rise = false;
    double length = 0;
    double largest = 0;
};
// The working series of the search, kept by the caller from run to run.
struct WaveSearch {
    std::vector<int> stack, riseEnd, fallEnd;
    std::vector<double> reach, riseHigh, fallLow;
};
void waveEvents(std::span<const double> closeK, int n, std::vector<WaveEvent>& events, WaveSearch& search);
void waveEvents(std::span<const double> closeK, int n, std::vector<WaveEvent>& events);

// Average projection of days 1..kWaveDays after the last day (index 0 unused) and how many moves
// contributed to each.
constexpr int kWaveDays = 200;
struct WaveProjection {
    std::vector<double> average; // 0..kWaveDays
    std::vector<double> count;   // 0..kWaveDays
    int lastDay = 0;             // the last day with a contribution
};
void waveProjection(std::span<const double> closeK, int n, const std::vector<WaveEvent>& events,
                    WaveProjection& out);

// Nothing when WaveCalculatorOnOff is 0; the curve is drawn when PaintWaveOnOff is 1.
void WaveCalculation(QuintaroAnalysis& mf);

// Asks for a file name (the dialog opens in the program folder) and saves the screen's picture
// there as a BMP file. Nothing is saved when the dialog is cancelled.
void SaveMainScreenAsPicture(QuintaroAnalysis& mf, PictureBox& RefScreen);

// Not part of any run: the outline of the rectangle spanned by two points, and the straight line
// between them.
void DrawRectangleBetweenPoints(PictureBox& box, double x1, double y1, double x2, double y2, int colorNumber);
void DrawLineBetweenPoints(PictureBox& box, double x1, double y1, double x2, double y2, int colorNumber);
