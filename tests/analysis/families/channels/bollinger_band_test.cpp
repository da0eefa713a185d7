/*
 * Tests the Bollinger band calculation and its trading systems against results rebuilt by plain
 * loops over the same closes. The fixture's calculate fills the band arguments and writes the
 * upper, middle and lower lines into vectors of 25001 entries, indexed by day from 1. Each test
 * sets the closes, calls calculate or runs a system, and compares the lines, the shown messages,
 * the screen image, the buy and sell marks or the result rows. Systems run either by name through
 * evaluation::runSystem or through the family dispatcher, whose on/off settings decide what runs.
 */
#include "../trend/family_fixture.h"
#include "analysis/control/main_control.h"
#include "analysis/families/channels/bollinger_band.h"
#include "channel_test_support.h"
#include <gtest/gtest.h>

namespace {

using channel_tests::wavy;
using families::BollingerTradingSystem;

// Looks a system up by name in the Bollinger system table; a missing name fails the test with that
// name in the message.
const BollingerTradingSystem& system(const char* name) {
    const BollingerTradingSystem* s = evaluation::findSystem(families::bollingerTradingSystems, name);
    EXPECT_NE(s, nullptr) << name;
    return *s;
}

class Bollinger : public FamilyTest {
protected:
    // Runs the band calculation with the given span and factors and returns its result. A draw
    // value of 1 draws on the main screen, while 2 leaves it untouched, as the drawing test shows.
    bool calculate(double span, double up, double down, int16_t draw = 0,
                   const char* name = "Bollinger Band") {
        // Each call starts from zeros so days the calculation skips read back as 0, which the
        // short-span checks rely on.
        for (auto* v : {&upper, &middle, &lower})
            v->assign(25001, 0);
        families::BollingerBandArgs a;
        a.OnOff = 1;
        a.Name = name;
        a.TimeSpan = span;
        a.UpperFactor = up;
        a.LowerFactor = down;
        a.Upper = upper;
        a.Middle = middle;
        a.Lower = lower;
        a.DrawUpper = a.DrawMiddle = a.DrawLower = draw;
        a.UpperColour = 12;
        a.MiddleColour = 15;
        a.LowerColour = 10;
        return families::BollingerBandCalculation(*mf, a);
    }
    std::vector<double> upper, middle, lower;
};

TEST_F(Bollinger, WorkedBandsAgreeWithPlainLoops) {
    struct Case {
        std::vector<double> closes;
        int span;
        double up, down;
    };
    const Case cases[] = {
        {{10, 12, 11, 13, 12, 14, 13, 15, 14}, 3, 2, 1},
        {wavy(100), 21, 2, 2},
        {wavy(50), 10, 1.5, 2.5},
    };
    for (const Case& c : cases) {
        setCloses(c.closes);
        ASSERT_TRUE(calculate(c.span, c.up, c.down));
        const int n = static_cast<int>(c.closes.size());
        std::vector<double> m(n + 1);
        // The middle line is a linearly weighted average: the newest close weighs span, the oldest
        // 1. For span 3 the weights sum to 6, and on day 3 of the first case m = (3·11 + 2·12 +
        // 1·10) / 6 = 67/6 ≈ 11.17.
        const double weights = c.span * (c.span + 1) / 2.0;
        for (int x = c.span; x <= n; ++x) {
            double sum = 0;
            for (int i = 0; i < c.span; ++i)
                sum += (c.span - i) * c.closes[x - i - 1];
            m[x] = sum / weights;
        }
        for (int x = 1; x <= n; ++x) {
            EXPECT_NEAR(middle[x], m[x], 1e-9) << x;
            if (x < c.span) {
                EXPECT_EQ(upper[x], 0);
                continue;
            }
            // Deviations from the middle line's own values, 0 before the span.
            double s1 = 0, s2 = 0;
            for (int j = 0; j < c.span; ++j) {
                // Each close is measured against its own day's middle value m[x - j], not against
                // m[x].
                const double d = c.closes[x - j - 1] - m[x - j];
                s1 += d;
                s2 += d * d;
            }
            // This is the sample variance of the deviations about their own mean. The max with 0
            // keeps a rounding error from putting a negative number under the root when the
            // deviations are all equal.
            const double sd = std::sqrt(std::max(0.0, (s2 - s1 * s1 / c.span) / (c.span - 1)));
            EXPECT_NEAR(upper[x], m[x] + c.up * sd, 1e-9) << x;
            EXPECT_NEAR(lower[x], m[x] - c.down * sd, 1e-9) << x;
        }
    }
    // Factors 2 and 1: the upper band twice as far from the middle line as the lower one.
    setCloses(wavy(100));
    // With unequal factors the two bands share one deviation, so their distances from the middle
    // keep the factor ratio of 2 to 1.
    ASSERT_TRUE(calculate(21, 2, 1));
    for (int x : {42, 70, 100})
        EXPECT_NEAR(upper[x] - middle[x], 2 * (middle[x] - lower[x]), 1e-9) << x;
}

TEST_F(Bollinger, MessagesDrawingAndTheShortCases) {
    setCloses(wavy(80));
    mf->ScreenMain.cls();
    const QImage before = mf->ScreenMain.image();
    // Draw value 2 computes the bands but leaves the screen image unchanged; the messages nest the
    // weighted average's pair inside the band's pair.
    ASSERT_TRUE(calculate(21, 2, 2, 2));
    EXPECT_EQ(shown, QStringList({"Bollinger Band calculation ...", "Moving Average Weighted calculation ...",
                                  "Moving Average Weighted calculation, completed",
                                  "Bollinger Band calculation, completed"}));
    EXPECT_EQ(mf->ScreenMain.image(), before);
    ASSERT_TRUE(calculate(21, 2, 2, 1));
    EXPECT_NE(mf->ScreenMain.image(), before);

    // A span of 1 ends after the middle line: no bands, no drawing, no completion text.
    mf->ScreenMain.cls();
    shown.clear();
    // With span 1 the sample deviation would divide by span - 1 = 0, and the calculation returns
    // false right after the middle line.
    EXPECT_FALSE(calculate(1, 2, 2, 1));
    EXPECT_EQ(shown.last(), "Moving Average Weighted calculation, completed");
    EXPECT_EQ(upper[30], 0);
    EXPECT_EQ(mf->ScreenMain.image(), before);

    // A file shorter than the span: nothing computed or drawn, the completion text still shown.
    setCloses(wavy(15));
    shown.clear();
    EXPECT_TRUE(calculate(21, 2, 2, 1));
    EXPECT_EQ(shown.last(), "Bollinger Band calculation, completed");
    EXPECT_EQ(mf->ScreenMain.image(), before);

    // A negative span, a fractional span and one longer than the 25000-day tables are each refused
    // with the time-span message.
    for (double span : {-1.0, 2.5, 40000.0}) {
        shown.clear();
        EXPECT_FALSE(calculate(span, 2, 2));
        EXPECT_TRUE(shown.last().startsWith("Bollinger Band calculation: the time span")) << span;
    }
}

TEST_F(Bollinger, FlatPricesPutTheBandsOnTheMiddleAndOpenNoPosition) {
    setCloses(std::vector<double>(80, 40));
    ASSERT_TRUE(calculate(21, 2, 2));
    // Equal closes give a zero deviation, so both bands sit exactly on the middle value 40.
    EXPECT_EQ(upper[60], 40);
    EXPECT_EQ(lower[60], 40);
    evaluation::runSystem(*mf, system("BollingerSTSLong2"));
    EXPECT_TRUE(marked(mf->signalArrays.OpenLongBuySignal).empty());
    // Even without a trade, the system still writes its result row.
    EXPECT_EQ(systems(results()), QStringList({"BollingerSTSLong2"}));
}

TEST_F(Bollinger, SystemsFollowTheirRulesFromTwiceTheSettingSpan) {
    const std::vector<double> closes = wavy(220);
    setCloses(closes);
    const auto c = [&](int d) { return closes[d - 1]; };
    struct Expected {
        std::vector<int> opens, exits;
    };
    // All three lines rising, the middle line not rising, +3 % and -1 %.
    mf->BollingerTimeSpan = 12;
    mf->UpperBollingerBandSTD = 2;
    mf->LowerBollingerBandSTD = 1.5;
    // The settings and the computed bands use the same span and factors, so the expected trades
    // below read the same lines the system uses.
    ASSERT_TRUE(calculate(12, 2, 1.5));
    Expected e2;
    bool held = false;
    double entry = 0;
    // Day 24 is twice BollingerTimeSpan. An exit is tested after the entry on the same day, so a
    // position can open and close on one day.
    for (int x = 24; x <= 220; ++x) {
        if (!held && upper[x] > upper[x - 1] && middle[x] > middle[x - 1] && lower[x] > lower[x - 1]) {
            held = true;
            entry = c(x);
            e2.opens.push_back(x);
        }
        // The gain is in percent of the entry close. For example, entry 50 and close 51.6 give 1.6
        // / 0.5 = 3.2 %, past the 3 % target.
        const double gain = (c(x) - entry) / (entry / 100);
        if (held && (middle[x] <= middle[x - 1] || gain > 3 || gain < -1)) {
            held = false;
            e2.exits.push_back(x);
        }
    }
    ASSERT_FALSE(e2.opens.empty());
    shown.clear();
    evaluation::runSystem(*mf, system("BollingerSTSLong2"));
    EXPECT_EQ(marked(mf->signalArrays.OpenLongBuySignal), e2.opens);
    EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal), e2.exits);
    // Index 1, because the system's own start text follows one earlier message.
    EXPECT_EQ(shown[1], "Bollinger Band STS  calculation ...");

    // Span-10 bands, but the loop still starts at 2 x BollingerTimeSpan = 24.
    ASSERT_TRUE(calculate(10, 2, 2));
    Expected e10;
    held = false;
    for (int x = 24; x <= 220; ++x) {
        // Opens when the close crosses up through the lower band: below it the day before, above
        // it today.
        if (!held && c(x) > lower[x] && c(x - 1) < lower[x - 1]) {
            held = true;
            entry = c(x);
            e10.opens.push_back(x);
        }
        const double gain = (c(x) - entry) / (entry / 100);
        const bool belowMiddle = c(x) < middle[x] && c(x - 1) >= middle[x - 1];
        if (held && (belowMiddle || gain > 4.5 || gain < -2.5)) {
            held = false;
            e10.exits.push_back(x);
        }
    }
    ASSERT_FALSE(e10.opens.empty());
    evaluation::runSystem(*mf, system("BollingerSTSLongTS10"));
    EXPECT_EQ(marked(mf->signalArrays.OpenLongBuySignal), e10.opens);
    EXPECT_EQ(marked(mf->signalArrays.CloseLongSellSignal), e10.exits);
}

TEST_F(Bollinger, DispatcherRunsItsOneRowWhateverTheChartSwitch) {
    setCloses(wavy(30)); // shorter than 2 x 21: the loop does not run, the row is still written
    mf->BollingerBandChartIndicatorOnOff = 0;
    mf->BollingerBandSTSOnOff = 0;
    mainframe::runFamily(*mf, "BollingerBandMainControl");
    // With both switches off, the dispatcher runs nothing and shows no text.
    EXPECT_TRUE(shown.isEmpty());
    mf->BollingerBandSTSOnOff = 1;
    mainframe::runFamily(*mf, "BollingerBandMainControl");
    // With 30 days, fewer than 2 × 21, the system still writes its one row but marks no trades.
    // The TS10 row is not dispatched.
    EXPECT_EQ(systems(results()), QStringList({"BollingerSTSLong2"}));
    EXPECT_TRUE(marked(mf->signalArrays.OpenLongBuySignal).empty());
    EXPECT_FALSE(system("BollingerSTSLongTS10").dispatched);
}

// The dispatched system takes its bands from the settings, as the chart part does: with the chart
// on it gives the same texts, marks and result row as when it computes them alone.
TEST_F(Bollinger, SystemAfterTheChartGivesWhatItGivesAlone) {
    setCloses(wavy(220));
    mf->BollingerTimeSpan = 12;
    mf->UpperBollingerBandSTD = 2;
    mf->LowerBollingerBandSTD = 1.5;
    mf->BollingerBandSTSOnOff = 1;
    struct Run {
        QStringList systemTexts;
        std::vector<int> opens, exits;
        QStringList row; // the system's result row
    };
    // Collects every cell of the grid's last row, which is the row the latest system wrote.
    const auto lastRow = [](const FlexGrid& g) {
        QStringList cells;
        for (int c = 0; c < g.cols(); ++c)
            cells << g.text(g.rows() - 1, c);
        return cells;
    };
    // The texts are kept from the system's start message on, so the chart part's own messages
    // before it do not enter the comparison.
    const auto run = [&](int16_t chart) {
        mf->BollingerBandChartIndicatorOnOff = chart;
        shown.clear();
        mainframe::runFamily(*mf, "BollingerBandMainControl");
        const qsizetype from = shown.indexOf("Bollinger Band STS  calculation ...");
        EXPECT_GE(from, 0);
        return Run{shown.mid(from), marked(mf->signalArrays.OpenLongBuySignal),
                   marked(mf->signalArrays.CloseLongSellSignal), lastRow(results())};
    };
    const Run alone = run(0);
    ASSERT_FALSE(alone.opens.empty());
    EXPECT_EQ(alone.systemTexts.mid(0, 4),
              QStringList({"Bollinger Band STS  calculation ...", "Moving Average Weighted calculation ...",
                           "Moving Average Weighted calculation, completed",
                           "Bollinger Band STS  calculation, completed"}));
    // Two rounds with the chart on check that repeated passes keep giving the same texts, marks
    // and row as the run alone.
    for (int round = 0; round < 2; ++round) {
        const Run afterChart = run(1);
        EXPECT_EQ(afterChart.systemTexts, alone.systemTexts) << round;
        EXPECT_EQ(afterChart.opens, alone.opens) << round;
        EXPECT_EQ(afterChart.exits, alone.exits) << round;
        EXPECT_EQ(afterChart.row, alone.row) << round;
    }
    // Other settings in the next pass: the system computes the bands of those.
    mf->LowerBollingerBandSTD = 0.5;
    // The new lower factor must show up in both runs alike, so the system cannot be reusing bands
    // left by an earlier chart pass.
    const Run otherAlone = run(0);
    const Run otherAfterChart = run(1);
    EXPECT_EQ(otherAfterChart.opens, otherAlone.opens);
    EXPECT_EQ(otherAfterChart.exits, otherAlone.exits);
    EXPECT_EQ(otherAfterChart.row, otherAlone.row);
}

} // namespace
