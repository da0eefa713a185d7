#include "analysis/control/go_control.h"
#include "volume_strength_fixture.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {

// `days` weekday bars from 4 January 2016 in waves, with volumes that rise and fall and a day
// without volume every 13th day; `shift` makes each file differ.
QByteArray barsFile(int days, double shift) {
    QByteArray out;
    vb::DateSerial date = vb::dateSerial(2016, 1, 4);
    for (int i = 1; i <= days; ++i) {
        const double close = 100 + 9 * std::sin(i / 7.0 + shift) + 2 * std::sin(i / 1.8);
        const double open = close + 0.6 * std::sin(i * 2.3);
        const double high = std::max(open, close) + 0.5 + 0.3 * std::sin(i * 0.7);
        const double low = std::min(open, close) - 0.5 - 0.3 * std::cos(i * 1.1);
        const double volume = i % 13 == 0 ? 0 : std::round(5000 + 3000 * std::sin(i / 3.0 + shift));
        out += "SYM,D," + vb::formatDate(date, "yyyymmdd").toLatin1();
        for (double v : {open, high, low, close, volume})
            out += "," + vb::cstr(vb::roundHalfEven(v, 2)).toLatin1();
        out += ",0\r\n";
        do
            date += 1;
        while (vb::weekday(date) == 1 || vb::weekday(date) == 7);
    }
    return out;
}

class VolumeStrengthGoForAll : public VolumeStrengthTest {};

TEST_F(VolumeStrengthGoForAll, EveryFamilyRunsAndTheSystemsGetTheirRowsPerFile) {
    listPriceFiles({{"AAA.csv", barsFile(400, 0)}, {"BBB.csv", barsFile(400, 2.1)}});
    for (int16_t* on :
         {&mf->EasOfMovementChartIndicatorOnOff, &mf->EOMStaticTradingSystemOnOff,
          &mf->ForceIndexChartIndicatorOnOff, &mf->ForceIndexStaticTradingSystemOnOff,
          &mf->WilliamsAccumulationDistributionChartIndicatorOnOff, &mf->WADStaticTradingSystemOnOff,
          &mf->TovrinscherOneDayStrenghWithVolumeChartIndicatorOnOff, &mf->VolumeSentimentChartIndicatorOnOff,
          &mf->WilderVolatilityChartIndicatorOnOff, &mf->ChaikinVolatilityOnOff})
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

    // In the chain's order: the Williams family runs before ease of movement and force index.
    const QString perFile =
        " WilliamsAccumulationLong1SystemInverted, %1 EOMSTSLong1Fix10Inverted, %1 ForceIndexLongSystem2";
    EXPECT_EQ(rows.join(", "), "AAA.csv" + perFile.arg("AAA.csv") + ", BBB.csv" + perFile.arg("BBB.csv"));
    // Per file: the families with a system compute once for the chart and once for the system.
    struct Step {
        const char* text;
        int times;
    };
    for (const Step step : {Step{"Ease Of Movement calculation, completed", 4},
                            Step{"Force Index calculation, completed", 4},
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
