#pragma once
// A picture box: drawing in user units into an image, as the chart screens and indicator
// families need it; PictureBoxWidget (picture_box_widget.h) shows it and reports the mouse in user
// units.
#include <QImage>
#include <QPen>
#include <QPointF>
#include <QString>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

class QPainter;

class PictureBox {
public:
    enum class DrawStyle { Solid, Dot };
    enum class DrawMode { Copy, Invert };
    enum MouseButton { LeftButton = 1, RightButton = 2, MiddleButton = 4 };

    // The character scale counts columns and text rows of a fixed cell (120 x 240 twips).
    enum class ScaleMode { User, Characters };
    static constexpr int kCharWidthPx = 8;
    static constexpr int kCharHeightPx = 16;

    explicit PictureBox(int widthPx = 640, int heightPx = 480);
    ~PictureBox();
    PictureBox(const PictureBox&) = delete;
    PictureBox& operator=(const PictureBox&) = delete;

    // Pixel size of the drawing surface; the user scale is kept.
    void resize(int widthPx, int heightPx);
    int widthPx() const { return image_.width(); }
    int heightPx() const { return image_.height(); }

    // User scale: left and top edge, width and height (a negative height makes y grow upwards).
    // A width or height of 0 (or not finite) is refused: false, and the scale stays as it was.
    bool setScale(double left, double top, double width, double height);
    bool setScaleLeft(double left) { return setScale(left, top_, width_, height_); }
    bool setScaleTop(double top) { return setScale(left_, top, width_, height_); }
    bool setScaleWidth(double width) { return setScale(left_, top_, width, height_); }
    bool setScaleHeight(double height) { return setScale(left_, top_, width_, height); }
    // Characters sets the character scale with its edges at 0; User keeps the present values.
    void setScaleMode(ScaleMode mode);
    ScaleMode scaleMode() const { return scaleMode_; }
    double scaleLeft() const { return left_; }
    double scaleTop() const { return top_; }
    double scaleWidth() const { return width_; }
    double scaleHeight() const { return height_; }
    // Height and width of text in user units (the character scale of labels).
    double textHeight(const QString& text = QStringLiteral("X")) const;
    double textWidth(const QString& text) const;

    void cls(); // clears to the back colour and sets the current point to the scale's top left

    // Drawing is held back: the box's own lines, boxes, points, polylines and texts, and the drawings
    // given to drawLater, are kept in order, each with the scale, pen and font it was placed with,
    // and done only when the pixels are next used (image(), pixels(), savePicture(), resize()). A
    // clear drops what is held unseen: a screen that every trading system clears and draws again
    // rasterises only what is still there when it is shown, saved or read. What a drawing leaves
    // behind (the current point) is set at once, so reading it does not make the pixels drawn.
    //
    // The held drawings keep their memory from clear to clear: holding the same drawings again
    // allocates nothing. They hold at most a budget (their values and their records,
    // kDefaultHeldBytes unless set); where a drawing would hold more, those held before it are done
    // first. A drawing of more than kMostReadDrawingBytes is held only by a box whose clears wiped
    // drawings twice or more since its picture was last read (image() or savePicture()): such a box
    // wipes its drawings unseen, while one read after every clear would draw them all the same and
    // only hold their memory.
    static constexpr std::size_t kDefaultHeldBytes = std::size_t{256} << 10;
    static constexpr std::size_t kMostReadDrawingBytes = std::size_t{64} << 10;
    // Does what is held and starts the held drawings' memory afresh.
    void setHeldBudget(std::size_t bytes) {
        settle();
        heldBudget_ = bytes;
        heldBack_ = {};
        heldValues_ = {};
        heldTexts_ = {};
    }
    std::size_t heldBudget() const { return heldBudget_; }
    // The parameters a held drawing may carry (a plain copyable struct, see drawLater).
    static constexpr std::size_t kMostHeldParamBytes = 160;

    template <class Params>
    using HeldDrawingFunction = void (*)(PictureBox& box, const Params& params, std::span<double> values);
    // Holds back `draw`, a drawing that sets only pixels (LineRaster's lines), to be called later as
    // draw(box, params, values) with the box's scale and pen as they are now, a copy of `params`
    // and `valueCount` values that fill(std::span<double>) writes now (copies of the series it
    // reads, and room it may use as it likes). `end` is the current point the drawing leaves, set at
    // once; none leaves it as it is. False, with nothing held or done, for a drawing larger than the
    // box may hold (see below), or one made while the held drawings are done: the caller draws it
    // at once.
    template <class Params, class Fill>
    bool drawLater(HeldDrawingFunction<Params> draw, const Params& params, std::size_t valueCount,
                   Fill&& fill, std::optional<QPointF> end = std::nullopt) {
        static_assert(std::is_trivially_copyable_v<Params> && std::is_default_constructible_v<Params>);
        static_assert(sizeof(Params) <= kMostHeldParamBytes && alignof(Params) <= alignof(double));
        HeldDrawing* held = hold(valueCount);
        if (!held) return false;
        held->invoke = &invokeHeld<Params>;
        held->draw = reinterpret_cast<void (*)()>(draw);
        copyParams<sizeof(Params)>(held->params, &params);
        fill(std::span<double>(heldValues_.data() + held->valuesAt, valueCount));
        if (end) {
            curX_ = end->x();
            curY_ = end->y();
        }
        changed();
        return true;
    }
    // Whether drawings are held back (on by default); switched off, every drawing is done at once
    // (what is held is done first).
    void setHoldingBack(bool on) {
        if (!on) settle();
        holdingBack_ = on;
    }
    bool holdingBack() const { return holdingBack_; }
    // How many drawings are held back, and the memory the box keeps for them.
    std::size_t heldDrawings() const { return heldBack_.size(); }
    std::size_t heldMemoryBytes() const;

    void line(double x1, double y1, double x2, double y2, int qbIndex);
    void line(double x1, double y1, double x2, double y2) { line(x1, y1, x2, y2, foreColor_); }
    void lineTo(double x2, double y2, int qbIndex);                    // from the current point
    void box(double x1, double y1, double x2, double y2, int qbIndex); // unfilled rectangle
    void pset(double x, double y, int qbIndex);
    // A polyline through n points in user units (the fast path of the series painter).
    void polyline(const double* xs, const double* ys, int n, int qbIndex);
    // Text at the current point; the point then moves to the left edge of the next text line.
    void print(const QString& text);
    // Printed texts are shaped once per text and font size and kept, at most this many; a box
    // that printed more starts its store over.
    static constexpr qsizetype kMostKeptTextShapes = 1024;
    // How many printed texts the box keeps shaped.
    std::size_t keptTextShapes() const;

    double currentX() const { return curX_; }
    double currentY() const { return curY_; }
    void setCurrentX(double x) { curX_ = x; }
    void setCurrentY(double y) { curY_ = y; }
    int foreColor() const { return foreColor_; }
    void setForeColor(int qbIndex) { foreColor_ = qbIndex; }
    int backColor() const { return backColor_; }
    void setBackColor(int qbIndex) {
        backColor_ = qbIndex;
        ownBack_ = false;
    }
    // A back colour of the box's own, outside the palette; cls() uses it until setBackColor() is
    // called. backRgb() is the colour cls() clears to.
    void setBackRgb(QRgb rgb) {
        ownBackRgb_ = rgb;
        ownBack_ = true;
    }
    QRgb backRgb() const;
    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int width) { drawWidth_ = width < 1 ? 1 : width; }
    DrawStyle drawStyle() const { return drawStyle_; }
    void setDrawStyle(DrawStyle style) { drawStyle_ = style; }
    DrawMode drawMode() const { return drawMode_; }
    void setDrawMode(DrawMode mode) { drawMode_ = mode; }
    int fontSize() const { return fontSize_; }
    void setFontSize(int points) { fontSize_ = points; }

    QPointF toPixels(double x, double y) const;
    QPointF toUser(double px, double py) const;

    const QImage& image() const {
        settle();
        clearsSinceRead_ = 0;
        return image_;
    }
    // The pixels, for a painter that sets them itself (the series painter's one-pixel lines); call
    // pixelsChanged() after writing. The open painter stays: it draws into the same pixels.
    QImage& pixels() {
        settle();
        blank_ = false;
        lastRun_.valid = false;
        pixelsLent_ = true;
        return image_;
    }
    void pixelsChanged() {
        pixelsLent_ = false;
        changed();
    }
    // Saves the picture as a BMP file; false when it cannot be written.
    bool savePicture(const QString& path) const;

    // Mouse events in user units, as the widget reports them.
    using MouseHandler = std::function<void(int button, int shift, double x, double y)>;
    MouseHandler onMouseMove;
    MouseHandler onMouseDown;
    MouseHandler onMouseUp;
    // Called after drawing so a view can repaint (coalesced by the widget).
    std::function<void()> onChanged;

private:
    // Does the drawings held back, if any.
    void settle() const {
        if (!heldBack_.empty() && !settling_) settleHeldBack();
    }
    void settleHeldBack() const;
    void changed();
    QPen pen(int qbIndex) const;
    // The text font and its metrics on the image, made again only when the font size or the image's
    // resolution changes: resolving a font costs more than printing a short label.
    struct TextFont;
    const TextFont& textFont() const;
    // Drawing keeps one painter open on the image across calls, reads and clears: making one costs
    // memory. A copy of the image taken meanwhile is a copy of its pixels (QImage copies an image
    // being painted on whole), so it never sees later drawing. Replacing the image or saving it
    // ends the painter first.
    QPainter& painter(int qbIndex);
    void flush() const;
    QPointF pixel(double x, double y) const; // the pixel a user point falls on
    void drawSegment(const QPointF& a, const QPointF& b);
    // A solid one-pixel line in copy mode along a pixel row or column (or one pixel), set straight
    // into the image: the very pixels the painter's line sets. False, with nothing drawn, for any
    // other line or state.
    bool straightSegment(const QPointF& a, const QPointF& b, int qbIndex);

    QImage image_;
    // A drawing held back, with the scale, pen and font it was placed with; its values are
    // heldValues_[valuesAt, valuesAt + valueCount).
    struct HeldDrawing {
        // Nothing is zeroed: hold() and drawLater() set every member that is read, and a screen holds
        // hundreds of drawings per file, most of them wiped unseen.
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init,modernize-use-equals-default)
        HeldDrawing() {}
        void (*invoke)(PictureBox&, const HeldDrawing&, std::span<double>);
        void (*draw)(); // the drawing function, of the type invoke knows
        std::size_t valuesAt, valueCount;
        double left, top, width, height;
        ScaleMode mode;
        DrawStyle style;
        DrawMode drawMode;
        int drawWidth, foreColor, fontSize;
        alignas(double) unsigned char params[kMostHeldParamBytes];
    };
    // The parameters of a drawing into its record, sixteen bytes at a time: the compiler may copy a
    // struct of this size with a string instruction, whose start-up costs more than the copy.
    template <std::size_t N> static void copyParams(unsigned char* to, const void* from) {
        const auto* bytes = static_cast<const unsigned char*>(from);
#ifdef __SSE2__
#pragma GCC unroll 16
        for (std::size_t i = 0; i + 16 <= N; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)));
        if constexpr (N % 16 != 0) std::memcpy(to + N / 16 * 16, bytes + N / 16 * 16, N % 16);
#else
        std::memcpy(to, bytes, N);
#endif
    }
    template <class Params>
    static void invokeHeld(PictureBox& box, const HeldDrawing& held, std::span<double> values) {
        Params params;
        std::memcpy(&params, held.params, sizeof(Params));
        reinterpret_cast<HeldDrawingFunction<Params>>(held.draw)(box, params, values);
    }
    // A new held drawing with room for `valueCount` values and the box's scale, pen and font;
    // nullptr where the box may not hold it. Does the drawings held before it where together they
    // would hold more than the budget.
    HeldDrawing* hold(std::size_t valueCount);
    // The box's own drawings, held back.
    struct LineParams {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        int colour = 0;
    };
    struct TextParams {
        double x = 0, y = 0;
    };
    struct PolylineParams {
        int count = 0;
        int colour = 0;
    };
    static void heldLine(PictureBox& box, const LineParams& p, std::span<double>);
    static void heldBox(PictureBox& box, const LineParams& p, std::span<double>);
    static void heldPoint(PictureBox& box, const LineParams& p, std::span<double>);
    static void heldText(PictureBox& box, const TextParams& p, std::span<double>);
    static void heldPolyline(PictureBox& box, const PolylineParams& p, std::span<double> values);
    // The drawings as they are done.
    void drawLine(double x1, double y1, double x2, double y2, int qbIndex);
    void drawBox(double x1, double y1, double x2, double y2, int qbIndex);
    void drawPoint(double x, double y, int qbIndex);
    void drawText(const QString& text);
    void drawPolyline(const double* xs, const double* ys, int n, int qbIndex);

    // Mutable: reading the picture, a const use, does them first. Their memory is kept from clear
    // to clear.
    mutable std::vector<HeldDrawing> heldBack_;
    mutable std::vector<double> heldValues_; // the first heldValuesUsed_ belong to held drawings
    mutable std::size_t heldValuesUsed_ = 0;
    mutable std::vector<QString> heldTexts_;
    mutable std::size_t heldBytes_ = 0;
    std::size_t heldBudget_ = kDefaultHeldBytes;
    mutable int clearsSinceRead_ = 0;
    mutable bool settling_ = false; // while the held drawings are done: drawing is not held
    bool holdingBack_ = true;
    mutable std::size_t nextHeldText_ = 0;
    // True while every pixel has the colour blankColour_ (set by a clear, ended by anything that
    // may draw): clearing such a picture again to that colour changes nothing.
    bool blank_ = false;
    QRgb blankColour_ = 0;
    mutable std::unique_ptr<QPainter> painter_;
    struct KeptPen {
        int colour, width;
        DrawStyle style;
        QPen pen;
    };
    static constexpr std::size_t kMostKeptPens = 64;
    mutable std::vector<KeptPen> pens_;
    int painterColor_ = -1; // the state the open painter was set up with
    int painterWidth_ = 0;
    DrawStyle painterStyle_ = DrawStyle::Solid;
    DrawMode painterMode_ = DrawMode::Copy;
    int painterFont_ = -1; // the text font generation the open painter has, -1 none
    mutable std::unique_ptr<TextFont> textFont_;
    mutable int textFontGeneration_ = 0;
    std::vector<QPointF> points_;
    // The last straight run set into the image, while nothing else has drawn since: a run inside
    // it in the same colour (the many days of a long chart in one pixel column) changes no pixel.
    struct StraightRun {
        bool valid = false;
        bool upright = false;
        int at = 0; // the column of an upright run, the row of a level one
        int low = 0, high = 0;
        QRgb colour = 0;
    };
    StraightRun lastRun_;
    // True from pixels() until pixelsChanged(): the pixels may change unseen, so no run is trusted.
    bool pixelsLent_ = false;
    ScaleMode scaleMode_ = ScaleMode::User;
    double left_ = 0, top_ = 0, width_ = 640, height_ = 480;
    double curX_ = 0, curY_ = 0;
    int foreColor_ = 0;
    int backColor_ = 15;
    bool ownBack_ = false;
    QRgb ownBackRgb_ = 0;
    int drawWidth_ = 1;
    DrawStyle drawStyle_ = DrawStyle::Solid;
    DrawMode drawMode_ = DrawMode::Copy;
    int fontSize_ = 8;
};
