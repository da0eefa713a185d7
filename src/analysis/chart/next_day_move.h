#pragma once
// The next-day move: from the last close, how far the price may move after the last day, drawn into
// the free space right of the chart: the prices the largest rise and fall on record would reach,
// the last close plus and minus a multiple of the deviation of the daily rises and falls from the
// open, and two projection curves that widen day by day.
#include <span>
#include <vector>

class QuintaroAnalysis;

// The family entry: its chart part with the overlay's settings.
void StandartDeviationNextDayMoveMainControl(QuintaroAnalysis& mf);

// Nothing when RefOnOff is 0. The six draw switches act at 1 only. The projection runs to the right
// edge, but not past day 25000, the last day its series hold (a longer one is reported as a
// drawing error and drawn to day 25000).
void StandartDeviationNextDayMoveCalculation(
    QuintaroAnalysis& mf, int RefOnOff, std::span<const double> RefOpenK, std::span<const double> RefHighK,
    std::span<const double> RefLowK, double RefNextDayUpSTD, double RefNextDayDwSTD, double& BestHighestPrice,
    double& WorstLowestPrice, int DrawNextDayUpSTDOnOff, int DrawNextDayDwSTDOnOff,
    int DrawBestHighestPriceOnOff, int DrawWorstLowestPriceOnOff, int DrawPredictionHighKOnOff,
    int DrawPredictionLowKOnOff);

// Not part of any run: an upper and a lower line at percent P of the offsets U and L from the
// series S of the day before, written to the two result series for days 1..N and drawn from day
// A - B + 2 to N (upper light green, lower light red) with the line width ChannelLinienStärke.
void DrawOffsetChannelLines(QuintaroAnalysis& mf, double A, std::span<const double> S, double U, double P,
                            double L, double B, std::span<double> Upper, std::span<double> Lower);
// Not part of any run: over the last C + 1 days, whether Q or R came down to S + (100 - P) x V4 / 100
// (LowerTouched) and whether Q or T came up to S + (100 - P) x V3 / 100 (UpperTouched).
void ChannelLineTouchTest(const QuintaroAnalysis& mf, bool& LowerTouched, bool& UpperTouched,
                          std::span<const double> S, double V3, double V4, double P, double C,
                          std::span<const double> Q, std::span<const double> R, std::span<const double> T);
// Not part of any run: marks the closes that set a new high within a 21-day window and draws a
// green tick at each marked day. Returns the marks (the close at a marked day, 0 elsewhere).
const std::vector<double>& MarkWindowHighs(QuintaroAnalysis& mf);
