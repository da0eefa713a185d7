// "GO ... for all" over a folder of price files with the FRAMA, diverse and slope trend switches on:
// the result pool gets each dispatched system's row for each file, in the chain's order.
#include "analysis/control/go_control.h"
#include "analysis/families/trend/diverse_systems.h"
#include "analysis/families/trend/frama.h"
#include "analysis/families/trend/slope_trend.h"
#include "chain_support.h"
#include "family_fixture.h"
#include <QDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class TrendFamiliesTwoChain : public FamilyTest {};

TEST_F(TrendFamiliesTwoChain, GoForAllFillsThePoolWithTheirSystems) {
    const QStringList files = {"CCC.csv", "DDD.csv"};
    preparePriceFolder(*mf, folder.path() + "/data", files);
    mf->FRAMAChartIndicatorOnOff = 1;
    mf->FRAMASTSOnOff = 1;
    mf->DiverseSTSOnOff = 1;
    mf->TrendSlopeChartIndicatorOnOff = 1;
    mf->TrendSlopeSTSOnOff = 1;

    QStringList perFile;
    appendDispatched(perFile, families::framaTradingSystems);
    appendDispatched(perFile, families::diverseTradingSystems);
    appendDispatched(perFile, families::slopeTrendTradingSystems);
    ASSERT_EQ(perFile.size(), 8);

    mainframe::GoForAllMainControl(*mf);

    EXPECT_EQ(systems(pool()), perFile);
    for (int row = 1; row < pool().rows(); ++row)
        EXPECT_EQ(cell(pool(), row, "Ticker"), files.last());
    for (const char* text : {"FRAMA Chart Indicator calculation, completed",
                             "Slope Trend Chart Indicator  calculation, completed"})
        EXPECT_EQ(shown.count(text), files.size()) << text;
    int traded = 0;
    for (int row = 1; row < pool().rows(); ++row)
        traded += cell(pool(), row, "TradeCounter").trimmed().toInt() > 0 ? 1 : 0;
    // Every row but the pattern row, which has no rule.
    EXPECT_EQ(traded, 7);
}

} // namespace
