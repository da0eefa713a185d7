#include "../momentum/momentum_fixture.h"
#include "analysis/control/go_control.h"
#include <gtest/gtest.h>

namespace {

// `days` weekday bars from 4 January 2016 swinging in a 9-day and a 40-day cycle; `shift` makes
// each file differ.
QByteArray cycleFile(int days, double shift) {
    QByteArray out;
    vb::DateSerial date = vb::dateSerial(2016, 1, 4);
    for (int i = 1; i <= days; ++i) {
        const double close = 100 + 5 * std::sin(2 * M_PI * i / 9 + shift) + 8 * std::sin(i / 6.4) + 0.01 * i;
        const double open = close + 0.5 * std::sin(i * 2.3);
        const double high = std::max(open, close) + 0.6 + 0.3 * std::sin(i * 0.7);
        const double low = std::min(open, close) - 0.6 - 0.3 * std::cos(i * 1.1);
        out += "SYM,D," + vb::formatDate(date, "yyyymmdd").toLatin1();
        for (double v : {open, high, low, close, 5000.0 - (i % 5) * 300})
            out += "," + vb::cstr(vb::roundHalfEven(v, 2)).toLatin1();
        out += ",0\r\n";
        do
            date += 1;
        while (vb::weekday(date) == 1 || vb::weekday(date) == 7);
    }
    return out;
}

class TrendlineFilterGoForAll : public MomentumTest {};

TEST_F(TrendlineFilterGoForAll, EveryFamilyDrawsAndTheLiveSystemsGetTheirRowsPerFile) {
    listPriceFiles({{"AAA.csv", cycleFile(400, 0)}, {"BBB.csv", cycleFile(400, 1.3)}});
    for (int16_t* on :
         {&mf->TovrinscherModeIndexChartIndicatorOnOff, &mf->TVISTSOnOff,
          &mf->HilbertTransformChartIndicatorOnOff, &mf->HTSTSOnOff,
          &mf->InstantaneousTrendLineChartIndicatorOnOff, &mf->OptimalTrackingFilterChartIndicatorOnOff,
          &mf->OTFStaticTradingSystemOnOff, &mf->OTFDynamicTradingSys1OnOff})
        *on = 1;
    mf->WritePoolLogOnOff = 1;
    mf->DrawStaticTradingSignalsOnOff = 0;

    QStringList rows;
    reporter.onMessage = [&](const QString& text) {
        if (!text.startsWith("Main Control calculation, Completed.")) return;
        for (int r = 1; r < pool().rows(); ++r)
            rows << cell(pool(), r, "Ticker") + " " + cell(pool(), r, "SystemName");
    };

    mainframe::GoForAllMainControl(*mf);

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
