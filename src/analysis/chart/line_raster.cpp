#include "analysis/chart/line_raster.h"
#include "platform/picture_box.h"
#include "platform/qb_color.h"

namespace {
// 1 / scale where the product with it stays within a few units in the last place of the quotient;
// no number (every pixel then by division) where the inverse would lose precision.
double inverseOf(double scale) {
    const double inverse = 1 / scale;
    return std::isnormal(scale) && std::isnormal(inverse) ? inverse : std::nan("");
}
} // namespace

LineRaster::LineRaster(PictureBox& box) : box_(box) {
    direct_ = box.drawWidth() == 1 && box.drawStyle() == PictureBox::DrawStyle::Solid &&
              box.drawMode() == PictureBox::DrawMode::Copy;
    left_ = box.scaleLeft();
    top_ = box.scaleTop();
    scaleWidth_ = box.scaleWidth();
    scaleHeight_ = box.scaleHeight();
    inverseWidth_ = inverseOf(scaleWidth_);
    inverseHeight_ = inverseOf(scaleHeight_);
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

void LineRaster::boxLine(double x1, double y1, double x2, double y2, int qbIndex) {
    box_.line(x1, y1, x2, y2, qbIndex);
}

QRgb LineRaster::paletteColour(int qbIndex) {
    return qbColorRgb(qbIndex);
}

void LineRaster::box(double x1, double y1, double x2, double y2, int qbIndex) {
    if (!direct_) {
        box_.box(x1, y1, x2, y2, qbIndex);
        return;
    }
    const double a = pixelAxis(x1, left_, width_, scaleWidth_, inverseWidth_);
    const double b = pixelAxis(y1, top_, height_, scaleHeight_, inverseHeight_);
    const double c = pixelAxis(x2, left_, width_, scaleWidth_, inverseWidth_);
    const double d = pixelAxis(y2, top_, height_, scaleHeight_, inverseHeight_);
    const QRgb colour = colourOf(qbIndex);
    span(a, b, c, b, colour);
    span(a, d, c, d, colour);
    span(a, b, a, d, colour);
    span(c, b, c, d, colour);
    finish(x2, y2);
}
