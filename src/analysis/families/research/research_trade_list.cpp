/*
 * Runs the trade-list study on a ResearchTable filled by TradeListFileReader, which takes 17 items
 * per row into rows 0, 1, ... and can compact the columns. TradeListStudyMainControl sums each
 * studied column into a second table and draws those sums. It then walks the rows. Each row adds
 * to the master account the value of the column that led the votes after the row before. The three
 * vote routines then add to votes that are never reset.
 */
#include "analysis/families/research/research_trade_list.h"
#include "analysis/chart/series_painter.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include "common/central_calculation.h"
#include "common/refusal.h"
#include "common/sequential_input.h"
#include "platform/files.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families::research {

namespace {

int lastColumn(int HalfColumns) {
    // HalfColumns 8 gives the 16 studied columns; a larger value is held at 16 and a negative one
    // gives none.
    return std::clamp(2 * HalfColumns, 0, kTradeListColumns);
}

PaintMultiLineArgs curveArgs(QuintaroAnalysis& mf, std::span<const double> scale, int lastRow) {
    PaintMultiLineArgs a;
    a.RefScreen = &mf.ScreenMain;
    a.RefScaleWidth = lastRow;
    a.RefScaleArray = scale;
    a.RefTopEdgeFreeSpace = mf.TOPedgeFREEspace;
    a.RefLowEdgeFreeSpace = mf.LOWedgeFREEspace;
    a.RefScaleFrom = 1;
    // The scale comes from entries 1 and 2 of the array, which the study sets to 60 and -70.
    a.RefScaleTo = 2;
    a.RefAutoScaleOnOff = -1;
    a.RefDrawStep = 1;
    a.RefCompareSeriesA = mf.CloseK;
    a.RefCompareSeriesB = mf.CloseK;
    a.RefFirstOffset = -1;
    a.RefFirstXOffset = -1;
    a.RefXMultiplier = 1;
    return a;
}

} // namespace

bool TradeListFileReader(QuintaroAnalysis& mf, ResearchTable& Table, double& RowCount, double& LongestColumn,
                         bool Compaction, const QString& FilePath) {
    // Set before reading, so a failed read leaves RowCount 0.
    RowCount = 0;
    QByteArray bytes;
    const platform::FileRead read =
        platform::readFileBytes(FilePath, bytes, platform::tableFileLimit(kTradeListLastRow + 1));
    if (!read) {
        refuse(mf, read.tooLarge() ? read.refusal
                                   : QStringLiteral("Trade list file missing or unreadable : ") + FilePath);
        return false;
    }
    SequentialItemReader reader(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    std::string_view item;
    double column = 0, row = 0;
    bool partialHoldsText = false; // an incomplete last group of empty items (a last line end) is no loss
    while (reader.next(item)) {
        // Checked before each item, so a file that ends exactly at the table's last row is read
        // whole and only an item past it is refused.
        if (row > Table.secondCount() - 1) {
            refuse(mf, QStringLiteral("Trade list file holds more than") + vb::str(kTradeListLastRow + 1) +
                           QStringLiteral(" rows, the rest is not read : ") + FilePath);
            break;
        }
        // Column counts 1 to 17 before the item is stored, so column 0 is never written. At 17 the
        // group is complete and the next item opens the next row: 34 items fill rows 0 and 1 and
        // leave RowCount 2.
        mf.calculation().ADD(column, 1);
        partialHoldsText = partialHoldsText || !item.empty();
        Table.set(static_cast<int64_t>(column), static_cast<int64_t>(row), vb::val(itemText(item)));
        if (column == kTradeListItemsPerRow) {
            column = 0;
            partialHoldsText = false;
            mf.calculation().ADD(row, 1);
        }
    }
    // Items of an incomplete last group are already in the table at row RowCount, but RowCount
    // leaves them out.
    if (column != 0 && partialHoldsText)
        refuse(mf, QStringLiteral("Trade list file :") + vb::str(column) +
                       QStringLiteral(" items after the last complete row are not studied : ") + FilePath);
    RowCount = row;
    TradeListColumnCompaction(Compaction, Table, RowCount, LongestColumn);
    return true;
}

void TradeListColumnCompaction(bool Compaction, ResearchTable& Table, double RowCount,
                               double& LongestColumn) {
    if (!Compaction) return;
    // Only rows 1 to RowCount move, held inside the table; row 0 and columns 0 and 17 stay. Values
    // 0, 3, 0, -2, 0 in rows 1 to 5 become 3, -2, 0, 0, 0 with k = 2. LongestColumn is only raised
    // here, never reset.
    const auto rows = static_cast<int64_t>(std::min<double>(RowCount, Table.secondCount() - 1));
    for (int c = 1; c <= kTradeListColumns; ++c) {
        int64_t k = 0;
        for (int64_t i = 1; i <= rows; ++i) {
            const double v = Table.value(c, i);
            if (v != 0) Table.set(c, ++k, v);
        }
        for (int64_t i = k + 1; i <= rows; ++i)
            Table.set(c, i, 0);
        if (static_cast<double>(k) > LongestColumn) LongestColumn = static_cast<double>(k);
    }
}

void TradeListColumnCopy(int First, int Last, const ResearchTable& Table, int Column,
                         std::span<double> List) {
    // Last is held to the list's last index and First to 0.
    const int64_t last = std::min<int64_t>(Last, static_cast<int64_t>(List.size()) - 1);
    for (int64_t i = std::max(First, 0); i <= last; ++i)
        List[static_cast<size_t>(i)] = Table.value(Column, i);
}

void BestColumnVote(const ResearchTable& Cumulative, int HalfColumns, int Row, ColumnVotes& Votes) {
    // The strict comparison gives a tie to the lower column, and when no value exceeds the start
    // value no vote is cast.
    double highest = -999999999;
    int best = 0;
    for (int c = 1; c <= lastColumn(HalfColumns); ++c) {
        if (Cumulative.value(c, Row) > highest) {
            highest = Cumulative.value(c, Row);
            best = c;
        }
    }
    if (best != 0) ++Votes[static_cast<size_t>(best)];
}

void RisingColumnVote(const ResearchTable& Cumulative, int HalfColumns, int Row, int LastRow,
                      ColumnVotes& Votes) {
    constexpr int kSpan = 3;
    for (int c = 1; c <= lastColumn(HalfColumns); ++c) {
        double average = 0;
        // Outside rows 3 to LastRow, or when the average is not formed, the average is 0, so the
        // vote then asks only whether the value is above 0.
        if (Row >= kSpan && Row <= LastRow) {
            // The weighted average at Row alone: the kernel over the rows Row - 3..Row as its days 0..3.
            double window[kSpan + 1], out[kSpan + 1] = {};
            // At Row 3 the first window entry would be row 0, which is taken as 0 instead.
            for (int k = 0; k <= kSpan; ++k)
                window[k] = Row - kSpan + k >= 1 ? Cumulative.value(c, Row - kSpan + k) : 0;
            if (series::movingAverageWeighted(kSpan, out, window, kSpan) == series::SeriesStatus::Ok)
                average = out[kSpan];
        }
        if (Cumulative.value(c, Row) > average) ++Votes[static_cast<size_t>(c)];
    }
}

void PositiveColumnVote(const ResearchTable& Cumulative, int HalfColumns, int Row, int /*LastRow*/,
                        ColumnVotes& Votes) {
    for (int c = 1; c <= lastColumn(HalfColumns); ++c)
        if (Cumulative.value(c, Row) > 0) ++Votes[static_cast<size_t>(c)];
}

TradeListStudyResult TradeListStudyMainControl(QuintaroAnalysis& mf, const QString& FilePath) {
    TradeListStudyResult result;
    ResearchTable table = makeTradeListTable();
    double rowCount = 0, longest = 0;
    result.read = TradeListFileReader(mf, table, rowCount, longest, false,
                                      FilePath.isEmpty() ? tradeListFilePath() : FilePath);
    if (!result.read) return result;
    // Rows 1 to the last complete group: the group after it is empty or incomplete.
    const int lastRow = std::max(static_cast<int>(rowCount) - 1, 0);
    result.lastRow = lastRow;
    // lastRow is 0 rather than negative for an empty file. Below 2 the row walk does not run, but
    // the refusal does not stop the curves: at lastRow 1 they are still drawn.
    if (lastRow < 2) refuse(mf, QStringLiteral("Trade list file holds no row to study"));
    const std::vector<double> StudyScale = {0, 60, -70, 0};
    ResearchTable cumulative(kTradeListColumns + 1, kTradeListLastRow + 1);
    std::vector<double> curve(kTradeListLastRow + 1);
    // Point 1 of each curve keeps its raw row-1 value from the copy. The running sum starts at row
    // 2, since cumulative row 1 stays 0.
    for (int c = 1; c <= kTradeListColumns && lastRow >= 1; ++c) {
        std::fill(curve.begin(), curve.end(), 0.0);
        TradeListColumnCopy(1, lastRow, table, c, curve);
        for (int row = 2; row <= lastRow; ++row) {
            cumulative.set(c, row, table.value(c, row) + cumulative.value(c, row - 1));
            curve[static_cast<size_t>(row)] = cumulative.value(c, row);
        }
        PaintMultiLineArgs a = curveArgs(mf, StudyScale, lastRow);
        a.RefDrawFrom = 1;
        a.RefDrawTo = lastRow;
        a.RefFirstSeries = curve;
        a.RefSecondSeries = curve;
        // The palette has 16 colours, 0 to 15: the sixteenth column takes the one no other column has.
        a.RefColorNumber = c == kTradeListColumns ? 0 : c;
        PaintMultiLine(mf, a);
    }
    std::vector<double>& master = result.MasterGainLoss;
    master.assign(static_cast<size_t>(lastRow) + 1, 0.0);
    for (int row = 2; row <= lastRow; ++row) {
        const auto r = static_cast<size_t>(row);
        // Row 2 leaves the account 0. From row 3 on, each row adds its value in the column chosen
        // after the row before. BestColumn 0, while no column has votes, adds nothing, since the
        // reader never writes column 0.
        if (row > 2) master[r] = master[r - 1] + table.value(static_cast<int64_t>(result.BestColumn), row);
        // The average divides by the row number: 12.5 at row 5 shows 2.5.
        mf.Message(QStringLiteral("Master Gain Loss : ") + vb::str(vb::roundHalfEven(master[r], 2)) +
                   QStringLiteral("\r\n") + QStringLiteral("Average Trade : ") +
                   vb::str(vb::roundHalfEven(master[r] / row, 3)));
        // Each row adds its own segment; the segments before it are already on the screen.
        PaintMultiLineArgs a = curveArgs(mf, StudyScale, lastRow);
        a.RefDrawFrom = row;
        a.RefDrawTo = row;
        a.RefFirstSeries = master;
        a.RefSecondSeries = master;
        a.RefColorNumber = 14;
        PaintMultiLine(mf, a);
        BestColumnVote(cumulative, 8, row, result.Votes);
        // The shared weighted average forms its values up to the loaded price file's last day only.
        RisingColumnVote(cumulative, 8, row, periodsHeld(mf), result.Votes);
        PositiveColumnVote(cumulative, 8, row, lastRow, result.Votes);
        // Votes add up over all rows so far. The column with the most wins, ties go to the lower
        // column, and a column needs at least one vote.
        result.BestColumn = 0;
        double bestCount = -9999;
        for (int c = 1; c <= kTradeListColumns; ++c) {
            const double votes = result.Votes[static_cast<size_t>(c)];
            if (votes > bestCount && votes > 0) {
                result.BestColumn = c;
                bestCount = votes;
            }
        }
    }
    return result;
}

} // namespace families::research
