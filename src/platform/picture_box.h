#pragma once
// A picture box: drawing in user units into an image, as the chart screens and indicator
// families need it; PictureBoxWidget shows it and reports the mouse in user units.
#include <QImage>
#include <QPen>
#include <QString>
#include <QWidget>
#include <functional>

class PictureBox {
public:
    enum class DrawStyle { Solid, Dot };
    enum class DrawMode { Copy, Invert };
    enum MouseButton { LeftButton = 1, RightButton = 2, MiddleButton = 4 };

    explicit PictureBox(int widthPx = 640, int heightPx = 480);

    // Pixel size of the drawing surface; the user scale is kept.
    void resize(int widthPx, int heightPx);
    int widthPx() const { return image_.width(); }
    int heightPx() const { return image_.height(); }

    // User scale: left and top edge, width and height (a negative height makes y grow upwards).
    void setScale(double left, double top, double width, double height);
    double scaleLeft() const { return left_; }
    double scaleTop() const { return top_; }
    double scaleWidth() const { return width_; }
    double scaleHeight() const { return height_; }
    // Height and width of text in user units (the character scale of labels).
    double textHeight(const QString& text = QStringLiteral("X")) const;
    double textWidth(const QString& text) const;

    void cls(); // clears to the back colour and sets the current point to the scale's top left
    void line(double x1, double y1, double x2, double y2, int qbIndex);
    void line(double x1, double y1, double x2, double y2) { line(x1, y1, x2, y2, foreColor_); }
    void lineTo(double x2, double y2, int qbIndex); // from the current point
    void box(double x1, double y1, double x2, double y2, int qbIndex); // unfilled rectangle
    void pset(double x, double y, int qbIndex);
    // A polyline through n points in user units (the fast path of the series painter).
    void polyline(const double* xs, const double* ys, int n, int qbIndex);
    void print(const QString& text); // text at the current point, which then moves below it

    double currentX() const { return curX_; }
    double currentY() const { return curY_; }
    void setCurrentX(double x) { curX_ = x; }
    void setCurrentY(double y) { curY_ = y; }
    int foreColor() const { return foreColor_; }
    void setForeColor(int qbIndex) { foreColor_ = qbIndex; }
    int backColor() const { return backColor_; }
    void setBackColor(int qbIndex) { backColor_ = qbIndex; }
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

    const QImage& image() const { return image_; }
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
    void changed();
    QPen pen(int qbIndex) const;

    QImage image_;
    double left_ = 0, top_ = 0, width_ = 640, height_ = 480;
    double curX_ = 0, curY_ = 0;
    int foreColor_ = 0;
    int backColor_ = 15;
    int drawWidth_ = 1;
    DrawStyle drawStyle_ = DrawStyle::Solid;
    DrawMode drawMode_ = DrawMode::Copy;
    int fontSize_ = 8;
};

class PictureBoxWidget : public QWidget {
    Q_OBJECT
public:
    explicit PictureBoxWidget(PictureBox& box, QWidget* parent = nullptr);
    PictureBox& box() { return box_; }

signals:
    void resized(); // the picture box was resized to the widget; its owner redraws

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PictureBox& box_;
    bool updatePending_ = false;
};
