/*
 * Lists each channel family's chart indicator or trading-system row, with the switches it needs
 * and the series it leaves behind, and hands every case to the fixture's check. Chart cases give a
 * setup lambda that turns the family's drawing parts on and an entry lambda that calls the
 * indicator. System cases take the fixture's nothing setup and a row looked up by its system name.
 * A last lambda returns the family's own series as a vector, or nullptr where the case names none.
 */
#include "../momentum/short_after_long_fixture.h"
#include "analysis/families/channels/bollinger_band.h"
#include "analysis/families/channels/centred_weighted_channel.h"
#include "analysis/families/channels/channel_by_tovrin.h"
#include "analysis/families/channels/keltner_channels.h"
#include "analysis/families/channels/pivot_point.h"
#include "analysis/families/channels/typical_standart_channel.h"
#include "analysis/families/channels/volatility_channel.h"
#include <gtest/gtest.h>

namespace {

TEST_F(ShortFileAfterLong, ChannelFamiliesSeeOnlyTheirOwnFile) {
    // Each entry reads name, switches, then the indicator call or system row, then the series
    // getter, and the cases run in the order listed, each chart part before its system.
    const Case cases[] = {
        {"Bollinger bands",
         [](QuintaroAnalysis& a) {
             // The middle-line switch is set beside the indicator's own, so the case runs with the
             // middle line drawn as well.
             a.BollingerBandChartIndicatorOnOff = 1;
             a.BollingerDrawMiddleLineOnOff = 1;
         },
         [](QuintaroAnalysis& a) { families::BollingerBandChartIndicator(a); }, nullptr},
        {"Bollinger system", nothing, row(families::bollingerTradingSystems, "BollingerSTSLong2"), nullptr},
        {"Volatility channel",
         [](QuintaroAnalysis& a) {
             // The risk oscillator switch is set with the channel because this case's series are
             // the risk up and down lines.
             a.TBC1Calculate = 1;
             a.DrawCeVolatilityChannelMiddleLineOnOff = 1;
             a.TBCDrawChannelRiskOscilatorOnOff = 1;
         },
         [](QuintaroAnalysis& a) { families::VolatilityChannelChartIndicator(a); },
         [](QuintaroAnalysis& a) {
             // Both risk lines go into one vector, up first and down second.
             return std::vector{families::volatilityRiskUp(a), families::volatilityRiskDown(a)};
         }},
        {"Volatility system", nothing,
         row(families::volatilityTradingSystems, "TBCSTSLong2cSTD2cTS13cPSp4d5cSLm1d5"), nullptr},
        {"Centred weighted channel",
         [](QuintaroAnalysis& a) {
             // The risk indicator is switched on here because the case reads ceMAWRiskUp and
             // ceMAWRiskDown.
             a.CeMAWChannel1ChartIndicatorOnOff = 1;
             a.CeMAWChannel1TimeSpan = 40; // bands reach 7 days past the last loaded day
             a.DrawCeMAWMiddleChannelOnOff = 1;
             a.DrawCeMAWRiskIndicatorOnOff = 1;
         },
         [](QuintaroAnalysis& a) { families::CeMAWChannel1ChartIndicator(a); },
         [](QuintaroAnalysis& a) {
             return std::vector{families::ceMAWRiskUp(a), families::ceMAWRiskDown(a)};
         }},
        {"Centred weighted channel system", nothing,
         row(families::ceMAWTradingSystems, "CeMAWChSTSLongVariant3"), nullptr},
        {"Channel by Tovrin", [](QuintaroAnalysis& a) { a.ChannelAnalyseByTovrinChartIndicatorOnOff = 1; },
         [](QuintaroAnalysis& a) { families::ChannelByTovrinChartIndicator(a); }, nullptr},
        {"Channel by Tovrin system", nothing, row(families::tovrinTradingSystems, "ChannelByTovrinSTSLong"),
         nullptr},
        {"Pivot point", [](QuintaroAnalysis& a) { a.PivotPointChartIndicatorOnOff = 1; },
         [](QuintaroAnalysis& a) { families::PivotPointChartIndicator(a); },
         [](QuintaroAnalysis& a) { return std::vector{families::pivotPointHistogram(a)}; }},
        {"Pivot point system", nothing, row(families::pivotPointTradingSystems, "PPSTSLong1"), nullptr},
        {"Keltner channels", [](QuintaroAnalysis& a) { a.KeltnerChannelOnOff = 1; },
         [](QuintaroAnalysis& a) { families::KeltnerChannelsChartIndicator(a); },
         [](QuintaroAnalysis& a) { return std::vector{families::keltnerDifference(a)}; }},
        {"Keltner system", nothing, row(families::keltnerTradingSystems, "KeltnerChannelsSTSLongBreakout"),
         nullptr},
        {"Typical standard channel",
         [](QuintaroAnalysis& a) {
             // The middle-line switch goes with the channel because typicalStandartChannelMiddle
             // is the series this case returns.
             a.ChannelTVC1OnOff = 1;
             a.DrawCeChannelTVCMiddleLineOnOff = 1;
         },
         [](QuintaroAnalysis& a) { families::TypicalStandartChannelChartIndicator(a); },
         [](QuintaroAnalysis& a) { return std::vector{families::typicalStandartChannelMiddle(a)}; }},
        {"Typical standard channel system", nothing,
         row(families::tscTradingSystems, "ChannelTVCSTSLong2qTS13qSTD2q"), nullptr},
    };
    for (const Case& c : cases)
        check(c);
}

} // namespace
