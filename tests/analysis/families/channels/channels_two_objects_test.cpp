/*
 * Runs each channel family's chart indicator on one analysis object and gives the fixture's check
 * the series that family stores. Then it shows that the typical standard channel's user-values
 * system keeps its carried position per object. In each case the first lambda sets the family's
 * switches and calls its indicator, and the second gathers the family's series into a Series
 * through copied. The position test plants one object's position by hand, runs the system on the
 * other object and then on the first, and after each run checks that the object not run is
 * unchanged.
 */
#include "../momentum/two_objects_fixture.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/channels/angle_of_direction.h"
#include "analysis/families/channels/centred_weighted_channel.h"
#include "analysis/families/channels/keltner_channels.h"
#include "analysis/families/channels/pivot_point.h"
#include "analysis/families/channels/typical_standart_channel.h"
#include "analysis/families/channels/volatility_channel.h"
#include <gtest/gtest.h>

namespace {

TEST_F(TwoAnalysisObjects, ChannelSeriesStayWithTheirObject) {
    const Case cases[] = {
        {"Angle of direction",
         [](QuintaroAnalysis& a) {
             a.TovrinscherAngleOfDirectionChartIndicatorOnOff = 1;
             // The oscillator period is set before the indicator call, which comes later in the
             // same lambda.
             a.TADOscilatorCalculationPeriodes = 40;
             families::TovrinscherAngleOfDirectionChartIndicator(a);
         },
         [](QuintaroAnalysis& a) {
             // The angles go through copied, and the rise is pushed on as one more entry, so this
             // case yields two series.
             Series s = copied({families::angleOfDirectionAngles(a)});
             s.push_back({families::angleOfDirectionRise(a)});
             return s;
         }},
        {"Centred weighted channel",
         [](QuintaroAnalysis& a) {
             a.CeMAWChannel1ChartIndicatorOnOff = 1;
             a.DrawCeMAWRiskIndicatorOnOff = 1;
             families::CeMAWChannel1ChartIndicator(a);
         },
         [](QuintaroAnalysis& a) {
             return copied({families::ceMAWRiskUp(a), families::ceMAWRiskDown(a)});
         }},
        {"Keltner channels",
         [](QuintaroAnalysis& a) {
             a.KeltnerChannelOnOff = 1;
             families::KeltnerChannelsChartIndicator(a);
         },
         [](QuintaroAnalysis& a) { return copied({families::keltnerDifference(a)}); }},
        {"Pivot point",
         [](QuintaroAnalysis& a) {
             a.PivotPointChartIndicatorOnOff = 1;
             families::PivotPointChartIndicator(a);
         },
         [](QuintaroAnalysis& a) { return copied({families::pivotPointHistogram(a)}); }},
        {"Typical standard channel",
         [](QuintaroAnalysis& a) {
             a.ChannelTVC1OnOff = 1;
             families::TypicalStandartChannelChartIndicator(a);
         },
         [](QuintaroAnalysis& a) { return copied({families::typicalStandartChannelMiddle(a)}); }},
        {"Volatility channel",
         [](QuintaroAnalysis& a) {
             a.TBC1Calculate = 1;
             a.TBCDrawChannelRiskOscilatorOnOff = 1;
             families::VolatilityChannelChartIndicator(a);
         },
         [](QuintaroAnalysis& a) {
             return copied({families::volatilityRiskUp(a), families::volatilityRiskDown(a)});
         }},
    };
    for (const Case& c : cases)
        check(c);
}

// The user-values system carries its position from run to run of one object; another object's
// runs neither see nor move it.
TEST_F(TwoAnalysisObjects, TypicalStandardChannelPositionStaysWithItsObject) {
    // The two objects are filled with different arguments, 300 and 0 against 220 and 1.3, so each
    // run meets its own closes.
    fill(*mf, 300, 0);
    fill(*other, 220, 1.3);
    // findSystem gives null when no row carries that name, and the assert stops the test before
    // the row is used.
    const families::TSCTradingSystem* row =
        evaluation::findSystem(families::tscTradingSystems, "ChannelTVCSTSLong1UserValues");
    ASSERT_NE(row, nullptr);
    // The planted values, flag -1 and entry 123.5, are the exact pair the following checks look
    // for on mf.
    families::tscUserValuesPosition(*mf) = {-1, 123.5};
    // A run on other comes first and must leave mf's planted pair untouched.
    evaluation::runSystem(*other, *row);
    EXPECT_EQ(families::tscUserValuesPosition(*mf).flag, -1);
    EXPECT_EQ(families::tscUserValuesPosition(*mf).entryPrice, 123.5);
    // other's position is taken after its own run as the baseline the run on mf must not move.
    const families::TSCUserValuesPosition theirs = families::tscUserValuesPosition(*other);
    evaluation::runSystem(*mf, *row);
    EXPECT_EQ(families::tscUserValuesPosition(*other).flag, theirs.flag);
    EXPECT_EQ(families::tscUserValuesPosition(*other).entryPrice, theirs.entryPrice);
    // The carried position met the closes of the first object's file: a close of about 100 ends it.
    const families::TSCUserValuesPosition mine = families::tscUserValuesPosition(*mf);
    EXPECT_FALSE(mine.flag == -1 && mine.entryPrice == 123.5);
}

} // namespace
