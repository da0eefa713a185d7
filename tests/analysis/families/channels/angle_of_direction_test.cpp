#include "../trend/family_fixture.h"
#include "analysis/control/main_control.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/channels/angle_of_direction.h"
#include "analysis/run/series_routines.h"
#include "channel_test_support.h"
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

using channel_tests::wavy;

class AngleOfDirection : public FamilyTest {
protected:
    bool calculate(double span, double precision, double oscillatorDays = 0, int16_t drawOscillator = 0) {
        families::AngleOfDirectionArgs a;
        a.OnOff = 1;
        a.High = mf->HighK;
        a.Low = mf->LowK;
        a.Close = mf->CloseK;
        a.TimeSpan = span;
        a.Precision = precision;
        a.FuturePeriods = 35;
        a.OscillatorPeriods = oscillatorDays;
        a.DrawOscillator = drawOscillator;
        return families::TovrinscherAngleOfDirectionCalculation(*mf, a);
    }
    // The best angle of day p by plain loops: every whole angle, the days of the window inside the
    // band around the line through the day's typical price (with precision 0: on the line).
    int referenceAngle(int p, int span, double precision) const {
        const double pi = 4 * std::atan(1.0);
        const auto tp = [&](int i) { return (mf->HighK[i] + mf->LowK[i] + mf->CloseK[i]) / 3; };
        int best = 0, angle = 0;
        for (int a = -89; a <= 89; ++a) {
            int count = 0;
            // Day p lies on every line and counts without a test.
            for (int k = 0; k <= span; ++k) {
                const double line = tp(p) + k * std::tan(a * pi / 180);
                count += k == 0 || (precision == 0 ? tp(p - k) == line
                                                   : tp(p - k) <= line / 100 * (precision + 100) &&
                                                         tp(p - k) >= line / 100 * (100 - precision));
            }
            if (count > best) best = count, angle = a;
        }
        return angle;
    }
};

TEST_F(AngleOfDirection, AnglesOfAnalysedDaysAgreeWithPlainLoops) {
    const std::vector<double> closes = wavy(70);
    setCloses(closes);
    for (int d = 1; d <= 70; ++d) {
        mf->HighK[d] = closes[d - 1] + 0.8;
        mf->LowK[d] = closes[d - 1] - 0.5;
    }
    ASSERT_TRUE(calculate(12, 0.5, 20));
    const std::span<const double> angles = families::angleOfDirectionAngles(*mf);
    for (int p = 50; p <= 70; ++p)
        EXPECT_EQ(angles[p], referenceAngle(p, 12, 0.5)) << p;
    EXPECT_EQ(angles[49], 0);
    const double pi = 4 * std::atan(1.0);
    EXPECT_NEAR(families::angleOfDirectionRise(*mf), std::tan(angles[70] * pi / 180) * 12, 1e-9);
}

TEST_F(AngleOfDirection, RisingMarketHasANegativeAngle) {
    std::vector<double> closes;
    for (int d = 1; d <= 60; ++d)
        closes.push_back(100 + 0.5 * d);
    setCloses(closes);
    ASSERT_TRUE(calculate(50, 0.3));
    const double angle = families::angleOfDirectionAngles(*mf)[60];
    EXPECT_LT(angle, 0);
    EXPECT_EQ(angle, referenceAngle(60, 50, 0.3));
    EXPECT_EQ(angle, -27); // tan(-27 degrees) = -0.5095: all 51 days within 0.3 %, -26 misses the oldest
}

TEST_F(AngleOfDirection, FlatPricesPickTheLowestAngleThatKeepsEveryDay) {
    // At 100 the band is 0.3 wide: only the level line keeps all 51 days.
    setCloses(std::vector<double>(60, 100));
    ASSERT_TRUE(calculate(50, 0.3));
    EXPECT_EQ(families::angleOfDirectionAngles(*mf)[60], 0);
    EXPECT_EQ(families::angleOfDirectionRise(*mf), 0);
    // At 10000 it is 30 wide: every angle from -30 to 30 keeps them, the lowest wins.
    setCloses(std::vector<double>(60, 10000));
    ASSERT_TRUE(calculate(50, 0.3));
    EXPECT_EQ(families::angleOfDirectionAngles(*mf)[60], -30);
}

// With precision 0 the days whose price equals the line count, whatever the price level: flat
// prices lie on the level line however (c / 100) x 100 rounds, in every version of the vector
// routines.
TEST_F(AngleOfDirection, WithPrecisionZeroFlatPricesLieOnTheLevelLineAtEveryLevel) {
    struct KeptVersion {
        series::KernelVersion version = series::activeKernelVersion();
        ~KeptVersion() { series::selectKernelVersion(version); }
    } kept;
    for (series::KernelVersion version : series::supportedKernelVersions()) {
        ASSERT_TRUE(series::selectKernelVersion(version));
        for (const double level : {1.57, 3.33, 50.0, 12.34, 0.07}) {
            SCOPED_TRACE(testing::Message() << "level " << level);
            setCloses(std::vector<double>(60, level));
            ASSERT_TRUE(calculate(50, 0, 5));
            for (int p = 55; p <= 60; ++p)
                EXPECT_EQ(families::angleOfDirectionAngles(*mf)[p], 0) << p;
            EXPECT_EQ(families::angleOfDirectionRise(*mf), 0);
        }
    }
}

TEST_F(AngleOfDirection, ProgressPerAnalysedDayAndTheEarliestDay) {
    setCloses(wavy(30));
    ASSERT_TRUE(calculate(10, 0.3, 100)); // more days than the file: the analysis starts at day 11
    EXPECT_EQ(shown.size(), 2 + 20);
    EXPECT_EQ(shown[0], "Tovrinscher Angle of Direction calculation ...");
    EXPECT_EQ(shown[1], "Tovrinscher Angle of Direction calculation ...\r\nTime Window Tracker :  11 of  30");
    EXPECT_EQ(shown.last(), "Tovrinscher Angle of Direction calculation, completed");
    EXPECT_EQ(families::angleOfDirectionAngles(*mf)[10], 0);
}

TEST_F(AngleOfDirection, ShortFileDrawsALevelLineAtTheLastTypicalPrice) {
    setCloses(wavy(40));
    mf->ScreenMain.cls();
    const QImage before = mf->ScreenMain.image();
    ASSERT_TRUE(calculate(50, 0.3));
    EXPECT_EQ(shown.size(), 2); // no day analysed
    EXPECT_EQ(families::angleOfDirectionRise(*mf), 0);
    EXPECT_NE(mf->ScreenMain.image(), before);
}

TEST_F(AngleOfDirection, SwitchesAndSettingsItCannotUse) {
    setCloses(wavy(80));
    mf->TovrinscherAngleOfDirectionChartIndicatorOnOff = 0;
    mainframe::runFamily(*mf, "TovrinscherAngleOfDirectionMainControl");
    EXPECT_TRUE(shown.isEmpty());

    mf->ScreenIndicator.cls();
    const QImage indicator = mf->ScreenIndicator.image();
    ASSERT_TRUE(calculate(20, 0.3, 30, 2));
    EXPECT_EQ(mf->ScreenIndicator.image(), indicator);
    ASSERT_TRUE(calculate(20, 0.3, 30, 1));
    EXPECT_NE(mf->ScreenIndicator.image(), indicator);

    for (const auto& bad : {std::pair{2.5, 0.0}, {-1.0, 0.0}, {20.0, 0.5}, {30000.0, 0.0}}) {
        shown.clear();
        EXPECT_FALSE(calculate(bad.first, 0.3, bad.second));
        ASSERT_EQ(shown.size(), 2);
        EXPECT_TRUE(shown[1].startsWith("Tovrinscher Angle of Direction calculation: the time span"));
    }

    // The defaults: on, only the last day analysed.
    mf->DefaultValuesVariableCalculation();
    shown.clear();
    mainframe::runFamily(*mf, "TovrinscherAngleOfDirectionMainControl");
    EXPECT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[1], "Tovrinscher Angle of Direction calculation ...\r\nTime Window Tracker :  80 of  80");
}

// Every day's angle and the rise of the last analysed day exactly as one angle at a time gives
// them: the line height of an angle grows by its slope day after day, over random bars of many
// lengths, spans from 0 to the longest the data allows, and every version of the vector routines.
TEST_F(AngleOfDirection, EveryAngleAndTheRiseMatchOneAngleAtATime) {
    struct KeptVersion {
        series::KernelVersion version = series::activeKernelVersion();
        ~KeptVersion() { series::selectKernelVersion(version); }
    } kept;
    std::mt19937 random(20261213);
    std::uniform_real_distribution<double> step(-1.5, 1.5), range(0, 1.2);
    struct Run {
        int days, span;
        double precision, oscillatorDays;
        bool cents = false; // prices in whole cents that mostly stay put: lines meet the band edges
    };
    const Run runs[] = {{1, 0, 0.3, 0},         {2, 1, 0.3, 5},    {9, 0, 0.5, 9},
                        {9, 8, 0.3, 9},         {37, 36, 1, 3},    {64, 12, 0.2, 60},
                        {150, 50, 0.3, 0},      {151, 7, 0, 40},   {300, 299, 2, 2},
                        {513, 64, 0.4, 30},     {40, 60, 0.3, 10}, {200, 30, 0, 120, true},
                        {90, 20, 0.3, 70, true}};
    std::uniform_int_distribution<int> centStep(-1, 1), stay(0, 3);
    for (series::KernelVersion version : series::supportedKernelVersions()) {
        ASSERT_TRUE(series::selectKernelVersion(version));
        for (const Run& run : runs) {
            SCOPED_TRACE(testing::Message() << "days " << run.days << " span " << run.span);
            std::vector<double> closes;
            double c = 100;
            int cents = 3721 + int(random() % 5000);
            for (int d = 0; d < run.days; ++d) {
                if (run.cents) {
                    if (stay(random) == 0) cents += centStep(random);
                    closes.push_back(cents / 100.0);
                } else {
                    closes.push_back(c += step(random));
                }
            }
            setCloses(closes);
            std::vector<double> typical(size_t(run.days) + 1, 0.0);
            for (int d = 1; d <= run.days; ++d) {
                if (!run.cents) {
                    mf->HighK[d] = closes[size_t(d - 1)] + range(random);
                    mf->LowK[d] = closes[size_t(d - 1)] - range(random);
                }
                typical[size_t(d)] = (mf->HighK[d] + mf->LowK[d] + mf->CloseK[d]) / 3;
            }
            ASSERT_TRUE(calculate(run.span, run.precision, run.oscillatorDays));

            std::vector<double> angles(size_t(families::kSeriesSize), 0.0);
            double rise = 0;
            const double upper = run.precision + 100, lower = 100 - run.precision;
            const int n = run.days;
            const int from =
                int(std::min(std::max(double(n) - run.oscillatorDays, double(run.span) + 1), n + 1.0));
            for (int p = from; p <= n; ++p) {
                double best = 0;
                for (int degrees = -89; degrees <= 89; ++degrees) {
                    const double slope = std::tan(degrees * mf->Pi / 180);
                    double y = 0, count = 0;
                    for (int q = p; q >= p - run.span; --q) {
                        const double tp = typical[size_t(q)];
                        const double line = typical[size_t(p)] + y;
                        const bool inBand = run.precision == 0
                                                ? tp == line
                                                : tp <= line / 100 * upper && tp >= line / 100 * lower;
                        if (q == p || inBand) count += 1;
                        y += slope;
                    }
                    if (count > best) {
                        best = count;
                        angles[size_t(p)] = degrees;
                        rise = slope * run.span;
                    }
                }
            }
            const std::span<const double> got = families::angleOfDirectionAngles(*mf);
            for (size_t d = 0; d < angles.size(); ++d)
                ASSERT_EQ(got[d], angles[d]) << "day " << d;
            EXPECT_EQ(families::angleOfDirectionRise(*mf), rise);
        }
    }
}

// The angles' slopes are made once for a pi and taken again while pi stays: a calculation after pi
// changed (to another value, to the same value again) finds the angles and the rise of its own pi.
TEST_F(AngleOfDirection, TheSlopesFollowAChangeOfPi) {
    const std::vector<double> closes = wavy(60);
    setCloses(closes);
    const double span = 10;
    for (const double pi : {mf->Pi, 3.2, 3.2, 2.9, 4 * std::atan(1.0)}) {
        mf->Pi = pi;
        ASSERT_TRUE(calculate(span, 0.5, 25));
        const double angle = families::angleOfDirectionAngles(*mf)[60];
        EXPECT_EQ(families::angleOfDirectionRise(*mf), std::tan(angle * pi / 180) * span) << pi;
    }
}

// With precision 0 only prices exactly on a line count, and day p always does: in floating point
// (p / 100) x 100 need not give p back, which must not leave a day without its angle. Two-decimal
// prices that never repeat: on each analysed day only day p lies on a line, so every angle counts
// 1 and the lowest, -89, is the day's angle, in every version of the vector routines.
TEST_F(AngleOfDirection, WithPrecisionZeroEveryAnalysedDayCountsItself) {
    struct KeptVersion {
        series::KernelVersion version = series::activeKernelVersion();
        ~KeptVersion() { series::selectKernelVersion(version); }
    } kept;
    std::mt19937 random(51);
    std::uniform_int_distribution<int> step(1, 9), spread(1, 40);
    std::vector<double> closes;
    int cents = 2000;
    for (int d = 0; d < 300; ++d)
        closes.push_back((cents += step(random)) / 100.0);
    setCloses(closes);
    // High and low lie evenly around the close: the typical prices rise with the closes.
    for (int d = 1; d <= 300; ++d) {
        const long cent = std::lround(closes[size_t(d - 1)] * 100);
        const int s = spread(random);
        mf->HighK[d] = (cent + s) / 100.0;
        mf->LowK[d] = (cent - s) / 100.0;
    }
    mf->TovrinscherAngleOfDirectionChartIndicatorOnOff = 1;
    mf->TADTimeSpan = 50;
    mf->TADPrecision = 0;
    mf->TADOscilatorCalculationPeriodes = 250;
    const double pi = 4 * std::atan(1.0);
    for (series::KernelVersion version : series::supportedKernelVersions()) {
        ASSERT_TRUE(series::selectKernelVersion(version));
        mainframe::runFamily(*mf, "TovrinscherAngleOfDirectionMainControl");
        const std::span<const double> angles = families::angleOfDirectionAngles(*mf);
        int unset = 0;
        for (int p = 51; p <= 300; ++p) {
            unset += angles[size_t(p)] == 0 ? 1 : 0;
            EXPECT_EQ(angles[size_t(p)], referenceAngle(p, 50, 0)) << p;
        }
        EXPECT_EQ(unset, 0);
        EXPECT_EQ(families::angleOfDirectionRise(*mf), std::tan(-89 * pi / 180) * 50);
    }
}

} // namespace
