/*
 * Checks the fixed profit-stop exit, the searches for the best stop and the best cumulative profit
 * over trailing windows of the loaded days, and the one-day test that applies the stop found. The
 * fixture's reference repeats the cumulative search literally. It tries windows of 0, 2, ... 250
 * days back from the last day and trades only the days whose signal matches the side. It keeps the
 * first strictly larger non-zero sum with its long and short counts. Each test loads bars through
 * the fixture and writes signal values by day. It then compares what the searches return, store in
 * ProfitSearchBest and post through the shown messages.
 */
#include "analysis/families/research/research_profit_searches.h"
#include "analysis/families/research/research_rule_tests.h"
#include "analysis/run/run_scope.h"
#include "research_study_fixture.h"
#include <array>
#include <gtest/gtest.h>

namespace {

using namespace families::research;

class ProfitSearches : public ResearchStudyTest {
protected:
    // Indexed by day from 1; a day left at 0 matches neither side.
    std::vector<double> signalValues = std::vector<double>(25100);

    // The cumulative-profit searches by a plain reading: windows 0, 2, ... 250 inside the loaded
    // days, only matching days traded, the first strictly greater non-zero sum kept.
    ProfitSearchBest referenceCumSearch(CumProfitRule rule, double side) {
        ProfitSearchBest best;
        const int N = int(mf->PeriodenCounter);
        // N - w >= 1 keeps each window start on a loaded day, so with 25 days the last window is
        // 24.
        for (int w = 0; w <= 250 && N - w >= 1; w += 2) {
            double cum = 0, L = 0, S = 0;
            for (int i = N - w; i <= N; ++i) {
                const double v = signalValues[size_t(i)];
                // A positive value matches only side 1 and a negative value only side -1; the size
                // of the value plays no part.
                const bool longDay = v > 0 && side == 1, shortDay = v < 0 && side == -1;
                if (!longDay && !shortDay) continue;
                const double o = mf->OpenK[size_t(i)], c = mf->CloseK[size_t(i)];
                double traded = longDay ? 1 : -1, entry = o;
                bool valid = true;
                if (rule == CumProfitRule::Inverted) traded = -traded;
                // The limit is the previous close. A long that opens below it enters at the open.
                // A long that opens above it enters at the limit only if the low reaches it. An
                // open equal to the limit makes no trade. The short side mirrors this with the
                // high.
                if (rule == CumProfitRule::SignalCloseLimit) {
                    const double limit = mf->CloseK[size_t(i - 1)];
                    valid = side == 1 ? (o < limit || (o > limit && mf->LowK[size_t(i)] <= limit))
                                      : (o > limit || (o < limit && mf->HighK[size_t(i)] >= limit));
                    entry = (side == 1 ? o < limit : o > limit) ? o : limit;
                }
                if (!valid) continue;
                (longDay ? L : S) += 1;
                // The profit is a percent of the entry price, signed by the traded direction.
                cum += traded == 1 ? (c - entry) / (entry / 100) : (entry - c) / (entry / 100);
            }
            // A sum of 0 is never kept, so a window with no traded day cannot replace the
            // sentinel.
            if (cum != 0 && cum > best.BestCumProfit) {
                best.BestCumProfit = cum;
                best.LongCount = L;
                best.ShortCount = S;
            }
        }
        return best;
    }
};

TEST_F(ProfitSearches, FixProfitStopExitTargetsTheOpenPlusTheStop) {
    struct Case {
        double side, stop, open, high, low, close;
        double target, exit;
    };
    // The target is the open moved by the stop percent in the side's direction and rounded to two
    // decimals. The exit is the target when the day's high (long) or low (short) reaches it, and
    // the close otherwise. For example, a short from 100 with stop 2 targets 98: a low of 97
    // reaches it and a low of 98.5 does not.
    const Case cases[] = {
        {1, 0, 100.25, 100.25, 99, 99.5, 100.25, 100.25}, // stop 0: the target is the open, reached
        {1, 2, 100, 103, 99, 101, 102, 102},
        {1, 2, 100, 101.9, 99, 101, 102, 101},
        {-1, 2, 100, 101, 97, 99, 98, 98},
        {-1, 2, 100, 101, 98.5, 99, 98, 99},
        {1, 1.5, 33.33, 40, 30, 31, 33.83, 33.83}, // 33.8299.. rounded to two decimals
        {1, 0.5, 50.5, 60, 50, 51, 50.75, 50.75},  // 50.7525 rounds to 50.75
        {0, 2, 100, 103, 97, 101, 7, 101},         // no side: the target stays, exit at the close
    };
    for (const Case& c : cases) {
        // The target starts at 7 so the side-0 case shows it left alone; the entry is always the
        // open.
        double target = 7, entry = 0, exit = 0;
        FixProfitStopExit(target, c.stop, entry, exit, c.open, c.high, c.low, c.close, c.side);
        EXPECT_EQ(target, c.target) << c.side << " " << c.stop << " " << c.open;
        EXPECT_EQ(entry, c.open);
        EXPECT_EQ(exit, c.exit) << c.side << " " << c.stop << " " << c.open;
    }
    std::optional<double> profit;
    double target = 0, entry = 0, exit = 0;
    // A reached target equal to the open gives a trade of exactly 0 percent.
    FixProfitStopExit(target, 0, entry, exit, 100.25, 100.25, 99, 99.5, 1);
    TradeProfitInProcent(1, true, profit, entry, exit);
    EXPECT_EQ(profit, 0.0);
}

TEST_F(ProfitSearches, FixStopSearchFindsTheLargestStopWhenEveryTargetIsReached) {
    std::vector<Bar> bars;
    for (int d = 1; d <= 300; ++d)
        bars.push_back({100, 106, 95, 99}); // every target up to 5 % is reached, the close is a loss
    setBars(bars);
    std::fill(signalValues.begin(), signalValues.end(), 1.0);
    ProfitSearchBest best;
    // 26 windows, 0, 10, ... 250, each try 500 stops.
    EXPECT_EQ(BestFixProfitStopSearch(*mf, signalValues, 1, best), 26 * 500);
    ASSERT_TRUE(best.BestStop.has_value());
    EXPECT_NEAR(*best.BestStop, 4.99, 1e-9); // the stop counter's last pass is near 49.9, never 50
    EXPECT_LT(*best.BestStop, 4.995);
    EXPECT_EQ(best.LongCount, 251.0); // the widest window, days 50..300
    EXPECT_EQ(best.ShortCount, 0.0);
    const double target = vb::roundHalfEven((100 + *best.BestStop) * (100 / 100.0), 2);
    // Every day of the widest window reaches the target, so each adds (target - 100) / (100 / 100)
    // percent. Each larger stop raises every trade's gain, which is why the last stop tried is
    // kept.
    EXPECT_NEAR(best.BestCumProfit, 251 * (target - 100) / 1.0, 1e-9);
    // The last message names the widest window, 250.
    EXPECT_TRUE(shown.last().startsWith(" 250  1\r BestCumProfit="));
}

TEST_F(ProfitSearches, FixStopSearchWithoutMatchingSignalTradesEveryDayFromOpenToClose) {
    setBars(wavyBars(300));
    ProfitSearchBest best;
    BestFixProfitStopSearch(*mf, signalValues, 1, best);
    // SideSign stays 0: no target, every stop gives the window's open-to-close sum; the first stop
    // (0) and the window with the highest sum stay.
    double want = -999999999;
    for (int w = 0; w <= 250; w += 10) {
        double cum = 0;
        for (int i = 300 - w; i <= 300; ++i)
            cum += (mf->CloseK[size_t(i)] - mf->OpenK[size_t(i)]) / (mf->OpenK[size_t(i)] / 100);
        // The same strict, non-zero rule picks the window.
        if (cum != 0 && cum > want) want = cum;
    }
    EXPECT_EQ(best.BestStop, 0.0);
    EXPECT_EQ(best.BestCumProfit, want);
    // Days traded without a matching signal count as neither long nor short, yet both counts are
    // set to 0 rather than left empty.
    EXPECT_EQ(best.LongCount, 0.0);
    EXPECT_EQ(best.ShortCount, 0.0);
}

TEST_F(ProfitSearches, CumulativeSearchesCountOnlyTheMatchingDays) {
    // With 320 days every window up to 250 stays on loaded days, so every signal day from day 70
    // on falls inside the widest window.
    setBars(wavyBars(320));
    // Long signalValues on a few days, short ones on others; non-matching days lie between them.
    for (int d : {300, 301, 310, 318, 200, 120})
        signalValues[size_t(d)] = 1;
    for (int d : {305, 311, 250, 90})
        signalValues[size_t(d)] = -2;
    for (CumProfitRule rule :
         {CumProfitRule::OpenClose, CumProfitRule::SignalCloseLimit, CumProfitRule::Inverted}) {
        for (double side : {1.0, -1.0}) {
            SCOPED_TRACE(int(rule) * 10 + int(side));
            ProfitSearchBest best;
            // 126 windows: 0, 2, ... 250.
            EXPECT_EQ(bestCumProfitSearch(*mf, rule, signalValues, side, best), 126);
            const ProfitSearchBest want = referenceCumSearch(rule, side);
            EXPECT_NEAR(best.BestCumProfit, want.BestCumProfit, 1e-9);
            EXPECT_EQ(best.LongCount, want.LongCount);
            EXPECT_EQ(best.ShortCount, want.ShortCount);
        }
    }
    ProfitSearchBest best;
    // Each named search gives the same sum as the reference for its rule.
    BestCumProfitSearchOpenClose(*mf, signalValues, 1, best);
    EXPECT_NEAR(best.BestCumProfit, referenceCumSearch(CumProfitRule::OpenClose, 1).BestCumProfit, 1e-9);
    BestCumProfitSearchSignalCloseLimit(*mf, signalValues, -1, best);
    EXPECT_NEAR(best.BestCumProfit, referenceCumSearch(CumProfitRule::SignalCloseLimit, -1).BestCumProfit,
                1e-9);
    BestCumProfitSearchInverted(*mf, signalValues, 1, best);
    EXPECT_NEAR(best.BestCumProfit, referenceCumSearch(CumProfitRule::Inverted, 1).BestCumProfit, 1e-9);
}

TEST_F(ProfitSearches, AnEqualSumKeepsTheSmallerWindowsCounts) {
    std::vector<Bar> bars(300, Bar{100, 100, 100, 100});
    // bars[294] is day 295, since bars are loaded from day 1.
    bars[300 - 5 - 1] = {100, 111, 99, 110}; // day 295 gains 10 %
    setBars(bars);
    signalValues[295] = 1;
    signalValues[200] = 1; // open equals close: a trade of 0 that adds to the count only
    ProfitSearchBest best;
    // Window 6 is the first to reach day 295 and sums 10 with one long. From window 100 on, day
    // 200 joins with a trade of 0. The sum stays 10, and since it is not larger the count stays 1.
    BestCumProfitSearchOpenClose(*mf, signalValues, 1, best);
    EXPECT_EQ(best.BestCumProfit, 10);
    EXPECT_EQ(best.LongCount, 1.0);
}

TEST_F(ProfitSearches, NothingMatchingStoresNothing) {
    setBars(wavyBars(300));
    ProfitSearchBest best;
    // The preset count is cleared even though no window is kept.
    best.LongCount = 4;
    BestCumProfitSearchOpenClose(*mf, signalValues, 1, best);
    // The sentinel stays as the best sum.
    EXPECT_EQ(best.BestCumProfit, -999999999);
    EXPECT_FALSE(best.LongCount.has_value());
    EXPECT_FALSE(best.ShortCount.has_value());
    EXPECT_TRUE(shown.last().endsWith(" BestCumProfit=-999999999"));
    EXPECT_EQ(shown.last(), " 250  0\r BestCumProfit=-999999999");
}

TEST_F(ProfitSearches, SearchesEndAtTheirBoundAtStopAndAtTheLoadedDays) {
    setBars(wavyBars(300));
    ProfitSearchBest best;
    // The last argument bounds the count each search returns.
    EXPECT_EQ(BestFixProfitStopSearch(*mf, signalValues, 1, best, 7), 7);
    EXPECT_EQ(BestCumProfitSearchOpenClose(*mf, signalValues, 1, best, 5), 5);
    // The Stop button pressed while the third window is shown.
    int messages = 0;
    reporter.onMessage = [&](const QString&) {
        if (++messages == 3) mf->StopProcessFlag = -1;
    };
    // At the third message the fix-stop search ends with two windows of 500 stops counted; the
    // cumulative search below ends with three windows.
    EXPECT_EQ(BestFixProfitStopSearch(*mf, signalValues, 1, best), 2 * 500);
    messages = 0;
    mf->StopProcessFlag = 0;
    EXPECT_EQ(BestCumProfitSearchInverted(*mf, signalValues, 1, best), 3);
    reporter.onMessage = nullptr;
    {
        // With the Stop flag already set inside the run scope, the search tries no window, and
        // leaving the scope returns the flag to 0.
        const mainframe::RunScope run(*mf);
        mf->StopProcessFlag = -1;
        EXPECT_EQ(bestCumProfitSearch(*mf, CumProfitRule::SignalCloseLimit, signalValues, 1, best), 0);
    }
    EXPECT_EQ(mf->StopProcessFlag, 0);
    // Fewer than 250 days: only the windows inside the loaded days are tried.
    setBars(wavyBars(25));
    signalValues[1] = 1;
    signalValues[25] = 1;
    // With 25 days the fix-stop windows are 0, 10 and 20, and the cumulative ones are 0, 2, ...
    // 24, thirteen of them.
    EXPECT_EQ(BestFixProfitStopSearch(*mf, signalValues, 1, best), 3 * 500);
    EXPECT_EQ(bestCumProfitSearch(*mf, CumProfitRule::SignalCloseLimit, signalValues, 1, best), 13);
    const ProfitSearchBest want = referenceCumSearch(CumProfitRule::SignalCloseLimit, 1);
    EXPECT_NEAR(best.BestCumProfit, want.BestCumProfit, 1e-9);
    // Signal values shorter than the loaded days: the search stays inside them.
    std::vector<double> few(11, 1.0);
    // The eleven values end at day 10, so the windows are 0, 2, 4, 6 and 8, the last one starting
    // at day 2.
    EXPECT_EQ(bestCumProfitSearch(*mf, CumProfitRule::OpenClose, few, 1, best), 5);
    mf->PeriodenCounter = 0;
    // With no loaded day, no window is tried.
    EXPECT_EQ(BestFixProfitStopSearch(*mf, signalValues, 1, best), 0);
}

TEST_F(ProfitSearches, FixStopTestAppliesTheBestStopToTheDayAfterTheSignal) {
    std::vector<Bar> bars(300, Bar{100, 106, 95, 99});
    // bars[299] is day 300, the day after the signal day 299.
    bars[299] = {50, 52, 49, 49.5};
    setBars(bars);
    std::fill(signalValues.begin(), signalValues.end(), 1.0);
    std::array<bool, 301> flags{};
    flags[299] = true;
    // Day 299 carries a flag and side 1, so the stop found by the search is applied to day 300's
    // bar, entering at its open.
    std::optional<FixProfitStopTrade> t = BestFixProfitStopTest(*mf, signalValues, flags, 299, 1);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(shown.first(), "Best Fix Profit Stop From Open - High Differenz (Long)");
    EXPECT_EQ(t->stop, *t->search.BestStop);
    EXPECT_EQ(t->entry, 50);
    EXPECT_EQ(t->target, vb::roundHalfEven((100 + t->stop) * (50 / 100.0), 2));
    EXPECT_EQ(t->exit, 49.5); // the high 52 stays below the target
    // The profit is a percent of the entry: -0.5 on 50 is -1 percent.
    EXPECT_EQ(t->percentProfit, (49.5 - 50) / (50 / 100.0));
    // No flag, no side: nothing shown; the last day has no trade day.
    shown.clear();
    EXPECT_FALSE(BestFixProfitStopTest(*mf, signalValues, flags, 298, 1));
    EXPECT_FALSE(BestFixProfitStopTest(*mf, signalValues, flags, 299, 0));
    EXPECT_TRUE(shown.isEmpty());
    flags[300] = true;
    // Day 300 has a flag, but its trade day lies past the loaded days. The title is still posted
    // before the refusal, and no trade is returned.
    EXPECT_FALSE(BestFixProfitStopTest(*mf, signalValues, flags, 300, -1, 3));
    EXPECT_EQ(shown.first(), "Best Fix Profit Stop From Open - Low Differenz (Short)");
    EXPECT_TRUE(shownContains("not loaded"));
}

} // namespace
