/*
 * Checks the typical price family: the typical price (high + low + close) / 3 per day, the percent
 * distances of high and low from it, their sample deviations SH and SL, the bands at one, two and
 * three deviations, the scale bound M and the labels. Further tests cover the draw step that fills
 * TypicalPriceK, the family entry, draw switches of 2, the chart part against the full
 * calculation, label rounding, and the single table system, run directly though not dispatched.
 * All tests go through the fixture's price arrays, screens and message list.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/trend/typical_price.h"
#include "family_fixture.h"
#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class TypicalPrice : public FamilyTest {
protected:
    // Close 100 every day, high and low `spread` around it: the typical price is 100 and the
    // distances are +spread and -spread percent.
    void setSpreads(const std::vector<double>& spreads) {
        // setCloses fills days 1 to n, so the highs and lows are written at i + 1 to line up with
        // them.
        std::vector<double> closes(spreads.size(), 100);
        setCloses(closes);
        for (size_t i = 0; i < spreads.size(); ++i) {
            mf->HighK[i + 1] = 100 + spreads[i];
            mf->LowK[i + 1] = 100 - spreads[i];
        }
    }
    // Output of TypicalPriceCalculation, reused by every test: the deviations, the bands per
    // multiple, the distances and M.
    families::TypicalPriceSeries series;
};

TEST_F(TypicalPrice, DeviationsBandsAndScaleMarkers) {
    // Days 1 and 2 never count for the deviations: their 10 % distances only set the scale bound.
    setSpreads({10, 10, 1, 2, 3});
    std::vector<double> tp(25001);
    // Starts from the chart part's arguments and forces the calculation switch on; the draw
    // switches keep their chart values.
    families::TypicalPriceArgs a = families::typicalPriceChartArgs(*mf, tp);
    a.OnOff = 1;
    families::TypicalPriceCalculation(*mf, a, series);
    for (int d = 1; d <= 5; ++d)
        EXPECT_DOUBLE_EQ(tp[d], 100) << d;
    // Sample deviation of 1, 2, 3.
    EXPECT_DOUBLE_EQ(series.SH, 1);
    EXPECT_DOUBLE_EQ(series.SL, 1);
    // Upper band k = TP + SH x k x TP / 100, lower band k = TP - SL x k x TP / 100.
    EXPECT_DOUBLE_EQ(series.upperBand[0][4], 101);
    EXPECT_DOUBLE_EQ(series.upperBand[2][4], 103);
    EXPECT_DOUBLE_EQ(series.lowerBand[1][4], 98);
    // M = 10 comes from the 10 % distances of days 1 and 2, the largest in the file.
    EXPECT_DOUBLE_EQ(series.M, 10);
    EXPECT_DOUBLE_EQ(series.upPercent[1], 10);
    // Day 2's own up distance is +10, yet it holds -M, because days 1 and 2 carry +M and -M as the
    // scale markers.
    EXPECT_DOUBLE_EQ(series.upPercent[2], -10);
    EXPECT_DOUBLE_EQ(series.upPercent[5], 3);
    EXPECT_DOUBLE_EQ(series.downPercent[5], -3);
    // The chart part always writes both labels.
    EXPECT_TRUE(mf->valueLabel(ValueLabel::IndicatorValue1).visible);
    EXPECT_EQ(mf->valueLabel(ValueLabel::IndicatorValue1).text, "STDHighKToTP  :  1");
    EXPECT_EQ(mf->valueLabel(ValueLabel::IndicatorValue2).text, "STDLowKToTP  :  1");
    EXPECT_EQ(shown.first(), "Typical Price Indicator calculation ...");
    EXPECT_EQ(shown.last(), "Typical Price Indicator calculation, completed");
}

TEST_F(TypicalPrice, ConstantPricesGiveBandsOnTheTypicalPrice) {
    setCloses(std::vector<double>(8, 50));
    std::vector<double> tp(25001);
    families::TypicalPriceArgs a = families::typicalPriceChartArgs(*mf, tp);
    a.OnOff = 2; // any value but 0 computes
    families::TypicalPriceCalculation(*mf, a, series);
    // With every close at 50, the deviations and M are 0, so each band on day 5 lies on the
    // typical price.
    EXPECT_EQ(series.SH, 0);
    EXPECT_EQ(series.SL, 0);
    EXPECT_EQ(series.M, 0);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(series.upperBand[k][5], 50);
        EXPECT_EQ(series.lowerBand[k][5], 50);
    }
}

TEST_F(TypicalPrice, ZeroTypicalPriceHasNoDistance) {
    setSpreads({1, 1, 1, 1});
    // Day 3 has a typical price of 0. Its distances would divide by it; instead they come out 0,
    // and so does its band.
    mf->HighK[3] = mf->LowK[3] = mf->CloseK[3] = 0;
    std::vector<double> tp(25001);
    families::TypicalPriceArgs a = families::typicalPriceChartArgs(*mf, tp);
    a.OnOff = 1;
    families::TypicalPriceCalculation(*mf, a, series);
    EXPECT_EQ(series.upPercent[3], 0);
    EXPECT_EQ(series.downPercent[3], 0);
    EXPECT_EQ(series.upperBand[0][3], 0);
}

TEST_F(TypicalPrice, DrawTypicalPriceStepFillsTypicalPriceK) {
    setSpreads({1, 2, 3});
    mf->CloseK[2] = 103; // typical price (102 + 98 + 103) / 3 = 101
    // Seeded with -7, so a step that writes nothing leaves a visible trace.
    mf->TypicalPriceK[1] = mf->TypicalPriceK[2] = -7;
    mf->DrawTypicalPriceLineOnOff = 0;
    // With switch 0, the step leaves TypicalPriceK untouched and shows no message.
    families::DrawTypicalPriceCalculation(*mf);
    EXPECT_EQ(mf->TypicalPriceK[2], -7);
    EXPECT_TRUE(shown.isEmpty());

    // A switch of 3 runs the step as well.
    mf->DrawTypicalPriceLineOnOff = 3;
    mf->showValueLabel(ValueLabel::IndicatorValue1, "untouched");
    families::DrawTypicalPriceCalculation(*mf);
    // Day 1 is (101 + 99 + 100) / 3 = 100.
    EXPECT_EQ(mf->TypicalPriceK[1], 100);
    EXPECT_EQ(mf->TypicalPriceK[2], 101);
    EXPECT_EQ(shown, QStringList({"Draw Typical Price calculation ...",
                                  "Draw Typical Price calculation, completed"}));
    // The step shows no labels.
    EXPECT_EQ(mf->valueLabel(ValueLabel::IndicatorValue1).text, "untouched");
}

TEST_F(TypicalPrice, FamilyEntryRunsOnlyTheChartPart) {
    setSpreads({1, 2, 3, 4});
    // With the chart switch off, the entry does nothing, not even its start message.
    mf->TypicalPriceChartIndicatorOnOff = 0;
    mainframe::runFamily(*mf, "TypicalPriceMainControl");
    EXPECT_TRUE(shown.isEmpty());
    mf->TypicalPriceChartIndicatorOnOff = 1;
    mainframe::runFamily(*mf, "TypicalPriceMainControl");
    EXPECT_TRUE(shown.contains("Typical Price Indicator calculation, completed"));
    // No trading system runs: the result grid keeps its header only.
    EXPECT_EQ(results().rows(), 1);
}

TEST_F(TypicalPrice, DrawSwitchOfTwoDrawsNothing) {
    setSpreads({1, 2, 3, 2, 1, 2});
    mf->ScreenMain.cls();
    mf->ScreenIndicator.cls();
    const QImage main = mf->ScreenMain.image();
    const QImage indicator = mf->ScreenIndicator.image();
    std::vector<double> tp(25001);
    families::TypicalPriceArgs a = families::typicalPriceChartArgs(*mf, tp);
    a.OnOff = 2;
    // Every draw switch is 2. The calculation still runs under OnOff 2, yet neither screen
    // changes.
    a.DrawTypicalPriceOnOff = 2;
    a.DrawUpDeltaOnOff = 2;
    a.DrawDownDeltaOnOff = 2;
    a.DrawUpperLevelOnOff = {2, 2, 2};
    a.DrawLowerLevelOnOff = {2, 2, 2};
    a.DrawUpperBandOnOff = {2, 2, 2};
    a.DrawLowerBandOnOff = {2, 2, 2};
    families::TypicalPriceCalculation(*mf, a, series);
    EXPECT_EQ(mf->ScreenMain.image(), main);
    EXPECT_EQ(mf->ScreenIndicator.image(), indicator);
    // The chart part's default switches (band 3, level 3, both distance bars, the line) draw.
    mf->TypicalPriceChartIndicatorOnOff = 1;
    // The chart part's own arguments draw on both screens from the same prices, so the unchanged
    // screens above are due to the switches of 2.
    families::TypicalPriceCalculation(*mf, families::typicalPriceChartArgs(*mf, tp), series);
    EXPECT_NE(mf->ScreenMain.image(), main);
    EXPECT_NE(mf->ScreenIndicator.image(), indicator);
}

TEST_F(TypicalPrice, ChartPartDrawsEveryBandAsTheWholeCalculationDoes) {
    // The chart part makes only the bands it draws: each mix of band switches draws what the
    // calculation that makes every band draws, a shorter file after a longer one too.
    const struct {
        std::array<int16_t, 3> upper, lower;
    } mixes[] = {
        {{1, 0, 0}, {0, 0, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, 0, 0}, {1, 1, 0}}, {{1, 1, 1}, {1, 1, 1}}};
    std::vector<double> tp(25001);
    // The 25-day file runs after the 60-day one, so any value left from the longer file past day
    // 25 would show up as a difference.
    for (int days : {60, 25}) {
        std::vector<double> spreads(static_cast<size_t>(days));
        for (int d = 0; d < days; ++d)
            spreads[size_t(d)] = 1 + (d * 7 % 5) * 0.4;
        setSpreads(spreads);
        // The closes follow a sine around 100, so the typical price and the distances vary from
        // day to day.
        for (int d = 1; d <= days; ++d)
            mf->CloseK[d] = 100 + 3 * std::sin(d / 4.0);
        for (const auto& mix : mixes) {
            mf->TypicalPriceChartIndicatorOnOff = 1;
            mf->DrawUpperPriceChannel1OnOff = mix.upper[0];
            mf->DrawUpperPriceChannel2OnOff = mix.upper[1];
            mf->DrawUpperPriceChannel3OnOff = mix.upper[2];
            mf->DrawLowerPriceChannel1OnOff = mix.lower[0];
            mf->DrawLowerPriceChannel2OnOff = mix.lower[1];
            mf->DrawLowerPriceChannel3OnOff = mix.lower[2];
            mf->ScreenMain.cls();
            mf->ScreenIndicator.cls();
            // First image: the chart entry with the current mix of band switches.
            families::TypicalPriceChartIndicatorMainControl(*mf);
            const QImage main = mf->ScreenMain.image();
            const QImage indicator = mf->ScreenIndicator.image();
            mf->ScreenMain.cls();
            mf->ScreenIndicator.cls();
            // tp is zeroed so the second run cannot reuse values that the previous mix or file
            // left in it.
            std::fill(tp.begin(), tp.end(), 0.0);
            // Second image: the calculation with arguments built from the same switches.
            families::TypicalPriceCalculation(*mf, families::typicalPriceChartArgs(*mf, tp), series);
            EXPECT_EQ(mf->ScreenMain.image(), main)
                << days << " days, upper " << mix.upper[0] << mix.upper[1] << mix.upper[2] << ", lower "
                << mix.lower[0] << mix.lower[1] << mix.lower[2];
            EXPECT_EQ(mf->ScreenIndicator.image(), indicator) << days << " days";
        }
    }
}

TEST(TypicalPriceLabels, RoundedToTwoDecimals) {
    EXPECT_EQ(families::stdHighKToTPText(1.5).text(), "STDHighKToTP  :  1.5");
    EXPECT_EQ(families::stdHighKToTPText(1.257).text(), "STDHighKToTP  :  1.26");
    // The text drops the leading zero, and 0.125 comes out as .12 rather than .13.
    EXPECT_EQ(families::stdLowKToTPText(0.125).text(), "STDLowKToTP  :  .12");
}

TEST_F(TypicalPrice, SystemOfTheTableIsNotDispatchedButRuns) {
    const auto table = families::typicalPriceTradingSystems;
    ASSERT_EQ(table.size(), 1u);
    // Although the row is marked not dispatched, runSystem still runs it directly below.
    EXPECT_FALSE(table[0].dispatched);
    // Rising closes from day 150 on: in on 150 (typical price and weighted average rise), out on the
    // first day the typical price does not rise (161).
    std::vector<double> closes(170, 100);
    for (int d = 149; d <= 160; ++d)
        closes[static_cast<size_t>(d - 1)] = 100 + (d - 148);
    setCloses(closes);
    evaluation::runSystem(*mf, table[0]);
    EXPECT_EQ(marked(mf->signalArrays.OpenLongBuySignal), std::vector<int>({150}));
    EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal), std::vector<int>({161}));
    // The header plus the single system row.
    ASSERT_EQ(results().rows(), 2);
    EXPECT_EQ(cell(results(), 1, "SystemName"), "TypicalPriceSTS");
}

} // namespace
