#include "../momentum/momentum_fixture.h"
#include "analysis/control/main_control.h"
#include "analysis/families/volume/gap_indices.h"
#include <gtest/gtest.h>

namespace {

class GapIndices : public MomentumTest {
protected:
    QString label(ValueLabel l) const { return mf->valueLabel(l).text; }
    bool visible(ValueLabel l) const { return mf->valueLabel(l).visible; }
    void setGapBars() {
        setBars({
            {10, 11, 9, 10},      // 1
            {12.2, 13, 12, 12.5}, // 2: up gap, measured from the close 10 to the low 12: 20 %
            {10.8, 11, 10, 10.5}, // 3: down gap from the close 12.5 to the high 11: 12 %
            {11.2, 12, 11, 11.5}, // 4: low equals the previous high: no gap
            {10.6, 11, 10, 10.5}, // 5: high equals the previous low: no gap
            {14, 15, 13.8, 14.5}, // 6: up gap (13.8 - 10.5) / .105
        });
    }
};

TEST_F(GapIndices, SizesCountsAveragesAndLabels) {
    setGapBars();
    families::GapIndicatorIndexCalculation(*mf, 1, 2, 3, 1, 1, 1, 1);
    const families::GapIndexResult r = families::gapIndexResult(*mf);
    const std::vector<double> up = {0, 0, 20, 0, 0, 0, (13.8 - 10.5) / (10.5 / 100)};
    const std::vector<double> down = {0, 0, 0, 12, 0, 0, 0};
    EXPECT_EQ(std::vector<double>(r.UpGapSize.begin(), r.UpGapSize.begin() + 7), up);
    EXPECT_EQ(std::vector<double>(r.DownGapSize.begin(), r.DownGapSize.begin() + 7), down);
    const std::vector<double> upAvg = referenceWma(up, 6, 2), downAvg = referenceWma(down, 6, 3);
    for (int i = 0; i <= 6; ++i) {
        EXPECT_EQ(r.UpAverage[size_t(i)], upAvg[size_t(i)]) << i;
        EXPECT_EQ(r.DownAverage[size_t(i)], downAvg[size_t(i)]) << i;
        EXPECT_EQ(r.Scale[size_t(i)], up[size_t(i)]) << i; // the larger maximum gives the scale
    }
    EXPECT_EQ(r.UpCount, 2);
    EXPECT_EQ(r.DownCount, 1);
    EXPECT_EQ(r.Days, 5);
    EXPECT_EQ(label(ValueLabel::IndicatorValue1), "Up Gap Counter  :  2");
    EXPECT_EQ(label(ValueLabel::IndicatorValue2), "Down Gap Counter  :  1");
    EXPECT_EQ(label(ValueLabel::IndicatorValue3), "Total Gap Counter  :  3");
    EXPECT_EQ(label(ValueLabel::IndicatorValue4), "Up and Down Gap procentage of analysed periodes  :  30%");
    EXPECT_TRUE(visible(ValueLabel::IndicatorValue4));
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    EXPECT_EQ(shown.first(), "Gap Indicator Index calculation ...");
    EXPECT_EQ(shown.last(), "Gap Indicator Index calculation, competed");
}

TEST_F(GapIndices, GapEdges) {
    // No gaps: counts 0, share 0 %, the down-gap copy gives the scale on the tie at 0.
    setBars(std::vector<Bar>(20, Bar{10, 11, 9, 10}));
    families::GapIndicatorIndexCalculation(*mf, 1, 10, 10, 0, 0, 0, 0);
    EXPECT_EQ(label(ValueLabel::IndicatorValue3), "Total Gap Counter  :  0");
    EXPECT_EQ(label(ValueLabel::IndicatorValue4), "Up and Down Gap procentage of analysed periodes  :  0%");
    // One day: the share's label is shown with its previous caption.
    mf->showValueLabel(ValueLabel::IndicatorValue4, "before");
    mf->setValueLabelVisible(ValueLabel::IndicatorValue4, false);
    setBars({{10, 11, 9, 10}});
    families::GapIndicatorIndexCalculation(*mf, 1, 10, 10, 1, 1, 1, 1);
    EXPECT_EQ(families::gapIndexResult(*mf).Days, 0);
    EXPECT_EQ(label(ValueLabel::IndicatorValue4), "before");
    EXPECT_TRUE(visible(ValueLabel::IndicatorValue4));
    // A gap after a close of 0 is counted without a size; the other days are measured as before.
    setGapBars();
    mf->CloseK[5] = 0;
    shown.clear();
    families::GapIndicatorIndexCalculation(*mf, 1, 2, 2, 1, 1, 1, 1);
    EXPECT_EQ(shown.last(), "Gap Indicator Index calculation, competed");
    const families::GapIndexResult r = families::gapIndexResult(*mf);
    EXPECT_EQ(r.Days, 5);
    EXPECT_EQ(r.UpCount, 2);
    EXPECT_EQ(r.DownCount, 1);
    EXPECT_EQ(r.UpGapSize[2], 20);
    EXPECT_EQ(r.DownGapSize[3], 12);
    EXPECT_EQ(r.UpGapSize[6], 0);
    EXPECT_EQ(label(ValueLabel::IndicatorValue4), "Up and Down Gap procentage of analysed periodes  :  30%");
    // The entry follows its switch.
    shown.clear();
    clearScreens();
    mainframe::runFamily(*mf, "GapVariableIndexMainControl");
    EXPECT_TRUE(shown.isEmpty());
    mf->CloseK[5] = 10.5;
    mf->GapVariableIndexChartIndicatorOnOff = 1;
    mainframe::runFamily(*mf, "GapVariableIndexMainControl");
    EXPECT_EQ(families::gapIndexResult(*mf).UpCount, 2);
    EXPECT_FALSE(blank(mf->ScreenIndicator));
}

TEST_F(GapIndices, OpenToLowPercentsMarksAndLabels) {
    setBars({
        {10, 11, 9.5, 10},   // -5 %
        {10, 11, 10, 10.5},  // opens at its low: 0 %
        {10, 11, 9.995, 10}, // -0.05 %
        {0, 1, 0, 0.5},      // open 0: percent stays 0
        {20, 21, 19.9, 20},  // -0.5 %
    });
    clearScreens();
    families::FromOpenToLowIndexCalculation(*mf, 1, 1, 5, -0.1, 1, 1);
    const families::OpenToLowResult r = families::openToLowResult(*mf);
    const std::vector<double> percent = {0, (9.5 - 10) / (10.0 / 100), 0, (9.995 - 10) / (10.0 / 100),
                                         0, (19.9 - 20) / (20.0 / 100)};
    EXPECT_EQ(std::vector<double>(r.OpenToLowPercent.begin(), r.OpenToLowPercent.begin() + 6), percent);
    EXPECT_EQ(std::vector<double>(r.OpenToLowMark.begin(), r.OpenToLowMark.begin() + 6),
              std::vector<double>({0, 0, 2, 2, 2, 0}));
    EXPECT_EQ(r.Total, 5);
    EXPECT_EQ(r.Counted, 3);
    EXPECT_EQ(label(ValueLabel::IndicatorValue1), "Total Bars Counter : 5");
    EXPECT_EQ(label(ValueLabel::IndicatorValue2), "Total Condition Bars Counter : 3");
    EXPECT_EQ(label(ValueLabel::IndicatorValue3),
              "Total Condition Bars in Procent : 60% never were lower than -.1% from the OpenK Price.");
    EXPECT_EQ(label(ValueLabel::IndicatorValue4),
              "The higher this value, the more difficult it is to enter a "
              "long position without negative slippage.");
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    EXPECT_EQ(shown.last(), "From OpenK to LowK Index calculation, completed");
    // A threshold above 0 counts no day; the share then reads 0 %. Nothing drawn with both draw
    // switches off; the entry passes the settings (defaults draw nothing).
    clearScreens();
    families::FromOpenToLowIndexCalculation(*mf, 1, 1, 5, 0.5, 0, 0);
    EXPECT_EQ(families::openToLowResult(*mf).Counted, 0);
    EXPECT_EQ(label(ValueLabel::IndicatorValue3),
              "Total Condition Bars in Procent : 0% never were lower than  .5% from the OpenK Price.");
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    mf->FromOpenToLowIndexChartIndicatorOnOff = 1;
    mainframe::runFamily(*mf, "FromOpenToLowIndexMainControl");
    EXPECT_EQ(families::openToLowResult(*mf).Counted, 3);
    EXPECT_TRUE(blank(mf->ScreenIndicator));
}

} // namespace
