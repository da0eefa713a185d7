#pragma once
// The focus list's behaviour without a display: its header row, the ranks of column 6, the header
// sort, and its comma-delimited list files (a grid export file with "," after every cell).
#include <QString>
#include <functional>

class FlexGrid;

namespace focuslist {

// The column that "Rank (c)" and "Reset Rank" work on, whatever its header says.
constexpr int kRankColumn = 6;

// "Symbol" ... "Rank" into row 0; no other row and not the row count changes.
void HeaderFocusList(FlexGrid& grid);
// Every cell emptied (the row count stays), then the header row.
void clearFocusList(FlexGrid& grid);

// "Rank (c)": each data row's position added to the number its rank cell begins with (a text
// without a number counts 0). `pump` runs after every row; when `stopRequested` (may be empty) then
// answers true, the rows after it are left as they are.
void rankRows(FlexGrid& grid, const std::function<void()>& pump,
              const std::function<bool()>& stopRequested = {});
// "Reset Rank": 0 into the rank cell of every data row.
void resetRanks(FlexGrid& grid, const std::function<void()>& pump,
                const std::function<bool()>& stopRequested = {});

// The header double-click: ascending and descending in turn, one toggle for every column.
class HeaderSort {
public:
    void sortBy(FlexGrid& grid, int column);
    bool descendingNext() const { return descendingNext_; }

private:
    bool descendingNext_ = false;
};

// Where the list's file work reports; `stopRequested` (may be empty) is asked after every pump.
struct Reporting {
    std::function<void(const QString&)> message;
    std::function<void(int)> progress;
    std::function<void()> pump;
    std::function<bool()> stopRequested;
};

// Reads a list file into the grid: 12 rows to begin with, 12 more whenever the rows are used up,
// and at the end one row per "<CR>" read. Items beyond the last column are dropped and reported.
// A missing or unreadable file leaves the grid as it was; false then.
bool importFocusList(FlexGrid& grid, const QString& fileName, const Reporting& report);

// Writes the grid, header row first, to `fileName` through a temporary file and a rename. False,
// with one message, when the file could not be written or the export was stopped (the file is
// then left as it was).
bool exportFocusList(FlexGrid& grid, const QString& fileName, const Reporting& report);

} // namespace focuslist
