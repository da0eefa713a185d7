// Where the raster places a point: floor((u - origin) x pixels / scale), the picture box's own
// division, whether one point is placed (line) or many at once (vector and portable forms), for
// points on pixel edges, near them, tiny, huge, not finite, and for scales whose inverse is tiny.
#include "analysis/chart/line_raster.h"
#include "kernel_versions.h"
#include "platform/picture_box.h"
#include "platform/qb_color.h"
#include <QImage>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace {

double divided(double u, double origin, double pixels, double scale) {
    return std::floor((u - origin) * pixels / scale);
}

bool same(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) || (std::isnan(a) && std::isnan(b));
}

// Values of u for a scale: pixel edges exactly and one unit in the last place either side, random
// points, and the odd ones.
std::vector<double> pointsFor(double origin, double pixels, double scale, std::mt19937_64& rng) {
    std::vector<double> u;
    for (int k = -3; k <= static_cast<int>(pixels) + 3; ++k) {
        const double edge = origin + k * scale / pixels;
        u.push_back(edge);
        u.push_back(std::nextafter(edge, -INFINITY));
        u.push_back(std::nextafter(edge, INFINITY));
    }
    std::uniform_real_distribution<double> spread(-2.0, 3.0);
    for (int i = 0; i < 2000; ++i)
        u.push_back(origin + spread(rng) * scale);
    const double inf = std::numeric_limits<double>::infinity();
    for (double odd : {0.0, -0.0, 1e-310, -1e-310, 1e-300, 1e300, -1e300, 1e15, inf, -inf,
                       std::numeric_limits<double>::quiet_NaN()})
        u.push_back(odd);
    return u;
}

} // namespace

TEST(LineRasterPlacement, EveryPointLandsOnThePixelTheDivisionGives) {
    std::mt19937_64 rng(61);
    struct Scale {
        double origin, scale;
    };
    // Widths and heights of the chart screens; scales from charts of days, of prices, of volumes,
    // negative (y upwards) and extreme ones.
    const Scale scales[] = {{0, 2525},    {0, 101.5}, {0, 1.0 / 3}, {13.7, -0.731}, {0, 28561.25},
                            {-5, 1e-300}, {0, 1e300}, {0, 3e-308},  {0, 7}};
    for (const int pixels : {1016, 286, 81, 7, 1}) {
        for (const Scale& s : scales) {
            PictureBox box(pixels, pixels);
            ASSERT_TRUE(box.setScale(s.origin, s.origin, s.scale, s.scale));
            const std::vector<double> u = pointsFor(s.origin, pixels, s.scale, rng);
            for (const series::KernelVersion version : series::supportedKernelVersions()) {
                std::vector<double> columns(u.size()), rows(u.size());
                {
                    const test_support::KernelVersionScope scope(version);
                    LineRaster raster(box);
                    raster.pixelColumns(u.data(), columns.data(), u.size());
                    raster.pixelRows(u.data(), rows.data(), u.size());
                }
                for (size_t i = 0; i < u.size(); ++i) {
                    const double want = divided(u[i], s.origin, pixels, s.scale);
                    ASSERT_TRUE(same(columns[i], want) && same(rows[i], want))
                        << test_support::kernelVersionName(version) << " pixels " << pixels << " scale "
                        << s.scale << " u " << u[i] << ": " << columns[i] << " / " << rows[i] << ", want "
                        << want;
                }
            }
            // One line at a time: a point sets the one pixel the division gives.
            for (size_t i = 0; pixels <= 286 && i < u.size(); i += 97) {
                const double px = divided(u[i], s.origin, pixels, s.scale);
                if (!(px >= 0 && px < pixels)) continue;
                box.cls();
                {
                    LineRaster raster(box);
                    raster.line(u[i], u[i], u[i], u[i], 4);
                }
                const QImage& image = box.image();
                const QRgb red = qbColorRgb(4);
                int set = 0;
                for (int y = 0; y < pixels; ++y)
                    for (int x = 0; x < pixels; ++x)
                        set += (image.pixel(x, y) | 0xff000000u) == red ? 1 : 0;
                EXPECT_EQ(set, 1) << "u " << u[i];
                EXPECT_EQ(image.pixel(static_cast<int>(px), static_cast<int>(px)) | 0xff000000u, red)
                    << "u " << u[i];
            }
        }
    }
}

// A line between neighbouring pixel columns (or inside one) split into runs down its columns sets
// exactly the pixels of stepping it pixel by pixel: every such line between the pixels of a small
// box and a margin around it (clipped at the edges), steep and flat, up and down, left and right.
TEST(LineRasterColumnSplit, RunsDownTheColumnsSetThePixelsOfTheSteppedLine) {
    constexpr int width = 4, height = 40;
    for (double a = -2; a <= width + 1; ++a)
        for (const double dx : {-1.0, 0.0, 1.0})
            for (double b = -3; b <= height + 2; ++b)
                for (double d = -3; d <= height + 2; ++d) {
                    const double c = a + dx;
                    PictureBox stepped(width, height), runs(width, height);
                    for (PictureBox* box : {&stepped, &runs})
                        ASSERT_TRUE(box->setScale(0, 0, width, height));
                    {
                        LineRaster raster(stepped);
                        raster.linePixels(a, b, c, d, 12, 0, 0);
                    }
                    LineRaster::ColumnSplit s;
                    ASSERT_TRUE(LineRaster::splitByColumn(a, b, c, d, s))
                        << a << " " << b << " " << c << " " << d;
                    ASSERT_LE(s.firstLow, s.firstHigh);
                    {
                        LineRaster raster(runs);
                        raster.columnRun(a, s.firstLow, s.firstHigh, 12);
                        if (s.second) {
                            ASSERT_LE(s.secondLow, s.secondHigh);
                            raster.columnRun(c, s.secondLow, s.secondHigh, 12);
                        }
                    }
                    ASSERT_TRUE(stepped.image() == runs.image()) << a << " " << b << " " << c << " " << d;
                }
}

// Lines the split does not take: further apart than one column, or at points no pixel holds.
TEST(LineRasterColumnSplit, RefusesLinesItCannotSplitExactly) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    const struct {
        double a, b, c, d;
    } cases[] = {{0, 0, 2, 5},   {3, 0, 0, 1},    {nan, 0, 0, 1},
                 {0, inf, 0, 1}, {0, 0, 1, -inf}, {0x1p45, 0, 0x1p45, 3}};
    for (const auto& c : cases) {
        LineRaster::ColumnSplit s;
        EXPECT_FALSE(LineRaster::splitByColumn(c.a, c.b, c.c, c.d, s))
            << c.a << " " << c.b << " " << c.c << " " << c.d;
    }
}
