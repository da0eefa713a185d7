/*
 * Checks PictureBox, a picture in pixels that is drawn on in user units, and PictureBoxWidget,
 * which shows it. The checks cover the mapping between units and pixels, the exact pixels of
 * lines, boxes, points and texts, the inverting mode, clearing, held-back drawings and their
 * memory budget, saving as BMP, and mouse reporting. Most checks compare the box's image() with a
 * picture built another way, either pixel by pixel or by a QPainter drawing the same points.
 * Held-back drawings are made through drawLater with small free functions that record when they
 * run and with what, and a read of image() is the usual step that makes held drawings done before
 * a comparison.
 */
#include "platform/picture_box_widget.h"
#include "platform/qb_color.h"
#include "test_support.h"
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// The pixels that are not the back colour.
PixelSet drawnPixels(const PictureBox& box) {
    // Pixels are compared without their top byte, so a difference in alpha alone never counts as
    // drawn; a set of (x, y) makes the comparison independent of drawing order.
    PixelSet out;
    const QImage& img = box.image();
    const QRgb back = qbColorRgb(box.backColor());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != (back & 0xFFFFFF)) out.insert({x, y});
    return out;
}

// Both ends are included: rowRun(3, 2, 8) is the seven pixels from (2, 3) to (8, 3).
PixelSet rowRun(int y, int x1, int x2) {
    PixelSet s;
    for (int x = x1; x <= x2; ++x)
        s.insert({x, y});
    return s;
}

// Both ends are included, as in rowRun: colRun(5, 1, 6) is six pixels of column 5.
PixelSet colRun(int x, int y1, int y2) {
    PixelSet s;
    for (int y = y1; y <= y2; ++y)
        s.insert({x, y});
    return s;
}

} // namespace

// ---- scale -----------------------------------------------------------------------------------

struct ScaleCase {
    // Also the test's name suffix, taken by the lambda of the instantiation below.
    const char* name;
    double left, top, width, height;
    double x, y;   // a user point
    double px, py; // where it lies on a 200 x 100 pixel box
};

class PictureBoxScale : public ::testing::TestWithParam<ScaleCase> {};

// Maps one point both ways: toPixels must give exactly the listed pixel, while toUser only needs
// to come within 1e-9 of the user point, because dividing back may round.
TEST_P(PictureBoxScale, MapsUserUnitsToPixelsAndBack) {
    const ScaleCase& c = GetParam();
    PictureBox box(200, 100);
    ASSERT_TRUE(box.setScale(c.left, c.top, c.width, c.height));
    const QPointF p = box.toPixels(c.x, c.y);
    EXPECT_DOUBLE_EQ(p.x(), c.px);
    EXPECT_DOUBLE_EQ(p.y(), c.py);
    const QPointF u = box.toUser(c.px, c.py);
    EXPECT_NEAR(u.x(), c.x, 1e-9);
    EXPECT_NEAR(u.y(), c.y, 1e-9);
}

// Worked cases: "Offset" gives x = (0 - (-50)) * 200 / 100 = 100 and y = (35 - 10) * 100 / 50 =
// 50. "ChartLike" has y growing upwards: (1000 - 1050) * 100 / -100 = 50, with x = 600 * 200 /
// 1200 = 100. "NegativeWidth" puts the left edge on the right: (0 - 100) * 200 / -200 = 100.
INSTANTIATE_TEST_SUITE_P(Cases, PictureBoxScale,
                         ::testing::Values(ScaleCase{"Pixels", 0, 0, 200, 100, 10, 20, 10, 20},
                                           ScaleCase{"Halved", 0, 0, 400, 200, 10, 20, 5, 10},
                                           ScaleCase{"Offset", -50, 10, 100, 50, 0, 35, 100, 50},
                                           ScaleCase{"YUpTopEdge", 0, 100, 200, -100, 0, 100, 0, 0},
                                           ScaleCase{"YUpBottomEdge", 0, 100, 200, -100, 200, 0, 200, 100},
                                           ScaleCase{"YUpMiddle", 0, 100, 200, -100, 50, 25, 50, 75},
                                           ScaleCase{"ChartLike", 0, 1050, 1200, -100, 600, 1000, 100, 50},
                                           ScaleCase{"NegativeWidth", 100, 0, -200, 100, 0, 0, 100, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PictureBoxScaleSetting, ZeroOrNonFiniteScaleIsRefusedAndKept) {
    PictureBox box(100, 100);
    // A valid scale first, so that each refusal below can be seen to leave all four of its values
    // as they were.
    ASSERT_TRUE(box.setScale(1, 2, 30, -40));
    EXPECT_FALSE(box.setScaleHeight(0));
    EXPECT_FALSE(box.setScaleWidth(0));
    // Infinite and NaN values are refused in the same way as a zero size.
    EXPECT_FALSE(box.setScale(0, 0, std::numeric_limits<double>::infinity(), 1));
    EXPECT_FALSE(box.setScale(0, std::nan(""), 1, 1));
    EXPECT_EQ(box.scaleLeft(), 1);
    EXPECT_EQ(box.scaleTop(), 2);
    EXPECT_EQ(box.scaleWidth(), 30);
    EXPECT_EQ(box.scaleHeight(), -40);
    // Setting one size alone changes only that value; the left edge stays 1.
    EXPECT_TRUE(box.setScaleHeight(80));
    EXPECT_TRUE(box.setScaleWidth(60));
    EXPECT_EQ(box.scaleLeft(), 1);
    EXPECT_EQ(box.scaleWidth(), 60);
    EXPECT_EQ(box.scaleHeight(), 80);
}

TEST(PictureBoxScaleSetting, CharacterScaleCountsCellsAndResetsEdges) {
    PictureBox box(160, 96);
    // Character mode drops this user scale: it starts at 0, 0 and counts the box in cells of
    // kCharWidthPx by kCharHeightPx pixels.
    box.setScale(5, 5, 10, 10);
    box.setScaleMode(PictureBox::ScaleMode::Characters);
    EXPECT_EQ(box.scaleLeft(), 0);
    EXPECT_EQ(box.scaleTop(), 0);
    EXPECT_DOUBLE_EQ(box.scaleWidth(), 160.0 / PictureBox::kCharWidthPx);
    EXPECT_DOUBLE_EQ(box.scaleHeight(), 96.0 / PictureBox::kCharHeightPx);
    // In character mode the cell counts follow every resize: twice the width gives twice the
    // cells.
    box.resize(320, 96);
    EXPECT_DOUBLE_EQ(box.scaleWidth(), 320.0 / PictureBox::kCharWidthPx);
    // Back in user mode, the last character values stay as the user scale and stop following the
    // size, as the resize to 160 shows.
    box.setScaleMode(PictureBox::ScaleMode::User);
    EXPECT_DOUBLE_EQ(box.scaleWidth(), 320.0 / PictureBox::kCharWidthPx) << "user mode keeps the values";
    box.resize(160, 96);
    EXPECT_DOUBLE_EQ(box.scaleWidth(), 320.0 / PictureBox::kCharWidthPx);
}

TEST(PictureBoxScaleSetting, ResizeKeepsUserScaleAndPicture) {
    PictureBox box(20, 10);
    // With top 10 and height -10 on 10 pixel rows, y = 7 maps to row (7 - 10) * 10 / -10 = 3, so
    // the point lands on pixel (3, 3).
    box.setScale(0, 10, 20, -10);
    box.pset(3, 7, 4);
    // Growing keeps the drawn pixels in place and the user scale as it was, not refitted to the
    // new size; the new area at (30, 20) is colour 15, a new box's back colour.
    box.resize(40, 30);
    EXPECT_EQ(box.widthPx(), 40);
    EXPECT_EQ(box.heightPx(), 30);
    EXPECT_EQ(box.scaleHeight(), -10);
    EXPECT_EQ(box.image().pixel(3, 3), qbColorRgb(4));
    EXPECT_EQ(box.image().pixel(30, 20), qbColorRgb(15));
}

// ---- figures land on their pixels ------------------------------------------------------------

struct FigureCase {
    const char* name;
    double left, top, width, height; // scale of a 20 x 10 pixel box
    // The figure drawn once the scale is set; expected is exactly the set of pixels it must leave
    // differing from the back colour.
    std::function<void(PictureBox&)> draw;
    PixelSet expected;
};

class PictureBoxFigures : public ::testing::TestWithParam<FigureCase> {};

TEST_P(PictureBoxFigures, DrawExactlyTheExpectedPixels) {
    const FigureCase& c = GetParam();
    PictureBox box(20, 10);
    // Asserted, because with a refused scale the pixel comparison would check nothing.
    ASSERT_TRUE(box.setScale(c.left, c.top, c.width, c.height));
    c.draw(box);
    EXPECT_EQ(drawnPixels(box), c.expected);
}

// Overlapping pixels, such as the corners a box's sides share, end up once in the union.
PixelSet unite(std::initializer_list<PixelSet> sets) {
    PixelSet out;
    for (const PixelSet& s : sets)
        out.insert(s.begin(), s.end());
    return out;
}

// Worked cases: "VerticalScaled" maps 200 x 100 units onto 20 x 10 pixels, so x = 50 is column 5
// and y from 10 to 60 is rows 1 to 6. "PSetYUp" maps (35, 55) to x = 35 * 20 / 200 = 3.5 and y =
// (55 - 100) * 10 / -100 = 4.5, floored to pixel (3, 4). "WideLine" with width 3 reaches one pixel
// further on every side: columns 4 to 15 on rows 4 to 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureBoxFigures,
    ::testing::Values(
        FigureCase{"HorizontalInPixels", 0, 0, 20, 10, [](PictureBox& b) { b.line(2, 3, 8, 3, 12); },
                   rowRun(3, 2, 8)},
        FigureCase{"HorizontalYUp", 0, 10, 20, -10, [](PictureBox& b) { b.line(2, 2, 8, 2, 12); },
                   rowRun(8, 2, 8)},
        FigureCase{"VerticalScaled", 0, 0, 200, 100, [](PictureBox& b) { b.line(50, 10, 50, 60, 1); },
                   colRun(5, 1, 6)},
        FigureCase{"ReversedEndsSamePixels", 0, 0, 20, 10, [](PictureBox& b) { b.line(8, 3, 2, 3, 2); },
                   rowRun(3, 2, 8)},
        FigureCase{"Diagonal", 0, 0, 20, 10, [](PictureBox& b) { b.line(1, 1, 5, 5, 0); },
                   PixelSet{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        FigureCase{"SinglePoint", 0, 0, 20, 10, [](PictureBox& b) { b.line(4, 4, 4, 4, 0); },
                   PixelSet{{4, 4}}},
        FigureCase{"PSetYUp", 0, 100, 200, -100, [](PictureBox& b) { b.pset(35, 55, 4); },
                   PixelSet{{3, 4}}},
        FigureCase{"BoxIsUnfilled", 0, 0, 20, 10, [](PictureBox& b) { b.box(6, 5, 2, 2, 9); },
                   unite({rowRun(2, 2, 6), rowRun(5, 2, 6), colRun(2, 2, 5), colRun(6, 2, 5)})},
        FigureCase{"LineToFromCurrentPoint", 0, 0, 20, 10,
                   [](PictureBox& b) {
                       // pset sets the current point to (1, 1), where the first lineTo starts; the
                       // second starts at that line's end, (1, 4), which both lines cover.
                       b.pset(1, 1, 0);
                       b.lineTo(1, 4, 0);
                       b.lineTo(6, 4, 0);
                   },
                   unite({colRun(1, 1, 4), rowRun(4, 1, 6)})},
        FigureCase{"Polyline", 0, 10, 20, -10,
                   [](PictureBox& b) {
                       const double xs[] = {1, 1, 9};
                       const double ys[] = {9, 2, 2};
                       // With y growing upwards (top 10, height -10), y = 9 is row 1 and y = 2 is
                       // row 8.
                       b.polyline(xs, ys, 3, 0);
                   },
                   unite({colRun(1, 1, 8), rowRun(8, 1, 9)})},
        FigureCase{"PolylineBrokenByNaN", 0, 0, 20, 10,
                   [](PictureBox& b) {
                       // The NaN point breaks the polyline: no segment reaches it, so only (1, 1)
                       // to (5, 1) and (10, 6) to (14, 6) are drawn.
                       const double xs[] = {1, 5, std::nan(""), 10, 14};
                       const double ys[] = {1, 1, 1, 6, 6};
                       b.polyline(xs, ys, 5, 0);
                   },
                   unite({rowRun(1, 1, 5), rowRun(6, 10, 14)})},
        FigureCase{"OutsideIsClipped", 0, 0, 20, 10, [](PictureBox& b) { b.line(-50, 2, 500, 2, 0); },
                   rowRun(2, 0, 19)},
        FigureCase{"WideLine", 0, 0, 20, 10,
                   [](PictureBox& b) {
                       b.setDrawWidth(3);
                       b.line(5, 5, 14, 5, 0);
                   },
                   unite({rowRun(4, 4, 15), rowRun(5, 4, 15), rowRun(6, 4, 15)})},
        FigureCase{"WidePoint", 0, 0, 20, 10,
                   [](PictureBox& b) {
                       b.setDrawWidth(3);
                       b.pset(10, 5, 0);
                   },
                   unite({rowRun(4, 9, 11), rowRun(5, 9, 11), rowRun(6, 9, 11)})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureBoxDrawing, ColourAndCurrentPoint) {
    PictureBox box(20, 10);
    // A line leaves the current point at its second end, (5, 0).
    box.line(0, 0, 5, 0, 12);
    EXPECT_EQ(box.image().pixel(3, 0), qbColorRgb(12));
    EXPECT_EQ(box.currentX(), 5);
    EXPECT_EQ(box.currentY(), 0);
    // A line given no colour takes the fore colour set here.
    box.setForeColor(2);
    box.line(0, 1, 5, 1);
    EXPECT_EQ(box.image().pixel(3, 1), qbColorRgb(2));
    // A box leaves the current point at its second corner, (7, 8), not its first.
    box.box(1, 2, 7, 8, 3);
    EXPECT_EQ(box.currentX(), 7);
    EXPECT_EQ(box.currentY(), 8);
}

// A box that drew in other colours, widths and styles before draws each line as a fresh box does:
// what it used before does not lend its pen to the next line.
TEST(PictureBoxDrawing, EachLineHasItsOwnColourWidthAndStyleWhateverCameBefore) {
    // One line's settings: palette colour, draw width and draw style.
    struct Pen {
        int colour, width;
        PictureBox::DrawStyle style;
    };
    const Pen pens[] = {{1, 1, PictureBox::DrawStyle::Solid}, {1, 3, PictureBox::DrawStyle::Solid},
                        {1, 1, PictureBox::DrawStyle::Dot},   {4, 1, PictureBox::DrawStyle::Dot},
                        {4, 3, PictureBox::DrawStyle::Solid}, {1, 1, PictureBox::DrawStyle::Solid}};
    // Each pen draws on its own rows, 10 + 12 * at, so a setting kept from an earlier line would
    // show as pixels differing from the fresh box.
    const auto draw = [](PictureBox& box, const Pen& pen, int at) {
        box.setDrawWidth(pen.width);
        box.setDrawStyle(pen.style);
        box.line(5, 10 + 12 * at, 90, 14 + 12 * at, pen.colour);
    };
    PictureBox used(100, 90);
    // Two rounds, so the used box has drawn every pen before and must return from wide and dotted
    // lines to thin solid ones.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < static_cast<int>(std::size(pens)); ++i) {
            // Cleared before each line, so only the pen's effect, not earlier lines, can tell the
            // used box from the fresh one.
            used.cls();
            draw(used, pens[static_cast<size_t>(i)], i);
            PictureBox fresh(100, 90);
            draw(fresh, pens[static_cast<size_t>(i)], i);
            EXPECT_EQ(used.image(), fresh.image()) << "line " << i << ", round " << round;
        }
}

TEST(PictureBoxDrawing, DottedStyleLeavesGaps) {
    // On a 41 pixel row a solid line sets all 41 pixels; a dotted one must leave gaps yet set
    // between 10 and 30, all on row 1.
    PictureBox box(41, 3);
    box.setDrawStyle(PictureBox::DrawStyle::Dot);
    box.line(0, 1, 40, 1, 0);
    const PixelSet dotted = drawnPixels(box);
    EXPECT_GE(dotted.size(), 10u);
    EXPECT_LE(dotted.size(), 30u);
    for (const auto& p : dotted)
        EXPECT_EQ(p.second, 1);
    box.cls();
    box.setDrawStyle(PictureBox::DrawStyle::Solid);
    box.line(0, 1, 40, 1, 0);
    EXPECT_EQ(drawnPixels(box).size(), 41u);
}

TEST(PictureBoxDrawing, ClsFillsBackColourAndHomesCurrentPoint) {
    PictureBox box(10, 10);
    // With left -5 and top 50, the clear must home the current point to this top-left corner in
    // user units, not to (0, 0).
    box.setScale(-5, 50, 10, -100);
    box.line(-5, 0, 5, 0, 0);
    // The clear must fill with this new back colour, so the earlier line leaves no pixel differing
    // from colour 1.
    box.setBackColor(1);
    box.cls();
    EXPECT_TRUE(drawnPixels(box).empty());
    EXPECT_EQ(box.image().pixel(9, 9), qbColorRgb(1));
    EXPECT_EQ(box.currentX(), -5);
    EXPECT_EQ(box.currentY(), 50);
}

// A clear of a picture that is already clear may skip the filling; every way of drawing in between
// must still be wiped by the next clear, in the back colour of that clear.
TEST(PictureBoxDrawing, ClsAfterAClearWipesEveryKindOfDrawing) {
    struct DrawCase {
        const char* what;
        std::function<void(PictureBox&)> draw;
    };
    // Each case changes the picture another way: through the box's drawing calls, by writing lent
    // pixels, by inverting, by growing with one back colour and then choosing another, or only by
    // a new back colour. A clear that skips filling an already clear picture must notice every one
    // of them.
    const DrawCase cases[] = {
        {"line", [](PictureBox& b) { b.line(0, 0, 9, 9, 0); }},
        {"box", [](PictureBox& b) { b.box(1, 1, 8, 8, 4); }},
        {"point", [](PictureBox& b) { b.pset(3, 3, 2); }},
        {"polyline",
         [](PictureBox& b) {
             const double xs[] = {0, 5, 9}, ys[] = {9, 0, 9};
             b.polyline(xs, ys, 3, 1);
         }},
        {"text",
         [](PictureBox& b) {
             b.setCurrentX(0);
             b.setCurrentY(0);
             b.print("WW");
         }},
        {"pixels set directly",
         [](PictureBox& b) {
             b.pixels().setPixel(4, 4, qbColorRgb(12));
             b.pixelsChanged();
         }},
        {"inverted line",
         [](PictureBox& b) {
             b.setDrawMode(PictureBox::DrawMode::Invert);
             b.line(0, 5, 9, 5, 0);
             b.setDrawMode(PictureBox::DrawMode::Copy);
         }},
        {"grown",
         [](PictureBox& b) {
             // The grown area is filled with colour 3, then the back colour becomes 15, so the
             // next clear has to refill every pixel.
             b.setBackColor(3);
             b.resize(12, 12);
             b.setBackColor(15);
         }},
        {"nothing, a new back colour", [](PictureBox& b) { b.setBackColor(9); }},
    };
    for (const DrawCase& c : cases) {
        PictureBox box(10, 10);
        box.setScale(0, 0, 10, 10);
        // The first clear makes the picture clear; the second is a clear of a clear picture, the
        // case that may skip filling.
        box.cls();
        box.cls(); // twice over a clear picture
        c.draw(box);
        box.cls();
        const QImage& image = box.image();
        const QRgb back = qbColorRgb(box.backColor());
        // Whole pixels are compared here, alpha included, unlike drawnPixels.
        int other = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                other += image.pixel(x, y) != back;
        EXPECT_EQ(other, 0) << c.what;
        // A copy taken of the clear picture keeps it through the next drawing.
        const QImage copy = box.image();
        // If the copy showed this line, taking image() and then drawing would have reached into
        // the copy.
        box.line(0, 0, 9, 0, 0);
        box.cls();
        EXPECT_EQ(copy.pixel(4, 0), back) << c.what;
        EXPECT_EQ(box.image().pixel(4, 0), back) << c.what;
    }
}

namespace {

// A held drawing for the tests: a level line along pixel row `row` from column 0 to 7 in `colour`
// (pixels set as a LineRaster sets them), counting its runs.
struct TestDrawing {
    // Points at a counter each run raises, so a check can see whether and how often the drawing
    // was done.
    int* runs = nullptr;
    int row = 0;
    int colour = 4;
};

// The drawing handed to drawLater: it gets the box, its own TestDrawing and the values its filler
// wrote. It writes through pixels() and then reports pixelsChanged(), as any outside writer of the
// pixels must.
void drawTestLine(PictureBox& box, const TestDrawing& d, std::span<double> values) {
    ++*d.runs;
    QImage& image = box.pixels();
    for (int x = 0; x <= 7 && x < image.width(); ++x)
        image.setPixel(x, d.row, qbColorRgb(d.colour));
    // Its values arrive as they were written.
    for (std::size_t k = 0; k < values.size(); ++k)
        EXPECT_EQ(values[k], static_cast<double>(k));
    box.pixelsChanged();
}

// Holds drawTestLine with `values` doubles, filled with 0, 1, 2 and so on, and (7, row) as the
// current point it leaves. Returns whether the box held it; on false nothing ran, and the caller
// would have to draw at once.
bool holdTestLine(PictureBox& box, int& runs, int row = 0, int colour = 4, std::size_t values = 0) {
    return box.drawLater(
        &drawTestLine, TestDrawing{&runs, row, colour}, values,
        [](std::span<double> v) {
            for (std::size_t k = 0; k < v.size(); ++k)
                v[k] = static_cast<double>(k);
        },
        QPointF(7, row));
}

} // namespace

// A held-back drawing: done, in its place among the other drawings, only when the pixels are next
// used (read, lent, saved or resized); dropped unseen (never run) when a clear comes first. The
// current point it leaves is set at once, and the scale and pen set after it do not reach it.
TEST(PictureBoxDrawing, HeldBackDrawingIsDoneWhenThePixelsAreUsedAndDroppedByAClear) {
    QTemporaryDir folder;
    struct UseCase {
        const char* what;
        std::function<void(PictureBox&)> use;
        bool drawn; // the held-back drawing was done by the use itself
        int colour; // colour at (column, 0) once read, -1 the back colour
        // The column where the colour is read: 0, or 7 where a line starts at the held drawing's
        // end.
        int column = 0;
    };
    // Only uses of the pixels make the held line done on the spot: reading, lending, saving,
    // resizing. Drawing, printing, reading or setting the current point, and changing the scale or
    // pen keep it held, and the final read does it once. In "a later line over it", colour 2 at
    // (0, 0) shows the held line was done before the line placed after it.
    const UseCase cases[] = {
        {"picture read", [](PictureBox& b) { (void)b.image(); }, true, 4},
        {"pixels lent",
         [](PictureBox& b) {
             (void)b.pixels();
             b.pixelsChanged();
         },
         true, 4},
        {"picture saved", [&](PictureBox& b) { EXPECT_TRUE(b.savePicture(folder.filePath("p.bmp"))); }, true,
         4},
        {"resized", [](PictureBox& b) { b.resize(12, 12); }, true, 4},
        {"a later line over it: drawn after it", [](PictureBox& b) { b.line(0, 0, 0, 0, 2); }, false, 2},
        {"a later text", [](PictureBox& b) { b.print("x"); }, false, 4},
        {"current point read: the drawing's end", [](PictureBox& b) { EXPECT_EQ(b.currentX(), 7); }, false,
         4},
        {"current point set", [](PictureBox& b) { b.setCurrentX(3); }, false, 4},
        {"scale set", [](PictureBox& b) { b.setScale(0, 0, 20, 20); }, false, 4},
        {"pen changed", [](PictureBox& b) { b.setDrawWidth(2); }, false, 4},
        {"line from the drawing's end", [](PictureBox& b) { b.lineTo(9, 0, 1); }, false, 1, 7},
        {"clear", [](PictureBox& b) { b.cls(); }, false, -1},
        {"another held-back drawing, then a clear",
         [](PictureBox& b) {
             // A second held drawing, on row 5, is dropped by the same clear and never runs
             // either.
             int other = 0;
             holdTestLine(b, other, 5, 1);
             b.cls();
             EXPECT_EQ(other, 0);
         },
         false, -1},
        {"another held-back drawing over it, then a read",
         [](PictureBox& b) {
             int other = 0;
             // A second held line on the same row in colour 6; the read does both in the order
             // held, so colour 6 ends on top.
             holdTestLine(b, other, 0, 6);
             (void)b.image();
             EXPECT_EQ(other, 1);
         },
         true, 6},
    };
    for (const UseCase& c : cases) {
        PictureBox box(10, 10);
        box.setScale(0, 0, 10, 10);
        box.cls();
        int runs = 0;
        // Every case starts from a cleared box holding one line on row 0, whose end (7, 0) is
        // already the current point.
        ASSERT_TRUE(holdTestLine(box, runs)) << c.what;
        EXPECT_EQ(box.heldDrawings(), 1u) << c.what;
        EXPECT_EQ(box.currentX(), 7) << c.what;
        c.use(box);
        EXPECT_EQ(runs, c.drawn ? 1 : 0) << c.what;
        // A colour of -1 stands for whatever the box's back colour is.
        const QRgb expected = c.colour < 0 ? qbColorRgb(box.backColor()) : qbColorRgb(c.colour);
        EXPECT_EQ(box.image().pixel(c.column, 0), expected) << c.what;
        // After the final read, the drawing has run exactly once, or never when a clear came
        // before any use.
        EXPECT_EQ(runs, c.colour < 0 ? 0 : 1) << c.what << ": done once, or never when cleared first";
        EXPECT_EQ(box.heldDrawings(), 0u) << c.what;
    }
}

// The box's own drawings are held with the scale, pen, mode and font they were placed with: a
// picture read only at the end is the picture read after every drawing, whatever is set between.
TEST(PictureBoxDrawing, OwnDrawingsHeldBackGiveThePictureOfDrawingAtOnce) {
    using Step = std::function<void(PictureBox&)>;
    // Drawings mixed with changes of scale, width, style, font size, fore colour, draw mode and
    // scale mode; each held drawing must be done with the settings in force when it was placed,
    // not those set later.
    const std::vector<Step> steps = {
        [](PictureBox& b) { b.line(0, 0, 39, 19, 1); },
        [](PictureBox& b) { b.setScale(0, 20, 40, -20); },
        [](PictureBox& b) { b.line(0, 0, 39, 19, 2); },
        [](PictureBox& b) { b.setDrawWidth(3); },
        [](PictureBox& b) { b.line(5, 2, 30, 2, 4); },
        [](PictureBox& b) { b.box(3, 3, 20, 15, 5); },
        [](PictureBox& b) { b.setDrawWidth(1); },
        [](PictureBox& b) { b.setDrawStyle(PictureBox::DrawStyle::Dot); },
        [](PictureBox& b) { b.lineTo(39, 0, 6); },
        [](PictureBox& b) { b.setDrawStyle(PictureBox::DrawStyle::Solid); },
        [](PictureBox& b) { b.pset(10, 10, 9); },
        [](PictureBox& b) {
            const double xs[] = {0, 10, 20, std::nan(""), 30, 39}, ys[] = {19, 5, 15, 1, 2, 18};
            b.polyline(xs, ys, 6, 11);
        },
        [](PictureBox& b) { b.setFontSize(12); },
        [](PictureBox& b) { b.setForeColor(12); },
        [](PictureBox& b) {
            b.setCurrentX(2);
            b.setCurrentY(18);
            b.print("Wq");
        },
        [](PictureBox& b) { b.setFontSize(6); },
        [](PictureBox& b) { b.print("Ag"); },
        [](PictureBox& b) { b.setDrawMode(PictureBox::DrawMode::Invert); },
        [](PictureBox& b) { b.line(0, 10, 39, 10, 0); },
        [](PictureBox& b) { b.setDrawMode(PictureBox::DrawMode::Copy); },
        [](PictureBox& b) { b.setScaleMode(PictureBox::ScaleMode::Characters); },
        [](PictureBox& b) { b.line(0, 0, 2, 1, 13); },
    };
    // atOnce is read after every step, so its drawings are done at once; held is read only at the
    // end.
    PictureBox atOnce(40, 20), held(40, 20);
    for (PictureBox* b : {&atOnce, &held})
        b->setScale(0, 0, 40, 20);
    for (const Step& step : steps) {
        step(atOnce);
        (void)atOnce.image();
        step(held);
        // Holding changes no current point: both boxes must agree on it after every step.
        EXPECT_EQ(held.currentX(), atOnce.currentX());
        EXPECT_EQ(held.currentY(), atOnce.currentY());
    }
    // More than ten drawings were really held, so the equal pictures prove something about held
    // drawings.
    EXPECT_GT(held.heldDrawings(), 10u);
    EXPECT_TRUE(held.image() == atOnce.image());
    EXPECT_EQ(held.scaleWidth(), atOnce.scaleWidth());
    EXPECT_EQ(held.fontSize(), atOnce.fontSize());
}

// The held drawings' memory: a drawing larger than the budget is refused (the caller draws it at
// once), and so is a large one on a box read since it was last cleared twice; drawings that
// together would hold more than the budget make those before them done; held again after a clear,
// the same drawings take no more memory than the first time.
TEST(PictureBoxDrawing, HeldDrawingsKeepToTheirBudgetAndReuseTheirMemory) {
    PictureBox box(10, 10);
    int runs = 0;
    EXPECT_EQ(box.heldBudget(), PictureBox::kDefaultHeldBytes);
    // This many values alone fill the whole budget, so a drawing of kValues values is larger than
    // the budget.
    constexpr std::size_t kValues = PictureBox::kDefaultHeldBytes / sizeof(double);
    // One value more than kMostReadDrawingBytes allows: the smallest large drawing.
    constexpr std::size_t kLarge = PictureBox::kMostReadDrawingBytes / sizeof(double) + 1;
    struct ClearCase {
        const char* what;
        std::function<void(PictureBox&)> before;
        bool holdsLarge;
    };
    // A drawing wiped by the clear after it: a line, or a drawing held back.
    const auto wiped = [](PictureBox& b) {
        b.line(0, 0, 5, 5, 1);
        b.cls();
    };
    const auto wipedHeld = [](PictureBox& b) {
        int unused = 0;
        holdTestLine(b, unused, 2, 3);
        b.cls();
    };
    // Per the expectations, the large drawing is held only after two clears that each wiped a
    // drawing, with no read or save since. Clears of an empty picture do not count, one wiped
    // drawing is too few, and a read or save after the clears makes it refused; a read before the
    // two clears does not.
    const ClearCase clears[] = {
        {"never cleared", [](PictureBox&) {}, false},
        {"cleared twice with nothing on it", [](PictureBox& b) { b.cls(), b.cls(), b.cls(); }, false},
        {"a drawing wiped once", [&](PictureBox& b) { wiped(b); }, false},
        {"drawings wiped twice", [&](PictureBox& b) { wiped(b), wipedHeld(b); }, true},
        {"drawings wiped twice, then read", [&](PictureBox& b) { wiped(b), wiped(b), (void)b.image(); },
         false},
        {"drawings wiped twice, then saved",
         [&](PictureBox& b) {
             QTemporaryDir folder;
             wiped(b), wiped(b), (void)b.savePicture(folder.filePath("p.bmp"));
         },
         false},
        {"read, then drawings wiped twice",
         [&](PictureBox& b) { (void)b.image(), wipedHeld(b), wipedHeld(b); }, true},
    };
    for (const ClearCase& c : clears) {
        PictureBox fresh(10, 10);
        c.before(fresh);
        // Whatever came before, a drawing of 16 values is held and one of kValues values is
        // refused.
        EXPECT_EQ(holdTestLine(fresh, runs, 0, 4, kLarge), c.holdsLarge) << c.what;
        EXPECT_TRUE(holdTestLine(fresh, runs, 1, 4, 16)) << c.what << ": small drawings are always held";
        EXPECT_FALSE(holdTestLine(fresh, runs, 2, 4, kValues)) << c.what << ": more than the budget";
    }
    runs = 0;
    wiped(box);
    wiped(box);

    // Three drawings of a little less than half the budget: the third makes the first two done.
    const std::size_t third = kValues / 2 - 64;
    // Two such drawings hold 128 values fewer than the budget together; the third brings the total
    // to about one and a half budgets.
    ASSERT_TRUE(holdTestLine(box, runs, 1, 4, third));
    ASSERT_TRUE(holdTestLine(box, runs, 2, 5, third));
    EXPECT_EQ(runs, 0);
    // The third cannot fit beside the first two, so those two are done now (runs becomes 2) and
    // only the third stays held.
    ASSERT_TRUE(holdTestLine(box, runs, 3, 6, third));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(box.heldDrawings(), 1u);
    // Reading does the third drawing: rows 1 and 3 show colours 4 and 6.
    EXPECT_EQ(box.image().pixel(0, 1), qbColorRgb(4));
    EXPECT_EQ(box.image().pixel(0, 3), qbColorRgb(6));
    EXPECT_EQ(runs, 3);

    // A larger budget holds more.
    box.setHeldBudget(4 * PictureBox::kDefaultHeldBytes);
    wiped(box);
    wiped(box);
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(holdTestLine(box, runs, k, 4, third));
    EXPECT_EQ(box.heldDrawings(), 3u);
    EXPECT_EQ(runs, 3);
    // Lowering the budget below what is held does all three held drawings at once, bringing runs
    // from 3 to 6.
    box.setHeldBudget(PictureBox::kDefaultHeldBytes);
    EXPECT_EQ(runs, 6) << "a new budget does what is held first";

    // A run's drawings again and again: the memory of the first round serves every later one.
    const auto round = [&box, &runs] {
        box.cls();
        for (int k = 0; k < 200; ++k) {
            holdTestLine(box, runs, k % 10, k % 16, static_cast<std::size_t>(k % 7) * 100);
            box.line(0, 0, k % 10, 9, k % 16);
            box.print("label");
        }
    };
    round();
    const std::size_t first = box.heldMemoryBytes();
    EXPECT_GT(first, 0u);
    EXPECT_LE(first, 3 * PictureBox::kDefaultHeldBytes)
        << "values within the budget, records and texts beside";
    for (int r = 0; r < 3; ++r) {
        round();
        // Every later round of the same drawings takes exactly the memory of the first, neither
        // more nor less.
        EXPECT_EQ(box.heldMemoryBytes(), first);
    }
}

namespace {

// Held drawings with parameters of every size a drawing may carry, and what each received when
// it was done.
struct Received {
    // The drawing's number, then its parameter bytes and values as they arrived.
    int drawing = 0;
    std::vector<unsigned char> params;
    std::vector<double> values;
    bool operator==(const Received&) const = default;
};
// Filled by drawSized as drawings are done; emptied before each case.
std::vector<Received> receivedDrawings;
// The parameters of a drawing: an int and Bytes bytes, so the block grows with Bytes; the
// static_assert below checks that the largest has no padding.
template <std::size_t Bytes> struct SizedParams {
    int drawing = 0;
    unsigned char bytes[Bytes]{};
};
template <std::size_t Bytes>
void drawSized(PictureBox&, const SizedParams<Bytes>& p, std::span<double> values) {
    receivedDrawings.push_back({p.drawing, {p.bytes, p.bytes + Bytes}, {values.begin(), values.end()}});
}
// Holds drawing number `drawing` with bytes drawing * 31 + k, cut to unsigned char, and values
// drawing * 1000 + k, so data of two drawings mixed up would show. Drawing 2 with 3 values carries
// bytes 62, 63, ... and values 2000, 2001, 2002. The expected record is added only when the box
// held the drawing.
template <std::size_t Bytes>
bool holdSized(PictureBox& box, int drawing, std::size_t values, std::vector<Received>& expected) {
    SizedParams<Bytes> p;
    p.drawing = drawing;
    for (std::size_t k = 0; k < Bytes; ++k)
        p.bytes[k] = static_cast<unsigned char>(drawing * 31 + static_cast<int>(k));
    Received r{drawing, {p.bytes, p.bytes + Bytes}, {}};
    for (std::size_t k = 0; k < values; ++k)
        r.values.push_back(drawing * 1000.0 + static_cast<double>(k));
    // The filler copies exactly r's values into the span the box gives, which holds `values`
    // doubles.
    const bool held = box.drawLater(&drawSized<Bytes>, p, values, [&r](std::span<double> v) {
        std::copy(r.values.begin(), r.values.end(), v.begin());
    });
    if (held) expected.push_back(r);
    return held;
}

} // namespace

// Drawings of parameters from a few bytes to the most a drawing may carry, with no values or many,
// held side by side: each is done with exactly its own parameters and values, in the order they
// were held, whether they are all done at the end or a budget makes those before done on the way.
TEST(PictureBoxDrawing, HeldDrawingsAreDoneWithTheirOwnParametersAndValues) {
    // Leaves room for the int field, so SizedParams<kMost> is exactly the most a drawing may
    // carry.
    constexpr std::size_t kMost = PictureBox::kMostHeldParamBytes - sizeof(int);
    static_assert(sizeof(SizedParams<kMost>) == PictureBox::kMostHeldParamBytes);
    struct Case {
        const char* what;
        std::size_t budget;
        bool doneOnTheWay;
    };
    // A budget of 1500 bytes is small enough that drawings are done on the way, as a mostHeld
    // below 60 shows.
    const Case cases[] = {
        {"all held until read", PictureBox::kDefaultHeldBytes, false},
        {"a budget that does those before on the way", 1500, true},
    };
    for (const Case& c : cases) {
        PictureBox box(10, 10);
        box.setHeldBudget(c.budget);
        receivedDrawings.clear();
        std::vector<Received> expected;
        int held = 0;
        std::size_t mostHeld = 0;
        for (int d = 0; d < 60; ++d) {
            // Value counts cycle through 0 to 22: d = 3 gives 21, d = 4 gives 28 % 23 = 5.
            const auto values = static_cast<std::size_t>((d * 7) % 23);
            // The four parameter sizes in turn, so blocks of different sizes lie side by side
            // among the held drawings.
            switch (d % 4) {
            case 0:
                held += holdSized<1>(box, d, values, expected);
                break;
            case 1:
                held += holdSized<13>(box, d, values, expected);
                break;
            case 2:
                held += holdSized<40>(box, d, values, expected);
                break;
            default:
                held += holdSized<kMost>(box, d, values, expected);
                break;
            }
            mostHeld = std::max(mostHeld, box.heldDrawings());
        }
        // None is refused, not even with the small budget.
        EXPECT_EQ(held, 60) << c.what;
        EXPECT_EQ(mostHeld < 60u, c.doneOnTheWay) << c.what;
        (void)box.image();
        EXPECT_EQ(box.heldDrawings(), 0u) << c.what;
        EXPECT_EQ(receivedDrawings.size(), expected.size()) << c.what;
        // Equal vectors show that each drawing ran once, in the order held, with its own bytes and
        // values.
        EXPECT_TRUE(receivedDrawings == expected) << c.what;
    }
}

TEST(PictureBoxDrawing, ImageCopyDoesNotSeeLaterDrawing) {
    PictureBox box(10, 10);
    box.line(0, 0, 9, 0, 0);
    const QImage before = box.image();
    box.line(0, 5, 9, 5, 0);
    // The copy keeps the back colour, 15, where the box now shows the line in colour 0.
    EXPECT_EQ(before.pixel(4, 5), qbColorRgb(15));
    EXPECT_EQ(box.image().pixel(4, 5), qbColorRgb(0));
}

TEST(PictureBoxDrawing, ChangedIsReportedAfterDrawing) {
    PictureBox box(10, 10);
    int calls = 0;
    box.onChanged = [&] { ++calls; };
    box.line(0, 0, 1, 1, 0);
    box.pset(2, 2, 0);
    box.print("a");
    box.cls();
    // One report for each of the four calls: line, pset, print and cls.
    EXPECT_EQ(calls, 4);
}

// Lines along a pixel row or column, points, and slanted lines mixed, in many colours, in and far
// outside the picture, the same runs again over and over (a long chart's days in one column) with
// other drawing between: the box sets exactly the pixels a painter sets for the same points, and
// a copy of its picture taken between keeps what it showed.
TEST(PictureBoxDrawing, RowAndColumnLinesSetThePaintersPixels) {
    // Random lines on a 37 x 23 box whose y grows upwards are drawn both by the box and by a
    // QPainter with a cosmetic one-pixel pen between the floored pixel ends; the pictures must
    // match exactly.
    const int w = 37, h = 23;
    const double left = -3, top = 40, width = 50, height = -60; // y grows upwards
    PictureBox box(w, h);
    ASSERT_TRUE(box.setScale(left, top, width, height));
    QImage expected(w, h, QImage::Format_RGB32);
    expected.fill(qbColorRgb(box.backColor()));
    // Floors the mapped coordinates: x = 10.2 gives (10.2 + 3) * 37 / 50 = 9.768, column 9; y = 5
    // gives (5 - 40) * 23 / -60 = 13.42, row 13.
    const auto pixelOf = [&](double x, double y) {
        return QPointF(std::floor((x - left) * w / width), std::floor((y - top) * h / height));
    };
    const auto paint = [&](double x1, double y1, double x2, double y2, int colour) {
        QPainter p(&expected);
        QPen pen(qbColor(colour));
        pen.setCosmetic(true);
        pen.setWidth(1);
        p.setPen(pen);
        const QPointF a = pixelOf(x1, y1), b = pixelOf(x2, y2);
        // The painter draws a line of equal ends as one point.
        if (a == b)
            p.drawPoint(a);
        else
            p.drawLine(a, b);
    };
    // A fixed seed, so every run draws the same 4000 lines.
    std::mt19937 random(55);
    std::uniform_real_distribution<double> xs(-10, 55), ys(-30, 50), far(-1e6, 1e6);
    std::uniform_int_distribution<int> colours(0, 15), kinds(0, 9);
    QImage copyBefore;
    QImage copyAfter;
    for (int k = 0; k < 4000; ++k) {
        double x1 = xs(random), y1 = ys(random), x2 = xs(random), y2 = ys(random);
        int colour = colours(random);
        // Of the ten kinds, three draw down a column, two along a row, one a column and one a row
        // reaching far outside, one a point, one the repeated column, and one a slanted line.
        switch (kinds(random)) {
        case 0:
        case 1:
        case 2:
            x2 = x1;
            break; // down a column
        case 3:
        case 4:
            y2 = y1;
            break; // along a row
        case 5:
            x2 = x1;
            y1 = far(random);
            y2 = far(random);
            break;
        case 6:
            y2 = y1;
            x1 = far(random);
            x2 = far(random);
            break;
        case 7:
            x2 = x1;
            y2 = y1;
            break; // a point
        case 8:    // again inside the column drawn last, in its colour or another
            // y = 20 and y = 12 map to rows 7.67 and 10.73, floored to 7 and 10, so the repeats
            // cover column 9 from row 7 or row 10 down to row 13.
            x2 = x1 = 10.2;
            y1 = 5;
            y2 = k % 3 == 0 ? 20 : 12;
            colour = k % 5 == 0 ? 4 : 2;
            break;
        default:
            break; // slanted
        }
        // This draw is made on every pass, before the test for a point, so the random sequence
        // does not depend on the branch; it sends about one point in ten to pset and the rest to
        // line with equal ends.
        if (kinds(random) == 0 && x1 == x2 && y1 == y2)
            box.pset(x1, y1, colour);
        else
            box.line(x1, y1, x2, y2, colour);
        paint(x1, y1, x2, y2, colour);
        // Copies taken after 1001 lines; the 2999 lines after must not reach copyBefore.
        if (k == 1000) {
            copyBefore = box.image();
            copyAfter = expected.copy();
        }
    }
    EXPECT_EQ(box.image(), expected);
    EXPECT_EQ(copyBefore, copyAfter);
}

// Pixels written through pixels() between two equal runs are drawn over by the second run.
TEST(PictureBoxDrawing, RunAfterLentPixelsIsDrawnAgain) {
    PictureBox box(10, 10);
    box.line(3, 1, 3, 8, 2);
    // A reference to the lent pixels, kept without reporting pixelsChanged().
    QImage& pixels = box.pixels();
    box.line(3, 1, 3, 8, 2);
    // Written through the kept reference after the box drew the same run twice.
    pixels.setPixel(3, 4, qbColorRgb(12));
    // A shorter run inside the same column must still set (3, 4) back to colour 2, although the
    // earlier runs already drew there.
    box.line(3, 2, 3, 6, 2);
    EXPECT_EQ(box.image().pixel(3, 4), qbColorRgb(2));
    box.pixelsChanged();
    box.line(3, 1, 3, 8, 2);
    // The same, with the change reported: the next equal run draws over it again.
    box.pixels().setPixel(3, 5, qbColorRgb(12));
    box.pixelsChanged();
    box.line(3, 1, 3, 8, 2);
    EXPECT_EQ(box.image().pixel(3, 5), qbColorRgb(2));
}

// ---- invert mode -----------------------------------------------------------------------------

struct InvertCase {
    const char* name;
    std::function<void(PictureBox&)> draw;
};

class PictureBoxInvert : public ::testing::TestWithParam<InvertCase> {};

TEST_P(PictureBoxInvert, DrawingTwiceRestoresThePicture) {
    PictureBox box(120, 80);
    // 1200 units across 120 pixels and 100 units up over 80 pixels.
    box.setScale(0, 100, 1200, -100);
    // A chart underneath: several colours, so a plain overwrite could not restore it.
    for (int i = 0; i < 12; ++i)
        box.line(i * 100, 5, i * 100 + 90, 95, i);
    box.setForeColor(4);
    box.setCurrentX(10);
    box.setCurrentY(90);
    box.print("Label 123");
    // copy() makes a picture of its own, so `before` keeps the picture from before the inverted
    // drawing.
    const QImage before = box.image().copy();

    box.setDrawMode(PictureBox::DrawMode::Invert);
    GetParam().draw(box);
    // The first inverted drawing must change something, else the restore below would prove
    // nothing.
    EXPECT_NE(box.image(), before);
    GetParam().draw(box);
    EXPECT_EQ(box.image(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureBoxInvert,
                         ::testing::Values(InvertCase{"Crosshair",
                                                      [](PictureBox& b) {
                                                          b.line(0, 40, 1200, 40, 15);
                                                          b.line(350, 0, 350, 100, 15);
                                                      }},
                                           InvertCase{"DottedCrosshair",
                                                      [](PictureBox& b) {
                                                          b.setDrawStyle(PictureBox::DrawStyle::Dot);
                                                          b.line(0, 33, 1200, 33, 0);
                                                          b.line(777, 0, 777, 100, 0);
                                                      }},
                                           InvertCase{"Box",
                                                      [](PictureBox& b) { b.box(100, 10, 500, 60, 3); }},
                                           InvertCase{"Polyline",
                                                      [](PictureBox& b) {
                                                          const double xs[] = {0, 300, 600, 900, 1200};
                                                          const double ys[] = {10, 90, 10, 90, 10};
                                                          b.polyline(xs, ys, 5, 14);
                                                      }},
                                           InvertCase{"Text",
                                                      [](PictureBox& b) {
                                                          b.setCurrentX(400);
                                                          b.setCurrentY(50);
                                                          b.print("1234.5");
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PictureBoxInvertColour, InvertsTheColourUnderneath) {
    PictureBox box(10, 3);
    box.line(0, 1, 4, 1, 12); // light red under the left half
    box.setDrawMode(PictureBox::DrawMode::Invert);
    box.line(0, 1, 9, 1, 0);
    // A line in colour 0 in the inverting mode turns each pixel under it into its complement:
    // light red into its complement, white into black, and row 0 stays the back colour.
    EXPECT_EQ(box.image().pixel(2, 1) & 0xFFFFFF, ~qbColorRgb(12) & 0xFFFFFF);
    EXPECT_EQ(box.image().pixel(7, 1) & 0xFFFFFF, 0u) << "white turns black";
    EXPECT_EQ(box.image().pixel(7, 0), qbColorRgb(15));
}

// ---- text ------------------------------------------------------------------------------------

TEST(PictureBoxText, PrintDrawsAndMovesBelowInBothScaleDirections) {
    // The same check with y growing down and with y growing up.
    for (double height : {100.0, -100.0}) {
        PictureBox box(200, 100);
        const double top = height > 0 ? 0 : 100;
        box.setScale(0, top, 200, height);
        const double th = box.textHeight();
        EXPECT_GT(th, 0);
        box.setCurrentX(20);
        // Ten units from the top in either direction, which with 100 units over 100 pixels is
        // pixel row 10 both times.
        box.setCurrentY(top + (height > 0 ? 10 : -10));
        box.print("Hello");
        EXPECT_EQ(box.currentX(), 0) << "back to the left edge";
        // print returns to the left edge and moves down one text height: for height -100, y goes
        // from 90 to 90 - th.
        EXPECT_NEAR(box.currentY(), top + (height > 0 ? 10 + th : -10 - th), 1e-9);
        const PixelSet drawn = drawnPixels(box);
        ASSERT_FALSE(drawn.empty());
        for (const auto& p : drawn) {
            EXPECT_GE(p.first, 20);
            EXPECT_GE(p.second, 10);
            // The text's pixels lie from column 20 on, between row 10 and one text height below
            // it.
            EXPECT_LT(p.second, 10 + th + 1);
        }
    }
}

TEST(PictureBoxText, SizesFollowTheUserScale) {
    PictureBox box(200, 100);
    // Measured in the box's starting scale; 400 units over 200 pixels then doubles widths, and 50
    // units over 100 pixels halves the height, taken as a magnitude.
    const double hPx = box.textHeight();
    const double wPx = box.textWidth("12345");
    EXPECT_GT(wPx, box.textWidth("1"));
    box.setScale(0, 0, 400, -50);
    EXPECT_NEAR(box.textHeight(), hPx / 2, 1e-9) << "height as a magnitude";
    EXPECT_NEAR(box.textWidth("12345"), wPx * 2, 1e-9);
    EXPECT_EQ(box.textWidth(""), 0);
}

// The widths are the font's own advances of each text, in the size the box has at the time: a size
// measured before must not lend its widths to another.
TEST(PictureBoxText, WidthsAreTheAdvancesOfTheFontSizeInUse) {
    PictureBox box(300, 100);
    // 150 units over 300 pixels: a width in units is half the advance in pixels.
    box.setScale(0, 0, 150, 100);
    // The empty text and a repeat of the first, so a width kept from an earlier text would show.
    const QString texts[] = {"103.25", "1000", "1", "", "W.W", "-0.5", "103.25"};
    // Size 8 comes twice, so a width kept from size 12 would show on the return to 8.
    for (const int size : {8, 12, 8, 5}) {
        box.setFontSize(size);
        QFont font;
        font.setPointSize(size);
        font.setStyleStrategy(QFont::NoAntialias);
        const QFontMetricsF metrics(font, &box.image());
        for (const QString& text : texts)
            EXPECT_EQ(box.textWidth(text), metrics.horizontalAdvance(text) * 150.0 / 300)
                << size << " points: " << text.toStdString();
    }
}

// Printed texts are the pixels the painter's own text drawing sets at the box's text position, in
// both drawing modes and at every size, also for a text printed again after the box's store of
// shaped texts was started over.
TEST(PictureBoxText, PrintedTextsAreThePaintersTextAndStayRightBeyondTheStoresBound) {
    // Digits, a date, letter pairs that kern or join, a tab, leading and trailing blanks, the
    // empty text, and non-ASCII texts given as UTF-8 escapes, one of them mixed with Latin
    // letters.
    const QString texts[] = {"103.25",
                             "1925-01-05",
                             "AVA WAVfi ffl Tj",
                             "x\ty",
                             " lead",
                             "trail ",
                             "",
                             QString::fromUtf8("Gr\u00fc\u00dfe \u20ac"),
                             QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd abc")};
    // The picture the box had before a text was printed on it, and the one it has after.
    const auto expected = [](const QImage& under, int size, bool invert, const QPointF& at,
                             const QString& text) {
        // The reference: QPainter draws the text on a copy of the earlier picture, unantialiased,
        // in colour 4, with RasterOp_NotDestination in the inverting mode, its baseline one ascent
        // below the floored top-left point.
        QImage out = under.copy();
        QFont font;
        font.setPointSize(size);
        font.setStyleStrategy(QFont::NoAntialias);
        const QFontMetricsF metrics(font, &out);
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(qbColor(4)));
        if (invert) p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.setFont(font);
        // For (3.75, 20.5) with 110 units over 220 pixels, the point is (7.5, 20.5), so the text
        // starts at x = 7 with its baseline at 20 plus the ascent.
        p.drawText(QPointF(std::floor(at.x()), std::floor(at.y()) + metrics.ascent()), text);
        return out;
    };
    const auto printOn = [](PictureBox& box, const QString& text, double x, double y) {
        box.setCurrentX(x);
        box.setCurrentY(y);
        box.print(text);
    };
    for (const int size : {6, 8, 12})
        for (const bool invert : {false, true}) {
            PictureBox box(220, 60);
            box.setScale(0, 0, 110, 60);
            box.setFontSize(size);
            box.setForeColor(4);
            // A line in colour 2 under the texts gives the inverting mode pixels other than the
            // back colour to invert.
            box.line(0, 30, 110, 30, 2); // something under the texts for the inverting mode
            box.setDrawMode(invert ? PictureBox::DrawMode::Invert : PictureBox::DrawMode::Copy);
            for (const QString& text : texts) {
                // The picture right before each text is printed, to draw the reference on.
                const QImage under = box.image().copy();
                printOn(box, text, 3.75, 20.5);
                EXPECT_EQ(box.image(), expected(under, size, invert, box.toPixels(3.75, 20.5), text))
                    << size << " points, inverting " << invert << ": " << text.toStdString();
            }
        }

    PictureBox box(220, 60);
    box.setForeColor(4);
    // One more distinct text than kMostKeptTextShapes, so the store of shaped texts passes its
    // bound.
    for (qsizetype i = 0; i <= PictureBox::kMostKeptTextShapes; ++i)
        printOn(box, QString::number(i), 0, 0);
    // Reading does every held print, so the store has shaped them all.
    box.image();
    EXPECT_LE(box.keptTextShapes(), static_cast<std::size_t>(PictureBox::kMostKeptTextShapes));
    EXPECT_GE(box.keptTextShapes(), 1u);
    // After the store started over these must still match the painter; "1" was printed once
    // already, before the bound was passed.
    for (const QString& text : {QStringLiteral("1"), QStringLiteral("1024"), QStringLiteral("AVA WAVfi")}) {
        // Cleared each time, so the reference is drawn over a picture of back colour only.
        box.cls();
        const QImage under = box.image().copy();
        printOn(box, text, 10, 10);
        EXPECT_EQ(box.image(), expected(under, box.fontSize(), false, QPointF(10, 10), text))
            << text.toStdString();
    }
}

// ---- picture file ----------------------------------------------------------------------------

TEST(PictureBoxSave, WritesReadableBmpOfTheBoxSize) {
    QTemporaryDir dir;
    PictureBox box(123, 45);
    box.line(0, 10, 122, 10, 12);
    const QString path = dir.filePath("screen.bmp");
    ASSERT_TRUE(box.savePicture(path));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "bmp");
    const QImage read = reader.read();
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.size(), QSize(123, 45));
    // Compared without the top byte, so only the colours must survive the file; row 11 below the
    // line stays white.
    EXPECT_EQ(read.pixel(60, 10) & 0xFFFFFF, qbColorRgb(12) & 0xFFFFFF);
    EXPECT_EQ(read.pixel(60, 11) & 0xFFFFFF, qbColorRgb(15) & 0xFFFFFF);
    // A folder that does not exist makes the save fail rather than create it.
    EXPECT_FALSE(box.savePicture(dir.filePath("missing/folder/screen.bmp")));

    // A link at the chosen name is replaced; what it names keeps its bytes.
    writeAll(dir.filePath("kept.bmp"), "kept");
    // A symbolic link at the name to save under, pointing to a file holding "kept".
    ASSERT_TRUE(QFile::link(dir.filePath("kept.bmp"), dir.filePath("linked.bmp")));
    ASSERT_TRUE(box.savePicture(dir.filePath("linked.bmp")));
    EXPECT_EQ(readAll(dir.filePath("kept.bmp")), QByteArray("kept"));
    // After the save, the name holds a real file with the BMP, not the link.
    EXPECT_FALSE(QFileInfo(dir.filePath("linked.bmp")).isSymLink());
    EXPECT_EQ(QImageReader(dir.filePath("linked.bmp")).read().size(), QSize(123, 45));
}

// ---- widget ----------------------------------------------------------------------------------

struct MouseRecord {
    // 'm' for move, 'd' for down, 'u' for up, as the handlers record them.
    char kind;
    int button, shift;
    double x, y;
    // Coordinates agree within 1e-9, as user units come from a division.
    bool operator==(const MouseRecord& o) const {
        return kind == o.kind && button == o.button && shift == o.shift && std::abs(x - o.x) < 1e-9 &&
               std::abs(y - o.y) < 1e-9;
    }
};

// Lets test failures print records readably.
std::ostream& operator<<(std::ostream& os, const MouseRecord& r) {
    return os << r.kind << " b" << r.button << " s" << r.shift << " (" << r.x << "," << r.y << ")";
}

TEST(PictureBoxWidgetTest, FollowsWidgetSizeAndReportsMouseInUserUnits) {
    PictureBox box(10, 10);
    // The widget sizes the box to its own size, as the 200 x 100 below shows.
    PictureBoxWidget widget(box);
    QSignalSpy resized(&widget, &PictureBoxWidget::resized);
    widget.resize(200, 100);
    widget.show();
    EXPECT_GE(resized.count(), 1);
    EXPECT_EQ(box.widthPx(), 200);
    EXPECT_EQ(box.heightPx(), 100);
    // 1000 units across 200 pixels; y runs from 100 at the top down to 0 at the bottom 100 pixels.
    box.setScale(0, 100, 1000, -100);

    std::vector<MouseRecord> seen;
    box.onMouseMove = [&](int b, int s, double x, double y) { seen.push_back({'m', b, s, x, y}); };
    box.onMouseDown = [&](int b, int s, double x, double y) { seen.push_back({'d', b, s, x, y}); };
    box.onMouseUp = [&](int b, int s, double x, double y) { seen.push_back({'u', b, s, x, y}); };

    struct Step {
        QEvent::Type type;
        QPointF at;
        Qt::MouseButton button;
        Qt::MouseButtons held;
        Qt::KeyboardModifiers mods;
    };
    // A move, a shifted left click and drag, its release, then right and middle presses held
    // together and a move with both.
    const Step steps[] = {
        {QEvent::MouseMove, {50, 25}, Qt::NoButton, Qt::NoButton, Qt::NoModifier},
        {QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier},
        {QEvent::MouseMove, {150, 75}, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier},
        {QEvent::MouseButtonRelease, {150, 75}, Qt::LeftButton, Qt::NoButton, Qt::NoModifier},
        {QEvent::MouseButtonPress, {0, 0}, Qt::RightButton, Qt::RightButton, Qt::ControlModifier},
        {QEvent::MouseButtonPress,
         {200, 100},
         Qt::MiddleButton,
         Qt::MiddleButton | Qt::RightButton,
         Qt::AltModifier | Qt::ShiftModifier},
        {QEvent::MouseMove, {20, 90}, Qt::NoButton, Qt::MiddleButton | Qt::RightButton, Qt::NoModifier},
    };
    for (const Step& s : steps) {
        QMouseEvent e(s.type, s.at, widget.mapToGlobal(s.at), s.button, s.held, s.mods);
        QApplication::sendEvent(&widget, &e);
    }
    // In user units: widget point (50, 25) is x = 50 * 1000 / 200 = 250, y = 100 - 25 = 75.
    // Buttons come as left 1, right 2, middle 4, and on moves as the held buttons added, so middle
    // with right gives 6. Shift is 1, Control 2, Alt 4, so Alt with Shift is 5. The release
    // reports the left button with no modifier.
    const std::vector<MouseRecord> expected = {
        {'m', 0, 0, 250, 75}, {'d', 1, 1, 500, 50}, {'m', 1, 1, 750, 25}, {'u', 1, 0, 750, 25},
        {'d', 2, 2, 0, 100},  {'d', 4, 5, 1000, 0}, {'m', 6, 0, 100, 10},
    };
    EXPECT_EQ(seen, expected);

    // A widget resize resizes the box but keeps its user scale.
    widget.resize(300, 150);
    EXPECT_EQ(box.widthPx(), 300);
    EXPECT_EQ(box.heightPx(), 150);
    EXPECT_GE(resized.count(), 2);
    EXPECT_EQ(box.scaleWidth(), 1000) << "the user scale survives a resize";
}

// The widget's paint shows the drawings the box holds back: painting does them.
TEST(PictureBoxWidgetTest, PaintingShowsTheHeldBackDrawings) {
    PictureBox box(40, 20);
    PictureBoxWidget widget(box);
    widget.resize(40, 20);
    box.setScale(0, 0, 40, 20);
    box.cls();
    box.line(0, 5, 39, 5, 4);
    int runs = 0;
    holdTestLine(box, runs, 9, 2);
    // Both the box's own line and the test line are held.
    EXPECT_EQ(box.heldDrawings(), 2u);
    // grab() paints the widget, and the painting must do the held drawings first.
    const QImage shown = widget.grab().toImage();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(box.heldDrawings(), 0u);
    // Grabbed pixels are forced opaque before comparing, so only the colour counts.
    EXPECT_EQ(shown.pixel(20, 5) | 0xff000000u, qbColorRgb(4));
    EXPECT_EQ(shown.pixel(3, 9) | 0xff000000u, qbColorRgb(2));
}

TEST(PictureBoxWidgetTest, LetsGoOfTheBoxWhenDestroyed) {
    PictureBox box(10, 10);
    { PictureBoxWidget widget(box); }
    // The widget, gone with its scope, has emptied onChanged, so the line after does not call into
    // it.
    EXPECT_FALSE(box.onChanged);
    box.line(0, 0, 5, 5, 0);
}

// A back colour of the box's own, outside the palette: clearing and growing fill with it, and
// setBackColor() returns to a palette colour.
TEST(PictureBoxBackground, OwnBackColourOutsideThePalette) {
    PictureBox box(20, 10);
    // A grey checked below to be none of the 16 palette colours.
    const QRgb grey = qRgb(64, 64, 64);
    for (int colour = 0; colour < 16; ++colour)
        ASSERT_NE(qbColorRgb(colour), grey) << colour;
    box.setBackRgb(grey);
    EXPECT_EQ(box.backRgb(), grey);
    box.cls();
    EXPECT_EQ(box.image().pixel(3, 3), grey);
    // Growing fills the new area with the box's own colour too.
    box.resize(30, 12);
    EXPECT_EQ(box.image().pixel(25, 11), grey);
    // A palette colour replaces the box's own colour for the next clear.
    box.setBackColor(1);
    box.cls();
    EXPECT_EQ(box.image().pixel(3, 3), qbColorRgb(1));
}

// A copy of the picture taken while the box's painter is open keeps what it showed, and the box
// keeps its own drawing, whether the box is then cleared, lent its pixels or simply drawn on.
TEST(PictureBoxDrawing, DrawingAfterACopyGoesToTheBoxNeverIntoTheCopy) {
    struct Between {
        const char* what;
        std::function<void(PictureBox&)> step;
    };
    // What happens between taking the copy and the next line: nothing, a clear, or pixels written
    // directly.
    const std::vector<Between> steps = {
        {"nothing", [](PictureBox&) {}},
        {"a clear", [](PictureBox& b) { b.cls(); }},
        {"pixels set directly",
         [](PictureBox& b) {
             b.pixels().setPixel(0, 9, qbColorRgb(12));
             b.pixelsChanged();
         }},
    };
    for (const Between& s : steps) {
        PictureBox box(10, 10);
        box.setScale(0, 0, 10, 10);
        box.cls();
        // Wide lines go through the painter, which is open from here on.
        box.setDrawWidth(2);
        box.line(0, 0, 9, 9, 4);
        // The copy is taken while the box's painter is open.
        const QImage copy = box.image();
        // A picture of its own, so it shows what the copy held whatever happens to the copy later.
        const QImage shown = copy.copy();
        s.step(box);
        // The anti-diagonal from (0, 9) to (9, 0), on which both (8, 1) and (1, 8) lie.
        box.line(0, 9, 9, 0, 2);
        const QImage& now = box.image();
        // The copy still equals what it showed when taken.
        EXPECT_EQ(copy, shown) << s.what;
        EXPECT_EQ(now.pixel(8, 1), qbColorRgb(2)) << s.what;
        EXPECT_EQ(now.pixel(1, 8), qbColorRgb(2)) << s.what;
    }
}
