#include "analysis/control/main_control.h"
#include "analysis/families/momentum/up_down_tick.h"
#include "momentum_fixture.h"
#include <gtest/gtest.h>

namespace {

// The ratio of day i by a plain count: up days among days i - 20..i, in percent of 21 days.
double plainRatio(const std::vector<double>& c, int i) {
    if (i < 22) return 0;
    double ups = 0;
    for (int d = i - 20; d <= i; ++d)
        ups += c[size_t(d)] > c[size_t(d - 1)] ? 1 : 0;
    return ups / (21.0 / 100);
}

class UpDownTick : public MomentumTest {
protected:
    double ratio = -7, smoothed = -7;
    void calc(int16_t draw) {
        families::UpDownTickCalculation(*mf, 1, ratio, smoothed, draw, draw, 21, 21, 1, 1, 1, 1);
    }
    QString label(ValueLabel l) const { return mf->valueLabel(l).text; }
};

TEST_F(UpDownTick, NewestRatioAndItsSmoothingAgreeWithAPlainCount) {
    setCloses(wavyCloses(90));
    calc(0);
    const std::vector<double>& c = mf->CloseK;
    EXPECT_EQ(ratio, plainRatio(c, 90));
    EXPECT_EQ(smoothed,
              (plainRatio(c, 90) + 2 * plainRatio(c, 89) + 2 * plainRatio(c, 88) + plainRatio(c, 87)) / 6);
    EXPECT_EQ(shown.first(), "Up Down Tick calculation ...");
    EXPECT_TRUE(shown.contains("Moving Average Weighted calculation, completed"));
    EXPECT_TRUE(shown.contains("Smooth Function calculation, completed"));
    EXPECT_EQ(shown.last(), "Up Down Tick calculation, completed");
    EXPECT_TRUE(label(ValueLabel::IndicatorValue1).isEmpty()); // computing only
}

TEST_F(UpDownTick, EveryFileLengthAgreesWithAPlainCount) {
    // The same closes cut at every length, longer and shorter in turn: each run's newest ratio and
    // its smoothing are those of a plain count over that file alone.
    setCloses(wavyCloses(160));
    const std::vector<double> c = mf->CloseK;
    for (int n : {160, 23, 22, 21, 30, 100, 29, 60, 25, 159}) {
        mf->PeriodenCounter = n;
        calc(0);
        ASSERT_EQ(ratio, plainRatio(c, n)) << n;
        ASSERT_EQ(smoothed, (plainRatio(c, n) + 2 * plainRatio(c, n - 1) + 2 * plainRatio(c, n - 2) +
                             plainRatio(c, n - 3)) /
                                6)
            << n;
    }
}

TEST_F(UpDownTick, AWiderSpanAfterANarrowOneDrawsWhatItDrawsAlone) {
    // The averages' lines are scaled over days 2 on: the narrow span's averages must not stay in the
    // days the wider span does not reach.
    setCloses(wavyCloses(120));
    const auto draw = [&](double up, double down) {
        clearScreens();
        families::UpDownTickCalculation(*mf, 1, ratio, smoothed, -1, -1, up, down, 1, 1, 1, 1);
        return mf->ScreenIndicator.image();
    };
    const QImage alone = draw(30, 25);
    draw(3, 2);
    EXPECT_TRUE(draw(30, 25) == alone);
}

TEST_F(UpDownTick, UnchangedClosesCountAsDownDaysAndTheLabelsRound) {
    // Day 1 at 100, then rises on the even days and on day 21, unchanged closes elsewhere: 12 rises
    // and 9 unchanged days among the 21 days of the window of day 22.
    std::vector<double> closes = {100};
    double v = 100;
    for (int d = 2; d <= 22; ++d) {
        if (d % 2 == 0 || d == 21) v += 1;
        closes.push_back(v);
    }
    setCloses(closes);
    int ups = 0;
    for (int d = 2; d <= 22; ++d)
        ups += closes[size_t(d - 1)] > closes[size_t(d - 2)] ? 1 : 0;
    ASSERT_EQ(ups, 12);
    calc(-1);
    EXPECT_EQ(ratio, 12 / (21.0 / 100));
    EXPECT_EQ(label(ValueLabel::IndicatorValue1), "Up and Down Tick Ratio (End Indicator Value)  :  57%");
    EXPECT_TRUE(mf->valueLabel(ValueLabel::IndicatorValue2).visible);
}

TEST_F(UpDownTick, ShortFilesOffSwitchAndSpans) {
    setCloses(wavyCloses(21));
    clearScreens();
    calc(-1);
    EXPECT_EQ(ratio, 0);
    EXPECT_EQ(smoothed, 0);
    EXPECT_EQ(label(ValueLabel::IndicatorValue1), "Up and Down Tick Ratio (End Indicator Value)  :  0%");
    EXPECT_EQ(label(ValueLabel::IndicatorValue2),
              "Up and Down Tick Ratio, smoothed (End Indicator Value)  :  0%");
    EXPECT_FALSE(blank(mf->ScreenIndicator)); // the level line at 50

    shown.clear();
    ratio = smoothed = 3;
    families::UpDownTickCalculation(*mf, 0, ratio, smoothed, -1, -1, 21, 21, 1, 1, 1, 1);
    EXPECT_EQ(ratio, 3);
    EXPECT_TRUE(shown.isEmpty());

    families::UpDownTickCalculation(*mf, 1, ratio, smoothed, -1, -1, 0, 21, 1, 1, 1, 1);
    EXPECT_TRUE(shown.contains("Up Down Tick calculation: UpTickMAWTimeSpan 0 is not a usable time span"));
    EXPECT_EQ(ratio, 3);
}

TEST_F(UpDownTick, ChartPartDrawsOnlyWhenSwitchedOn) {
    setCloses(wavyCloses(80));
    clearScreens();
    mainframe::runFamily(*mf, "UpDownTickMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    mf->UpDwTicksOnOff = 1;
    mainframe::runFamily(*mf, "UpDownTickMainControl");
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    EXPECT_TRUE(
        label(ValueLabel::IndicatorValue1).startsWith("Up and Down Tick Ratio (End Indicator Value)  : "));
}

} // namespace
