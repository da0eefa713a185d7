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

void applyHeaderDefinition(FlexGrid& grid, const QString& definition, const QFontMetrics* metrics) {
    const QStringList segments = definition.split('|');
    grid.beginUpdate();
    grid.setRows(1);
    grid.setCols(static_cast<int>(segments.size()));
    for (int col = 0; col < segments.size(); ++col) {
        QString segment = segments[col];
        const QString whole = segment;
        if (segment.startsWith('<') || segment.startsWith('>') || segment.startsWith('^'))
            segment.remove(0, 1);
        int end = static_cast<int>(segment.size());
        while (end > 0 && segment[end - 1] == QLatin1Char(' '))
            --end;
        grid.setText(0, col, segment.left(end));
        if (metrics) grid.setColWidth(col, metrics->horizontalAdvance(whole));
    }
    grid.endUpdate();
}

} // namespace evaluator
