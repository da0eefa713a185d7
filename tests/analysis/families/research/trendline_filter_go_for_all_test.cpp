#include "../momentum/momentum_fixture.h"
#include "analysis/control/go_control.h"
#include <gtest/gtest.h>

namespace {

class TrendlineFilterGoForAll : public MomentumTest {};

TEST_F(TrendlineFilterGoForAll, EveryFamilyDrawsAndTheLiveSystemsGetTheirRowsPerFile) {
    listPriceFiles({{"AAA.csv", wavyPriceFile(400, 0)}, {"BBB.csv", wavyPriceFile(400, 1.3)}});
    for (int16_t* on :
         {&mf->TovrinscherModeIndexChartIndicatorOnOff, &mf->TVISTSOnOff,
          &mf->HilbertTransformChartIndicatorOnOff, &mf->HTSTSOnOff,
          &mf->InstantaneousTrendLineChartIndicatorOnOff, &mf->OptimalTrackingFilterChartIndicatorOnOff,
          &mf->OTFStaticTradingSystemOnOff, &mf->OTFDynamicTradingSys1OnOff})
        *on = 1;
    const QStringList rows = goForAllPoolRows();

    // The mode index comes before the tracking filter in the chain; the Hilbert systems and the
    // dynamic test run in no step whatever their switches say.
    EXPECT_EQ(rows.join(", ").toStdString(),
              "AAA.csv TVISTSLong1, AAA.csv TVISTSLong3PSp2SLm2, AAA.csv OTFLong2STS, "
              "BBB.csv TVISTSLong1, BBB.csv TVISTSLong3PSp2SLm2, BBB.csv OTFLong2STS");
    for (const char* text :
         {"Tovrinscher Mode Indicator caclulation, completed", "Hilbert Transform calculation, completed",
          "Instantaneous Trendline calculation, completed",
          "Optimal Tracking Filter Chart Indicator calculation, competed",
          "OTFLong2STS calculation, completed"})
        EXPECT_TRUE(shown.contains(text)) << text;
    EXPECT_FALSE(shown.contains("OTF DTS 1 calculation ..."));
    // The chain's order: tracking filter, empty hook, trendline, then the Hilbert transform.
    EXPECT_LT(shown.indexOf("Optimal Tracking Filter Chart Indicator calculation ..."),
              shown.indexOf("Instantaneous Trendline calculation ..."));
    EXPECT_LT(shown.indexOf("Instantaneous Trendline calculation ..."),
              shown.indexOf("Hilbert Transform calculation ..."));
    EXPECT_FALSE(blank(mf->ScreenMain));
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    EXPECT_FALSE(blank(mf->ScreenIndicator2));
}

} // namespace
