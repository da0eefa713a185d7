/*
 * Checks the trend score. For each day it adds +1 or -1 for every close, in a window of T + 1
 * earlier closes shifted back B days, that lies below or above that day's close. It then rescales
 * all counts to percent of the highest positive count. The tests compare TrendScoreCalculation and
 * the long system with plain reference loops, check the windows that are refused, and run the
 * family entry and the random search through the fixture's closes, signal arrays and result grid.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/trend/trend_score.h"
#include "analysis/run/run_scope.h"
#include "family_fixture.h"
#include "platform/system.h"
#include <cmath>
#include <gtest/gtest.h>

using families::TrendScoreParameters;

namespace {

// The score as a plain loop, rescaled to percent of its highest bar.
std::vector<double> plainScore(const std::vector<double>& c, int T, int B, int n) {
    // Days are 1-based, so index 0 stays 0. The first day with a full window is T + B + 1, whose
    // oldest compared close (j = T) is day 1.
    std::vector<double> s(25001, 0.0);
    for (int t = T + B + 1; t <= n; ++t)
        for (int j = 0; j <= T; ++j) {
            const int k = t - B - j;
            s[t] += c[t] > c[k] ? 1 : c[t] < c[k] ? -1 : 0;
        }
    // The highest count is taken over days 1 to n and floored at 0. When no count is positive, the
    // raw counts come back unscaled. Negative counts are divided by the same factor as positive
    // ones.
    const double hi = std::max(0.0, *std::max_element(s.begin() + 1, s.begin() + n + 1));
    if (hi > 0)
        for (int t = 1; t <= n; ++t)
            s[t] = s[t] / (hi / 100);
    return s;
}

// Rounding to tenths makes equal closes possible, so some comparisons count 0. The two sines turn
// the closes both ways and the small drift adds a slow rise.
std::vector<double> wavyTenths(int n) {
    std::vector<double> c;
    for (int i = 0; i < n; ++i)
        c.push_back(std::round((30 + 5 * std::sin(i / 6.0) + 2 * std::sin(i / 1.8) + 0.02 * i) * 10) / 10);
    return c;
}

class TrendScore : public FamilyTest {
protected:
    std::vector<double> s = std::vector<double>(25001, 0.0);
    bool calc(double T, double B) {
        std::fill(s.begin(), s.end(), 0.0);
        // The buffer is zeroed before each call, so days the calculation does not write read as 0,
        // as they do in the reference.
        return families::TrendScoreCalculation(*mf, 1, T, B, mf->CloseK, s, 0, 0, 0, 0, 0, 0, 0);
    }
    std::vector<int> opens() const { return marked(mf->signalArrays.OpenLongBuySignal); }
    std::vector<int> exits() const { return marked(mf->signalArrays.CloseLongSellSignal); }
};

TEST_F(TrendScore, WorkedCases) {
    // Rising closes, back shift 2: every earlier close lies below, the count is T + 1 = 4 from day 6.
    setCloses({1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(calc(3, 2));
    EXPECT_EQ(std::vector<double>(s.begin(), s.begin() + 9),
              (std::vector<double>{0, 0, 0, 0, 0, 0, 100, 100, 100}));
    // Back shift 0: the day itself is in the window and counts 0, so the top count is T.
    ASSERT_TRUE(calc(3, 0));
    EXPECT_EQ(s[4], 100);
    // By hand, T = 2, B = 1: day 4 (close 5) against days 3, 2, 1 (5, 7, 3): 0 - 1 + 1 = 0; day 5
    // (close 6) against 5, 5, 7: +1 +1 -1 = 1; day 6 (close 2) against 6, 5, 5: -3. Highest 1.
    setCloses({3, 7, 5, 5, 6, 2});
    ASSERT_TRUE(calc(2, 1));
    EXPECT_EQ(std::vector<double>(s.begin() + 1, s.begin() + 7),
              (std::vector<double>{0, 0, 0, 0, 100, -300}));
    // A plain loop over a longer history, several windows.
    const auto c = wavyTenths(300);
    setCloses(c);
    std::vector<double> k(mf->CloseK.begin(), mf->CloseK.end());
    // The windows include B = 0, where the day counts against itself, and T = 0, a single
    // comparison whose scores can only be -100, 0 or 100.
    for (auto [T, B] : {std::pair{10, 10}, {24, 2}, {5, 0}, {0, 3}}) {
        ASSERT_TRUE(calc(T, B));
        const auto ref = plainScore(k, T, B, 300);
        for (int t = 0; t <= 300; ++t)
            ASSERT_EQ(s[t], ref[t]) << T << "/" << B << " day " << t;
    }
}

TEST_F(TrendScore, NoPositiveCountAndUnusableWindows) {
    // Falling closes: no count above 0, the counts stay as they are and nothing is drawn.
    setCloses({9, 8, 7, 6, 5});
    ASSERT_TRUE(calc(1, 1));
    // Day 4 (close 6) against days 3 and 2 (closes 7 and 8) counts -1 - 1 = -2.
    EXPECT_EQ(s[4], -2);
    // Too short for any count.
    ASSERT_TRUE(calc(10, 10));
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](double v) { return v == 0; }));
    // Negative or fractional spans, and a time span of 30000, which is beyond the 25001-entry
    // arrays, are each refused with false and exactly one beep.
    for (auto [T, B] : {std::pair{-1.0, 2.0}, {2.0, -1.0}, {2.5, 1.0}, {1.0, 0.5}, {30000.0, 0.0}}) {
        const uint64_t beeps = platform::beepCount();
        EXPECT_FALSE(calc(T, B)) << T << " " << B;
        EXPECT_EQ(platform::beepCount(), beeps + 1);
    }
}

TEST_F(TrendScore, SystemNameAndTrades) {
    const auto& row = families::trendScoreTradingSystems[0];
    EXPECT_EQ(
        families::trendScoreSystemName(row.SystemName, row.parameters),
        "TrendScoreSTSLong1TSTimeSpan= 24;TSBackShift= 2;TSBuyLevel= 25;TSSellLevel= 96;ProfitStopOnOff= 1;"
        "ProfitStop= 2.4;StopLossOnOff= 0;StopLoss= 0;");
    const auto c = wavyTenths(400);
    setCloses(c);
    std::vector<double> k(mf->CloseK.begin(), mf->CloseK.end());
    // The cases are the table's own parameters and two hand-made sets: one with only a stop loss
    // of -1.5 %, one with both stops and back shift 0. The field order follows the name: time
    // span, back shift, buy level, sell level, then the profit stop and stop loss switches and
    // values.
    for (const TrendScoreParameters& p : {row.parameters, TrendScoreParameters{10, 10, 40, 60, 0, 0, 1, -1.5},
                                          TrendScoreParameters{5, 0, 10, 90, 1, 1.5, 1, -2}}) {
        const auto sc = plainScore(k, int(p.TimeSpan), int(p.BackShift), 400);
        std::vector<int> o, x;
        bool held = false;
        double e = 0;
        // Reference rules: enter on the day the score crosses above the buy level, taking that
        // close as the entry price. Leave when the score falls to or below the sell level from
        // above, or when the percent gain since entry passes the profit stop or drops under the
        // stop loss.
        for (int t = int(p.TimeSpan + p.BackShift) + 1; t <= 400; ++t) {
            if (!held && sc[t] > p.BuyLevel && sc[t - 1] <= p.BuyLevel) o.push_back(t), held = true, e = k[t];
            if (held && sc[t] <= p.SellLevel && sc[t - 1] > p.SellLevel) x.push_back(t), held = false;
            const double gain = (k[t] - e) / (e / 100);
            if (held && p.ProfitStopOnOff && gain > p.ProfitStop) x.push_back(t), held = false;
            if (held && p.StopLossOnOff && gain < p.StopLoss) x.push_back(t), held = false;
        }
        // Cleared so that first() is this run's start message and not an earlier one.
        shown.clear();
        families::TrendScoreSTSLong1(*mf, "Base", p);
        // Keeps the comparison from passing trivially on a case in which no trade opens.
        EXPECT_FALSE(o.empty());
        EXPECT_EQ(opens(), o);
        EXPECT_EQ(exits(), x);
        const QString name = families::trendScoreSystemName("Base", p);
        EXPECT_EQ(shown.first(), "Base calculation ...");
        EXPECT_EQ(shown.last(), name + " calculation, completed");
        EXPECT_EQ(systems(results()).last(), name);
    }
}

TEST_F(TrendScore, EntryDrawsAndTradesAndTheSearchIsBounded) {
    setCloses(wavyTenths(200));
    mf->ScreenIndicator.cls();
    const QImage blank = mf->ScreenIndicator.image();
    families::TrendScoreChartIndicator(*mf);
    EXPECT_NE(mf->ScreenIndicator.image(), blank);
    mainframe::runFamily(*mf, "TrendScoreMainControl");
    for (int t = 1; t <= 20; ++t)
        EXPECT_EQ(families::trendScoreChartSeries(*mf)[t], 0) << t;
    EXPECT_EQ(systems(results()),
              QStringList{families::trendScoreSystemName("TrendScoreSTSLong1",
                                                         families::trendScoreTradingSystems[0].parameters)});
    // Only the header row stays, so the rows counted next come from the search alone.
    results().setRows(1);

    // Four trials add four rows. Each is named with the given prefix followed by its parameter
    // list, ending in a semicolon.
    families::TrendScoreRandomSearch(*mf, "TSSearch", 4);
    const QStringList rows = systems(results());
    EXPECT_EQ(rows.size(), 4);
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_TRUE(rows[i].startsWith("TSSearchTSTimeSpan=")) << rows[i].toStdString();
        EXPECT_TRUE(rows[i].endsWith(";")) << rows[i].toStdString();
    }
    EXPECT_EQ(mf->valueLabel(ValueLabel::IndicatorValue3).text, "Anzahl Versuche :  4");
    EXPECT_TRUE(mf->valueLabel(ValueLabel::IndicatorValue3).visible);
    // Stop pressed in the run that searches ends it before a trial.
    {
        // Inside a run scope a pending Stop is honoured: the search adds no row and the count
        // stays 4.
        const mainframe::RunScope run(*mf);
        mf->StopProcessFlag = -1;
        families::TrendScoreRandomSearch(*mf, "TSSearch", 4);
        EXPECT_EQ(systems(results()).size(), 4);
    }
    // A search on its own clears a Stop left from before, and clears the flag when it ends.
    mf->StopProcessFlag = -1;
    families::TrendScoreRandomSearch(*mf, "TSSearch", 2);
    EXPECT_EQ(systems(results()).size(), 6);
    EXPECT_EQ(mf->StopProcessFlag, 0);
}

} // namespace
