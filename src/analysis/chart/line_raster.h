#pragma once
// One-pixel lines and box outlines set straight into a picture box's pixels. A chart of 25,000 days
// draws hundreds of thousands of short lines per run; a painter call per line costs more than the
// pixels it sets. A point lands on the pixel the picture box itself gives it, and both end pixels
// of a line are set, as the box's own lines do. Only while the box draws solid one-pixel lines in
// copy mode; in any other state every line goes through the box's own drawing.
//
// The per-line path is inline: a chart line is a few pixels long, so the cost of a line is the cost
// of finding its two end pixels. Consecutive lines of a series share a point, whose pixel is taken
// from the line before; the pixel of a new point is found with a multiplication wherever that
// gives the box's own (divided) result for certain, and by the division itself otherwise.
#include "analysis/run/series_routines.h"
#include <QRgb>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

class PictureBox;

class LineRaster {
public:
    // Takes the box's present scale; a later change of the scale is not seen.
    explicit LineRaster(PictureBox& box);
    // Tells the box's view and leaves the box's current point at the end of the last line.
    ~LineRaster();
    LineRaster(const LineRaster&) = delete;
    LineRaster& operator=(const LineRaster&) = delete;

    void line(double x1, double y1, double x2, double y2, int qbIndex) {
        if (!direct_) {
            boxLine(x1, y1, x2, y2, qbIndex);
            return;
        }
        double a, b, c, d;
        if (memoValid_ && sameBits(x1, memoX_) && sameBits(y1, memoY_)) {
            a = memoPx_;
            b = memoPy_;
        } else {
            a = pixelAxis(x1, left_, width_, scaleWidth_, inverseWidth_);
            b = pixelAxis(y1, top_, height_, scaleHeight_, inverseHeight_);
        }
        c = pixelAxis(x2, left_, width_, scaleWidth_, inverseWidth_);
        d = pixelAxis(y2, top_, height_, scaleHeight_, inverseHeight_);
        memoValid_ = true;
        memoX_ = x2;
        memoY_ = y2;
        memoPx_ = c;
        memoPy_ = d;
        span(a, b, c, d, colourOf(qbIndex));
        finish(x2, y2);
    }
    void box(double x1, double y1, double x2, double y2, int qbIndex); // unfilled rectangle

    // For painters that place many points at once: true while lines go straight into the pixels.
    bool direct() const { return direct_; }
    // Whether a raster made on `box` now would draw straight into its pixels.
    static bool directOn(const PictureBox& box);
    // The pixel columns of xs and the pixel rows of ys, each exactly as line() places a point.
    void pixelColumns(const double* xs, double* columns, std::size_t n) const;
    void pixelRows(const double* ys, double* rows, std::size_t n) const;
    // The pixel column of x and the pixel row of y, exactly as pixelColumns and pixelRows place them.
    double pixelColumn(double x) const { return pixelAxis(x, left_, width_, scaleWidth_, inverseWidth_); }
    double pixelRow(double y) const { return pixelAxis(y, top_, height_, scaleHeight_, inverseHeight_); }
    // The last t of first..last (whole numbers, with x0 + t exact) whose point x0 + t lies in pixel
    // column `column`, the column of x0 + first: a point's column only grows, or only shrinks, as
    // t grows, so the points of one column follow each other. Where that t is not `last`,
    // nextColumn is the column of the point after it.
    int64_t lastInColumn(double x0, int64_t first, int64_t last, double column, double& nextColumn) const;
    // The same for the pixel columns one after another from `column` on, at most `most` of them
    // (most >= 1): ends[k] is the last t of the k-th column and columns[k] that column. Returns how
    // many it found; the points after the last of them lie in `nextColumn`. Where columns hold many
    // points each, the ends of many columns are found together, from where the columns start; the
    // columns found are kept (per thread) for the next lines over the same points on the same scale.
    std::size_t columnEnds(double x0, int64_t first, int64_t last, double column, int64_t* ends,
                           double* columns, std::size_t most, double& nextColumn) const;
    // A line between two pixels placed above; (x2, y2) is its end in user units. Only while direct().
    void linePixels(double a, double b, double c, double d, int qbIndex, double x2, double y2) {
        span(a, b, c, d, colourOf(qbIndex));
        finish(x2, y2);
    }

    // The pixels of a line from pixel (a, b) to pixel (c, d) whose columns differ by at most one,
    // as runs down the two columns: rows firstLow..firstHigh in column a, and where c != a rows
    // secondLow..secondHigh in column c. Together they are exactly the pixels the line sets,
    // before the image's edges are applied. False for any other line, or pixel numbers too large
    // to split exactly (those are drawn with linePixels).
    struct ColumnSplit {
        double firstLow, firstHigh;
        double secondLow, secondHigh;
        bool second;
    };
    static bool splitByColumn(double a, double b, double c, double d, ColumnSplit& split) {
        const double limit = 0x1p40;
        if (!(std::fabs(a) < limit && std::fabs(b) < limit && std::fabs(c) < limit && std::fabs(d) < limit))
            return false;
        const double dx = c - a;
        const double dy = d - b;
        if (dx == 0) {
            split = {std::min(b, d), std::max(b, d), 0, -1, false};
            return true;
        }
        if (std::fabs(dx) != 1) return false;
        if (std::fabs(dy) <= 1) {
            // Stepped along the row: one pixel in each column, the ends themselves.
            split = {b, b, d, d, true};
            return true;
        }
        // Stepped down the rows: the column moves once, from a to c, about halfway. The step
        // is taken where the stepping's own arithmetic puts it: the middle rows are tried
        // first, and the rows are halved where neither is the last of column a.
        const double slope = dx / dy;
        const double direction = dy > 0 ? 1 : -1;
        if (crossPixel(a, b, slope, b) != a || crossPixel(a, b, slope, d) != c) return false;
        const auto inFirst = [&](double t) { return crossPixel(a, b, slope, b + direction * t) == a; };
        const double rows = std::fabs(dy);
        double last = -1;
        for (const double t : {floorOf(rows / 2), floorOf((rows - 1) / 2)})
            if (t < rows && inFirst(t) && !inFirst(t + 1)) {
                last = t;
                break;
            }
        if (last < 0) last = stretchEnd(0.0, rows - 1, inFirst);
        const double lastInFirst = b + direction * last;
        const double firstInSecond = lastInFirst + direction;
        split = {std::min(b, lastInFirst), std::max(b, lastInFirst), std::min(firstInSecond, d),
                 std::max(firstInSecond, d), true};
        return true;
    }
    // Rows low..high of pixel column `column` (whole pixel numbers, low <= high), the part inside
    // the image. Only while direct().
    void columnRun(double column, double low, double high, int qbIndex) {
        if (!(column >= 0 && column < width_)) return;
        const double from = std::max(low, 0.0);
        const double to = std::min(high, height_ - 1);
        if (from > to) return;
        const uint32_t c = colourOf(qbIndex);
        const int stride = stride_;
        uint32_t* p = bits_ + static_cast<int>(from) * stride + static_cast<int>(column);
        for (int y = static_cast<int>(from), end = static_cast<int>(to); y <= end; ++y, p += stride)
            *p = c;
    }
    // Makes (x, y) in user units the end of the last line drawn, as linePixels does.
    void endAt(double x, double y) { finish(x, y); }
    // Upright lines k = 0..n-1, in this order, each in pixel column columns[k] from pixel row `base`
    // to pixel row rows[k] in QBColor qbIndexes[k] (bars standing on one line); (x2, y2) is the last
    // line's end in user units. Only while direct(). The pixels are those of the lines drawn one by
    // one: bars that share a column are drawn from the last back, each only where no later bar
    // covers it, so every pixel is set once.
    void uprightLinesFromRow(const double* columns, const double* rows, double base, const int* qbIndexes,
                             std::size_t n, double x2, double y2);

private:
    // columnEnds found anew, without the columns kept from the lines before.
    std::size_t findColumnEnds(double x0, int64_t first, int64_t last, double column, int64_t* ends,
                               double* columns, std::size_t most, double& nextColumn) const;
    static bool sameBits(double a, double b) {
        return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
    }

    // floor(v) for the pixel arithmetic; a zero may lose its sign, which no pixel tells.
    static double floorOf(double v) {
        if (!(std::fabs(v) < 0x1p52)) return v; // whole already, infinite or no number
        const double t = static_cast<double>(static_cast<int64_t>(v));
        return t > v ? t - 1 : t;
    }

    // floor((u - origin) x pixels / scale), the box's own arithmetic. The product with the inverse
    // lies within a few units in the last place of the quotient; when no whole number is that close
    // to it, both have the same floor.
    static double pixelAxis(double u, double origin, double pixels, double scale, double inverse) {
        const double p = (u - origin) * pixels;
        const double q = p * inverse;
        if (std::fabs(q) < 0x1p40 && std::fabs(q) > 0x1p-900) {
            const double k = floorOf(q);
            const double margin = std::fabs(q) * 0x1p-46;
            if (q - k > margin && k + 1 - q > margin) return k;
        }
        return std::floor(p / scale);
    }

    // The pixel across a line's longer axis at `step` along it, for a line from (cross1, along1)
    // with `slope` pixels across per pixel along.
    static double crossPixel(double cross1, double along1, double slope, double step) {
        return floorOf(cross1 + (step - along1) * slope + 0.5);
    }

    // The last of low..high at which `holds` is true, where it holds at low and on a stretch from
    // low on: found by halving.
    template <class T, class Holds> static T stretchEnd(T low, T high, Holds holds) {
        while (low < high) {
            T mid;
            if constexpr (std::is_floating_point_v<T>)
                mid = low + floorOf((high - low + 1) / 2);
            else
                mid = low + (high - low + 1) / 2;
            if (holds(mid))
                low = mid;
            else
                high = mid - 1;
        }
        return low;
    }

    QRgb colourOf(int qbIndex) {
        if (qbIndex != colourIndex_) {
            colourIndex_ = qbIndex;
            colour_ = paletteColour(qbIndex);
        }
        return colour_;
    }

    // Pixels from (px1, py1) to (px2, py2), both ends included, stepping one pixel along the longer
    // axis; only the part inside the image is visited, so far-off points cost nothing. Level and
    // upright lines are runs of pixels along a row or down a column.
    void span(double px1, double py1, double px2, double py2, QRgb colour) {
        if (!std::isfinite(px1) || !std::isfinite(py1) || !std::isfinite(px2) || !std::isfinite(py2)) return;
        const double dx = px2 - px1;
        const double dy = py2 - py1;
        const uint32_t c = colour;
        // Held apart: a pixel store could otherwise be taken to change them.
        uint32_t* const bits = bits_;
        const int stride = stride_;
        if (std::fabs(dx) >= std::fabs(dy)) {
            if (dx == 0) {
                if (px1 >= 0 && px1 < width_ && py1 >= 0 && py1 < height_)
                    bits[static_cast<int>(py1) * stride + static_cast<int>(px1)] = c;
                return;
            }
            const double from = std::max(std::min(px1, px2), 0.0);
            const double to = std::min(std::max(px1, px2), width_ - 1);
            if (from > to) return;
            if (dy == 0) {
                if (!(py1 >= 0 && py1 < height_)) return;
                uint32_t* row = bits + static_cast<int>(py1) * stride;
                for (int x = static_cast<int>(from), end = static_cast<int>(to); x <= end; ++x)
                    row[x] = c;
                return;
            }
            const double slope = dy / dx;
            if (fewRuns(from, to, py1, py2, px1, px2)) {
                // Few rows over many columns: each row's stretch is one run.
                stepRuns(static_cast<int>(from), static_cast<int>(to), px1, py1, slope,
                         [&](int x1, int x2, double y) {
                             if (!(y >= 0 && y < height_)) return;
                             uint32_t* row = bits + static_cast<int>(y) * stride;
                             for (int x = x1; x <= x2; ++x)
                                 row[x] = c;
                         });
                return;
            }
            for (int x = static_cast<int>(from), end = static_cast<int>(to); x <= end; ++x) {
                const double y = crossPixel(py1, px1, slope, x);
                if (y >= 0 && y < height_) bits[static_cast<int>(y) * stride + x] = c;
            }
            return;
        }
        const double from = std::max(std::min(py1, py2), 0.0);
        const double to = std::min(std::max(py1, py2), height_ - 1);
        if (from > to) return;
        if (dx == 0) {
            if (px1 < 0 || px1 >= width_) return;
            uint32_t* p = bits + static_cast<int>(from) * stride + static_cast<int>(px1);
            for (int y = static_cast<int>(from), end = static_cast<int>(to); y <= end; ++y, p += stride)
                *p = c;
            return;
        }
        const double slope = dx / dy;
        if (fewRuns(from, to, px1, px2, py1, py2)) {
            // A steep line over few columns (a marker's side, a step of a band): each column's
            // stretch is one run.
            stepRuns(static_cast<int>(from), static_cast<int>(to), py1, px1, slope,
                     [&](int y1, int y2, double x) {
                         if (!(x >= 0 && x < width_)) return;
                         uint32_t* p = bits + y1 * stride + static_cast<int>(x);
                         for (int y = y1; y <= y2; ++y, p += stride)
                             *p = c;
                     });
            return;
        }
        for (int y = static_cast<int>(from), end = static_cast<int>(to); y <= end; ++y) {
            const double x = crossPixel(px1, py1, slope, y);
            if (x >= 0 && x < width_) bits[y * stride + static_cast<int>(x)] = c;
        }
    }

    // The steps from..to along a line's longer axis set the pixel floorOf(cross1 + (step - along1)
    // x slope + 0.5) across it. That pixel moves only one way as the step grows (each operation
    // keeps the order of its operands), so the steps on one cross pixel are a stretch, whose end is
    // found by halving; put(first, last, cross) sets each stretch. The cross pixels are exactly
    // those of stepping one by one.
    template <class Put>
    static void stepRuns(int from, int to, double along1, double cross1, double slope, Put put) {
        const auto crossAt = [&](int step) { return crossPixel(cross1, along1, slope, step); };
        for (int step = from; step <= to;) {
            const double cross = crossAt(step);
            const int low = stretchEnd(step, to, [&](int at) { return crossAt(at) == cross; });
            put(step, low, cross);
            step = low + 1;
        }
    }
    // Whether stepping from..to along a line whose cross pixels run from c1 to c2 is better done a
    // stretch at a time: few stretches for many steps, all pixel numbers whole and well inside the
    // exact range of doubles.
    static bool fewRuns(double from, double to, double c1, double c2, double a1, double a2) {
        const double limit = 0x1p40;
        if (!(std::fabs(c1) < limit && std::fabs(c2) < limit && std::fabs(a1) < limit &&
              std::fabs(a2) < limit))
            return false;
        const double steps = to - from + 1;
        return steps >= 16 && (std::fabs(c2 - c1) + 1) * 8 <= steps;
    }

    void finish(double x, double y) {
        drew_ = true;
        lastX_ = x;
        lastY_ = y;
    }

    void boxLine(double x1, double y1, double x2, double y2, int qbIndex);
    static QRgb paletteColour(int qbIndex);

    PictureBox& box_;
    bool direct_ = false;
    uint32_t* bits_ = nullptr;
    int stride_ = 0; // pixels per image line
    double width_ = 0;
    double height_ = 0;
    double left_ = 0, top_ = 0, scaleWidth_ = 1, scaleHeight_ = 1;
    double inverseWidth_ = 1, inverseHeight_ = 1;
    double columnWidth_ = 1; // user units per pixel column
    bool drew_ = false;
    double lastX_ = 0, lastY_ = 0;
    // The last end point and its pixel.
    bool memoValid_ = false;
    double memoX_ = 0, memoY_ = 0, memoPx_ = 0, memoPy_ = 0;
    int colourIndex_ = -1;
    QRgb colour_ = 0;
};
