/*
 * Runs the go-for-all chain over two generated price files with every pattern study switched on,
 * and checks three things: each study reports completion, only the new-low system adds one pool
 * row per file, and all three screens are drawn. barsFile builds the bars. Its waves, gap steps
 * and closes on the low give each study something to react to, and its shift argument keeps the
 * two files apart.
 */
#include "../momentum/momentum_fixture.h"
#include "analysis/control/go_control.h"
#include "analysis/families/volume/rule_of_eight.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {

// `days` weekday bars from 4 January 2016 falling and rising in waves, with a gap every 17th day
// and a close at the low every 7th; `shift` makes each file differ.
QByteArray barsFile(int days, double shift) {
    double gap = 0;
    return weekdayPriceFile(
        "SYM", weekdaysFrom(vb::dateSerial(2016, 1, 4), days), PriceDigits::Cents, [shift, &gap](int i) {
            // gap is captured by reference, so each step stays for the days after it. It adds 6 at
            // odd multiples of 17 and takes 6 away at multiples of 34, so the level is +6 from day
            // 17 and back to 0 from day 34.
            if (i % 17 == 0) gap += i % 34 == 0 ? -6 : 6;
            // The close is the base 100 plus the gap, a slow wave of height 9 whose phase is
            // `shift`, and a fast wave of height 2.
            const double close = 100 + gap + 9 * std::sin(i / 7.0 + shift) + 2 * std::sin(i / 1.8);
            const double open = close + 0.6 * std::sin(i * 2.3);
            const double high = std::max(open, close) + 0.5;
            // Every 7th day the low gets no 0.5 margin below the body, and the close is then set
            // to that low, so those bars close on their low.
            const double low = i % 7 == 0 ? std::min(open, close) : std::min(open, close) - 0.5;
            // Volume cycles through 5000, 4700, 4400, 4100 and 3800 by i % 5.
            return PriceBar{open, high, low, i % 7 == 0 ? low : close, 5000.0 - (i % 5) * 300};
        });
}

class PatternStudiesGoForAll : public MomentumTest {};

TEST_F(PatternStudiesGoForAll, EveryStudyRunsAndTheSystemGetsItsRowPerFile) {
    // Both files are 400 days long; the shift of 2.1 moves the slow wave so the second file's bars
    // differ from the first's.
    listPriceFiles({{"AAA.csv", barsFile(400, 0)}, {"BBB.csv", barsFile(400, 2.1)}});
    for (int16_t* on :
         {&mf->NewLowBinaryIndexChartIndicatorOnOff, &mf->NewLowBinaryIndexSTSOnOff,
          &mf->GapUpBinaryIndexChartIndicatorOnOff, &mf->InsideDayBinaryIndexChartIndicatorOnOff,
          &mf->Pattern3xUVol3xDChartIndicatorOnOff, &mf->UpJumpBinaryIndexChartIndicatorOnOff,
          &mf->SeasonalPatternChartIndicatorOnOff, &mf->ThursdayLowFridayStrongBinaryIndexOnOff,
          &mf->RuleOfEightOnOff, &mf->GapVariableIndexChartIndicatorOnOff,
          &mf->FromOpenToLowIndexChartIndicatorOnOff, &mf->DrawOpenToLowBinaryIndexOnOff})
        *on = 1;
    // The chain runs here, once over the listed files, with every switch above already set to 1.
    const QStringList rows = goForAllPoolRows();

    // The rows are compared as one joined string, so a failure prints the whole list.
    EXPECT_EQ(rows.join(", ").toStdString(), "AAA.csv NLBISTSLong1, BBB.csv NLBISTSLong1");
    // The texts are matched exactly, spelling included, so each must change together with the
    // message it matches.
    for (const char* text :
         {"Seasonal Pattern calculation, completed", "Gap Up Binary Index calculation, completed",
          "Inside Day Binary Index calculation, completed", "Pattern Up Springer caclulation, completed",
          "Volume Pattern 1 calculation, completed", "Thursday Close Low Friday Late Rally",
          "Rules Of Eight caclulation, completed", "Gap Indicator Index calculation, competed",
          "From OpenK to LowK Index calculation, completed", "NLBISTSLong1 calculation, completed"})
        EXPECT_TRUE(shown.contains(text)) << text;
    // The seasonal step runs before the families, as its own step of the chain.
    EXPECT_LT(shown.indexOf("Seasonal Pattern calculation ..."),
              shown.indexOf("Gap Up Binary Index calculation ..."));
    // The rule of eight leaves its time period at 64 after the chain has run.
    EXPECT_EQ(mf->RuleOfEightTimePeriode, 64);
    EXPECT_FALSE(blank(mf->ScreenMain));
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    EXPECT_FALSE(blank(mf->ScreenIndicator2));
    // The first indicator value label is left visible once the chain ends.
    EXPECT_TRUE(mf->valueLabel(ValueLabel::IndicatorValue1).visible);
}

} // namespace
