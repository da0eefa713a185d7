/*
 * Ranks the rows of the result grid by adding up, in each row's Rank cell, its place under every
 * enabled statistic, then orders the rows by that sum. A fixed table pairs each statistic's header
 * text with its sort direction and a member pointer to its on/off flag in the settings.
 * SortAndRankCalculation asks the window to reset the ranks, then runs one SortAndRankByColumn
 * pass per table entry. Every pass adds to the number already in the Rank cell.
 */
#include "analysis/evaluation/ranking.h"
#include "analysis/evaluation/result_rows.h"
#include "analysis/run/mainframe_variables.h"
#include "common/grid_files.h"
#include "platform/vbtext.h"

namespace evaluation {

namespace {

using V = mainframe::MainframeVariables;
constexpr auto Up = FlexGrid::SortOrder::Ascending;
constexpr auto Down = FlexGrid::SortOrder::Descending;

// The entries run in this order, one sort each. Each column is looked up by its exact header text
// in row 0, and its flag is read through the member pointer at run time.
const RankColumn kRankColumns[] = {
    {"CumTotalCommissionPaidInPoints", Up, &V::CumTotalCommissionPaidInPointsSortRankOnOff},
    {"NetCumGainLossInProcent", Down, &V::NetCumGainLossInProcentSortRankOnOff},
    {"NetCumGainInProzent", Down, &V::NetCumGainInProzentSortRankOnOff},
    {"NetCumLossInProzent", Up, &V::NetCumLossInProzentSortRankOnOff},
    {"AverageCumGain", Down, &V::AverageCumGainSortRankOnOff},
    {"AverageCumLoss", Up, &V::AverageCumLossSortRankOnOff},
    {"AverageGainLossPerTrade", Down, &V::AverageGainLossPerTradeSortRankOnOff},
    {"TradeCounter", Down, &V::TradeCounterSortRankOnOff},
    {"BTHT", Down, &V::BTHTSortRankOnOff},
    {"BTMT", Up, &V::BTMTSortRankOnOff},
    {"HitRate", Down, &V::HitRateSortRankOnOff},
    {"AverageBarReturnInProcent", Down, &V::AverageBarReturnInProcentSortRankOnOff},
    {"AveragePositionTime", Up, &V::AveragePositionTimeSortRankOnOff},
    {"HoldPositionRisk", Up, &V::HoldPositionRiskSortRankOnOff},
    {"MaxBTHTInSerieCnt", Down, &V::MaxBTHTInSerieCntSortRankOnOff},
    {"MaxBTMTInSerieCnt", Up, &V::MaxBTMTInSerieCntSortRankOnOff},
    {"MaxBTGainTradeInProcentOfNGLIPts", Up, &V::MaxBTGainTradeInProcentOfNGLIPtsSortRankOnOff},
    {"MaxBTLossTradeInProcentOfNGLIPts", Up, &V::MaxBTLossTradeInProcentOfNGLIPtsSortRankOnOff},
    {"DiffBTHighestCumGainLossProcentToEndValue", Up,
     &V::DiffBTHighestCumGainLossProcentToEndValueSortRankOnOff},
    {"BackTestSingleTradesStandartDeviation", Up, &V::BackTestSingleTradesStandartDeviationSortRankOnOff},
    {"ProfitFactor", Down, &V::ProfitFactorSortRankOnOff},
};
static_assert(std::size(kRankColumns) == 21);

} // namespace

std::span<const RankColumn> rankColumns() {
    return kRankColumns;
}

void SortAndRankByColumn(FlexGrid& Grid, QAnyStringView ColumnName, int FromRow, int ToRow,
                         FlexGrid::SortOrder SortOrder, int Switch, int RankColumn) {
    if (Switch == 0) return;
    int column = 0;
    int16_t found = 0;
    // Only row 0 is searched for the header. A statistic without a column is skipped, and every
    // Rank cell keeps its value.
    FindGridColumnByHeader(Grid, 0, ColumnName, column, found);
    if (found == 0) return;
    Grid.setCol(column);
    // After this sort a row's index is its place for this statistic, with row 1 holding the best
    // value.
    Grid.sort(column, SortOrder);
    Grid.beginUpdate();
    char rank[vb::kNumberTextSize];
    for (int row = FromRow; row <= ToRow; ++row) {
        // The rank so far is read where it stands: the cell keeps its memory for the new rank.
        Grid.setRow(row);
        Grid.setCol(RankColumn);
        // Example: a row that lands at row 3 with Rank text 5 gets 8.
        const double sum = vb::val(Grid.text(row, RankColumn)) + row;
        Grid.setForeColor(row, RankColumn, 0);
        Grid.setBackColor(row, RankColumn, 7);
        Grid.setText(row, RankColumn, QLatin1StringView(rank, vb::strChars(sum, rank)));
    }
    Grid.endUpdate();
}

void SortAndRankCalculation(FlexGrid& grid, const mainframe::MainframeVariables& settings,
                            int16_t LastFileFlag, const RankingServices& services) {
    if (LastFileFlag == 0 || settings.UserControlledSortAndRankMasterOnOff == 0) return;
    int rankColumn = 0;
    int16_t found = 0;
    FindGridColumnByHeader(grid, 0, QStringLiteral("Rank"), rankColumn, found);
    if (found == 0) {
        if (services.messageBox)
            services.messageBox(QStringLiteral("Sort rank problem. Rank colume not found."));
        return;
    }
    // The reset makes the sums start again from zero, so ranks from an earlier run are not added
    // to.
    if (services.rankReset) services.rankReset();
    // Row 0 holds the headers, so the passes cover rows 1 to rows() - 1.
    for (const RankColumn& c : kRankColumns)
        SortAndRankByColumn(grid, QLatin1StringView(c.name), 1, grid.rows() - 1, c.order, settings.*c.onOff,
                            rankColumn);
    grid.setCol(rankColumn);
    // Ascending order puts the smallest sum, the best place overall, at the top.
    grid.sort(rankColumn, FlexGrid::SortOrder::Ascending);
}

} // namespace evaluation
