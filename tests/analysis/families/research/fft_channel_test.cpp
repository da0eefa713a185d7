#include "analysis/control/main_control.h"
#include "analysis/families/research/fft_channel.h"
#include "cycle_study_fixture.h"
#include "kernel_versions.h"
#include "shared_scale_drawing.h"
#include <QFile>
#include <algorithm>
#include <bit>
#include <complex>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

using families::FFT;
using families::FFTChannelCalculation;

// The discrete Fourier transform by its definition: X(k) = 1 / sqrt(N) * sum of
// x(t) * e^(sign * 2 pi i k t / N), both 0-based.
std::vector<std::complex<double>> plainDft(const std::vector<std::complex<double>>& x, int sign) {
    const size_t N = x.size();
    std::vector<std::complex<double>> out(N);
    for (size_t k = 0; k < N; ++k) {
        std::complex<double> sum = 0;
        for (size_t t = 0; t < N; ++t)
            sum += x[t] * std::polar(1.0, sign * 2 * M_PI * double(k * t % N) / double(N));
        out[k] = sum / std::sqrt(double(N));
    }
    return out;
}

// The low-pass filter of the closes 1..n by the definition: the closes padded to N with
// (close(n) + close(p)) / 2, the frequencies -K..K-1 kept, transformed back; day d at index d.
std::vector<double> plainLowPass(const std::vector<double>& closes, int cutOff, int p) {
    const int n = int(closes.size());
    const int N = 1 << p;
    const double pad = (closes[size_t(n - 1)] + closes[size_t(p - 1)]) / 2;
    std::vector<std::complex<double>> x(size_t(N), pad);
    for (int d = 0; d < n; ++d)
        x[size_t(d)] = closes[size_t(d)];
    std::vector<std::complex<double>> X = plainDft(x, -1);
    const int K = int(std::nearbyint(cutOff / 2.0));
    for (int k = K; k <= N - K - 1; ++k)
        X[size_t(k)] = 0;
    const std::vector<std::complex<double>> f = plainDft(X, 1);
    std::vector<double> out(size_t(n) + 1, 0.0);
    for (int d = 1; d <= n; ++d)
        out[size_t(d)] = f[size_t(d - 1)].real();
    return out;
}

// The sample standard deviation of a - b over days from..to.
double plainDeviation(const std::vector<double>& a, const std::vector<double>& b, int from, int to) {
    double mean = 0;
    for (int d = from; d <= to; ++d)
        mean += a[size_t(d)] - b[size_t(d)];
    mean /= (to - from + 1);
    double squares = 0;
    for (int d = from; d <= to; ++d)
        squares += (a[size_t(d)] - b[size_t(d)] - mean) * (a[size_t(d)] - b[size_t(d)] - mean);
    return std::sqrt(squares / (to - from));
}

// The transform step by step as it is written down: bit-reversal order, then per stage the
// butterflies m = 1..LE2 with U advanced by W after each m, each m across all blocks, then 1 / sqrt(N).
void plainRadix2(std::vector<double>& xr, std::vector<double>& xi, int p, int sign) {
    const int N = 1 << p;
    int j = 1;
    for (int i = 1; i <= N - 1; ++i) {
        if (i < j) {
            std::swap(xr[size_t(i)], xr[size_t(j)]);
            std::swap(xi[size_t(i)], xi[size_t(j)]);
        }
        int k = N / 2;
        while (k < j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
    const double pi = 4 * std::atan(1.0);
    for (int L = 1; L <= p; ++L) {
        const int LE = 1 << L, LE2 = LE / 2;
        const double wr = std::cos(pi / LE2), wi = sign * std::sin(pi / LE2);
        double ur = 1, ui = 0;
        for (int m = 1; m <= LE2; ++m) {
            for (int q = m; q <= N; q += LE) {
                const size_t r = size_t(q + LE2), a = size_t(q);
                const double tr = ur * xr[r] - ui * xi[r];
                const double ti = ur * xi[r] + ui * xr[r];
                xr[r] = xr[a] - tr;
                xi[r] = xi[a] - ti;
                xr[a] = xr[a] + tr;
                xi[a] = xi[a] + ti;
            }
            const double next = ur * wr - ui * wi;
            ui = ur * wi + ui * wr;
            ur = next;
        }
    }
    for (int i = 1; i <= N; ++i) {
        xr[size_t(i)] = xr[size_t(i)] * (1 / std::sqrt(double(N)));
        xi[size_t(i)] = xi[size_t(i)] * (1 / std::sqrt(double(N)));
    }
}

// Random parts with exact zeros of both signs among them (a reordered sum would change their sign).
std::vector<double> randomPart(std::mt19937_64& random, size_t size) {
    std::uniform_real_distribution<double> value(-1000, 1000);
    std::vector<double> v(size);
    for (double& x : v) {
        const uint64_t kind = random() % 16;
        x = kind == 0 ? 0.0 : kind == 1 ? -0.0 : value(random);
    }
    return v;
}

bool sameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Each version the processor runs, on every size up to two past the largest tabled one (longer
// and shorter ones mixed, so no size leans on what a longer one left behind), both directions and
// a sign of another magnitude, gives the bits of the step-by-step loop; index 0 and the elements
// past 2^p keep theirs.
TEST(FFTTransform, KeepsTheOrderOfOperationsOfTheStepByStepTransform) {
    test_support::withEveryKernelVersion([] {
        std::mt19937_64 random(7);
        for (int p : {16, 2, 14, 0, 12, 5, 15, 1, 10, 3, 13, 4, 11, 6, 9, 7, 8}) {
            const int N = 1 << p;
            const size_t size = size_t(N) + 5; // room past the transform that must stay untouched
            for (int sign : {-1, 1, 2}) {
                const std::vector<double> re = randomPart(random, size), im = randomPart(random, size);
                std::vector<double> r = re, i = im, pr = re, pi = im;
                FFT(r, i, p, sign);
                plainRadix2(pr, pi, p, sign);
                for (size_t k = 0; k < size; ++k) {
                    ASSERT_TRUE(sameBits(r[k], pr[k])) << "p " << p << " sign " << sign << " k " << k;
                    ASSERT_TRUE(sameBits(i[k], pi[k])) << "p " << p << " sign " << sign << " k " << k;
                }
            }
        }
    });
}

// Inputs changed a few elements at a time (now and then an element listed that kept its value, a
// length taken again after another, a fresh start, a start from +0 elements), each version the processor
// runs: every result has the bits of the step-by-step loop on the whole input; elements past 2^p keep theirs.
TEST(FFTTransform, InverseTransformsOfFewChangedElementsGiveTheWholeTransform) {
    test_support::withEveryKernelVersion([] {
        std::mt19937_64 random(11);
        families::InverseTransforms transforms;
        for (int p : {9, 1, 4, 9, 12, 13, 7, 3, 10}) {
            const int N = 1 << p;
            const size_t size = size_t(N) + 3;
            std::vector<double> input = randomPart(random, size), inputIm = randomPart(random, size);
            for (int round = 0; round < 6; ++round) {
                std::vector<int> changed;
                const std::vector<double> fresh = randomPart(random, size),
                                          freshIm = randomPart(random, size);
                for (int c = 0; c < 1 + round % 4; ++c) {
                    const int e = 1 + int(random() % uint64_t(N));
                    changed.push_back(e);
                    if (c != 2) { // the third listed keeps its value
                        input[size_t(e)] = fresh[size_t(e)];
                        inputIm[size_t(e)] = freshIm[size_t(e)];
                    }
                }
                // The last round starts from +0 elements but for the ones listed.
                if (round == 5) {
                    for (size_t k = 1; k <= size_t(N); ++k)
                        if (std::find(changed.begin(), changed.end(), int(k)) == changed.end())
                            input[k] = inputIm[k] = 0.0;
                    transforms.startFromZeros(p);
                }
                std::vector<double> r = input, i = inputIm, pr = input, pi = inputIm;
                transforms.transform(r, i, p, changed, round == 4);
                plainRadix2(pr, pi, p, 1);
                for (size_t k = 0; k < size; ++k) {
                    ASSERT_TRUE(sameBits(r[k], pr[k])) << "p " << p << " round " << round << " k " << k;
                    ASSERT_TRUE(sameBits(i[k], pi[k])) << "p " << p << " round " << round << " k " << k;
                }
            }
        }
    });
}

TEST(FFTTransform, LeavesArraysAloneWhenTheyDoNotHoldTheTransform) {
    struct Case {
        int p;
        size_t realSize, imaginarySize;
    };
    // Index 2^p missing from either array, an exponent below 0 or above 30.
    for (const Case c : {Case{3, 8, 9}, {3, 9, 8}, {0, 1, 2}, {-1, 9, 9}, {31, 9, 9}}) {
        std::mt19937_64 random(3);
        const std::vector<double> re = randomPart(random, c.realSize),
                                  im = randomPart(random, c.imaginarySize);
        std::vector<double> r = re, i = im;
        FFT(r, i, c.p, -1);
        EXPECT_EQ(r, re) << c.p;
        EXPECT_EQ(i, im) << c.p;
    }
}

class FFTChannel : public CycleStudyTest {
protected:
    std::vector<double> output = std::vector<double>(families::kSeriesSize, 0.0);
    std::vector<double> closesFromDay0() const { return {mf->CloseK.begin(), mf->CloseK.begin() + 25001}; }
};

TEST(FFTTransform, MatchesTheDefinitionBothWaysAndRoundTrips) {
    for (int p : {1, 3, 4, 7}) {
        const int N = 1 << p;
        std::vector<std::complex<double>> x(static_cast<size_t>(N));
        std::vector<double> re(size_t(N) + 1, 0.0), im(size_t(N) + 1, 0.0);
        for (int t = 0; t < N; ++t) {
            x[size_t(t)] = {std::sin(t * 1.3) * 5 + t, std::cos(t * 0.7)};
            re[size_t(t) + 1] = x[size_t(t)].real();
            im[size_t(t) + 1] = x[size_t(t)].imag();
        }
        re[0] = im[0] = 42; // index 0 is not part of the transform
        for (int sign : {-1, 1}) {
            std::vector<double> r = re, i = im;
            FFT(r, i, p, sign);
            const std::vector<std::complex<double>> X = plainDft(x, sign);
            for (int k = 0; k < N; ++k) {
                EXPECT_NEAR(r[size_t(k) + 1], X[size_t(k)].real(), 1e-9) << "p " << p << " k " << k;
                EXPECT_NEAR(i[size_t(k) + 1], X[size_t(k)].imag(), 1e-9) << "p " << p << " k " << k;
            }
            EXPECT_EQ(r[0], 42);
            EXPECT_EQ(i[0], 42);
        }
        std::vector<double> r = re, i = im;
        FFT(r, i, p, -1);
        FFT(r, i, p, 1);
        for (int k = 1; k <= N; ++k) {
            EXPECT_NEAR(r[size_t(k)], re[size_t(k)], 1e-10);
            EXPECT_NEAR(i[size_t(k)], im[size_t(k)], 1e-10);
        }
    }
}

TEST(FFTTransform, PaddedLengthAndKeptFrequencies) {
    struct Length {
        int n, p, N;
    };
    for (const Length c : {Length{1, 1, 2},
                           {2, 1, 2},
                           {3, 2, 4},
                           {300, 9, 512},
                           {512, 9, 512},
                           {513, 10, 1024},
                           {16384, 14, 16384},
                           {16385, 0, 1},
                           {25000, 0, 1}}) {
        EXPECT_EQ(families::fftLength(c.n).p, c.p) << c.n;
        EXPECT_EQ(families::fftLength(c.n).N, c.N) << c.n;
    }
    // Halves go to the even neighbour.
    struct Kept {
        int cutOff, K;
    };
    for (const Kept c :
         {Kept{10, 5}, {5, 2}, {1, 0}, {0, 0}, {3, 2}, {7, 4}, {97, 48}, {-1, 0}, {-2, -1}, {-3, -2}})
        EXPECT_EQ(families::fftKeptFrequencies(c.cutOff), c.K) << c.cutOff;
}

TEST_F(FFTChannel, LowPassCloseAndChannelFollowTheDefinition) {
    struct Case {
        int days, cutOff, p;
    };
    // 300 days pad to 512 with the mean of day 300 and day 9; 512 days need no pad; 100 days of a
    // cut-off above N keep every frequency.
    for (const Case c : {Case{300, 10, 9}, {300, 5, 9}, {512, 10, 9}, {100, 300, 7}}) {
        const std::vector<double> closes = wavyCloses(c.days);
        setCloses(closes);
        mf->FFTUpperChannelSTDValue = 2;
        mf->FFTLowerChannelSTDValue = 1.5;
        std::fill(output.begin(), output.end(), 0.0);
        FFTChannelCalculation(*mf, c.cutOff, output);
        const std::vector<double> expected = plainLowPass(closes, c.cutOff, c.p);
        for (int d = 1; d <= c.days; ++d)
            ASSERT_NEAR(output[size_t(d)], expected[size_t(d)], 1e-8)
                << "day " << d << " cut-off " << c.cutOff;
        EXPECT_EQ(output[0], 0);
        EXPECT_EQ(output[size_t(c.days) + 1], 0);
        const double deviation = plainDeviation(closesFromDay0(), output, 3, c.days);
        for (int d = 2; d <= c.days; ++d) {
            ASSERT_NEAR(families::fftUpperChannel(*mf)[size_t(d)], output[size_t(d)] + 2 * deviation, 1e-8);
            ASSERT_NEAR(families::fftLowerChannel(*mf)[size_t(d)], output[size_t(d)] - 1.5 * deviation, 1e-8);
        }
        EXPECT_EQ(families::fftUpperChannel(*mf)[1], 0);
        EXPECT_EQ(families::fftLowerChannel(*mf)[1], 0);
        if (c.cutOff >= (1 << c.p)) {
            for (int d = 1; d <= c.days; ++d)
                ASSERT_NEAR(output[size_t(d)], closes[size_t(d) - 1], 1e-9);
        }
    }
    EXPECT_EQ(shown.count("FFT calculation ... "), 4);
    EXPECT_EQ(shown.count("FFT calculation, completed"), 4);
}

TEST_F(FFTChannel, CutOffZeroOrOneRemovesEveryFrequency) {
    const std::vector<double> closes = wavyCloses(60);
    setCloses(closes);
    for (int cutOff : {0, 1, -1}) {
        std::fill(output.begin(), output.end(), 9.0);
        FFTChannelCalculation(*mf, cutOff, output);
        // +0 exactly, as the whole transform of +0 elements gives it.
        for (int d = 1; d <= 60; ++d)
            ASSERT_TRUE(sameBits(output[size_t(d)], 0.0)) << cutOff;
        // The channel lies at 0 plus and minus the deviation of the closes themselves.
        const double deviation = plainDeviation(closesFromDay0(), std::vector<double>(25001, 0.0), 3, 60);
        EXPECT_NEAR(families::fftUpperChannel(*mf)[10], 2 * deviation, 1e-9);
        EXPECT_NEAR(families::fftLowerChannel(*mf)[10], -2 * deviation, 1e-9);
    }
}

TEST_F(FFTChannel, WithFewerThanFourDaysTheChannelLinesLieOnTheFilteredClose) {
    setCloses({10, 12, 11});
    FFTChannelCalculation(*mf, 10, output);
    for (int d = 2; d <= 3; ++d) {
        EXPECT_EQ(families::fftUpperChannel(*mf)[size_t(d)], output[size_t(d)]);
        EXPECT_EQ(families::fftLowerChannel(*mf)[size_t(d)], output[size_t(d)]);
    }
    EXPECT_TRUE(shown.contains("FFT calculation, completed"));
}

TEST_F(FFTChannel, UnusableInputsReportTheErrorAndKeepWhatWasWritten) {
    struct Case {
        int days, cutOff;
        bool dayOneWritten;
    };
    // No day at all; more days than 16384 (only day 1 can be filled); a cut-off whose zeroing
    // would start below the first element.
    for (const Case c : {Case{0, 10, false}, {16385, 10, true}, {25000, 10, true}, {300, -2, false}}) {
        setCloses(wavyCloses(c.days));
        clearScreens();
        shown.clear();
        std::fill(output.begin(), output.end(), -7.0);
        const uint64_t beeps = platform::beepCount();
        FFTChannelCalculation(*mf, c.cutOff, output);
        EXPECT_EQ(platform::beepCount(), beeps + 1) << c.days;
        EXPECT_EQ(shown, QStringList({"FFT calculation ... ", "Error in FFT calculation."})) << c.days;
        EXPECT_EQ(output[1], c.dayOneWritten ? mf->CloseK[1] : -7.0) << c.days;
        EXPECT_EQ(output[2], -7.0) << c.days;
        EXPECT_TRUE(blank(mf->ScreenMain)) << c.days;
    }
}

TEST_F(FFTChannel, ChartPartRunsOnTheSwitchAndDrawsOnlySwitchesOfExactlyOne) {
    setCloses(wavyCloses(200));
    mf->FFTChannelOnOff = 0;
    mainframe::runFamily(*mf, "FFTChannelMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenMain));

    mf->FFTChannelOnOff = 2; // any value but 0 runs it
    mainframe::runFamily(*mf, "FFTChannelMainControl");
    EXPECT_EQ(shown, QStringList({"FFT calculation ... ", "FFT calculation, completed"}));
    EXPECT_TRUE(shows(mf->ScreenMain, 14));

    clearScreens();
    mf->DrawFFTUpperChannelLineOnOff = 2;
    mf->DrawFFTLowerChannelLineOnOff = 0;
    mf->DrawFFTMiddleLineOnOff = -1;
    families::FFTChannelChartPart(*mf);
    EXPECT_TRUE(blank(mf->ScreenMain));
    mf->DrawFFTMiddleLineOnOff = 1;
    families::FFTChannelChartPart(*mf);
    EXPECT_TRUE(shows(mf->ScreenMain, 14));
}

TEST_F(FFTChannel, AShortHistoryAfterALongerOneGetsItsOwnLinesAndPicture) {
    struct Lines {
        std::vector<double> output, upper, lower;
        QImage screen;
    };
    const auto run = [this](int days) {
        setCloses(wavyCloses(days));
        clearScreens();
        std::fill(output.begin(), output.end(), 0.0);
        mainframe::runFamily(*mf, "FFTChannelMainControl");
        FFTChannelCalculation(*mf, 10, output);
        const auto upTo = [days](std::span<const double> line) {
            return std::vector<double>(line.begin(), line.begin() + days + 1);
        };
        return Lines{output, upTo(families::fftUpperChannel(*mf)), upTo(families::fftLowerChannel(*mf)),
                     mf->ScreenMain.image()};
    };
    const Lines alone = run(300);
    run(9000);
    const Lines after = run(300);
    ASSERT_EQ(after.output.size(), alone.output.size());
    for (size_t d = 0; d < alone.output.size(); ++d)
        ASSERT_TRUE(sameBits(after.output[d], alone.output[d])) << d;
    for (size_t d = 0; d < alone.upper.size(); ++d) {
        ASSERT_TRUE(sameBits(after.upper[d], alone.upper[d])) << d;
        ASSERT_TRUE(sameBits(after.lower[d], alone.lower[d])) << d;
    }
    EXPECT_EQ(after.screen, alone.screen);
    EXPECT_TRUE(shows(mf->ScreenMain, 14));
}

TEST_F(FFTChannel, SummedCyclesAverageTwentyFourPassesAndDrawThemAll) {
    const int n = 64;
    const std::vector<double> closes = wavyCloses(n);
    setCloses(closes);
    mf->CycleFFTSummiertOnOff = 0;
    families::CycleFFTSummiertCalculation(*mf);
    EXPECT_TRUE(shown.isEmpty());

    mf->CycleFFTSummiertOnOff = 1;
    mf->FFTChannelOnOff = 0; // the passes run and draw whatever it says
    families::CycleFFTSummiertCalculation(*mf);
    EXPECT_EQ(shown.count("FFT calculation ... "), 25);
    EXPECT_EQ(shown.count("FFT calculation, completed"), 25);
    std::vector<double> sum(size_t(n) + 1, 0.0);
    for (int cutOff = 1; cutOff <= 97; cutOff += 4) {
        const std::vector<double> pass = plainLowPass(closes, cutOff, 6);
        for (int d = 1; d <= n; ++d)
            sum[size_t(d)] += pass[size_t(d)];
    }
    const std::span<const double> summed = families::cycleFFTSummiertSeries(*mf);
    EXPECT_NEAR(summed[1], sum[1], 1e-8); // day 1 keeps the undivided sum
    for (int d = 2; d <= n; ++d)
        ASSERT_NEAR(summed[size_t(d)], sum[size_t(d)] / 24, 1e-8) << d;
    EXPECT_TRUE(shows(mf->ScreenMain, 14));
    EXPECT_TRUE(shows(mf->ScreenMain, 13));
}

// The passes after the first take the first's spectrum again instead of transforming the closes:
// the sum holds the bits of each cut-off's channel calculated alone, added in the same order, and the
// channel lines are those of the last cut-off alone. Lengths below and above the vector kernels'
// shortest transform and past their block size.
TEST_F(FFTChannel, SummedCyclesGiveTheBitsOfEachCutOffCalculatedAlone) {
    for (const int n : {1, 2, 40, 300, 700, 3000, 5000}) {
        setCloses(wavyCloses(n));
        std::vector<double> sum(size_t(n) + 1, 0.0), upper, lower;
        for (int cutOff = 1; cutOff <= 97; cutOff += 4) {
            std::fill(output.begin(), output.end(), 0.0);
            FFTChannelCalculation(*mf, cutOff, output);
            for (int d = 1; d <= n; ++d)
                sum[size_t(d)] = sum[size_t(d)] + output[size_t(d)];
            upper.assign(families::fftUpperChannel(*mf).begin(),
                         families::fftUpperChannel(*mf).begin() + n + 1);
            lower.assign(families::fftLowerChannel(*mf).begin(),
                         families::fftLowerChannel(*mf).begin() + n + 1);
        }
        for (int d = 2; d <= n; ++d)
            sum[size_t(d)] = sum[size_t(d)] / 24;
        mf->CycleFFTSummiertOnOff = 1;
        families::CycleFFTSummiertCalculation(*mf);
        const std::span<const double> summed = families::cycleFFTSummiertSeries(*mf);
        for (int d = 1; d <= n; ++d) {
            ASSERT_TRUE(sameBits(summed[size_t(d)], sum[size_t(d)])) << n << " day " << d;
            ASSERT_TRUE(sameBits(families::fftUpperChannel(*mf)[size_t(d)], upper[size_t(d)]))
                << n << " " << d;
            ASSERT_TRUE(sameBits(families::fftLowerChannel(*mf)[size_t(d)], lower[size_t(d)]))
                << n << " " << d;
        }
    }
}

// With the summed cycles on, a transform of the closes keeps its input beside the spectrum, and a
// later transform of the same input, bit for bit, takes that spectrum instead of transforming again:
// the summed cycles after the channel's run, and the channel after the summed cycles. Whatever
// changed between the two runs, every result has the bits of each cut-off calculated alone with the
// summed cycles off, where every call transforms the closes. The changes reach single elements of the input:
// the newest close, the close that also makes the pad, a zero whose sign turns, the last element of a
// transform the days fill whole, one day fewer (the pad moves in) and one day more (a transform of twice the
// length).
TEST_F(FFTChannel, ATransformOfTheSameInputTakesTheKeptSpectrumAndAnyOtherTransformsAnew) {
    const auto up = [](double& close) { close = close + 1; };
    const struct {
        const char* what;
        int days;
        std::function<void(QuintaroAnalysis&)> between;
    } cases[] = {
        {"nothing changed", 300, [](QuintaroAnalysis&) {}},
        {"a close past the loaded days", 300, [&](QuintaroAnalysis& a) { up(a.CloseK[301]); }},
        {"the newest close a point up", 300, [&](QuintaroAnalysis& a) { up(a.CloseK[300]); }},
        {"the close of day p, in the pad too", 300, [&](QuintaroAnalysis& a) { up(a.CloseK[9]); }},
        {"a zero close turned negative", 300, [](QuintaroAnalysis& a) { a.CloseK[150] = -0.0; }},
        {"the last element of a transform the days fill", 512,
         [&](QuintaroAnalysis& a) { up(a.CloseK[512]); }},
        {"one day fewer", 300, [](QuintaroAnalysis& a) { a.PeriodenCounter = 299; }},
        {"one day more than the transform held", 512, [](QuintaroAnalysis& a) { a.PeriodenCounter = 513; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> closes = wavyCloses(c.days + 1);
        closes[149] = 0.0; // day 150
        setCloses(closes);
        mf->PeriodenCounter = c.days;
        mf->CycleFFTSummiertOnOff = 1;
        mf->FFTChannelOnOff = 1;
        mf->FFTFrequencyCutOffValue = 10;
        families::FFTChannelChartPart(*mf);
        c.between(*mf);
        const int n = int(mf->PeriodenCounter);
        families::CycleFFTSummiertCalculation(*mf);
        const std::vector<double> summed(families::cycleFFTSummiertSeries(*mf).begin(),
                                         families::cycleFFTSummiertSeries(*mf).begin() + n + 1);
        const std::vector<double> upper(families::fftUpperChannel(*mf).begin(),
                                        families::fftUpperChannel(*mf).begin() + n + 1);
        const std::vector<double> lower(families::fftLowerChannel(*mf).begin(),
                                        families::fftLowerChannel(*mf).begin() + n + 1);
        std::fill(output.begin(), output.end(), 0.0);
        FFTChannelCalculation(*mf, 10, output);
        const std::vector<double> channel(output.begin(), output.begin() + n + 1);

        // Each cut-off alone, with nothing kept: every call transforms the closes.
        mf->CycleFFTSummiertOnOff = 0;
        std::vector<double> sum(size_t(n) + 1, 0.0), plainUpper, plainLower;
        for (int cutOff = 1; cutOff <= 97; cutOff += 4) {
            std::fill(output.begin(), output.end(), 0.0);
            FFTChannelCalculation(*mf, cutOff, output);
            for (int d = 1; d <= n; ++d)
                sum[size_t(d)] = sum[size_t(d)] + output[size_t(d)];
            plainUpper.assign(families::fftUpperChannel(*mf).begin(),
                              families::fftUpperChannel(*mf).begin() + n + 1);
            plainLower.assign(families::fftLowerChannel(*mf).begin(),
                              families::fftLowerChannel(*mf).begin() + n + 1);
        }
        for (int d = 2; d <= n; ++d)
            sum[size_t(d)] = sum[size_t(d)] / 24;
        std::fill(output.begin(), output.end(), 0.0);
        FFTChannelCalculation(*mf, 10, output);
        for (int d = 1; d <= n; ++d) {
            ASSERT_TRUE(sameBits(summed[size_t(d)], sum[size_t(d)])) << "day " << d;
            ASSERT_TRUE(sameBits(upper[size_t(d)], plainUpper[size_t(d)])) << "day " << d;
            ASSERT_TRUE(sameBits(lower[size_t(d)], plainLower[size_t(d)])) << "day " << d;
            ASSERT_TRUE(sameBits(channel[size_t(d)], output[size_t(d)])) << "day " << d;
        }
    }
}

// Every pass of the summed cycles - its filter made before the others' deviations are taken side by
// side, or the passes one after the other past the days that way takes - leaves the channel lines,
// the status texts and the beeps of its cut-off calculated alone, bit for bit: the lines are taken
// when the next pass starts. Histories around the first channel day and the transform lengths, a
// close that is not a number (every deviation fails) and a lower factor whose product passes the
// double range (that side fails alone).
TEST_F(FFTChannel, EverySummedPassLeavesTheLinesAndTextsOfItsCutOffAlone) {
    struct Lines {
        std::vector<double> upper, lower;
    };
    const struct {
        const char* what;
        int days;
        double lowerFactor;
        int notANumber; // a day whose close is not a number, or 0
    } cases[] = {
        {"one day", 1, 1.5, 0},
        {"two days", 2, 1.5, 0},
        {"three days", 3, 1.5, 0},
        {"four days", 4, 1.5, 0},
        {"300 days", 300, 1.5, 0},
        {"a whole transform", 4096, 1.5, 0},
        {"one day more", 4097, 1.5, 0},
        {"a close not a number", 300, 1.5, 120},
        {"a lower factor too large", 300, 1e308, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> closes = wavyCloses(c.days);
        if (c.notANumber != 0) closes[size_t(c.notANumber) - 1] = std::nan("");
        setCloses(closes);
        mf->FFTUpperChannelSTDValue = 2;
        mf->FFTLowerChannelSTDValue = c.lowerFactor;
        const int n = c.days;
        const auto lines = [&] {
            return Lines{
                {families::fftUpperChannel(*mf).begin(), families::fftUpperChannel(*mf).begin() + n + 1},
                {families::fftLowerChannel(*mf).begin(), families::fftLowerChannel(*mf).begin() + n + 1}};
        };

        // Alone: each cut-off's own calculation, with the summed cycles off.
        mf->CycleFFTSummiertOnOff = 0;
        shown.clear();
        const uint64_t beepsBefore = platform::beepCount();
        std::vector<Lines> alone;
        std::vector<double> sum(size_t(n) + 1, 0.0);
        for (int cutOff = 1; cutOff <= 97; cutOff += 4) {
            std::fill(output.begin(), output.end(), 0.0);
            FFTChannelCalculation(*mf, cutOff, output);
            alone.push_back(lines());
            for (int d = 1; d <= n; ++d)
                sum[size_t(d)] = sum[size_t(d)] + output[size_t(d)];
        }
        for (int d = 2; d <= n; ++d)
            sum[size_t(d)] = sum[size_t(d)] / 24;
        const QStringList aloneTexts = shown;
        const uint64_t aloneBeeps = platform::beepCount() - beepsBefore;

        // Summed: the lines a pass leaves, taken once its closing text is out.
        mf->CycleFFTSummiertOnOff = 1;
        shown.clear();
        const uint64_t summedBefore = platform::beepCount();
        std::vector<Lines> summed;
        platform::setPumpHook([&] {
            if (shown.count(QStringLiteral("FFT calculation, completed")) > qsizetype(summed.size()))
                summed.push_back(lines());
        });
        families::CycleFFTSummiertCalculation(*mf);
        platform::setPumpHook({});
        if (shown.count(QStringLiteral("FFT calculation, completed")) > qsizetype(summed.size()))
            summed.push_back(lines());
        EXPECT_EQ(shown.join(u'|').toStdString(), aloneTexts.join(u'|').toStdString());
        EXPECT_EQ(platform::beepCount() - summedBefore, aloneBeeps);
        ASSERT_EQ(summed.size(), alone.size());
        for (size_t pass = 0; pass < alone.size(); ++pass)
            for (int d = 0; d <= n; ++d) {
                ASSERT_TRUE(sameBits(summed[pass].upper[size_t(d)], alone[pass].upper[size_t(d)]))
                    << "pass " << pass << " day " << d;
                ASSERT_TRUE(sameBits(summed[pass].lower[size_t(d)], alone[pass].lower[size_t(d)]))
                    << "pass " << pass << " day " << d;
            }
        for (int d = 1; d <= n; ++d)
            ASSERT_TRUE(sameBits(families::cycleFFTSummiertSeries(*mf)[size_t(d)], sum[size_t(d)]))
                << "day " << d;
    }
}

TEST_F(FFTChannel, SummedCyclesOnTooManyDaysReportEveryPassAndGoOn) {
    setCloses(wavyCloses(16400));
    mf->CycleFFTSummiertOnOff = 1;
    const uint64_t beeps = platform::beepCount();
    families::CycleFFTSummiertCalculation(*mf);
    EXPECT_EQ(shown.count("Error in FFT calculation."), 25);
    EXPECT_EQ(platform::beepCount(), beeps + 25);
    // Day 1 sums the one-element passes (cut-off 1 keeps nothing); no later day is filled.
    EXPECT_DOUBLE_EQ(families::cycleFFTSummiertSeries(*mf)[1], 24 * mf->CloseK[1]);
    EXPECT_EQ(families::cycleFFTSummiertSeries(*mf)[2], 0);
}

// The channel's lines and the summed cycles' lines of every pass take the scale of the closes that
// their first line searched: the pictures, the status texts, the error lines and the beeps are those
// of every line searching its own scale. Flat closes without free space give a scale without height,
// which fails every line.
TEST_F(FFTChannel, LinesSharingTheClosesScaleDrawAsLinesThatEachSearchIt) {
    struct Case {
        const char* what;
        std::vector<double> closes;
        double topFree, lowFree;
        int16_t middle;
    };
    const Case cases[] = {
        {"wavy closes", wavyCloses(300), 5, 5, 0},
        {"wavy closes with the middle line", wavyCloses(300), 0, 12, 1},
        {"a short history", wavyCloses(5), 5, 5, 1},
        {"flat closes without free space", std::vector<double>(40, 100.0), 0, 0, 1},
    };
    mf->ErrorFileName = file("errors.log");
    for (const Case& c : cases) {
        const auto prepare = [&] {
            setCloses(c.closes);
            mf->TOPedgeFREEspace = c.topFree;
            mf->LOWedgeFREEspace = c.lowFree;
            mf->DrawFFTMiddleLineOnOff = c.middle;
            mf->CycleFFTSummiertOnOff = 1;
        };
        const auto step = [&] {
            FFTChannelCalculation(*mf, 12, output);
            families::CycleFFTSummiertCalculation(*mf);
        };
        const StepDrawing shared =
            expectSharingDrawsAsSearching(mf->ScreenMain, shown, mf->ErrorFileName, c.what, prepare, step);
        EXPECT_TRUE(shows(mf->ScreenMain, 13) || !shared.errors.isEmpty()) << c.what;
    }
}

} // namespace
