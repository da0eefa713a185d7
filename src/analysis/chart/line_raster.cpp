#include "analysis/chart/line_raster.h"
#include "platform/picture_box.h"
#include "platform/qb_color.h"
#include "platform/unfused_arithmetic.h"
// Up to the end of this file, every multiply and add rounds on its own.
PELMORA_UNFUSED_ARITHMETIC_BEGIN
#include "analysis/run/vector_forms.h"
#include <algorithm>
#include <immintrin.h>
#include <limits>
#include <vector>

namespace {

// Many points at once, as pixelAxis places one: the product with the inverse where no whole number
// lies close to it, no number where the division must decide (filled in afterwards).
// True when some point was left to the division.
bool fastPixels(const double* u, double* out, std::size_t n, double origin, double pixels, double inverse) {
    bool left = false;
    for (std::size_t i = 0; i < n; ++i) {
        const double p = (u[i] - origin) * pixels;
        const double q = p * inverse;
        const double k = std::floor(q);
        const double aq = std::fabs(q);
        const double margin = aq * 0x1p-46;
        const bool fast = aq < 0x1p40 && aq > 0x1p-900 && q - k > margin && k + 1 - q > margin;
        out[i] = fast ? k : std::numeric_limits<double>::quiet_NaN();
        left = left || !fast;
    }
    return left;
}

// Whole blocks of four points, each placed exactly: where a block holds a point the product cannot
// decide, the block's quotients are taken as well (a vector division rounds each lane as the plain
// one does). Returns how many points it placed.
[[gnu::target("avx2")]] std::size_t exactPixelsAvx2(const double* u, double* out, std::size_t n,
                                                    double origin, double pixels, double scale,
                                                    double inverse) {
    const __m256d o = _mm256_set1_pd(origin), px = _mm256_set1_pd(pixels), inv = _mm256_set1_pd(inverse);
    const __m256d divisor = _mm256_set1_pd(scale);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
    const __m256d high = _mm256_set1_pd(0x1p40), low = _mm256_set1_pd(0x1p-900);
    const __m256d closeness = _mm256_set1_pd(0x1p-46), one = _mm256_set1_pd(1.0);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d p = _mm256_mul_pd(_mm256_sub_pd(_mm256_loadu_pd(u + i), o), px);
        const __m256d q = _mm256_mul_pd(p, inv);
        const __m256d k = _mm256_floor_pd(q);
        const __m256d aq = _mm256_and_pd(q, magnitude);
        const __m256d margin = _mm256_mul_pd(aq, closeness);
        const __m256d inRange =
            _mm256_and_pd(_mm256_cmp_pd(aq, high, _CMP_LT_OQ), _mm256_cmp_pd(aq, low, _CMP_GT_OQ));
        const __m256d clear =
            _mm256_and_pd(_mm256_cmp_pd(_mm256_sub_pd(q, k), margin, _CMP_GT_OQ),
                          _mm256_cmp_pd(_mm256_sub_pd(_mm256_add_pd(k, one), q), margin, _CMP_GT_OQ));
        const __m256d fast = _mm256_and_pd(inRange, clear);
        if (_mm256_movemask_pd(fast) == 0xf) {
            _mm256_storeu_pd(out + i, k);
        } else {
            const __m256d divided = _mm256_floor_pd(_mm256_div_pd(p, divisor));
            _mm256_storeu_pd(out + i, _mm256_blendv_pd(divided, k, fast));
        }
    }
    return i;
}
// The portable form places no block: every point is left to the product and the division below.
std::size_t exactPixelsPortable(const double*, double*, std::size_t, double, double, double, double) {
    return 0;
}

// The vector form follows the series routines' version, so that tests selecting the portable one see
// the portable form give the same pixels. One load: asked once per line.
void placePixels(const double* u, double* out, std::size_t n, double origin, double pixels, double scale,
                 double inverse) {
    const std::size_t done = series::inVectorForm<&exactPixelsPortable, &exactPixelsAvx2>(
        series::activeKernelVersion(), u, out, n, origin, pixels, scale, inverse);
    if (!fastPixels(u + done, out + done, n - done, origin, pixels, inverse)) return;
    for (std::size_t i = done; i < n; ++i)
        if (std::isnan(out[i])) out[i] = std::floor((u[i] - origin) * pixels / scale);
}

// 1 / scale where the product with it stays within a few units in the last place of the quotient;
// no number (every pixel then by division) where the inverse would lose precision.
double inverseOf(double scale) {
    const double inverse = 1 / scale;
    return std::isnormal(scale) && std::isnormal(inverse) ? inverse : std::nan("");
}
} // namespace

bool LineRaster::directOn(const PictureBox& box) {
    return box.drawWidth() == 1 && box.drawStyle() == PictureBox::DrawStyle::Solid &&
           box.drawMode() == PictureBox::DrawMode::Copy;
}

LineRaster::LineRaster(PictureBox& box) : box_(box) {
    direct_ = directOn(box);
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
    columnWidth_ = scaleWidth_ / width_;
}

LineRaster::~LineRaster() {
    if (!drew_ || !direct_) return;
    box_.setCurrentX(lastX_);
    box_.setCurrentY(lastY_);
    box_.pixelsChanged();
}

void LineRaster::pixelColumns(const double* xs, double* columns, std::size_t n) const {
    placePixels(xs, columns, n, left_, width_, scaleWidth_, inverseWidth_);
}

void LineRaster::pixelRows(const double* ys, double* rows, std::size_t n) const {
    placePixels(ys, rows, n, top_, height_, scaleHeight_, inverseHeight_);
}

int64_t LineRaster::lastInColumn(double x0, int64_t first, int64_t last, double column,
                                 double& nextColumn) const {
    const auto columnOf = [&](int64_t t) { return pixelColumn(x0 + static_cast<double>(t)); };
    // Where the next column starts, near enough to find the last point at once: the point before it
    // lies in the column and the point at it does not (both placed together).
    const double next = left_ + (scaleWidth_ > 0 ? column + 1 : column) * columnWidth_;
    const double guess = floorOf(next - x0 - 1e-9 * std::fabs(next - x0));
    if (guess >= static_cast<double>(first) && guess < static_cast<double>(last)) {
        const auto t = static_cast<int64_t>(guess);
        const double at = columnOf(t), after = columnOf(t + 1);
        if (at == column && after != column) {
            nextColumn = after;
            return t;
        }
    } else if (!(guess < static_cast<double>(last)) && columnOf(last) == column) {
        return last;
    }
    // Halving: the points of the column are a stretch from `first` on.
    const int64_t low = stretchEnd(first, last, [&](int64_t t) { return columnOf(t) == column; });
    if (low < last) nextColumn = columnOf(low + 1);
    return low;
}

namespace {

// The pixel columns of the points x0 + t, t = from..to, as the last line of this thread found them:
// the lines of a chart run over the same days on screens of one width and scale, so their columns
// are found once. Column k holds the points up to ends[k] (the last column up to `to`); a look-up
// starts where the one before ended, as a line's columns are asked for in order.
struct ColumnMap {
    bool valid = false;
    double x0 = 0, left = 0, scaleWidth = 0, width = 0;
    bool vector = false;
    int64_t from = 0, to = -1;
    std::vector<int64_t> ends;
    std::vector<double> columns;
    std::size_t cursor = 0;
};
thread_local ColumnMap columnMap;

// A map of more columns than this is not kept (far more than a screen has).
constexpr double kMostMappedColumns = 1 << 16;

} // namespace

std::size_t LineRaster::columnEnds(double x0, int64_t first, int64_t last, double column, int64_t* ends,
                                   double* columns, std::size_t most, double& nextColumn) const {
    ColumnMap& m = columnMap;
    const bool vector = series::avx2OrWider(series::activeKernelVersion());
    const bool sameScale = m.valid && sameBits(m.x0, x0) && sameBits(m.left, left_) &&
                           sameBits(m.scaleWidth, scaleWidth_) && m.width == width_ && m.vector == vector;
    if (!sameScale || first < m.from || last > m.to) {
        // Mapped afresh over these points and those mapped before on the same scale.
        const int64_t from = sameScale ? std::min(first, m.from) : first;
        const int64_t to = sameScale ? std::max(last, m.to) : last;
        const double a = pixelColumn(x0 + static_cast<double>(from)),
                     b = pixelColumn(x0 + static_cast<double>(to));
        if (!(std::fabs(b - a) < kMostMappedColumns)) {
            m.valid = false;
            return findColumnEnds(x0, first, last, column, ends, columns, most, nextColumn);
        }
        m.valid = false;
        m.ends.clear();
        m.columns.clear();
        constexpr std::size_t kChunk = 1024;
        int64_t t = from;
        double c = a;
        while (t <= to) {
            const std::size_t at = m.ends.size();
            m.ends.resize(at + kChunk);
            m.columns.resize(at + kChunk);
            const std::size_t n =
                findColumnEnds(x0, t, to, c, m.ends.data() + at, m.columns.data() + at, kChunk, c);
            m.ends.resize(at + n);
            m.columns.resize(at + n);
            t = m.ends.back() + 1;
        }
        m.valid = true;
        m.x0 = x0;
        m.left = left_;
        m.scaleWidth = scaleWidth_;
        m.width = width_;
        m.vector = vector;
        m.from = from;
        m.to = to;
        m.cursor = 0;
    }
    // The column that holds `first`.
    std::size_t k = m.cursor;
    if (!(k < m.ends.size() && m.ends[k] >= first && (k == 0 || m.ends[k - 1] < first)))
        k = static_cast<std::size_t>(std::lower_bound(m.ends.begin(), m.ends.end(), first) - m.ends.begin());
    if (m.columns[k] != column)
        return findColumnEnds(x0, first, last, column, ends, columns, most, nextColumn);
    std::size_t n = 0;
    while (n < most) {
        const int64_t end = std::min(m.ends[k], last);
        ends[n] = end;
        columns[n] = m.columns[k];
        ++n;
        ++k;
        if (end == last) break;
    }
    // Past the last column found: the next one (the map holds it, as it reaches past `last`).
    nextColumn = k < m.columns.size() ? m.columns[k] : column;
    m.cursor = k;
    return n;
}

std::size_t LineRaster::findColumnEnds(double x0, int64_t first, int64_t last, double column, int64_t* ends,
                                       double* columns, std::size_t most, double& nextColumn) const {
    const double step = scaleWidth_ > 0 ? 1 : -1;
    std::size_t n = 0;
    int64_t begin = first;
    while (n < most && begin <= last) {
        // Guesses for the next columns' last points, each checked at once with the point after it.
        constexpr std::size_t kGuesses = 64;
        const std::size_t m = std::min(kGuesses, most - n);
        double guesses[kGuesses], xs[2 * kGuesses], found[2 * kGuesses];
        for (std::size_t k = 0; k < m; ++k) {
            const double c = column + step * static_cast<double>(k);
            const double next = left_ + (step > 0 ? c + 1 : c) * columnWidth_;
            const double guess = floorOf(next - x0 - 1e-9 * std::fabs(next - x0));
            guesses[k] = guess;
            xs[2 * k] = x0 + guess;
            xs[2 * k + 1] = x0 + guess + 1;
        }
        pixelColumns(xs, found, 2 * m);
        std::size_t k = 0;
        for (; k < m; ++k) {
            const double c = column + step * static_cast<double>(k);
            const double guess = guesses[k];
            if (!(guess >= static_cast<double>(begin) && guess < static_cast<double>(last) &&
                  found[2 * k] == c && found[2 * k + 1] == c + step))
                break;
            ends[n] = static_cast<int64_t>(guess);
            columns[n] = c;
            ++n;
            begin = ends[n - 1] + 1;
        }
        column += step * static_cast<double>(k);
        if (k < m) {
            // A column the guess missed (its last, or one with few points), found exactly.
            const int64_t end = lastInColumn(x0, begin, last, column, nextColumn);
            ends[n] = end;
            columns[n] = column;
            ++n;
            begin = end + 1;
            column = nextColumn;
        }
    }
    nextColumn = column;
    return n;
}

void LineRaster::uprightLinesFromRow(const double* columns, const double* rows, double base,
                                     const int* qbIndexes, std::size_t n, double x2, double y2) {
    if (n == 0) return;
    // Whole pixel numbers well inside the exact range of doubles, so that a neighbour is one more.
    const auto plain = [](double v) { return std::fabs(v) < 0x1p52; };
    std::size_t k = 0;
    while (k < n) {
        const double column = columns[k];
        if (!plain(column) || !plain(rows[k]) || !plain(base)) {
            span(column, base, column, rows[k], colourOf(qbIndexes[k]));
            ++k;
            continue;
        }
        // The bars k..last share this column; each covers `base`, so the rows the later ones
        // cover are always one run, low..high.
        std::size_t last = k;
        while (last + 1 < n && columns[last + 1] == column && plain(rows[last + 1]))
            ++last;
        double low = 0, high = -1;
        for (std::size_t j = last + 1; j-- > k;) {
            const double from = std::min(base, rows[j]), to = std::max(base, rows[j]);
            const QRgb colour = colourOf(qbIndexes[j]);
            if (low > high) {
                span(column, from, column, to, colour);
                low = from;
                high = to;
                continue;
            }
            if (from < low) span(column, from, column, low - 1, colour);
            if (to > high) span(column, high + 1, column, to, colour);
            low = std::min(low, from);
            high = std::max(high, to);
        }
        k = last + 1;
    }
    finish(x2, y2);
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

PELMORA_UNFUSED_ARITHMETIC_END
