#include "analysis/families/research/fft_channel.h"
#include "analysis/chart/series_painter.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/paired_deviations.h"
#include "analysis/families/common/written_days.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include "platform/system.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace families {

namespace {

constexpr int kLargestChannelExponent = 14;
constexpr int kLargestLength = 1 << kLargestChannelExponent; // 16384 days

// The family's buffers, made once for the analysis object. The transform arrays hold indexes 0 to
// 16384.
struct FFTSeries {
    std::vector<double> real = std::vector<double>(kLargestLength + 1);
    std::vector<double> imaginary = std::vector<double>(kLargestLength + 1);
    // The spectrum of the closes, as the forward transform left it in the two arrays.
    std::vector<double> spectrumReal = std::vector<double>(kLargestLength + 1);
    std::vector<double> spectrumImaginary = std::vector<double>(kLargestLength + 1);
    // The input (elements 1 to 2^spectrumOf) whose transform the spectrum holds; spectrumOf -1: none.
    // Kept and taken only while the summed cycles are switched on: their first pass transforms the
    // very closes the channel's run before it did.
    std::vector<double> spectrumInput;
    int spectrumOf = -1;
    std::vector<double> upper = std::vector<double>(kSeriesSize);
    std::vector<double> lower = std::vector<double>(kSeriesSize);
    std::vector<double> chartOutput = std::vector<double>(kSeriesSize);
    std::vector<double> sum = std::vector<double>(kSeriesSize);
    std::vector<double> passOutput = std::vector<double>(kSeriesSize);
    WrittenDays sumWritten;
    // The transform's working room, made on the first transform.
    std::vector<double> room;
    // The summed cycles' transforms back of the one spectrum, and the frequencies each side the
    // input of the last of them kept (-1: the stages of nothing are kept).
    InverseTransforms passes;
    int passKept = -1;
    std::vector<int> changed;
    // The summed cycles' passes side by side: pass j's transform array (elements 0 to N) at
    // passRows[j * (N + 1)], and the sums of its deviation from the closes.
    std::vector<double> passRows;
    std::vector<double> passSum, passSumSquares;
};
FFTSeries& fFTSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<FFTSeries>();
}

void reportFFTError(QuintaroAnalysis& mf) {
    refuse(mf, QStringLiteral("Error in FFT calculation."));
}

// A line over the prices, each day J from 3 to n joined to the day before, on the scale of the
// closes over days 1..n: searched once for the lines that share `closesScale`.
void paintOverPrices(QuintaroAnalysis& mf, std::span<const double> line, int n, int color,
                     SharedPaintScale& closesScale) {
    const LineScale scale{mf.CloseK, 1, double(n), mf.TOPedgeFREEspace, mf.LOWedgeFREEspace, &closesScale};
    paintConnectedLine(mf, mf.ScreenMain, scale, line, 3, n, color);
}

} // namespace

FFTLength fftLength(int n) {
    for (int p = 1; p <= kLargestChannelExponent; ++p)
        if ((1 << p) >= n) return {p, 1 << p};
    // No exponent fits: the transform degenerates to one element.
    return {0, 1};
}

int fftKeptFrequencies(int cutOff) {
    return static_cast<int>(std::nearbyint(cutOff / 2.0));
}

void FFTChannelChartPart(QuintaroAnalysis& mf) {
    if (mf.FFTChannelOnOff == 0) return;
    // Nothing reads this output (the calculation only writes it), so it is not cleared first.
    FFTChannelCalculation(mf, mf.FFTFrequencyCutOffValue, fFTSeries(mf).chartOutput);
}

namespace {

// The elements (1 to N) kept by one cut-off and not by the other, with K and other the frequencies
// each keeps on each side: elements 1 to K and N - K + 1 to N.
void keptByOne(int K, int other, int N, std::vector<int>& elements) {
    elements.clear();
    const int low = std::min(K, other), high = std::max(K, other);
    for (int e = low + 1; e <= std::min(high, N); ++e)
        elements.push_back(e);
    for (int e = std::max(N - high + 1, 1); e <= N - low; ++e)
        elements.push_back(e);
}

// The low-pass filter of one cut-off into elements 1 to N of the transform arrays, for n >= 1 days.
// With `spectrum` false the closes (padded to the transform's length) are transformed first and
// their spectrum kept; with it true the spectrum of the last transform is taken again, which is the
// very one the transform gives for closes that have not changed, and with `passes` as well the
// transform back starts from the stages of the pass before. False (nothing transformed back) for a
// cut-off below -1.
bool lowPass(QuintaroAnalysis& mf, FFTSeries& s, int n, int CutOff, bool spectrum, bool passes) {
    const std::vector<double>& close = mf.CloseK;
    const FFTLength length = fftLength(n);
    const int p = length.p, N = length.N;
    std::vector<double>& re = s.real;
    std::vector<double>& im = s.imaginary;
    // Elements 1 to N of a transform array.
    const auto elements = [N](std::vector<double>& v) { return std::span<double>(v).subspan(1, size_t(N)); };
    const int K = fftKeptFrequencies(CutOff);
    // Elements K + 1 to N - K are zeroed below: a spectrum taken again brings only the others.
    const bool zeroed = K >= 0 && K + 1 <= N - K;
    const bool again = passes && spectrum && K > 0 && s.passKept >= 0 && InverseTransforms::keepsStages(p);
    if (again) {
        // The transform back starts from the stages of the pass before, whose input differs from
        // this one only where one of the two cut-offs keeps a frequency the other does not: only
        // those elements are read, so only they are written.
        keptByOne(K, s.passKept, N, s.changed);
        for (const int e : s.changed) {
            const bool kept = e <= K || e >= N - K + 1;
            re[size_t(e)] = kept ? s.spectrumReal[size_t(e)] : 0.0;
            im[size_t(e)] = kept ? s.spectrumImaginary[size_t(e)] : 0.0;
        }
        s.passes.transform(re, im, p, s.changed, false);
        s.passKept = K;
        return true;
    }
    if (spectrum && zeroed) {
        const auto kept = [&](const std::vector<double>& from, std::vector<double>& to) {
            std::copy_n(from.begin() + 1, K, to.begin() + 1);
            std::copy(from.begin() + (N - K + 1), from.begin() + (N + 1), to.begin() + (N - K + 1));
        };
        kept(s.spectrumReal, re);
        kept(s.spectrumImaginary, im);
    } else if (spectrum) {
        std::ranges::copy(elements(s.spectrumReal), re.begin() + 1);
        std::ranges::copy(elements(s.spectrumImaginary), im.begin() + 1);
    } else {
        if (n >= N) {
            std::copy(close.begin() + 1, close.begin() + N + 1, re.begin() + 1);
        } else {
            // The pad is the mean of the last close and the close of day p (the exponent).
            const double pad = (close[size_t(n)] + close[size_t(p)]) / 2;
            std::copy(close.begin() + 1, close.begin() + n + 1, re.begin() + 1);
            std::fill(re.begin() + n + 1, re.begin() + N + 1, pad);
        }
        std::fill(im.begin() + 1, im.begin() + N + 1, 0.0);
        // The same input, bit for bit, transforms to the same spectrum: it is taken as kept.
        const auto input = elements(re);
        if (mf.CycleFFTSummiertOnOff != 0 && s.spectrumOf == p &&
            std::memcmp(input.data(), s.spectrumInput.data() + 1, input.size_bytes()) == 0) {
            std::ranges::copy(elements(s.spectrumReal), re.begin() + 1);
            std::ranges::copy(elements(s.spectrumImaginary), im.begin() + 1);
        } else {
            s.spectrumOf = -1;
            if (mf.CycleFFTSummiertOnOff != 0) {
                if (s.spectrumInput.size() <= size_t(N)) s.spectrumInput.resize(size_t(N) + 1);
                std::ranges::copy(input, s.spectrumInput.begin() + 1);
                s.spectrumOf = p;
            }
            FFT(re, im, p, -1, s.room);
            std::ranges::copy(elements(re), s.spectrumReal.begin() + 1);
            std::ranges::copy(elements(im), s.spectrumImaginary.begin() + 1);
        }
    }

    // Zeroing elements K + 1 to N - K: a negative K would reach below the first element.
    if (K < 0) return false;
    for (int i = K + 1; i <= N - K; ++i) {
        re[size_t(i)] = 0;
        im[size_t(i)] = 0;
    }
    // With no frequency kept every element is +0, and every butterfly of +0 and +0 gives +0
    // again (so does the scaling): the transform would leave the arrays as they are, and the
    // stages of a transform of them are all +0.
    if (K == 0 && passes) {
        s.passes.startFromZeros(p);
        s.passKept = InverseTransforms::keepsStages(p) ? 0 : -1;
    } else if (K > 0 && passes) {
        s.passes.transform(re, im, p, {}, true);
        s.passKept = InverseTransforms::keepsStages(p) ? K : -1;
    } else if (K > 0) {
        FFT(re, im, p, 1, s.room);
    }
    return true;
}

// The channel lines of days 2 to n around the filtered closes (elements 0 to N of the transform),
// their drawings on the scale of the closes that `closesScale` shares, and the closing message.
void channelLines(QuintaroAnalysis& mf, FFTSeries& s, std::span<const double> filtered, int n,
                  double upperDeviation, double lowerDeviation, SharedPaintScale& closesScale) {
    // Days 0 and 1 lie outside the channel; days 2 to n are all written below.
    s.upper[0] = s.upper[1] = 0;
    s.lower[0] = s.lower[1] = 0;
    for (int i = 2; i <= n; ++i) {
        s.upper[size_t(i)] = filtered[size_t(i)] + upperDeviation;
        s.lower[size_t(i)] = filtered[size_t(i)] - lowerDeviation;
    }

    if (mf.DrawFFTUpperChannelLineOnOff == 1) paintOverPrices(mf, s.upper, n, 14, closesScale);
    if (mf.DrawFFTMiddleLineOnOff == 1) paintOverPrices(mf, filtered, n, 14, closesScale);
    if (mf.DrawFFTLowerChannelLineOnOff == 1) paintOverPrices(mf, s.lower, n, 14, closesScale);
    mf.Message(QStringLiteral("FFT calculation, completed"));
}

// The channel of one cut-off (see lowPass), its output days and its lines, drawn on the scale of
// the closes that `closesScale` shares.
void channelCalculation(QuintaroAnalysis& mf, int CutOff, std::span<double> Output, bool spectrum,
                        SharedPaintScale& closesScale, bool passes = false) {
    mf.Message(QStringLiteral("FFT calculation ... "));
    const int n = lastDay(mf.PeriodenCounter);
    if (n < 1) return reportFFTError(mf);
    FFTSeries& s = fFTSeries(mf);
    if (!lowPass(mf, s, n, CutOff, spectrum, passes)) return reportFFTError(mf);
    const std::vector<double>& re = s.real;
    const int N = fftLength(n).N;

    const int written = std::min({n, N, static_cast<int>(Output.size()) - 1});
    std::copy(re.begin() + 1, re.begin() + written + 1, Output.begin() + 1);
    // More days than the transform holds (or than the output holds): the rest cannot be filled.
    if (written < n) return reportFFTError(mf);

    double upperDeviation = 0, lowerDeviation = 0;
    const std::span<const double> filtered(re.data(), size_t(N) + 1);
    channels::pairedDeviations(mf, 3, n, mf.CloseK, filtered, upperDeviation, mf.FFTUpperChannelSTDValue,
                               lowerDeviation, mf.FFTLowerChannelSTDValue);
    channelLines(mf, s, filtered, n, upperDeviation, lowerDeviation, closesScale);
}

} // namespace

void FFTChannelCalculation(QuintaroAnalysis& mf, int CutOff, std::span<double> Output) {
    // The closes are not written between the channel's lines (the output is written before them).
    SharedPaintScale closesScale;
    channelCalculation(mf, CutOff, Output, false, closesScale);
}

std::span<const double> fftUpperChannel(QuintaroAnalysis& mf) {
    return fFTSeries(mf).upper;
}

std::span<const double> fftLowerChannel(QuintaroAnalysis& mf) {
    return fFTSeries(mf).lower;
}

namespace {

constexpr int kFirstCutOff = 1, kLastCutOff = 97, kCutOffStep = 4;
constexpr int kSummedPasses = (kLastCutOff - kFirstCutOff) / kCutOffStep + 1;

// The summed cycles' passes with the filter of every pass made first: the passes' deviations from
// the closes are then added side by side (each in its own order of days, as alone), and each pass
// reports, draws and adds to the sum in its turn as it does alone. For n days that every pass
// filters whole (1 to 4096 days, all of them closes): none of them fails before its deviation. The
// lines are drawn on the scale of the closes that `closesScale` shares.
void summedPassesSideBySide(QuintaroAnalysis& mf, FFTSeries& s, int n, SharedPaintScale& closesScale) {
    const size_t stride = size_t(fftLength(n).N) + 1;
    // Made once for the longest history: a steady run makes nothing.
    if (s.passRows.size() < kSummedPasses * stride) s.passRows.resize(kSummedPasses * stride);
    s.passSum.resize(kSummedPasses);
    s.passSumSquares.resize(kSummedPasses);
    const std::span<double> rows = std::span<double>(s.passRows).first(kSummedPasses * stride);
    for (int j = 0; j < kSummedPasses; ++j) {
        const int cutOff = kFirstCutOff + j * kCutOffStep;
        // The closes are the same in every pass: the passes after the first take the first's spectrum.
        lowPass(mf, s, n, cutOff, cutOff != kFirstCutOff, true);
        std::copy_n(s.real.begin(), stride, rows.begin() + ptrdiff_t(size_t(j) * stride));
    }
    const int from = 3;
    channels::deviationSumsOfRows(from, n, mf.CloseK, rows, stride, s.passSum, s.passSumSquares);
    const double days = from <= n ? double(n - from + 1) : 0.0;
    for (int j = 0; j < kSummedPasses; ++j) {
        platform::pumpEvents();
        mf.Message(QStringLiteral("FFT calculation ... "));
        const std::span<const double> filtered = rows.subspan(size_t(j) * stride, stride);
        double root = 0;
        const series::SeriesStatus status = series::standartDeviationOfSums(
            days, s.passSum[size_t(j)], s.passSumSquares[size_t(j)], root, 1.0);
        double upperDeviation = 0, lowerDeviation = 0;
        channels::pairedDeviationsOfRoot(mf, status, root, static_cast<long long>(n) - from + 1,
                                         upperDeviation, mf.FFTUpperChannelSTDValue, lowerDeviation,
                                         mf.FFTLowerChannelSTDValue);
        channelLines(mf, s, filtered, n, upperDeviation, lowerDeviation, closesScale);
        for (int i = 1; i <= n; ++i)
            s.sum[size_t(i)] = s.sum[size_t(i)] + filtered[size_t(i)];
    }
}

} // namespace

void CycleFFTSummiertCalculation(QuintaroAnalysis& mf) {
    if (mf.CycleFFTSummiertOnOff == 0) return;
    FFTSeries& s = fFTSeries(mf);
    s.sumWritten.zero({&s.sum, &s.passOutput}, mf.PeriodenCounter);
    const int n = lastDay(mf.PeriodenCounter);
    // The passes of another spectrum take nothing from these.
    s.passes.forget();
    s.passKept = -1;
    double passes = kSummedPasses;
    // The closes are the same in every pass, so the lines of all passes and the sum's line share
    // one scale search of them; a pass that draws over other days or free spaces searches anew.
    SharedPaintScale closesScale;
    if (n >= 1 && n <= 4096 && size_t(n) < mf.CloseK.size()) {
        summedPassesSideBySide(mf, s, n, closesScale);
    } else {
        passes = 0;
        for (int cutOff = kFirstCutOff; cutOff <= kLastCutOff; cutOff += kCutOffStep) {
            platform::pumpEvents();
            // A failing pass has reported itself; its days keep the values of the passes before. The
            // closes are the same in every pass: the passes after the first take the first's spectrum.
            channelCalculation(mf, cutOff, s.passOutput, cutOff != kFirstCutOff, closesScale, true);
            for (int i = 1; i <= n; ++i)
                s.sum[size_t(i)] = s.sum[size_t(i)] + s.passOutput[size_t(i)];
            passes = passes + 1;
        }
    }
    // The pass with cut-off 1 keeps no frequency and adds zeros: the mean of the other 24.
    for (int i = 2; i <= n; ++i)
        s.sum[size_t(i)] = s.sum[size_t(i)] / (passes - 1);
    paintOverPrices(mf, s.sum, n, 13, closesScale);
}

std::span<const double> cycleFFTSummiertSeries(QuintaroAnalysis& mf) {
    return fFTSeries(mf).sum;
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry fftChannelRow{"FFTChannelMainControl",
                                                            "FFT channel",
                                                            "families/research",
                                                            &families::FFTChannelChartPart,
                                                            &mainframe::MainframeVariables::FFTChannelOnOff,
                                                            nullptr,
                                                            nullptr};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry cycleFFTSummiertCalculationRow{
    "CycleFFTSummiertCalculation",
    "summed FFT low-pass cycles",
    "families/research",
    &families::CycleFFTSummiertCalculation,
    &mainframe::MainframeVariables::CycleFFTSummiertOnOff,
    nullptr,
    nullptr};

} // namespace families
