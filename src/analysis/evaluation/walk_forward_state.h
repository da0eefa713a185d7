#pragma once
// The walk-forward state of an analysis object (walk_forward_data.h), the grid conventions of the
// walk-forward grids, and the common routines of the test: the tracker's prices, the cell test on the result
// grid, the rounding of amounts and the per-system statistic.
#include "analysis/run/walk_forward_data.h"
#include "common/price_series.h"
#include "platform/vbtext.h"
#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class FlexGrid;
class QuintaroAnalysis;

namespace evaluation {

// The state of this analysis object.
WalkForwardState& walkForwardStateOf(QuintaroAnalysis& mf);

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
void writeCell(FlexGrid& grid, int row, const QString& header, QLatin1StringView text, int fore = 0,
               int back = 7);
// A number as the grid shows one written as a number (CStr form).
void writeCell(FlexGrid& grid, int row, const QString& header, double number, int fore = 0, int back = 7);
// Raises the row count by one and answers the new row's index.
int appendRow(FlexGrid& grid);

// ---- common routines ----

// Loads RWFTTrackerFile (a full path) into the tracker set once; nothing when TrackerOnOff is 0.
// A load that fails is reported on the status line and tried again when the setting names
// another file.
void LoadTrackerDataCalculation(QuintaroAnalysis& mf, int16_t TrackerOnOff);

// Found and Text for the cell of row Row in the result grid's column Header: Found is false and
// Text empty when the column is missing; "DoNotCompare" finds any text, otherwise the whole text
// must equal Wanted.
void SignalEvaluatorCellEquals(QuintaroAnalysis& mf, const QString& Header, const QString& Wanted,
                               bool& Found, QString& Text, double Row);

// Result = Amount / Unit rounded half to even, times Unit, between two status texts naming the
// rounding; a Unit of 0 leaves Result as it is, silently. Result may be Amount itself.
void RoundMainControl(QuintaroAnalysis& mf, const QString& Text, double Amount, double& Result, double Unit);
// The rounding alone.
double roundToUnit(double amount, double unit);

// Adds the trade just closed (the trade log's last row) to its closing system's statistic row.
void RWFTGenerallStatisicCalculation(QuintaroAnalysis& mf, FlexGrid& Grid, const QString& SystemName);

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
