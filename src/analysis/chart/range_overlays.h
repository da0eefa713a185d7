#pragma once
// Two overlays of ScreenMain: the lower trading range (the dips below the open that occur most
// often, and their weighted average, as levels below the last close) and the zig zag through the
// closes where the price turned by at least ZigZagProzentChangeValue percent.
#include <span>
#include <utility>
#include <vector>

class QuintaroAnalysis;

// The lower trading range family: its chart part with LowerActionRangeChartIndicatorOnOff.
void LowerTradingRangeMainControl(QuintaroAnalysis& mf);
void LowerTradingRangeCalculation(QuintaroAnalysis& mf, int RefOnOff);

// What the lower trading range finds in periods 1..N: each distinct dip (percent of the open,
// rounded to 2 places) once at its first period with the number of periods whose dip lies within 5
// percent of it, the largest such count among the non-zero dips, and the count-weighted mean size.
struct LowerTradingRange {
    std::vector<double> Dip; // indexes 0..N; repeats set to 0
    std::vector<int> Count;  // indexes 0..N; repeats set to 0
    int MaxCount = 0;
    double Average = 0;
    bool hasAverage = false; // false when no period counts (no period, or only dips above 0)

    // Working buffers of the calculation, kept from call to call.
    std::vector<std::pair<double, int>> byDip; // (dip, period) in ascending order
    std::vector<std::pair<double, int>> bucketed;
    std::vector<int> bucketStarts;
    std::vector<double> sortedDips;
    std::vector<int> periodsByDip;
    std::vector<char> repeat;
};
// `out` keeps its buffers from call to call.
void lowerTradingRange(std::span<const double> openK, std::span<const double> lowK, int n,
                       LowerTradingRange& out);

// The zig zag of the closes over periods 1..N: the turning closes at their periods, 0 elsewhere.
// A reference close of 0 measures no move: periods are passed over until a point other than 0 can
// be taken. `points` keeps its buffer from call to call.
void zigZagPoints(std::span<const double> closeK, int n, double percent, std::vector<double>& points);
// Drawn in QBColor 2 with the line width ZigZagLinieStärke through the closes as the price drawing
// places them; the screen's scale is left as it was.
void ZigZagCalculation(QuintaroAnalysis& mf);

// The close average of ChangeRatioAverageCalculation over periods 1..N (index 0 and period 1 are
// 0); false when a span reaches before period 0 or the summed moves are 0.
bool changeRatioAverage(std::span<const double> closeK, int n, double NetSpan, double SumSpan,
                        std::vector<double>& average);
// Not part of any run: a close average that follows the closes at the pace of the net move over
// NetSpan periods against the summed moves over SumSpan periods; drawn when RefDrawOnOff is 1.
void ChangeRatioAverageCalculation(QuintaroAnalysis& mf, int RefOnOff, double NetSpan, double SumSpan,
                                   int RefDrawOnOff);
