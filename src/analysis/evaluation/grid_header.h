#pragma once
// Header definitions of the evaluator's grids: segments separated by "|", each the alignment mark
// "<", the column's text and trailing blanks that only widen the column.
#include <QString>
#include <initializer_list>
#include <span>
#include <vector>

class FlexGrid;
class QFontMetrics;

namespace evaluator {

struct HeaderColumn {
    const char* name;
    int blanks; // blanks after the name inside its segment
};

// The definition text of the columns, in order ("<Ticker |<Rank ").
QString headerDefinition(std::span<const HeaderColumn> columns);
inline QString headerDefinition(std::initializer_list<HeaderColumn> columns) {
    return headerDefinition(std::span<const HeaderColumn>(columns.begin(), columns.size()));
}

// Gives the grid one column per segment and one row (the header): row 0 holds each segment's text
// without the mark and the trailing blanks; each column is as wide as its whole segment in the
// given font (no widths without metrics).
void applyHeaderDefinition(FlexGrid& grid, const QString& definition, const QFontMetrics* metrics);
// Row 0's texts of a definition, as applyHeaderDefinition writes them.
std::vector<QString> headerTexts(const QString& definition);
// One column per text and one row holding the texts (the widths as they were).
void applyHeaderTexts(FlexGrid& grid, std::span<const QString> texts);

} // namespace evaluator
