/*
 * Gives statistics over columns of ResearchTables in the trade-list layout. ColumnRangeRatio
 * divides a column's spread by a divisor. ThresholdRuleSearch tries thresholds on one table as a
 * condition for the next row's gain in another, and keeps the best across calls through its in-out
 * arguments. The six Window routines pass one statistic to windowStatistic, which forms each
 * column's figure from a row and the three before it.
 */
#include "analysis/families/research/research_trade_list_statistics.h"
#include "analysis/families/research/research_trade_list.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/run_scope.h"
#include "analysis/run/series_routines.h"
#include "common/refusal.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <optional>
#include <vector>

namespace families::research {

namespace {

// The figure of four values, or nothing when the statistic writes none.
std::optional<double> figure(WindowStatistic statistic, const double (&v)[4]) {
    // P and N start at 1, so they are 1 plus the gains and 1 plus the losses. Values 2, -3, 0, 0
    // give P = 3, N = -2 and a ratio of -1.5. Values 2, -1, 0, 3 give N = 0 and return P, 6.
    double P = 1, N = 1, nonZero = 0, sum = 0, nonZeroSum = 0, w = 0, l = 0;
    for (double x : v) {
        if (x > 0) {
            P += x;
            w += 1;
        }
        if (x < 0) {
            N += x;
            l += 1;
        }
        if (x != 0) {
            nonZero += 1;
            nonZeroSum += x;
        }
        sum += x;
    }
    switch (statistic) {
    case WindowStatistic::GainLossRatio:
        return N != 0 ? P / N : P;
    case WindowStatistic::NonZeroCount:
        return nonZero;
    case WindowStatistic::Sum:
        return sum;
    case WindowStatistic::NonZeroAverage:
        return nonZero != 0 ? nonZeroSum / nonZero : 0;
    case WindowStatistic::WinnerShare:
        // With no value above or below 0 there is no figure, and the output cell keeps what it
        // held.
        if (w + l == 0) return std::nullopt;
        return w / (w + l);
    case WindowStatistic::WinnerLoserRatio:
        return l != 0 ? w / l : w;
    }
    // Reached only by a value outside the listed statistics.
    return std::nullopt;
}

} // namespace

void ColumnRangeRatio(QuintaroAnalysis& mf, int FirstRow, int LastRow, const ResearchTable& Table, int Column,
                      double& Highest, double& Lowest, double& Result, double Divisor) {
    std::vector<double> list(kTradeListLastRow + 1);
    // Rows outside 0 to 10000 are left out. A highest of 8, a lowest of -2 and a divisor of 5 give
    // a result of 2.
    const int first = std::max(FirstRow, 0);
    const int last = std::min(LastRow, kTradeListLastRow);
    for (int i = first; i <= last; ++i)
        list[static_cast<size_t>(i)] = Table.value(Column, i);
    int at = 0;
    series::highestLowestValueSearch(Highest, at, first, last, list, -1);
    series::highestLowestValueSearch(Lowest, at, first, last, list, 0);
    // Highest and Lowest are already set when a divisor of 0 is refused; Result keeps its value.
    if (Divisor == 0) {
        refuse(mf, QStringLiteral("Column Range Ratio : a divisor of 0, no ratio"));
        return;
    }
    Result = (Highest - Lowest) / Divisor;
}

void ThresholdRuleSearch(QuintaroAnalysis& mf, double ThresholdFrom, double ThresholdTo, double ThresholdStep,
                         int FirstRow, int LastRow, const ResearchTable& ConditionTable,
                         const ResearchTable& GainTable, int Column, double& BestThreshold, double& BestSum,
                         QString& RuleText, const QString& Label, QString& BestLabel) {
    const mainframe::RunScope scope(mf);
    // Refused even when the threshold range would never be entered.
    if (ThresholdStep == 0) {
        refuse(mf,
               QStringLiteral("Threshold Rule Search : a threshold step of 0 never ends, nothing searched"));
        return;
    }
    // Row i counts the gain of row i + 1, which must lie inside the gain table.
    const int last = std::min(LastRow, GainTable.secondCount() - 2);
    const int first = std::max(FirstRow, 0);
    // The above pass runs before the below pass, and only a sum strictly above BestSum replaces
    // it. On a tie the earlier rule and threshold stay, and so does a best the caller brought from
    // an earlier call.
    for (const bool above : {true, false}) {
        int trials = 0;
        countedLoop(ThresholdFrom, ThresholdTo, ThresholdStep, [&](double x) {
            // Each pass stops after 1000000 trials or when StopProcessFlag is -1; a stop by the
            // flag is not reported.
            if (trials == kMaxThresholdTrials || mf.StopProcessFlag == -1) return false;
            ++trials;
            double sum = 0;
            for (int i = first; i <= last; ++i) {
                const double condition = ConditionTable.value(Column, i);
                // Take condition values 0.5, -0.2, 0.8 in rows 1 to 3 and gains 1, -2, 3 in rows 2
                // to 4. At threshold 0 the above rule sums rows 2 and 4 to 4, and the below rule
                // takes row 3's -2.
                if (above ? condition > x : condition < x) sum += GainTable.value(Column, i + 1);
            }
            if (sum > BestSum) {
                BestSum = sum;
                BestThreshold = x;
                RuleText = above ? QStringLiteral("GROESSER ALS") : QStringLiteral("KLEINER ALS");
                BestLabel = Label;
            }
            return true;
        });
        if (trials == kMaxThresholdTrials)
            refuse(mf, QStringLiteral(
                           "Threshold Rule Search : more than 1000000 thresholds, the rest is not tried"));
    }
}

void windowStatistic(QuintaroAnalysis& mf, WindowStatistic statistic, const ResearchTable& Input,
                     ResearchTable& Output, int Row) {
    // Column 16 at Row must exist in both tables. Columns 1 to 16 then use rows Row down to Row -
    // 3, so Row 3 reaches row 0.
    if (Row < 3 || !Input.inside(kTradeListColumns, Row) || !Output.inside(kTradeListColumns, Row)) {
        refuse(mf, QStringLiteral("Window statistics : row") + vb::str(Row) +
                       QStringLiteral(" has no three rows before it in the tables"));
        return;
    }
    for (int c = 1; c <= kTradeListColumns; ++c) {
        const double v[4] = {Input.value(c, Row), Input.value(c, Row - 1), Input.value(c, Row - 2),
                             Input.value(c, Row - 3)};
        if (const std::optional<double> f = figure(statistic, v)) Output.set(c, Row, *f);
    }
}

void WindowGainLossRatio(QuintaroAnalysis& mf, const ResearchTable& Input, ResearchTable& Output, int Row) {
    windowStatistic(mf, WindowStatistic::GainLossRatio, Input, Output, Row);
}
void WindowNonZeroCount(QuintaroAnalysis& mf, const ResearchTable& Input, ResearchTable& Output, int Row) {
    windowStatistic(mf, WindowStatistic::NonZeroCount, Input, Output, Row);
}
void WindowSum(QuintaroAnalysis& mf, const ResearchTable& Input, ResearchTable& Output, int Row) {
    windowStatistic(mf, WindowStatistic::Sum, Input, Output, Row);
}
void WindowNonZeroAverage(QuintaroAnalysis& mf, const ResearchTable& Input, ResearchTable& Output, int Row) {
    windowStatistic(mf, WindowStatistic::NonZeroAverage, Input, Output, Row);
}
void WindowWinnerShare(QuintaroAnalysis& mf, const ResearchTable& Input, ResearchTable& Output, int Row) {
    windowStatistic(mf, WindowStatistic::WinnerShare, Input, Output, Row);
}
void WindowWinnerLoserRatio(QuintaroAnalysis& mf, const ResearchTable& Input, ResearchTable& Output,
                            int Row) {
    windowStatistic(mf, WindowStatistic::WinnerLoserRatio, Input, Output, Row);
}

} // namespace families::research
