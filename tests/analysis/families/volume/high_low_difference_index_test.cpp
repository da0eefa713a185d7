#include "analysis/control/main_control.h"
#include "analysis/families/volume/high_low_difference_index.h"
#include "index_studies_fixture.h"
#include "kernel_versions.h"
#include <gtest/gtest.h>

namespace {

class HighLowDifferenceIndex : public IndexStudiesTest {
protected:
    void SetUp() override {
        mf->HighKToLowKDifferenceChartIndicatorOnOff = 1;
        mf->DrawStaticTradingSignalsOnOff = 0;
        mf->WritePoolLogOnOff = 1;
    }
    // The index by a plain loop.
    std::vector<double> referenceIndex(int n) const {
        std::vector<double> out(size_t(n) + 1, 0.0);
        for (int x = 1; x <= n; ++x)
            out[size_t(x)] = (mf->HighK[size_t(x)] - mf->LowK[size_t(x)]) / (mf->CloseK[size_t(x)] / 100);
        return out;
    }
    // Bars whose ranges widen and narrow in waves, so that the smoothed average turns now and then.
    static std::vector<Bar> breathingBars(int days) {
        std::vector<Bar> bars;
        for (int i = 1; i <= days; ++i) {
            const double close = 50 + 5 * std::sin(i / 9.0) + 0.02 * i;
            const double half = 0.6 + 0.5 * std::sin(i / 4.0) + 0.2 * std::sin(i * 1.7);
            bars.push_back({close - 0.1, close + half, close - half, close});
        }
        return bars;
    }
};

TEST_F(HighLowDifferenceIndex, WorkedIndexAverageAndSmoothedLine) {
    // (high - low) / (close / 100), worked by hand.
    setBars({{10, 11, 9, 10},
             {20, 20, 20, 20},
             {4, 5, 3, 4},
             {8, 8.5, 7.5, 8},
             {25, 26, 24, 25},
             {2, 2.5, 2, 2}});
    const double handIndex[] = {0, 20, 0, 50, 12.5, 8, 25};
    families::HighKToLowKDifferenceChartIndicator(*mf);
    const std::span<const double> index = families::highKToLowKDifferenceIndex(*mf);
    for (int d = 0; d <= 6; ++d)
        EXPECT_EQ(index[size_t(d)], handIndex[d]) << d;
    // With the default span 10 the six days give no average and no smoothed value.
    for (int d = 0; d <= 6; ++d) {
        EXPECT_EQ(families::hldiMaw(*mf)[size_t(d)], 0) << d;
        EXPECT_EQ(families::hldiMawSmoothed(*mf)[size_t(d)], 0) << d;
    }
    EXPECT_TRUE(blank(mf->ScreenIndicator));   // the lines start after the data
    EXPECT_FALSE(blank(mf->ScreenIndicator2)); // the histogram does not

    // A longer history with span 4: the average and its smoothing from day 4 on.
    setBars(breathingBars(40));
    mf->HighKToLowKDifferenceMAWTimeSpan = 4;
    clearScreens();
    shown.clear();
    mainframe::runFamily(*mf, "HighKToLowKDifferenceMainControl");
    const std::vector<double> i40 = referenceIndex(40);
    const std::vector<double> average = referenceWma(i40, 40, 4);
    const std::vector<double> smoothed = referenceSmooth(average, 4, 40);
    for (int d = 1; d <= 40; ++d) {
        EXPECT_EQ(families::highKToLowKDifferenceIndex(*mf)[size_t(d)], i40[size_t(d)]) << d;
        EXPECT_EQ(families::hldiMaw(*mf)[size_t(d)], average[size_t(d)]) << d;
        EXPECT_EQ(families::hldiMawSmoothed(*mf)[size_t(d)], smoothed[size_t(d)]) << d;
    }
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    EXPECT_EQ(shown.first(), "HighK to LowK Difference Index calculation ...");
    EXPECT_EQ(shown.last(), "HighK to LowK Difference Index calculation, completed");
}

TEST_F(HighLowDifferenceIndex, LinesFollowTheirSwitchesTheHistogramAlwaysDraws) {
    setBars(breathingBars(40));
    struct Case {
        int16_t drawAverage, drawSmoothed;
        bool lines;
    };
    for (const Case c :
         {Case{1, 1, true}, Case{1, 0, true}, Case{0, 1, true}, Case{0, 0, false}, Case{2, 2, false}}) {
        clearScreens();
        mf->DrawHLDIMAWOnOff = c.drawAverage;
        mf->DrawHLDIMAWSSOnOff = c.drawSmoothed;
        families::HighKToLowKDifferenceChartIndicator(*mf);
        EXPECT_EQ(!blank(mf->ScreenIndicator), c.lines) << c.drawAverage << c.drawSmoothed;
        EXPECT_FALSE(blank(mf->ScreenIndicator2));
    }
    // Chart switch and system switch off: the entry computes and draws nothing.
    clearScreens();
    shown.clear();
    mf->HighKToLowKDifferenceChartIndicatorOnOff = 0;
    mf->HighKToLowKDifferenceSTSOnOff = 0;
    mainframe::runFamily(*mf, "HighKToLowKDifferenceMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenIndicator2));
    EXPECT_EQ(pool().rows(), 1);
}

TEST_F(HighLowDifferenceIndex, UnusableSpanComputesNothing) {
    setBars(breathingBars(40));
    for (double span : {2.0, -1.0, 2.4}) {
        clearScreens();
        shown.clear();
        mf->HighKToLowKDifferenceMAWTimeSpan = span;
        families::HighKToLowKDifferenceChartIndicator(*mf);
        ASSERT_EQ(shown.size(), 1) << span;
        EXPECT_EQ(shown.first(),
                  "HighK to LowK Difference Index calculation: HighKToLowKDifferenceMAWTimeSpan" +
                      vb::str(span) + " is not a usable time span");
        EXPECT_TRUE(blank(mf->ScreenIndicator2)) << span;
    }
    mf->HighKToLowKDifferenceMAWTimeSpan = 3; // the smallest span the smoothing can start at
    families::HighKToLowKDifferenceChartIndicator(*mf);
    EXPECT_EQ(shown.last(), "HighK to LowK Difference Index calculation, completed");
    EXPECT_EQ(beeps(), 3u);
}

// A close of 0 leaves only its own day without an index; the study, its lines and its system go on
// over the file.
TEST_F(HighLowDifferenceIndex, ZeroCloseSkipsOnlyItsDay) {
    // Several days are divided at once and a few are left over at the end: a close of 0 among the
    // first, and one among the last, with every version of the vector routines.
    setBars(breathingBars(302));
    for (int zeroDay : {17, 301}) {
        SCOPED_TRACE(zeroDay);
        const double kept = mf->CloseK[size_t(zeroDay)];
        mf->CloseK[size_t(zeroDay)] = 0;
        test_support::withEveryKernelVersion([&] {
            families::HighKToLowKDifferenceChartIndicator(*mf);
            std::vector<double> index = referenceIndex(302);
            index[size_t(zeroDay)] = 0;
            for (int d = 1; d <= 302; ++d)
                ASSERT_EQ(families::highKToLowKDifferenceIndex(*mf)[size_t(d)], index[size_t(d)]) << d;
        });
        mf->CloseK[size_t(zeroDay)] = kept;
    }
    setBars(breathingBars(300));
    mf->CloseK[17] = 0;
    mf->HighKToLowKDifferenceSTSOnOff = 1;
    mainframe::runFamily(*mf, "HighKToLowKDifferenceMainControl");
    std::vector<double> index = referenceIndex(300);
    index[17] = 0;
    for (int d = 1; d <= 300; ++d)
        EXPECT_EQ(families::highKToLowKDifferenceIndex(*mf)[size_t(d)], index[size_t(d)]) << d;
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    EXPECT_FALSE(blank(mf->ScreenIndicator2));
    EXPECT_TRUE(shown.contains("HighK to LowK Difference Index calculation, completed"));

    const std::vector<double> S = referenceSmooth(referenceWma(index, 300, 15), 15, 300);
    const ReferenceMarks want = referenceWalk(
        mf->CloseK, 31, 300,
        [&](int x) { return S[size_t(x)] > S[size_t(x - 1)] && S[size_t(x - 1)] > S[size_t(x - 2)]; },
        [&](int x) { return S[size_t(x)] <= S[size_t(x - 1)] && S[size_t(x - 1)] <= S[size_t(x - 2)]; },
        {{true, 4.5}, {false, -1.5}});
    ASSERT_GT(want.opens.size(), 3u);
    EXPECT_EQ(opens(), want.opens);
    EXPECT_EQ(exits(), want.exits);
    EXPECT_GT(cell(pool(), 1, "TradeCounter").trimmed().toInt(), 0);
}

TEST_F(HighLowDifferenceIndex, Long2TradesTheTurnsOfTheSmoothedAverage) {
    setBars(breathingBars(300));
    mf->HighKToLowKDifferenceChartIndicatorOnOff = 0;
    mf->HighKToLowKDifferenceSTSOnOff = 1;
    mainframe::runFamily(*mf, "HighKToLowKDifferenceMainControl");

    const std::vector<double> S = referenceSmooth(referenceWma(referenceIndex(300), 300, 15), 15, 300);
    const ReferenceMarks want = referenceWalk(
        mf->CloseK, 31, 300,
        [&](int x) { return S[size_t(x)] > S[size_t(x - 1)] && S[size_t(x - 1)] > S[size_t(x - 2)]; },
        [&](int x) { return S[size_t(x)] <= S[size_t(x - 1)] && S[size_t(x - 1)] <= S[size_t(x - 2)]; },
        {{true, 4.5}, {false, -1.5}});
    ASSERT_GT(want.opens.size(), 3u);
    EXPECT_EQ(opens(), want.opens);
    EXPECT_EQ(exits(), want.exits);
    EXPECT_EQ(systems(pool()), QStringList({"HLDISTSLong2"}));
    // The system's calculation draws the histogram, not the lines, with the chart switch off.
    EXPECT_FALSE(blank(mf->ScreenIndicator2));
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    EXPECT_TRUE(shown.contains("HLDISTSLong2 calculation, completed"));
}

TEST_F(HighLowDifferenceIndex, StopsAndShortHistories) {
    // A steady widening of the ranges keeps the smoothed average rising: one entry at day 31, then
    // the closes decide: a rise above 4.5 % closes it by the profit stop, a fall below -1.5 % by the
    // stop loss; at exactly 4.5 % nothing closes.
    struct Case {
        double closeAfterEntry;
        std::vector<int> exits;
    };
    for (const Case& c : {Case{104.6, {32}}, Case{98.4, {32}}, Case{104.5, {}}, Case{98.5, {}}}) {
        std::vector<Bar> bars;
        for (int i = 1; i <= 32; ++i) {
            const double close = i <= 31 ? 100 : c.closeAfterEntry;
            const double half = 0.1 * i * i;
            bars.push_back({close, close + half, close - half, close});
        }
        setBars(bars);
        mf->signalArrays.clear();
        evaluation::runDispatchedSystems(*mf, families::hldiTradingSystems);
        EXPECT_EQ(opens(), std::vector<int>({31})) << c.closeAfterEntry;
        EXPECT_EQ(exits(), c.exits) << c.closeAfterEntry;
    }
    // Thirty days: no mark, and the system still gets its row.
    setBars(breathingBars(30));
    pool().setRows(1);
    evaluation::runDispatchedSystems(*mf, families::hldiTradingSystems);
    EXPECT_TRUE(opens().empty());
    EXPECT_EQ(systems(pool()), QStringList({"HLDISTSLong2"}));
    // The switch off: nothing runs.
    mf->HighKToLowKDifferenceSTSOnOff = 0;
    pool().setRows(1);
    mainframe::runFamilySystems(*mf, "HighKToLowKDifferenceMainControl");
    EXPECT_EQ(pool().rows(), 1);
}

TEST_F(HighLowDifferenceIndex, SpareSystemAndFiveFallingClosesRunOnlyWhenCalled) {
    const families::HLDITradingSystem* spare =
        evaluation::findSystem(families::hldiTradingSystems, "HLDISTSSpare1");
    ASSERT_NE(spare, nullptr);
    EXPECT_FALSE(spare->dispatched);
    setBars(breathingBars(300));
    runRow(families::hldiTradingSystems, "HLDISTSSpare1");
    const std::vector<double> W = referenceWma(mf->CloseK, 300, 10);
    const std::vector<double> A = referenceWma(referenceIndex(300), 300, 10);
    const std::vector<double> S = referenceSmooth(A, 10, 300);
    const ReferenceMarks want = referenceWalk(
        mf->CloseK, 31, 300,
        [&](int x) { return A[size_t(x)] > S[size_t(x)] && mf->CloseK[size_t(x)] > W[size_t(x)]; },
        [&](int x) { return A[size_t(x)] <= S[size_t(x)]; }, {{true, 4.5}, {false, -1.5}});
    ASSERT_FALSE(want.opens.empty());
    EXPECT_EQ(opens(), want.opens);
    EXPECT_EQ(exits(), want.exits);
    EXPECT_EQ(systems(pool()), QStringList({"HLDISTSSpare1"}));

    // Five falling closes in a row end on days 6, 7 and 8 (day 5 compares with day 0); day 4 is never
    // computed; days 1 to 3 hold the scale points.
    setCloses({20, 19, 18, 17, 16, 15, 14, 13, 14, 13});
    clearScreens();
    families::FiveFallingClosesIndicator(*mf);
    const double want5[] = {0, 0, 2, 1, 0, 1, 2, 2, 2, 1, 1};
    for (int d = 0; d <= 10; ++d)
        EXPECT_EQ(families::fiveFallingClosesLine(*mf)[size_t(d)], want5[d]) << d;
    EXPECT_FALSE(blank(mf->ScreenIndicator));
}

} // namespace
