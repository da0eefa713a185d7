#pragma once
// Where labels of different widths stand on a screen so that none covers another: one after the
// other from the top left, a gap apart, a new row wherever the next would pass the right edge.
#include <QPoint>
#include <QSize>
#include <span>
#include <vector>

// The top left of each size in turn, inside an area `areaWidth` wide starting at `origin`. A label
// wider than the area stands alone in its row.
std::vector<QPoint> flowPositions(const std::vector<QSize>& sizes, int areaWidth, QPoint origin, int gap);
// The same into `positions` (as many as there are sizes), with no memory taken.
void flowPositions(std::span<const QSize> sizes, int areaWidth, QPoint origin, int gap,
                   std::span<QPoint> positions);
