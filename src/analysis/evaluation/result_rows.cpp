#include "analysis/evaluation/result_rows.h"
#include "common/grid_files.h"
#include "platform/flex_grid.h"
#include "platform/shared_text.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace evaluation {

namespace {

using Kind = ResultColumn::Kind;
using S = BacktestStatistics;
using T = ResultRowTexts;

constexpr ResultColumn number(const char* header, int decimals, double S::*statistic) {
    return {header, Kind::Number, decimals, statistic, nullptr};
}
constexpr ResultColumn count(const char* header, double S::*statistic) {
    return {header, Kind::Count, 0, statistic, nullptr};
}
constexpr ResultColumn text(const char* header, QString T::*member) {
    return {header, Kind::Text, 0, nullptr, member};
}

constexpr ResultColumn kColumns[] = {
    text("Ticker", &T::Ticker),
    number("NetCumGainLossInProcent", 2, &S::NetCumGainLossInProcent),
    number("StartCapitalGainLossResult", 0, &S::StartCapitalGainLossResult),
    number("CumTotalCommissionPaidInPoints", 0, &S::CumTotalCommissionPaidInPoints),
    number("NetCumGainInProzent", 1, &S::NetCumGainInProzent),
    number("NetCumLossInProzent", 1, &S::NetCumLossInProzent),
    number("AverageCumGain", 2, &S::AverageCumGain),
    number("AverageCumLoss", 2, &S::AverageCumLoss),
    number("CumAPR", 2, &S::CumAPR),
    number("AverageGainLossPerTrade", 2, &S::AverageGainLossPerTrade),
    count("TradeCounter", &S::TradeCounter),
    number("AverageTradesPerYear", 0, &S::AverageTradesPerYear),
    count("BTHT", &S::BTHT),
    count("BTMT", &S::BTMT),
    number("HitRate", 1, &S::HitRate),
    number("HitRatio", 1, &S::HitRatio),
    number("PayOutRatio", 1, &S::PayOutRatio),
    number("ProfitFactor", 1, &S::ProfitFactor),
    number("AverageBarReturnInProcent", 8, &S::AverageBarReturnInProcent),
    number("AveragePositionTime", 1, &S::AveragePositionTime),
    number("HoldPositionRisk", 1, &S::HoldPositionRisk),
    text("SystemName", &T::SystemName),
    count("MaxBTHTInSerieCnt", &S::MaxBTHTInSerieCnt),
    count("MaxBTMTInSerieCnt", &S::MaxBTMTInSerieCnt),
    number("MaxBTGainTradeInProcentOfNGLIPts", 1, &S::MaxBTGainTradeInProcentOfNGLIPts),
    number("MaxBTLossTradeInProcentOfNGLIPts", 1, &S::MaxBTLossTradeInProcentOfNGLIPts),
    number("DiffBTHighestCumGainLossProcentToEndValue", 2, &S::DiffBTHighestCumGainLossProcentToEndValue),
    number("BackTestSingleTradesStandartDeviation", 2, &S::BackTestSingleTradesStandartDeviation),
    number("HighestLongPositionSTD", 2, &S::HighestLongPositionSTD),
    text("SignalDate", &T::SignalDate),
    text("OpenPositionSignal", &T::OpenPositionSignal),
    text("ClosePositionSignal", &T::ClosePositionSignal),
    {"Rank", Kind::Rank, 0, nullptr, nullptr},
};
static_assert(std::size(kColumns) == kResultColumnCount);

// The columns' headers, each measured once rather than at every comparison.
const std::array<QLatin1StringView, kResultColumnCount>& headerViews() {
    static const std::array<QLatin1StringView, kResultColumnCount> views = [] {
        std::array<QLatin1StringView, kResultColumnCount> v;
        for (size_t k = 0; k < kResultColumnCount; ++k)
            v[k] = QLatin1StringView(kColumns[k].header);
        return v;
    }();
    return views;
}

// The columns by the length of their header: a grid's header is compared only with the columns
// whose header is as long, not with every one.
const std::vector<std::vector<std::size_t>>& columnsByHeaderLength() {
    static const std::vector<std::vector<std::size_t>> byLength = [] {
        std::vector<std::vector<std::size_t>> b;
        for (size_t k = 0; k < kResultColumnCount; ++k) {
            const auto length = static_cast<size_t>(headerViews()[k].size());
            if (b.size() <= length) b.resize(length + 1);
            b[length].push_back(k);
        }
        return b;
    }();
    return byLength;
}

// Where each column stands in a grid (-1: the header lacks it).
using ColumnMap = std::array<int, kResultColumnCount>;

// A grid's columns as its header row names them; in table order when the grid has exactly the
// table's columns, each where the table has it.
struct Layout {
    ColumnMap columnOf;
    bool inTableOrder = false;
};

// The header row searched once for every column.
void findColumns(const FlexGrid& Grid, Layout& layout) {
    ColumnMap& columnOf = layout.columnOf;
    columnOf.fill(-1);
    const auto& headers = headerViews();
    const auto& byLength = columnsByHeaderLength();
    for (int col = 0; col < Grid.cols(); ++col) {
        const QString& header = Grid.text(0, col);
        const auto length = static_cast<size_t>(header.size());
        if (length >= byLength.size()) continue;
        for (size_t k : byLength[length])
            if (columnOf[k] < 0 && header == headers[k]) columnOf[k] = col;
    }
    layout.inTableOrder = static_cast<size_t>(Grid.cols()) == kResultColumnCount;
    for (size_t k = 0; k < kResultColumnCount; ++k)
        layout.inTableOrder = layout.inTableOrder && columnOf[k] == static_cast<int>(k);
}

// Every system of a run writes a row to the same few grids, whose headers stay: the map of a
// header is kept while the grid's header stamp stays (a stamp names one header of one grid).
const Layout& layoutOf(const FlexGrid& Grid) {
    struct Kept {
        uint64_t stamp = 0; // 0: nothing kept (no grid has stamp 0)
        Layout layout{};
    };
    thread_local std::array<Kept, 4> kept;
    thread_local size_t next = 0;
    const uint64_t stamp = Grid.headerStamp();
    for (const Kept& k : kept)
        if (k.stamp == stamp) return k.layout;
    Kept& slot = kept[next];
    next = (next + 1) % kept.size();
    findColumns(Grid, slot.layout);
    slot.stamp = stamp;
    return slot.layout;
}

} // namespace

void FindGridColumnByHeader(FlexGrid& Grid, int HeaderRow, QAnyStringView Text, int& Column, int16_t& Found) {
    Grid.setRow(HeaderRow);
    Column = 0;
    Found = 0;
    for (int col = 0; col < Grid.cols(); ++col) {
        Grid.setCol(col);
        if (QAnyStringView::equal(Grid.text(HeaderRow, col), Text)) {
            Column = col;
            Found = -1;
            return;
        }
    }
}

void GridCellTextAt(FlexGrid& Grid, int Row, int Col, QString& Text) {
    Grid.setRow(Row);
    Grid.setCol(Col);
    Text = Grid.text(Row, Col);
}

namespace {
// Every system of a run writes the same newest day: its text is made once while the day stays.
const QString& signalDateText(double date) {
    thread_local bool made = false;
    thread_local double day = 0;
    thread_local QString text;
    if (!made || date != day) {
        text = vb::formatDate(date, QStringLiteral("yyyymmdd"));
        day = date;
        made = true;
    }
    return text;
}
} // namespace

ResultRowTexts resultRowTexts(const QString& aFileName, const QString& SystemName,
                              std::span<const double> DatumK, double PeriodenCounter,
                              const mainframe::SignalArray& OpenSignal,
                              const mainframe::SignalArray& CloseSignal) {
    const double d = std::floor(PeriodenCounter);
    const int newest = d >= 0 && d <= double(mainframe::kSignalArraySize) ? static_cast<int>(d) : -1;
    const double date = newest >= 0 && newest < static_cast<int>(DatumK.size()) ? DatumK[newest] : 0.0;
    return {aFileName, SystemName, signalDateText(date), OpenSignal.text(newest), CloseSignal.text(newest)};
}

std::span<const ResultColumn> backtestResultColumns() {
    return kColumns;
}

QString resultCellText(const ResultColumn& column, const BacktestStatistics& stats,
                       const ResultRowTexts& texts) {
    switch (column.kind) {
    case Kind::Number:
        return vb::str(vb::roundHalfEven(stats.*column.statistic, column.decimals));
    case Kind::Count:
        return vb::str(stats.*column.statistic);
    case Kind::Text:
        return texts.*column.text;
    case Kind::Rank:
        break;
    }
    return {};
}

namespace {

// The text of column K: made by the way its kind and places call for, chosen when compiling.
template <std::size_t K>
[[gnu::always_inline]] inline FlexGrid::CellText
cellText(const BacktestStatistics& stats, const ResultRowTexts& texts, char (&number)[vb::kNumberTextSize]) {
    constexpr ResultColumn column = kColumns[K];
    if constexpr (column.kind == Kind::Text) {
        return {&(texts.*column.text), {}, true};
    } else if constexpr (column.kind == Kind::Rank) {
        return {};
    } else {
        const double value = stats.*column.statistic;
        int length = 0;
        if constexpr (column.kind == Kind::Number)
            length = vb::roundedStrChars<column.decimals>(value, number);
        else
            length = vb::strChars(value, number);
        return {nullptr, QLatin1StringView(number, length), true};
    }
}

using RowCellTexts = std::array<FlexGrid::CellText, kResultColumnCount>;

// Makes the row's texts in `row`'s place, each cell once (no empty texts are written first).
template <std::size_t... K>
void makeCellTexts(const BacktestStatistics& stats, const ResultRowTexts& texts,
                   char (&numbers)[kResultColumnCount][vb::kNumberTextSize], RowCellTexts& row,
                   std::index_sequence<K...>) {
    ::new (static_cast<void*>(&row)) RowCellTexts{{cellText<K>(stats, texts, numbers[K])...}};
}

} // namespace

void ResultRowCells::makeRowTexts() {
    makeCellTexts(stats_, texts_, numbers_, row_, std::make_index_sequence<kResultColumnCount>());
    made_ = true;
}

namespace {

// The values of the rows a grid holds in table order, one slot per row: the row's texts are made
// from them, as ResultRowCells makes them, only when the grid first needs them. The slots' memory is
// reused from row to row and from run to run.
class ResultRowValues final : public FlexGrid::RowValues {
public:
    void keep(std::size_t slot, const BacktestStatistics& stats, const ResultRowTexts& texts) {
        if (slot >= kept_.size()) kept_.resize(slot + 1);
        Kept& kept = kept_[slot];
        kept.stats = stats;
        keepText(kept.texts.Ticker, texts.Ticker);
        keepText(kept.texts.SystemName, texts.SystemName);
        keepText(kept.texts.SignalDate, texts.SignalDate);
        keepText(kept.texts.OpenPositionSignal, texts.OpenPositionSignal);
        keepText(kept.texts.ClosePositionSignal, texts.ClosePositionSignal);
    }

    std::span<const FlexGrid::CellText> rowTexts(std::size_t slot) override {
        const Kept& kept = kept_[slot];
        makeCellTexts(kept.stats, kept.texts, numbers_, cells_,
                      std::make_index_sequence<kResultColumnCount>());
        return cells_;
    }

private:
    // Mostly the very text the slot holds from the run before (the same ticker, system and signals).
    static void keepText(QString& held, const QString& text) {
        if (!platform::holdsSameText(held, text)) held = text;
    }

    struct Kept {
        BacktestStatistics stats;
        ResultRowTexts texts;
    };
    std::vector<Kept> kept_;
    char numbers_[kResultColumnCount][vb::kNumberTextSize];
    RowCellTexts cells_{};
};

ResultRowValues& resultRowValuesOf(FlexGrid& Grid) {
    if (auto* values = dynamic_cast<ResultRowValues*>(Grid.rowValues())) return *values;
    auto values = std::make_unique<ResultRowValues>();
    ResultRowValues& held = *values;
    Grid.setRowValues(std::move(values));
    return held;
}

} // namespace

std::span<const FlexGrid::CellText, kResultColumnCount> ResultRowCells::rowTexts() {
    if (!made_) makeRowTexts();
    return row_;
}

void WriteBacktestResultRow(int SkipFlag, FlexGrid& Grid, const BacktestStatistics& stats,
                            const ResultRowTexts& texts) {
    ResultRowCells cells(stats, texts);
    WriteBacktestResultRow(SkipFlag, Grid, cells);
}

void WriteBacktestResultRow(int SkipFlag, FlexGrid& Grid, ResultRowCells& cells) {
    if (SkipFlag == 1) return;
    const Layout& layout = layoutOf(Grid);
    const ColumnMap& columnOf = layout.columnOf;
    // The row is written whole: each cell once, and a shown grid repaints once.
    int row = 0;
    if (layout.inTableOrder) {
        // The pool and the signal evaluator: the row is kept as its values, and its texts are made
        // only if it is read (mostly the grids are set back for the next file unread).
        resultRowValuesOf(Grid).keep(Grid.nextValuesSlot(), cells.stats(), cells.texts());
        row = Grid.appendRowOfValues(0, 7);
    } else {
        // The texts in the grid's column order; only a grid wider than any the evaluator has takes
        // them from the heap.
        constexpr size_t kMostColumnsOnStack = 64;
        std::array<FlexGrid::CellText, kMostColumnsOnStack> onStack{};
        std::vector<FlexGrid::CellText> wide;
        const auto cols = static_cast<size_t>(Grid.cols());
        std::span<FlexGrid::CellText> texts = std::span(onStack).first(std::min(cols, kMostColumnsOnStack));
        if (cols > kMostColumnsOnStack) {
            wide.resize(cols);
            texts = wide;
        }
        const auto all = cells.rowTexts();
        for (size_t k = 0; k < kResultColumnCount; ++k)
            if (columnOf[k] >= 0) texts[static_cast<size_t>(columnOf[k])] = all[k];
        row = Grid.appendRow(texts, 0, 7);
    }
    // The grid's current cell ends where writing the cells one by one, with a search of the header
    // per column, leaves it: the last column but Rank, or the header row's last cell when that
    // header was not found.
    size_t lastColumn = kResultColumnCount - 1;
    while (kColumns[lastColumn].kind == Kind::Rank)
        --lastColumn;
    const int last = columnOf[lastColumn];
    if (last >= 0) {
        Grid.setRow(row);
        Grid.setCol(last);
    } else {
        Grid.setRow(0);
        if (Grid.cols() > 0) Grid.setCol(Grid.cols() - 1);
    }
}

} // namespace evaluation
