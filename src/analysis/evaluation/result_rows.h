#pragma once
// The result row of one back-tested trading system (BacktestResultRow) and the two grid routines
// with which the evaluation reads the evaluator's grids: columns are found by the whole text of
// their header cell, never by position.
#include "analysis/evaluation/back_test.h"
#include "platform/flex_grid.h"
#include "platform/vbtext.h"
#include <QAnyStringView>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace evaluation {

// Row HeaderRow becomes the current row; columns 0.. are visited in order and the first whose text
// equals Text exactly wins: Column = its index, Found = -1. Without a match Column = 0 and Found = 0;
// callers test Found first. The current cell stays on the header row where the scan stopped.
void FindGridColumnByHeader(FlexGrid& Grid, int HeaderRow, QAnyStringView Text, int& Column, int16_t& Found);
// Makes (Row, Col) the current cell and answers its text.
void GridCellTextAt(FlexGrid& Grid, int Row, int Col, QString& Text);

// What a row shows besides the statistics.
struct ResultRowTexts {
    QString Ticker; // aFileName
    QString SystemName;
    QString SignalDate;          // the newest day as "yyyymmdd"
    QString OpenPositionSignal;  // the open signal's text on the newest day
    QString ClosePositionSignal; // the close signal's text on the newest day
};
ResultRowTexts resultRowTexts(const QString& aFileName, const QString& SystemName,
                              std::span<const double> DatumK, double PeriodenCounter,
                              const mainframe::SignalArray& OpenSignal,
                              const mainframe::SignalArray& CloseSignal);

// One column of the row: a statistic rounded half to even to `decimals` places (a count is shown as
// it is), a text, or the Rank that only the ranking fills.
struct ResultColumn {
    enum class Kind { Number, Count, Text, Rank };
    const char* header;
    Kind kind;
    int decimals;
    double BacktestStatistics::*statistic;
    QString ResultRowTexts::*text;
};
// The 33 columns from "Ticker" to "Rank", in the grids' order.
inline constexpr std::size_t kResultColumnCount = 33;
std::span<const ResultColumn> backtestResultColumns();

// The cell text of a column: numbers in the platform's number-to-text form (" 9.98", "-3"); empty
// for Rank.
QString resultCellText(const ResultColumn& column, const BacktestStatistics& stats,
                       const ResultRowTexts& texts);

// The cell texts of one row, made when a grid first asks for them: a row written to the pool and
// to the signal evaluator is formatted once, and numbers are written as characters straight into
// the cells (no string is made for them). The texts point into this object: it is not copied.
class ResultRowCells {
public:
    ResultRowCells(const BacktestStatistics& stats, const ResultRowTexts& texts)
        : stats_(stats), texts_(texts) {}
    ResultRowCells(const ResultRowCells&) = delete;
    ResultRowCells& operator=(const ResultRowCells&) = delete;
    // The texts of every column in backtestResultColumns()' order (Rank gives none), for a row
    // written whole; valid while this lives.
    std::span<const FlexGrid::CellText, kResultColumnCount> rowTexts();
    const BacktestStatistics& stats() const { return stats_; }
    const ResultRowTexts& texts() const { return texts_; }

private:
    void makeRowTexts();

    const BacktestStatistics& stats_;
    const ResultRowTexts& texts_;
    char numbers_[kResultColumnCount][vb::kNumberTextSize];
    // The cells' texts, made all at once when first asked for: they start unmade, so a row that a
    // grid keeps as values costs no writing of 33 empty texts first.
    union {
        std::array<FlexGrid::CellText, kResultColumnCount> row_;
    };
    bool made_ = false;
};

// Appends one row to Grid unless SkipFlag is 1: every column but Rank whose header row 0 holds, in
// fore colour 0 on back colour 7. A header the grid lacks is skipped.
void WriteBacktestResultRow(int SkipFlag, FlexGrid& Grid, const BacktestStatistics& stats,
                            const ResultRowTexts& texts);
void WriteBacktestResultRow(int SkipFlag, FlexGrid& Grid, ResultRowCells& cells);

} // namespace evaluation
