/*
 * Draws the quick chart's close series as a line and its volume-share series as bars into picture
 * boxes, value i standing at x = i + 1 on a user scale whose y axis points up. Each draw function
 * first clears the box with prepare, returns on an empty series, fits the scale to the values with
 * scaleFor, draws the frame lines and the data, and ends with the value labels written at the left
 * edge by label.
 */
#include "viewers/quick_chart/quick_chart_drawing.h"
#include "platform/picture_box.h"
#include "platform/vbtext.h"
#include <QString>
#include <algorithm>

namespace {

// Colour values passed to the picture box for the background, the frame lines, the close line, the
// volume bars and the label text.
constexpr int kBack = 15;
constexpr int kFrame = 8;
constexpr int kCloseLine = 1;
constexpr int kVolumeBars = 2;
constexpr int kText = 0;

// The user scale for n values between low and high, with a margin above and below.
void scaleFor(PictureBox& box, int n, double low, double high) {
    // The range is zero only when every value is equal; then it becomes |high| or 1, so fifty
    // equal closes of 50 give range 50, margin 4, scale top 54 and height -58.
    double range = high - low;
    if (range <= 0) range = std::max(std::abs(high), 1.0);
    const double margin = range * 0.08;
    // The negative height makes y grow upward: low 90 and high 110 give range 20, margin 1.6, top
    // 111.6 and bottom 88.4, while x runs from 0 to n + 1 so the values at 1..n sit inside the
    // frame lines at 0.5 and n + 0.5.
    box.setScale(0, high + margin, n + 1, -(range + 2 * margin));
}

// Prints at the scale's left edge starting at height y, in whatever fore colour the box has.
void label(PictureBox& box, double y, const QString& text) {
    box.setCurrentX(box.scaleLeft());
    box.setCurrentY(y);
    box.print(text);
}

// Clears the whole box in the back colour, so nothing from the previous series remains.
void prepare(PictureBox& box) {
    box.setBackColor(kBack);
    box.cls();
}

} // namespace

void drawCloseChart(PictureBox& box, const std::vector<double>& values) {
    prepare(box);
    const int n = static_cast<int>(values.size());
    // An empty series leaves the box cleared and its scale untouched.
    if (n == 0) return;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    scaleFor(box, n, *lo, *hi);
    std::vector<double> xs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        xs[static_cast<size_t>(i)] = i + 1;
    // Frame lines at the highest and the lowest close, across the full width of the days.
    box.line(0.5, *hi, n + 0.5, *hi, kFrame);
    box.line(0.5, *lo, n + 0.5, *lo, kFrame);
    box.polyline(xs.data(), values.data(), n, kCloseLine);
    box.setForeColor(kText);
    // The high label goes at the scale's top edge and the low label at the low line's height.
    label(box, box.scaleTop(), vb::cstr(*hi));
    label(box, *lo, vb::cstr(*lo));
}

void drawVolumeChart(PictureBox& box, const std::vector<double>& values) {
    prepare(box);
    const int n = static_cast<int>(values.size());
    if (n == 0) return;
    // Both bounds are widened to include zero, so every bar starts at the zero line drawn below;
    // with all shares positive the scale runs from 0 up to the highest share.
    const double hi = std::max(*std::max_element(values.begin(), values.end()), 0.0);
    const double lo = std::min(*std::min_element(values.begin(), values.end()), 0.0);
    scaleFor(box, n, lo, hi);
    box.line(0.5, 0, n + 0.5, 0, kFrame);
    // Bars two thirds as wide as a day's room, at least one pixel.
    box.setDrawWidth(std::clamp(box.widthPx() / n * 2 / 3, 1, 12));
    // Bar i stands at x = i + 1 from 0 up to its share; a box 600 pixels wide with 100 days gives
    // a width of 600 / 100 * 2 / 3 = 4 pixels.
    for (int i = 0; i < n; ++i)
        box.line(i + 1, 0, i + 1, values[static_cast<size_t>(i)], kVolumeBars);
    // Restores the one-pixel width the bars replaced.
    box.setDrawWidth(1);
    box.setForeColor(kText);
    // Only the highest share is labelled, with a percent sign.
    label(box, box.scaleTop(), vb::cstr(hi) + QLatin1Char('%'));
}
