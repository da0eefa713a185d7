/*
 * Tests the signal-combination search. It covers the grid of 2200 Sq, Fl, Sl combinations, the
 * mechanical signal generator's per-bar signals and gain, and the search that keeps the highest
 * gain. The fixture's referenceGain recomputes each combination's gain on its own so that the
 * search's winner can be checked. Further tests cover flat prices, too few periods, a bound on the
 * number of tests, and stopping through StopProcessFlag.
 */
#include "analysis/families/research/research_signal_combination.h"
#include "research_study_fixture.h"
#include <array>
#include <gtest/gtest.h>

namespace {

using namespace families::research;

class SignalCombination : public ResearchStudyTest {
protected:
    // A combination's gain by a plain reading: plain averages, the entry band, long while above.
    double referenceGain(const families::research::SignalCombination& c) {
        const int N = int(mf->PeriodenCounter);
        std::vector<double> A(size_t(N) + 1), B(size_t(N) + 1);
        std::vector<bool> allowed(size_t(N) + 1);
        const int span = int(c.Sq);
        for (int x = 1; x <= N; ++x) {
            A[size_t(x)] = mf->CloseK[size_t(x)];
            double s = 0;
            // Until x reaches the span, B stays 0 and the bar is not allowed.
            for (int k = x - span + 1; k <= x && x >= span; ++k)
                s += mf->CloseK[size_t(k)];
            B[size_t(x)] = (x >= span ? s / span : 0) * (1 + c.Fl / 100);
            allowed[size_t(x)] = x >= span && A[size_t(x)] <= B[size_t(x)] * (1 + c.Sl);
        }
        bool isLong = false;
        double gain = 0;
        for (int bar = 50; bar <= N; ++bar) {
            // The change is added before the exit check, so the closing bar still earns. The
            // continue keeps the opening bar from earning or closing.
            if (isLong) gain += (A[size_t(bar)] - A[size_t(bar - 1)]) / (A[size_t(bar - 1)] / 100);
            if (!isLong && A[size_t(bar)] > B[size_t(bar)] && allowed[size_t(bar)]) {
                isLong = true;
                continue;
            }
            if (isLong && A[size_t(bar)] <= B[size_t(bar)]) isLong = false;
        }
        return gain;
    }
};

// grid[1] and grid[10] show ten Sl values for each Fl. Fl then steps by 0.145 from 0.05 to 1.5,
// which gives eleven values and leaves 2200 / 110 = 20 Sq values from 1 to 96. The last Sl is near
// 0.1 yet below it, hence both checks.
TEST_F(SignalCombination, GridOfTwentyTwoHundredCombinations) {
    const std::vector<families::research::SignalCombination> grid = signalCombinationGrid();
    ASSERT_EQ(grid.size(), 2200u);
    EXPECT_EQ(grid.front().Sq, 1);
    EXPECT_EQ(grid.front().Fl, 0.05);
    EXPECT_EQ(grid.front().Sl, 0.01);
    EXPECT_EQ(grid[1].Sl, 0.02);
    EXPECT_EQ(grid[10].Fl, 0.05 + 0.145);
    EXPECT_EQ(grid.back().Sq, 96);
    EXPECT_NEAR(grid.back().Fl, 1.5, 1e-12);
    EXPECT_NEAR(grid.back().Sl, 0.1, 1e-12);
    EXPECT_LT(grid.back().Sl, 0.1);
}

TEST_F(SignalCombination, GeneratorOpensHoldsAndClosesOnItsLists) {
    std::vector<double> A(60, 0.0), B(60, 10.5);
    std::array<bool, 60> allowed{};
    allowed.fill(true);
    // With B at 10.5 over bars 50 to 57: 10 avoids, 11 opens, and 12 holds and earns 1 / 0.11. 9
    // closes after earning -3 / 0.12, then 9 avoids and the blocked 11 avoids. The next 11 opens,
    // and 10 closes after earning -1 / 0.11. Bars 49 and 58 lie outside the range and stay empty.
    A[50] = 10, A[51] = 11, A[52] = 12, A[53] = 9, A[54] = 9, A[55] = 11, A[56] = 11, A[57] = 10;
    allowed[55] = false; // above B but not allowed: stays flat
    std::vector<GeneratorSignal> signalList(60);
    double gain = -1;
    MechanicalSignalGenerator(*mf, 50, 57, A, B, allowed, gain, "label", 1, signalList);
    QStringList texts;
    for (int bar = 49; bar <= 58; ++bar)
        texts << generatorSignalText(signalList[size_t(bar)]);
    EXPECT_EQ(texts, QStringList({"", "AVOID", "OpenLongBuySignal", "HoldLongPosition", "CloseLongSellSignal",
                                  "AVOID", "AVOID", "OpenLongBuySignal", "CloseLongSellSignal", ""}));
    // Held into bars 52, 53 and 57.
    EXPECT_DOUBLE_EQ(gain, (12 - 11) / 0.11 + (9 - 12) / 0.12 + (10 - 11) / 0.11);
    EXPECT_EQ(shown, QStringList{"Mechanical Signal Generator"});

    // Emptied lists: every bar is AVOID and nothing is earned.
    std::vector<double> zeros(60, 0.0);
    // The gain must come back to 0 rather than keep the first run's result.
    MechanicalSignalGenerator(*mf, 50, 59, zeros, zeros, allowed, gain, "label", 1, signalList);
    for (int bar = 50; bar <= 59; ++bar)
        EXPECT_EQ(signalList[size_t(bar)], GeneratorSignal::Avoid);
    EXPECT_EQ(gain, 0);
    // A last bar before the first writes nothing; bars beyond the lists are not read.
    std::fill(signalList.begin(), signalList.end(), GeneratorSignal::None);
    MechanicalSignalGenerator(*mf, 50, 30, A, B, allowed, gain, "label", 1, signalList);
    MechanicalSignalGenerator(*mf, 58, 90000, A, B, allowed, gain, "label", 1, {});
    EXPECT_EQ(std::count(signalList.begin(), signalList.end(), GeneratorSignal::None), 60);
}

TEST_F(SignalCombination, SearchKeepsTheCombinationWithTheHighestGain) {
    setCloses(risingWavyCloses(150, 0.2));
    const SignalCombinationResult r = SignalCombinationSearch(*mf);
    EXPECT_EQ(r.count, 2200);
    EXPECT_EQ(r.tested, 2200);
    double best = 0;
    families::research::SignalCombination bestCombination{};
    for (const families::research::SignalCombination& c : signalCombinationGrid()) {
        const double g = referenceGain(c);
        // best starts at 0 and a new best must exceed it by 1e-9. So only positive gains count,
        // and the first of equal gains wins.
        if (g > best + 1e-9) best = g, bestCombination = c;
    }
    ASSERT_GT(best, 0);
    EXPECT_NEAR(r.BestGain, best, 1e-9);
    EXPECT_EQ(r.BSq, bestCombination.Sq);
    EXPECT_EQ(r.BFl, bestCombination.Fl);
    EXPECT_EQ(r.BSl, bestCombination.Sl);
    EXPECT_EQ(shown[0], "Building Combination :  1");
    // All 2200 Building messages come before any test message. The last message sums up the final
    // test and the best gain, rounded half to even.
    EXPECT_EQ(shown[2199], "Building Combination :  2200");
    EXPECT_TRUE(shown.last().startsWith("Test of Combination No :  2200 of :  2200\r\nSqC =  96 FlC = "));
    EXPECT_TRUE(shown.last().contains("\r\nBest Gain Loss : " + vb::str(vb::roundHalfEven(best)) +
                                      "%\r\nBSq = " + vb::str(bestCombination.Sq) + " BFl = "));
}

TEST_F(SignalCombination, FlatPricesEarnNothingAndKeepTheBestUnset) {
    setCloses(std::vector<double>(80, 100.0));
    const SignalCombinationResult r = SignalCombinationSearch(*mf, 50);
    EXPECT_EQ(r.tested, 50);
    EXPECT_EQ(r.BestGain, 0);
    // No combination earns above 0, so no best is recorded and the summary prints zeros.
    EXPECT_FALSE(r.BSq.has_value());
    EXPECT_TRUE(shown.last().endsWith("Best Gain Loss :  0%\r\nBSq =  0 BFl =  0 BSl =  0"));
    // Fewer than 50 periods: the generator writes nothing and earns nothing.
    setCloses(risingWavyCloses(40, 1));
    EXPECT_EQ(SignalCombinationSearch(*mf, 20).BestGain, 0);
}

TEST_F(SignalCombination, SearchEndsAtItsBoundAndAtStop) {
    setCloses(risingWavyCloses(80, 0.1));
    EXPECT_EQ(SignalCombinationSearch(*mf, 7).tested, 7);
    int tests = 0;
    reporter.onMessage = [&](const QString& text) {
        // Setting the stop flag during the third test's message ends the search with three tests
        // counted.
        if (text.startsWith("Test of Combination") && ++tests == 3) mf->StopProcessFlag = -1;
    };
    EXPECT_EQ(SignalCombinationSearch(*mf).tested, 3);
}

} // namespace
