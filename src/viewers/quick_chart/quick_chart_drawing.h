#pragma once
// The quick chart's two charts drawn into picture boxes: the close prices as a line, the volume
// shares as bars, oldest day on the left, with the extreme values written at the left edge.
#include <vector>

class PictureBox;

void drawCloseChart(PictureBox& box, const std::vector<double>& values);
void drawVolumeChart(PictureBox& box, const std::vector<double>& values);
