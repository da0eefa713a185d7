#include "analysis/control/main_control.h"
#include "analysis/families/research/dominant_cycle.h"
#include "cycle_study_fixture.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Pi from 4 * atan(1), the same form the family's arctangent uses.
const double kPi = 4 * std::atan(1.0);

double degreesOf(double ratio) {
    return std::atan(ratio) * 180 / kPi;
}

// The three measures by plain loops, every series starting at 0 and the front end computed only
// inside the loop.
struct Plain {
    // Each series has one entry per day from 0 to n and starts at 0, so look-backs before a loop's
    // first day read 0.
    std::vector<double> price, v1, inPhase, quad, phase, delta, inst;
    explicit Plain(const QuintaroAnalysis& mf, int n)
        : price(size_t(n) + 1), v1(price.size()), inPhase(price.size()), quad(price.size()),
          phase(price.size()), delta(price.size()), inst(price.size()) {
        // The price is the median (low + high) / 2 from day 1 on. Day 0 stays 0.
        for (int x = 1; x <= n; ++x)
            price[size_t(x)] = (mf.LowK[size_t(x)] + mf.HighK[size_t(x)]) / 2;
    }
    // Reads up to 7 days back, so x must be at least 7. Every loop starts well past that.
    void frontEnd(size_t x) {
        v1[x] = price[x] - price[x - 7];
        inPhase[x] = 1.25 * (v1[x - 4] - 0.635 * v1[x - 2]) + 0.635 * inPhase[x - 3];
        quad[x] = v1[x - 2] - 0.338 * v1[x] + 0.338 * quad[x - 2];
    }
    // The phase comes from summed quadrature over summed in-phase for today and yesterday, and the
    // signs of today's values place it in its quadrant. A zero in-phase sum leaves it at 0.
    void vectorPhase(size_t x) {
        double ph = 0;
        if (std::abs(inPhase[x] + inPhase[x - 1]) > 0)
            ph = degreesOf(std::abs((quad[x] + quad[x - 1]) / (inPhase[x] + inPhase[x - 1])));
        if (inPhase[x] < 0 && quad[x] > 0) ph = 180 - ph;
        if (inPhase[x] < 0 && quad[x] < 0) ph = 180 + ph;
        if (inPhase[x] > 0 && quad[x] < 0) ph = 360 - ph;
        phase[x] = ph;
        // Worked: a phase of 10 yesterday and 350 today gives 10 - 350 = -340. The wrap turns it
        // into 360 + 10 - 350 = 20, and the result is then kept within 1..60.
        double d = phase[x - 1] - phase[x];
        if (phase[x - 1] < 90 && phase[x] > 270) d = 360 + phase[x - 1] - phase[x];
        delta[x] = std::clamp(d, 1.0, 60.0);
    }
    // Adds deltas back from day x, counts 0 to limit. The first count whose sum passes 360
    // (strictly) is the day's value. With none, yesterday's value carries over. x - limit must be
    // at least 0, which the loop starts (50 with 50, 58 with 50, 43 with 40) keep.
    void accumulate(size_t x, int limit) {
        double sum = 0;
        inst[x] = 0;
        for (int count = 0; count <= limit; ++count) {
            sum = sum + delta[x - size_t(count)];
            if (sum > 360 && inst[x] == 0) inst[x] = count;
        }
        if (inst[x] == 0) inst[x] = inst[x - 1];
    }
};

// IQIFM: the phase change is the arctangent of the smoothed im / re (0.2 new, 0.8 old) instead of
// vectorPhase. A zero re gives 0. The result is smoothed 0.25 new, 0.75 old, from day 50.
std::vector<double> plainIqifm(const QuintaroAnalysis& mf, int n) {
    Plain p(mf, n);
    std::vector<double> re(p.price.size()), im(p.price.size()), dc(p.price.size());
    for (size_t x = 50; x <= size_t(n); ++x) {
        p.frontEnd(x);
        re[x] = 0.2 * (p.inPhase[x] * p.inPhase[x - 1] + p.quad[x] * p.quad[x - 1]) + 0.8 * re[x - 1];
        im[x] = 0.2 * (p.inPhase[x] * p.quad[x - 1] - p.inPhase[x - 1] * p.quad[x]) + 0.8 * im[x - 1];
        p.delta[x] = re[x] != 0 ? degreesOf(im[x] / re[x]) : 0;
        p.accumulate(x, 50);
        dc[x] = 0.25 * p.inst[x] + 0.75 * dc[x - 1];
    }
    return dc;
}

std::vector<double> plainCyclePeriod(const QuintaroAnalysis& mf, int n) {
    Plain p(mf, n);
    std::vector<double> period(p.price.size());
    for (size_t x = 58; x <= size_t(n); ++x) {
        p.frontEnd(x);
        p.vectorPhase(x);
        p.accumulate(x, 50);
        period[x] = 0.75 * period[x - 1] + 0.25 * p.inst[x];
    }
    return period;
}

struct PlainSine {
    std::vector<double> dcPeriod, sine, lead;
};
// The period is floored. Fourier sums then run over the last period days of price. A period of 0
// sums nothing, and both imag and real stay 0.
PlainSine plainSinewave(const QuintaroAnalysis& mf, int n) {
    Plain p(mf, n);
    PlainSine out{std::vector<double>(p.price.size()), std::vector<double>(p.price.size()),
                  std::vector<double>(p.price.size())};
    const auto sinDeg = [](double a) { return std::sin(a * kPi / 180); };
    const auto cosDeg = [](double a) { return std::cos(a * kPi / 180); };
    for (size_t x = 43; x <= size_t(n); ++x) {
        p.frontEnd(x);
        p.vectorPhase(x);
        p.accumulate(x, 40);
        out.dcPeriod[x] = std::floor(0.75 * out.dcPeriod[x - 1] + 0.25 * p.inst[x]);
        double real = 0, imag = 0;
        for (int i = 0; i < int(out.dcPeriod[x]); ++i) {
            const double a = 360.0 * i / out.dcPeriod[x];
            real = real + p.price[x - size_t(i)] * sinDeg(a) * 180 / kPi;
            imag = imag + p.price[x - size_t(i)] * cosDeg(a) * 180 / kPi;
        }
        // When |imag| is 0.001 or less, the phase is 90 or -90 by the sign of real, or 0 when real
        // is 0. A negative imag then adds 180.
        double phase = std::abs(imag) > 0.001 ? degreesOf(real / imag) : (real > 0 ? 90 : real < 0 ? -90 : 0);
        phase = phase + 90;
        if (imag < 0) phase = phase + 180;
        out.sine[x] = sinDeg(phase) * 180 / kPi;
        out.lead[x] = sinDeg(phase + 45) * 180 / kPi;
    }
    return out;
}

class DominantCycle : public CycleStudyTest {
protected:
    std::vector<double> dominant = std::vector<double>(families::kSeriesSize, 0.0);
    // Zeroes dominant and runs with 50 as third argument. drawFrom is the first drawn day and draw
    // the switch; only 1 draws.
    void iqifm(double drawFrom = 100, int16_t draw = 0) {
        std::fill(dominant.begin(), dominant.end(), 0.0);
        families::IQIFMDominantCycleCalculation(*mf, 1, 50, dominant, draw, drawFrom);
    }
};

TEST_F(DominantCycle, MeasuresFollowThePlainLoops) {
    // 60 days is just past the 58 the period needs, so every measure computes a few days. All
    // comparisons are exact.
    for (int days : {60, 130, 400}) {
        setBars(wavyBars(days));
        iqifm();
        families::MeasureCyclePeriodCalculation(*mf, 1, 0);
        families::SinewaveIndicatorCalculation(*mf);
        const std::vector<double> dc = plainIqifm(*mf, days);
        const std::vector<double> period = plainCyclePeriod(*mf, days);
        const PlainSine sine = plainSinewave(*mf, days);
        for (size_t x = 0; x <= size_t(days); ++x) {
            ASSERT_EQ(dominant[x], dc[x]) << "day " << x;
            ASSERT_EQ(families::measuredCyclePeriod(*mf)[x], period[x]) << "day " << x;
            ASSERT_EQ(families::sinewaveSeries(*mf).dcPeriod[x], sine.dcPeriod[x]) << "day " << x;
            ASSERT_EQ(families::sinewaveSeries(*mf).sine[x], sine.sine[x]) << "day " << x;
            ASSERT_EQ(families::sinewaveSeries(*mf).leadSine[x], sine.lead[x]) << "day " << x;
        }
    }
}

TEST_F(DominantCycle, ACleanCycleIsMeasuredNearItsLength) {
    // Sines of period 16 and 24 over 600 days. At days 500 and 600 both measures must lie within
    // 25% of the length.
    for (double length : {16.0, 24.0}) {
        setMedians(sineSeries(600, length));
        iqifm();
        families::MeasureCyclePeriodCalculation(*mf, 1, 0);
        for (int x : {500, 600}) {
            EXPECT_NEAR(dominant[size_t(x)], length, 0.25 * length) << length << " day " << x;
            EXPECT_NEAR(families::measuredCyclePeriod(*mf)[size_t(x)], length, 0.25 * length)
                << length << " day " << x;
        }
    }
}

TEST_F(DominantCycle, TooFewDaysLeaveTheSeriesAtZero) {
    // IQIFM needs 50 days, the cycle period 58, the sinewave 43.
    setBars(wavyBars(49));
    iqifm(100, 1);
    families::MeasureCyclePeriodCalculation(*mf, 1, 1);
    for (size_t x = 0; x <= 49; ++x) {
        ASSERT_EQ(dominant[x], 0);
        ASSERT_EQ(families::measuredCyclePeriod(*mf)[x], 0);
    }
    // Fewer days than their first drawn day (100 and 80): nothing drawn.
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    families::SinewaveIndicatorCalculation(*mf);
    EXPECT_NE(families::sinewaveSeries(*mf).sine[43], 0);
    EXPECT_EQ(families::sinewaveSeries(*mf).sine[42], 0);
    EXPECT_TRUE(shows(mf->ScreenIndicator, 11));
    EXPECT_TRUE(shows(mf->ScreenIndicator, 14));

    // 57 days is one short of the 58 the period needs, so it stays 0 throughout.
    setBars(wavyBars(57));
    families::MeasureCyclePeriodCalculation(*mf, 1, 0);
    for (size_t x = 0; x <= 57; ++x)
        ASSERT_EQ(families::measuredCyclePeriod(*mf)[x], 0);
}

TEST_F(DominantCycle, FlatPricesNeverCompleteATurn) {
    // Flat closes keep in-phase and quadrature at 0. IQIFM then sees re 0 and adds no phase
    // change, and the period's changes are clamped to 1, so 51 of them never pass 360.
    setCloses(std::vector<double>(200, 40.0));
    iqifm();
    families::MeasureCyclePeriodCalculation(*mf, 1, 0);
    families::SinewaveIndicatorCalculation(*mf);
    for (size_t x = 0; x <= 200; ++x) {
        ASSERT_EQ(dominant[x], 0);
        ASSERT_EQ(families::measuredCyclePeriod(*mf)[x], 0);
    }
    // A period of 0 has no Fourier terms: the phase is 90 and the sine sin 90 degrees * 180 / pi.
    for (size_t x = 43; x <= 200; ++x) {
        ASSERT_EQ(families::sinewaveSeries(*mf).dcPeriod[x], 0);
        ASSERT_DOUBLE_EQ(families::sinewaveSeries(*mf).sine[x], 180 / kPi);
        ASSERT_DOUBLE_EQ(families::sinewaveSeries(*mf).leadSine[x], std::sin(135 * kPi / 180) * 180 / kPi);
    }
}

TEST_F(DominantCycle, SwitchesAndDrawing) {
    setBars(wavyBars(200));
    mf->IQIFMChartIndicatorOnOff = 0;
    mf->MeasureCyclePeriodOnOff = 0;
    mainframe::runFamily(*mf, "IQIFMDominantCycleMainControl");
    mainframe::runFamily(*mf, "MeasureCyclePeriodMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenIndicator));

    // Values 5 and -1 both run their family, so the switch is not compared with 1 alone. IQIFM
    // draws colour 11 and the period colour 13.
    mf->IQIFMChartIndicatorOnOff = 5;
    mainframe::runFamily(*mf, "IQIFMDominantCycleMainControl");
    EXPECT_EQ(shown, QStringList({"IQIFM Dominate Cycle calculation ...",
                                  "IQIFM Dominate Cycle calculation, completed"}));
    EXPECT_TRUE(shows(mf->ScreenIndicator, 11));
    EXPECT_FALSE(shows(mf->ScreenIndicator, 13));

    shown.clear();
    mf->MeasureCyclePeriodOnOff = -1;
    mainframe::runFamily(*mf, "MeasureCyclePeriodMainControl");
    EXPECT_EQ(shown, QStringList({"Measure Cycle Periode calculation ...",
                                  "Measure Cycle Periode calculation, completed"}));
    EXPECT_TRUE(shows(mf->ScreenIndicator, 13));

    // A draw switch other than 1, or fewer days than the first drawn day, draws nothing.
    clearScreens();
    // Switch 2 draws nothing, nor does a first drawn day of 201 with only 200 days.
    iqifm(100, 2);
    families::MeasureCyclePeriodCalculation(*mf, 1, 0);
    iqifm(201, 1);
    EXPECT_TRUE(blank(mf->ScreenIndicator));
}

TEST_F(DominantCycle, AFirstDrawnDayOfZeroIsThePaintersErrorAndNothingIsDrawn) {
    setBars(wavyBars(120));
    mf->ErrorFileName = file("errors.txt");
    const uint64_t beeps = platform::beepCount();
    // A first drawn day of 0 beeps, writes the painter's error to the error file and draws
    // nothing. The values are still computed, and the completion is still shown.
    iqifm(0, 1);
    EXPECT_GT(platform::beepCount(), beeps);
    EXPECT_TRUE(readAll(file("errors.txt")).contains("Error in Sub 'PaintMultiLine'"));
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    EXPECT_TRUE(shown.contains("IQIFM Dominate Cycle calculation, completed"));
    // The values do not depend on where the line is drawn from.
    const std::vector<double> expected = plainIqifm(*mf, 120);
    for (size_t x = 0; x <= 120; ++x)
        ASSERT_EQ(dominant[x], expected[x]);
}

TEST_F(DominantCycle, AFirstDayThatWouldReadBeforeDayZeroIsRefused) {
    setBars(wavyBars(120));
    std::fill(dominant.begin(), dominant.end(), 2.0);
    const uint64_t beeps = platform::beepCount();
    // With 6 as third argument the call is refused with a single beep. dominant keeps its 2.0, no
    // completion is shown and the screen stays blank.
    families::IQIFMDominantCycleCalculation(*mf, 1, 6, dominant, 1, 100);
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(dominant[60], 2.0);
    EXPECT_FALSE(shown.contains("IQIFM Dominate Cycle calculation, completed"));
    EXPECT_TRUE(blank(mf->ScreenIndicator));
}

} // namespace
