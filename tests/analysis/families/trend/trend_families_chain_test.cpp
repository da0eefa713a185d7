// "GO ... for all" over a folder of price files with every trend family and its systems switched on:
// the result pool gets each dispatched system's row for each file, in the chain's order.
#include "analysis/control/go_control.h"
#include "analysis/families/trend/exponential_moving_average.h"
#include "analysis/families/trend/linear_regression_oscillator.h"
#include "analysis/families/trend/moving_average_weighted.h"
#include "analysis/families/trend/ohlc_weighted_average.h"
#include "analysis/families/trend/weighted_average_spectrum.h"
#include "chain_support.h"
#include "family_fixture.h"
#include <QDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class TrendFamiliesChain : public FamilyTest {};

TEST_F(TrendFamiliesChain, GoForAllFillsThePoolWithEverySystemOfEveryFile) {
    const QStringList files = {"AAA.csv", "BBB.csv"};
    preparePriceFolder(*mf, folder.path() + "/data", files);
    mf->ExponentionellerMovingAverageChartIndicatorOnOff = 1;
    mf->EMAStaticTradingSystemOnOff = 1;
    mf->MovingAverageWeightedChartIndicatorOnOff = 1;
    mf->MAWSTSOnOff = 1;
    mf->OHLCIDBWMAChartIndicatorOnOff = 1;
    mf->OHLCIDBWMAStaticTradingSystemOnOff = 1;
    mf->MAWSpectrumChartIndicatorOnOff = 1;
    mf->MAWSpectrumStaticTradingSystemOnOff = 1;
    mf->MACDChartIndicatorOnOff = 1;
    mf->LinearRegressionOscilatorByTovrinChartIndicatorOnOff = 1;
    mf->LinearRegressionOscilatorByTovrinSTSOnOff = 1;

    QStringList perFile;
    appendDispatched(perFile, families::emaTradingSystems);
    appendDispatched(perFile, families::mawTradingSystems);
    appendDispatched(perFile, families::ohlcidbwmaTradingSystems);
    appendDispatched(perFile, families::mawSpectrumTradingSystems);
    appendDispatched(perFile, families::lrvTradingSystems);
    ASSERT_EQ(perFile.size(), 12);

    mainframe::GoForAllMainControl(*mf);

    // The pool is emptied per file: it holds the last file's rows, in the chain's order.
    EXPECT_EQ(systems(pool()), perFile);
    for (int row = 1; row < pool().rows(); ++row)
        EXPECT_EQ(cell(pool(), row, "Ticker"), files.last());
    // The chart parts ran and the systems traded on 400 days.
    // Per file: the chart part, and the spectrum and slope once more in each of their systems.
    const std::pair<const char*, int> perFileTexts[] = {
        {"EMA Chart Indicator calculation, completed", 1},
        {"Moving Average Weighted Chart Indicator calculation, completed", 1},
        {"Moving Average Weighted Spectrum calculation, completed", 2},
        {"Moving Average Convergence Divergence calculation, completed", 1},
        {"Linear Regression Oscilator By Tovrin calculation, completed", 3},
    };
    for (const auto& [text, count] : perFileTexts)
        EXPECT_EQ(shown.count(text), count * files.size()) << text;
    int traded = 0;
    for (int row = 1; row < pool().rows(); ++row)
        traded += cell(pool(), row, "TradeCounter").trimmed().toInt() > 0 ? 1 : 0;
    EXPECT_GE(traded, 10);
    // RAVI is on by default and leaves its labels.
    EXPECT_TRUE(mf->valueLabel(ValueLabel::IndicatorValue2).text.startsWith("Stronger Trend counts : "));
}

} // namespace
