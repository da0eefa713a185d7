/*
 * Lays sizes out in rows from the origin and wraps any that would pass areaWidth; the vector
 * overload allocates the result and passes it to the span overload.
 */
#include "analysis/window/label_flow.h"
#include <algorithm>

std::vector<QPoint> flowPositions(const std::vector<QSize>& sizes, int areaWidth, QPoint origin, int gap) {
    std::vector<QPoint> positions(sizes.size());
    flowPositions(sizes, areaWidth, origin, gap, positions);
    return positions;
}

void flowPositions(std::span<const QSize> sizes, int areaWidth, QPoint origin, int gap,
                   std::span<QPoint> positions) {
    int x = origin.x();
    int y = origin.y();
    int rowHeight = 0;
    for (size_t i = 0; i < sizes.size() && i < positions.size(); ++i) {
        const QSize& size = sizes[i];
        // The first item of a row never wraps. With origin 0, width 100, gap 10 and sizes 60 then
        // 50, x is 70, and 70 + 50 > 100 starts a new row.
        if (x > origin.x() && x + size.width() > areaWidth) {
            x = origin.x();
            y += rowHeight;
            rowHeight = 0;
        }
        positions[i] = QPoint(x, y);
        x += size.width() + gap;
        rowHeight = std::max(rowHeight, size.height());
    }
}
