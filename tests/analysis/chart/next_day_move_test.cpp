/*
 * Tests StandartDeviationNextDayMoveCalculation, which turns the largest percent rise (high over
 * open) and fall (open over low) on record into best and worst prices around the last close. It
 * also draws six projected lines in the chart's right free space and posts start and end messages.
 * The fixture gives a 360 x 100 main screen with 20 percent free space. bars(n) builds an
 * alternating series, and calculate() runs with both deviation factors at 3 and one value for all
 * six draw switches. Three helper routines are checked on small series, and the largest-move
 * search is compared with a plain loop under every kernel version.
 */
#include "analysis/chart/next_day_move.h"
#include "chart_fixture.h"
#include "kernel_versions.h"
#include <algorithm>
#include <random>

namespace {

class NextDayTest : public ChartTest {
protected:
    NextDayTest() {
        mf->ScreenMain.resize(360, 100);
        mf->ScreenMain.cls();
        mf->RightEdgeFreeSpace = 20;
        QObject::connect(mf, &frmZZMainframe::messageShown, [this](const QString& t) { shown << t; });
    }
    // n bars alternating between rises of 2 and falls of 1 from the open, last close 100.
    void bars(int n) {
        std::vector<Bar> b;
        for (int i = 1; i <= n; ++i)
            b.push_back(i % 2 ? Bar{100, 102, 100, 101, 1} : Bar{100, 100, 99, 100, 1});
        setBars(b);
    }
    void calculate(int onOff = 1, int draw = 1) {
        // Reset first, so a call that computes nothing leaves 0 behind.
        best = worst = 0;
        StandartDeviationNextDayMoveCalculation(*mf, onOff, mf->OpenK, mf->HighK, mf->LowK, 3, 3, best, worst,
                                                draw, draw, draw, draw, draw, draw);
    }
    void largestMovesOnEveryDay();
    double best = 0, worst = 0;
    QStringList shown;
};

TEST_F(NextDayTest, BestAndWorstPricesComeFromTheLargestMovesOnRecord) {
    bars(300);
    calculate();
    EXPECT_DOUBLE_EQ(best, 102) << "largest rise 2 percent from the last close 100";
    EXPECT_DOUBLE_EQ(worst, 99);
    EXPECT_EQ(shown, (QStringList{"Standart Deviation Next Day Move calculation ...",
                                  "Standart Deviation Next Day Move calculation, completed"}));
    EXPECT_TRUE(errorLines().isEmpty());
}

TEST_F(NextDayTest, TheOverlayStandsInTheFreeSpaceInItsColours) {
    bars(300);
    calculate();
    // 300 days with 20 percent free space: x = 360 at the right edge, one pixel per day.
    for (int colour : {11, 13, 3, 5, 10, 12})
        EXPECT_GT(countOf(mf->ScreenMain, colour), 0) << colour;
    // No overlay colour may appear on columns 0 to 299, where the 300 days stand.
    for (int x = 0; x < 300; ++x)
        for (int colour : {11, 13, 3, 5, 10, 12})
            ASSERT_TRUE(rowsOf(mf->ScreenMain, x, colour).empty()) << x;
    EXPECT_FALSE(rowsOf(mf->ScreenMain, 302, 11).empty() && rowsOf(mf->ScreenMain, 302, 13).empty())
        << "best and worst price at x = N + 2";
}

TEST_F(NextDayTest, SwitchesActAtOneOnlyAndTheOverlayAtAnythingButZero) {
    bars(300);
    // Switch 0 does nothing, not even posting messages.
    calculate(0);
    EXPECT_TRUE(shown.isEmpty());
    // With 2 the messages are still posted, but a draw switch of 2 paints nothing.
    calculate(2, 2);
    EXPECT_EQ(shown.size(), 2);
    EXPECT_TRUE(blank(mf->ScreenMain)) << "a draw switch of 2 draws nothing";
}

TEST_F(NextDayTest, OneDayLeavesTheDeviationsAtZeroAndTheProjectionFlat) {
    bars(1);
    calculate();
    EXPECT_TRUE(errorLines().isEmpty());
    // With one day the last close is 101 and the largest rise is 2 percent, so best = 101 / 100 x
    // 102 = 103.02.
    EXPECT_DOUBLE_EQ(best, 101 / 100.0 * 102);
}

TEST_F(NextDayTest, AProjectionPastTheLastSeriesDayStopsThereAndIsReported) {
    bars(22000); // the right edge lies at day 26,400
    mf->ScreenMain.resize(1000, 100);
    mf->ScreenMain.cls();
    platform::resetBeepCount();
    calculate();
    // Running past the end is logged with the file path and beeps, but the lines up to that point
    // are drawn.
    EXPECT_EQ(
        errorLines(),
        QStringList{"Error in Sub 'StandartDeviationNextDayMoveCalculation' with File : /data/SYM.csv"});
    EXPECT_GE(platform::beepCount(), 1u);
    EXPECT_GT(countOf(mf->ScreenMain, 10), 0) << "drawn up to day 25000";
}

TEST_F(NextDayTest, TheProjectionWidensByTheHarmonicSeries) {
    bars(300);
    double best2 = 0, worst2 = 0;
    // Only the fifth draw switch is on, so only the colour 10 line is drawn, with both factors at
    // 0.1.
    StandartDeviationNextDayMoveCalculation(*mf, 1, mf->OpenK, mf->HighK, mf->LowK, 0.1, 0.1, best2, worst2,
                                            0, 0, 0, 0, 1, 0);
    // The k-th day after the last lies U x (1 + 1/2 + ... + 1/k) above the last close 100, with
    // U = 0.1 x the sample deviation of the rises 2, 0, 2, 0, ...
    const double deviation = std::sqrt((150 * 4.0 - 300.0 * 300.0 / 300) / 299);
    const auto harmonic = [](int k) {
        double h = 0;
        for (int i = 1; i <= k; ++i)
            h += 1.0 / i;
        return h;
    };
    EXPECT_NEAR(harmonic(60), 4.6799, 1e-4) << "300 days: 60 projected days up to the right edge at 360";
    // Day 359 on column 359; the closes' scale with 5 percent free space runs from 95 to 106.05.
    const double value = 100 + 0.1 * deviation * harmonic(59);
    // Row = floor((106.05 - value) x 100 / 11.05). The check allows one row of rounding either
    // way.
    const int row = static_cast<int>(std::floor((106.05 - value) * 100 / (106.05 - 95)));
    const std::vector<int> rows = rowsOf(mf->ScreenMain, 359, 10);
    ASSERT_FALSE(rows.empty());
    EXPECT_NEAR(rows.front(), row, 1);
    EXPECT_EQ(countOf(mf->ScreenMain, 12), 0) << "the projected low is switched off";
}

TEST_F(NextDayTest, UncalledRoutinesComputeTheirLinesAndTouches) {
    bars(30);
    std::vector<double> s(31, 100.0), upper(31, 0.0), lower(31, 0.0);
    mf->ChannelLinienStaerke = 2;
    // With s at 100 everywhere, the channel lands at 102 above and 98 below on day 5, drawn at
    // line width 2.
    DrawOffsetChannelLines(*mf, 10, s, 4, 50, -4, 0, upper, lower);
    EXPECT_DOUBLE_EQ(upper[5], 102);
    EXPECT_DOUBLE_EQ(lower[5], 98);
    EXPECT_EQ(mf->ScreenMain.drawWidth(), 1) << "the line width is restored";

    bool lowerTouched = true, upperTouched = true;
    std::vector<double> q(31, 100.0), r(31, 100.0), t(31, 100.0);
    // A flat series at 100 touches neither channel line, so both flags are cleared.
    ChannelLineTouchTest(*mf, lowerTouched, upperTouched, s, 4, -4, 50, 3, q, r, t);
    EXPECT_FALSE(lowerTouched);
    EXPECT_FALSE(upperTouched);
    r[28] = 98; // three days before the last: within the last C + 1 = 4 days
    t[30] = 102;
    ChannelLineTouchTest(*mf, lowerTouched, upperTouched, s, 4, -4, 50, 3, q, r, t);
    EXPECT_TRUE(lowerTouched);
    EXPECT_TRUE(upperTouched);

    std::vector<Bar> rising;
    for (int i = 1; i <= 30; ++i)
        rising.push_back({1.0 * i, 1.0 * i, 1.0 * i, 1.0 * i, 1});
    setBars(rising);
    // With highs 1..30, the last day gets no mark, day 29 keeps its high, and early marks are
    // cleared again by later windows.
    const std::vector<double>& marks = MarkWindowHighs(*mf);
    EXPECT_DOUBLE_EQ(marks[30], 0) << "no window reaches the last day";
    EXPECT_DOUBLE_EQ(marks[29], 29) << "the newest high of the last window";
    EXPECT_DOUBLE_EQ(marks[8], 0) << "cleared by the later windows";
}

// The largest rise and fall over files of every length, whichever day holds them (the last one,
// one within the last few, the first), and days opened at 0 counted as no move at all: in the
// vector form (four days at a time) and the plain loop alike.
TEST_F(NextDayTest, LargestMovesAreFoundOnEveryDayAndDaysOpenedAtZeroDoNotCount) {
    test_support::withEveryKernelVersion([this] { largestMovesOnEveryDay(); });
}

void NextDayTest::largestMovesOnEveryDay() {
    // A fixed seed makes every run draw the same random files.
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> price(50, 150), move(0, 4);
    // Lengths just around multiples of four exercise the leftover days of the four-at-a-time form;
    // 2500 and 2503 add long runs.
    for (const int n : {1, 2, 3, 4, 5, 7, 8, 9, 17, 2500, 2503}) {
        // The peak is placed on the last day, two days before it, and on the first day.
        for (const int peak : {n, std::max(1, n - 2), 1}) {
            std::vector<Bar> b;
            for (int i = 1; i <= n; ++i) {
                // Every eleventh day from day 3 opens at 0 unless it is the peak. Its high is
                // raised by 1000, so counting that day would win by far.
                const double open = i % 11 == 3 && i != peak ? 0.0 : price(rng);
                b.push_back({open, open + move(rng) + (i % 11 == 3 ? 1000 : 0),
                             std::max(0.0, open - move(rng)), open, 1});
            }
            // The peak day gets a 30 percent rise and a 20 percent fall, larger than any random
            // move of at most 4 on an open of 50 or more.
            b[static_cast<size_t>(peak - 1)].high = b[static_cast<size_t>(peak - 1)].open * 1.3;
            b[static_cast<size_t>(peak - 1)].low = b[static_cast<size_t>(peak - 1)].open * 0.8;
            setBars(b);
            double rise = 0, fall = 0;
            // The reference skips days opened at 0, as the calculation must.
            for (const Bar& bar : b) {
                if (bar.open == 0) continue;
                rise = std::max(rise, (bar.high - bar.open) / (bar.open / 100));
                fall = std::max(fall, (bar.open - bar.low) / (bar.open / 100));
            }
            calculate(1, 0);
            const double lastClose = b.back().close;
            // The check uses exact equality, so the reference must compute its result in the same
            // order as the routine does.
            EXPECT_EQ(best, lastClose / 100 * (rise + 100)) << n << " " << peak;
            EXPECT_EQ(worst, lastClose / 100 * (100 - fall)) << n << " " << peak;
        }
    }
}

} // namespace
