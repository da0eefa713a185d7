#pragma once
// Prices on ScreenMain and volume bars on ScreenVolume, once per run, over the guide lines. All
// price styles share one vertical scale, the closes' over periods 1 to PeriodenCounter; up is
// QBColor 10 and down 12.
#include <span>

class QuintaroAnalysis;
class PictureBox;

// PriceDrawing, then VolumeDrawing with DrawVolumeOnOff, PeriodenCounter, ScreenVolume and VolumeK.
void KurseUndVolumenZeichnen(QuintaroAnalysis& mf);

// The price styles whose switches are 1, in the order open, high, low and close line, high-low
// lines, typical price line, polygon, candle stick, HOLC. With AutoDrawModeOnOff 1 the style
// switches are first set from the data: the close line when more than 85 percent of the periods
// have open = high = low = close (logged to ErrorFileName), the high-low lines otherwise.
void PriceDrawing(QuintaroAnalysis& mf);

// One bar per period from the bottom edge, RefVolumeK(i) / (1.75 x mean volume) of the screen
// high, light red for a period that closes below its open. Nothing and no message when
// RefDrawVolumeOnOff is 0. A highest volume or a mean of 0 ends it with a beep and
// "Uncontrolled Error. sub Draw Volume Calculation" on the status line.
void VolumeDrawing(QuintaroAnalysis& mf, int RefDrawVolumeOnOff, double RefPeriodsToDraw,
                   PictureBox& RefScreen, std::span<const double> RefVolumeK);

// ColorValue = the palette value (red + 256 x green + 65536 x blue) of QBColor 10, or of 12 when
// A > B.
void SelectColorByComparison(QuintaroAnalysis& mf, double A, double B);

// Result = (sum of Series(From..To)) / To; Result unchanged when To is 0. Indexes outside the
// series are left out of the sum.
void AverageOverRange(double From, double To, std::span<const double> Series, double& Result);
