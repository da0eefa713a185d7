#pragma once
// The result filter's rows as data: the topics a row may name, the grid's header, the filter
// profile file (one line per grid row, every cell followed by ",", then "<CR>"), and the notes on
// rows that look active but filter nothing.
#include <QString>
#include <QStringList>

class FlexGrid;

namespace evaluation {

// The five columns of a filter row.
enum FilterColumn {
    FilterTopicColumn = 0,
    FilterOnOffColumn,
    FilterOperatorColumn,
    FilterValueColumn,
    FilterRemarksColumn
};
constexpr int kFilterColumns = 5;

// The header definition of the filter grid: five left-aligned columns widened by blanks.
QString filterHeaderDefinition();
// The 25 topics of the topic list, in the list's order.
const QStringList& filterTopics();
// The pick lists of the On Off, Operator and Value cells.
const QStringList& filterOnOffItems();
const QStringList& filterOperatorItems();
const QStringList& filterValueItems();

// The line of one grid row in a filter profile. A cell the reader would not give back as it stands
// (a comma, a line break, blanks at its ends, a leading quote) is written in double quotes, so a
// remark with a comma survives a save and a load.
QString filterProfileLine(const FlexGrid& grid, int row);
// Why the grid cannot be saved: the first cell that no item of the file gives back (a double quote
// together with what needs the quotes); empty when every cell can be saved.
QString filterProfileRefusal(const FlexGrid& grid);
// Writes every row of the grid (the header row first) through a temporary file and a rename, so a
// failed save leaves the previous profile untouched. False when the file could not be written or a
// cell cannot be saved (nothing is written then).
bool saveFilterProfile(const QString& path, const FlexGrid& grid);

// Replaces the grid's rows with the file's lines through the shared grid-file reader, the first
// line becoming the header row; the grid keeps its columns, and items beyond its last column are
// left out with a message in the message log. A quoted item may hold commas. False (grid
// unchanged) when there is no such file.
bool loadFilterProfile(const QString& path, FlexGrid& grid);

// The status text for the filter rows that are switched on but filter nothing: a topic without a
// statistic ("SystemName", "LongArray", ...) or an On Off written "on" instead of "On". Empty when
// every such row is a real test.
QString inertFilterRowsNote(const FlexGrid& grid);

} // namespace evaluation
