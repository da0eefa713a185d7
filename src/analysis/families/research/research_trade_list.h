#pragma once
// The trade-list study, run by nothing: a file of gains and losses, seventeen items per row of which
// columns 1 to 16 are studied; the running sum of each column is drawn, and after each row the
// columns collect votes by three rules while a master account follows the column with the most
// votes so far, earning its value of the next row.
#include "analysis/families/research/research_table.h"
#include <QString>
#include <array>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families::research {

constexpr int kTradeListItemsPerRow = 17;
constexpr int kTradeListLastRow = 10000;
constexpr int kTradeListColumns = 16;

// Column 0 to 17 by row 0 to 10000.
inline ResearchTable makeTradeListTable() {
    return ResearchTable(kTradeListItemsPerRow + 1, kTradeListLastRow + 1);
}
using ColumnVotes = std::array<int16_t, kTradeListColumns + 1>;

// Reads the file 17 items at a time (across line ends) into columns 1..17 of rows 0, 1, ...; an
// item's value is the number it begins with. RowCount becomes the number of complete groups. Then
// compacts the columns when asked. A missing file, items beyond row 10000 (not read) and items
// after the last complete group (unless all are empty, as after a last line end) are reported.
// False when the file could not be read.
bool TradeListFileReader(QuintaroAnalysis& mf, ResearchTable& Table, double& RowCount, double& LongestColumn,
                         bool Compaction, const QString& FilePath);
// When Compaction is set: the non-zero values of rows 1..RowCount of each column 1..16 moved up to
// rows 1..k in order, rows k + 1..RowCount 0; LongestColumn raised to the largest k.
void TradeListColumnCompaction(bool Compaction, ResearchTable& Table, double RowCount, double& LongestColumn);
// List(i) = Table(Column, i) for i = First..Last, inside the list.
void TradeListColumnCopy(int First, int Last, const ResearchTable& Table, int Column, std::span<double> List);

// One vote, at Row of the cumulative table, to the first column with the highest value.
void BestColumnVote(const ResearchTable& Cumulative, int HalfColumns, int Row, ColumnVotes& Votes);
// One vote to each column above its weighted average of span 3 at Row (0 below row 3 and beyond
// LastRow, where the average is not formed; the study passes the loaded price file's last day, up
// to which the shared weighted average forms its values).
void RisingColumnVote(const ResearchTable& Cumulative, int HalfColumns, int Row, int LastRow,
                      ColumnVotes& Votes);
// One vote to each column above 0.
void PositiveColumnVote(const ResearchTable& Cumulative, int HalfColumns, int Row, int LastRow,
                        ColumnVotes& Votes);

struct TradeListStudyResult {
    bool read = false;
    int lastRow = 0;                    // the last complete row studied
    std::vector<double> MasterGainLoss; // by row
    ColumnVotes Votes{};
    double BestColumn = 0;
};
// Reads the trade-list file of the program folder (or FilePath when given), draws the columns'
// running sums and walks rows 2 to the last complete group, showing the master account's sum and
// its average per row.
TradeListStudyResult TradeListStudyMainControl(QuintaroAnalysis& mf, const QString& FilePath = {});

} // namespace families::research
