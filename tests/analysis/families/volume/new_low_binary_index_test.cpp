#include "../momentum/momentum_fixture.h"
#include "analysis/control/main_control.h"
#include "analysis/families/volume/new_low_binary_index.h"
#include "kernel_versions.h"
#include <gtest/gtest.h>

namespace {

class NewLowBinaryIndex : public MomentumTest {
protected:
    std::vector<double> index = std::vector<double>(families::kSeriesSize);
    // The plain reading: the window's first day holds its highest price (earliest among equals) and
    // day i lies strictly below every earlier day of the window.
    static std::vector<double> reference(const std::vector<double>& p, int n, int span) {
        std::vector<double> out(size_t(n) + 1, 0.0);
        for (int i = 1 + span + 1; i <= n; ++i) {
            const int first = i - span + 1;
            bool firstIsHigh = true, newLow = true;
            for (int d = first + 1; d <= i; ++d)
                if (p[size_t(d)] > p[size_t(first)]) firstIsHigh = false;
            for (int d = first; d < i; ++d)
                if (p[size_t(d)] <= p[size_t(i)]) newLow = false;
            if (firstIsHigh && newLow) out[size_t(i)] = -1;
        }
        return out;
    }
    void compute(double span, int16_t draw = 0) {
        index.assign(index.size(), 0);
        families::NewLowBinaryIndexCalculation(*mf, 1, 1, mf->PeriodenCounter, span, mf->CloseK, draw, index);
    }
};

// Days are marked many side by side: with every version of the vector routines, on a whole number
// of such blocks and with days left over.
TEST_F(NewLowBinaryIndex, MarksAgreeWithThePlainReading) {
    test_support::withEveryKernelVersion([&] {
        for (int days : {120, 125}) {
            for (int span : {2, 3, 5, 10}) {
                SCOPED_TRACE(testing::Message() << "span " << span << ", " << days << " days");
                setCloses(wavyCloses(days));
                compute(span);
                const std::vector<double> want = reference(mf->CloseK, days, span);
                int marks = 0;
                for (int i = 0; i <= days; ++i) {
                    EXPECT_EQ(index[size_t(i)], want[size_t(i)]) << i;
                    marks += want[size_t(i)] != 0;
                }
                EXPECT_GT(marks, 0);
            }
        }
    });
}

TEST_F(NewLowBinaryIndex, WorkedCasesAndEdges) {
    // Window of 3 from day 5: day 5 (8, 7, 7) only equals the low of day 4; day 6 (7, 7, 6) falls
    // from a high shared by its first day; days 7 and 8 have their high inside the window.
    setCloses({5, 9, 8, 7, 7, 6, 10, 4});
    compute(3);
    EXPECT_EQ(std::vector<double>(index.begin(), index.begin() + 9),
              std::vector<double>({0, 0, 0, 0, 0, 0, -1, 0, 0}));
    // A first day that shares its highest price with a later day still counts.
    setCloses({1, 1, 9, 9, 8});
    compute(3);
    EXPECT_EQ(index[5], -1);
    // Span 1: every day from day 3 on is marked.
    setCloses(wavyCloses(12));
    compute(1);
    for (int i = 3; i <= 12; ++i)
        EXPECT_EQ(index[size_t(i)], -1) << i;
    EXPECT_EQ(index[2], 0);
    // Shorter than span + 2 days: nothing marked.
    setCloses({9, 8, 7, 6, 5});
    compute(4);
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(index[size_t(i)], 0);
    // Drawn: days 1..3 hold the scale marks.
    clearScreens();
    setCloses(wavyCloses(40));
    compute(3, 1);
    EXPECT_EQ(index[1], 0);
    EXPECT_EQ(index[2], 1);
    EXPECT_EQ(index[3], -1);
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    // A negative span is reported and computes nothing.
    shown.clear();
    compute(-2);
    EXPECT_TRUE(shown.last().contains("is not a usable time span"));
    EXPECT_TRUE(shown.first().startsWith("New Low Binary Index calculation"));
}

TEST_F(NewLowBinaryIndex, SystemBuysTheMarkAndSellsTheCrossingAboveTheAverage) {
    setCloses(wavyCloses(300));
    for (double cci : {20.0, 50.0}) {
        SCOPED_TRACE(cci);
        mf->CCITimeSpan = cci;
        const std::vector<double> idx = reference(mf->CloseK, 300, 10);
        std::vector<double> avg(301, 0.0);
        for (int x = 10; x <= 300; ++x) {
            double sum = 0;
            for (int d = x - 9; d <= x; ++d)
                sum += mf->CloseK[size_t(d)];
            avg[size_t(x)] = sum / 10;
        }
        const auto entry = [&](int i) { return idx[size_t(i)] == -1; };
        const auto exit = [&](int i) {
            return mf->CloseK[size_t(i)] > avg[size_t(i)] && mf->CloseK[size_t(i - 1)] <= avg[size_t(i - 1)];
        };
        const ReferenceMarks want = referenceWalk(mf->CloseK, int(cci) + 1, 300, entry, exit);
        runRow(families::newLowBinaryIndexTradingSystems, "NLBISTSLong1");
        EXPECT_EQ(opens(), want.opens);
        EXPECT_EQ(exits(), want.exits);
        ASSERT_FALSE(want.opens.empty());
        EXPECT_GT(want.opens.front(), int(cci));
    }
    EXPECT_TRUE(shown.contains("NLBISTSLong1 calculation ..."));
    EXPECT_EQ(shown.last(), "NLBISTSLong1 calculation, completed");
}

TEST_F(NewLowBinaryIndex, SwitchesOfTheEntry) {
    setCloses(wavyCloses(100));
    clearScreens();
    mainframe::runFamily(*mf, "NewLowBinaryIndexMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    // System on, chart off: nothing drawn, the system gets its row.
    mf->NewLowBinaryIndexSTSOnOff = 1;
    mainframe::runFamily(*mf, "NewLowBinaryIndexMainControl");
    EXPECT_EQ(systems(results()), QStringList({"NLBISTSLong1"}));
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    mf->NewLowBinaryIndexChartIndicatorOnOff = 1;
    mf->NewLowBinaryIndexSTSOnOff = 0;
    mainframe::runFamily(*mf, "NewLowBinaryIndexMainControl");
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    EXPECT_EQ(families::newLowBinaryIndexLine(*mf)[3], -1);
}

} // namespace
