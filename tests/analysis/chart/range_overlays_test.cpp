#include "analysis/chart/guide_lines.h"
#include "analysis/chart/range_overlays.h"
#include "analysis/run/series_routines.h"
#include "chart_fixture.h"
#include <random>

namespace {

// The lower trading range as the pairwise sweeps state it, to hold the faster form against.
LowerTradingRange pairwiseLowerTradingRange(const std::vector<double>& open, const std::vector<double>& low,
                                            int n) {
    LowerTradingRange r;
    r.Dip.assign(n + 1, 0.0);
    r.Count.assign(n + 1, 0);
    series::differenceInProcentArray(r.Dip, low, open, n);
    RoundArrayRange(1, n, r.Dip, 2);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (1.05 * r.Dip[i] <= r.Dip[j] && r.Dip[j] <= 0.95 * r.Dip[i]) ++r.Count[i];
    for (int i = 1; i <= n; ++i)
        if (r.Dip[i] != 0) r.MaxCount = std::max(r.MaxCount, r.Count[i]);
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (r.Dip[j] == r.Dip[i]) {
                r.Dip[j] = 0;
                r.Count[j] = 0;
            }
    double weights = 0, counts = 0;
    for (int i = 1; i <= n; ++i) {
        weights += std::abs(r.Count[i] * r.Dip[i]);
        counts += r.Count[i];
    }
    r.hasAverage = counts != 0;
    r.Average = r.hasAverage ? weights / counts : 0;
    return r;
}

class OverlayTest : public ChartTest {
protected:
    OverlayTest() {
        mf->ScreenMain.resize(240, 100);
        mf->ScreenMain.cls();
        mf->RightEdgeFreeSpace = 20;
        mf->ZeichnungsAbstand = 1;
        mf->TOPedgeFREEspace = 0;
        mf->LOWedgeFREEspace = 0;
    }
    const PictureBox& main() const { return mf->ScreenMain; }
};

// The sweep's figures for the days 1..n against the pairwise rule's, field by field.
void expectPairwiseFigures(const std::vector<double>& open, const std::vector<double>& low, int n) {
    LowerTradingRange fast;
    lowerTradingRange(open, low, n, fast);
    const LowerTradingRange slow = pairwiseLowerTradingRange(open, low, n);
    ASSERT_EQ(fast.Dip, slow.Dip);
    ASSERT_EQ(fast.Count, slow.Count);
    ASSERT_EQ(fast.MaxCount, slow.MaxCount);
    ASSERT_EQ(fast.hasAverage, slow.hasAverage);
    ASSERT_EQ(fast.Average, slow.Average);
}

TEST(LowerTradingRangeRule, CountsSimilarDipsAndAveragesTheDistinctOnes) {
    const std::vector<double> open = {0, 100, 100, 100, 100};
    const std::vector<double> low = {0, 98, 98, 97.5, 96};
    LowerTradingRange r;
    lowerTradingRange(open, low, 4, r);
    EXPECT_EQ(r.MaxCount, 2);
    EXPECT_EQ(r.Dip, (std::vector<double>{0, -2, 0, -2.5, -4})) << "the repeated -2 drops out";
    EXPECT_EQ(r.Count, (std::vector<int>{0, 2, 0, 1, 1}));
    EXPECT_TRUE(r.hasAverage);
    EXPECT_DOUBLE_EQ(r.Average, 2.625);
}

TEST(LowerTradingRangeRule, TheFastFormGivesThePairwiseNumbers) {
    std::mt19937 rng(11);
    for (int round = 0; round < 40; ++round) {
        const int n = 1 + static_cast<int>(rng() % 300);
        std::vector<double> open(n + 1, 0.0), low(n + 1, 0.0);
        const int spread = 1 + round % 12; // few distinct dips: many repeats and zeros
        for (int i = 1; i <= n; ++i) {
            open[i] = (round % 5 == 0 && i % 17 == 0) ? 0 : 100 + rng() % 7;
            low[i] = open[i] - static_cast<double>(rng() % (spread + 1)) * 0.37 + (rng() % 23 == 0 ? 0.5 : 0);
        }
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(expectPairwiseFigures(open, low, n));
    }
}

TEST(LowerTradingRangeRule, DipsOfEverySpreadGiveThePairwiseNumbers) {
    std::mt19937 rng(29);
    for (int round = 0; round < 30; ++round) {
        const int n = 1 + static_cast<int>(rng() % 400);
        std::vector<double> open(n + 1, 0.0), low(n + 1, 0.0);
        // From dips within a few hundredths of each other to dips spread over several hundred percent,
        // with unrounded opens so that one hundredth holds unequal dips.
        const double spread = std::pow(10.0, round % 6 - 2);
        for (int i = 1; i <= n; ++i) {
            open[i] = 50 + static_cast<double>(rng() % 1000) / 7;
            low[i] = open[i] * (1 - spread * static_cast<double>(rng() % 101) / 100);
            if (rng() % 13 == 0) low[i] = open[i];
        }
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(expectPairwiseFigures(open, low, n));
    }
}

TEST(LowerTradingRangeRule, ADipOfZeroBeforeOrAfterARepeatKeepsItsCountAsTheSweepLeavesIt) {
    struct Case {
        std::vector<double> low; // opens all 100
        std::vector<int> count;
    };
    const Case cases[] = {
        {{0, 100, 98, 98, 100}, {0, 2, 2, 0, 0}}, // the first dip of 0 keeps the count of all zeros
        {{0, 98, 98, 100, 100}, {0, 2, 0, 0, 0}}, // a dropped repeat before it takes its count away
        {{0, 101, 102, 100}, {0, 0, 0, 1}},       // dips above 0 count nothing
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.low.size()) - 1;
        const std::vector<double> open(c.low.size(), 100.0);
        LowerTradingRange r;
        lowerTradingRange(open, c.low, n, r);
        EXPECT_EQ(r.Count, c.count);
        EXPECT_EQ(r.Count, pairwiseLowerTradingRange(open, c.low, n).Count);
    }
}

TEST(LowerTradingRangeRule, InfiniteDipsCountAsThePairwiseSweepCountsThem) {
    // An open far below the low's distance makes the dip overflow to an infinity.
    const std::vector<double> open = {0, 100, 1e-307, 100, 1e-307, 1e-307, 1e-307, 100};
    const std::vector<double> low = {0, 98, -5, 101, -5, 7, 7, 98};
    const int n = static_cast<int>(open.size()) - 1;
    LowerTradingRange r;
    lowerTradingRange(open, low, n, r);
    const LowerTradingRange pairwise = pairwiseLowerTradingRange(open, low, n);
    EXPECT_EQ(r.Dip, pairwise.Dip);
    EXPECT_EQ(r.Count, pairwise.Count);
    EXPECT_EQ(r.Count[5], 2) << "both dips of +infinity";
    EXPECT_EQ(r.Count[2], 2) << "both dips of -infinity";
    EXPECT_EQ(r.MaxCount, pairwise.MaxCount);
    EXPECT_EQ(r.hasAverage, pairwise.hasAverage);
}

TEST_F(OverlayTest, LowerTradingRangeDrawsTheMostFrequentDipsInRedAndTheAverageInYellow) {
    // Last close 100, closes 90..110 over 5 bars: scale 90..110 on 100 rows, period i on column 40 i.
    setBars({{100, 100, 98, 90, 1},
             {100, 100, 98, 110, 1},
             {100, 100, 97.5, 100, 1},
             {100, 100, 96, 100, 1},
             {100, 100, 100, 100, 1}});
    mf->LowerActionRangeChartIndicatorOnOff = 1;
    QSignalSpy spy(mf, &frmZZMainframe::messageShown);
    LowerTradingRangeMainControl(*mf);
    // Dips -2, -2, -2.5, -4, 0: -2 is the most frequent (red at 98). The dropped repeat of -2 comes
    // before the dip of 0 and takes its count along, so the average is (2 x 2 + 2.5 + 4) / 4 = 2.625
    // (yellow at 97.375).
    const auto rowOf = [](double v) { return static_cast<int>(std::floor((110 - v) * 100 / 20)); };
    EXPECT_EQ(rowsOf(main(), 220, 12), std::vector<int>{rowOf(98)});
    EXPECT_EQ(rowsOf(main(), 220, 14), std::vector<int>{rowOf(97.375)});
    EXPECT_TRUE(rowsOf(main(), 199, 12).empty()) << "from the last period on";
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toString(), "Lower Trading Range calculation, completed");
}

TEST_F(OverlayTest, LowerTradingRangeWithoutDipsDrawsOnlyTheAverageAtTheLastClose) {
    setBars({{100, 101, 100, 95, 1}, {100, 101, 100, 105, 1}, {100, 101, 100, 100, 1}});
    LowerTradingRangeCalculation(*mf, 1);
    EXPECT_EQ(countOf(main(), 12), 0);
    EXPECT_EQ(rowsOf(main(), 220, 14), std::vector<int>{50})
        << "periods at 66.7 i, the last close in the middle";
}

TEST_F(OverlayTest, LowerTradingRangeSwitchedOffDoesNothing) {
    setBars({{100, 101, 90, 95, 1}, {100, 101, 90, 105, 1}});
    QSignalSpy spy(mf, &frmZZMainframe::messageShown);
    LowerTradingRangeCalculation(*mf, 0);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(blank(main()));
}

TEST(ZigZagRule, KeepsTheClosesWhereThePriceTurnedByThePercentage) {
    struct Case {
        std::vector<double> closes; // from period 1
        std::vector<double> points;
    };
    const Case cases[] = {
        {{100, 103, 106, 101, 95}, {100, 0, 106, 0, 95}},
        {{100, 106, 112}, {100, 0, 112}},      // a second move the same way extends the leg
        {{100, 104, 96, 104}, {100, 0, 0, 0}}, // no move reaches 5 percent
        {{0, 0, 50, 60}, {0, 0, 50, 60}},      // no move can be measured from 0
        {{100, 95, 100}, {100, 95, 100}},      // back up from 95 to 100 is 5.26 percent
        {{100, 95.5, 100}, {100, 0, 0}},       // 4.5 percent down counts as no move
    };
    for (const Case& c : cases) {
        std::vector<double> closes = {0};
        closes.insert(closes.end(), c.closes.begin(), c.closes.end());
        std::vector<double> points;
        zigZagPoints(closes, static_cast<int>(c.closes.size()), 5, points);
        EXPECT_EQ(std::vector<double>(points.begin() + 1, points.end()), c.points) << c.closes.size();
    }
}

TEST_F(OverlayTest, ZigZagRunsThroughTheClosesAndLeavesTheScreensScale) {
    setBars({{100, 100, 100, 100, 1},
             {103, 103, 103, 103, 1},
             {106, 106, 106, 106, 1},
             {101, 101, 101, 101, 1},
             {95, 95, 95, 95, 1}});
    mf->ZigZagOnOff = 1;
    mf->ZigZagProzentChangeValue = 5;
    mf->ZigZagLinieStaerke = 1;
    mf->ZeichnungsAbstand = 5;
    mf->TOPedgeFREEspace = 5;
    mf->LOWedgeFREEspace = 5;
    mf->ScreenMain.setScale(0, 0, 17, 3); // whatever the drawing before left
    ZigZagCalculation(*mf);
    EXPECT_DOUBLE_EQ(main().scaleWidth(), 17);
    EXPECT_DOUBLE_EQ(main().scaleHeight(), 3);
    EXPECT_DOUBLE_EQ(main().scaleTop(), 0);
    // The prices' scale: closes 95..106 with 5 percent free space, 111.3 at the top edge and 90.25
    // at the bottom; period i at column 40 i. The points are 100 (bar 1), 106 (bar 3), 95 (bar 5).
    const auto row = [](double v) {
        return static_cast<int>(std::floor((111.3 - v) * 100 / (111.3 - 90.25)));
    };
    EXPECT_EQ(colourAt(main(), 40, row(100)), 2);
    EXPECT_EQ(colourAt(main(), 120, row(106)), 2);
    EXPECT_EQ(colourAt(main(), 200, row(95)), 2);
    EXPECT_EQ(colourAt(main(), 160, row(100.5)), 2) << "halfway down from 106 to 95";

    mf->ScreenMain.cls();
    mf->ZigZagLinieStaerke = 3;
    ZigZagCalculation(*mf);
    EXPECT_EQ(main().drawWidth(), 1) << "the line width is restored";
    EXPECT_GT(countOf(main(), 2), 3 * 160) << "three pixels wide";

    mf->ScreenMain.cls();
    mf->ZigZagOnOff = 0;
    ZigZagCalculation(*mf);
    EXPECT_TRUE(blank(main()));
}

TEST(ChangeRatioAverageRule, FollowsTheClosesAtTheNetPaceOfTheSummedMoves) {
    // Closes 10, 12, 11, 13: net move over 2 periods 13 - 12 = 1, summed moves over the last 3
    // periods 2 + 1 + 2 = 5: ratio 0.2.
    const std::vector<double> closes = {0, 10, 12, 11, 13};
    std::vector<double> average;
    ASSERT_TRUE(changeRatioAverage(closes, 4, 2, 3, average));
    EXPECT_DOUBLE_EQ(average[1], 0);
    EXPECT_DOUBLE_EQ(average[2], 12 * 0.2);
    EXPECT_DOUBLE_EQ(average[3], (11 - average[2]) * 0.2 + average[2]);
    EXPECT_DOUBLE_EQ(average[4], (13 - average[3]) * 0.2 + average[3]);
    EXPECT_FALSE(changeRatioAverage(closes, 4, 2, 99, average)) << "a span before the first period";
    EXPECT_FALSE(changeRatioAverage(std::vector<double>{0, 5, 5, 5}, 3, 1, 2, average)) << "no move at all";
}

TEST_F(OverlayTest, ChangeRatioAverageIsDrawnOnlyWithItsDrawSwitch) {
    setBars({{10, 10, 10, 10, 1}, {12, 12, 12, 12, 1}, {11, 11, 11, 11, 1}, {13, 13, 13, 13, 1}});
    ChangeRatioAverageCalculation(*mf, 1, 2, 3, 0);
    EXPECT_TRUE(blank(main()));
    ChangeRatioAverageCalculation(*mf, 1, 2, 3, 1);
    // The average starts at 0, below the closes' scale: its end at period 4 (about 5.9) is off the
    // screen, but the line is drawn in the closes' scale without an error.
    EXPECT_TRUE(errorLines().isEmpty());
    EXPECT_DOUBLE_EQ(main().scaleHeight(), 3);
}

} // namespace
