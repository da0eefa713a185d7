/*
 * Builds and applies the evaluator grids' header definitions. headerDefinition joins one segment
 * per column with "|". applyHeaderDefinition and headerTexts split such a text back through
 * segmentText, so both give the same texts for a column. applyHeaderTexts writes ready texts and
 * leaves the column widths as they were.
 */
#include "analysis/evaluation/grid_header.h"
#include "platform/flex_grid.h"
#include <QFontMetrics>
#include <QStringList>

namespace evaluator {

QString headerDefinition(std::span<const HeaderColumn> columns) {
    QStringList segments;
    for (const HeaderColumn& c : columns)
        segments << "<" + QString::fromLatin1(c.name) + QString(c.blanks, QLatin1Char(' '));
    return segments.join('|');
}

namespace {

QString segmentText(QString segment) {
    // Only one leading mark is removed, and only trailing blanks are. "<Rank   " gives "Rank",
    // while leading and inner blanks stay.
    if (segment.startsWith('<') || segment.startsWith('>') || segment.startsWith('^')) segment.remove(0, 1);
    int end = static_cast<int>(segment.size());
    while (end > 0 && segment[end - 1] == QLatin1Char(' '))
        --end;
    return segment.left(end);
}

} // namespace

void applyHeaderDefinition(FlexGrid& grid, const QString& definition, const QFontMetrics* metrics) {
    const QStringList segments = definition.split('|');
    grid.beginUpdate();
    // Cutting to one row drops every data row, leaving only the header.
    grid.setRows(1);
    grid.setCols(static_cast<int>(segments.size()));
    for (int col = 0; col < segments.size(); ++col) {
        grid.setText(0, col, segmentText(segments[col]));
        // The whole segment is measured, mark and trailing blanks included, so the blanks widen
        // the column.
        if (metrics) grid.setColWidth(col, metrics->horizontalAdvance(segments[col]));
    }
    grid.endUpdate();
}

std::vector<QString> headerTexts(const QString& definition) {
    std::vector<QString> texts;
    for (const QString& segment : definition.split('|'))
        texts.push_back(segmentText(segment));
    return texts;
}

void applyHeaderTexts(FlexGrid& grid, std::span<const QString> texts) {
    grid.beginUpdate();
    grid.setRows(1);
    grid.setCols(static_cast<int>(texts.size()));
    for (size_t col = 0; col < texts.size(); ++col)
        grid.setText(0, static_cast<int>(col), texts[col]);
    grid.endUpdate();
}

} // namespace evaluator
