/*
 * Searches a day-signal series for the setting with the highest summed percent profit over recent
 * windows of the loaded prices, and prices one trade with the best fixed profit stop. Each search
 * walks windows ending at the newest usable day and scores each candidate by summing
 * TradeProfitInProcent over the window's days. It keeps the best sum and its trade counts through
 * keepIfBetter. MaxTrials and the analysis object's stop flag can end a search early, and each
 * search returns the number of trials it ran. BestFixProfitStopTest runs the stop search, then
 * applies the stop it found to the day after the signal.
 */
#include "analysis/families/research/research_profit_searches.h"
#include "analysis/chart/series_painter.h"
#include "analysis/families/research/research_rule_tests.h"
#include "analysis/families/research/research_table.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/run_scope.h"
#include "common/central_calculation.h"
#include "common/refusal.h"
#include "platform/vbtext.h"
#include <algorithm>

namespace families::research {

namespace {

// The newest day the search may read: inside the prices and the signal values.
int newestDay(const QuintaroAnalysis& mf, std::span<const double> DaySignalValue) {
    // Minus 1 because the last index of the span is size - 1.
    return std::min(periodsHeld(mf), static_cast<int>(DaySignalValue.size()) - 1);
}

QString round2(double v) {
    return vb::str(vb::roundHalfEven(v, 2));
}

// A sum of exactly 0 is no result, and an equal sum keeps the earlier one.
bool keepIfBetter(ProfitSearchBest& best, double Cum, double L, double S) {
    if (!(Cum != 0 && Cum > best.BestCumProfit)) return false;
    best.BestCumProfit = Cum;
    best.LongCount = L;
    best.ShortCount = S;
    return true;
}

bool stopped(const QuintaroAnalysis& mf) {
    return mf.StopProcessFlag == -1;
}

} // namespace

void FixProfitStopExit(double& Target, double StopPercent, double& Entry, double& Exit, double Open,
                       double High, double Low, double Close, double Side) {
    // Long with StopPercent 2 and Open 50 gives a Target of 51.00, so a High of 51.30 exits there;
    // short gives 49.00. Any other Side leaves Target as passed in and exits at the close.
    Entry = Open;
    Exit = Close;
    if (Side == 1) {
        Target = vb::roundHalfEven((100 + StopPercent) * (Entry / 100), 2);
        if (High >= Target) Exit = Target;
    } else if (Side == -1) {
        Target = vb::roundHalfEven((100 - StopPercent) * (Entry / 100), 2);
        if (Low <= Target) Exit = Target;
    }
}

int BestFixProfitStopSearch(QuintaroAnalysis& mf, std::span<const double> DaySignalValue, double Side,
                            ProfitSearchBest& best, int MaxTrials) {
    const mainframe::RunScope scope(mf);
    // The full reset leaves BestStop empty when no pass improves on the starting sum.
    best = ProfitSearchBest{};
    double SideSign = 0;
    const int N = newestDay(mf, DaySignalValue);
    int trials = 0;
    // Windows of 1, 11, ... 251 days end at N; the test N - Window >= 1 keeps day 0 out of every
    // window.
    for (int Window = 0; Window <= 250 && N - Window >= 1; Window += 10) {
        if (trials >= MaxTrials || stopped(mf)) break;
        mf.calculation().DoEventsCalculation();
        mf.Message(vb::str(Window) + u' ' + vb::str(SideSign) + QStringLiteral("\r BestCumProfit=") +
                   round2(best.BestCumProfit) + QStringLiteral("\r BestFixStopProfit=") +
                   round2(best.BestStop.value_or(0)));
        // The counter grows by 0.1 in double precision: its last pass is near 49.9, never 50.
        countedLoop(0, 50, 0.1, [&](double counter) {
            if (trials >= MaxTrials || stopped(mf)) return false;
            // Each stop percentage counts as one trial, and both loops test the limit, so it can
            // end the search in the middle of a window.
            ++trials;
            // Stops run from 0 to about 4.99 percent in steps of 0.01.
            const double StopPercent = counter * 0.1;
            double Cum = 0, L = 0, S = 0;
            // Every day of the window adds a result, whether it has a signal or not. The exit rule
            // follows SideSign, the side of the latest matching signal seen so far in any pass;
            // before any such signal it is 0, which exits at the close.
            for (int i = N - Window; i <= N; ++i) {
                const auto x = static_cast<size_t>(i);
                if (DaySignalValue[x] > 0 && Side == 1) {
                    SideSign = 1;
                    L += 1;
                }
                if (DaySignalValue[x] < 0 && Side == -1) {
                    SideSign = -1;
                    S += 1;
                }
                double Target = 0, Entry = 0, Exit = 0;
                FixProfitStopExit(Target, StopPercent, Entry, Exit, mf.OpenK[x], mf.HighK[x], mf.LowK[x],
                                  mf.CloseK[x], SideSign);
                std::optional<double> Result;
                TradeProfitInProcent(Side, true, Result, Entry, Exit);
                Cum += Result.value_or(0);
            }
            if (keepIfBetter(best, Cum, L, S)) best.BestStop = StopPercent;
            return true;
        });
    }
    return trials;
}

int bestCumProfitSearch(QuintaroAnalysis& mf, CumProfitRule rule, std::span<const double> DaySignalValue,
                        double Side, ProfitSearchBest& best, int MaxTrials) {
    const mainframe::RunScope scope(mf);
    // Starting far below any real sum lets the first nonzero result win; BestStop is not reset
    // here.
    best.BestCumProfit = -999999999;
    best.LongCount.reset();
    best.ShortCount.reset();
    double SideSign = 0;
    const int N = newestDay(mf, DaySignalValue);
    int trials = 0;
    // Each 2-day step counts as one trial. Keeping N - Window at 1 or more also keeps day x - 1,
    // which SignalCloseLimit reads, at index 0 or above.
    for (int Window = 0; Window <= 250 && N - Window >= 1; Window += 2) {
        if (trials >= MaxTrials || stopped(mf)) break;
        ++trials;
        if (rule == CumProfitRule::OpenClose) mf.calculation().DoEventsCalculation();
        mf.Message(vb::str(Window) + u' ' + vb::str(SideSign) + QStringLiteral("\r BestCumProfit=") +
                   round2(best.BestCumProfit));
        double Cum = 0, L = 0, S = 0;
        for (int i = N - Window; i <= N; ++i) {
            const auto x = static_cast<size_t>(i);
            const bool longDay = DaySignalValue[x] > 0 && Side == 1;
            const bool shortDay = DaySignalValue[x] < 0 && Side == -1;
            // Only a day whose signal matches the side is a trade.
            if (!longDay && !shortDay) continue;
            double Entry = 0, Exit = 0;
            bool Valid = true;
            // count is a reference to L or S, so one increment serves either side.
            double& count = longDay ? L : S;
            switch (rule) {
            case CumProfitRule::OpenClose:
                SideSign = longDay ? 1 : -1;
                TradeEntryExitOpenClose(Entry, Exit, mf.OpenK[x], mf.CloseK[x]);
                count += 1;
                break;
            case CumProfitRule::SignalCloseLimit:
                SideSign = longDay ? 1 : -1;
                // This rule can reject the day: when Valid is false, the count is skipped and
                // Valid is passed on to the profit call.
                SignalCloseLimitEntry(Entry, Exit, mf.OpenK[x], mf.HighK[x], mf.LowK[x], mf.CloseK[x], Side,
                                      mf.CloseK[x - 1], Valid);
                if (Valid) count += 1;
                break;
            case CumProfitRule::Inverted:
                // The same open-to-close prices are scored on the opposite side of the signal.
                SideSign = longDay ? -1 : 1;
                TradeEntryExitOpenClose(Entry, Exit, mf.OpenK[x], mf.CloseK[x]);
                count += 1;
                break;
            }
            std::optional<double> Result;
            TradeProfitInProcent(SideSign, Valid, Result, Entry, Exit);
            Cum += Result.value_or(0);
        }
        // The window behind the best sum is not stored, only its trade counts.
        keepIfBetter(best, Cum, L, S);
    }
    return trials;
}

int BestCumProfitSearchOpenClose(QuintaroAnalysis& mf, std::span<const double> DaySignalValue, double Side,
                                 ProfitSearchBest& best, int MaxTrials) {
    return bestCumProfitSearch(mf, CumProfitRule::OpenClose, DaySignalValue, Side, best, MaxTrials);
}
int BestCumProfitSearchSignalCloseLimit(QuintaroAnalysis& mf, std::span<const double> DaySignalValue,
                                        double Side, ProfitSearchBest& best, int MaxTrials) {
    return bestCumProfitSearch(mf, CumProfitRule::SignalCloseLimit, DaySignalValue, Side, best, MaxTrials);
}
int BestCumProfitSearchInverted(QuintaroAnalysis& mf, std::span<const double> DaySignalValue, double Side,
                                ProfitSearchBest& best, int MaxTrials) {
    return bestCumProfitSearch(mf, CumProfitRule::Inverted, DaySignalValue, Side, best, MaxTrials);
}

std::optional<FixProfitStopTrade> BestFixProfitStopTest(QuintaroAnalysis& mf,
                                                        std::span<const double> DaySignalValue,
                                                        std::span<const bool> SignalFlags, double SignalDay,
                                                        double Side, int MaxTrials) {
    // An unset flag on the signal day, or a Side other than 1 or -1, gives no trade before any
    // search runs.
    if (!signalFlagSet(SignalFlags, SignalDay)) return std::nullopt;
    if (Side != 1 && Side != -1) return std::nullopt;
    mf.Message(Side == 1 ? QStringLiteral("Best Fix Profit Stop From Open - High Differenz (Long)")
                         : QStringLiteral("Best Fix Profit Stop From Open - Low Differenz (Short)"));
    FixProfitStopTrade trade;
    BestFixProfitStopSearch(mf, DaySignalValue, Side, trade.search, MaxTrials);
    // The trade is taken on the day after the signal. The search runs before this check, so a day
    // that is not loaded still costs a full search.
    const int day = loadedDay(mf, SignalDay + 1);
    if (day == 0) {
        refuse(mf, QStringLiteral("Best Fix Profit Stop Test : the trade day is not loaded, no trade"));
        return std::nullopt;
    }
    const auto x = static_cast<size_t>(day);
    // With no improving pass the stop is 0, so the target is the open rounded to two decimals.
    trade.stop = trade.search.BestStop.value_or(0);
    FixProfitStopExit(trade.target, trade.stop, trade.entry, trade.exit, mf.OpenK[x], mf.HighK[x], mf.LowK[x],
                      mf.CloseK[x], Side);
    TradeProfitInProcent(Side, true, trade.percentProfit, trade.entry, trade.exit);
    return trade;
}

} // namespace families::research
