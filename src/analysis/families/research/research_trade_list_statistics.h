#pragma once
// Column statistics over tables laid out like the trade list (column 1..16 by row), run by nothing:
// the range of one column, the best single threshold rule on a column, and six statistics over a
// row and the three rows before it.
#include "analysis/families/research/research_table.h"
#include <QString>

class QuintaroAnalysis;

namespace families::research {

// Highest and lowest of Table(Column, FirstRow..LastRow) (from -999999999 and 999999999, strictly
// better values only) and Result = (Highest - Lowest) / Divisor. A Divisor of 0 is reported and
// leaves Result unchanged.
void ColumnRangeRatio(QuintaroAnalysis& mf, int FirstRow, int LastRow, const ResearchTable& Table, int Column,
                      double& Highest, double& Lowest, double& Result, double Divisor);

// For thresholds x from ThresholdFrom to ThresholdTo by ThresholdStep, first "GROESSER ALS"
// (condition above x) then "KLEINER ALS" (below x): the sum of the gains of the rows that follow a
// row where the condition holds; a strictly greater sum than BestSum becomes the best. Rows whose
// following row lies outside the gain table are not counted. A step of 0 is reported and searches
// nothing; each threshold is one trial, and a pass ends after kMaxThresholdTrials thresholds or at
// the Stop button's flag.
constexpr int kMaxThresholdTrials = 1000000;
void ThresholdRuleSearch(QuintaroAnalysis& mf, double ThresholdFrom, double ThresholdTo, double ThresholdStep,
                         int FirstRow, int LastRow, const ResearchTable& ConditionTable,
                         const ResearchTable& GainTable, int Column, double& BestThreshold, double& BestSum,
                         QString& RuleText, const QString& Label, QString& BestLabel);

// Window statistics: for columns 1..16 the values Input(c, Row - k), k = 0..3, give Output(c, Row).
// A Row below 3 or outside the tables is reported and writes nothing.
enum class WindowStatistic {
    GainLossRatio,
    NonZeroCount,
    Sum,
    NonZeroAverage,
    WinnerShare,
    WinnerLoserRatio
};
void windowStatistic(QuintaroAnalysis& mf, WindowStatistic statistic, const ResearchTable& Input,
                     ResearchTable& Output, int Row);
void WindowGainLossRatio(QuintaroAnalysis& mf, const ResearchTable& Input, ResearchTable& Output, int Row);
void WindowNonZeroCount(QuintaroAnalysis& mf, const ResearchTable& Input, ResearchTable& Output, int Row);
void WindowSum(QuintaroAnalysis& mf, const ResearchTable& Input, ResearchTable& Output, int Row);
void WindowNonZeroAverage(QuintaroAnalysis& mf, const ResearchTable& Input, ResearchTable& Output, int Row);
void WindowWinnerShare(QuintaroAnalysis& mf, const ResearchTable& Input, ResearchTable& Output, int Row);
void WindowWinnerLoserRatio(QuintaroAnalysis& mf, const ResearchTable& Input, ResearchTable& Output, int Row);

} // namespace families::research
