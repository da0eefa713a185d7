/*
 * Shared helpers of the walk-forward test: grid cells found by their row-0 header, the tracker
 * price file loaded once, the comparison on the signal evaluator grid, rounding to a unit, the
 * per-system trade statistic and the prices of the period after a given day. Every cell access
 * goes through columnOf, so a grid lacking a column reads as empty text or zero and passes writes
 * over. The state is a member of the analysis object, so the tracker and its flags last from run
 * to run.
 */
#include "analysis/evaluation/walk_forward_state.h"
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluation/result_rows.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/central_calculation.h"
#include "common/grid_files.h"
#include "platform/flex_grid.h"
#include <algorithm>
#include <cmath>

namespace evaluation {

namespace {

int wholeRow(double row) {
    // Rounds through vb::toWhole and clamps to -1..INT32_MAX, so a negative row becomes -1, which
    // callers reject, and a huge value cannot overflow int.
    return static_cast<int>(std::clamp<int64_t>(vb::toWhole(row), -1, INT32_MAX));
}

} // namespace

WalkForwardState& walkForwardStateOf(QuintaroAnalysis& mf) {
    return mf.walkForward;
}

// ---- grid conventions ----

int columnOf(FlexGrid& grid, const QString& header) {
    int column = 0;
    int16_t found = 0;
    FindGridColumnByHeader(grid, 0, header, column, found);
    return found ? column : -1;
}

QString cellText(FlexGrid& grid, double row, const QString& header) {
    const int column = columnOf(grid, header);
    const int r = wholeRow(row);
    if (column < 0 || r < 0 || r >= grid.rows()) return {};
    QString text;
    GridCellTextAt(grid, r, column, text);
    return text;
}

double cellNumber(FlexGrid& grid, double row, const QString& header) {
    return vb::val(cellText(grid, row, header));
}

void writeCell(FlexGrid& grid, int row, const QString& header, const QString& text, int fore, int back) {
    const int column = columnOf(grid, header);
    if (column < 0) return;
    GridCellWriter(grid, row, column, text, fore, back);
}

void writeCell(FlexGrid& grid, int row, const QString& header, QLatin1StringView text, int fore, int back) {
    const int column = columnOf(grid, header);
    if (column < 0) return;
    // As GridCellWriter writes it, in the cell's own memory where it holds enough.
    grid.setRow(row);
    grid.setCol(column);
    grid.setForeColor(row, column, fore);
    grid.setBackColor(row, column, back);
    grid.setText(row, column, text);
}

void writeCell(FlexGrid& grid, int row, const QString& header, double number, int fore, int back) {
    const int column = columnOf(grid, header);
    if (column < 0) return;
    GridCellWriter(grid, row, column, number, fore, back);
}

int appendRow(FlexGrid& grid) {
    grid.setRows(grid.rows() + 1);
    return grid.rows() - 1;
}

// ---- common routines ----

void LoadTrackerDataCalculation(QuintaroAnalysis& mf, int16_t TrackerOnOff) {
    if (TrackerOnOff == 0) return;
    mf.Message("Load tracker data calculation ...");
    WalkForwardState& s = walkForwardStateOf(mf);
    // A reload happens only after a failed load whose file setting has since changed; after a
    // successful load the flag stays -1 and another file name is not read.
    const bool retry = s.trackerLoadFailed && mf.RWFTTrackerFile != s.trackerFileTried;
    if (s.TrackerDataLoadedFlag == -1 && !retry) return;
    // Marked before the load: a file that fails is not read again at every run.
    s.TrackerDataLoadedFlag = -1;
    s.trackerFileTried = mf.RWFTTrackerFile;
    if (!s.tracker) s.tracker = std::make_unique<PriceSeriesSet>();
    s.TrackerPeriodenCounter = 0;
    // The load starts from an empty tracker, whatever an earlier file left in it.
    PriceSeriesRefs(*s.tracker).clear();

    PriceSeriesSet scratch;
    double scratchCounter = 0;
    int16_t noGo = 0;
    mf.calculation().FileLoaderMainControl(mf.RWFTTrackerFile, noGo, mf.InputDateDeliminator,
                                           mf.VolumeZeroValue, 25000, s.TrackerPeriodenCounter,
                                           scratchCounter, 1, *s.tracker, scratch);
    // A noGo of -1 marks the failure; the scratch set and its counter are dropped when the
    // function returns.
    s.trackerLoadFailed = noGo == -1;
    if (s.trackerLoadFailed) {
        mf.Message("Load tracker data calculation failed: the tracker file " + mf.RWFTTrackerFile +
                   " could not be loaded");
        return;
    }
    mf.Message("Load tracker data calculation, completed");
}

void SignalEvaluatorCellEquals(QuintaroAnalysis& mf, const QString& Header, const QString& Wanted,
                               bool& Found, QString& Text, double Row) {
    Found = false;
    Text.clear();
    FlexGrid& grid = evaluation::evaluatorOf(mf).MSFGSignalEvaluator;
    if (columnOf(grid, Header) < 0) return;
    Text = cellText(grid, Row, Header);
    Found = Wanted == QLatin1String("DoNotCompare") || Text == Wanted;
}

double roundToUnit(double amount, double unit) {
    if (unit == 0) return amount;
    // Half to even at the unit: with unit 100, 250 becomes 200, 350 becomes 400 and 2,345 becomes
    // 2,300.
    return vb::roundHalfEven(amount / unit) * unit;
}

void RoundMainControl(QuintaroAnalysis& mf, const QString& Text, double Amount, double& Result, double Unit) {
    // Returning before any status text leaves Result untouched; Amount is taken by value, so the
    // same variable may serve as Amount and Result.
    if (Unit == 0) return;
    mf.Message("Round Main Control: " + Text + " calculation ...");
    Result = roundToUnit(Amount, Unit);
    mf.Message("Round Main Control: " + Text + " calculation, completed");
}

void RWFTGenerallStatisicCalculation(QuintaroAnalysis& mf, FlexGrid& Grid, const QString& SystemName) {
    mf.Message("RWFT Generall Statisic calculation ...");
    FlexGrid& log = evaluation::evaluatorOf(mf).MSFGRWFTLog;
    // Data rows only: a system named like the column must not count into the header row.
    int row = 0;
    for (int r = 1; r < Grid.rows(); ++r) {
        if (cellText(Grid, r, "SystemName") == SystemName) {
            row = r;
            break;
        }
    }
    if (row == 0) {
        row = appendRow(Grid);
        writeCell(Grid, row, "SystemName", SystemName);
    }
    writeCell(Grid, row, "TradeCounter", cellNumber(Grid, row, "TradeCounter") + 1);
    // Reads the trade log's last row, so this must run after the closing trade's row is written
    // and before another row, such as a withdraw, is appended.
    writeCell(Grid, row, "Total Gain Loss",
              cellNumber(Grid, row, "Total Gain Loss") +
                  cellNumber(log, log.rows() - 1, "Gain Loss In Procent"));
    mf.Message("RWFT Generall Statisic calculation, completed");
}

void CopyValuesAtMatchingDate(vb::DateSerial Day, double FromIndex, double ToIndex,
                              std::span<const double> DateArray, std::span<const double> Array2,
                              std::span<const double> Array3, std::span<const double> Array4,
                              std::span<const double> Array5, vb::DateSerial& OutDate, double& Out2,
                              double& Out3, double& Out4, double& Out5) {
    OutDate = vb::kZeroDate;
    Out2 = Out3 = Out4 = Out5 = 0;
    const int64_t size = static_cast<int64_t>(DateArray.size());
    const int64_t from = std::max<int64_t>(vb::toWhole(FromIndex), 0);
    // Clamping to DateArray's indices keeps a negative FromIndex or a ToIndex past the data from
    // reading outside it.
    const int64_t to = std::min<int64_t>(vb::toWhole(ToIndex), size - 1);
    const double day = std::trunc(Day);
    for (int64_t i = from; i <= to; ++i) {
        // Dates compare by whole day, ignoring any time fraction, and the first matching index
        // wins.
        if (std::trunc(DateArray[static_cast<size_t>(i)]) != day) continue;
        const auto next = static_cast<size_t>(i + 1);
        // Each array is bounds-checked on its own: a match at index 5 yields the values at index
        // 6, and a match on DateArray's last index yields 0 for the date and for every array no
        // longer than it.
        const auto at = [next](std::span<const double> a) { return next < a.size() ? a[next] : 0.0; };
        OutDate = at(DateArray);
        Out2 = at(Array2);
        Out3 = at(Array3);
        Out4 = at(Array4);
        Out5 = at(Array5);
        return;
    }
}

double trackerOpenAfter(const WalkForwardState& state, vb::DateSerial Day) {
    if (!state.tracker) return 0;
    const PriceSeriesSet& t = *state.tracker;
    vb::DateSerial date = 0;
    double open = 0, high = 0, low = 0, close = 0;
    // The search runs from index 1 to TrackerPeriodenCounter, so index 0 of the tracker arrays is
    // never matched; without a tracker the answer is 0.
    CopyValuesAtMatchingDate(Day, 1, state.TrackerPeriodenCounter, t.DatumK, t.OpenK, t.HighK, t.LowK,
                             t.CloseK, date, open, high, low, close);
    return open;
}

} // namespace evaluation
