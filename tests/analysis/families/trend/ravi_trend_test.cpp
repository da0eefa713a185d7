#include "analysis/control/main_control.h"
#include "analysis/families/trend/ravi_trend.h"
#include "family_fixture.h"
#include <gtest/gtest.h>

namespace {

class RaviTrend : public FamilyTest {
protected:
    families::RAVICounts calculate(double shorter, double longer, int16_t onOff = 1) {
        return families::RAVITrendCalculation(*mf, onOff, mf->CloseK, shorter, longer, ravi, state, 1, 0, 0,
                                              0);
    }
    QString label(ValueLabel l) const { return mf->valueLabel(l).text; }
    std::vector<double> ravi = std::vector<double>(25001);
    std::vector<int16_t> state = std::vector<int16_t>(25001);
};

TEST_F(RaviTrend, LineStatesCountsAndLabelsWorkedByHand) {
    // Short span 1 (the close), long span 2 ((2 x today + yesterday) / 3):
    // day 2: |12 - 34/3| x 100 / (34/3); day 3: long 12, RAVI 0; day 4: long 10, RAVI 10.
    setCloses({10, 12, 12, 9});
    const families::RAVICounts counts = calculate(1, 2);
    EXPECT_EQ(ravi[2], std::abs((12 - 34.0 / 3) * 100 / (34.0 / 3)));
    EXPECT_EQ(ravi[3], 0);
    EXPECT_EQ(ravi[4], 10);
    EXPECT_EQ(std::vector<int16_t>(state.begin(), state.begin() + 5), std::vector<int16_t>({0, 0, 1, -1, 1}));
    EXPECT_EQ(counts.Stronger, 2);
    EXPECT_EQ(counts.Weaker, 1);
    EXPECT_EQ(label(ValueLabel::IndicatorValue1), "The trend is getting stronger");
    EXPECT_EQ(label(ValueLabel::IndicatorValue2), "Stronger Trend counts :  2. Weaker Trend Counts :  1.");
    EXPECT_EQ(label(ValueLabel::IndicatorValue3), "The data has a historical Trend Factor of :  66.67%");
    EXPECT_TRUE(mf->valueLabel(ValueLabel::IndicatorValue3).visible);
    EXPECT_EQ(shown.count("Moving Average Weighted calculation, completed"), 2);
}

TEST_F(RaviTrend, EqualAndFallingDays) {
    // A flat series: RAVI 0 every day, no count, the verdict "stays the same".
    setCloses({10, 10, 10, 10, 10});
    calculate(1, 2);
    EXPECT_EQ(label(ValueLabel::IndicatorValue1), "The strengh of the trend stays the same");
    EXPECT_EQ(label(ValueLabel::IndicatorValue3), "The data has a historical Trend Factor of :  0%");
    // The last day weaker.
    setCloses({10, 12, 12});
    std::fill(ravi.begin(), ravi.end(), 0.0);
    calculate(1, 2);
    EXPECT_EQ(label(ValueLabel::IndicatorValue1), "The trend is getting weaker");
    EXPECT_EQ(label(ValueLabel::IndicatorValue3), "The data has a historical Trend Factor of :  50%");
    // Fewer days than the long span: no value, no count.
    families::RAVICounts counts = calculate(7, 65);
    EXPECT_EQ(counts.Stronger + counts.Weaker, 0);
    EXPECT_EQ(label(ValueLabel::IndicatorValue2), "Stronger Trend counts :  0. Weaker Trend Counts :  0.");
}

TEST_F(RaviTrend, ZeroLongAverageIsSkipped) {
    // Long averages (2 x today + yesterday) / 3: day 2 (-2 + 2) / 3 = 0, day 3 (2 - 1) / 3.
    setCloses({2, -1, 1});
    calculate(1, 2);
    EXPECT_EQ(ravi[2], 0);
    EXPECT_EQ(ravi[3], std::abs((1 - 1.0 / 3) * 100 / (1.0 / 3)));
    // Day 2 (0, after day 1 at 0) stays, day 3 is stronger.
    EXPECT_EQ(state[2], 0);
    EXPECT_EQ(state[3], 1);
}

TEST_F(RaviTrend, SwitchesAndUnusableSpans) {
    setCloses({10, 12, 12, 9});
    families::RAVICounts counts = calculate(1, 2, 0);
    EXPECT_EQ(counts.Stronger, 0);
    EXPECT_TRUE(shown.isEmpty());
    calculate(0, 2);
    EXPECT_TRUE(shown.contains("RAVI time spans must be at least 1"));
    // The entry draws with the defaults (switch 1 at start-up).
    std::vector<double> c;
    for (int i = 0; i < 100; ++i)
        c.push_back(30 + 5 * std::sin(i / 9.0));
    setCloses(c);
    mf->ScreenIndicator.cls();
    mf->ScreenMain.cls();
    const QImage indicator = mf->ScreenIndicator.image();
    const QImage main = mf->ScreenMain.image();
    mainframe::runFamily(*mf, "RAVITrendMainControl");
    EXPECT_NE(mf->ScreenIndicator.image(), indicator);
    EXPECT_EQ(mf->ScreenMain.image(), main); // the averages are drawn only on request
    mf->DrawShorterRAVIMovingAverageOnOff = 1;
    mainframe::runFamily(*mf, "RAVITrendMainControl");
    EXPECT_NE(mf->ScreenMain.image(), main);
}

TEST_F(RaviTrend, SquaredHighChangeStudy) {
    setCloses({10, 12, 11});
    const auto d = families::SquaredHighChangeStudy(*mf);
    // Day 2: A 4, B 0, C 0, D 12. Day 3: A 1, B 2/100 x 4, C 2/50 x B, D C + 11.
    EXPECT_EQ(d[2], 12);
    const double b3 = 2.0 / 100 * 4;
    EXPECT_EQ(d[3], 2.0 / 50 * b3 + 11);
}

} // namespace
