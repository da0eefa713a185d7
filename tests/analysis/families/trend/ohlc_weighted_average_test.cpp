#include "analysis/control/main_control.h"
#include "analysis/families/trend/ohlc_weighted_average.h"
#include "family_fixture.h"
#include "platform/system.h"
#include <gtest/gtest.h>

namespace {

class OhlcFamily : public FamilyTest {
protected:
    void run(const char* name) {
        evaluation::runSystem(*mf, *evaluation::findSystem(families::ohlcidbwmaTradingSystems, name));
    }
    std::vector<int> opens() const { return marked(mf->signalArrays.OpenLongBuySignal); }
    std::vector<int> closes() const { return marked(mf->signalArrays.CloseLongSellSignal); }
    // Opens at 10 every day, closes as given; the weighted price is the open alone.
    void openOnly(const std::vector<double>& closes) {
        setCloses(closes);
        for (int d = 1; d <= int(closes.size()); ++d)
            mf->OpenK[d] = 10;
        mf->OHLCIDBWMAOpenWeight = 1;
        mf->OHLCIDBWMAHighWeight = mf->OHLCIDBWMALowWeight = mf->OHLCIDBWMACloseWeight = 0;
        mf->OHLCIDBWMAWeightDivider = 1;
    }
};

TEST_F(OhlcFamily, WeightedPriceAverageAndDistance) {
    setCloses({2, 4, 6, 8});
    // Day 1: open 1, high 4, low 0.5, close 2 with the default weights: (1 + 8 + 1 + 6) / 8 = 2.
    mf->OpenK[1] = 1;
    mf->HighK[1] = 4;
    mf->LowK[1] = 0.5;
    mf->OHLCIDBWMATimeSpan = 2;
    mf->OHLCIDBWMAChartIndicatorOnOff = 1;
    families::OHLCIDBWMAChartIndicatorMainControl(*mf);
    const auto w = families::ohlcWeightedPrice(*mf);
    const auto a = families::ohlcWeightedAverage(*mf);
    const auto d = families::ohlcDistance(*mf);
    EXPECT_EQ(w[1], 2);
    // Equal open, high, low and close: the weighted price is the close.
    EXPECT_EQ(w[3], 6);
    // Weights 2 and 1 over 3: day 2 (8 + 2) / 3, day 4 (16 + 6) / 3.
    EXPECT_EQ(a[1], 0);
    EXPECT_EQ(a[2], 10.0 / 3);
    EXPECT_EQ(a[4], 22.0 / 3);
    EXPECT_EQ(d[1], 0);
    EXPECT_EQ(d[4], 8 - 22.0 / 3);
    EXPECT_EQ(shown, QStringList({"Moving Average Weighted calculation ...",
                                  "Moving Average Weighted calculation, completed"}));
    // "SMA" averages simply; another text computes no average.
    families::OHLCIDBWMAArgs args = families::ohlcidbwmaSettingsArgs(*mf, 1, 0);
    args.AverageType = "SMA";
    families::OHLCIDBWMACalculation(*mf, args);
    EXPECT_EQ(a[4], 7);
    args.AverageType = "wma";
    families::OHLCIDBWMACalculation(*mf, args);
    EXPECT_EQ(a[4], 0);
    EXPECT_EQ(d[4], 8);
}

TEST_F(OhlcFamily, DividerOfZeroIsReported) {
    openOnly({9, 9, 9, 10, 11, 10, 9});
    mf->OHLCIDBWMAWeightDivider = 0;
    mf->CCITimeSpan = 2;
    const uint64_t beeps = platform::beepCount();
    run("OHLCIDBWMASTSLong1");
    EXPECT_GT(platform::beepCount(), beeps);
    EXPECT_TRUE(shown.contains("OHLCIDBWMA weight divider must not be 0"));
    EXPECT_TRUE(opens().empty());
    EXPECT_EQ(systems(results()), QStringList({"OHLCIDBWMASTSLong1"}));
}

TEST_F(OhlcFamily, TouchesCountAsCrossings) {
    // Weighted price 10: day 4 reaches it from below (10 >= 10), day 6 falls to it from above,
    // day 8 reaches it again.
    openOnly({9, 9, 9, 10, 11, 10, 9, 10});
    mf->CCITimeSpan = 2;
    mf->OHLCIDBWMATimeSpan = 50; // the average stays 0
    run("OHLCIDBWMASTSLong1");
    EXPECT_EQ(opens(), std::vector<int>({4, 8}));
    EXPECT_EQ(closes(), std::vector<int>({6}));
    // Inverted: in where the close falls to it while above its average (0), out where it reaches it.
    run("OHLCIDBWMASTSLong1Inverted");
    EXPECT_EQ(opens(), std::vector<int>({6}));
    EXPECT_EQ(closes(), std::vector<int>({8}));
    // The first day follows CCITimeSpan: from day 5 the entry of day 4 is gone.
    mf->CCITimeSpan = 4;
    run("OHLCIDBWMASTSLong1");
    EXPECT_EQ(opens(), std::vector<int>({8}));
    // With the average at the price the inverted entry needs the close above it.
    mf->CCITimeSpan = 2;
    mf->OHLCIDBWMATimeSpan = 2;
    run("OHLCIDBWMASTSLong1Inverted");
    EXPECT_TRUE(opens().empty());
    // A negative CCITimeSpan is reported and trades nothing.
    mf->CCITimeSpan = -3;
    run("OHLCIDBWMASTSLong1");
    EXPECT_TRUE(opens().empty());
    EXPECT_TRUE(shown.contains("CCI time span must not be negative"));
}

TEST_F(OhlcFamily, CloseAsWeightedPriceNeverCrosses) {
    setCloses({9, 9, 9, 10, 11, 10, 9, 10});
    mf->OHLCIDBWMAOpenWeight = mf->OHLCIDBWMAHighWeight = mf->OHLCIDBWMALowWeight = 0;
    mf->OHLCIDBWMACloseWeight = 1;
    mf->OHLCIDBWMAWeightDivider = 1;
    mf->CCITimeSpan = 1;
    run("OHLCIDBWMASTSLong1");
    EXPECT_TRUE(opens().empty());
    EXPECT_TRUE(closes().empty());
}

TEST_F(OhlcFamily, EntryDrawsOnlyWithTheChartSwitchAndTradesWithTheSystemsSwitch) {
    openOnly({9, 9, 9, 10, 11, 10, 9, 10});
    mf->CCITimeSpan = 2;
    mf->OHLCIDBWMATimeSpan = 2;
    mf->DrawStaticTradingSignalsOnOff = 0; // the evaluation's markers would draw on ScreenMain
    mf->ScreenMain.cls();
    mf->ScreenIndicator.cls();
    const QImage main = mf->ScreenMain.image();
    const QImage indicator = mf->ScreenIndicator.image();
    mf->OHLCIDBWMAChartIndicatorOnOff = 0;
    mf->OHLCIDBWMAStaticTradingSystemOnOff = 1;
    mainframe::runFamily(*mf, "OHLCIDBWMAMainControl");
    EXPECT_EQ(mf->ScreenMain.image(), main);
    EXPECT_EQ(mf->ScreenIndicator.image(), indicator);
    EXPECT_EQ(systems(results()), QStringList({"OHLCIDBWMASTSLong1", "OHLCIDBWMASTSLong1Inverted"}));
    mf->OHLCIDBWMAChartIndicatorOnOff = 1;
    mf->OHLCIDBWMAStaticTradingSystemOnOff = 0;
    mainframe::runFamily(*mf, "OHLCIDBWMAMainControl");
    EXPECT_NE(mf->ScreenMain.image(), main);
    EXPECT_NE(mf->ScreenIndicator.image(), indicator);
    EXPECT_EQ(results().rows(), 3); // no further system rows
}

} // namespace
