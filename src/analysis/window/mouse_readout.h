#pragma once
// What the mouse does over ScreenMain: the read-out of the bar and price level under the cursor on
// the status line, in the quick view list and in the quick-data window, the crosshair over the four
// screens, and the crop mode, which cuts the loaded history at a clicked bar and analyses the rest.
// Also how the chart screens join the analysis window: the mouse over ScreenMain, the series
// painter, and the steps a profile load runs (drawing spacing, quick-data window).
#include "analysis/window/quick_view_list.h"
#include "platform/vbtext.h"
#include <QString>

class QuintaroAnalysis;

// The status text of a mouse move over ScreenMain at (x, y) in its scale; then the list row, the
// quick-data labels and the crosshair follow the cursor.
void ScreenMain_MouseMove(QuintaroAnalysis& mf, int Button, int Shift, double X, double Y);
QString mouseReadoutText(const QuintaroAnalysis& mf, double X, double Y);

// With crop mode on, the left button analyses the bars from the clicked one to the last, the right
// button the bars from the first to the clicked one, from a temporary price file that is deleted
// afterwards. The clicked bar is taken within 1..PeriodenCounter.
void ScreenMain_MouseDown(QuintaroAnalysis& mf, int Button, int Shift, double X, double Y);

// Selects line Abs(p - 1) of lstData while 2 <= p < count; a line the list does not hold beeps.
void SelectQuickViewListRow(QuintaroAnalysis& mf, double p, double count);
// The bar's prices and its change from the bar before in the quick-data window's labels, while
// 2 <= |p| < PeriodenCounter and the window is loaded. p becomes |p|.
void QuickDataBarReadout(QuintaroAnalysis& mf, double& p);
// Erases the last crosshair and draws the new one in invert mode: a vertical line through all four
// screens and a horizontal one on ScreenMain. Nothing while a run is in progress or with
// FadenKreuzOnOff 0.
void DrawCrosshair(QuintaroAnalysis& mf, double x, double y);

// Called once by the window when it is built.
void connectChartScreens(QuintaroAnalysis& mf);
