#pragma once
// The momentum fixture with volumes: wavy bars whose volumes rise and fall, single days set by hand,
// the plain simple average the families' averages must agree with, and the fourth screen cleared.
#include "../momentum/momentum_fixture.h"
#include "platform/system.h"
#include <cmath>
#include <vector>

class VolumeStrengthTest : public MomentumTest {
protected:
    // The wavy bars with a volume that swings between about 400 and 1600, every 11th day 0.
    void setWavyVolumeBars(int days) {
        setBars(wavyBars(days));
        for (int i = 1; i <= days; ++i)
            mf->VolumeK[size_t(i)] =
                i % 11 == 0 ? 0 : std::round(1000 + 600 * std::sin(i / 3.0) * std::cos(i / 7.0));
    }
    void setDay(int day, double high, double low, double close, double volume) {
        mf->HighK[size_t(day)] = high;
        mf->LowK[size_t(day)] = low;
        mf->CloseK[size_t(day)] = close;
        mf->OpenK[size_t(day)] = close;
        mf->VolumeK[size_t(day)] = volume;
    }
    // The four screens emptied on black, so that the white lines (QBColor 15) show.
    void clearAllScreens() {
        for (PictureBox* s :
             {&mf->ScreenMain, &mf->ScreenVolume, &mf->ScreenIndicator, &mf->ScreenIndicator2}) {
            s->setBackColor(0);
            s->cls();
        }
    }
    // factor x (in(x) + in(x - 1) + ... + in(x - span + 1)) / span, summed newest first; 0 below
    // the span.
    static std::vector<double> referenceSma(const std::vector<double>& in, int n, int span,
                                            double factor = 1) {
        std::vector<double> out(size_t(n) + 1, 0.0);
        for (int x = std::max(span, 1); span > 0 && x <= n; ++x) {
            double sum = in[size_t(x)];
            for (int d = x - 1; d > x - span; --d)
                sum += in[size_t(d)];
            out[size_t(x)] = factor * sum / span;
        }
        return out;
    }
    template <class A, class B>
    static void expectSameDays(const A& got, const B& want, int n, const char* what) {
        for (int x = 0; x <= n; ++x)
            EXPECT_EQ(got[size_t(x)], want[size_t(x)]) << what << " day " << x;
    }
    static std::vector<double> copy(std::span<const double> s, int n) {
        return {s.begin(), s.begin() + n + 1};
    }
    uint64_t beeps() const { return platform::beepCount(); }
};
