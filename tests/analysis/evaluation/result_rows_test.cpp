/*
 * Tests that back-test statistics and texts become rows of a result grid. Rows must keep the
 * column table's order and number format, and a whole-row write must match a search of the header
 * row per column, over many header layouts, rewrites and stale cells. Rows kept as values must
 * read like rows appended as texts. The result filter decides whether a system's row is rejected.
 * The helpers build header-only grids and read cells by header text, and writeRowColumnByColumn
 * serves as the reference for every comparison. The ResultFilter fixture hands the filter its grid
 * through a callback, so tests can see whether the rows were read at all.
 */
#include "analysis/evaluation/result_filter.h"
#include "analysis/evaluation/result_rows.h"
#include "analysis/run/mainframe_variables.h"
#include "common/grid_files.h"
#include "evaluation_fixtures.h"
#include "platform/flex_grid.h"
#include <QStringList>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using evaluation::BacktestStatistics;
using evaluation::ResultRowTexts;
using evaluation_test::MarkedSeries;

namespace {

// A result grid with the 33 header texts in row 0.
FlexGrid resultGrid() {
    // Only row 0 exists, so the first write appends row 1, which is the row the tests read back.
    const auto columns = evaluation::backtestResultColumns();
    FlexGrid grid(1, static_cast<int>(columns.size()));
    for (size_t c = 0; c < columns.size(); ++c)
        grid.setText(0, static_cast<int>(c), QLatin1String(columns[c].header));
    return grid;
}

// Looks a cell up by its header text, so the checks do not depend on where a column stands.
QString cell(const FlexGrid& grid, int row, const char* header) {
    return grid.text(row, grid.findColumnByHeader(QLatin1String(header)));
}

TEST(ResultRow, ColumnsInGridOrder) {
    // The full header list in table order; comparing it entry by entry catches a reordered or
    // renamed column, not just a changed count.
    const char* expected[] = {"Ticker",
                              "NetCumGainLossInProcent",
                              "StartCapitalGainLossResult",
                              "CumTotalCommissionPaidInPoints",
                              "NetCumGainInProzent",
                              "NetCumLossInProzent",
                              "AverageCumGain",
                              "AverageCumLoss",
                              "CumAPR",
                              "AverageGainLossPerTrade",
                              "TradeCounter",
                              "AverageTradesPerYear",
                              "BTHT",
                              "BTMT",
                              "HitRate",
                              "HitRatio",
                              "PayOutRatio",
                              "ProfitFactor",
                              "AverageBarReturnInProcent",
                              "AveragePositionTime",
                              "HoldPositionRisk",
                              "SystemName",
                              "MaxBTHTInSerieCnt",
                              "MaxBTMTInSerieCnt",
                              "MaxBTGainTradeInProcentOfNGLIPts",
                              "MaxBTLossTradeInProcentOfNGLIPts",
                              "DiffBTHighestCumGainLossProcentToEndValue",
                              "BackTestSingleTradesStandartDeviation",
                              "HighestLongPositionSTD",
                              "SignalDate",
                              "OpenPositionSignal",
                              "ClosePositionSignal",
                              "Rank"};
    const auto columns = evaluation::backtestResultColumns();
    // Asserting the size first keeps the loop below from indexing past `expected` when the table
    // grows.
    ASSERT_EQ(columns.size(), std::size(expected));
    for (size_t i = 0; i < columns.size(); ++i)
        EXPECT_STREQ(columns[i].header, expected[i]);
}

// The back test of the hand-made series (a win, a loss, a trade open at the end), written as a row.
TEST(ResultRow, WrittenFromTheBackTest) {
    MarkedSeries s = evaluation_test::winLossAndOpen();
    // Marking day 20 makes the texts taken at day 20 name the open signal and give the signal date
    // "20040120" expected below.
    s.arrays->OpenLongBuySignal.set(20);
    evaluation::BacktestWorkspace ws;
    const BacktestStatistics stats = s.run(ws);
    const ResultRowTexts texts =
        evaluation::resultRowTexts("ABC.csv", "SMASTSGPExeLong1a", s.date, 20, s.arrays->OpenLongBuySignal,
                                   s.arrays->CloseLongSellSignal);
    FlexGrid grid = resultGrid();
    // A first argument of 0 writes the row; 1 writes nothing, as SkipFlagAndMissingHeaders shows.
    evaluation::WriteBacktestResultRow(0, grid, stats, texts);
    ASSERT_EQ(grid.rows(), 2);

    // Numbers carry a leading space where a minus would stand and drop the zero before the point,
    // as in " .99109098"; texts are written as given, and Rank stays empty.
    const std::pair<const char*, const char*> expected[] = {
        {"Ticker", "ABC.csv"},
        {"NetCumGainLossInProcent", " 4.96"},
        {"StartCapitalGainLossResult", " 104956"},
        {"CumTotalCommissionPaidInPoints", " 55"},
        {"NetCumGainInProzent", " 11"},
        {"NetCumLossInProzent", " 6"},
        {"AverageCumGain", " 10.98"},
        {"AverageCumLoss", " 6.02"},
        {"CumAPR", " 0"},
        {"AverageGainLossPerTrade", " 2.48"},
        {"TradeCounter", " 2"},
        {"AverageTradesPerYear", " 25"},
        {"BTHT", " 1"},
        {"BTMT", " 1"},
        {"HitRate", " 50"},
        {"HitRatio", " 1"},
        {"PayOutRatio", " 1.8"},
        {"ProfitFactor", " 1.7"},
        {"AverageBarReturnInProcent", " .99109098"},
        {"AveragePositionTime", " 2.5"},
        {"HoldPositionRisk", " 25"},
        {"SystemName", "SMASTSGPExeLong1a"},
        {"MaxBTHTInSerieCnt", " 0"},
        {"MaxBTMTInSerieCnt", " 0"},
        {"MaxBTGainTradeInProcentOfNGLIPts", " 100"},
        {"MaxBTLossTradeInProcentOfNGLIPts", " 100"},
        {"DiffBTHighestCumGainLossProcentToEndValue", " 5.02"},
        {"BackTestSingleTradesStandartDeviation", " 10.61"},
        {"HighestLongPositionSTD", " 4.43"},
        {"SignalDate", "20040120"},
        {"OpenPositionSignal", "OpenLongBuySignal"},
        {"ClosePositionSignal", ""},
        {"Rank", ""},
    };
    for (const auto& [header, text] : expected)
        EXPECT_EQ(cell(grid, 1, header), QString::fromLatin1(text)) << header;
    const int ticker = grid.findColumnByHeader("Ticker");
    // The colours match the 0 and 7 that the per-column reference passes to GridCellWriter and
    // that rows appended as texts take.
    EXPECT_EQ(grid.foreColor(1, ticker), 0);
    EXPECT_EQ(grid.backColor(1, ticker), 7);
}

TEST(ResultRow, RoundsHalfToEven) {
    BacktestStatistics stats;
    // Each value lies exactly halfway between two shown values and is exact in binary, so only the
    // rounding rule decides: 0.125 to two places gives .12 because 2 is even.
    stats.NetCumGainLossInProcent = 0.125;  // 2 decimals
    stats.NetCumGainInProzent = 2.25;       // 1 decimal
    stats.StartCapitalGainLossResult = 2.5; // whole
    stats.HitRate = -0.25;                  // 1 decimal
    // -0.5 rounds to -0, and the expected " 0" shows that a negative zero is written without its
    // minus.
    stats.AverageTradesPerYear = -0.5;      // whole: -0 is shown as 0
    FlexGrid grid = resultGrid();
    evaluation::WriteBacktestResultRow(0, grid, stats, {});
    EXPECT_EQ(cell(grid, 1, "NetCumGainLossInProcent"), " .12");
    EXPECT_EQ(cell(grid, 1, "NetCumGainInProzent"), " 2.2");
    EXPECT_EQ(cell(grid, 1, "StartCapitalGainLossResult"), " 2");
    EXPECT_EQ(cell(grid, 1, "HitRate"), "-.2");
    EXPECT_EQ(cell(grid, 1, "AverageTradesPerYear"), " 0");
}

TEST(ResultRow, SkipFlagAndMissingHeaders) {
    FlexGrid grid = resultGrid();
    // With the skip flag set, no row is added and the grid keeps only its header.
    evaluation::WriteBacktestResultRow(1, grid, {}, {});
    EXPECT_EQ(grid.rows(), 1);

    // A grid whose header lacks most columns gets only those it names, wherever they stand.
    FlexGrid narrow(1, 3);
    // Only SystemName and TradeCounter match table headers; "Other" stands between them to show
    // that columns are found by name, not by position.
    narrow.setText(0, 0, "SystemName");
    narrow.setText(0, 1, "Other");
    narrow.setText(0, 2, "TradeCounter");
    ResultRowTexts texts;
    texts.SystemName = "X";
    BacktestStatistics stats;
    stats.TradeCounter = 7;
    evaluation::WriteBacktestResultRow(0, narrow, stats, texts);
    // The second write appends row 2 rather than overwriting row 1, so each call adds exactly one
    // row.
    evaluation::WriteBacktestResultRow(0, narrow, stats, texts);
    ASSERT_EQ(narrow.rows(), 3);
    EXPECT_EQ(narrow.text(2, 0), "X");
    // A column whose header is not in the table is left empty.
    EXPECT_EQ(narrow.text(2, 1), "");
    EXPECT_EQ(narrow.text(2, 2), " 7");
}

// The row as a search of the header row per column writes it: every cell, its colours and the
// grid's current cell afterwards.
void writeRowColumnByColumn(FlexGrid& grid, const BacktestStatistics& stats, const ResultRowTexts& texts) {
    // Appends the new row first, so every search below writes into the last row.
    grid.setRows(grid.rows() + 1);
    const int row = grid.rows() - 1;
    for (const evaluation::ResultColumn& column : evaluation::backtestResultColumns()) {
        // Rank is never written by a result row, so its cell stays empty.
        if (QLatin1String(column.header) == QLatin1String("Rank")) continue;
        int col = 0;
        int16_t found = 0;
        // A match sets `found` nonzero and takes the first column with that exact header; it also
        // moves the grid's current cell, which is why callers compare row() and col() afterwards.
        evaluation::FindGridColumnByHeader(grid, 0, QLatin1String(column.header), col, found);
        // A header missing from the grid is skipped, so its value goes nowhere.
        if (found == 0) continue;
        GridCellWriter(grid, row, col, evaluation::resultCellText(column, stats, texts), 0, 7);
    }
}

// The result columns' headers in the table's order.
QStringList tableHeaders() {
    QStringList headers;
    for (const auto& column : evaluation::backtestResultColumns())
        headers << QLatin1String(column.header);
    return headers;
}

// Row r of `actual` holds the texts and colours of row r of `expected`.
void expectSameRow(const FlexGrid& actual, const FlexGrid& expected, int r) {
    for (int c = 0; c < expected.cols(); ++c) {
        EXPECT_EQ(actual.text(r, c), expected.text(r, c)) << r << "," << c;
        EXPECT_EQ(actual.foreColor(r, c), expected.foreColor(r, c)) << r << "," << c;
        EXPECT_EQ(actual.backColor(r, c), expected.backColor(r, c)) << r << "," << c;
    }
}

TEST(ResultRow, SameCellsAndCurrentCellAsASearchPerColumn) {
    const QStringList all = tableHeaders();
    QStringList reversed = all;
    std::reverse(reversed.begin(), reversed.end());
    QStringList lastMissing = all;
    lastMissing.removeAll("ClosePositionSignal");
    // Headers 0 to 9 followed by headers 5 to 14, so headers 5 to 9 appear twice, then an empty
    // header, an unknown one and SystemName.
    QStringList doubled = all.mid(0, 10) + all.mid(5, 10) + QStringList{"", "Other", "SystemName"};
    const std::pair<const char*, QStringList> layouts[] = {
        {"table order", all},
        {"reversed", reversed},
        {"last header missing", lastMissing},
        {"headers twice, unknown and empty ones", doubled},
        {"one unknown header", {"Other"}},
        {"a header longer than every column's", {QString(80, 'x'), "SystemName", "HitRate"}},
        {"no columns", {}},
        {"more columns than a row written whole takes", all + QStringList(40, "Other")},
    };
    MarkedSeries s = evaluation_test::winLossAndOpen();
    evaluation::BacktestWorkspace ws;
    const BacktestStatistics stats = s.run(ws);
    const ResultRowTexts texts =
        evaluation::resultRowTexts("ABC.csv", "SMASTSGPExeLong1a", s.date, 20, s.arrays->OpenLongBuySignal,
                                   s.arrays->CloseLongSellSignal);
    for (const auto& [name, headers] : layouts) {
        SCOPED_TRACE(name);
        FlexGrid expected(1, static_cast<int>(headers.size()));
        for (int c = 0; c < headers.size(); ++c)
            expected.setText(0, c, headers[c]);
        // Both grids start with the current cell at (0, 0), so a layout with no matches leaves
        // them in the same place.
        expected.setRow(0);
        expected.setCol(0);
        // Copying the header grid makes `actual` start out identical to `expected`.
        FlexGrid actual = expected;
        // Two passes make the second row follow a row already written, not just the bare header.
        for (int pass = 0; pass < 2; ++pass) {
            writeRowColumnByColumn(expected, stats, texts);
            evaluation::WriteBacktestResultRow(0, actual, stats, texts);
        }
        // Rows cut and written again take the cells left behind: what the row does not write (Rank,
        // columns of no header) is empty again.
        for (FlexGrid* grid : {&expected, &actual}) {
            // Stale texts and colours go into the last row before the grid is cut back to its
            // header, so the rewrite below shows whether cells the row leaves unwritten come back
            // empty.
            for (int c = 0; c < grid->cols(); ++c)
                grid->setCell(2, c, QStringLiteral("left behind"), 3, 4);
            grid->setRows(1);
        }
        writeRowColumnByColumn(expected, stats, texts);
        evaluation::WriteBacktestResultRow(0, actual, stats, texts);
        // Every row written, not only the last one, must match the reference.
        ASSERT_EQ(actual.rows(), expected.rows());
        for (int r = 0; r < expected.rows(); ++r)
            expectSameRow(actual, expected, r);
        // The whole-row write must leave the current cell where the last successful per-column
        // search left it.
        EXPECT_EQ(actual.row(), expected.row());
        EXPECT_EQ(actual.col(), expected.col());
    }
}

// One row's cells written to several grids, as a system writes its row to the pool and to the
// signal evaluator: each grid gets what a search per column writes, whether its header stands in
// the table's order (the row's texts taken as they are) or not, and whatever the grid held before.
TEST(ResultRow, OneRowsCellsWrittenToGridsOfEveryLayout) {
    const QStringList all = tableHeaders();
    QStringList reversed = all;
    std::reverse(reversed.begin(), reversed.end());
    QStringList noRank = all;
    // Replaces the last header, Rank, so this layout is the table's order without a Rank column.
    noRank.last() = "Other";
    const std::pair<const char*, QStringList> layouts[] = {
        {"table order", all},
        {"reversed", reversed},
        {"table order, Rank renamed", noRank},
        {"table order and one more column", all + QStringList{"Other"}},
        {"table order but the last column", all.mid(0, all.size() - 1)},
        {"table order again", all},
    };
    MarkedSeries s = evaluation_test::winLossAndOpen();
    evaluation::BacktestWorkspace ws;
    BacktestStatistics stats = s.run(ws);
    // A tiny negative value and a huge one push the formatting to places and magnitudes the
    // hand-made series never reaches.
    stats.AverageBarReturnInProcent = -0.000123456789;
    stats.ProfitFactor = 1e20;
    const ResultRowTexts texts =
        evaluation::resultRowTexts("ABC.csv", "SMASTSGPExeLong1a", s.date, 20, s.arrays->OpenLongBuySignal,
                                   s.arrays->CloseLongSellSignal);
    // Each grid made twice alike (a copy would not take the cells behind the grid): a row cut
    // behind the header with stale texts and colours, which the new row takes again.
    std::vector<std::unique_ptr<FlexGrid>> expected, actual;
    for (const auto& layout : layouts) {
        for (auto* grids : {&expected, &actual}) {
            FlexGrid& grid =
                *grids->emplace_back(std::make_unique<FlexGrid>(1, static_cast<int>(layout.second.size())));
            for (int c = 0; c < layout.second.size(); ++c)
                grid.setText(0, c, layout.second[c]);
            // Grows the grid to hold row 1, fills it with stale cells in colours 3 and 4, then
            // cuts it away again.
            grid.setRows(2);
            for (int c = 0; c < grid.cols(); ++c)
                grid.setCell(1, c, QStringLiteral("left behind"), 3, 4);
            grid.setRows(1);
        }
    }
    for (auto& grid : expected)
        writeRowColumnByColumn(*grid, stats, texts);
    // One ResultRowCells serves every grid, so its texts must fit any layout.
    evaluation::ResultRowCells cells(stats, texts);
    for (auto& grid : actual)
        evaluation::WriteBacktestResultRow(0, *grid, cells);
    for (size_t g = 0; g < std::size(layouts); ++g) {
        SCOPED_TRACE(layouts[g].first);
        const FlexGrid& a = *actual[g];
        const FlexGrid& e = *expected[g];
        // Each grid gets exactly one row behind its header.
        ASSERT_EQ(a.rows(), 2);
        expectSameRow(a, e, 1);
        // Grids of different layouts leave the current cell in different places, so each is
        // compared with its own reference grid.
        EXPECT_EQ(a.row(), e.row());
        EXPECT_EQ(a.col(), e.col());
    }
}

// Rows written one after the other land where the header stands at the time of each, whatever
// changed it between them.
TEST(ResultRow, EachRowFollowsTheHeaderAsItStandsThen) {
    BacktestStatistics stats;
    stats.TradeCounter = 7;
    stats.HitRate = 12.5;
    ResultRowTexts texts;
    texts.SystemName = "S";
    const std::pair<const char*, std::function<void(FlexGrid&)>> changes[] = {
        {"two headers swapped",
         [](FlexGrid& g) {
             // Swaps the headers of columns 0 and 2 in place, so the second row's values must land
             // in the swapped columns.
             const QString first = g.text(0, 0);
             g.setText(0, 0, g.text(0, 2));
             g.setText(0, 2, first);
         }},
        {"a header renamed", [](FlexGrid& g) { g.setText(0, 1, QLatin1String("Other")); }},
        {"a column cut", [](FlexGrid& g) { g.setCols(2); }},
        {"another grid's header assigned",
         [](FlexGrid& g) {
             // The replacement grid keeps the row count and rewrites the header in a new order, so
             // the earlier row survives under the new header.
             FlexGrid other(g.rows(), 3);
             other.setText(0, 0, QLatin1String("HitRate"));
             other.setText(0, 1, QLatin1String("TradeCounter"));
             other.setText(0, 2, QLatin1String("SystemName"));
             g = other;
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        FlexGrid grid(1, 3);
        grid.setText(0, 0, QLatin1String("SystemName"));
        grid.setText(0, 1, QLatin1String("TradeCounter"));
        grid.setText(0, 2, QLatin1String("HitRate"));
        evaluation::WriteBacktestResultRow(0, grid, stats, texts);
        change(grid);
        evaluation::WriteBacktestResultRow(0, grid, stats, texts);
        // Only the row written after the change is checked, against the header as it stands now.
        const int row = grid.rows() - 1;
        for (int c = 0; c < grid.cols(); ++c) {
            const QString header = grid.text(0, c);
            // Each column's expected text follows from the header above it, and an unknown header
            // expects an empty cell.
            const QString expected = header == "SystemName"     ? QString("S")
                                     : header == "TradeCounter" ? QString(" 7")
                                     : header == "HitRate"      ? QString(" 12.5")
                                                                : QString();
            EXPECT_EQ(grid.text(row, c), expected) << c;
        }
    }
}

// The texts of a row written whole are made column by column in the way each column's kind and
// places call for: every cell must be the column's text made the plain way, for rows whose
// statistics each take every value of a table in turn (so that no two columns hold the same value in
// a row, and a column mixed up with another, or rounded to other places, shows).
TEST(ResultRow, RowTextsAreEachColumnsPlainText) {
    // Thirty values covering signed zeros, exact ties at several places, values just below a tie,
    // huge and tiny magnitudes and NaN.
    const double values[] = {
        0.0,       -0.0,   0.125,        -1.125,          2.675,       0.05,          99.995,       -0.25,
        1.5,       2.5,    104956.49999, 0.00001234567,   -4e-9,       12345678.5,    1e14,         -1e15,
        7,         100000, 3.14159,      -2.71828,        0.000000015, 1e300,         std::nan(""), -1e-300,
        1234.5678, 55,     0.99109098,   -0.000123456789, 1e20,        42.04999999999};
    const ResultRowTexts texts{"ABC.csv", "SMASTSGPExeLong1a", "20040120", "OpenLongBuySignal", ""};
    const auto columns = evaluation::backtestResultColumns();
    // Every shift gives each statistic column a different value from the table.
    for (size_t shift = 0; shift < std::size(values); ++shift) {
        BacktestStatistics stats;
        size_t k = shift;
        for (const evaluation::ResultColumn& column : columns)
            if (column.statistic) stats.*column.statistic = values[k++ % std::size(values)];
        evaluation::ResultRowCells cells(stats, texts);
        const auto made = cells.rowTexts();
        for (size_t c = 0; c < columns.size(); ++c) {
            SCOPED_TRACE(columns[c].header);
            const FlexGrid::CellText& text = made[c];
            const QString plain = evaluation::resultCellText(columns[c], stats, texts);
            // The Rank cell is left unset in a row written whole.
            if (columns[c].kind == evaluation::ResultColumn::Kind::Rank) {
                EXPECT_FALSE(text.given);
                continue;
            }
            ASSERT_TRUE(text.given);
            if (columns[c].kind == evaluation::ResultColumn::Kind::Text) {
                // A text column's cell points at the member of `texts` itself, so its string is
                // taken as it stands rather than formatted.
                ASSERT_EQ(text.string, &(texts.*columns[c].text));
                continue;
            }
            // A numeric cell carries only Latin-1 text, and that text must equal what
            // resultCellText makes for the same column.
            EXPECT_EQ(text.string, nullptr);
            EXPECT_EQ(QString(text.latin1), plain);
        }
    }
}

TEST(ResultRow, NoTradeRow) {
    // A series of 10 days with no marks gives a back test without any trade.
    const MarkedSeries s(10);
    evaluation::BacktestWorkspace ws;
    const BacktestStatistics stats = s.run(ws);
    FlexGrid grid = resultGrid();
    evaluation::WriteBacktestResultRow(0, grid, stats, {});
    EXPECT_EQ(cell(grid, 1, "TradeCounter"), " 0");
    // With no trades, both gain and loss percentages are shown as 1 and the start capital stays at
    // 100000.
    EXPECT_EQ(cell(grid, 1, "NetCumGainInProzent"), " 1");
    EXPECT_EQ(cell(grid, 1, "NetCumLossInProzent"), " 1");
    EXPECT_EQ(cell(grid, 1, "CumAPR"), " 0");
    EXPECT_EQ(cell(grid, 1, "StartCapitalGainLossResult"), " 100000");
}

TEST(GridRoutines, FindColumnByWholeHeaderText) {
    FlexGrid grid(3, 4);
    grid.setText(0, 1, "Rank");
    grid.setText(0, 2, "Rank");
    grid.setText(0, 3, "Ranking");
    int column = -1;
    int16_t found = 0;
    // Matching is on the whole text: "Ranking" does not match "Rank", and of the two "Rank"
    // columns the first, column 1, is found.
    evaluation::FindGridColumnByHeader(grid, 0, "Rank", column, found);
    // A match is reported as -1, not 1.
    EXPECT_EQ(found, -1);
    EXPECT_EQ(column, 1);
    // A successful search moves the current cell to the header row and the found column.
    EXPECT_EQ(grid.row(), 0);
    EXPECT_EQ(grid.col(), 1);
    // Matching is case-sensitive; a miss reports 0 and sets the column to 0.
    evaluation::FindGridColumnByHeader(grid, 0, "rank", column, found);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(column, 0);

    grid.setText(2, 3, "cell");
    QString text;
    // Reading a cell through GridCellTextAt also moves the current cell to that cell.
    evaluation::GridCellTextAt(grid, 2, 3, text);
    EXPECT_EQ(text, "cell");
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 3);
}

// ---- the result filter ----

struct FilterRow {
    // The four fields fill columns 0 to 3 of a filter row, in this order.
    const char* topic;
    const char* onOff;
    const char* op;
    const char* value;
};

FlexGrid filterGrid(std::initializer_list<FilterRow> rows) {
    // Row 0 is a header that is left empty; each filter row is appended after it.
    FlexGrid grid(1, 5);
    for (const FilterRow& r : rows) {
        const int row = grid.addRow();
        grid.setText(row, 0, r.topic);
        grid.setText(row, 1, r.onOff);
        grid.setText(row, 2, r.op);
        grid.setText(row, 3, r.value);
    }
    return grid;
}

class ResultFilter : public ::testing::Test {
protected:
    // The settings start from their defaults, so each test switches on only what it checks.
    ResultFilter() : settings(std::make_unique<mainframe::MainframeVariables>()) {
        mainframe::assignVariableDefaults(*settings);
    }
    // Returns 1 when the system is rejected and 0 when it is admitted.
    int filter(FlexGrid& grid, const BacktestStatistics& stats, const QString& system = "SMASTSLong4FTS3PSp2",
               const QString& open = {}, const QString& close = {}) {
        gridAsked = false;
        return evaluation::SignalEvaluatorFilterCalculation(
            *settings,
            [&]() -> FlexGrid& {
                gridAsked = true;
                return grid;
            },
            stats, system, open, close, [&](const QString& t) { messages << t; });
    }
    std::unique_ptr<mainframe::MainframeVariables> settings;
    QStringList messages;
    bool gridAsked = false;
};

TEST_F(ResultFilter, DefaultsAdmitEverySystemWithoutReadingTheRows) {
    FlexGrid grid = filterGrid({{"TradeCounter", "On", ">", "1000"}});
    // A row that every default statistic would fail still admits the system, because the rows are
    // not read at all.
    EXPECT_EQ(filter(grid, {}), 0);
    EXPECT_FALSE(gridAsked);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ResultFilter, RowsAgainstStatistics) {
    // The master switch makes the filter rows count.
    settings->UserMasterFilterSwitchOnOff = 1;
    struct Case {
        const char* name;
        FilterRow row;
        double trades;
        int expected;
    } cases[] = {
        {"10 trades fail > 10", {"TradeCounter", "On", ">", "10"}, 10, 1},
        {"11 trades pass > 10", {"TradeCounter", "On", ">", "10"}, 11, 0},
        {"row switched off", {"TradeCounter", "Off", ">", "10"}, 10, 0},
        {"On is case-sensitive", {"TradeCounter", "on", ">", "10"}, 10, 0},
        {"not a number compares with 0", {"TradeCounter", "On", ">=", "abc"}, 0, 0},
        {"leading number of the value", {"TradeCounter", "On", "<=", "5 trades"}, 6, 1},
        {"equal", {"TradeCounter", "On", "=", "4"}, 4, 0},
        {"less fails", {"TradeCounter", "On", "<", "4"}, 4, 1},
        {"Random operator counts nothing", {"TradeCounter", "On", "Random", "1"}, 0, 0},
        {"topic without a statistic", {"SystemName", "On", ">", "1"}, 0, 0},
        {"hit counter by its filter name", {"BackTestHitTradeCounter", "On", ">", "0"}, 3, 1},
    };
    for (const Case& c : cases) {
        FlexGrid grid = filterGrid({c.row});
        BacktestStatistics stats;
        stats.TradeCounter = c.trades;
        messages.clear();
        EXPECT_EQ(filter(grid, stats), c.expected) << c.name;
        // The activation message appears exactly when the system is rejected.
        EXPECT_EQ(messages.contains("Signal Evaluator Filter Activated"), c.expected == 1) << c.name;
    }
}

TEST_F(ResultFilter, EveryRowForAStatisticMustPass) {
    settings->UserMasterFilterSwitchOnOff = 1;
    FlexGrid grid = filterGrid({{"HitRate", "On", ">", "40"}, {"HitRate", "On", "<", "60"}});
    BacktestStatistics stats;
    stats.HitRate = 50;
    EXPECT_EQ(filter(grid, stats), 0);
    stats.HitRate = 70;
    // 70 passes > 40 but fails < 60, and one failed row is enough to reject.
    EXPECT_EQ(filter(grid, stats), 1);
}

TEST_F(ResultFilter, TestsTheUnroundedValue) {
    settings->UserMasterFilterSwitchOnOff = 1;
    FlexGrid grid = filterGrid({{"ProfitFactor", "On", ">", "1.5"}});
    BacktestStatistics stats;
    // The filter compares the unrounded 1.54, which passes > 1.5 even though the cell would show
    // 1.5.
    stats.ProfitFactor = 1.54; // shown as 1.5
    EXPECT_EQ(filter(grid, stats), 0);
    stats.ProfitFactor = 1.5;
    // Exactly 1.5 fails the strict comparison.
    EXPECT_EQ(filter(grid, stats), 1);
}

TEST_F(ResultFilter, OneSystemFilterDecidesAlone) {
    settings->LongTradingSystemFilterOnOff = 1;
    settings->LongTradingSystemFilterValue = "KSTLong1System";
    settings->UserMasterFilterSwitchOnOff = 1;
    settings->OpenLongOrShortSignalArrayFilterOnOff = 1;
    FlexGrid grid = filterGrid({{"TradeCounter", "On", ">", "1000"}});
    // The system filter decides on the name alone: a matching name is admitted and any other is
    // rejected.
    EXPECT_EQ(filter(grid, {}, "KSTLong1System"), 0);
    EXPECT_EQ(filter(grid, {}, "SMASTSGPExeLong1a"), 1);
    // Neither decision reads the filter rows or reports a message, even with the master switch on.
    EXPECT_FALSE(gridAsked);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ResultFilter, SignalFiltersOnlyUnderTheMasterSwitch) {
    settings->OpenLongOrShortSignalArrayFilterOnOff = 1;
    settings->CloseLongOrShortSignalArrayFilterOnOff = 1;
    FlexGrid grid = filterGrid({});
    // Without the master switch, the signal filters admit the system even with both signals empty.
    EXPECT_EQ(filter(grid, {}), 0);

    settings->UserMasterFilterSwitchOnOff = 1;
    EXPECT_EQ(filter(grid, {}, "S", "OpenLongBuySignal", "CloseLongSellSignal"), 0);
    // Under the master switch, an empty open or close signal rejects the system.
    EXPECT_EQ(filter(grid, {}, "S", "", "CloseLongSellSignal"), 1);
    EXPECT_EQ(filter(grid, {}, "S", "OpenLongBuySignal", ""), 1);
    // Only the value 1 switches a signal filter on, so 2 leaves the empty close signal admitted.
    settings->CloseLongOrShortSignalArrayFilterOnOff = 2; // only 1 switches it on
    EXPECT_EQ(filter(grid, {}, "S", "OpenLongBuySignal", ""), 0);
}

TEST(ResultFilterRow, CountsOnlyItsOwnTopic) {
    double pass = 0, fail = 0;
    // The row counts only when its topic equals the statistic's name: the HitRatio call counts
    // nothing, and neither does the "Empty" operator.
    evaluation::CompareStatisticWithFilterRow("HitRate", "HitRate", "On", 60, ">", "50", pass, fail);
    evaluation::CompareStatisticWithFilterRow("HitRatio", "HitRate", "On", 0, ">", "50", pass, fail);
    evaluation::CompareStatisticWithFilterRow("HitRate", "HitRate", "On", 40, ">", "50", pass, fail);
    evaluation::CompareStatisticWithFilterRow("HitRate", "HitRate", "On", 40, "Empty", "50", pass, fail);
    EXPECT_EQ(pass, 1);
    EXPECT_EQ(fail, 1);
}

} // namespace

// The pool and the signal evaluator keep each row as its values and make its texts only when the
// row is first read or changed: over several runs (the grid set back to its header row before each),
// with rows read, changed, sorted and cut between the writes, the grid must read exactly as one whose
// rows were appended as the texts ResultRowCells makes.
TEST(ResultRow, RowsKeptAsValuesReadAsRowsAppendedAsTexts) {
    // Twenty values shared out among each row's statistic columns.
    const double values[] = {0.125, -1.125,         2.675, 0.05,       99.995, -0.25,     1.5,
                             2.5,   104956.49999,   -4e-9, 12345678.5, 7,      3.14159,   -2.71828,
                             1e20,  42.04999999999, 0,     -0.0,       55,     0.99109098};
    const QString tickers[] = {"ABC.csv", "XYZ.csv", "Q.csv"};
    const QString systems[] = {"SMASTSGPExeLong1a", "Cop1", "VolaSys", ""};
    const QString signalTexts[] = {"OpenLongBuySignal", "", "CloseLongSellSignal"};
    const auto columns = evaluation::backtestResultColumns();
    // Each row's statistics take the table's values from a place of their own; its texts too.
    const auto rowValues = [&](int run, int i, BacktestStatistics& stats, ResultRowTexts& texts) {
        // Each row starts at its own offset in the table: run 1, row 2 starts at 1 x 7 + 2 x 3 =
        // 13.
        size_t k = static_cast<size_t>(run * 7 + i * 3);
        for (const evaluation::ResultColumn& column : columns)
            if (column.statistic) stats.*column.statistic = values[k++ % std::size(values)];
        // Row 3 gets the date text "20040003"; the tickers change with the run, and the systems
        // and signals change with the row.
        texts = {tickers[run % 3], systems[i % 4], QString("2004%1").arg(i, 4, 10, QChar('0')),
                 signalTexts[i % 3], signalTexts[(i + run) % 3]};
    };
    struct Step {
        const char* name;
        std::function<void(FlexGrid&)> between; // done to both grids after each run's rows
    };
    const Step steps[] = {
        {"nothing read", [](FlexGrid&) {}},
        {"one cell read", [](FlexGrid& g) { (void)g.text(2, 5); }},
        {"Rank written", [](FlexGrid& g) { g.setText(3, g.findColumnByHeader("Rank"), QString("1")); }},
        {"sorted",
         [](FlexGrid& g) { g.sort(g.findColumnByHeader("HitRate"), FlexGrid::SortOrder::Descending); }},
        {"row removed", [](FlexGrid& g) { g.removeRow(2); }},
        {"cut", [](FlexGrid& g) { g.setRows(3); }},
        {"colour set", [](FlexGrid& g) { g.setBackColor(4, 0, 12); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // `plain` receives the made texts directly, while `kept` receives the row's values through
        // WriteBacktestResultRow.
        FlexGrid plain = resultGrid();
        FlexGrid kept = resultGrid();
        for (int run = 0; run < 3; ++run) {
            // Each run starts again from the header row alone, as a new run of systems does.
            plain.setRows(1);
            kept.setRows(1);
            for (int i = 0; i < 6 + run; ++i) {
                BacktestStatistics stats;
                ResultRowTexts texts;
                rowValues(run, i, stats, texts);
                evaluation::ResultRowCells cells(stats, texts);
                plain.appendRow(cells.rowTexts(), 0, 7);
                // Sets the current cell where a whole-row write leaves it: on the new row, in the
                // second-to-last column, ClosePositionSignal, the last header a row finds because
                // Rank, which comes after it, is never written.
                plain.setRow(plain.rows() - 1);
                plain.setCol(static_cast<int>(columns.size()) - 2);
                evaluation::WriteBacktestResultRow(0, kept, cells);
                // The kept row must still be waiting as values right after the write, not turned
                // into texts at once.
                ASSERT_TRUE(kept.rowWaits(kept.rows() - 1)) << "the row's texts were made at once";
            }
            // The same change is made to both grids, so reading, sorting or cutting must turn
            // waiting rows into the same texts that `plain` holds.
            step.between(plain);
            step.between(kept);
        }
        // After every run and step, the two grids must agree in row count, current cell, texts and
        // colours.
        ASSERT_EQ(kept.rows(), plain.rows());
        EXPECT_EQ(kept.row(), plain.row());
        EXPECT_EQ(kept.col(), plain.col());
        for (int r = 0; r < plain.rows(); ++r)
            expectSameRow(kept, plain, r);
    }
}
