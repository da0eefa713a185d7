#pragma once
// Ranking of the result grid: the grid is sorted by each enabled statistic in turn and every row's
// position after each sort (1 = best) is added to its Rank cell; finally the rows are sorted by
// Rank, smallest first. Ties keep the order the grid's stable sort leaves them in.
#include "platform/flex_grid.h"
#include <QAnyStringView>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>

class QuintaroAnalysis;

namespace mainframe {
struct ChainRun;
struct MainframeVariables;
} // namespace mainframe

namespace evaluation {

struct RankColumn {
    const char* name;
    FlexGrid::SortOrder order; // Ascending: the smallest value is best
    int16_t mainframe::MainframeVariables::*onOff;
};
// The 21 ranked columns in the order they are applied.
std::span<const RankColumn> rankColumns();

// One pass: nothing when Switch is 0 or the column is missing; otherwise sort the data rows by the
// column and add each row's index (FromRow..ToRow) to the number its Rank cell begins with.
void SortAndRankByColumn(FlexGrid& Grid, QAnyStringView ColumnName, int FromRow, int ToRow,
                         FlexGrid::SortOrder SortOrder, int Switch, int RankColumn);

// What the ranking asks of the evaluator window.
struct RankingServices {
    std::function<void()> rankReset;                // every data row's Rank to 0
    std::function<void(const QString&)> messageBox; // an OK message box
};

// Nothing when LastFileFlag or UserControlledSortAndRankMasterOnOff is 0. A grid without a "Rank"
// header shows "Sort rank problem. Rank colume not found." and stays unchanged.
void SortAndRankCalculation(FlexGrid& MSFGSignalEvaluator, const mainframe::MainframeVariables& settings,
                            int16_t LastFileFlag, const RankingServices& services);
// The analysis object's ranking of its evaluator's result grid, with the evaluator's Rank reset
// and the platform's message box.
void SortAndRankCalculation(QuintaroAnalysis& mf, int16_t LastFileFlag);
// The main control chain's ranking step: ranks when the run's LastFileFlag says so.
void SortAndRankChainStep(QuintaroAnalysis& mf, mainframe::ChainRun& run);

} // namespace evaluation
