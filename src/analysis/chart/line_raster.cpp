#include "analysis/chart/line_raster.h"
#include "platform/picture_box.h"
#include "platform/qb_color.h"
#include <algorithm>
#include <cmath>

LineRaster::LineRaster(PictureBox& box) : box_(box) {
    direct_ = box.drawWidth() == 1 && box.drawStyle() == PictureBox::DrawStyle::Solid &&
              box.drawMode() == PictureBox::DrawMode::Copy;
    left_ = box.scaleLeft();
    top_ = box.scaleTop();
    scaleWidth_ = box.scaleWidth();
    scaleHeight_ = box.scaleHeight();
    if (!direct_) return;
    QImage& image = box.pixels();
    bits_ = reinterpret_cast<uint32_t*>(image.bits());
    stride_ = static_cast<int>(image.bytesPerLine() / 4);
    width_ = image.width();
    height_ = image.height();
}

LineRaster::~LineRaster() {
    if (!drew_ || !direct_) return;
    box_.setCurrentX(lastX_);
    box_.setCurrentY(lastY_);
    box_.pixelsChanged();
}

// The same arithmetic as the picture box's own: the pixel whose square holds the point.
void LineRaster::pixelOf(double x, double y, double& px, double& py) const {
    px = std::floor((x - left_) * width_ / scaleWidth_);
    py = std::floor((y - top_) * height_ / scaleHeight_);
}

void LineRaster::finish(double x, double y) {
    drew_ = true;
    lastX_ = x;
    lastY_ = y;
}

// Pixels from (px1, py1) to (px2, py2), both ends included, stepping one pixel along the longer
// axis; only the part inside the image is visited, so far-off points cost nothing.
void LineRaster::span(double px1, double py1, double px2, double py2, QRgb colour) {
    if (!std::isfinite(px1) || !std::isfinite(py1) || !std::isfinite(px2) || !std::isfinite(py2)) return;
    const double dx = px2 - px1;
    const double dy = py2 - py1;
    const uint32_t c = colour;
    if (std::abs(dx) >= std::abs(dy)) {
        if (dx == 0) {
            if (px1 >= 0 && px1 < width_ && py1 >= 0 && py1 < height_)
                bits_[static_cast<int>(py1) * stride_ + static_cast<int>(px1)] = c;
            return;
        }
        const double from = std::max(std::min(px1, px2), 0.0);
        const double to = std::min(std::max(px1, px2), static_cast<double>(width_ - 1));
        if (from > to) return;
        const double slope = dy / dx;
        for (int x = static_cast<int>(from), end = static_cast<int>(to); x <= end; ++x) {
            const double y = std::floor(py1 + (x - px1) * slope + 0.5);
            if (y >= 0 && y < height_) bits_[static_cast<int>(y) * stride_ + x] = c;
        }
        return;
    }
    const double from = std::max(std::min(py1, py2), 0.0);
    const double to = std::min(std::max(py1, py2), static_cast<double>(height_ - 1));
    if (from > to) return;
    if (dx == 0) {
        if (px1 < 0 || px1 >= width_) return;
        uint32_t* p = bits_ + static_cast<int>(from) * stride_ + static_cast<int>(px1);
        for (int y = static_cast<int>(from), end = static_cast<int>(to); y <= end; ++y, p += stride_)
            *p = c;
        return;
    }
    const double slope = dx / dy;
    for (int y = static_cast<int>(from), end = static_cast<int>(to); y <= end; ++y) {
        const double x = std::floor(px1 + (y - py1) * slope + 0.5);
        if (x >= 0 && x < width_) bits_[y * stride_ + static_cast<int>(x)] = c;
    }
}

void LineRaster::line(double x1, double y1, double x2, double y2, int qbIndex) {
    if (!direct_) {
        box_.line(x1, y1, x2, y2, qbIndex);
        return;
    }
    double a = 0, b = 0, c = 0, d = 0;
    pixelOf(x1, y1, a, b);
    pixelOf(x2, y2, c, d);
    span(a, b, c, d, qbColorRgb(qbIndex));
    finish(x2, y2);
}

void LineRaster::box(double x1, double y1, double x2, double y2, int qbIndex) {
    if (!direct_) {
        box_.box(x1, y1, x2, y2, qbIndex);
        return;
    }
    double a = 0, b = 0, c = 0, d = 0;
    pixelOf(x1, y1, a, b);
    pixelOf(x2, y2, c, d);
    const QRgb colour = qbColorRgb(qbIndex);
    span(a, b, c, b, colour);
    span(a, d, c, d, colour);
    span(a, b, a, d, colour);
    span(c, b, c, d, colour);
    finish(x2, y2);
}
