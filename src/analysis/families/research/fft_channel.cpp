#include "analysis/families/research/fft_channel.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/momentum/indicator_lines.h"
#include "analysis/families/research/cycle_phase.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/system.h"
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace families {

namespace {

constexpr int kLargestExponent = 14;
constexpr int kLargestLength = 1 << kLargestExponent; // 16384 days

// The family's buffers, allocated once. The transform arrays hold indexes 0 to 16384.
struct FFTSeries {
    std::vector<double> real = std::vector<double>(kLargestLength + 1);
    std::vector<double> imaginary = std::vector<double>(kLargestLength + 1);
    std::vector<double> upper = std::vector<double>(kSeriesSize);
    std::vector<double> lower = std::vector<double>(kSeriesSize);
    std::vector<double> chartOutput = std::vector<double>(kSeriesSize);
    std::vector<double> sum = std::vector<double>(kSeriesSize);
    std::vector<double> passOutput = std::vector<double>(kSeriesSize);
};
FFTSeries& series() {
    static FFTSeries s;
    return s;
}

void reportFFTError(QuintaroAnalysis& mf) {
    mf.Message(QStringLiteral("Error in FFT calculation."));
    mf.beep();
}

// A line over the prices, each day J from 3 to n joined to the day before.
void paintOverPrices(QuintaroAnalysis& mf, std::span<const double> line, int n, int color) {
    const LineScale scale{mf.CloseK, 1, double(n), mf.TOPedgeFREEspace, mf.LOWedgeFREEspace};
    paintConnectedLine(mf, mf.ScreenMain, scale, line, 3, n, color);
}

} // namespace

void FFT(std::span<double> RealPart, std::span<double> ImaginaryPart, int p, int sign) {
    if (p < 0 || p > 30) return;
    const int64_t N = int64_t(1) << p;
    if (int64_t(RealPart.size()) <= N || int64_t(ImaginaryPart.size()) <= N) return;
    double* xr = RealPart.data();
    double* xi = ImaginaryPart.data();

    // Bit-reversal order.
    int64_t j = 1;
    for (int64_t i = 1; i <= N - 1; ++i) {
        if (i < j) {
            std::swap(xr[i], xr[j]);
            std::swap(xi[i], xi[j]);
        }
        int64_t k = N / 2;
        while (k < j && k > 0) {
            j = j - k;
            k = k / 2;
        }
        j = j + k;
    }

    // Butterflies. The twiddle factor U of the m-th butterfly of a span starts at 1 and advances by
    // one rotation W per m; the factors are taken in that order once per stage, then every block
    // of the stage is worked through contiguously (each butterfly is the same arithmetic on the
    // same U, so the order of the blocks changes no bit).
    static std::vector<double> twiddleRe, twiddleIm;
    if (int64_t(twiddleRe.size()) < N / 2 + 1) {
        twiddleRe.resize(size_t(N / 2 + 1));
        twiddleIm.resize(size_t(N / 2 + 1));
    }
    const double pi = cycles::piValue();
    for (int L = 1; L <= p; ++L) {
        const int64_t LE = int64_t(1) << L;
        const int64_t LE2 = LE / 2;
        const double wr = std::cos(pi / double(LE2));
        const double wi = sign * std::sin(pi / double(LE2));
        double ur = 1, ui = 0;
        for (int64_t m = 1; m <= LE2; ++m) {
            twiddleRe[size_t(m)] = ur;
            twiddleIm[size_t(m)] = ui;
            const double next = ur * wr - ui * wi;
            ui = ur * wi + ui * wr;
            ur = next;
        }
        const double* uRe = twiddleRe.data();
        const double* uIm = twiddleIm.data();
        for (int64_t block = 0; block < N; block += LE) {
            double* ar = xr + block;
            double* ai = xi + block;
            double* br = xr + block + LE2;
            double* bi = xi + block + LE2;
            for (int64_t m = 1; m <= LE2; ++m) {
                const double tr = uRe[m] * br[m] - uIm[m] * bi[m];
                const double ti = uRe[m] * bi[m] + uIm[m] * br[m];
                br[m] = ar[m] - tr;
                bi[m] = ai[m] - ti;
                ar[m] = ar[m] + tr;
                ai[m] = ai[m] + ti;
            }
        }
    }

    const double scale = 1 / std::sqrt(double(N));
    for (int64_t i = 1; i <= N; ++i) {
        xr[i] = xr[i] * scale;
        xi[i] = xi[i] * scale;
    }
}

FFTLength fftLength(int n) {
    for (int p = 1; p <= kLargestExponent; ++p)
        if ((1 << p) >= n) return {p, 1 << p};
    // No exponent fits: the transform degenerates to one element.
    return {0, 1};
}

int fftKeptFrequencies(int cutOff) {
    return static_cast<int>(std::nearbyint(cutOff / 2.0));
}

void FFTChannelMainControl(QuintaroAnalysis& mf) {
    FFTChannelChartPart(mf);
}

void FFTChannelChartPart(QuintaroAnalysis& mf) {
    if (mf.FFTChannelOnOff == 0) return;
    std::vector<double>& output = series().chartOutput;
    std::fill(output.begin(), output.begin() + lastDay(mf.PeriodenCounter) + 1, 0.0);
    FFTChannelCalculation(mf, mf.FFTFrequencyCutOffValue, output);
}

void FFTChannelCalculation(QuintaroAnalysis& mf, int CutOff, std::span<double> Output) {
    mf.Message(QStringLiteral("FFT calculation ... "));
    const int n = lastDay(mf.PeriodenCounter);
    if (n < 1) return reportFFTError(mf);
    FFTSeries& s = series();
    const std::vector<double>& close = mf.CloseK;

    const auto [p, N] = fftLength(n);
    std::vector<double>& re = s.real;
    std::vector<double>& im = s.imaginary;
    if (n >= N) {
        std::copy(close.begin() + 1, close.begin() + N + 1, re.begin() + 1);
    } else {
        // The pad is the mean of the last close and the close of day p (the exponent).
        const double pad = (close[size_t(n)] + close[size_t(p)]) / 2;
        std::copy(close.begin() + 1, close.begin() + n + 1, re.begin() + 1);
        std::fill(re.begin() + n + 1, re.begin() + N + 1, pad);
    }
    std::fill(im.begin() + 1, im.begin() + N + 1, 0.0);

    const int K = fftKeptFrequencies(CutOff);
    FFT(re, im, p, -1);
    // Zeroing elements K + 1 to N - K: a negative K would reach below the first element.
    if (K < 0) return reportFFTError(mf);
    for (int i = K + 1; i <= N - K; ++i) {
        re[size_t(i)] = 0;
        im[size_t(i)] = 0;
    }
    FFT(re, im, p, 1);

    const int written = std::min({n, N, static_cast<int>(Output.size()) - 1});
    std::copy(re.begin() + 1, re.begin() + written + 1, Output.begin() + 1);
    // More days than the transform holds (or than the output holds): the rest cannot be filled.
    if (written < n) return reportFFTError(mf);

    double upperDeviation = 0, lowerDeviation = 0;
    const std::span<const double> filtered(re.data(), size_t(N) + 1);
    mf.StandartDeviation(3, n, close, filtered, upperDeviation, mf.FFTUpperChannelSTDValue);
    mf.StandartDeviation(3, n, close, filtered, lowerDeviation, mf.FFTLowerChannelSTDValue);

    std::fill(s.upper.begin(), s.upper.begin() + n + 1, 0.0);
    std::fill(s.lower.begin(), s.lower.begin() + n + 1, 0.0);
    for (int i = 2; i <= n; ++i) {
        s.upper[size_t(i)] = re[size_t(i)] + upperDeviation;
        s.lower[size_t(i)] = re[size_t(i)] - lowerDeviation;
    }

    if (mf.DrawFFTUpperChannelLineOnOff == 1) paintOverPrices(mf, s.upper, n, 14);
    if (mf.DrawFFTMiddleLineOnOff == 1) paintOverPrices(mf, filtered, n, 14);
    if (mf.DrawFFTLowerChannelLineOnOff == 1) paintOverPrices(mf, s.lower, n, 14);
    mf.Message(QStringLiteral("FFT calculation, completed"));
}

std::span<const double> fftUpperChannel() {
    return series().upper;
}

std::span<const double> fftLowerChannel() {
    return series().lower;
}

void CycleFFTSummiertCalculation(QuintaroAnalysis& mf) {
    if (mf.CycleFFTSummiertOnOff == 0) return;
    FFTSeries& s = series();
    std::fill(s.sum.begin(), s.sum.end(), 0.0);
    std::fill(s.passOutput.begin(), s.passOutput.end(), 0.0);
    const int n = lastDay(mf.PeriodenCounter);
    double passes = 0;
    for (int cutOff = 1; cutOff <= 97; cutOff += 4) {
        platform::pumpEvents();
        // A failing pass has reported itself; its days keep the values of the passes before.
        FFTChannelCalculation(mf, cutOff, s.passOutput);
        for (int i = 1; i <= n; ++i)
            s.sum[size_t(i)] = s.sum[size_t(i)] + s.passOutput[size_t(i)];
        passes = passes + 1;
    }
    // The pass with cut-off 1 keeps no frequency and adds zeros: the mean of the other 24.
    for (int i = 2; i <= n; ++i)
        s.sum[size_t(i)] = s.sum[size_t(i)] / (passes - 1);
    paintOverPrices(mf, s.sum, n, 13);
}

std::span<const double> cycleFFTSummiertSeries() {
    return series().sum;
}

} // namespace families
