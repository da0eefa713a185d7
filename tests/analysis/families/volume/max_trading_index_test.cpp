/*
 * Tests the Max Trading Index indicator on bars built from open and close. It sums, day by day,
 * the percentage size of the rising bodies and, separately, of the falling ones. It shows both
 * sums, their total and a trend word in the indicator labels, and draws on ScreenIndicator under
 * the family's draw switches. SetUp turns the family's chart switch on, so each test reaches the
 * calculation.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/volume/max_trading_index.h"
#include "index_studies_fixture.h"
#include <gtest/gtest.h>

namespace {

class MaxTradingIndex : public IndexStudiesTest {
protected:
    void SetUp() override { mf->MaxTradingIndexChartIndicatorOnOff = 1; }
    // Bars from open and close alone.
    void setBodies(const std::vector<std::pair<double, double>>& bodies) {
        // High and low are the larger and smaller of open and close, so every bar is a body
        // without shadows.
        std::vector<Bar> bars;
        for (const auto& [open, close] : bodies)
            bars.push_back({open, std::max(open, close), std::min(open, close), close});
        setBars(bars);
    }
};

TEST_F(MaxTradingIndex, RunningSumsOfTheBodies) {
    // Rising 8 -> 10 (+25 %), falling 10 -> 9 (-10 %), unchanged, open 0, rising 4 -> 5 (+25 %).
    setBodies({{8, 10}, {10, 9}, {7, 7}, {0, 3}, {4, 5}});
    families::MaxTradingIndexChartIndicator(*mf);
    const std::span<const double> up = families::maxUpTradingIndex(*mf),
                                  down = families::maxDownTradingIndex(*mf);
    // Slot 0 stays 0 and slot d holds the sum up to day d; the flat day and the day opening at 0
    // add nothing.
    const double upSums[] = {0, 25, 25, 25, 25, 50};
    const double downSums[] = {0, 0, 10, 10, 10, 10};
    for (int d = 0; d <= 5; ++d) {
        EXPECT_EQ(up[size_t(d)], upSums[d]) << d;
        EXPECT_EQ(down[size_t(d)], downSums[d]) << d;
    }
    // The total is 50 + 10 = 60, and the larger up sum gives the trend word Up.
    EXPECT_EQ(label(ValueLabel::IndicatorValue1), "Max Up Trading Index =  50%");
    EXPECT_EQ(label(ValueLabel::IndicatorValue2), "Max Down Trading Index =  10%");
    EXPECT_EQ(label(ValueLabel::IndicatorValue3), "Total Trading Index =  60%");
    EXPECT_EQ(label(ValueLabel::IndicatorValue4), "The historic main Trend of this data is = Up");
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    EXPECT_EQ(shown,
              QStringList({"Max Trading Index Calculation ...", "Max Trading Index Calculation, completed"}));
}

TEST_F(MaxTradingIndex, VerdictFromTheRoundedFinalSums) {
    // Each case: one rising body of `up` percent and one falling body of `down` percent.
    struct Case {
        double up, down;
        const char* word;
        const char* total;
    };
    // As the cases show, the word compares both sums rounded half to even to whole numbers: 12.4
    // against 12.6 is 12 against 13, giving Down, and 12.4 against 12.45 is 12 against 12, giving
    // Sideway. The total is the unrounded sum shown to two places.
    const Case cases[] = {
        {12.4, 12.6, "Down", " 25%"},
        {12.4, 12.45, "Sideway", " 24.85%"},
        {12.5, 12, "Sideway", " 24.5%"}, // 12.5 goes to the even 12
        {13.5, 13, "Up", " 26.5%"},      // 13.5 goes to the even 14
        {7, 0, "Up", " 7%"},
        {0.004, 0.004, "Sideway", " .01%"}, // the total is rounded once: .008 -> .01
    };
    for (const Case& c : cases) {
        // Both bodies open at 100, so each close differs from 100 by exactly its percent.
        setBodies({{100, 100 + c.up}, {100, 100 - c.down}});
        families::MaxTradingIndexChartIndicator(*mf);
        EXPECT_EQ(label(ValueLabel::IndicatorValue4),
                  QString("The historic main Trend of this data is = ") + c.word)
            << c.up << " " << c.down;
        EXPECT_EQ(label(ValueLabel::IndicatorValue3), QString("Total Trading Index = ") + c.total) << c.up;
    }
}

TEST_F(MaxTradingIndex, DrawSwitchesAndTheOwnSwitch) {
    setBodies({{8, 10}, {10, 9}, {9, 12}});
    mf->DrawMaxUpTradingIndexOnOff = 0;
    mf->DrawMaxDwTradingIndexOnOff = 0;
    mainframe::runFamily(*mf, "MaxTradingIndexMainControl");
    // With both line draw switches off nothing is drawn, but the trend label is still set and
    // visible.
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    EXPECT_TRUE(visible(ValueLabel::IndicatorValue4));
    EXPECT_EQ(label(ValueLabel::IndicatorValue4), "The historic main Trend of this data is = Up");

    mf->DrawMaxDwTradingIndexOnOff = 1;
    mainframe::runFamily(*mf, "MaxTradingIndexMainControl");
    EXPECT_FALSE(blank(mf->ScreenIndicator));

    clearScreens();
    shown.clear();
    // With the family's own switch off the calculation is skipped: no message and nothing drawn.
    mf->MaxTradingIndexChartIndicatorOnOff = 0;
    mainframe::runFamily(*mf, "MaxTradingIndexMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenIndicator));
}

} // namespace
