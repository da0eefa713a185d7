#include "platform/files.h"
#include "platform/picture_box_widget.h"
#include "platform/qb_color.h"
#include "platform/vector_state.h"
#include <QBuffer>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

bool finite(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

int buttonCode(Qt::MouseButtons buttons) {
    int code = 0;
    if (buttons & Qt::LeftButton) code |= PictureBox::LeftButton;
    if (buttons & Qt::RightButton) code |= PictureBox::RightButton;
    if (buttons & Qt::MiddleButton) code |= PictureBox::MiddleButton;
    return code;
}

int shiftCode(Qt::KeyboardModifiers modifiers) {
    int code = 0;
    if (modifiers & Qt::ShiftModifier) code |= 1;
    if (modifiers & Qt::ControlModifier) code |= 2;
    if (modifiers & Qt::AltModifier) code |= 4;
    return code;
}

} // namespace

PictureBox::PictureBox(int widthPx, int heightPx)
    : image_(std::max(widthPx, 1), std::max(heightPx, 1), QImage::Format_RGB32) {
    width_ = image_.width();
    height_ = image_.height();
    blankColour_ = qbColorRgb(backColor_);
    image_.fill(blankColour_);
    blank_ = true;
}

PictureBox::~PictureBox() = default;

QRgb PictureBox::backRgb() const {
    return ownBack_ ? ownBackRgb_ : qbColorRgb(backColor_);
}

void PictureBox::settleHeldBack() const {
    // Every picture box is made as a changeable object; a const use only asks for its pixels.
    PictureBox& box = const_cast<PictureBox&>(*this);
    struct State {
        double left, top, width, height;
        ScaleMode mode;
        DrawStyle style;
        DrawMode drawMode;
        int drawWidth, foreColor, fontSize;
        double x, y;
    };
    const State now{left_,     top_,       width_,     height_,   scaleMode_, drawStyle_,
                    drawMode_, drawWidth_, foreColor_, fontSize_, curX_,      curY_};
    // While they are done, the drawings they make (a held drawing may use the box's own lines) are
    // done at once.
    settling_ = true;
    nextHeldText_ = 0;
    for (const HeldDrawing& held : heldBack_) {
        box.left_ = held.left;
        box.top_ = held.top;
        box.width_ = held.width;
        box.height_ = held.height;
        box.scaleMode_ = held.mode;
        box.drawStyle_ = held.style;
        box.drawMode_ = held.drawMode;
        box.drawWidth_ = held.drawWidth;
        box.foreColor_ = held.foreColor;
        box.fontSize_ = held.fontSize;
        held.invoke(box, held, std::span<double>(heldValues_.data() + held.valuesAt, held.valueCount));
    }
    settling_ = false;
    box.left_ = now.left;
    box.top_ = now.top;
    box.width_ = now.width;
    box.height_ = now.height;
    box.scaleMode_ = now.mode;
    box.drawStyle_ = now.style;
    box.drawMode_ = now.drawMode;
    box.drawWidth_ = now.drawWidth;
    box.foreColor_ = now.foreColor;
    box.fontSize_ = now.fontSize;
    box.curX_ = now.x;
    box.curY_ = now.y;
    heldBack_.clear();
    heldValuesUsed_ = 0;
    heldTexts_.clear();
    heldBytes_ = 0;
}

PictureBox::HeldDrawing* PictureBox::hold(std::size_t valueCount) {
    const std::size_t bytes = sizeof(HeldDrawing) + valueCount * sizeof(double);
    if (!holdingBack_ || settling_ || bytes > heldBudget_ ||
        (bytes > kMostReadDrawingBytes && clearsSinceRead_ < 2))
        return nullptr;
    if (heldBytes_ + bytes > heldBudget_) settle();
    heldBytes_ += bytes;
    const std::size_t at = heldValuesUsed_;
    heldValuesUsed_ += valueCount;
    // Grown, never shrunk: the values a drawing writes need no zeroing first.
    if (heldValuesUsed_ > heldValues_.size())
        heldValues_.resize(
            std::min(std::max(heldValuesUsed_, 2 * heldValues_.size()), heldBudget_ / sizeof(double)));
    HeldDrawing& held = heldBack_.emplace_back();
    held.valuesAt = at;
    held.valueCount = valueCount;
    held.left = left_;
    held.top = top_;
    held.width = width_;
    held.height = height_;
    held.mode = scaleMode_;
    held.style = drawStyle_;
    held.drawMode = drawMode_;
    held.drawWidth = drawWidth_;
    held.foreColor = foreColor_;
    held.fontSize = fontSize_;
    return &held;
}

std::size_t PictureBox::heldMemoryBytes() const {
    return heldBack_.capacity() * sizeof(HeldDrawing) + heldValues_.capacity() * sizeof(double) +
           heldTexts_.capacity() * sizeof(QString);
}

void PictureBox::heldLine(PictureBox& box, const LineParams& p, std::span<double>) {
    box.drawLine(p.x1, p.y1, p.x2, p.y2, p.colour);
}

void PictureBox::heldBox(PictureBox& box, const LineParams& p, std::span<double>) {
    box.drawBox(p.x1, p.y1, p.x2, p.y2, p.colour);
}

void PictureBox::heldPoint(PictureBox& box, const LineParams& p, std::span<double>) {
    box.drawPoint(p.x1, p.y1, p.colour);
}

void PictureBox::heldText(PictureBox& box, const TextParams& p, std::span<double>) {
    box.curX_ = p.x;
    box.curY_ = p.y;
    // The texts are held in the order of their drawings.
    box.drawText(box.heldTexts_[box.nextHeldText_++]);
}

void PictureBox::heldPolyline(PictureBox& box, const PolylineParams& p, std::span<double> values) {
    const auto n = static_cast<std::size_t>(p.count);
    box.drawPolyline(values.data(), values.data() + n, p.count, p.colour);
}

void PictureBox::flush() const {
    if (painter_) painter_->end();
    painter_.reset();
}

QPainter& PictureBox::painter(int qbIndex) {
    // Every drawing goes through the painter: the picture may not be blank from here on.
    blank_ = false;
    lastRun_.valid = false;
    // An image shared with a copy would take the drawing into the copy too: begun again, the
    // painter detaches it.
    if (painter_ && !image_.isDetached()) flush();
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setBrush(Qt::NoBrush);
        painterMode_ = DrawMode::Copy;
        painter_->setPen(pen(qbIndex));
        painterColor_ = qbIndex;
        painterWidth_ = drawWidth_;
        painterStyle_ = drawStyle_;
        painterFont_ = -1;
    }
    if (painterMode_ != drawMode_) {
        // Inverting every pixel it touches makes a second drawing of the same figure undo the first.
        painter_->setCompositionMode(drawMode_ == DrawMode::Invert ? QPainter::RasterOp_NotDestination
                                                                   : QPainter::CompositionMode_SourceOver);
        painterMode_ = drawMode_;
    }
    if (painterColor_ != qbIndex || painterWidth_ != drawWidth_ || painterStyle_ != drawStyle_) {
        painter_->setPen(pen(qbIndex));
        painterColor_ = qbIndex;
        painterWidth_ = drawWidth_;
        painterStyle_ = drawStyle_;
    }
    return *painter_;
}

QPen PictureBox::pen(int qbIndex) const {
    // A pen once made for a colour, width and style is used again: making one costs memory.
    for (const KeptPen& k : pens_)
        if (k.colour == qbIndex && k.width == drawWidth_ && k.style == drawStyle_) return k.pen;
    if (pens_.size() >= kMostKeptPens) pens_.clear();
    QPen p(qbColor(qbIndex));
    p.setCosmetic(true);
    p.setWidth(drawWidth_);
    p.setStyle(drawStyle_ == DrawStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    if (drawWidth_ > 1) p.setCapStyle(Qt::RoundCap);
    pens_.push_back({qbIndex, drawWidth_, drawStyle_, p});
    return p;
}

struct PictureBox::TextFont {
    int pointSize;
    int dpiX;
    int dpiY;
    int generation;
    QFont font;
    QFontMetricsF metrics;
    // Advances of texts measured in this font: a chart measures the same scale labels over and
    // over, and each measure shapes the text anew. The font and the device are fixed for the
    // life of this object, so the text alone is the key.
    mutable QHash<QString, qreal> advances = {};

    qreal advance(const QString& text) const {
        if (const auto found = advances.constFind(text); found != advances.cend()) return *found;
        // A bound on the memory a long session may hold; the texts repeat within a chart.
        constexpr qsizetype kMostAdvances = 4096;
        if (advances.size() >= kMostAdvances) advances.clear();
        const qreal measured = metrics.horizontalAdvance(text);
        advances.insert(text, measured);
        return measured;
    }

    // The shaped glyphs of texts printed in this font: a chart prints the same labels run after run,
    // and shaping a text anew costs memory and time at every print. The glyphs of a run lie on its
    // line's baseline, `ascent` below the line's top.
    struct Shape {
        QList<QGlyphRun> runs;
        qreal ascent = 0;
    };
    mutable QHash<QString, Shape> shapes = {};

    const Shape& shape(const QString& text, QPaintDevice* device) const {
        if (const auto found = shapes.constFind(text); found != shapes.cend()) return *found;
        if (shapes.size() >= kMostKeptTextShapes) shapes.clear();
        QTextLayout layout(text, font, device);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        return *shapes.insert(text, Shape{layout.glyphRuns(), line.ascent()});
    }
};

const PictureBox::TextFont& PictureBox::textFont() const {
    const int size = fontSize_ > 0 ? fontSize_ : 8;
    const int dpiX = image_.logicalDpiX();
    const int dpiY = image_.logicalDpiY();
    if (!textFont_ || textFont_->pointSize != size || textFont_->dpiX != dpiX || textFont_->dpiY != dpiY) {
        QFont f;
        f.setPointSize(size);
        // Aliased glyphs keep text crisp and let the invert mode undo a label exactly.
        f.setStyleStrategy(QFont::NoAntialias);
        const QFontMetricsF metrics(f, &image_);
        textFont_.reset(new TextFont{size, dpiX, dpiY, ++textFontGeneration_, f, metrics});
    }
    return *textFont_;
}

void PictureBox::changed() {
    // The held drawings told the view when they were placed.
    if (onChanged && !settling_) onChanged();
}

void PictureBox::resize(int widthPx, int heightPx) {
    settle();
    widthPx = std::max(widthPx, 1);
    heightPx = std::max(heightPx, 1);
    if (widthPx == image_.width() && heightPx == image_.height()) return;
    flush();
    QImage resized(widthPx, heightPx, QImage::Format_RGB32);
    resized.fill(backRgb());
    {
        QPainter p(&resized);
        p.drawImage(0, 0, image_);
    }
    image_ = std::move(resized);
    blank_ = false;
    lastRun_.valid = false;
    if (scaleMode_ == ScaleMode::Characters) setScaleMode(ScaleMode::Characters);
    changed();
}

bool PictureBox::setScale(double left, double top, double width, double height) {
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(width) || !std::isfinite(height) ||
        width == 0 || height == 0)
        return false;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    scaleMode_ = ScaleMode::User;
    return true;
}

void PictureBox::setScaleMode(ScaleMode mode) {
    if (mode == ScaleMode::Characters) {
        left_ = 0;
        top_ = 0;
        width_ = double(image_.width()) / kCharWidthPx;
        height_ = double(image_.height()) / kCharHeightPx;
    }
    scaleMode_ = mode;
}

QPointF PictureBox::toPixels(double x, double y) const {
    return {(x - left_) * image_.width() / width_, (y - top_) * image_.height() / height_};
}

QPointF PictureBox::toUser(double px, double py) const {
    return {left_ + px * width_ / image_.width(), top_ + py * height_ / image_.height()};
}

// Pixel i covers [i, i + 1) of the pixel axis. A one-pixel pen drawn at the whole-number corner
// fills exactly that pixel; a wider pen is filled around its middle line, so it goes through the
// pixel's centre to spread evenly to both sides.
QPointF PictureBox::pixel(double x, double y) const {
    const QPointF p = toPixels(x, y);
    const double centre = drawWidth_ > 1 ? 0.5 : 0.0;
    return {std::floor(p.x()) + centre, std::floor(p.y()) + centre};
}

double PictureBox::textHeight(const QString& text) const {
    const QFontMetricsF& fm = textFont().metrics;
    const int lines = std::max<int>(1, static_cast<int>(text.count(QLatin1Char('\n'))) + 1);
    return fm.height() * lines * std::abs(height_) / image_.height();
}

double PictureBox::textWidth(const QString& text) const {
    const double advance = textFont().advance(text);
    // Measuring leaves the wide registers in use (platform/vector_state.h).
    platform::clearUpperVectorState();
    return advance * std::abs(width_) / image_.width();
}

void PictureBox::cls() {
    // A clear that wipes a drawing, seen or not.
    if (clearsSinceRead_ < 2 && (!blank_ || !heldBack_.empty())) ++clearsSinceRead_;
    // The held-back drawings would be wiped unseen.
    heldBack_.clear();
    heldValuesUsed_ = 0;
    heldTexts_.clear();
    heldBytes_ = 0;
    const QRgb back = backRgb();
    if (!blank_ || blankColour_ != back) {
        image_.fill(back);
        platform::clearUpperVectorState(); // as the fill leaves them
        blank_ = true;
        blankColour_ = back;
        lastRun_.valid = false;
    }
    curX_ = left_;
    curY_ = top_;
    changed();
}

void PictureBox::drawSegment(const QPointF& a, const QPointF& b) {
    if (!finite(a) || !finite(b)) return;
    if (a == b)
        painter_->drawPoint(a);
    else
        painter_->drawLine(a, b);
}

bool PictureBox::straightSegment(const QPointF& a, const QPointF& b, int qbIndex) {
    if (drawWidth_ != 1 || drawStyle_ != DrawStyle::Solid || drawMode_ != DrawMode::Copy) return false;
    const bool upright = a.x() == b.x();
    if (!upright && a.y() != b.y()) return false;
    // Pixel numbers the painter's own clipping takes exactly.
    const double limit = 1 << 24;
    for (const double v : {a.x(), a.y(), b.x(), b.y()})
        if (!(std::fabs(v) < limit)) return false;
    // An open painter holds the image's pixels: they must stay where it draws.
    if (painter_ && !image_.isDetached()) return false;
    if (image_.format() != QImage::Format_RGB32) return false;
    blank_ = false;
    const QRgb colour = 0xff000000u | (qbColorRgb(qbIndex) & 0x00ffffffu);
    const double across = upright ? a.x() : a.y();
    const double extent = upright ? image_.height() : image_.width();
    if (!(across >= 0 && across < (upright ? image_.width() : image_.height()))) return true;
    const double from = std::max(std::min(upright ? a.y() : a.x(), upright ? b.y() : b.x()), 0.0);
    const double to = std::min(std::max(upright ? a.y() : a.x(), upright ? b.y() : b.x()), extent - 1);
    if (from > to) return true;
    const int at = static_cast<int>(across), low = static_cast<int>(from), high = static_cast<int>(to);
    const StraightRun& last = lastRun_;
    if (last.valid && !pixelsLent_ && last.upright == upright && last.at == at && last.colour == colour &&
        last.low <= low && high <= last.high)
        return true;
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine() / 4;
    uint32_t* p = reinterpret_cast<uint32_t*>(bits);
    if (upright) {
        p += static_cast<qsizetype>(low) * stride + at;
        for (int y = low; y <= high; ++y, p += stride)
            *p = colour;
    } else {
        std::fill(p + static_cast<qsizetype>(at) * stride + low,
                  p + static_cast<qsizetype>(at) * stride + high + 1, colour);
    }
    lastRun_ = {true, upright, at, low, high, colour};
    return true;
}

void PictureBox::line(double x1, double y1, double x2, double y2, int qbIndex) {
    if (!drawLater(&heldLine, LineParams{x1, y1, x2, y2, qbIndex}, 0, [](std::span<double>) {}))
        drawLine(x1, y1, x2, y2, qbIndex);
    curX_ = x2;
    curY_ = y2;
}

void PictureBox::drawLine(double x1, double y1, double x2, double y2, int qbIndex) {
    settle();
    const QPointF a = pixel(x1, y1), b = pixel(x2, y2);
    if (!straightSegment(a, b, qbIndex)) {
        painter(qbIndex);
        drawSegment(a, b);
    }
    changed();
}

void PictureBox::lineTo(double x2, double y2, int qbIndex) {
    line(curX_, curY_, x2, y2, qbIndex);
}

void PictureBox::box(double x1, double y1, double x2, double y2, int qbIndex) {
    if (!drawLater(&heldBox, LineParams{x1, y1, x2, y2, qbIndex}, 0, [](std::span<double>) {}))
        drawBox(x1, y1, x2, y2, qbIndex);
    curX_ = x2;
    curY_ = y2;
}

void PictureBox::drawBox(double x1, double y1, double x2, double y2, int qbIndex) {
    settle();
    const QPointF a = pixel(x1, y1);
    const QPointF b = pixel(x2, y2);
    QPainter& p = painter(qbIndex);
    if (finite(a) && finite(b)) {
        // An aliased outline covers its right and bottom edge too, so both corners are drawn.
        const QRectF r = QRectF(a, b).normalized();
        if (r.width() == 0 || r.height() == 0)
            drawSegment(a, b);
        else
            p.drawRect(r);
    }
    changed();
}

void PictureBox::pset(double x, double y, int qbIndex) {
    if (!drawLater(&heldPoint, LineParams{x, y, x, y, qbIndex}, 0, [](std::span<double>) {}))
        drawPoint(x, y, qbIndex);
    curX_ = x;
    curY_ = y;
}

void PictureBox::drawPoint(double x, double y, int qbIndex) {
    settle();
    const QPointF a = pixel(x, y);
    if (!straightSegment(a, a, qbIndex)) {
        QPainter& p = painter(qbIndex);
        if (finite(a)) p.drawPoint(a);
    }
    changed();
}

void PictureBox::polyline(const double* xs, const double* ys, int n, int qbIndex) {
    if (n <= 0) return;
    const auto count = static_cast<std::size_t>(n);
    const auto copy = [xs, ys, count](std::span<double> values) {
        std::copy(xs, xs + count, values.begin());
        std::copy(ys, ys + count, values.begin() + static_cast<std::ptrdiff_t>(count));
    };
    if (!drawLater(&heldPolyline, PolylineParams{n, qbIndex}, 2 * count, copy))
        drawPolyline(xs, ys, n, qbIndex);
    curX_ = xs[n - 1];
    curY_ = ys[n - 1];
}

void PictureBox::drawPolyline(const double* xs, const double* ys, int n, int qbIndex) {
    settle();
    QPainter& p = painter(qbIndex);
    points_.clear();
    points_.reserve(static_cast<size_t>(n));
    auto drawRun = [&] {
        if (points_.size() == 1)
            p.drawPoint(points_.front());
        else if (points_.size() > 1)
            p.drawPolyline(points_.data(), static_cast<int>(points_.size()));
        points_.clear();
    };
    for (int i = 0; i < n; ++i) {
        const QPointF a = pixel(xs[i], ys[i]);
        if (finite(a))
            points_.push_back(a);
        else
            drawRun(); // a point that has no place on the screen breaks the line
    }
    drawRun();
    changed();
}

void PictureBox::print(const QString& text) {
    const QPointF at = toPixels(curX_, curY_);
    const auto keep = [this, &text](std::span<double>) { heldTexts_.push_back(text); };
    if (!drawLater(&heldText, TextParams{curX_, curY_}, 0, keep)) drawText(text);
    const QPointF next = toUser(0, at.y() + textFont().metrics.height());
    curX_ = left_;
    curY_ = next.y();
}

void PictureBox::drawText(const QString& text) {
    settle();
    const TextFont& tf = textFont();
    const QFontMetricsF& fm = tf.metrics;
    const QPointF at = toPixels(curX_, curY_);
    if (finite(at)) {
        QPainter& p = painter(foreColor_);
        if (painterFont_ != tf.generation) {
            p.setFont(tf.font);
            painterFont_ = tf.generation;
        }
        // The glyphs the painter's own text drawing would set, shaped once per text.
        const TextFont::Shape& shape = tf.shape(text, &image_);
        const QPointF lineTop(std::floor(at.x()), std::floor(at.y()) + fm.ascent() - shape.ascent);
        for (const QGlyphRun& run : shape.runs)
            p.drawGlyphRun(lineTop, run);
    }
    changed();
}

std::size_t PictureBox::keptTextShapes() const {
    return textFont_ ? static_cast<std::size_t>(textFont_->shapes.size()) : 0;
}

bool PictureBox::savePicture(const QString& path) const {
    settle();
    flush();
    clearsSinceRead_ = 0;
    // Written through a replacement, so that a link at the path is replaced, not written through.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    return buffer.open(QIODevice::WriteOnly) && image_.save(&buffer, "BMP") &&
           platform::writeFileAtomic(path, bytes);
}

PictureBoxWidget::PictureBoxWidget(PictureBox& box, QWidget* parent) : QWidget(parent), box_(box) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Many drawing calls between two paints make one repaint.
    box_.onChanged = [this] {
        if (updatePending_) return;
        updatePending_ = true;
        update();
    };
}

PictureBoxWidget::~PictureBoxWidget() {
    box_.onChanged = nullptr;
}

QSize PictureBoxWidget::sizeHint() const {
    return box_.image().size();
}

void PictureBoxWidget::paintEvent(QPaintEvent*) {
    updatePending_ = false;
    QPainter p(this);
    p.drawImage(0, 0, box_.image());
}

void PictureBoxWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    box_.resize(width(), height());
    emit resized();
}

void PictureBoxWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!box_.onMouseMove) return;
    const QPointF u = box_.toUser(event->position().x(), event->position().y());
    box_.onMouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()), u.x(), u.y());
}

void PictureBoxWidget::mousePressEvent(QMouseEvent* event) {
    if (!box_.onMouseDown) return;
    const QPointF u = box_.toUser(event->position().x(), event->position().y());
    box_.onMouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), u.x(), u.y());
}

void PictureBoxWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (!box_.onMouseUp) return;
    const QPointF u = box_.toUser(event->position().x(), event->position().y());
    box_.onMouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), u.x(), u.y());
}
