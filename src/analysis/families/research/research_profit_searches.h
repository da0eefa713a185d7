#pragma once
// Profit-stop and cumulative-profit searches over the newest days, run by nothing: for the days
// whose signal value matches the studied side they look for the window of newest days (and, in one
// search, the fixed profit-stop percentage) with the highest cumulative percent profit. Each pass
// is one trial: a search ends at the end of its grid, after MaxTrials passes, or when the Stop
// button's flag is set.
#include <climits>
#include <optional>
#include <span>

class QuintaroAnalysis;

namespace families::research {

// The best result of a search, as the caller's variables hold it.
struct ProfitSearchBest {
    std::optional<double> BestStop;
    double BestCumProfit = -999999999;
    std::optional<double> LongCount;
    std::optional<double> ShortCount;
};

constexpr int kAllTrials = INT_MAX;

// A day trade from the open: exit at the target (open plus or minus StopPercent, rounded to two
// decimals) when the day reaches it, else at the close. Side other than 1 or -1: Target unchanged,
// exit at the close.
void FixProfitStopExit(double& Target, double StopPercent, double& Entry, double& Exit, double Open,
                       double High, double Low, double Close, double Side);

// Windows 0, 10, ... 250 and stops 0, 0.01, ... about 4.99: every day of the window is a day trade
// from the open with the stop's target in the direction of the last matching signal. Windows that
// would reach before day 1 are not tried. Returns the passes run.
int BestFixProfitStopSearch(QuintaroAnalysis& mf, std::span<const double> DaySignalValue, double Side,
                            ProfitSearchBest& best, int MaxTrials = kAllTrials);

// The three searches differ in the matching day's trade: open to close; a limit entry at the close
// of the day before; open to close on the opposite side.
enum class CumProfitRule { OpenClose, SignalCloseLimit, Inverted };
// Windows 0, 2, ... 250: the sum of the matching days' percent profits; only days whose signal
// matches the side trade. Returns the passes run.
int bestCumProfitSearch(QuintaroAnalysis& mf, CumProfitRule rule, std::span<const double> DaySignalValue,
                        double Side, ProfitSearchBest& best, int MaxTrials = kAllTrials);
int BestCumProfitSearchOpenClose(QuintaroAnalysis& mf, std::span<const double> DaySignalValue, double Side,
                                 ProfitSearchBest& best, int MaxTrials = kAllTrials);
int BestCumProfitSearchSignalCloseLimit(QuintaroAnalysis& mf, std::span<const double> DaySignalValue,
                                        double Side, ProfitSearchBest& best, int MaxTrials = kAllTrials);
int BestCumProfitSearchInverted(QuintaroAnalysis& mf, std::span<const double> DaySignalValue, double Side,
                                ProfitSearchBest& best, int MaxTrials = kAllTrials);

// The profit-stop search's result applied to the trade of the day after a set signal day.
struct FixProfitStopTrade {
    ProfitSearchBest search;
    double target = 0;
    double entry = 0;
    double exit = 0;
    double stop = 0;
    std::optional<double> percentProfit;
};
// Nothing (no text) for an unset flag or no side; a trade day outside the loaded days is reported
// after the search and trades nothing.
std::optional<FixProfitStopTrade> BestFixProfitStopTest(QuintaroAnalysis& mf,
                                                        std::span<const double> DaySignalValue,
                                                        std::span<const bool> SignalFlags, double SignalDay,
                                                        double Side, int MaxTrials = kAllTrials);

} // namespace families::research
