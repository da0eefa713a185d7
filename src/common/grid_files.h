#pragma once
// Cell writing and the GridExportFile: one line per grid row, every cell followed by the
// delimiter, then the item "<CR>", then CR LF. The export and import themselves are services of
// the service window (CentralCalculation::ExportMSFGToFileMainControl and
// LoadFileDataToGridCalculation); the import's item loop is shared with the focus list's.
#include <QByteArray>
#include <QString>
#include <cstdint>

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

// What reading a grid file's items into a grid left out.
struct GridFileItems {
    int64_t dropped = 0; // items beyond the grid's last column
    bool cut = false;    // items after row kMaxGridFileRows
};
// The items of a grid file's `bytes` into `grid`, emptied first: each item into the next cell of its
// row (text colour 0, background 7), "<CR>" ending the row. The grid starts with `rowStep` rows and
// takes `rowStep` more whenever they are used up; at the end it has one row per "<CR>" read (its
// first rows when there is none). It keeps its columns, and takes at most kMaxGridFileRows rows.
GridFileItems readGridFileItems(FlexGrid& grid, const QByteArray& bytes, int rowStep);
