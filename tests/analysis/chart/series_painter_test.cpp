#include "analysis/chart/line_raster.h"
#include "analysis/chart/series_painter.h"
#include "analysis/run/series_routines.h"
#include "chart_fixture.h"
#include "kernel_versions.h"
#include "platform/vbtext.h"
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace {

// A screen of 200 x 100 pixels whose scale series runs from 100 to 200: with no free space a value
// v lies at y = 200 - v, pixel row floor(200 - v).
class PainterTest : public ChartTest {
protected:
    PainterTest() {
        mf->ScreenMain.resize(200, 100);
        mf->ScreenMain.cls();
        scale = {0, 100, 200};
    }
    PaintMultiLineArgs base(double scaleWidth = 200) {
        PaintMultiLineArgs a;
        a.RefScreen = &mf->ScreenMain;
        a.RefScaleWidth = scaleWidth;
        a.RefScaleArray = scale;
        a.RefScaleFrom = 1;
        a.RefScaleTo = 2;
        a.RefColorNumber = 12;
        return a;
    }
    PaintMultiLineArgs levelLine(double v, double from, double to) {
        PaintMultiLineArgs a = base();
        a.RefDrawFrom = from;
        a.RefDrawTo = to;
        a.RefFirstSeries = v;
        a.RefSecondSeries = v;
        a.RefLevelLineOnOff = -1;
        return a;
    }
    // A line through one series, from its element J - 1 to J for J = from..to.
    PaintMultiLineArgs throughSeries(const std::vector<double>& series, double scaleWidth, double from,
                                     double to, int colour) {
        PaintMultiLineArgs a = base(scaleWidth);
        a.RefDrawFrom = from;
        a.RefDrawTo = to;
        a.RefFirstSeries = series;
        a.RefSecondSeries = series;
        a.RefFirstOffset = -1;
        a.RefFirstXOffset = -1;
        a.RefColorNumber = colour;
        return a;
    }
    const PictureBox& screen() const { return mf->ScreenMain; }
    std::vector<double> scale;
};

TEST(ChartScalingRule, TopBottomAndHeightComeFromTheExtremesAndTheirFreeSpaces) {
    struct Case {
        double max, min, topFree, lowFree;
        double top, bottom;
    };
    const Case cases[] = {
        {110, 90, 5, 5, 115.5, 85.5},
        {100, 100, 5, 5, 105, 95}, // a flat series lies in the middle
        {100, 50, 0, 0, 100, 50},
        {100, 50, 10, 20, 110, 40}, // percent of the extremes, not of the range
    };
    for (const Case& c : cases) {
        const ChartScaling s = ChartScaling::fromExtremes(c.max, c.min, c.topFree, c.lowFree);
        EXPECT_DOUBLE_EQ(s.Top, c.top) << c.max << " " << c.min;
        EXPECT_DOUBLE_EQ(s.Bottom, c.bottom);
        EXPECT_NEAR(s.H, c.top - c.bottom, 1e-9);
        EXPECT_NEAR(s.y(c.max * (100 + c.topFree) / 100), 0, 1e-9) << "the top lies on the top edge";
        EXPECT_NEAR(s.y(c.min * (100 - c.lowFree) / 100), s.H, 1e-9) << "the bottom on the bottom edge";
    }
    const ChartScaling flat = ChartScaling::fromExtremes(100, 100, 5, 5);
    EXPECT_DOUBLE_EQ(flat.y(100), flat.H / 2);
}

TEST(ChartScalingRule, ScaleWidthKeepsTheRightFreeSpaceAndTheSpacing) {
    EXPECT_DOUBLE_EQ(ChartScaling::scaleWidth(100, 20), 120);
    EXPECT_DOUBLE_EQ(ChartScaling::scaleWidth(100, 20, 5), 600);
    EXPECT_DOUBLE_EQ(ChartScaling::scaleWidth(300, 0, 4), 1200);
    // Period i at x = d x i lands on the same pixel with and without the spacing.
    PictureBox a(600, 10), b(600, 10);
    a.setScaleWidth(ChartScaling::scaleWidth(100, 20));
    b.setScaleWidth(ChartScaling::scaleWidth(100, 20, 5));
    for (double i : {1.0, 37.0, 100.0})
        EXPECT_EQ(std::floor(a.toPixels(i, 0).x()), std::floor(b.toPixels(5 * i, 0).x())) << i;
}

// 41 values, 1..40 between 100 and 140.
std::vector<double> longValues() {
    std::vector<double> v(41, 0.0);
    for (size_t i = 1; i < v.size(); ++i)
        v[i] = 100 + static_cast<double>((i * 37) % 41);
    return v;
}
// `v` one after another `times` times (the first element, a period 0, once).
std::vector<double> repeated(const std::vector<double>& v, int times) {
    std::vector<double> out(v.begin(), v.begin() + 1);
    for (int t = 0; t < times; ++t)
        out.insert(out.end(), v.begin() + 1, v.end());
    return out;
}
std::vector<double> negated(std::vector<double> v) {
    for (double& x : v)
        x = -x;
    return v;
}
std::vector<double> withAt(std::vector<double> v, std::initializer_list<std::pair<size_t, double>> at) {
    for (const auto& [i, x] : at)
        v[i] = x;
    return v;
}

TEST(ChartScalingRule, TheScaleComesFromTheExtremesTheSearchesFind) {
    // The painter's scale must be exactly the one of the highest and lowest value searches: the
    // first of equal extremes (+0 or -0), values that are no numbers passed over, infinities taken,
    // the searches' start values kept where nothing beats them; short and long ranges, with each of
    // these early, in the middle and among the last values of a long one.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::vector<double> values;
        double from, to;
    };
    const Case cases[] = {
        {"plain", {0, 5, 3, 9, 1, 7, 2, 8, 6, 4, 11, 10}, 1, 11},
        {"a part of the series", {0, 5, 3, 9, 1, 7, 2, 8, 6, 4, 11, 10}, 2, 6},
        {"fewer than four", {0, 5, 3}, 1, 2},
        {"one value", {0, 5, 3}, 2, 2},
        {"-0 before +0 as the greatest", {0, -1, -0.0, 0.0, -2, -3, -4}, 1, 6},
        {"+0 before -0 as the greatest", {0, -1, 0.0, -0.0, -2, -3, -4}, 1, 6},
        {"+0 before -0 as the least", {0, 1, 0.0, -0.0, 2, 3, 4}, 1, 6},
        {"-0 before +0 as the least", {0, 1, -0.0, 0.0, 2, 3, 4}, 1, 6},
        {"zeros after other values", {0, -3, -1, -0.0, -2, 0.0, -4}, 1, 6},
        {"nothing but zeros", {0, -0.0, 0.0, 0.0, -0.0, 0.0}, 1, 5},
        {"a value that is no number", {0, 1, nan, 3, 2, 5, 4}, 1, 6},
        {"no number first", {0, nan, 1, 3, 2, 5, 4}, 1, 6},
        {"infinities", {0, 1, inf, 2, -inf, 3}, 1, 5},
        {"all below the start of the highest", {0, -2e9, -3e9, -4e9, -5e9, -6e9}, 1, 5},
        {"all above the start of the lowest", {0, 2e9, 3e9, 4e9, 5e9, 6e9}, 1, 5},
        {"an empty range", {0, 1, 2}, 2, 1},
        // Long ranges are searched in several chains side by side, and their last values apart.
        {"long: the extremes late", withAt(longValues(), {{31, 500}, {37, -500}}), 1, 40},
        {"long: the extremes early", withAt(longValues(), {{2, 500}, {6, -500}}), 1, 40},
        {"long: no number in a middle chain", withAt(longValues(), {{26, nan}}), 1, 40},
        {"long: no number among the last values", withAt(longValues(), {{39, nan}}), 1, 40},
        {"long: an infinity in a middle chain", withAt(longValues(), {{23, -inf}}), 1, 40},
        {"long: +0 before -0 as the greatest", withAt(negated(longValues()), {{9, 0.0}, {30, -0.0}}), 1, 40},
        {"long: -0 before +0 as the greatest", withAt(negated(longValues()), {{9, -0.0}, {30, 0.0}}), 1, 40},
        // Longer ones: several rounds of the chains, the last values taken apart.
        {"longer: the extremes in the last chain",
         withAt(repeated(longValues(), 3), {{95, 500}, {101, -500}}), 1, 110},
        {"longer: the extremes among the last values",
         withAt(repeated(longValues(), 3), {{108, 500}, {110, -500}}), 1, 110},
        {"longer: no number in the fourth chain", withAt(repeated(longValues(), 3), {{60, nan}}), 1, 110},
        {"longer: no number among the last values", withAt(repeated(longValues(), 3), {{109, nan}}), 1, 110},
        {"longer: an infinity in the first chain", withAt(repeated(longValues(), 3), {{3, inf}}), 1, 110},
        {"longer: +0 before -0 as the greatest",
         withAt(negated(repeated(longValues(), 3)), {{17, 0.0}, {80, -0.0}}), 1, 110},
        {"longer: -0 before +0 as the least", withAt(repeated(longValues(), 3), {{17, -0.0}, {80, 0.0}}), 1,
         110},
        // The longest: rounds of 32 values in four chains of eight, then eight at a time, then the last
        // eight apart (a chart of 300 days).
        {"longest: the extremes in the second chain",
         withAt(repeated(longValues(), 8), {{41, 500}, {75, -500}}), 1, 300},
        {"longest: the extremes among the last eight",
         withAt(repeated(longValues(), 8), {{297, 500}, {299, -500}}), 1, 299},
        {"longest: the extremes eight at a time",
         withAt(repeated(longValues(), 8), {{290, 500}, {292, -500}}), 3, 300},
        {"longest: no number in the third chain", withAt(repeated(longValues(), 8), {{209, nan}}), 1, 300},
        {"longest: no number among the last eight", withAt(repeated(longValues(), 8), {{298, nan}}), 1, 299},
        {"longest: an infinity in the fourth chain", withAt(repeated(longValues(), 8), {{121, -inf}}), 1,
         300},
        {"longest: an infinity eight at a time", withAt(repeated(longValues(), 8), {{291, inf}}), 3, 300},
        {"longest: +0 before -0 as the greatest",
         withAt(negated(repeated(longValues(), 8)), {{33, 0.0}, {250, -0.0}}), 1, 300},
        {"longest: -0 before +0 as the least", withAt(repeated(longValues(), 8), {{250, -0.0}, {251, 0.0}}),
         1, 300},
        {"eight values", withAt(longValues(), {{5, 500}}), 1, 8},
        {"nine values", withAt(longValues(), {{9, -500}}), 1, 9},
        {"thirty-one values with no number last", withAt(longValues(), {{31, nan}}), 1, 31},
    };
    const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    // Every form of the search the processor runs: eight at a time (AVX-512), four at a time (AVX2)
    // and value by value (portable), each following the series routines' version.
    for (const series::KernelVersion version : series::supportedKernelVersions())
        for (const Case& c : cases) {
            const char* form = test_support::kernelVersionName(version);
            std::optional<test_support::KernelVersionScope> scope(std::in_place, version);
            PaintMultiLineArgs a;
            a.RefScaleArray = c.values;
            a.RefScaleFrom = c.from;
            a.RefScaleTo = c.to;
            a.RefTopEdgeFreeSpace = 5;
            a.RefLowEdgeFreeSpace = 5;
            double max = 0, min = 0;
            int index = 0;
            series::highestLowestValueSearch(max, index, static_cast<int>(c.from), static_cast<int>(c.to),
                                             c.values, -1);
            series::highestLowestValueSearch(min, index, static_cast<int>(c.from), static_cast<int>(c.to),
                                             c.values, 0);
            const ChartScaling expected = ChartScaling::fromExtremes(max, min, 5, 5);
            ChartScaling scale;
            const bool found = paintScale(a, scale);
            scope.reset();
            ASSERT_TRUE(found) << c.what << ", " << form;
            EXPECT_EQ(bits(scale.Top), bits(expected.Top)) << c.what << ", " << form;
            EXPECT_EQ(bits(scale.Bottom), bits(expected.Bottom)) << c.what << ", " << form;
            EXPECT_EQ(bits(scale.H), bits(expected.H)) << c.what << ", " << form;
        }
}

TEST_F(PainterTest, AValueLandsOnThePixelRowOfTheScale) {
    struct Case {
        double value;
        int row;
    };
    const Case cases[] = {{150, 50}, {175.2, 24}, {120, 80}, {199.99, 0}, {100.5, 99}};
    for (const Case& c : cases) {
        mf->ScreenMain.cls();
        const PaintMultiLineResult r = PaintMultiLine(*mf, levelLine(c.value, 10, 20));
        EXPECT_TRUE(r.ok);
        for (int x = 10; x <= 20; ++x)
            EXPECT_EQ(colourAt(screen(), x, c.row), 12) << c.value << " x " << x;
        EXPECT_EQ(countOf(screen(), 12), 11) << c.value;
    }
    EXPECT_DOUBLE_EQ(screen().scaleHeight(), 100);
    EXPECT_DOUBLE_EQ(screen().scaleWidth(), 200);
    EXPECT_TRUE(errorLines().isEmpty());
}

// Lines the painter holds back until the screen is next used keep the scale they were placed in,
// whatever scale the screen has by then; the current point is the last line's end; a clear first
// drops them.
TEST_F(PainterTest, HeldBackLinesKeepTheirScaleAndAClearDropsThem) {
    const std::vector<double> closes = {150, 150, 160, 170, 180};
    const PaintMultiLineArgs series = throughSeries(closes, 20, 1, 4, 9);
    const auto paint = [&](bool rescaled) {
        mf->ScreenMain.cls();
        EXPECT_TRUE(PaintMultiLine(*mf, levelLine(150, 10, 20)).ok);
        EXPECT_TRUE(PaintMultiLine(*mf, series).ok);
        if (rescaled) mf->ScreenMain.setScale(0, 0, 10, 10);
        return screen().image();
    };
    const QImage asPlaced = paint(false);
    EXPECT_EQ(countOf(screen(), 12), 10); // the series' first point lies on the level line
    EXPECT_GT(countOf(screen(), 9), 30);
    EXPECT_EQ(screen().currentX(), 4);
    EXPECT_EQ(screen().currentY(), 200 - 180);
    EXPECT_EQ(paint(true), asPlaced);
    EXPECT_DOUBLE_EQ(screen().scaleWidth(), 10);
    paint(false);
    PaintMultiLine(*mf, levelLine(150, 10, 20));
    mf->ScreenMain.cls();
    EXPECT_EQ(countOf(screen(), 12), 0);
    EXPECT_EQ(countOf(screen(), 9), 0);
}

TEST_F(PainterTest, FreeSpaceMovesTheExtremesOffTheEdges) {
    // 100..200 with 10 percent above and below: Top 220, Bottom 90, H 130.
    PaintMultiLineArgs a = levelLine(200, 0, 199);
    a.RefTopEdgeFreeSpace = 10;
    a.RefLowEdgeFreeSpace = 10;
    PaintMultiLine(*mf, a);
    EXPECT_DOUBLE_EQ(screen().scaleHeight(), 130);
    EXPECT_EQ(colourAt(screen(), 100, static_cast<int>(std::floor(20 * 100 / 130.0))), 12);
}

TEST_F(PainterTest, SeriesModeDrawsOneLinePerPeriodAtXMultiplierTimesJ) {
    // Bars from high to low at periods 1..4, 20 periods over 200 pixels: period J at pixel 10 J.
    const std::vector<double> highs = {0, 190, 180, 170, 160};
    const std::vector<double> lows = {0, 150, 150, 140, 110};
    PaintMultiLineArgs a = base(20);
    a.RefDrawFrom = 1;
    a.RefDrawTo = 4;
    a.RefFirstSeries = highs;
    a.RefSecondSeries = lows;
    a.RefColorNumber = 9;
    EXPECT_TRUE(PaintMultiLine(*mf, a).ok);
    for (int j = 1; j <= 4; ++j) {
        const std::vector<int> rows = rowsOf(screen(), 10 * j, 9);
        ASSERT_FALSE(rows.empty()) << j;
        EXPECT_EQ(rows.front(), 200 - static_cast<int>(highs[j])) << j;
        EXPECT_EQ(rows.back(), 200 - static_cast<int>(lows[j])) << j;
        EXPECT_EQ(rows.size(), static_cast<size_t>(highs[j] - lows[j] + 1)) << "a solid bar " << j;
    }
    EXPECT_EQ(countOf(screen(), 9), 41 + 31 + 31 + 51);
}

TEST_F(PainterTest, CompareModeColoursEachSegmentAndLeavesTheLastColour) {
    // A connected line 150, 160, 140, 170: up, down, up; each segment from period J - 1 to J.
    const std::vector<double> s = {150, 160, 140, 170};
    PaintMultiLineArgs a = throughSeries(s, 4, 1, 3, 3);
    a.RefCompareColorOnOff = -1;
    a.RefCompareSeriesA = s;
    a.RefCompareSeriesB = s;
    const PaintMultiLineResult r = PaintMultiLine(*mf, a);
    EXPECT_EQ(r.RefColorNumber, 10);
    // Segment 2 (160 -> 140) falls: light red in the middle of its pixels 50..100.
    EXPECT_EQ(colourAt(screen(), 75, 50), 12);
    EXPECT_EQ(colourAt(screen(), 25, 45), 10);
    EXPECT_EQ(countOf(screen(), 3), 0) << "the caller's colour is replaced";

    a.RefDrawTo = 2;
    EXPECT_EQ(PaintMultiLine(*mf, a).RefColorNumber, 12);
}

TEST_F(PainterTest, StepsBoxesAndUnknownSwitches) {
    const std::vector<double> highs = {0, 190, 190, 190, 190, 190};
    const std::vector<double> lows = {0, 150, 150, 150, 150, 150};
    const auto columns = [&](int colour) {
        std::vector<int> drawn;
        for (int j = 1; j <= 5; ++j)
            if (!rowsOf(screen(), 20 * j, colour).empty()) drawn.push_back(j);
        return drawn;
    };
    PaintMultiLineArgs a = base(10);
    a.RefFirstSeries = highs;
    a.RefSecondSeries = lows;

    a.RefDrawFrom = 1;
    a.RefDrawTo = 5;
    a.RefDrawStep = 2;
    PaintMultiLine(*mf, a);
    EXPECT_EQ(columns(12), (std::vector<int>{1, 3, 5}));

    mf->ScreenMain.cls();
    a.RefDrawFrom = 4;
    a.RefDrawTo = 2;
    a.RefDrawStep = -1;
    PaintMultiLine(*mf, a);
    EXPECT_EQ(columns(12), (std::vector<int>{2, 3, 4}));

    mf->ScreenMain.cls();
    a.RefDrawStep = 1; // start past the end: nothing, but the scale is set
    mf->ScreenMain.setScaleWidth(7);
    EXPECT_TRUE(PaintMultiLine(*mf, a).ok);
    EXPECT_TRUE(blank(screen()));
    EXPECT_DOUBLE_EQ(screen().scaleWidth(), 10);

    // A box: the two points are opposite corners of an outline.
    a.RefDrawFrom = 2;
    a.RefDrawTo = 2;
    a.RefFirstXOffset = -1;
    a.RefSecondXOffset = 1;
    a.RefBoxOnOff = -1;
    PaintMultiLine(*mf, a);
    EXPECT_EQ(rowsOf(screen(), 20, 12).size(), 41u) << "left side";
    EXPECT_EQ(rowsOf(screen(), 60, 12).size(), 41u) << "right side";
    EXPECT_EQ(rowsOf(screen(), 40, 12), (std::vector<int>{10, 50})) << "top and bottom only";

    // Any other box switch draws nothing, though the comparison still sets the colour.
    mf->ScreenMain.cls();
    a.RefBoxOnOff = 1;
    a.RefCompareColorOnOff = -1;
    a.RefCompareSeriesA = highs;
    a.RefCompareSeriesB = lows;
    const PaintMultiLineResult r = PaintMultiLine(*mf, a);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.RefColorNumber, 12);
    EXPECT_TRUE(blank(screen()));
    a.RefBoxOnOff = 0;
    a.RefLevelLineOnOff = 1;
    PaintMultiLine(*mf, a);
    EXPECT_TRUE(blank(screen()));
    EXPECT_TRUE(errorLines().isEmpty());
}

TEST_F(PainterTest, ErrorsEndTheCallWithALogLineAndABeep) {
    const std::vector<double> zeros(10, 0.0);
    const std::vector<double> fourValues = {150, 160, 170, 180};
    struct Case {
        const char* what;
        std::function<void(PaintMultiLineArgs&)> change;
        int columnsDrawn; // of periods 1..5 at pixels 20 J
    };
    const Case cases[] = {
        {"scale height 0", [&](PaintMultiLineArgs& a) { a.RefScaleArray = zeros; }, 0},
        {"no automatic scale", [](PaintMultiLineArgs& a) { a.RefAutoScaleOnOff = 0; }, 0},
        {"scale width 0", [](PaintMultiLineArgs& a) { a.RefScaleWidth = 0; }, 0},
        {"step rounding to 0", [](PaintMultiLineArgs& a) { a.RefDrawStep = 0.4; }, 0},
        {"colour beyond the palette", [](PaintMultiLineArgs& a) { a.RefColorNumber = 16; }, 0},
        {"negative colour", [](PaintMultiLineArgs& a) { a.RefColorNumber = -1; }, 0},
        {"scale range beyond the series", [](PaintMultiLineArgs& a) { a.RefScaleTo = 3; }, 0},
        {"no screen", [](PaintMultiLineArgs& a) { a.RefScreen = nullptr; }, 0},
        // The periods before the first index outside the series are drawn.
        {"series too short", [&](PaintMultiLineArgs& a) { a.RefSecondSeries = fourValues; }, 3},
        {"offset before index 0", [](PaintMultiLineArgs& a) { a.RefFirstOffset = -2; }, 0},
    };
    const std::vector<double> highs = {0, 190, 190, 190, 190, 190};
    for (const Case& c : cases) {
        mf->ScreenMain.cls();
        QFile::remove(file("errors.log"));
        platform::resetBeepCount();
        PaintMultiLineArgs a = base(10);
        a.RefDrawFrom = 1;
        a.RefDrawTo = 5;
        a.RefFirstSeries = highs;
        a.RefSecondSeries = highs;
        c.change(a);
        const PaintMultiLineResult r = PaintMultiLine(*mf, a);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(errorLines(), QStringList{paintError()}) << c.what;
        EXPECT_EQ(platform::beepCount(), 1u) << c.what;
        int drawn = 0;
        for (int j = 1; j <= 5; ++j)
            drawn += countOf(screen(), 12) > 0 && colourAt(screen(), 20 * j, 10) == 12;
        EXPECT_EQ(drawn, c.columnsDrawn) << c.what;
    }
}

TEST_F(PainterTest, AFailedScaleLeavesTheScreensScaleAsItWas) {
    mf->ScreenMain.setScale(0, 0, 33, 44);
    const std::vector<double> zeros(10, 0.0);
    PaintMultiLineArgs a = levelLine(150, 0, 10);
    a.RefScaleArray = zeros;
    PaintMultiLine(*mf, a);
    EXPECT_DOUBLE_EQ(screen().scaleWidth(), 33);
    EXPECT_DOUBLE_EQ(screen().scaleHeight(), 44);
}

TEST_F(PainterTest, LongChartsInCandleSpacingDrawToTheirLastPeriod) {
    // 25,000 periods with spacing 5: x passes 32,767 at period 6,554; every bar must still be drawn.
    // Period J lies at pixel floor(J / 30); the last one at 833.
    constexpr int kDays = 25000;
    const std::vector<double> highs(kDays + 1, 180.0), lows(kDays + 1, 120.0);
    mf->ScreenMain.resize(1000, 100);
    mf->ScreenMain.cls();
    PaintMultiLineArgs a = base(ChartScaling::scaleWidth(kDays, 20, 5));
    a.RefDrawFrom = 1;
    a.RefDrawTo = kDays;
    a.RefFirstSeries = highs;
    a.RefSecondSeries = lows;
    a.RefXMultiplier = 5;
    EXPECT_TRUE(PaintMultiLine(*mf, a).ok);
    EXPECT_TRUE(errorLines().isEmpty());
    for (int px : {0, 218, 219, 500, 833})
        EXPECT_EQ(rowsOf(screen(), px, 12).size(), 61u) << px;
    EXPECT_TRUE(rowsOf(screen(), 834, 12).empty());
}

TEST_F(PainterTest, TheRasterSetsTheSamePixelsAsThePictureBoxForEndsAndStraightLines) {
    PictureBox own(50, 40), direct(50, 40);
    for (PictureBox* b : {&own, &direct})
        b->setScale(0, 0, 13, 7);
    struct Segment {
        double x1, y1, x2, y2;
    };
    const Segment segments[] = {{1, 1, 1, 6}, {0.5, 2.2, 12, 2.2}, {3.3, 0.4, 9.9, 6.6}, {12.9, 6.9, 0, 0}};
    for (const Segment& s : segments) {
        own.cls();
        direct.cls();
        own.line(s.x1, s.y1, s.x2, s.y2, 4);
        {
            LineRaster raster(direct);
            raster.line(s.x1, s.y1, s.x2, s.y2, 4);
        }
        for (const QPointF p : {own.toPixels(s.x1, s.y1), own.toPixels(s.x2, s.y2)})
            EXPECT_EQ(colourAt(direct, static_cast<int>(p.x()), static_cast<int>(p.y())), 4) << s.x1;
        EXPECT_EQ(countOf(own, 4), countOf(direct, 4)) << s.x1 << " " << s.y1;
        if (s.x1 == s.x2 || s.y1 == s.y2) {
            EXPECT_EQ(own.image(), direct.image()) << s.x1;
        }
        EXPECT_DOUBLE_EQ(direct.currentX(), s.x2);
        EXPECT_DOUBLE_EQ(direct.currentY(), s.y2);
    }
}

TEST_F(PainterTest, InInvertModeTheRasterDrawsThroughThePictureBoxSoASecondLineUndoesTheFirst) {
    const QImage before = screen().image();
    mf->ScreenMain.setScale(0, 0, 10, 10);
    mf->ScreenMain.setDrawMode(PictureBox::DrawMode::Invert);
    for (int pass = 0; pass < 2; ++pass) {
        LineRaster raster(mf->ScreenMain);
        raster.line(1, 1, 8, 8, 0);
    }
    EXPECT_EQ(screen().image(), before);
}

TEST_F(PainterTest, FarOffPointsCostNothingAndSetNothingOutsideTheImage) {
    // One unit per pixel, so the clipped lines' rows and columns are known.
    mf->ScreenMain.setScale(0, 0, 200, 100);
    {
        LineRaster raster(mf->ScreenMain);
        raster.line(-1e12, 50, 1e12, 50, 2);
        raster.line(100, -1e300, 100, 1e300, 2);
        raster.line(std::nan(""), 1, 5, 5, 2);
        raster.box(-1e9, -1e9, 1e9, 1e9, 2);
    }
    // The far-off lines keep only their parts inside the image: row 50 and column 100 whole.
    for (int x = 0; x < 200; ++x)
        EXPECT_EQ(colourAt(screen(), x, 50), 2) << x;
    EXPECT_EQ(rowsOf(screen(), 100, 2).size(), 100u);
    // The line with a NaN end and the box whose edges all lie outside set no pixel.
    EXPECT_EQ(countOf(screen(), 2), 200 + 100 - 1);
}

TEST_F(PainterTest, PriceScaleLabelsEndAtTheRightEdgeInCyan) {
    setBars({{100, 100, 100, 100, 1}, {200, 200, 200, 200, 1}});
    mf->ScreenMain.resize(200, 160);
    mf->ScreenMain.cls();
    mf->ScreenMain.setForeColor(4);
    PrintYPriceScale(*mf, mf->ScreenMain, 8, 1, mf->CloseK, "#");
    const int cyan = countOf(screen(), 3);
    EXPECT_GT(cyan, 0);
    int rightmost = 0, leftmost = 200;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x)
            if (colourAt(screen(), x, y) == 3) {
                rightmost = std::max(rightmost, x);
                leftmost = std::min(leftmost, x);
            }
    EXPECT_GT(rightmost, 190);
    EXPECT_GT(leftmost, 150) << "labels stand at the right edge";
    EXPECT_EQ(screen().foreColor(), 4);
    EXPECT_EQ(screen().scaleMode(), PictureBox::ScaleMode::User);

    mf->ScreenMain.cls();
    PrintYPriceScale(*mf, mf->ScreenMain, 8, 0, mf->CloseK, "#");
    EXPECT_TRUE(blank(screen()));
}

// Labels kept from an earlier scale are taken only for the same value and format: each format
// gives its own picture, and the first one again gives the first picture.
TEST_F(PainterTest, PriceScaleLabelsFollowTheFormatFromScaleToScale) {
    setBars({{100, 100, 100, 100, 1}, {200, 200, 200, 200, 1}});
    mf->ScreenMain.resize(200, 160);
    const auto scaleWith = [&](const QString& format) {
        mf->ScreenMain.cls();
        PrintYPriceScale(*mf, mf->ScreenMain, 8, 1, mf->CloseK, format);
        return screen().image();
    };
    const QImage whole = scaleWith("#");
    const QImage cents = scaleWith("0.00");
    EXPECT_NE(cents, whole);
    EXPECT_EQ(scaleWith("#"), whole);
    EXPECT_EQ(scaleWith("0.00"), cents);
}

TEST_F(PainterTest, APriceScaleWithoutHeightPrintsOneLabelAndEnds) {
    setBars({{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
    mf->ScreenMain.cls();
    PrintYPriceScale(*mf, mf->ScreenMain, 8, 1, mf->CloseK, "0");
    // The one label stands just below the bottom edge: nothing visible, and the call returned.
    EXPECT_TRUE(blank(screen()));
}

TEST_F(PainterTest, DrawingSpacingFollowsTheStyleSwitches) {
    struct Case {
        int candle, polygon, holc;
        int spacing;
    };
    const Case cases[] = {{0, 0, 0, 1}, {1, 0, 0, 5}, {0, 1, 0, 4}, {1, 1, 0, 4}, {0, 0, 1, 1}, {2, 0, 0, 1}};
    for (const Case& c : cases) {
        mf->ChandleStick = static_cast<int16_t>(c.candle);
        mf->TovrinschePolygone = static_cast<int16_t>(c.polygon);
        mf->HOLC = static_cast<int16_t>(c.holc);
        mf->ZeichnungsAbstand = 9;
        ZeichnungsAbstandEinstellen(*mf);
        EXPECT_EQ(mf->ZeichnungsAbstand, c.spacing) << c.candle << c.polygon << c.holc;
    }
}

TEST_F(PainterTest, PercentFrameLineCountsYFromTheBottomOfAScaleOf100) {
    PaintPercentFrameLine(mf->ScreenMain, 100, 200, 10, 25, 50, 25, 6);
    EXPECT_EQ(rowsOf(screen(), 30, 6), std::vector<int>{75});
}

// Painter calls drawn one after another with one shared scale give what each call searching its own
// scale gives: results, the screen's scale and current point after every call, the picture, the
// error lines and the beeps. A call whose scale arguments differ from the search held searches anew.
TEST_F(PainterTest, CallsSharingAScaleDrawAsCallsThatEachSearchIt) {
    const std::vector<double> prices = {0, 150, 120, 180, 160, 110, 190, 170, 140, 130};
    const std::vector<double> others = {0, 100, 130, 125, 199, 101, 150, 160, 170, 180};
    const std::vector<double> flat(10, 150.0);
    const auto level = [&](double v) {
        PaintMultiLineArgs a = levelLine(v, 10, 190);
        a.RefScaleArray = prices;
        a.RefScaleTo = 9;
        a.RefTopEdgeFreeSpace = 10;
        a.RefLowEdgeFreeSpace = 5;
        return a;
    };
    const auto line = [&](const std::vector<double>& s, int colour) {
        PaintMultiLineArgs a = throughSeries(s, 12, 2, 9, colour);
        a.RefScaleArray = prices;
        a.RefScaleTo = 9;
        a.RefTopEdgeFreeSpace = 10;
        a.RefLowEdgeFreeSpace = 5;
        return a;
    };
    const auto with = [](PaintMultiLineArgs a, const std::function<void(PaintMultiLineArgs&)>& change) {
        change(a);
        return a;
    };
    struct Case {
        const char* what;
        std::vector<PaintMultiLineArgs> calls;
    };
    const Case cases[] = {
        {"level lines and lines on one scale", {level(150), level(120), line(prices, 9), line(others, 4)}},
        {"the free space above changes",
         {level(150), with(level(150), [](PaintMultiLineArgs& a) { a.RefTopEdgeFreeSpace = 30; }),
          level(160)}},
        {"the free space below changes",
         {level(150), with(level(150), [](PaintMultiLineArgs& a) { a.RefLowEdgeFreeSpace = 0; }),
          level(160)}},
        {"the range ends earlier",
         {line(prices, 9), with(line(others, 4), [](PaintMultiLineArgs& a) { a.RefScaleTo = 5; })}},
        {"the range starts later",
         {line(prices, 9), with(line(others, 4), [](PaintMultiLineArgs& a) { a.RefScaleFrom = 4; })}},
        {"another scale series, then the first again",
         {level(150), with(level(150), [&](PaintMultiLineArgs& a) { a.RefScaleArray = others; }),
          level(150)}},
        {"the scale series shorter",
         {level(150),
          with(level(150), [&](PaintMultiLineArgs& a) { a.RefScaleArray = std::span(prices).first(8); }),
          with(level(150),
               [&](PaintMultiLineArgs& a) {
                   a.RefScaleArray = std::span(prices).first(8);
                   a.RefScaleTo = 7;
               })}},
        {"the automatic scale switched off",
         {level(150), with(level(150), [](PaintMultiLineArgs& a) { a.RefAutoScaleOnOff = 0; }), level(150)}},
        {"a range beyond the series fails, the next line draws",
         {with(level(150), [](PaintMultiLineArgs& a) { a.RefScaleTo = 10; }), level(150), line(prices, 9)}},
        {"a line failing after the scale, then more lines",
         {level(150), with(level(150), [](PaintMultiLineArgs& a) { a.RefColorNumber = 16; }), level(120),
          line(prices, 9)}},
        {"a scale without height fails every line",
         {with(level(150), [&](PaintMultiLineArgs& a) { a.RefScaleArray = flat; }),
          with(line(prices, 9),
               [&](PaintMultiLineArgs& a) {
                   a.RefScaleArray = flat;
                   a.RefTopEdgeFreeSpace = 0;
                   a.RefLowEdgeFreeSpace = 0;
               }),
          with(level(160),
               [&](PaintMultiLineArgs& a) {
                   a.RefScaleArray = flat;
                   a.RefTopEdgeFreeSpace = 0;
                   a.RefLowEdgeFreeSpace = 0;
               })}},
    };
    const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    struct Drawn {
        std::vector<uint64_t> after; // per call: ok, colour, scale height and width, current point
        QImage picture;
        QStringList errors;
        std::size_t beeps = 0;
    };
    for (const Case& c : cases) {
        const auto draw = [&](bool shared) {
            mf->ScreenMain.setScale(0, 0, 33, 44);
            mf->ScreenMain.cls();
            QFile::remove(file("errors.log"));
            platform::resetBeepCount();
            SharedPaintScale scale;
            Drawn d;
            for (const PaintMultiLineArgs& a : c.calls) {
                const PaintMultiLineResult r = PaintMultiLine(*mf, a, shared ? &scale : nullptr);
                d.after.insert(d.after.end(), {uint64_t{r.ok}, static_cast<uint64_t>(r.RefColorNumber),
                                               bits(screen().scaleHeight()), bits(screen().scaleWidth()),
                                               bits(screen().currentX()), bits(screen().currentY())});
            }
            d.picture = screen().image();
            d.errors = errorLines();
            d.beeps = platform::beepCount();
            return d;
        };
        const Drawn searched = draw(false), shared = draw(true);
        EXPECT_EQ(shared.after, searched.after) << c.what;
        EXPECT_EQ(shared.picture, searched.picture) << c.what;
        EXPECT_EQ(shared.errors, searched.errors) << c.what;
        EXPECT_EQ(shared.beeps, searched.beeps) << c.what;
        EXPECT_TRUE(!blank(screen()) || !shared.errors.isEmpty()) << c.what;
    }
}

// The scale is searched once: a line over a scale series that changed since the search (which no
// caller may do) still takes the scale found before, until a failed call makes it search again.
TEST_F(PainterTest, ASharedScaleIsTakenWithoutSearchingUntilACallFails) {
    std::vector<double> prices = {0, 150, 120, 180, 160, 110, 190, 170, 140, 130};
    PaintMultiLineArgs a = levelLine(150, 10, 190);
    a.RefScaleArray = prices;
    a.RefScaleTo = 9;
    SharedPaintScale shared;
    ASSERT_TRUE(PaintMultiLine(*mf, a, &shared).ok);
    const double height = screen().scaleHeight();
    EXPECT_DOUBLE_EQ(height, 190 - 110);
    prices[3] = 199;
    ASSERT_TRUE(PaintMultiLine(*mf, a, &shared).ok);
    EXPECT_EQ(screen().scaleHeight(), height);
    PaintMultiLineArgs failing = a;
    failing.RefColorNumber = 16;
    EXPECT_FALSE(PaintMultiLine(*mf, failing, &shared).ok);
    ASSERT_TRUE(PaintMultiLine(*mf, a, &shared).ok);
    EXPECT_DOUBLE_EQ(screen().scaleHeight(), 199 - 110);
}

// The loop bounds, the step and the scale range are taken as whole numbers rounded half to even
// (an argument of 2.5 is 2, of 3.5 is 4), NaN as 0 and anything beyond the 64-bit range as its
// nearest end. A call with such an argument draws, sets, reports and beeps exactly as the call with
// the whole number that rounding gives, whether its lines are held or drawn at once.
TEST_F(PainterTest, FractionalAndFarOffBoundsDrawAsTheirRoundedWholeNumbers) {
    const std::vector<double> series = {150, 120, 180, 110, 190, 130, 170, 140, 160, 105, 195, 150};
    const std::vector<double> middle(series.size(), 150);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> bounds = {
        0.5,  1.5,  2.5, 3.5, -0.5, -1.5, -2.5, 4.499999999999999, 4.500000000000001, 9.5,
        10.5, 11.5, nan, inf, -inf, 1e19, -1e19};
    const std::vector<double> steps = {0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 0.49999999999999994, nan};
    using Field = double PaintMultiLineArgs::*;
    struct Case {
        const char* what;
        Field field;
        const std::vector<double>* values;
    };
    const Case cases[] = {
        {"from", &PaintMultiLineArgs::RefDrawFrom, &bounds},
        {"to", &PaintMultiLineArgs::RefDrawTo, &bounds},
        {"step", &PaintMultiLineArgs::RefDrawStep, &steps},
        {"scale from", &PaintMultiLineArgs::RefScaleFrom, &bounds},
        {"scale to", &PaintMultiLineArgs::RefScaleTo, &bounds},
    };
    struct Drawn {
        bool ok;
        int colour;
        QImage picture;
        double width, height, x, y;
        qsizetype errors;
        std::size_t beeps;
    };
    const auto draw = [&](const PaintMultiLineArgs& a, bool holding) {
        mf->ScreenMain.cls();
        mf->ScreenMain.setScale(0, 0, 33, 44);
        mf->ScreenMain.setCurrentX(-7);
        mf->ScreenMain.setCurrentY(-9);
        mf->ScreenMain.setHoldingBack(holding);
        QFile::remove(file("errors.log"));
        platform::resetBeepCount();
        const PaintMultiLineResult r = PaintMultiLine(*mf, a);
        const Drawn d{r.ok,
                      r.RefColorNumber,
                      screen().image(),
                      screen().scaleWidth(),
                      screen().scaleHeight(),
                      screen().currentX(),
                      screen().currentY(),
                      errorLines().size(),
                      platform::beepCount()};
        mf->ScreenMain.setHoldingBack(true);
        return d;
    };
    for (const Case& c : cases)
        for (const double v : *c.values)
            for (const bool holding : {true, false}) {
                PaintMultiLineArgs a = throughSeries(series, 12, 2, 9, 9);
                a.RefScaleArray = series;
                a.RefScaleFrom = 1;
                a.RefScaleTo = 11;
                a.RefCompareColorOnOff = -1;
                a.RefCompareSeriesA = series;
                a.RefCompareSeriesB = middle;
                PaintMultiLineArgs rounded = a;
                a.*c.field = v;
                rounded.*c.field = static_cast<double>(vb::toWhole(vb::roundHalfEven(v)));
                const Drawn got = draw(a, holding), expected = draw(rounded, holding);
                const std::string what =
                    std::string(c.what) + " " + std::to_string(v) + (holding ? " held" : " at once");
                EXPECT_EQ(got.ok, expected.ok) << what;
                EXPECT_EQ(got.colour, expected.colour) << what;
                EXPECT_TRUE(got.picture == expected.picture) << what;
                EXPECT_EQ(std::bit_cast<uint64_t>(got.width), std::bit_cast<uint64_t>(expected.width))
                    << what;
                EXPECT_EQ(std::bit_cast<uint64_t>(got.height), std::bit_cast<uint64_t>(expected.height))
                    << what;
                EXPECT_EQ(std::bit_cast<uint64_t>(got.x), std::bit_cast<uint64_t>(expected.x)) << what;
                EXPECT_EQ(std::bit_cast<uint64_t>(got.y), std::bit_cast<uint64_t>(expected.y)) << what;
                EXPECT_EQ(got.errors, expected.errors) << what;
                EXPECT_EQ(got.beeps, expected.beeps) << what;
            }
}

} // namespace
