#pragma once
// Cell writing and the GridExportFile: one line per grid row, every cell followed by the
// delimiter, then the item "<CR>", then CR LF. The export and import themselves are services of
// the service window (CentralCalculation::ExportMSFGToFileMainControl and
// LoadFileDataToGridCalculation).
#include <QString>

class FlexGrid;

// Makes (row, col) the grid's current cell, sets its text colour and background to the QBColor
// entries, then its text. A cell outside the grid is not written.
void GridCellWriter(FlexGrid& grid, int row, int col, const QString& text, int foreColor, int backColor);
// A number is written in the platform's CStr form (3 shows as "3").
void GridCellWriter(FlexGrid& grid, int row, int col, double number, int foreColor, int backColor);

// The most rows (the header row included) a grid takes from a file: a grid of more is no longer
// one a user can look through, and a file of millions of short lines would take gigabytes.
inline constexpr int kMaxGridFileRows = 100000;

// "COMMA" -> ",", "SEMICOLONE" -> ";", "BLANKSPACE" -> " "; any other text stands for itself.
QString delimiterFromWord(const QString& word);
