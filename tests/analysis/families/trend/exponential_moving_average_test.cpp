/*
 * Checks the EMA family against hand-worked numbers and a plain-loop reference: the chart
 * indicator's average and histogram, its switch, its span check and its drawing switches, then the
 * table's crossing, inverted, two-average and stop rows, and the main control that runs only the
 * dispatched rows. Each test fills the closes straight into the analysis through the FamilyTest
 * fixture, runs a row found by its SystemName and reads back the days that carry open and close
 * marks. The chart calculation writes its average into the fixture's day-indexed buffer, and
 * emaHistogram reads the histogram that the last call left in the analysis object.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/trend/exponential_moving_average.h"
#include "family_fixture.h"
#include "platform/system.h"
#include <gtest/gtest.h>

using families::EMASystemParameters;
using families::EMATradingSystem;

namespace {

// The average as a plain loop: base in(1) up to day T, then the previous value.
std::vector<double> referenceEma(const std::vector<double>& closes, double span) {
    // Span 3 gives alpha 0.5, and span 1 gives alpha 1, so the average then equals each close.
    const double alpha = 2 / (span + 1);
    // Indexed by day from 1, as the chart's buffer is; out[0] stays 0 and is never read.
    std::vector<double> out(closes.size() + 1);
    for (size_t x = 1; x <= closes.size(); ++x) {
        // Up to day span the base stays the first close instead of the previous value. With span 3
        // and closes 10, 12, 14, 10, days 1 to 3 give 10, 11 and 12 from base 10, and day 4 gives
        // 12 + (10 - 12) × 0.5 = 11.
        const double base = double(x) <= span ? closes[0] : out[x - 1];
        out[x] = base + (closes[x - 1] - base) * alpha;
    }
    return out;
}

// Finds a table row by its SystemName, and a missing name shows up as a failed expectation that
// names it.
const EMATradingSystem& emaSystem(const char* name) {
    const EMATradingSystem* s = evaluation::findSystem(families::emaTradingSystems, name);
    EXPECT_NE(s, nullptr) << name;
    return *s;
}

class EmaFamily : public FamilyTest {
protected:
    void run(const char* name) { evaluation::runSystem(*mf, emaSystem(name)); }
    std::vector<int> opens() const { return marked(mf->signalArrays.OpenLongBuySignal); }
    std::vector<int> closes() const { return marked(mf->signalArrays.CloseLongSellSignal); }
    // The chart calculation writes its average into this buffer, with the same day index as the
    // price series.
    std::vector<double> line = std::vector<double>(25001);
};

TEST_F(EmaFamily, HistogramWorkedByHand) {
    // Span 3, alpha 0.5: EMA 10, 11, 12 (base the first close up to day 3), then 12 + (10 - 12) / 2.
    setCloses({10, 12, 14, 10});
    // The arguments are the switch (1 computes), the series, the span, the output buffer, then the
    // main-screen and second-indicator drawing switches, both off here.
    families::EMAChartIndicatorCalculation(*mf, 1, mf->CloseK, 3, line, 0, 0);
    EXPECT_EQ(line[2], 11);
    EXPECT_EQ(line[3], 12);
    EXPECT_EQ(line[4], 11);
    // Day 3's histogram value is close 14 minus average 12, which is 2, and day 4's is 10 minus
    // 11, which is -1. M comes out as 2 here, the size of day 3's value.
    const std::span<const double> h = families::emaHistogram(*mf);
    EXPECT_EQ(h[3], 2);
    EXPECT_EQ(h[4], -1);
    // Days 1 and 2 carry the scale markers +M and -M.
    EXPECT_EQ(h[1], 2);
    EXPECT_EQ(h[2], -2);
    EXPECT_EQ(shown.first(), "EMA Chart Indicator calculation ...");
    EXPECT_EQ(shown.last(), "EMA Chart Indicator calculation, completed");
    EXPECT_TRUE(shown.contains("Exponetioneller Moving Average calculation, completed"));
}

// ASSERT_EQ compares exactly, so the reference has to do the same operations in the same order as
// the family.
TEST_F(EmaFamily, HistogramAgreesWithAPlainLoopToTheLastBit) {
    std::vector<double> c;
    for (int i = 0; i < 300; ++i)
        c.push_back(50 + 7 * std::sin(i / 5.0) + 0.013 * i * i / 10);
    setCloses(c);
    // Span 1 gives alpha 1, and span 50 keeps the first-close base for the first 50 days.
    for (double span : {1.0, 2.0, 13.0, 50.0}) {
        families::EMAChartIndicatorCalculation(*mf, 1, mf->CloseK, span, line, 0, 0);
        const std::vector<double> ref = referenceEma(c, span);
        const std::span<const double> h = families::emaHistogram(*mf);
        // Days 1 and 2 hold the scale markers, and days below the span are checked on their own
        // further down.
        for (int x = std::max(3, int(span)); x <= 300; ++x) {
            ASSERT_EQ(line[x], ref[x]) << span << " day " << x;
            // c is zero-based, so c[x - 1] is the close of day x.
            ASSERT_EQ(h[x], c[x - 1] - ref[x]) << span << " day " << x;
        }
        // Below the span the histogram stays 0.
        if (span > 3) {
            // The last day still under the span, for example day 12 for span 13.
            EXPECT_EQ(h[int(span) - 1], 0);
        }
    }
}

TEST_F(EmaFamily, SpanLongerThanTheDataAndUnusableSpans) {
    setCloses({10, 11, 12});
    // A span of 50 over 3 days leaves every day under the span, yet the run ends with its normal
    // completion text.
    families::EMAChartIndicatorCalculation(*mf, 1, mf->CloseK, 50, line, 1, 1);
    const std::span<const double> h = families::emaHistogram(*mf);
    EXPECT_EQ(h[3], 0);
    EXPECT_EQ(shown.last(), "EMA Chart Indicator calculation, completed");
    // A span below 1 is reported with a beep and computes nothing.
    shown.clear();
    const uint64_t beeps = platform::beepCount();
    // A sentinel value, so that a buffer the call never wrote still shows it.
    std::fill(line.begin(), line.end(), -7.0);
    families::EMAChartIndicatorCalculation(*mf, 1, mf->CloseK, 0, line, 1, 1);
    EXPECT_EQ(line[2], -7.0);
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_TRUE(shown.contains("EMA time span must lie between 1 and 25001"));
    // Switch 0: nothing at all.
    shown.clear();
    families::EMAChartIndicatorCalculation(*mf, 0, mf->CloseK, 3, line, 1, 1);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(EmaFamily, DrawingSwitchesDrawOnlyAtOne) {
    setCloses({10, 12, 14, 10, 11, 13, 12, 15});
    mf->ScreenMain.cls();
    mf->ScreenIndicator2.cls();
    const QImage main = mf->ScreenMain.image();
    const QImage indicator = mf->ScreenIndicator2.image();
    // Switch 2 with both drawing switches at 2 computes but draws nothing: a screen changes only
    // at 1.
    families::EMAChartIndicatorCalculation(*mf, 2, mf->CloseK, 3, line, 2, 2);
    EXPECT_EQ(mf->ScreenMain.image(), main);
    EXPECT_EQ(mf->ScreenIndicator2.image(), indicator);
    // The last argument drives the second indicator screen and the one before it drives the main
    // screen.
    families::EMAChartIndicatorCalculation(*mf, 2, mf->CloseK, 3, line, 0, 1);
    EXPECT_EQ(mf->ScreenMain.image(), main);
    EXPECT_NE(mf->ScreenIndicator2.image(), indicator);
    families::EMAChartIndicatorCalculation(*mf, 2, mf->CloseK, 3, line, 1, 0);
    EXPECT_NE(mf->ScreenMain.image(), main);
}

// Days 1-10 at 10 (every average is 10), day 11 at 12: a crossing above; days 12-15 at 12 stay
// above the average rising towards 12; day 16 at 8: a crossing below; days 17-20 at 8.
std::vector<double> stepUpThenDown(int flatDays = 10) {
    // With the default 10 flat days the file has 20 days, the crossing above falls on day flatDays
    // + 1 and the crossing below on flatDays + 6.
    std::vector<double> c(static_cast<size_t>(flatDays), 10);
    c.insert(c.end(), 5, 12);
    c.insert(c.end(), 5, 8);
    return c;
}

TEST_F(EmaFamily, DispatchedSystemsSignalEveryCrossing) {
    setCloses(stepUpThenDown());
    mf->EMATimeSpan = 5;
    run("EMASTSLong1");
    EXPECT_EQ(opens(), std::vector<int>({11}));
    EXPECT_EQ(closes(), std::vector<int>({16}));
    // The execution mark falls on the day after the signal day.
    EXPECT_EQ(marked(mf->signalArrays.OpenLongBuyExecute), std::vector<int>({12}));
    // One header row plus one result row for the system just run.
    ASSERT_EQ(results().rows(), 2);
    EXPECT_EQ(cell(results(), 1, "SystemName"), "EMASTSLong1");
    run("EMALong4FTS6");
    EXPECT_EQ(opens(), std::vector<int>({11}));
    EXPECT_EQ(closes(), std::vector<int>({16}));
    // No position flag: a first crossing below writes a close mark before any open.
    std::vector<double> c(10, 10);
    c.insert(c.end(), {8, 8, 12});
    // Ten closes of 10, then 8, 8, 12: day 11 crosses below and day 13 crosses above.
    setCloses(c);
    run("EMALong4FTS6");
    EXPECT_EQ(closes(), std::vector<int>({11}));
    EXPECT_EQ(opens(), std::vector<int>({13}));
}

TEST_F(EmaFamily, SettingSpanInvertedRow) {
    setCloses(stepUpThenDown());
    mf->EMATimeSpan = 5;
    // The inverted row swaps the two sides: it opens on the crossing below (day 16) and closes on
    // the crossing above (day 11).
    run("EMASTSSettingSpanInverted");
    EXPECT_EQ(opens(), std::vector<int>({16}));
    EXPECT_EQ(closes(), std::vector<int>({11}));
}

TEST_F(EmaFamily, UndispatchedCrossingRows) {
    // The 13-day rows walk from day 14: up on 21, down on 26 after twenty flat days.
    setCloses(stepUpThenDown(20));
    for (const char* name : {"EMASTSSpan4", "EMASTSSpan13", "EMASTSSpan28"}) {
        run(name);
        // With 30 days and a first day of 29, the crossings on 21 and 26 fall before the row's
        // walk begins.
        const bool walked = std::string(name) != "EMASTSSpan28"; // 28 walks from 29: none
        EXPECT_EQ(opens(), walked ? std::vector<int>({21}) : std::vector<int>()) << name;
        EXPECT_EQ(closes(), walked ? std::vector<int>({26}) : std::vector<int>()) << name;
    }
    // Each inverted row opens on the crossing below and closes on the crossing above.
    for (const char* name : {"EMASTSSpan4Inverted", "EMASTSSpan6Inverted", "EMASTSSpan13Inverted"}) {
        run(name);
        EXPECT_EQ(opens(), std::vector<int>({26})) << name;
        EXPECT_EQ(closes(), std::vector<int>({21})) << name;
    }
}

TEST_F(EmaFamily, TwoAveragesFromDayEleven) {
    // Days 1-12 at 10, 13-19 at 12, 20-24 at 6: EMA(2) crosses above EMA(4) on 13 and below on 20.
    std::vector<double> c(12, 10);
    c.insert(c.end(), 7, 12);
    c.insert(c.end(), 5, 6);
    setCloses(c);
    run("EMASTSFast2Slow4");
    EXPECT_EQ(opens(), std::vector<int>({13}));
    EXPECT_EQ(closes(), std::vector<int>({20}));
    run("EMASTSFast2Slow4Inverted");
    EXPECT_EQ(opens(), std::vector<int>({20}));
    EXPECT_EQ(closes(), std::vector<int>({13}));
}

TEST_F(EmaFamily, PositionRowsWithStops) {
    struct Case {
        const char* name;
        double entryClose, nextClose;
        int exitDay;
    } cases[] = {
        // Up on 31 at 12, 12.3 is 2.5 % above: the 2 % profit stop on 32.
        {"EMASTSSpan28SPp2SLm2", 12, 12.3, 32},
        // Down on 31 at 8, 7.8 is 2.5 % under: the 2 % stop loss on 32.
        {"EMASTSSpan28InvertedSPp2SLm2", 8, 7.8, 32},
        // The same within 4 %: the inverted 4 % row holds to the crossing above on 33.
        {"EMASTSSpan28InvertedSPp4SLm4", 8, 7.8, 33},
    };
    // Thirty closes of 10, then the entry close on day 31, the next close on day 32, and 14 on day
    // 33, which crosses above.
    for (const Case& k : cases) {
        std::vector<double> c(30, 10);
        c.push_back(k.entryClose);
        c.push_back(k.nextClose);
        c.push_back(14);
        setCloses(c);
        run(k.name);
        EXPECT_EQ(opens(), std::vector<int>({31})) << k.name;
        EXPECT_EQ(closes(), std::vector<int>({k.exitDay})) << k.name;
    }
}

TEST_F(EmaFamily, FewerDaysThanTheSpanStillEvaluates) {
    setCloses({10, 11, 12, 13});
    run("EMALong4FTS6");
    EXPECT_TRUE(opens().empty());
    ASSERT_EQ(results().rows(), 2);
    // The trade count is written with a leading blank, and the row still appears with no trades.
    EXPECT_EQ(cell(results(), 1, "TradeCounter"), " 0");
}

TEST_F(EmaFamily, EntryRunsTheDispatchedRowsOnlyWhenSwitchedOn) {
    QStringList dispatched;
    int idle = 0;
    for (const EMATradingSystem& s : families::emaTradingSystems)
        s.dispatched ? void(dispatched << s.SystemName) : void(++idle);
    EXPECT_EQ(dispatched, QStringList({"EMASTSLong1", "EMALong4FTS6"}));
    // Twelve idle rows next to the two dispatched ones.
    EXPECT_EQ(idle, 12);

    setCloses(stepUpThenDown());
    mf->ExponentionellerMovingAverageChartIndicatorOnOff = 0;
    mf->EMAStaticTradingSystemOnOff = 0;
    mainframe::runFamily(*mf, "EMAMainControl");
    // With both switches off only the header row is left and no text is shown.
    EXPECT_EQ(results().rows(), 1);
    EXPECT_TRUE(shown.isEmpty());
    // A system switch of 2 still runs the dispatched rows, while the chart stays off and shows
    // none of its texts.
    mf->EMAStaticTradingSystemOnOff = 2;
    mainframe::runFamily(*mf, "EMAMainControl");
    EXPECT_EQ(systems(results()), QStringList({"EMASTSLong1", "EMALong4FTS6"}));
    EXPECT_FALSE(shown.contains("EMA Chart Indicator calculation ..."));
}

} // namespace
