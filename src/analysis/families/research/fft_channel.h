#pragma once
// The FFT channel: the closes smoothed by a Fourier low-pass filter (forward transform, every
// frequency but the lowest set to zero, inverse transform), drawn over the prices as the middle
// line of a channel a multiple of the standard deviation of the closes around it wide; and the
// summed cycles, the mean of the low-pass closes over 25 cut-off values. The family has no trading
// systems.
#include "analysis/families/research/fft_transform.h"
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// The padded length of n days: 2^p for the smallest p of 1 to 14 with 2^p >= n; 1 (p = 0) when no
// exponent fits, more than 16384 days.
struct FFTLength {
    int p = 0;
    int N = 1;
};
FFTLength fftLength(int n);

// The number of frequencies kept on each side, cut-off / 2 rounded half to even (10 gives 5, 5
// gives 2, 1 gives 0).
int fftKeptFrequencies(int cutOff);

// When FFTChannelOnOff is not 0, the calculation with FFTFrequencyCutOffValue into an output series
// of the family's own that nothing reads.
void FFTChannelChartPart(QuintaroAnalysis& mf);
// The low-pass filter of the closes into days 1 to PeriodenCounter of Output, the channel lines
// (days 2 to PeriodenCounter) and the drawings whose switch is exactly 1. No day at all, more than
// 16384 days and a cut-off below -1 are "Error in FFT calculation." with a beep; the output keeps
// what was written before (day 1 alone with too many days), nothing is drawn.
void FFTChannelCalculation(QuintaroAnalysis& mf, int CutOff, std::span<double> Output);
// The channel of the last calculation (0 outside days 2 to PeriodenCounter).
std::span<const double> fftUpperChannel(QuintaroAnalysis& mf);
std::span<const double> fftLowerChannel(QuintaroAnalysis& mf);

// When CycleFFTSummiertOnOff is not 0: the calculation for the cut-offs 1, 5, ..., 97, each with
// its messages and channel drawings, and the sum of the 25 passes divided by 24 drawn in QBColor 13.
void CycleFFTSummiertCalculation(QuintaroAnalysis& mf);
// The averaged series of the last summed cycles (day 1 holds the undivided sum).
std::span<const double> cycleFFTSummiertSeries(QuintaroAnalysis& mf);

} // namespace families
