#include "volume_strength_fixture.h"
#include <gtest/gtest.h>

namespace {

class VolumeStrengthGoForAll : public VolumeStrengthTest {};

TEST_F(VolumeStrengthGoForAll, EveryFamilyRunsAndTheSystemsGetTheirRowsPerFile) {
    listPriceFiles({{"AAA.csv", wavyPriceFile(400, 0)}, {"BBB.csv", wavyPriceFile(400, 2.1)}});
    for (int16_t* on :
         {&mf->EasOfMovementChartIndicatorOnOff, &mf->EOMStaticTradingSystemOnOff,
          &mf->ForceIndexChartIndicatorOnOff, &mf->ForceIndexStaticTradingSystemOnOff,
          &mf->WilliamsAccumulationDistributionChartIndicatorOnOff, &mf->WADStaticTradingSystemOnOff,
          &mf->TovrinscherOneDayStrenghWithVolumeChartIndicatorOnOff, &mf->VolumeSentimentChartIndicatorOnOff,
          &mf->WilderVolatilityChartIndicatorOnOff, &mf->ChaikinVolatilityOnOff})
        *on = 1;
    const QStringList rows = goForAllPoolRows();

    // In the chain's order: the Williams family runs before ease of movement and force index.
    const QString perFile =
        " WilliamsAccumulationLong1SystemInverted, %1 EOMSTSLong1Fix10Inverted, %1 ForceIndexLongSystem2";
    EXPECT_EQ(rows.join(", "), "AAA.csv" + perFile.arg("AAA.csv") + ", BBB.csv" + perFile.arg("BBB.csv"));
    // Per file: the families with a system compute once for the chart and once for the system.
    struct Step {
        const char* text;
        int times;
    };
    for (const Step step :
         {Step{"Ease Of Movement calculation, completed", 4}, Step{"Force Index calculation, completed", 4},
          Step{"Williams Accumulation Distribution calculation, completed", 4},
          Step{"Tovrinscher One Day Strengh With Volume calculation, completed", 2},
          Step{"Volume Sentiment calculation, completed", 2},
          Step{"Wilders Volatility Index / True Range calculation, completed", 2},
          Step{"Chaikin Volatility calculation, completed", 2}})
        EXPECT_EQ(shown.count(step.text), step.times) << step.text;
    // The Wilders study comes before the Chaikin one in the chain.
    EXPECT_LT(shown.indexOf("Wilders Volatility Index / True Range calculation ..."),
              shown.indexOf("Chaikin Volatility calculation ..."));
    EXPECT_FALSE(blank(mf->ScreenVolume));
    EXPECT_FALSE(blank(mf->ScreenIndicator));
}

} // namespace
