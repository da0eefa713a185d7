// Lines drawn as runs: chains of lines inside one pixel row or column, and bars that share a
// column, must set exactly the pixels (and leave the current point) of drawing every line one by
// one with the raster, whatever the density of days per pixel, the colours or odd values.
#include "analysis/chart/line_raster.h"
#include "analysis/chart/price_drawing.h"
#include "analysis/chart/series_painter.h"
#include "chart_fixture.h"
#include "kernel_versions.h"
#include <cmath>
#include <functional>
#include <limits>
#include <random>

namespace {

// Compares pictures drawn by the batched painters with the same lines drawn one at a time through
// LineRaster on a second box of the same size.
class PixelRunsTest : public ChartTest {
protected:
    // Draws the call on its screen and gives `oneByOne` the scale the call set.
    ChartScaling paintAndScaleAlike(const PaintMultiLineArgs& a, PictureBox& oneByOne, const char* what) {
        // PaintMultiLine draws on a.RefScreen. paintScale then recomputes the vertical scale that
        // the call used.
        EXPECT_TRUE(PaintMultiLine(*mf, a).ok) << what;
        ChartScaling scale;
        EXPECT_TRUE(paintScale(a, scale)) << what;
        // The reference box takes the same scale height and width, so scale.y() and the day
        // numbers land on the same pixels in both boxes.
        EXPECT_TRUE(oneByOne.setScaleHeight(scale.H) && oneByOne.setScaleWidth(a.RefScaleWidth)) << what;
        return scale;
    }
    // The same pixels, some of them in `colour`, and the same current point.
    static void expectSamePicture(const PictureBox& runs, const PictureBox& oneByOne, int colour,
                                  const char* what) {
        // At least one pixel must be in the colour, so two blank pictures cannot pass as equal.
        EXPECT_GT(countOf(runs, colour), 0) << what;
        EXPECT_TRUE(runs.image() == oneByOne.image()) << what;
        EXPECT_EQ(runs.currentX(), oneByOne.currentX()) << what;
        EXPECT_EQ(runs.currentY(), oneByOne.currentY()) << what;
    }
};

struct SeriesCase {
    const char* what;
    int days;
    int width;
    int height;
    // A connected line through the values, bars from 0 to them, or bars from them to a second
    // series (bars in one column that may leave gaps between them).
    enum Kind { Line, Histogram, Range } kind;
};

// Values that make level stretches, steps inside a column, bars up and down from 0 and odd values.
std::vector<double> seriesFor(const SeriesCase& c, std::mt19937_64& rng) {
    // The vector holds days + 2 values, and index 0 stays 0. The draw loops read up to index days.
    std::vector<double> s(static_cast<size_t>(c.days) + 2, 0.0);
    std::uniform_int_distribution<int> stretch(1, 40);
    std::uniform_real_distribution<double> value(-3, 3);
    for (size_t i = 1; i < s.size();) {
        const int n = stretch(rng);
        // Values are rounded to quarters between -3 and 3, so many consecutive days share one row.
        const double v = std::round(value(rng) * 4) / 4; // few levels: many equal rows
        for (int k = 0; k < n && i < s.size(); ++k, ++i)
            s[i] = k % 7 == 6 ? v + value(rng) : v;
    }
    return s;
}

TEST_F(PixelRunsTest, SeriesLinesInOneRowOrColumnSetThePixelsOfTheirLinesDrawnOneByOne) {
    std::mt19937_64 rng(1234);
    const SeriesCase cases[] = {
        {"many days per column", 2500, 300, 80, SeriesCase::Line},
        {"a histogram, many days per column", 2500, 300, 80, SeriesCase::Histogram},
        {"ranges, many days per column", 2500, 300, 80, SeriesCase::Range},
        {"several columns per day", 150, 300, 80, SeriesCase::Line},
        {"a histogram, several columns per day", 150, 300, 80, SeriesCase::Histogram},
        {"ranges, several columns per day", 150, 300, 80, SeriesCase::Range},
        {"thousands of days on a few pixels", 4000, 9, 5, SeriesCase::Line},
        {"one row high", 800, 100, 1, SeriesCase::Line},
    };
    for (const SeriesCase& c : cases) {
        std::vector<double> s = seriesFor(c, rng);
        if (c.days > 500) {
            // Points no pixel can hold: the lines at them are drawn (or not) as before.
            s[200] = std::numeric_limits<double>::quiet_NaN();
            s[300] = std::numeric_limits<double>::infinity();
            s[400] = 1e300;
        }
        // For a histogram the base stays 0. For ranges the base is s plus 0 to 0.3, equal to s on
        // every third day, which gives one-pixel bars.
        std::vector<double> other(s.size(), 0.0);
        if (c.kind == SeriesCase::Range) {
            std::uniform_real_distribution<double> width(0, 0.3);
            for (size_t i = 0; i < s.size(); ++i)
                other[i] = s[i] + (i % 3 == 0 ? 0.0 : width(rng));
        }
        // Index 0 is not used; RefScaleFrom and RefScaleTo pick -3 and 3 as the scale's extremes.
        const std::vector<double> scaleSeries = {0, -3, 3};
        PaintMultiLineArgs a;
        PictureBox runs(c.width, c.height), oneByOne(c.width, c.height);
        a.RefScreen = &runs;
        a.RefScaleWidth = ChartScaling::scaleWidth(c.days, 5);
        a.RefScaleArray = scaleSeries;
        a.RefScaleFrom = 1;
        a.RefScaleTo = 2;
        a.RefTopEdgeFreeSpace = 10;
        a.RefLowEdgeFreeSpace = 10;
        a.RefDrawFrom = 2;
        a.RefDrawTo = c.days;
        a.RefColorNumber = 9;
        // Bars draw from the first series to the second at the same day. A line uses s twice, with
        // the first shifted back one day in both value and x, so each line joins day j - 1 to day
        // j.
        if (c.kind != SeriesCase::Line) {
            a.RefFirstSeries = other;
            a.RefSecondSeries = s;
        } else {
            a.RefFirstSeries = s;
            a.RefSecondSeries = s;
            a.RefFirstOffset = -1;
            a.RefFirstXOffset = -1;
        }
        const ChartScaling scale = paintAndScaleAlike(a, oneByOne, c.what);
        {
            // The raster lives in its own block and is gone before the pictures are compared.
            LineRaster raster(oneByOne);
            for (int j = 2; j <= c.days; ++j) {
                const bool line = c.kind == SeriesCase::Line;
                const double v1 = line ? s[static_cast<size_t>(j - 1)] : other[static_cast<size_t>(j)];
                const double x1 = line ? j - 1 : j;
                // For a Line this draws from (j - 1, s[j - 1]) to (j, s[j]). For bars it draws a
                // vertical line at x = j from other[j] to s[j].
                raster.line(x1, scale.y(v1), j, scale.y(s[static_cast<size_t>(j)]), 9);
            }
        }
        expectSamePicture(runs, oneByOne, 9, c.what);
    }
}

TEST_F(PixelRunsTest, ComparedLinesGiveThePixelsAndLastColourOfTheirLinesDrawnOneByOne) {
    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> price(40, 60), spread(0, 3);
    for (const int days : {2500, 120}) {
        std::vector<double> high(static_cast<size_t>(days) + 1), low(high.size()), open(high.size()),
            close(high.size());
        for (size_t i = 0; i < high.size(); ++i) {
            open[i] = price(rng);
            // Every fifth day opens and closes at the same price, so it takes colour 10.
            close[i] = i % 5 == 0 ? open[i] : price(rng);
            low[i] = std::min(open[i], close[i]) - spread(rng);
            high[i] = std::max(open[i], close[i]) + spread(rng);
        }
        const std::vector<double> scaleSeries = {0, 37, 63};
        PictureBox batched(300, 90), oneByOne(300, 90);
        PaintMultiLineArgs a;
        a.RefScreen = &batched;
        a.RefScaleWidth = ChartScaling::scaleWidth(days, 5);
        a.RefScaleArray = scaleSeries;
        a.RefScaleFrom = 1;
        a.RefScaleTo = 2;
        a.RefDrawFrom = 1;
        a.RefDrawTo = days;
        a.RefFirstSeries = high;
        a.RefSecondSeries = low;
        a.RefColorNumber = 3;
        // -1 switches on the compare colouring: a bar takes 12 when open is above close, and 10
        // otherwise.
        a.RefCompareColorOnOff = -1;
        a.RefCompareSeriesA = open;
        a.RefCompareSeriesB = close;
        const PaintMultiLineResult result = PaintMultiLine(*mf, a);
        ASSERT_TRUE(result.ok);

        ChartScaling scale;
        ASSERT_TRUE(paintScale(a, scale));
        ASSERT_TRUE(oneByOne.setScaleHeight(scale.H) && oneByOne.setScaleWidth(a.RefScaleWidth));
        int colour = 3;
        {
            LineRaster raster(oneByOne);
            for (int j = 1; j <= days; ++j) {
                const auto k = static_cast<size_t>(j);
                colour = open[k] > close[k] ? 12 : 10;
                raster.line(j, scale.y(high[k]), j, scale.y(low[k]), colour);
            }
        }
        EXPECT_GT(countOf(batched, 12), 0);
        EXPECT_GT(countOf(batched, 10), 0);
        EXPECT_TRUE(batched.image() == oneByOne.image()) << days;
        // The result returns the colour of the last bar drawn, which is the colour the loop holds
        // after its last day.
        EXPECT_EQ(result.RefColorNumber, colour);
        EXPECT_EQ(batched.currentX(), oneByOne.currentX());
        EXPECT_EQ(batched.currentY(), oneByOne.currentY());
    }
}

TEST_F(PixelRunsTest, BarsSharingAColumnKeepTheColourOfTheLastBarOnEachPixel) {
    // Bars from row 10 of a 6 x 20 box, up and down, most in column 3; a later, shorter bar of
    // another colour must stay on top of a taller earlier one, and a bar with no row draws nothing.
    const double columns[] = {3, 3, 3, 3, 3, 5, 5, 3, 3};
    const double rows[] = {2, 15, 6, 10, 0, 12, std::nan(""), 8, 30};
    const int colours[] = {1, 2, 4, 5, 6, 9, 10, 12, 14};
    const size_t n = std::size(columns);
    PictureBox runs(6, 20), oneByOne(6, 20);
    for (PictureBox* b : {&runs, &oneByOne})
        ASSERT_TRUE(b->setScale(0, 0, 6, 20));
    {
        LineRaster raster(runs);
        // The last two arguments are left as the current point afterwards, as the one-by-one
        // linePixels calls do.
        raster.uprightLinesFromRow(columns, rows, 10, colours, n, 3.5, 8.5);
    }
    {
        LineRaster raster(oneByOne);
        for (size_t k = 0; k < n; ++k)
            raster.linePixels(columns[k], 10, columns[k], rows[k], colours[k], 3.5, 8.5);
    }
    EXPECT_TRUE(runs.image() == oneByOne.image());
    // Bar 14 runs from row 10 to row 30 and is clipped to rows 10..19. It covers the lower half of
    // every earlier bar in column 3.
    EXPECT_EQ(rowsOf(runs, 3, 14), (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}))
        << "the last bar, over the others and clipped at the bottom";
    EXPECT_EQ(rowsOf(runs, 3, 12), (std::vector<int>{8, 9})) << "the bar before it, where it stands out";
    // Bar 6 runs from row 0 to row 10. Bar 12 covers rows 8 and 9 and bar 14 covers row 10, which
    // leaves rows 0..7 visible.
    EXPECT_EQ(rowsOf(runs, 3, 6), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}))
        << "the tallest, above the later ones";
    EXPECT_TRUE(rowsOf(runs, 3, 1).empty()) << "the first bar, covered by the tallest";
    // In column 5, colour 9 fills rows 10..12. The NaN bar after it draws nothing.
    EXPECT_EQ(rowsOf(runs, 5, 9), (std::vector<int>{10, 11, 12}));
    EXPECT_DOUBLE_EQ(runs.currentX(), 3.5);
    EXPECT_DOUBLE_EQ(runs.currentY(), 8.5);
}

TEST_F(PixelRunsTest, VolumeBarsGiveThePixelsAndColourValueOfBarByBarDrawing) {
    std::mt19937_64 rng(77);
    std::uniform_real_distribution<double> price(50, 60), volume(0, 5000);
    for (const int spacing : {1, 5}) {
        for (const int days : {3000, 40}) {
            std::vector<Bar> bars;
            for (int i = 0; i < days; ++i) {
                // Day 5 of every 97 has volume 0 and day 7 of every 89 has 40000, giving bars of
                // no height and bars that run off the top.
                const double v = i % 97 == 5 ? 0.0 : i % 89 == 7 ? 40000.0 : volume(rng);
                bars.push_back({price(rng), 61, 49, price(rng), v});
            }
            setBars(bars);
            mf->ZeichnungsAbstand = spacing;
            PictureBox& screen = mf->ScreenVolume;
            screen.resize(211, 80);
            screen.cls();
            VolumeDrawing(*mf, 1, days, screen, mf->VolumeK);

            PictureBox oneByOne(211, 80);
            // The scale height is the highest volume, and bars rise from the bottom (y = highest)
            // by volume x highest / (1.75 x average).
            const double highest = mf->HighestVolumeK;
            double average = 0;
            AverageOverRange(1, days, mf->VolumeK, average);
            ASSERT_TRUE(
                oneByOne.setScaleWidth(ChartScaling::scaleWidth(days, mf->RightEdgeFreeSpace, spacing)));
            ASSERT_TRUE(oneByOne.setScaleHeight(highest));
            {
                LineRaster raster(oneByOne);
                for (int i = 1; i <= days; ++i) {
                    // Bar i stands at x = spacing x i, for both spacings 1 and 5.
                    const double x = spacing * static_cast<double>(i);
                    raster.line(x, highest, x, highest - mf->VolumeK[i] * highest / (1.75 * average),
                                mf->OpenK[i] > mf->CloseK[i] ? 12 : 10);
                }
            }
            EXPECT_TRUE(screen.image() == oneByOne.image()) << spacing << " " << days;
            EXPECT_EQ(screen.currentX(), oneByOne.currentX());
            EXPECT_EQ(screen.currentY(), oneByOne.currentY());
            const size_t last = static_cast<size_t>(days);
            // ColorValue must match the direction of the last day: one value when the open is
            // above the close, the other otherwise.
            EXPECT_EQ(mf->ColorValue, mf->OpenK[last] > mf->CloseK[last] ? 255 : 65280);
        }
    }
}

// Series of every shape against their lines drawn one by one: steep waves of many days per column
// (the runs down the columns), flat stretches, points no pixel holds, values far off the screen,
// a screen one column wide, several columns per day and lines drawn right to left.
TEST_F(PixelRunsTest, SeriesOfEveryShapeSetThePixelsOfTheirLinesDrawnOneByOne) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    struct ShapeCase {
        const char* what;
        int days, width, height;
        bool histogram;
        int multiplier;
        // Index 0 of the scale array is not used; the extremes go to indices 1 and 2.
        double low, high; // the scale's extremes
        std::function<double(int, std::mt19937_64&)> value;
    };
    std::uniform_real_distribution<double> noise(-1, 1);
    const ShapeCase cases[] = {
        {"steep waves", 2500, 1016, 286, false, 1, 88, 112,
         [&](int d, std::mt19937_64&) { return 100 + 8 * std::sin(d / 6.0) + 3 * std::sin(d / 2.3); }},
        {"steep waves as bars", 2500, 1016, 81, true, 1, -12, 12,
         [&](int d, std::mt19937_64&) { return 8 * std::sin(d / 2.3); }},
        {"random jumps", 3000, 500, 120, false, 1, -1.2, 1.2,
         [&](int, std::mt19937_64& r) { return noise(r); }},
        {"flat with single steps", 2000, 300, 60, false, 1, -1.2, 1.2,
         [&](int d, std::mt19937_64&) { return d % 97 < 50   ? 1.0
                                               : d % 13 == 0 ? 1.5
                                                             : 0.0; }},
        {"holes no pixel holds", 2500, 400, 100, false, 1, -1.2, 1.2,
         [&](int d, std::mt19937_64& r) {
             return d % 101 == 0   ? nan
                    : d % 103 == 0 ? inf
                    : d % 107 == 0 ? -inf
                    : d % 109 == 0 ? 1e300
                                   : noise(r);
         }},
        {"holes as bars", 2500, 400, 100, true, 1, -1.2, 1.2,
         [&](int d, std::mt19937_64& r) { return d % 101 == 0   ? nan
                                                 : d % 103 == 0 ? -inf
                                                                : noise(r); }},
        {"far off the screen", 2500, 400, 100, false, 1, -1.2, 1.2,
         [&](int d, std::mt19937_64& r) {
             // Stretches of values up to a million and of 1e9 lie far outside the scale of -1.2 to
             // 1.2.
             return d % 50 < 10 ? noise(r) * 1e6 : d % 50 < 20 ? 1e9 : noise(r);
         }},
        {"waves, 25 days a column", 25000, 1016, 81, false, 1, 100, 200,
         [&](int d, std::mt19937_64&) { return 150 + 40 * std::sin(d / 30.0) + 5 * std::sin(d / 2.1); }},
        {"random jumps, 25 days a column", 25000, 1016, 286, false, 1, -1.2, 1.2,
         [&](int, std::mt19937_64& r) { return noise(r); }},
        {"level stretches, 25 days a column", 25000, 1016, 81, false, 1, 0, 10,
         [&](int d, std::mt19937_64&) { return double((d / 97) % 7); }},
        {"one column", 800, 1, 50, false, 1, -1.2, 1.2, [&](int, std::mt19937_64& r) { return noise(r); }},
        {"one column of bars", 800, 1, 50, true, 1, -1.2, 1.2,
         [&](int, std::mt19937_64& r) { return noise(r); }},
        {"several columns per day", 120, 700, 90, false, 1, -1.2, 1.2,
         [&](int, std::mt19937_64& r) { return noise(r); }},
        {"right to left", 2500, 600, 90, false, -1, -1.2, 1.2,
         [&](int, std::mt19937_64& r) { return noise(r); }},
        {"right to left, bars", 2500, 600, 90, true, -1, -1.2, 1.2,
         [&](int, std::mt19937_64& r) { return noise(r); }},
    };
    std::mt19937_64 rng(2024);
    for (const ShapeCase& c : cases) {
        std::vector<double> s(static_cast<size_t>(c.days) + 1, 0.0);
        for (int d = 1; d <= c.days; ++d)
            s[static_cast<size_t>(d)] = c.value(d, rng);
        const std::vector<double> zero(s.size(), 0.0);
        const std::vector<double> scaleSeries = {0, c.low, c.high};
        PictureBox runs(c.width, c.height), oneByOne(c.width, c.height);
        PaintMultiLineArgs a;
        a.RefScreen = &runs;
        a.RefScaleWidth = ChartScaling::scaleWidth(c.days, 5);
        a.RefScaleArray = scaleSeries;
        a.RefScaleFrom = 1;
        a.RefScaleTo = 2;
        a.RefDrawFrom = 2;
        a.RefDrawTo = c.days;
        a.RefColorNumber = 5;
        a.RefXMultiplier = c.multiplier;
        a.RefSecondSeries = s;
        a.RefFirstSeries = c.histogram ? zero : s;
        a.RefFirstOffset = c.histogram ? 0 : -1;
        // For a line, the first point is the previous day: x = -1 + j going right, and 1 - j going
        // left.
        a.RefFirstXOffset = c.histogram ? 0 : c.multiplier == 1 ? -1 : 1;
        if (c.multiplier < 0) {
            // Days drawn from the right edge leftwards: x = width - day.
            a.RefFirstXOffset += a.RefScaleWidth;
            a.RefSecondXOffset = a.RefScaleWidth;
        }
        const ChartScaling scale = paintAndScaleAlike(a, oneByOne, c.what);
        {
            LineRaster raster(oneByOne);
            for (int j = 2; j <= c.days; ++j) {
                // The reference uses the same offsets and multiplier, so the x positions match the
                // painter's exactly.
                const double m = static_cast<double>(c.multiplier) * j;
                const double v1 = c.histogram ? 0.0 : s[static_cast<size_t>(j - 1)];
                raster.line(a.RefFirstXOffset + m, scale.y(v1), a.RefSecondXOffset + m,
                            scale.y(s[static_cast<size_t>(j)]), 5);
            }
        }
        expectSamePicture(runs, oneByOne, 5, c.what);
    }
}

// The painter's pass over the pixel columns of a line through one series, against the same lines
// drawn one by one, in the awkward places: steep runs down a column, holes (no number, infinities)
// and zeros, values far outside the scale, screens one or two pixels wide, columns that start
// exactly on a day, columns that run right to left, a scale whose left edge is not 0, lines that
// start late in the series and lines after them on the same scale that start and end early, about
// as many days as columns, and fewer days than columns. Both with the vector forms and without them.
TEST_F(PixelRunsTest, TheOnePassPainterSetsThePixelsOfItsLinesDrawnOneByOne) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    struct PassCase {
        const char* what;
        int days, width, height;
        double scaleWidth; // 0: the chart's own (days and 5 per cent free)
        double scaleLeft;
        int from; // the first line
        std::function<double(int)> value;
        int to = 0; // the last line; 0: the last day
    };
    const PassCase cases[] = {
        {"steep runs down the columns", 25000, 1016, 81, 0, 0, 2,
         [](int d) { return d % 2 == 0 ? 0.0 : 100.0; }},
        {"a run to one extreme per column", 25000, 1016, 286, 0, 0, 2,
         [](int d) { return d % 25 == 0 ? 100.0 : 50 + std::sin(d / 40.0); }},
        {"zeros", 25000, 1016, 81, 0, 0, 2, [](int) { return 0.0; }},
        {"zeros now and then", 25000, 1016, 81, 0, 0, 2,
         [](int d) { return d % 37 == 0 ? 0.0 : 50 + 40 * std::sin(d / 300.0); }},
        {"a hole of no number", 25000, 1016, 81, 0, 0, 2,
         [=](int d) { return d == 12345 ? nan : 50 + 40 * std::sin(d / 300.0); }},
        {"infinities", 25000, 1016, 81, 0, 0, 2,
         [=](int d) { return d == 3000    ? inf
                             : d == 20000 ? -inf
                                          : 50 + 40 * std::sin(d / 300.0); }},
        {"far outside the scale", 25000, 1016, 81, 0, 0, 2,
         [](int d) {
             return d % 1000 < 20 ? 1e9 : d % 1000 < 40 ? -1e7 : d % 997 == 0 ? 1e300 : 50.0 + d % 7;
         }},
        {"one pixel wide", 25000, 1, 81, 0, 0, 2, [](int d) { return 50 + 40 * std::sin(d / 3.0); }},
        {"two pixels wide", 25000, 2, 81, 0, 0, 2, [](int d) { return 50 + 40 * std::sin(d / 3.0); }},
        {"columns that start exactly on a day", 25000, 1000, 81, 25000, 0, 2,
         [](int d) { return 50 + 40 * std::sin(d / 30.0); }},
        {"right to left", 25000, 1016, 81, -26250, 26250, 2,
         [](int d) { return 50 + 40 * std::sin(d / 30.0); }},
        {"a left edge off 0", 25000, 1016, 81, 0, -1234.5, 2,
         [](int d) { return 50 + 40 * std::sin(d / 30.0); }},
        {"lines that start late", 25000, 1016, 81, 0, 0, 17001,
         [](int d) { return 50 + 40 * std::sin(d / 30.0); }},
        {"lines that start early and end early after lines that start late", 25000, 1016, 81, 0, 0, 2,
         [](int d) { return 50 + 40 * std::sin(d / 7.0); }, 20000},
        {"about eight days a column", 8200, 1016, 81, 0, 0, 2,
         [](int d) { return 50 + 40 * std::sin(d / 5.0); }},
        {"fewer days than columns", 300, 1016, 286, 0, 0, 2,
         [](int d) { return 50 + 40 * std::sin(d / 5.0); }},
    };
    const std::vector<double> scaleSeries = {0, -10, 110};
    // The whole set runs once per supported kernel version, and the scope switches the version for
    // that pass.
    for (const series::KernelVersion version : series::supportedKernelVersions()) {
        const test_support::KernelVersionScope scope(version);
        for (const PassCase& c : cases) {
            std::vector<double> s(static_cast<size_t>(c.days) + 1, 0.0);
            for (int d = 1; d <= c.days; ++d)
                s[static_cast<size_t>(d)] = c.value(d);
            PictureBox pass(c.width, c.height), oneByOne(c.width, c.height);
            for (PictureBox* box : {&pass, &oneByOne}) {
                // Both boxes take the case's left edge before they are cleared, so the reference
                // lines map to the same columns.
                box->setScaleLeft(c.scaleLeft);
                box->cls();
            }
            PaintMultiLineArgs a;
            a.RefScreen = &pass;
            // A width of 0 in the case means the chart's own width for its days with 5 percent
            // free space.
            a.RefScaleWidth = c.scaleWidth != 0 ? c.scaleWidth : ChartScaling::scaleWidth(c.days, 5);
            a.RefScaleArray = scaleSeries;
            a.RefScaleFrom = 1;
            a.RefScaleTo = 2;
            a.RefDrawFrom = c.from;
            const int to = c.to != 0 ? c.to : c.days;
            a.RefDrawTo = to;
            a.RefFirstSeries = s;
            a.RefSecondSeries = s;
            a.RefFirstOffset = -1;
            a.RefFirstXOffset = -1;
            a.RefColorNumber = 6;
            const ChartScaling scale = paintAndScaleAlike(a, oneByOne, c.what);
            {
                LineRaster raster(oneByOne);
                // Only the days from c.from to `to` are drawn, matching the RefDrawFrom and
                // RefDrawTo given to the painter.
                for (int j = c.from; j <= to; ++j)
                    raster.line(j - 1, scale.y(s[static_cast<size_t>(j - 1)]), j,
                                scale.y(s[static_cast<size_t>(j)]), 6);
            }
            // The version's name is added to the failure text, so a failing case shows which
            // version drew it.
            const std::string what = std::string(c.what) + ", " + test_support::kernelVersionName(version);
            expectSamePicture(pass, oneByOne, 6, what.c_str());
        }
    }
}

} // namespace
