#pragma once
// Guide lines on ScreenMain before the prices: the dotted grid, the Fibonacci time zones, and the
// target and reference lines from the last period into the free space at the right edge.
#include <QString>
#include <span>

class QuintaroAnalysis;

// About GridLineNumbers dotted grey lines in each direction, on a scale of the closes without free
// space. Nothing when the switch is 0; nothing either when the closes do not differ or
// GridLineNumbers is 0 (no grid step). A count below 0, or a range whose step comes to 0, draws no
// grid and shows gridNotDrawnText() on the status line.
void DrawChartGrid(QuintaroAnalysis& mf, int ShowGridOnOff);
QString gridNotDrawnText();

// Ten vertical lines 8, 13, ... 610 periods after the highest high (QBColor 5) and after the lowest
// low (QBColor 6) of the FibonacciTimeZoneSpan periods before the last one, in the scale the
// screen has. A span reaching before period 1 is lowered to PeriodenCounter - 1 for good.
void FibonacciTimeZonesCalculation(QuintaroAnalysis& mf);

// Upper target (QBColor 2), lower target (4), upper and lower reference line (3 each).
void DrawTargetAndReferenceLines(QuintaroAnalysis& mf);
// A level RefProcent percent away from the last close, from the last period past the right edge.
void CloseKPlusTargetLineCalculation(QuintaroAnalysis& mf, int RefOnOff, double RefProcent,
                                     int RefColorNumber);
// A level at RefPoints, from the last period to the right edge.
void ReferenceLineInPointsCalculation(QuintaroAnalysis& mf, int RefOnOff, double RefPoints,
                                      int RefColorNumber);
// A level line on ScreenMain in the closes' scale, spaced as the prices are, from the last period
// to the right edge (period N + N / 100 x RightEdgeFreeSpace).
void levelLineToRightEdge(QuintaroAnalysis& mf, double level, int colour);

// Series(From..To) rounded to Decimals places, halves to even; indexes outside the series are
// passed over.
void RoundArrayRange(double From, double To, std::span<double> Series, int Decimals);
