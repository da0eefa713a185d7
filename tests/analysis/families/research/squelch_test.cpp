/*
 * Checks the squelch calculation against a plain reference loop. The loop measures the cycle
 * period from the phase change of the bar midpoints, classes each day as no trend, mixed or trend
 * by two thresholds, and averages the smoothed period. The fixture builds bars with setMixedBars,
 * zeroes the period series and calls SquelchCalculation with one draw value for all five switches.
 * Tests compare period, mode and median day by day, then check the inclusive thresholds, short and
 * flat inputs, the label's rounding, and what the main control and chart show under each switch.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/research/squelch.h"
#include "cycle_study_fixture.h"
#include <gtest/gtest.h>

namespace {

// Every expected label text ends with this tail, after the median figure.
const QString kSentence =
    ". The higher the number, the more trending times occure in the data, and trend following "
    "systems should be applied.";

// The squelch by a plain loop: the smoothed period, the mode index (anchors included) and the mean.
struct PlainSquelch {
    std::vector<double> period, mode;
    double median = 0;
};
PlainSquelch plainSquelch(const QuintaroAnalysis& mf, int n, double inTrend, double noTrend) {
    // Sized max(n, 5) + 1, so the anchors at days 1..5 fit even for fewer than five days.
    const size_t size = size_t(std::max(n, 5)) + 1;
    std::vector<double> p(size), d(size), i(size), q(size), ph(size), dp(size), ip(size);
    PlainSquelch out{std::vector<double>(size), std::vector<double>(size)};
    const double pi = 4 * std::atan(1.0);
    for (int x = 1; x <= n; ++x)
        p[size_t(x)] = (mf.HighK[size_t(x)] + mf.LowK[size_t(x)]) / 2;
    double sum = 0, count = 0;
    // Days start at 41 so that every look-back, up to 40 days in the period sum and 6 in the
    // detrend, stays at index 1 or above.
    for (size_t x = 41; x <= size_t(n); ++x) {
        d[x] = p[x] - p[x - 6];
        i[x] = 0.67 * i[x - 1] + 0.33 * d[x - 3];
        q[x] = 0.8 * q[x - 1] + 0.2 * (0.25 * (d[x - 2] - d[x - 4]) + 0.75 * (d[x] - d[x - 6]));
        // The phase in degrees comes from the summed quadrature over the summed in-phase value of
        // this and the previous day; with a zero denominator it stays 0.
        if (std::abs(i[x - 1] + i[x]) > 0)
            ph[x] = std::atan(std::abs((q[x - 1] + q[x]) / (i[x - 1] + i[x]))) * 180 / pi;
        // The signs of i and q pick the quadrant: 180 - phase, 180 + phase or 360 - phase.
        if (i[x] < 0 && q[x] > 0) ph[x] = 180 - ph[x];
        if (i[x] < 0 && q[x] < 0) ph[x] = 180 + ph[x];
        if (i[x] > 0 && q[x] < 0) ph[x] = 360 - ph[x];
        dp[x] = ph[x - 1] - ph[x];
        // A phase that wraps from below 90 to above 270 counts forward through 360, and every
        // delta is then held to 1..60 degrees.
        if (ph[x - 1] < 90 && ph[x] > 270) dp[x] = ph[x - 1] + 360 - ph[x];
        dp[x] = std::clamp(dp[x], 1.0, 60.0);
        double v = 0;
        // The period is the first k at which the deltas of this day and the k days before sum past
        // 360. With no such k, the previous day's period is kept.
        for (size_t k = 0; k <= 40; ++k) {
            v = v + dp[x - k];
            if (v > 360 && ip[x] == 0) ip[x] = double(k);
        }
        if (ip[x] == 0) ip[x] = ip[x - 1];
        // The period is smoothed a quarter new to three quarters old, then classed: at or below
        // noTrend 1, at or above inTrend 3, otherwise 2.
        out.period[x] = 0.25 * ip[x] + 0.75 * out.period[x - 1];
        const double s = out.period[x];
        out.mode[x] = s <= noTrend ? 1 : s >= inTrend ? 3 : 2;
        sum = sum + s;
        count = count + 1;
    }
    // The mean of the smoothed periods from day 41 on; with no such day it stays 0.
    if (count != 0) out.median = sum / count;
    // Mode days 1..5 hold 4, 3, 2, 1, 0 whatever the bars.
    for (size_t k = 1; k <= 5; ++k)
        out.mode[k] = 5.0 - double(k);
    return out;
}

class Squelch : public CycleStudyTest {
protected:
    std::vector<double> period = std::vector<double>(families::kSeriesSize, 0.0);
    std::vector<double> mode = std::vector<double>(families::kSeriesSize, 0.0);
    // Only the period series is reset before each call; the one draw value goes to all five draw
    // switches.
    double calculate(double inTrend, double noTrend, int16_t draw = 0) {
        std::fill(period.begin(), period.end(), 0.0);
        return families::SquelchCalculation(*mf, 1, period, mode, inTrend, noTrend, draw, draw, draw, draw,
                                            draw);
    }
    // Bars that trend for a while, then swing fast, then trend again.
    void setMixedBars(int days) {
        std::vector<double> closes;
        for (int x = 1; x <= days; ++x)
            closes.push_back(100 + (x < days / 2 ? 0.4 * x + 6 * std::sin(x / 9.0) : 3 * std::sin(x / 1.9)));
        std::vector<Bar> bars;
        for (size_t x = 0; x < closes.size(); ++x)
            bars.push_back({closes[x], closes[x] + 1 + 0.5 * std::sin(double(x)), closes[x] - 1, closes[x]});
        setBars(bars);
    }
};

TEST_F(Squelch, PeriodModeIndexAndMedianFollowThePlainLoop) {
    struct Case {
        int days;
        double inTrend, noTrend;
    };
    // The defaults; thresholds that leave every class in use; the no-trend threshold above the
    // trend threshold, where the later test (index 1) wins.
    for (const Case c : {Case{300, 20, 15}, {300, 12, 8}, {300, 5, 30}, {41, 20, 15}, {120, 20, 15}}) {
        setMixedBars(c.days);
        const double median = calculate(c.inTrend, c.noTrend);
        const PlainSquelch expected = plainSquelch(*mf, c.days, c.inTrend, c.noTrend);
        // Every day from 0 to the last must match exactly, anchors included.
        for (size_t x = 0; x <= size_t(c.days); ++x) {
            ASSERT_EQ(period[x], expected.period[x]) << "day " << x << " of " << c.days;
            ASSERT_EQ(mode[x], expected.mode[x]) << "day " << x << " of " << c.days;
        }
        EXPECT_EQ(median, expected.median);
    }
    // The mixed bars do reach all three classes under the middle thresholds.
    setMixedBars(300);
    calculate(12, 8);
    for (double cls : {1.0, 2.0, 3.0})
        EXPECT_NE(std::find(mode.begin() + 41, mode.begin() + 301, cls), mode.begin() + 301) << cls;
}

TEST_F(Squelch, ThresholdsAreInclusiveOnBothSides) {
    setMixedBars(200);
    calculate(20, 15);
    // Thresholds set to measured values of two days: exactly on the trend threshold is 3, exactly on
    // the no-trend threshold is 1.
    const size_t high = size_t(std::max_element(period.begin() + 41, period.begin() + 201) - period.begin());
    const size_t low = size_t(std::min_element(period.begin() + 60, period.begin() + 201) - period.begin());
    ASSERT_GT(period[high], period[low]);
    // The bars are unchanged, so the recomputed periods equal those just measured.
    calculate(period[high], period[low]);
    EXPECT_EQ(mode[high], 3);
    EXPECT_EQ(mode[low], 1);
}

TEST_F(Squelch, FewerThanFortyOnePeriodsLeaveOnlyTheAnchors) {
    // Up to 40 days never reach the first computed day, 41, so the median is 0.
    for (int days : {0, 3, 40}) {
        setBars(wavyBars(days));
        std::fill(mode.begin(), mode.end(), 9.0);
        EXPECT_EQ(calculate(20, 15, 1), 0);
        // Index 0 and days 6 and 7 read 0 although mode was filled with 9, so the call clears what
        // it does not anchor.
        EXPECT_EQ(std::vector<double>(mode.begin(), mode.begin() + 8),
                  std::vector<double>({0, 4, 3, 2, 1, 0, 0, 0}));
        EXPECT_TRUE(std::all_of(period.begin(), period.end(), [](double v) { return v == 0; }));
        EXPECT_EQ(mf->valueLabel(ValueLabel::IndicatorValue1).text, "Squelch Median =  0" + kSentence);
        EXPECT_TRUE(mf->valueLabel(ValueLabel::IndicatorValue1).visible);
    }
}

TEST_F(Squelch, FlatPricesAreNoTrendEverywhere) {
    // With 150 equal closes the midpoint never changes, so each delta is clamped up to 1.
    // Forty-one of them never pass 360, and the period stays 0, which is at or below 15.
    setCloses(std::vector<double>(150, 25.0));
    EXPECT_EQ(calculate(20, 15), 0);
    for (size_t x = 41; x <= 150; ++x) {
        ASSERT_EQ(period[x], 0);
        ASSERT_EQ(mode[x], 1);
    }
}

TEST_F(Squelch, MedianLabelRoundsHalvesToEven) {
    struct Case {
        double median;
        const char* text;
    };
    // 17.125 and 0.375 are halves at the second decimal: the first rounds down to the even 2, the
    // second up to the even 8. A value below 1 loses its leading zero, and whole numbers show no
    // decimals.
    for (const Case c : {Case{17.125, " 17.12"}, {0.375, " .38"}, {3, " 3"}, {18.5, " 18.5"}, {0, " 0"}})
        EXPECT_EQ(families::squelchMedianText(c.median).text(),
                  "Squelch Median = " + QString(c.text) + kSentence)
            << c.median;
}

TEST_F(Squelch, SwitchesAndDrawing) {
    setMixedBars(200);
    // With switch 0 the main control shows no message, hides the label and draws nothing.
    mf->SquelchByEhlersChartIndicatorOnOff = 0;
    mainframe::runFamily(*mf, "SquelchMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(mf->valueLabel(ValueLabel::IndicatorValue1).visible);
    EXPECT_TRUE(blank(mf->ScreenIndicator));

    // A switch of 7 runs the calculation with thresholds 20 and 15, which the reference call
    // repeats.
    mf->SquelchByEhlersChartIndicatorOnOff = 7;
    mainframe::runFamily(*mf, "SquelchMainControl");
    EXPECT_EQ(shown, QStringList({"Squelch calculation ...", "Squelch calculation, completed"}));
    const PlainSquelch expected = plainSquelch(*mf, 200, 20, 15);
    EXPECT_EQ(mf->valueLabel(ValueLabel::IndicatorValue1).text,
              families::squelchMedianText(expected.median).text());
    EXPECT_TRUE(mf->valueLabel(ValueLabel::IndicatorValue1).visible);
    // The indicator screen carries four colours and the second screen colour 14.
    for (int colour : {2, 4, 14, 15})
        EXPECT_TRUE(shows(mf->ScreenIndicator, colour)) << colour;
    EXPECT_TRUE(shows(mf->ScreenIndicator2, 14));

    // Switches other than 1 draw nothing and leave the label alone.
    clearScreens();
    mf->setValueLabelVisible(ValueLabel::IndicatorValue1, false);
    for (int16_t* draw :
         {&mf->DrawSquelchOnOff, &mf->DrawSquelchMedianOnOff, &mf->DrawSquelchTrendModeBinaryIndexOnOff,
          &mf->DrawSquelchInTrendThresholdOnOff, &mf->DrawSquelchNoTrendThresholdOnOff})
        *draw = 2;
    families::SquelchChart(*mf);
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    EXPECT_TRUE(blank(mf->ScreenIndicator2));
    EXPECT_FALSE(mf->valueLabel(ValueLabel::IndicatorValue1).visible);
}

} // namespace
