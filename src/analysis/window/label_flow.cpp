#include "analysis/window/label_flow.h"
#include <algorithm>

std::vector<QPoint> flowPositions(const std::vector<QSize>& sizes, int areaWidth, QPoint origin, int gap) {
    std::vector<QPoint> positions;
    positions.reserve(sizes.size());
    int x = origin.x();
    int y = origin.y();
    int rowHeight = 0;
    for (const QSize& size : sizes) {
        if (x > origin.x() && x + size.width() > areaWidth) {
            x = origin.x();
            y += rowHeight;
            rowHeight = 0;
        }
        positions.emplace_back(x, y);
        x += size.width() + gap;
        rowHeight = std::max(rowHeight, size.height());
    }
    return positions;
}
