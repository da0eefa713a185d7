#pragma once
// What the daily analysis and the real walk-forward test keep for as long as the analysis window
// lives (no GO operation resets it, no profile stores it), the grid conventions of the walk-forward
// grids, and the common routines of the test: the tracker's prices, the cell test on the result
// grid, the rounding of amounts and the per-system statistic.
#include "common/price_series.h"
#include "platform/vbtext.h"
#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class FlexGrid;
class frmZZMainframe;

namespace evaluation {

// A decided trade whose execution day (the next period of the price file with an opening price)
// is not in the file yet. It is executed by the first later run of the same file that has that
// period, and dropped when the daily analysis takes the opposite decision before then.
struct PendingTrade {
    enum class Kind { None, Open, Close };
    Kind kind = Kind::None;
    QString fileName;             // aFileName of the deciding run
    vb::DateSerial signalDay = 0; // the analysed day of the decision
    double signalClose = 0;       // its close, which sizes an opening trade
    QString ticker;               // the result row's Ticker (opening trade)
    QString system;               // the system that gave the signal
};

struct WalkForwardState {
    // The daily analysis's one long-position status for all files: empty, "HoldLongPosition" or
    // "NoLongPosition".
    QString ConcludedLongPositionStatus;

    // True while the walk-forward test holds its position.
    bool RWFTOpenPositionFlag = false;
    PendingTrade pending;

    // -1 once a tracker load was tried.
    int16_t TrackerDataLoadedFlag = 0;
    // The file of the last load attempt and whether it failed: a failed load is tried again once
    // the tracker file setting names another file.
    QString trackerFileTried;
    bool trackerLoadFailed = false;
    double TrackerPeriodenCounter = 0;
    // The tracker's prices, allocated by the first load; lookups in an absent set find nothing.
    std::unique_ptr<PriceSeriesSet> tracker;

    // The account curves' series, reused from close to close.
    std::vector<double> gainCurve;
    std::vector<double> balanceCurve;
    std::vector<double> buyAndHoldCurve;
};

// The state of this analysis window, made empty at its first use.
WalkForwardState& walkForwardStateOf(frmZZMainframe& mf);

// ---- grid conventions: columns by their row-0 name, cells in QBColor 0 on 7 ----

// The column whose row-0 text is `header`; -1 when the grid lacks it.
int columnOf(FlexGrid& grid, const QString& header);
// The cell's text; empty for a missing column or a row outside the grid.
QString cellText(FlexGrid& grid, double row, const QString& header);
// The number the cell's text begins with (empty or other text reads as 0).
double cellNumber(FlexGrid& grid, double row, const QString& header);
// Writes a cell of a column found by name; a missing column is passed over.
void writeCell(FlexGrid& grid, int row, const QString& header, const QString& text, int fore = 0,
               int back = 7);
// A number as the grid shows one written as a number (CStr form).
void writeCell(FlexGrid& grid, int row, const QString& header, double number, int fore = 0, int back = 7);
// Raises the row count by one and answers the new row's index.
int appendRow(FlexGrid& grid);

// ---- common routines ----

// Loads RWFTTrackerFile (a full path) into the tracker set once; nothing when TrackerOnOff is 0.
// A load that fails is reported on the status line and tried again when the setting names
// another file.
void LoadTrackerDataCalculation(frmZZMainframe& mf, int16_t TrackerOnOff);

// Found and Text for the cell of row Row in the result grid's column Header: Found is false and
// Text empty when the column is missing; "DoNotCompare" finds any text, otherwise the whole text
// must equal Wanted.
void SignalEvaluatorCellEquals(frmZZMainframe& mf, const QString& Header, const QString& Wanted, bool& Found,
                               QString& Text, double Row);

// Result = Amount / Unit rounded half to even, times Unit, between two status texts naming the
// rounding; a Unit of 0 leaves Result as it is, silently. Result may be Amount itself.
void RoundMainControl(frmZZMainframe& mf, const QString& Text, double Amount, double& Result, double Unit);
// The rounding alone.
double roundToUnit(double amount, double unit);

// Adds the trade just closed (the trade log's last row) to its closing system's statistic row.
void RWFTGenerallStatisicCalculation(frmZZMainframe& mf, FlexGrid& Grid, const QString& SystemName);

// The values of the period after the one dated Day (same calendar day) within FromIndex..ToIndex;
// the zero date and zeros when no period matches or none follows inside the arrays.
void CopyValuesAtMatchingDate(vb::DateSerial Day, double FromIndex, double ToIndex,
                              std::span<const double> DateArray, std::span<const double> Array2,
                              std::span<const double> Array3, std::span<const double> Array4,
                              std::span<const double> Array5, vb::DateSerial& OutDate, double& Out2,
                              double& Out3, double& Out4, double& Out5);

// The tracker's opening price on the period after Day; 0 when the tracker lacks the day.
double trackerOpenAfter(const WalkForwardState& state, vb::DateSerial Day);

} // namespace evaluation
