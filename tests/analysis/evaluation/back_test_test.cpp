#include "analysis/evaluation/back_test.h"
#include "analysis/run/series_routines.h"
#include "evaluation_fixtures.h"
#include "kernel_versions.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

using evaluation::BacktestStatistics;
using evaluation::BacktestWorkspace;
using evaluation_test::MarkedSeries;
using evaluation_test::winLossAndOpen;

namespace {

constexpr double kWinPercent = 9978 / 1000.11;   // 9.97690254...
constexpr double kLossPercent = -5022 / 1000.11; // -5.02144764...

// The stretches the back test noted are its equity series bit for bit: one after the other from
// day 0, each of at least one day, over every day it wrote up to `lastDay` at least.
testing::AssertionResult stretchesAreTheEquity(const BacktestWorkspace& ws, int lastDay) {
    if (ws.equityStretches <= 0 || ws.equityDays <= lastDay || ws.equityDays > BacktestWorkspace::kSize)
        return testing::AssertionFailure()
               << ws.equityStretches << " stretches over " << ws.equityDays << " days";
    if (ws.equityStretchStarts[0] != 0) return testing::AssertionFailure() << "the first starts on day 1";
    for (int k = 0; k < ws.equityStretches; ++k) {
        const auto first = static_cast<int>(ws.equityStretchStarts[static_cast<size_t>(k)]);
        const int end = k + 1 < ws.equityStretches
                            ? static_cast<int>(ws.equityStretchStarts[static_cast<size_t>(k) + 1])
                            : ws.equityDays;
        if (first != ws.equityStretchStarts[static_cast<size_t>(k)] || end <= first)
            return testing::AssertionFailure() << "stretch " << k << " from day " << first << " to " << end;
        const double value = ws.equityStretchValues[static_cast<size_t>(k)];
        for (int d = first; d < end; ++d)
            if (std::memcmp(&ws.equity[static_cast<size_t>(d)], &value, sizeof value) != 0)
                return testing::AssertionFailure()
                       << "day " << d << " holds " << ws.equity[static_cast<size_t>(d)] << ", stretch " << k
                       << " " << value;
    }
    return testing::AssertionSuccess();
}

TEST(BackTest, WinningLosingAndOpenTradeStatistics) {
    const MarkedSeries s = winLossAndOpen();
    BacktestWorkspace ws;
    const BacktestStatistics r = s.run(ws);

    EXPECT_EQ(r.TradeCounter, 2);
    EXPECT_EQ(r.BTHT, 1);
    EXPECT_EQ(r.BTMT, 1);
    EXPECT_DOUBLE_EQ(r.NetCumGainLossInProcent, kWinPercent + kLossPercent);
    EXPECT_DOUBLE_EQ(r.StartCapitalGainLossResult, 100000 + 9978 - 5022);
    // Five commissions: two trades both ways and the open trade's entry.
    EXPECT_DOUBLE_EQ(r.CumTotalCommissionPaidInPoints, 55);
    EXPECT_DOUBLE_EQ(r.NetCumGainInProzent, 1 + kWinPercent);
    EXPECT_DOUBLE_EQ(r.NetCumLossInProzent, 1 - kLossPercent);
    EXPECT_DOUBLE_EQ(r.HitRate, 50);
    EXPECT_DOUBLE_EQ(r.HitRatio, 1);
    EXPECT_DOUBLE_EQ(r.AverageGainLossPerTrade, (kWinPercent + kLossPercent) / 2);
    EXPECT_DOUBLE_EQ(r.AverageTradesPerYear, 25); // 2 trades in 20 / 250 years
    EXPECT_DOUBLE_EQ(r.PayOutRatio, (1 + kWinPercent) / (1 - kLossPercent));
    // Days held: 6 - 3 and 10 - 8.
    EXPECT_DOUBLE_EQ(r.PositionTime, 5);
    EXPECT_DOUBLE_EQ(r.AveragePositionTime, 2.5);
    EXPECT_DOUBLE_EQ(r.AverageBarReturnInProcent, (kWinPercent + kLossPercent) / 5);
    EXPECT_DOUBLE_EQ(r.AverageCumGain, 1 + kWinPercent);
    EXPECT_DOUBLE_EQ(r.AverageCumLoss, 1 - kLossPercent);
    EXPECT_DOUBLE_EQ(r.HoldPositionRisk, 25); // 5 of 20 days
    EXPECT_DOUBLE_EQ(r.MaxBTGainTradeInProcentOfNGLIPts, 100);
    EXPECT_DOUBLE_EQ(r.MaxBTLossTradeInProcentOfNGLIPts, 100);
    EXPECT_DOUBLE_EQ(r.ProfitFactor, (2 + kWinPercent) / (2 - kLossPercent));
    EXPECT_NEAR(r.BackTestSingleTradesStandartDeviation, 10.60543511993502, 1e-12);
    EXPECT_EQ(r.MaxBTHTInSerieCnt, 0);
    EXPECT_EQ(r.MaxBTMTInSerieCnt, 0);
    EXPECT_EQ(r.CumAPR, 0);
    // Returns at the highs: 2 4 12 14 | 2.5 0 5 | 0 4 0 4 0 4 (the open trade counts to day 20).
    EXPECT_EQ(ws.inPositionDays, 13);
    EXPECT_NEAR(r.HighestLongPositionSTD, 4.427478300631647, 1e-12);
    // The equity peaks at 9.98 after the first trade and ends at 4.96.
    EXPECT_DOUBLE_EQ(ws.equity[5], 0);
    EXPECT_DOUBLE_EQ(ws.equity[6], 9.98);
    EXPECT_DOUBLE_EQ(ws.equity[9], 9.98);
    EXPECT_DOUBLE_EQ(ws.equity[10], 4.96);
    EXPECT_DOUBLE_EQ(ws.equity[20], 4.96);
    EXPECT_DOUBLE_EQ(r.DiffBTHighestCumGainLossProcentToEndValue, 9.98 - 4.96);
}

TEST(BackTest, SingleWinningTradeCountsTheTwoLossDivisions) {
    MarkedSeries s(10);
    s.entry(2, 50).exit(4, 55);
    BacktestWorkspace ws;
    const BacktestStatistics r = s.run(ws);
    EXPECT_EQ(r.TradeCounter, 1);
    EXPECT_NEAR(r.NetCumGainLossInProcent, 9.9769, 5e-5);
    EXPECT_EQ(r.BTHT, 1);
    EXPECT_EQ(r.MaxBTHTInSerieCnt, 0);
    EXPECT_EQ(r.HitRate, 100);
    EXPECT_EQ(r.HitRatio, 2);
    // No losing trade: the average loss and the largest loss's share stay 0, each counted once.
    EXPECT_EQ(r.AverageCumLoss, 0);
    EXPECT_EQ(r.MaxBTLossTradeInProcentOfNGLIPts, 0);
    EXPECT_EQ(ws.zeroDivisions, 2);
    EXPECT_EQ(r.BackTestSingleTradesStandartDeviation, 0);
    EXPECT_DOUBLE_EQ(r.ProfitFactor, (1 + kWinPercent + 1) / 1 * 2);
}

TEST(BackTest, NoMarksLeavesEveryStartValue) {
    const MarkedSeries s(30);
    BacktestWorkspace ws;
    const BacktestStatistics r = s.run(ws, 50000);
    EXPECT_EQ(r.TradeCounter, 0);
    EXPECT_EQ(r.NetCumGainInProzent, 1);
    EXPECT_EQ(r.NetCumLossInProzent, 1);
    EXPECT_EQ(r.StartCapitalGainLossResult, 50000);
    EXPECT_EQ(r.CumTotalCommissionPaidInPoints, 0);
    for (double ratio : {r.AverageGainLossPerTrade, r.HitRate, r.HitRatio, r.AverageTradesPerYear,
                         r.PayOutRatio, r.AveragePositionTime, r.AverageBarReturnInProcent, r.AverageCumGain,
                         r.AverageCumLoss, r.HoldPositionRisk, r.ProfitFactor, r.HighestLongPositionSTD,
                         r.DiffBTHighestCumGainLossProcentToEndValue})
        EXPECT_EQ(ratio, 0);
    for (int d = 0; d <= 30; ++d)
        EXPECT_EQ(ws.equity[static_cast<size_t>(d)], 0) << d;
    EXPECT_EQ(ws.zeroDivisions, 0);
}

TEST(BackTest, OpenPositionAtTheEndOnlyPaysItsEntry) {
    MarkedSeries s(10);
    s.entry(7, 20);
    s.high[8] = 22;
    BacktestWorkspace ws;
    const BacktestStatistics r = s.run(ws);
    EXPECT_EQ(r.TradeCounter, 0);
    EXPECT_EQ(r.CumTotalCommissionPaidInPoints, 11);
    EXPECT_EQ(r.StartCapitalGainLossResult, 100000);
    EXPECT_EQ(r.NetCumGainLossInProcent, 0);
    // Days 7 to 10 are in the position: returns 0, 10, 400, 400 at highs 20, 22, 100, 100.
    EXPECT_EQ(ws.inPositionDays, 4);
    EXPECT_DOUBLE_EQ(ws.inPositionReturns[2], 10);
    EXPECT_GT(r.HighestLongPositionSTD, 0);
    EXPECT_EQ(r.HitRate, 0);
}

TEST(BackTest, LosingTradeAndZeroResultCountAsMisses) {
    // In at 50, out at 45: 2000 x 45 - 11 - 100011 = -10022 points.
    MarkedSeries loss(10);
    loss.entry(2, 50).exit(5, 45);
    BacktestWorkspace ws;
    BacktestStatistics r = loss.run(ws);
    EXPECT_EQ(r.BTMT, 1);
    EXPECT_EQ(r.BTHT, 0);
    EXPECT_DOUBLE_EQ(r.StartCapitalGainLossResult, 100000 - 10022);
    EXPECT_DOUBLE_EQ(r.NetCumLossInProzent, 1 + 10022 / 1000.11);
    EXPECT_EQ(r.HitRate, 0);
    EXPECT_EQ(r.AverageCumGain, 0);

    // Without commissions and at an unchanged price the result is exactly 0: a miss.
    MarkedSeries flat(10);
    flat.entry(2, 50).exit(5, 50);
    r = flat.run(ws, 100000, 0, 0);
    EXPECT_EQ(r.BTMT, 1);
    EXPECT_EQ(r.NetCumGainLossInProcent, 0);
}

TEST(BackTest, SameDayOpenAndCloseIsOneTradeOfNoDays) {
    MarkedSeries s(10);
    s.entry(4, 50).exit(4, 50);
    BacktestWorkspace ws;
    const BacktestStatistics r = s.run(ws);
    EXPECT_EQ(r.TradeCounter, 1);
    EXPECT_DOUBLE_EQ(r.StartCapitalGainLossResult, 100000 - 22);
    EXPECT_EQ(r.BTMT, 1);
    // A position time of 0 counts as 1 for the averages.
    EXPECT_EQ(r.AveragePositionTime, 1);
    EXPECT_EQ(r.PositionTime, 1);
}

TEST(BackTest, CloseAndNewOpenOnOneDayOnlyClose) {
    MarkedSeries s(10);
    s.entry(2, 50).exit(5, 55);
    s.arrays->OpenLongBuyExecute.set(5);
    BacktestWorkspace ws;
    const BacktestStatistics r = s.run(ws);
    EXPECT_EQ(r.TradeCounter, 1);
    EXPECT_EQ(r.CumTotalCommissionPaidInPoints, 22);
}

TEST(BackTest, EntryOnAZeroOpenIsRefusedButItsDaysCount) {
    MarkedSeries s(10);
    s.entry(3, 0).exit(6, 55);
    BacktestWorkspace ws;
    const BacktestStatistics r = s.run(ws);
    EXPECT_EQ(r.TradeCounter, 0);
    EXPECT_EQ(r.CumTotalCommissionPaidInPoints, 0);
    // Days 3 to 6 are counted, none with a return.
    EXPECT_EQ(ws.inPositionDays, 4);
    EXPECT_EQ(r.HighestLongPositionSTD, 0);
    EXPECT_EQ(ws.zeroDivisions, 0);
}

struct RunCase {
    const char* name;
    std::vector<double> exits; // exit opens of trades entered at 100, one after another
    double maxWinRun, maxLossRun;
};

TEST(BackTest, WinningAndLosingRuns) {
    const RunCase cases[] = {
        {"three wins", {110, 110, 110}, 3, 0},
        {"win loss win", {110, 90, 110}, 0, 0},
        {"two wins then two losses", {110, 110, 90, 90}, 2, 2},
        {"single wins apart", {110, 90, 110, 90}, 0, 0},
        {"loss then three losses after a win", {90, 110, 90, 90, 90}, 0, 3},
    };
    for (const RunCase& c : cases) {
        MarkedSeries s(40);
        int day = 1;
        for (double exitOpen : c.exits) {
            s.entry(day, 100).exit(day + 2, exitOpen);
            day += 4;
        }
        BacktestWorkspace ws;
        const BacktestStatistics r = s.run(ws);
        EXPECT_EQ(r.TradeCounter, static_cast<double>(c.exits.size())) << c.name;
        EXPECT_EQ(r.MaxBTHTInSerieCnt, c.maxWinRun) << c.name;
        EXPECT_EQ(r.MaxBTMTInSerieCnt, c.maxLossRun) << c.name;
    }
}

TEST(BackTest, ShareQuantityRoundsHalfToEvenAndNeverZero) {
    struct Case {
        double capital, price, quantity;
    } cases[] = {{5, 2, 2},
                 {7, 2, 4},
                 {100000, 400000, 1},
                 {100000, 50, 2000},
                 {100000, 33, 3030},
                 // Halves below 0, a quotient that rounds to -0, halves just below 2^52 (the last
                 // fractions a double holds), quotients whole already and beyond every whole number.
                 {-5, 2, -2},
                 {-7, 2, -4},
                 {-0.8, 2, 1},
                 {1, 0.4, 2},
                 {4503599627370495.5, 1, 4503599627370496},
                 {4503599627370494.5, 1, 4503599627370494},
                 {9007199254740994, 1, 9007199254740994},
                 {-1e300, 1e-10, -HUGE_VAL}};
    for (const Case& c : cases) {
        double q = -1;
        evaluation::ShareQuantity(q, c.capital, c.price);
        EXPECT_EQ(q, c.quantity) << c.capital << " / " << c.price;
    }
    double amount = 0;
    evaluation::ExitAmount(amount, 2000, 55, 11);
    EXPECT_EQ(amount, 109989);
}

TEST(BackTest, SafeCountRatioTurnsAZeroCountIntoOne) {
    double count = 0, result = 0;
    evaluation::SafeCountRatio(count, 4, result);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(result, 0.25);
    count = 6;
    evaluation::SafeCountRatio(count, 4, result);
    EXPECT_EQ(result, 1.5);
}

TEST(BackTest, ShortMarksTradeTheOtherWay) {
    // Marks of the short kind in arrays that carry those texts: the result is entry bill - exit.
    MarkedSeries s(10);
    s.open[2] = 50;
    s.open[5] = 45;
    s.arrays->OpenShortSellExecute.set(2);
    s.arrays->CloseShortBuyExecute.set(5);
    BacktestWorkspace ws;
    const BacktestStatistics r = evaluation::BacktestCalculation(s.input(), s.arrays->OpenShortSellExecute,
                                                                 s.arrays->CloseShortBuyExecute, 1, 10, ws);
    EXPECT_EQ(r.TradeCounter, 1);
    EXPECT_DOUBLE_EQ(r.StartCapitalGainLossResult, 100000 + 10022);
    EXPECT_EQ(r.BTHT, 1);
}

TEST(BackTest, MarksOfOtherArraysNeverTrade) {
    // Only the execution arrays' own texts are marks: not the signal arrays', not a close array's as
    // an open mark, even as long as one ("CloseShortBuyExecute" and "OpenShortSellExecute"), and not
    // the position status arrays' first or second texts.
    using mainframe::SignalArrays;
    struct Case {
        mainframe::SignalArray SignalArrays::*open;
        mainframe::SignalArray SignalArrays::*close;
    };
    const Case cases[] = {
        {&SignalArrays::OpenLongBuySignal, &SignalArrays::CloseLongSellSignal},
        {&SignalArrays::CloseShortBuyExecute, &SignalArrays::OpenShortSellExecute},
        {&SignalArrays::CloseLongSellExecute, &SignalArrays::OpenLongBuyExecute},
        {&SignalArrays::ShortPositionStatus, &SignalArrays::LongPositionStatus},
    };
    for (const Case& c : cases) {
        MarkedSeries s(10);
        for (auto array : {c.open, c.close})
            for (int d : {2, 5})
                ((*s.arrays).*array).set(d);
        ((*s.arrays).*c.open).set(3, mainframe::SignalArray::Second);
        BacktestWorkspace ws;
        const BacktestStatistics r =
            evaluation::BacktestCalculation(s.input(), (*s.arrays).*c.open, (*s.arrays).*c.close, 1, 10, ws);
        EXPECT_EQ(r.TradeCounter, 0);
        EXPECT_EQ(r.CumTotalCommissionPaidInPoints, 0);
    }
}

TEST(BackTest, AZeroEntryBillGivesNoPercentInsteadOfInfinity) {
    // A negative open commission that cancels the bill: the trade's percent cannot be formed.
    MarkedSeries s(10);
    s.entry(2, 50).exit(5, 60);
    BacktestWorkspace ws;
    const BacktestStatistics r = s.run(ws, 100000, -100000, 0);
    EXPECT_EQ(r.TradeCounter, 1);
    EXPECT_EQ(r.NetCumGainLossInProcent, 0);
    EXPECT_GE(ws.zeroDivisions, 1);
    for (double v : {r.AverageGainLossPerTrade, r.AverageBarReturnInProcent, r.ProfitFactor, r.PayOutRatio})
        EXPECT_TRUE(std::isfinite(v));
}

TEST(BackTest, WorkspaceReuseStartsEachRunClean) {
    BacktestWorkspace ws;
    const MarkedSeries busy = winLossAndOpen();
    busy.run(ws);
    const MarkedSeries quiet(20);
    const BacktestStatistics r = quiet.run(ws);
    EXPECT_EQ(r.HighestLongPositionSTD, 0);
    EXPECT_EQ(r.DiffBTHighestCumGainLossProcentToEndValue, 0);
    for (int d = 0; d <= 20; ++d)
        EXPECT_EQ(ws.equity[static_cast<size_t>(d)], 0) << d;
}

TEST(BackTest, RangeBeyondTheArraysStaysInside) {
    MarkedSeries s(25000);
    s.entry(24990, 50);
    BacktestWorkspace ws;
    const BacktestStatistics r = evaluation::BacktestCalculation(
        s.input(), s.arrays->OpenLongBuyExecute, s.arrays->CloseLongSellExecute, -5, 30000, ws);
    EXPECT_EQ(r.CumTotalCommissionPaidInPoints, 11);
    EXPECT_EQ(ws.inPositionDays, 11);
}

// The back test in `form`, chosen by the workspace's switch.
BacktestStatistics backtestIn(evaluation::BacktestForm form, const evaluation::BacktestInput& input,
                              const mainframe::SignalArray& open, const mainframe::SignalArray& close,
                              double from, double to, BacktestWorkspace& ws,
                              evaluation::EquitySeries equity = evaluation::EquitySeries::Kept) {
    ws.form = form;
    return evaluation::BacktestCalculation(input, open, close, from, to, ws, equity);
}
BacktestStatistics fastBacktest(const evaluation::BacktestInput& input, const mainframe::SignalArray& open,
                                const mainframe::SignalArray& close, double from, double to,
                                BacktestWorkspace& ws,
                                evaluation::EquitySeries equity = evaluation::EquitySeries::Kept) {
    return backtestIn(evaluation::BacktestForm::Fast, input, open, close, from, to, ws, equity);
}
BacktestStatistics plainBacktest(const evaluation::BacktestInput& input, const mainframe::SignalArray& open,
                                 const mainframe::SignalArray& close, double from, double to,
                                 BacktestWorkspace& ws) {
    return backtestIn(evaluation::BacktestForm::Plain, input, open, close, from, to, ws);
}

// The two workspaces noted the same stretches of the equity, bit for bit.
testing::AssertionResult sameStretches(const BacktestWorkspace& got, const BacktestWorkspace& want) {
    if (got.equityStretches != want.equityStretches || got.equityDays != want.equityDays)
        return testing::AssertionFailure()
               << got.equityStretches << " stretches over " << got.equityDays << " days, not "
               << want.equityStretches << " over " << want.equityDays;
    const auto n = static_cast<size_t>(want.equityStretches) * sizeof(double);
    if (std::memcmp(got.equityStretchStarts.data(), want.equityStretchStarts.data(), n) != 0 ||
        std::memcmp(got.equityStretchValues.data(), want.equityStretchValues.data(), n) != 0)
        return testing::AssertionFailure() << "the stretches differ";
    return testing::AssertionSuccess();
}

// The workspace's form selects the back test: the plain form writes the equity's days however little
// the caller asks of the series, the fast one asked for its figures only writes none; each gives the
// statistics of the other, and a workspace switched back takes the fast form again.
TEST(BackTest, TheWorkspacesFormSelectsTheBackTest) {
    const MarkedSeries s = winLossAndOpen();
    const evaluation::BacktestInput in = s.input();
    const auto& open = s.arrays->OpenLongBuyExecute;
    const auto& close = s.arrays->CloseLongSellExecute;
    constexpr auto figuresOnly = evaluation::EquitySeries::FiguresOnly;
    BacktestWorkspace ws;
    EXPECT_EQ(ws.form, evaluation::BacktestForm::Fast);
    const BacktestStatistics fast = fastBacktest(in, open, close, 1, s.periods, ws, figuresOnly);
    EXPECT_EQ(ws.equityDays, 0);
    EXPECT_EQ(ws.equity[6], 0);
    const BacktestStatistics plain =
        backtestIn(evaluation::BacktestForm::Plain, in, open, close, 1, s.periods, ws, figuresOnly);
    EXPECT_EQ(ws.equityDays, s.periods + 2); // up to the day after the last
    EXPECT_TRUE(ws.equityDaysWritten);
    EXPECT_EQ(ws.equity[6], 9.98);
    EXPECT_TRUE(stretchesAreTheEquity(ws, s.periods));
    EXPECT_EQ(std::memcmp(&fast, &plain, sizeof fast), 0);
    EXPECT_EQ(fast.TradeCounter, 2);
    fastBacktest(in, open, close, 1, s.periods, ws, figuresOnly);
    EXPECT_EQ(ws.equityDays, 0);
}

TEST(BackTest, SkippingTheDaysWithoutMarksGivesThePlainLoopsResultsBitForBit) {
    std::mt19937 rng(2024);
    // Prices that put odd values into the equity: none, a NaN open now and then (a trade of NaN
    // percent, after which the equity is NaN), or prices soaring so far that the equity's sums pass
    // 2^52 hundredths, beyond which rounding takes the exact decimal way; an entry commission that
    // makes some entry bills 0 (a trade without a percent) and the others negative (a loss of points
    // that counts as a win); an infinite open now and then (trades of infinite and NaN results).
    enum class Odd { None, NaNOpens, Soaring, ZeroAndNegativeBills, InfiniteOpens };
    struct Case {
        int days;
        int marksPer1000; // of each kind
        double from, to;
        Odd odd = Odd::None;
    };
    // Then: an end day one past the arrays (written as 0), an end day past every written day, a
    // range that starts and ends inside blocks of 64 days, every day marked from day 0, and the odd
    // prices.
    const Case cases[] = {{25000, 2, 1, 25000},
                          {25000, 40, 1, 25000},
                          {3000, 300, 17.5, 2990},
                          {2500, 900, 0, 25100},
                          {60, 0, 1, 60},
                          {5000, 20, 4000, 100},
                          {25000, 5, 1, 25001},
                          {300, 60, 1, 25090},
                          {200, 500, 63, 129},
                          {130, 1000, 0, 130},
                          {300, 60, 1, 300, Odd::NaNOpens},
                          {300, 60, 1, 300, Odd::Soaring},
                          {400, 150, 1, 400, Odd::ZeroAndNegativeBills},
                          {400, 150, 1, 400, Odd::InfiniteOpens}};
    for (const Case& c : cases) {
        MarkedSeries s(c.days);
        std::uniform_real_distribution<double> price(20, 80);
        std::uniform_int_distribution<int> per1000(0, 999);
        for (int d = 1; d <= c.days; ++d) {
            s.open[d] = d % 211 == 0 ? 0.0 : vb::roundHalfEven(price(rng), 2);
            if (c.odd == Odd::NaNOpens && d % 97 == 50) s.open[d] = std::numeric_limits<double>::quiet_NaN();
            if (c.odd == Odd::Soaring) s.open[d] = d < 150 ? 0.01 : 1e12;
            // 100,000 / 50 shares of 50: a bill of the commission + 100,000.
            if (c.odd == Odd::ZeroAndNegativeBills && d % 3 == 0) s.open[d] = 50;
            if (c.odd == Odd::InfiniteOpens && d % 41 == 7)
                s.open[d] = std::numeric_limits<double>::infinity();
            s.high[d] = s.open[d] + 1.5;
            if (per1000(rng) < c.marksPer1000) s.arrays->OpenLongBuyExecute.set(d);
            if (per1000(rng) < c.marksPer1000) s.arrays->CloseLongSellExecute.set(d);
        }
        // Marks beyond the last day, and a close mark of the short side.
        s.arrays->OpenLongBuyExecute.set(c.days + 1);
        s.arrays->CloseLongSellExecute.set(std::min(c.days + 40, 25099));
        evaluation::BacktestInput in = s.input();
        if (c.odd == Odd::ZeroAndNegativeBills) in.TradeComissionInPointsToOpenPosition = -100000;
        for (const bool shortClose : {false, true}) {
            const mainframe::SignalArray& close =
                shortClose ? s.arrays->CloseShortBuyExecute : s.arrays->CloseLongSellExecute;
            if (shortClose) {
                for (int d = 1; d <= c.days; d += 37)
                    s.arrays->CloseShortBuyExecute.set(d);
            }
            BacktestWorkspace skipping, plain, figuresOnly;
            // Leftovers of an earlier run, the same in all.
            for (BacktestWorkspace* w : {&skipping, &plain, &figuresOnly}) {
                std::fill(w->equity.begin(), w->equity.end(), 7.0);
                std::fill(w->inPositionReturns.begin(), w->inPositionReturns.end(), 7.0);
            }
            const BacktestStatistics got =
                fastBacktest(in, s.arrays->OpenLongBuyExecute, close, c.from, c.to, skipping);
            const BacktestStatistics want =
                plainBacktest(in, s.arrays->OpenLongBuyExecute, close, c.from, c.to, plain);
            EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << c.days << " " << c.marksPer1000;
            EXPECT_EQ(got.TradeCounter, want.TradeCounter);
            // Without the series written, the high and the end value come out the same.
            const BacktestStatistics figures =
                fastBacktest(in, s.arrays->OpenLongBuyExecute, close, c.from, c.to, figuresOnly,
                             evaluation::EquitySeries::FiguresOnly);
            EXPECT_EQ(std::memcmp(&figures, &want, sizeof figures), 0) << c.days << " " << c.marksPer1000;
            EXPECT_EQ(std::memcmp(&figures.DiffBTHighestCumGainLossProcentToEndValue,
                                  &want.DiffBTHighestCumGainLossProcentToEndValue, sizeof(double)),
                      0);
            EXPECT_EQ(std::memcmp(skipping.equity.data(), plain.equity.data(),
                                  sizeof(double) * plain.equity.size()),
                      0)
                << c.days;
            EXPECT_TRUE(stretchesAreTheEquity(skipping, static_cast<int>(in.PeriodenCounter))) << c.days;
            EXPECT_TRUE(stretchesAreTheEquity(plain, static_cast<int>(in.PeriodenCounter))) << c.days;
            EXPECT_TRUE(sameStretches(skipping, plain)) << c.days;
            EXPECT_EQ(std::memcmp(skipping.tradePercents.data() + 1, plain.tradePercents.data() + 1,
                                  sizeof(double) * static_cast<size_t>(want.TradeCounter)),
                      0)
                << c.days;
            // Figures only, the stretches are noted only where the series is kept all the same.
            if (figuresOnly.equityStretches != 0)
                EXPECT_TRUE(stretchesAreTheEquity(figuresOnly, static_cast<int>(in.PeriodenCounter)));
            else
                EXPECT_EQ(figuresOnly.equityDays, 0) << c.days;
            // The failed deviations and the divisions by 0, which the evaluation reports.
            EXPECT_EQ(skipping.deviationFailures, plain.deviationFailures) << c.days;
            EXPECT_EQ(skipping.zeroDivisions, plain.zeroDivisions) << c.days;
            ASSERT_EQ(skipping.inPositionDays, plain.inPositionDays) << c.days;
            EXPECT_EQ(std::memcmp(skipping.inPositionReturns.data() + 1, plain.inPositionReturns.data() + 1,
                                  sizeof(double) * static_cast<size_t>(plain.inPositionDays)),
                      0)
                << c.days;
        }
    }
}

// The equity series is written a stretch at a time, one stretch per closed trade, and the
// stretches are written in batches after the trade loop has passed them, each batch's values all
// rounded before its days are written. Runs whose count of closes lies around the batch's size, with
// a trade closing on the range's first day (an empty first stretch), trades of 0 % (a stretch that
// holds the value of the one before, also where a batch ends between the two), a NaN trade now and
// then and an end day inside the range, must write the plain loop's series and figures bit for bit.
TEST(BackTest, EquityWrittenByStretchesGivesThePlainLoopsSeriesBitForBit) {
    struct Case {
        const char* name;
        int trades;
        bool closeOnFirstDay;
        int zeroEvery; // every n-th trade returns 0 %; 0 for none
        int nanAt;     // the trade whose entry is NaN; 0 for none
        double to;     // the range's end day; 0 for the last day
    };
    const Case cases[] = {
        {"no trade", 0, false, 0, 0, 0},
        {"one trade", 1, false, 0, 0, 0},
        {"one stretch short of a batch", 62, false, 0, 0, 0},
        {"a batch", 63, false, 0, 0, 0},
        {"one past a batch", 64, false, 0, 0, 0},
        {"a close on the first day", 64, true, 0, 0, 0},
        {"two batches and more", 140, true, 0, 0, 0},
        {"trades without a change", 140, false, 3, 0, 0},
        {"trades without a change where batches end", 66, false, 2, 0, 0},
        {"a NaN sum from trade 30 on", 140, false, 0, 30, 0},
        {"an end day inside the range", 140, false, 5, 0, 301},
    };
    for (const Case& c : cases) {
        // Trade k opens on day 3k + 1 and closes on day 3k + 2, each at its own prices.
        const int days = 3 * c.trades + 10;
        MarkedSeries s(days);
        for (int k = 1; k <= c.trades; ++k) {
            const bool zero = c.zeroEvery != 0 && k % c.zeroEvery == 0;
            // 2,048 shares at 48.828125 cost 100,000 points: out 22 / 2,048 points higher, the trade
            // pays its two commissions back exactly and returns 0 %.
            const double in = zero ? 48.828125 : 40 + (k * 7) % 23 + 0.25 * (k % 4);
            const double out = zero ? in + 22.0 / 2048 : in + ((k * 5) % 11) - 5.5;
            s.entry(3 * k + 1, k == c.nanAt ? std::numeric_limits<double>::quiet_NaN() : in);
            s.exit(3 * k + 2, out);
            s.high[static_cast<size_t>(3 * k + 1)] = in + 1;
        }
        // A trade in and out on the first day pays its commissions: the sum changes on the range's
        // first day.
        if (c.closeOnFirstDay) s.entry(1, 50).exit(1, 50);
        const double from = 1;
        const double to = c.to != 0 ? c.to : days;
        const evaluation::BacktestInput in = s.input();
        BacktestWorkspace stretches, plain;
        for (BacktestWorkspace* w : {&stretches, &plain})
            std::fill(w->equity.begin(), w->equity.end(), 7.0);
        const BacktestStatistics got = fastBacktest(in, s.arrays->OpenLongBuyExecute,
                                                    s.arrays->CloseLongSellExecute, from, to, stretches);
        const BacktestStatistics want =
            plainBacktest(in, s.arrays->OpenLongBuyExecute, s.arrays->CloseLongSellExecute, from, to, plain);
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << c.name;
        EXPECT_EQ(
            std::memcmp(stretches.equity.data(), plain.equity.data(), sizeof(double) * plain.equity.size()),
            0)
            << c.name;
        EXPECT_TRUE(stretchesAreTheEquity(stretches, days)) << c.name;
        EXPECT_TRUE(sameStretches(stretches, plain)) << c.name;
        EXPECT_EQ(got.TradeCounter, want.TradeCounter) << c.name;
    }
}

// A stretch that ends well before the range's end is written in blocks of days that reach past
// its end, into the days of the stretches after it. Trades in and out on one day (each pays its
// commissions, so every close changes the equity) put the stretches' ends on and around the last
// day a block may reach, make stretches of one day up to several blocks, and end the range before
// the file's last day: the series, leftovers of an earlier run past the written days included, must
// be the plain loop's bit for bit.
TEST(BackTest, EquityBlocksAroundTheRangesEndGiveThePlainLoopsSeriesBitForBit) {
    struct Case {
        const char* name;
        int days;
        double to; // the range's end day; 0 for the last day
        std::vector<int> closes;
    };
    const auto lastDays = [](int days, int count) {
        std::vector<int> closes;
        for (int d = days - count + 1; d <= days; ++d)
            closes.push_back(d);
        return closes;
    };
    const Case cases[] = {
        {"a stretch ending 33 days before the end", 200, 0, {200 - 32}},
        {"a stretch ending 32 days before the end", 200, 0, {200 - 31}},
        {"a stretch ending 31 days before the end", 200, 0, {200 - 30}},
        {"short stretches before one of a block", 200, 0, {1, 2, 3, 35, 36, 37}},
        {"stretches of one, two and three blocks and one more day", 300, 0, {33, 97, 194, 195}},
        {"a close on each of the last 40 days", 120, 0, lastDays(120, 40)},
        {"a close on each of the first 70 days", 120, 0, lastDays(70, 70)},
        {"a range ending before the file's last day", 300, 250, {100, 190, 217, 218, 219, 249}},
        {"no close", 90, 0, {}},
    };
    for (const Case& c : cases) {
        MarkedSeries s(c.days);
        for (int d = 1; d <= c.days; ++d)
            s.open[static_cast<size_t>(d)] = 50 + d % 7;
        for (const int d : c.closes)
            s.entry(d, 50 + d % 7).exit(d, 50 + d % 7);
        const double to = c.to != 0 ? c.to : c.days;
        const evaluation::BacktestInput in = s.input();
        BacktestWorkspace blocks, plain;
        for (BacktestWorkspace* w : {&blocks, &plain})
            std::fill(w->equity.begin(), w->equity.end(), 7.0);
        const BacktestStatistics got =
            fastBacktest(in, s.arrays->OpenLongBuyExecute, s.arrays->CloseLongSellExecute, 1, to, blocks);
        const BacktestStatistics want =
            plainBacktest(in, s.arrays->OpenLongBuyExecute, s.arrays->CloseLongSellExecute, 1, to, plain);
        EXPECT_EQ(got.TradeCounter, static_cast<double>(c.closes.size())) << c.name;
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << c.name;
        EXPECT_EQ(
            std::memcmp(blocks.equity.data(), plain.equity.data(), sizeof(double) * plain.equity.size()), 0)
            << c.name;
        EXPECT_TRUE(stretchesAreTheEquity(blocks, c.days)) << c.name;
        EXPECT_TRUE(sameStretches(blocks, plain)) << c.name;
    }
}

// The deviation of the in-position returns is added up while the returns are written: it must give
// what the deviation routine gives over the written series, failures and left results included.
TEST(BackTest, InPositionDeviationIsTheDeviationRoutinesOverTheWrittenReturns) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        int days;
        int entry, exit; // an exit of 0: held to the end of the range
        double from;
        double oddHigh; // the high of the day after the entry, 0 to leave it
        bool fails;
    };
    // The last: every day from day 0 to the workspace's last held, one return more than it holds.
    const Case cases[] = {
        {"one held day", 10, 4, 4, 1, 0, false},
        {"two held days", 10, 4, 5, 1, 0, false},
        {"a NaN high", 30, 3, 20, 1, kNaN, true},
        {"an infinite high", 30, 3, 20, 1, kInf, true},
        {"a huge high", 30, 3, 20, 1, 1e300, true},
        {"a zero entry", 30, 3, 20, 1, 0, false},
        {"more days than the workspace", BacktestWorkspace::kSize, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        const auto n = static_cast<size_t>(c.days) + 1;
        std::vector<double> date(n, 1), open(n), high(n), close(n, 50);
        for (size_t d = 0; d < n; ++d) {
            open[d] = 40 + static_cast<double>(d % 7);
            high[d] = open[d] + static_cast<double>(d % 5) * 0.37;
        }
        if (std::string_view(c.name) == "a zero entry") open[static_cast<size_t>(c.entry)] = 0;
        if (c.oddHigh != 0) high[static_cast<size_t>(c.entry) + 1] = c.oddHigh;
        auto arrays = std::make_unique<mainframe::SignalArrays>();
        arrays->OpenLongBuyExecute.set(c.entry);
        if (c.exit != 0) arrays->CloseLongSellExecute.set(c.exit);
        evaluation::BacktestInput in;
        in.DatumK = date;
        in.OpenK = open;
        in.HighK = high;
        in.CloseK = close;
        in.PeriodenCounter = c.days;
        for (const auto equity : {evaluation::EquitySeries::Kept, evaluation::EquitySeries::FiguresOnly}) {
            BacktestWorkspace ws;
            const BacktestStatistics r = evaluation::BacktestCalculation(
                in, arrays->OpenLongBuyExecute, arrays->CloseLongSellExecute, c.from, c.days, ws, equity);
            double want = 0;
            const bool ok = evaluation::SingleTradesStandartDeviation(1, ws.inPositionDays,
                                                                      ws.inPositionReturns, want, ws.zeros);
            EXPECT_EQ(ok, !c.fails) << c.name;
            // No trade closed in the failing cases: the only deviation that can fail is this one.
            if (r.TradeCounter == 0) {
                EXPECT_EQ(ws.deviationFailures, c.fails ? 1 : 0) << c.name;
            }
            EXPECT_EQ(std::memcmp(&r.HighestLongPositionSTD, &want, sizeof want), 0)
                << c.name << ": " << r.HighestLongPositionSTD << " " << want;
        }
    }
}

// The deviation of the trades' percents is added up as the trades close: it must give what the
// deviation routine gives over the written percents, failures and left results included.
TEST(BackTest, TradesDeviationIsTheDeviationRoutinesOverTheTradesPercents) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        int trades;
        double oddExit; // the exit price of the second trade, 0 to leave it
        bool fails;
    };
    const Case cases[] = {
        {"no trade", 0, 0, false},
        {"one trade (the result is left)", 1, 0, false},
        {"two trades", 2, 0, false},
        {"many trades", 40, 0, false},
        {"a NaN trade", 5, kNaN, true},
        {"an infinite trade", 5, kInf, true},
        {"squares beyond the largest double", 5, 1e300, true},
    };
    for (const Case& c : cases) {
        // Trade k: in on day 3k at 40 + k % 9, out on day 3k + 1 a few points off.
        MarkedSeries s(3 * c.trades + 5);
        for (int k = 1; k <= c.trades; ++k) {
            const double in = 40 + k % 9;
            s.entry(3 * k, in).exit(3 * k + 1, k == 2 && c.oddExit != 0 ? c.oddExit : in + (k % 5) - 2.25);
        }
        for (const auto equity : {evaluation::EquitySeries::Kept, evaluation::EquitySeries::FiguresOnly}) {
            BacktestWorkspace ws;
            const BacktestStatistics r =
                evaluation::BacktestCalculation(s.input(), s.arrays->OpenLongBuyExecute,
                                                s.arrays->CloseLongSellExecute, 1, s.periods, ws, equity);
            ASSERT_EQ(r.TradeCounter, c.trades) << c.name;
            double want = 0;
            const bool ok =
                evaluation::SingleTradesStandartDeviation(1, c.trades, ws.tradePercents, want, ws.zeros);
            EXPECT_EQ(ok, !c.fails) << c.name;
            // The held days' returns stay finite here: only the trades' deviation can fail.
            EXPECT_EQ(ws.deviationFailures, c.fails ? 1 : 0) << c.name;
            EXPECT_EQ(std::memcmp(&r.BackTestSingleTradesStandartDeviation, &want, sizeof want), 0)
                << c.name << ": " << r.BackTestSingleTradesStandartDeviation << " " << want;
        }
    }
}

// A back test that leaves the equity's stretches only gives the figures and stretches of one that
// keeps the series; the series' values read from the stretches, and its days once written, are the
// kept series' to the bit (leftovers of an earlier run past the days written included). Ranges that
// start late, end early, hold no day, end past the days written (where the days are written at
// once), and an end day that is NaN.
TEST(BackTest, StretchesOnlyGiveTheKeptSeriesWhenItsDaysAreRead) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int days;
        int marksPer1000;
        double from, to;
        bool daysWrittenAtOnce;
    };
    const Case cases[] = {{300, 60, 1, 300, false},  {2500, 20, 1, 2500, false}, {300, 60, 40.5, 250, false},
                          {300, 0, 1, 300, false},   {300, 60, 200, 100, false}, {300, 500, 0, 300, false},
                          {300, 60, 1, 25090, true}, {300, 60, 1, kNaN, false},  {25000, 5, 1, 25001, false},
                          {130, 1000, 0, 130, false}};
    std::mt19937 rng(77);
    for (const Case& c : cases) {
        MarkedSeries s(c.days);
        std::uniform_real_distribution<double> price(20, 80);
        std::uniform_int_distribution<int> per1000(0, 999);
        for (int d = 1; d <= c.days; ++d) {
            s.open[d] = vb::roundHalfEven(price(rng), 2);
            s.high[d] = s.open[d] + 1.5;
            if (per1000(rng) < c.marksPer1000) s.arrays->OpenLongBuyExecute.set(d);
            if (per1000(rng) < c.marksPer1000) s.arrays->CloseLongSellExecute.set(d);
        }
        const evaluation::BacktestInput in = s.input();
        BacktestWorkspace kept, stretches;
        for (BacktestWorkspace* w : {&kept, &stretches})
            std::fill(w->equity.begin(), w->equity.end(), 7.0);
        const BacktestStatistics want = evaluation::BacktestCalculation(
            in, s.arrays->OpenLongBuyExecute, s.arrays->CloseLongSellExecute, c.from, c.to, kept);
        const BacktestStatistics got =
            evaluation::BacktestCalculation(in, s.arrays->OpenLongBuyExecute, s.arrays->CloseLongSellExecute,
                                            c.from, c.to, stretches, evaluation::EquitySeries::Stretches);
        const std::string what =
            std::to_string(c.days) + " " + std::to_string(c.from) + ".." + std::to_string(c.to);
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << what;
        EXPECT_EQ(stretches.equityDaysWritten, c.daysWrittenAtOnce) << what;
        ASSERT_EQ(stretches.equityStretches, kept.equityStretches) << what;
        EXPECT_EQ(stretches.equityDays, kept.equityDays) << what;
        const auto n = static_cast<size_t>(kept.equityStretches);
        EXPECT_EQ(std::memcmp(stretches.equityStretchStarts.data(), kept.equityStretchStarts.data(),
                              n * sizeof(double)),
                  0)
            << what;
        EXPECT_EQ(std::memcmp(stretches.equityStretchValues.data(), kept.equityStretchValues.data(),
                              n * sizeof(double)),
                  0)
            << what;
        // Every day read before the days are written, at the edges of the stretches and of the series.
        std::vector<double> readDays = {c.to,  c.from, -1, -0.5, 0, 0.5, kNaN, double(kept.equityDays),
                                        25100, 1e9};
        for (size_t k = 0; k < n; ++k)
            for (const double d : {-1.0, -0.25, 0.0, 0.75})
                readDays.push_back(kept.equityStretchStarts[k] + d);
        for (const double day : readDays) {
            const double fromStretches = evaluation::equityAt(stretches, day);
            const double fromKept = evaluation::equityAt(kept, day);
            EXPECT_EQ(std::bit_cast<uint64_t>(fromStretches), std::bit_cast<uint64_t>(fromKept))
                << what << " day " << day;
        }
        evaluation::writeEquityDays(stretches);
        EXPECT_TRUE(stretches.equityDaysWritten);
        EXPECT_EQ(
            std::memcmp(stretches.equity.data(), kept.equity.data(), sizeof(double) * kept.equity.size()), 0)
            << what;
        // Written once: a second call changes nothing.
        stretches.equity[0] = 5;
        evaluation::writeEquityDays(stretches);
        EXPECT_EQ(stretches.equity[0], 5) << what;
    }
}

// The end value is the one of the last back test, whatever that back test kept of its series: a
// quiet run after a busy one on the same workspace ends at 0, and a busy one ends where its kept
// series ends (the busy series ends on 9.98 - 5.02).
TEST(BackTest, TheEndValueIsTheLastBackTestsWhateverItKeptOfTheSeries) {
    using evaluation::EquitySeries;
    const MarkedSeries busy = winLossAndOpen();
    const MarkedSeries quiet(20);
    const struct {
        evaluation::BacktestForm form;
        EquitySeries equity;
    } cases[] = {{evaluation::BacktestForm::Fast, EquitySeries::Kept},
                 {evaluation::BacktestForm::Fast, EquitySeries::Stretches},
                 {evaluation::BacktestForm::Fast, EquitySeries::FiguresOnly},
                 {evaluation::BacktestForm::Plain, EquitySeries::Stretches}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.form) * 10 + static_cast<int>(c.equity));
        for (const bool busyFirst : {true, false}) {
            const MarkedSeries& first = busyFirst ? busy : quiet;
            const MarkedSeries& last = busyFirst ? quiet : busy;
            BacktestWorkspace ws;
            backtestIn(c.form, first.input(), first.arrays->OpenLongBuyExecute,
                       first.arrays->CloseLongSellExecute, 1, first.periods, ws, EquitySeries::Kept);
            const BacktestStatistics r =
                backtestIn(c.form, last.input(), last.arrays->OpenLongBuyExecute,
                           last.arrays->CloseLongSellExecute, 1, last.periods, ws, c.equity);
            const double want = busyFirst ? 0 : vb::roundHalfEven(kWinPercent + kLossPercent, 2);
            EXPECT_EQ(evaluation::equityEndValue(ws), want) << busyFirst;
            EXPECT_EQ(r.DiffBTHighestCumGainLossProcentToEndValue, busyFirst ? 0 : 9.98 - want) << busyFirst;
            if (c.equity == EquitySeries::FiguresOnly) continue;
            evaluation::writeEquityDays(ws);
            EXPECT_EQ(evaluation::equityEndValue(ws), ws.equity[static_cast<size_t>(last.periods)]);
        }
    }
}

// Every day a range can hold is held, from day 0 to the workspace's last: each return is written
// inside the series, the last as the first, in both forms.
TEST(BackTest, AWholeWorkspaceOfHeldDaysStaysInsideTheReturnsSeries) {
    constexpr int kDays = BacktestWorkspace::kSize; // days 0 .. kSize - 1
    const auto n = static_cast<size_t>(kDays);
    std::vector<double> date(n, 1), open(n), high(n), close(n, 50);
    for (size_t d = 0; d < n; ++d) {
        open[d] = 40 + static_cast<double>(d % 7);
        high[d] = open[d] + static_cast<double>(d % 5) * 0.37;
    }
    evaluation::BacktestInput in;
    in.DatumK = date;
    in.OpenK = open;
    in.HighK = high;
    in.CloseK = close;
    in.PeriodenCounter = kDays - 1;
    auto arrays = std::make_unique<mainframe::SignalArrays>();
    arrays->OpenLongBuyExecute.set(0);
    for (const auto form : {evaluation::BacktestForm::Fast, evaluation::BacktestForm::Plain}) {
        SCOPED_TRACE(form == evaluation::BacktestForm::Fast ? "fast" : "plain");
        auto ws = std::make_unique<BacktestWorkspace>();
        backtestIn(form, in, arrays->OpenLongBuyExecute, arrays->CloseLongSellExecute, 0, kDays - 1, *ws);
        ASSERT_EQ(ws->inPositionDays, kDays);
        ASSERT_LT(static_cast<size_t>(ws->inPositionDays), ws->inPositionReturns.size());
        EXPECT_EQ(ws->inPositionReturns[1], (high[0] - open[0]) / (open[0] / 100));
        EXPECT_EQ(ws->inPositionReturns[n], (high[n - 1] - open[0]) / (open[0] / 100));
        // More returns than the series of zeros holds: the deviation fails, as the routine's would.
        EXPECT_EQ(ws->deviationFailures, 1);
    }
}

// Sums for the equity's rounding: halves and near halves, signs of zero, tiny and huge ones, the
// 2^52 hundredths' edge, NaN and the infinities, and drawn ones around halves of a hundredth.
std::vector<double> equityRoundingSums() {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    std::vector<double> sums = {
        0,      -0.0,         0.005,         0.015,        0.125,          -0.125,  0.135,
        -0.135, 1.005,        2.675,         -2.675,       0.0049,         -0.0049, -0.005,
        1e-300, -1e-300,      0.5,           -0.5,         99.995,         -99.995, 123.4549,
        1e13,   0x1p52 / 100, -0x1p52 / 100, 0x1p53 / 100, 4.5e13 + 0.125, 1e15,    -1e15,
        1e300,  kNaN,         kInf,          -kInf};
    std::mt19937 rng(66);
    for (const double range : {0.02, 1.0, 100.0, 1e6, 1e12}) {
        std::uniform_real_distribution<double> draw(-range, range);
        for (int k = 0; k < 20000; ++k)
            sums.push_back(draw(rng));
        // Sums on and right beside a half hundredth.
        for (int k = 0; k < 2000; ++k) {
            const double half = (std::floor(draw(rng) * 100) + 0.5) / 100;
            for (const double s : {half, std::nextafter(half, kInf), std::nextafter(half, -kInf)})
                sums.push_back(s);
        }
    }
    return sums;
}

// The equity's rounding, which steps to the upper hundredth without a branch, against the plain
// rounding half to even: bit for bit, signs of zero included.
TEST(BackTest, EquityValueIsTheSumRoundedHalfToEven) {
    const std::vector<double> sums = equityRoundingSums();
    for (const double sum : sums) {
        const double got = evaluation::equityValue(sum);
        const double want = vb::roundHalfEven(sum, 2);
        const double inline2 = vb::roundHalfEvenPlaces<2>(sum);
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << sum << ": " << got << " " << want;
        EXPECT_EQ(std::memcmp(&got, &inline2, sizeof got), 0) << sum << ": " << got << " " << inline2;
    }
}

// The equity values of a batch of sums, which the back test rounds several at a time, are each
// sum's own equity value, bit for bit: for batches of every length up to the back test's 64 and
// starting at every place, so that each sum passes through every lane and the batch's tail; in the
// vector form and the plain loop alike.
void equityValuesOfBatches() {
    const std::vector<double> sums = equityRoundingSums();
    std::vector<double> values;
    int checked = 0;
    for (size_t length = 0; length <= 64; ++length) {
        for (size_t from = 0; from + length <= sums.size(); from += length + 1 + length / 3) {
            const std::span<const double> batch(sums.data() + from, length);
            values.assign(length, 7.0);
            evaluation::equityValues(batch, values);
            for (size_t k = 0; k < length; ++k) {
                const double want = evaluation::equityValue(batch[k]);
                ASSERT_EQ(std::memcmp(&values[k], &want, sizeof want), 0)
                    << batch[k] << " at " << k << " of " << length << ": " << values[k] << " " << want;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, static_cast<int>(sums.size()));
}

TEST(BackTest, EquityValuesOfABatchAreEachSumsEquityValue) {
    test_support::withEveryKernelVersion(equityValuesOfBatches);
}

// The labels' texts, written into a text that holds another one: into its own memory when no one
// else holds it, and without touching a copy someone keeps.
TEST(BackTest, EquityLabels) {
    QString text;
    evaluation::longGainLossEndValueText(4.96, text);
    EXPECT_EQ(text, "Long Gain / Loss end value :  4.96%");
    const QString shown = text;
    evaluation::longGainLossEndValueText(-0.5, text);
    EXPECT_EQ(text, "Long Gain / Loss end value : -.5%");
    EXPECT_EQ(shown, "Long Gain / Loss end value :  4.96%");
    const QChar* memory = text.constData();
    evaluation::longGainLossEndValueText(-123456.25, text);
    EXPECT_EQ(text, "Long Gain / Loss end value : -123456.25%");
    EXPECT_EQ(text.constData(), memory);
    // 50 -> 62.345: 124.69 % of the start, rounded half to even.
    evaluation::buyAndHoldPerformanceText(50, 62.345, text);
    EXPECT_EQ(text, "Buy and Hold Performance :  24.69%");
    evaluation::buyAndHoldPerformanceText(50, 50, text);
    EXPECT_EQ(text, "Buy and Hold Performance :  0%");
}

} // namespace
