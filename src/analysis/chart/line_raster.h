#pragma once
// One-pixel lines and box outlines set straight into a picture box's pixels. A chart of 25,000 days
// draws hundreds of thousands of short lines per run; a painter call per line costs more than the
// pixels it sets. A point lands on the pixel the picture box itself gives it, and both end pixels
// of a line are set, as the box's own lines do. Only while the box draws solid one-pixel lines in
// copy mode; in any other state every line goes through the box's own drawing.
#include <QRgb>
#include <cstdint>

class PictureBox;

class LineRaster {
public:
    // Takes the box's present scale; a later change of the scale is not seen.
    explicit LineRaster(PictureBox& box);
    // Tells the box's view and leaves the box's current point at the end of the last line.
    ~LineRaster();
    LineRaster(const LineRaster&) = delete;
    LineRaster& operator=(const LineRaster&) = delete;

    void line(double x1, double y1, double x2, double y2, int qbIndex);
    void box(double x1, double y1, double x2, double y2, int qbIndex); // unfilled rectangle

private:
    void pixelOf(double x, double y, double& px, double& py) const;
    void span(double px1, double py1, double px2, double py2, QRgb colour);
    void finish(double x, double y);

    PictureBox& box_;
    bool direct_ = false;
    uint32_t* bits_ = nullptr;
    int stride_ = 0; // pixels per image line
    int width_ = 0;
    int height_ = 0;
    double left_ = 0, top_ = 0, scaleWidth_ = 1, scaleHeight_ = 1;
    bool drew_ = false;
    double lastX_ = 0, lastY_ = 0;
};
