/*
 * Runs the go-for-all batch over two listed price files with the volume trend families switched
 * on, and checks three things: the systems' pool rows, how often each calculation completed, and
 * the order of the chain's studies. It also checks that the volume screen and both indicator
 * screens were drawn on.
 */
#include "volume_trend_fixture.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {

// `days` weekday bars from 4 January 2016 in waves with volumes that rise and fall (every 23rd day
// without volume); `shift` makes each file differ.
QByteArray volumeBarsFile(int days, double shift) {
    // Every bar comes from its day index i, and the open, high and low are derived from the close,
    // so the high always lies above both open and close and the low below them.
    return weekdayPriceFile(
        "SYM", weekdaysFrom(vb::dateSerial(2016, 1, 4), days), PriceDigits::Cents, [shift](int i) {
            const double close = 100 + 9 * std::sin(i / 7.0 + shift) + 2 * std::sin(i / 1.8);
            const double open = close + 0.6 * std::sin(i * 2.3);
            const double high = std::max(open, close) + 0.5 + 0.3 * std::sin(i * 0.7);
            const double low = std::min(open, close) - 0.5 - 0.3 * std::cos(i * 1.1);
            // Days whose index divides by 23 (23, 46, ...) have volume 0, so the families meet
            // days without volume; the others range from 3000 to 7000.
            const double volume = i % 23 == 0 ? 0 : 5000 + 2000 * std::sin(i / 4.0 + shift);
            return PriceBar{open, high, low, close, volume};
        });
}

class VolumeTrendGoForAll : public VolumeTrendTest {};

TEST_F(VolumeTrendGoForAll, EveryFamilyDrawsAndTheLiveSystemGetsItsRowPerFile) {
    listPriceFiles({{"AAA.csv", volumeBarsFile(300, 0)}, {"BBB.csv", volumeBarsFile(300, 2.1)}});
    for (int16_t* on : {&mf->OnBalancedVolumeChartIndicatorOnOff, &mf->OBVStaticTradingSystemOnOff,
                        &mf->VolumeAccumulationPercentChartIndicatorOnOff,
                        &mf->PriceVolumeTrendChartIndicatorOnOff, &mf->VolumePriceTrendChartIndicatorOnOff})
        *on = 1;
    const QStringList rows = goForAllPoolRows();

    // Only the on-balance volume system is switched on, so each file yields just its one row, in
    // the order the files were listed.
    EXPECT_EQ(rows.join(", ").toStdString(), "AAA.csv OBVLong1Invert, BBB.csv OBVLong1Invert");
    // Each text is expected once per file; the on-balance volume text is expected four times, as
    // that family computes for its chart and again for its system on each file.
    for (const char* text :
         {"Volume Accumulation Percent calculation, completed", "On Balanced Volume calculation, completed",
          "Price Volume Trend calculation, completed", "Volume Price Trend calculation, completed",
          "OBVLong1Invert calculation, completed"})
        EXPECT_EQ(shown.count(text), 2 + (QString(text).startsWith("On Balanced") ? 2 : 0)) << text;
    // The chain's order: volume accumulation before on-balance volume, price-volume before
    // volume-price trend.
    EXPECT_LT(shown.indexOf("Volume Accumulation Percent calculation ..."),
              shown.indexOf("On Balanced Volume calculation ..."));
    EXPECT_LT(shown.indexOf("Price Volume Trend calculation ..."),
              shown.indexOf("Volume Price Trend calculation ..."));
    EXPECT_FALSE(blank(mf->ScreenVolume));
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    EXPECT_FALSE(blank(mf->ScreenIndicator2));
}

} // namespace
