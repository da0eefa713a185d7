#include "analysis/chart/series_painter.h"
#include "analysis/chart/line_raster.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include "analysis/run/vector_forms.h"
#include "platform/picture_box.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <immintrin.h>
#include <limits>
#include <vector>

namespace {

// A number taken as a whole index or loop bound: rounded half to even, kept within the 64-bit range
// (vb::toWhole(vb::roundHalfEven(v)), inline: the rounded value is whole already, so only the
// range and NaN are left to decide).
inline int64_t whole(double v) {
    const double r = vb::roundHalfEvenWhole(v);
    if (std::isnan(r)) return 0;
    if (r >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (r <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

// The element of a series at J + offset; false when that index lies outside the series.
class OffsetSeries {
public:
    OffsetSeries(std::span<const double> s, double offset) : s_(s), offset_(offset) {
        integral_ = std::floor(offset) == offset && std::abs(offset) < 1e15;
        whole_ = integral_ ? static_cast<int64_t>(offset) : 0;
    }
    bool at(int64_t j, double& v) const {
        int64_t k = 0;
        if (integral_) {
            // J is compared before the offset is added: a J far off (a loop from the least whole
            // number) lies outside without overflowing.
            if (j < firstValid() || j > lastValid()) return false;
            k = j + whole_;
        } else {
            k = whole(static_cast<double>(j) + offset_);
            if (k < 0 || k >= static_cast<int64_t>(s_.size())) return false;
        }
        v = s_[static_cast<size_t>(k)];
        return true;
    }
    // With a whole offset, at(j) holds for j from firstValid() to lastValid() and nowhere else.
    bool integral() const { return integral_; }
    int64_t firstValid() const { return -whole_; }
    int64_t lastValid() const { return static_cast<int64_t>(s_.size()) - 1 - whole_; }
    double atValid(int64_t j) const { return s_[static_cast<size_t>(j + whole_)]; }
    // With a whole offset: the series and the offset.
    const double* data() const { return s_.data(); }
    size_t size() const { return s_.size(); }
    int64_t wholeOffset() const { return whole_; }

private:
    std::span<const double> s_;
    double offset_;
    bool integral_ = true;
    int64_t whole_ = 0;
};

// Whole pixel numbers well inside the exact range of doubles, so that a neighbour is one more.
bool plainPixel(double v) {
    return std::fabs(v) < 0x1p52;
}

// The lines j = k + 1, k + 2, ... that lie in one pixel line (a row: `across` holds the rows and
// `along` the columns; a column: the other way round) at `line`, each touching or overlapping the
// pixels low..high of those before; low..high grows by their pixels. Returns the last such line.
int64_t runEnd(const double* along1, const double* across1, const double* along2, const double* across2,
               int64_t k, int64_t n, double line, double& low, double& high) {
    int64_t j = k + 1;
    // First the lines that each start on the pixel where the line before ended (a line through a
    // series): each touches the run, so the run's ends are the least and greatest end pixels.
    while (j < n && across1[j] == line && across2[j] == line && along1[j] == along2[j - 1] &&
           plainPixel(along2[j]))
        ++j;
    if (j > k + 1) {
        double lows[4] = {low, low, low, low}, highs[4] = {high, high, high, high};
        int64_t i = k + 1;
        for (; i + 4 <= j; i += 4)
            for (int lane = 0; lane < 4; ++lane) {
                lows[lane] = std::min(lows[lane], along2[i + lane]);
                highs[lane] = std::max(highs[lane], along2[i + lane]);
            }
        for (; i < j; ++i) {
            lows[0] = std::min(lows[0], along2[i]);
            highs[0] = std::max(highs[0], along2[i]);
        }
        low = std::min(std::min(lows[0], lows[1]), std::min(lows[2], lows[3]));
        high = std::max(std::max(highs[0], highs[1]), std::max(highs[2], highs[3]));
    }
    for (; j < n; ++j) {
        if (across1[j] != line || across2[j] != line) break;
        const double p1 = along1[j], p2 = along2[j];
        if (!plainPixel(p1) || !plainPixel(p2)) break;
        const double from = std::min(p1, p2), to = std::max(p1, p2);
        if (from > high + 1 || to < low - 1) break;
        low = std::min(low, from);
        high = std::max(high, to);
    }
    return j - 1;
}

// Pixel numbers small enough that the lines at them are split into column runs exactly.
bool nearPixel(double v) {
    return std::fabs(v) < 0x1p40;
}

// Runs down pixel columns of one colour, each run joined to the one before where it lies in the
// same column and touches or overlaps it: a line through a series that has several days in a
// pixel column sets one run of that column instead of its lines' pixels one by one.
class ColumnRuns {
public:
    ColumnRuns(LineRaster& raster, int colour) : raster_(raster), colour_(colour) {}
    void add(double column, double low, double high) {
        if (open_ && column == column_ && low <= high_ + 1 && high >= low_ - 1) {
            low_ = std::min(low_, low);
            high_ = std::max(high_, high);
            return;
        }
        flush();
        open_ = true;
        column_ = column;
        low_ = low;
        high_ = high;
    }
    void flush() {
        if (open_) raster_.columnRun(column_, low_, high_, colour_);
        open_ = false;
    }

private:
    LineRaster& raster_;
    int colour_;
    bool open_ = false;
    double column_ = 0, low_ = 0, high_ = 0;
};

// For lines through one series (line j starts where line j - 1 ends) down pixel column `column`
// from line j on: the first line from j that leaves the column or ends on a pixel row too large to
// take exactly, with low..high grown by the rows of those before it. Each such line starts inside
// low..high (on the row the line before ended on), so it joins the run. Four lines at a time.
int64_t connectedColumnEnd(const double* c2, const double* r2, int64_t j, int64_t n, double column,
                           double& low, double& high) {
    double lows[4] = {low, low, low, low}, highs[4] = {high, high, high, high};
    for (; j + 4 <= n; j += 4) {
        bool inside = true;
        for (int lane = 0; lane < 4; ++lane)
            inside &= (c2[j + lane] == column) & nearPixel(r2[j + lane]);
        if (!inside) break;
        for (int lane = 0; lane < 4; ++lane) {
            lows[lane] = std::min(lows[lane], r2[j + lane]);
            highs[lane] = std::max(highs[lane], r2[j + lane]);
        }
    }
    low = std::min(std::min(lows[0], lows[1]), std::min(lows[2], lows[3]));
    high = std::max(std::max(highs[0], highs[1]), std::max(highs[2], highs[3]));
    return j;
}

// The lines k = 0..n-1 from pixel (c1, r1) to pixel (c2, r2), all of one colour. Lines that follow
// each other in one row (a level stretch), each touching or overlapping the pixels of those
// before, set exactly the pixels of one run along the row. A chart of more days than pixel
// columns draws most of its other lines inside one pixel column or between two neighbouring ones.
// Such a line sets a run of rows in each of its columns, so all of them together set, column by
// column, the union of those runs: drawn as runs down the columns, each pixel is set once. Lines
// over more columns are drawn one by one. All pixels have the one colour, so the order in which the
// runs are drawn does not matter. The last line's end in user units (x2, y2) becomes the box's
// current point, as line by line.
void drawPixelLines(LineRaster& raster, const double* c1, const double* r1, const double* c2,
                    const double* r2, const double* x2, const double* y2, int64_t n, int colour) {
    if (n <= 0) return;
    // Lines through one series: each starts on the very point the line before ended on.
    const bool connected = c1 + 1 == c2 && r1 + 1 == r2;
    ColumnRuns runs(raster, colour);
    int64_t k = 0;
    while (k < n) {
        const double a = c1[k], b = r1[k], c = c2[k], d = r2[k];
        if (b == d && k + 1 < n && r1[k + 1] == b && r2[k + 1] == b && plainPixel(a) && plainPixel(b) &&
            plainPixel(c)) {
            // A level stretch (a band, a flat series): the lines after it that join it in its row
            // are one run along the row.
            double low = std::min(a, c), high = std::max(a, c);
            const int64_t last = runEnd(c1, r1, c2, r2, k, n, b, low, high);
            if (last > k) {
                raster.linePixels(low, b, high, b, colour, x2[last], y2[last]);
                k = last + 1;
                continue;
            }
        }
        if (a == c && nearPixel(a) && nearPixel(b) && nearPixel(d)) {
            // A line down one column, and the lines after it in that column that start on or next
            // to the rows of those before (a line through a series, bars from one row): one run.
            double low = std::min(b, d), high = std::max(b, d);
            int64_t j = k + 1;
            if (connected) j = connectedColumnEnd(c2, r2, j, n, a, low, high);
            for (; j < n && c1[j] == a && c2[j] == a && r1[j] >= low - 1 && r1[j] <= high + 1 &&
                   nearPixel(r2[j]);
                 ++j) {
                low = std::min({low, r1[j], r2[j]});
                high = std::max({high, r1[j], r2[j]});
            }
            runs.add(a, low, high);
            k = j;
            continue;
        }
        LineRaster::ColumnSplit split;
        if (LineRaster::splitByColumn(a, b, c, d, split)) {
            runs.add(a, split.firstLow, split.firstHigh);
            if (split.second) runs.add(c, split.secondLow, split.secondHigh);
            ++k;
            continue;
        }
        if (!plainPixel(a) || !plainPixel(b) || !plainPixel(c) || !plainPixel(d) || b != d) {
            raster.linePixels(a, b, c, d, colour, x2[k], y2[k]);
            ++k;
            continue;
        }
        // A level line over several columns: the lines after it that join it in its row.
        double low = std::min(a, c), high = std::max(a, c);
        const int64_t last = runEnd(c1, r1, c2, r2, k, n, b, low, high);
        raster.linePixels(low, b, high, b, colour, x2[last], y2[last]);
        k = last + 1;
    }
    runs.flush();
    raster.endAt(x2[n - 1], y2[n - 1]);
}

// Whether every line k > 0 starts on the very point (the same bits) where line k - 1 ends.
bool startsWherePreviousEnds(const double* x1, const double* y1, const double* x2, const double* y2,
                             int64_t n) {
    uint64_t differ = 0;
    for (int64_t k = 1; k < n; ++k)
        differ |= (std::bit_cast<uint64_t>(x1[k]) ^ std::bit_cast<uint64_t>(x2[k - 1])) |
                  (std::bit_cast<uint64_t>(y1[k]) ^ std::bit_cast<uint64_t>(y2[k - 1]));
    return differ == 0;
}

// The lines J = j0 .. j0 + n - 1 of a painter call, both series with whole offsets and inside the
// range, with their end points' pixels. The second points' pixels stand from index 1 on: a line
// through one series takes its first points' pixels from one place before them.
constexpr int64_t kLineBlock = 512;
struct LineBlock {
    double x1[kLineBlock], y1[kLineBlock], x2[kLineBlock], y2[kLineBlock];
    double c1[kLineBlock], r1[kLineBlock], c2[kLineBlock + 1], r2[kLineBlock + 1];
    const double* firstColumns = c1;
    const double* firstRows = r1;
    const double* secondColumns() const { return c2 + 1; }
    const double* secondRows() const { return r2 + 1; }
};
void placeLines(LineRaster& raster, const PaintMultiLineArgs& a, const ChartScaling& scale,
                const OffsetSeries& first, const OffsetSeries& second, int64_t j0, int64_t n, LineBlock& b) {
    const double multiplier = static_cast<double>(a.RefXMultiplier);
    for (int64_t k = 0; k < n; ++k) {
        const int64_t j = j0 + k;
        const double m = multiplier * static_cast<double>(j);
        b.x1[k] = a.RefFirstXOffset + m;
        b.x2[k] = a.RefSecondXOffset + m;
        b.y1[k] = scale.y(first.atValid(j));
        b.y2[k] = scale.y(second.atValid(j));
    }
    const auto count = static_cast<std::size_t>(n);
    raster.pixelColumns(b.x2, b.c2 + 1, count);
    raster.pixelRows(b.y2, b.r2 + 1, count);
    if (startsWherePreviousEnds(b.x1, b.y1, b.x2, b.y2, n)) {
        // A line through one series: each line starts at the point the line before ended on,
        // whose pixel is known.
        raster.pixelColumns(b.x1, b.c2, 1);
        raster.pixelRows(b.y1, b.r2, 1);
        b.firstColumns = b.c2;
        b.firstRows = b.r2;
    } else {
        // Bars (both points of a line at one x) share their columns.
        if (std::bit_cast<uint64_t>(a.RefFirstXOffset) == std::bit_cast<uint64_t>(a.RefSecondXOffset)) {
            b.firstColumns = b.secondColumns();
        } else {
            raster.pixelColumns(b.x1, b.c1, count);
            b.firstColumns = b.c1;
        }
        raster.pixelRows(b.y1, b.r1, count);
        b.firstRows = b.r1;
    }
}

// Whether the lines J of a painter call run through one series: line J from point J - 1 to point
// J (point t at x = RefSecondXOffset + t with the second series' value at t), so that each starts on
// the very point, to the bit, where the line before ended.
bool throughOneSeries(const PaintMultiLineArgs& a, const OffsetSeries& first, const OffsetSeries& second) {
    const double x = a.RefSecondXOffset;
    return a.RefXMultiplier == 1 && first.data() == second.data() && first.size() == second.size() &&
           first.wholeOffset() + 1 == second.wholeOffset() && std::floor(x) == x && std::fabs(x) < 0x1p40 &&
           a.RefFirstXOffset == x - 1;
}

// The least and greatest of values[0..n-1], four at a time; false when one is not a finite number.
bool finiteExtremesPortable(const double* values, int64_t n, double& least, double& greatest) {
    double lows[4] = {values[0], values[0], values[0], values[0]};
    double highs[4] = {values[0], values[0], values[0], values[0]};
    bool finite = true;
    int64_t i = 0;
    for (; i + 4 <= n; i += 4)
        for (int lane = 0; lane < 4; ++lane) {
            const double v = values[i + lane];
            finite &= v - v == 0;
            lows[lane] = std::min(lows[lane], v);
            highs[lane] = std::max(highs[lane], v);
        }
    for (; i < n; ++i) {
        finite &= values[i] - values[i] == 0;
        lows[0] = std::min(lows[0], values[i]);
        highs[0] = std::max(highs[0], values[i]);
    }
    least = std::min(std::min(lows[0], lows[1]), std::min(lows[2], lows[3]));
    greatest = std::max(std::max(highs[0], highs[1]), std::max(highs[2], highs[3]));
    return finite;
}

// Four lanes of a running search: each lane's least and greatest value and whether all its values
// were numbers. Where they all were, an infinity among them is the lane's least or greatest value,
// so one look at those at the end tells whether all were finite.
struct ExtremesChain {
    __m256d low, high, numbers;
    [[gnu::target("avx2"), gnu::always_inline]] explicit ExtremesChain(__m256d first)
        : low(first), high(first), numbers(numberLanes(first)) {}
    [[gnu::target("avx2"), gnu::always_inline]] static __m256d numberLanes(__m256d v) {
        return _mm256_cmp_pd(v, v, _CMP_ORD_Q);
    }
    [[gnu::target("avx2"), gnu::always_inline]] void take(__m256d v) {
        low = _mm256_min_pd(low, v);
        high = _mm256_max_pd(high, v);
        numbers = _mm256_and_pd(numbers, numberLanes(v));
    }
    [[gnu::target("avx2"), gnu::always_inline]] void join(const ExtremesChain& other) {
        low = _mm256_min_pd(low, other.low);
        high = _mm256_max_pd(high, other.high);
        numbers = _mm256_and_pd(numbers, other.numbers);
    }
    [[gnu::target("avx2"), gnu::always_inline]] bool allFinite() const {
        const __m256d infinity = _mm256_set1_pd(std::numeric_limits<double>::infinity());
        const __m256d bounded =
            _mm256_and_pd(_mm256_cmp_pd(high, infinity, _CMP_LT_OQ),
                          _mm256_cmp_pd(low, _mm256_sub_pd(_mm256_setzero_pd(), infinity), _CMP_GT_OQ));
        return _mm256_movemask_pd(_mm256_and_pd(numbers, bounded)) == 0xf;
    }
};

// The same with the processor's vector instructions, for at least four values: the last four are
// taken where fewer are left (a value seen twice changes no extreme).
[[gnu::target("avx2")]] bool finiteExtremesAvx2(const double* values, int64_t n, double& least,
                                                double& greatest) {
    ExtremesChain chain(_mm256_loadu_pd(values));
    int64_t i = 4;
    if (n >= 16) {
        // A long series (a scale over a whole chart): four chains side by side, so that each step
        // need not wait for the one before. The order in which the values are taken changes no
        // extreme but the sign of a zero, which the scale looks up itself.
        ExtremesChain others[3] = {ExtremesChain(_mm256_loadu_pd(values + 4)),
                                   ExtremesChain(_mm256_loadu_pd(values + 8)),
                                   ExtremesChain(_mm256_loadu_pd(values + 12))};
        for (i = 16; i + 16 <= n; i += 16) {
            chain.take(_mm256_loadu_pd(values + i));
            for (int c = 0; c < 3; ++c)
                others[c].take(_mm256_loadu_pd(values + i + 4 * (c + 1)));
        }
        for (const ExtremesChain& other : others)
            chain.join(other);
    }
    for (; i + 4 <= n; i += 4)
        chain.take(_mm256_loadu_pd(values + i));
    if (i < n) chain.take(_mm256_loadu_pd(values + n - 4));
    if (!chain.allFinite()) return false;
    alignas(32) double lows[4], highs[4];
    _mm256_store_pd(lows, chain.low);
    _mm256_store_pd(highs, chain.high);
    least = std::min(std::min(lows[0], lows[1]), std::min(lows[2], lows[3]));
    greatest = std::max(std::max(highs[0], highs[1]), std::max(highs[2], highs[3]));
    return true;
}

// The same with the processor's widest vectors, for at least eight values: eight at a time, the last
// eight taken where fewer are left. A scale searched over a whole chart takes half the steps of the
// four-wide form; which extreme a zero comes out as is left to the scale, as there.
// GCC 12 warns falsely about the unused lanes its own min and max intrinsics start from.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
[[gnu::target("avx512f")]] bool finiteExtremesAvx512(const double* values, int64_t n, double& least,
                                                     double& greatest) {
    __m512d low = _mm512_loadu_pd(values), high = low;
    __mmask8 numbers = _mm512_cmp_pd_mask(low, low, _CMP_ORD_Q);
    int64_t i = 8;
    if (n >= 32) {
        // Four chains side by side, as the four-wide form keeps them.
        __m512d low1 = _mm512_loadu_pd(values + 8), low2 = _mm512_loadu_pd(values + 16),
                low3 = _mm512_loadu_pd(values + 24);
        __m512d high1 = low1, high2 = low2, high3 = low3;
        __mmask8 numbers1 = _mm512_cmp_pd_mask(low1, low1, _CMP_ORD_Q),
                 numbers2 = _mm512_cmp_pd_mask(low2, low2, _CMP_ORD_Q),
                 numbers3 = _mm512_cmp_pd_mask(low3, low3, _CMP_ORD_Q);
        for (i = 32; i + 32 <= n; i += 32) {
            const __m512d v0 = _mm512_loadu_pd(values + i), v1 = _mm512_loadu_pd(values + i + 8),
                          v2 = _mm512_loadu_pd(values + i + 16), v3 = _mm512_loadu_pd(values + i + 24);
            low = _mm512_min_pd(low, v0);
            high = _mm512_max_pd(high, v0);
            numbers &= _mm512_cmp_pd_mask(v0, v0, _CMP_ORD_Q);
            low1 = _mm512_min_pd(low1, v1);
            high1 = _mm512_max_pd(high1, v1);
            numbers1 &= _mm512_cmp_pd_mask(v1, v1, _CMP_ORD_Q);
            low2 = _mm512_min_pd(low2, v2);
            high2 = _mm512_max_pd(high2, v2);
            numbers2 &= _mm512_cmp_pd_mask(v2, v2, _CMP_ORD_Q);
            low3 = _mm512_min_pd(low3, v3);
            high3 = _mm512_max_pd(high3, v3);
            numbers3 &= _mm512_cmp_pd_mask(v3, v3, _CMP_ORD_Q);
        }
        low = _mm512_min_pd(_mm512_min_pd(low, low1), _mm512_min_pd(low2, low3));
        high = _mm512_max_pd(_mm512_max_pd(high, high1), _mm512_max_pd(high2, high3));
        numbers &= numbers1 & numbers2 & numbers3;
    }
    for (; i + 8 <= n; i += 8) {
        const __m512d v = _mm512_loadu_pd(values + i);
        low = _mm512_min_pd(low, v);
        high = _mm512_max_pd(high, v);
        numbers &= _mm512_cmp_pd_mask(v, v, _CMP_ORD_Q);
    }
    if (i < n) {
        const __m512d v = _mm512_loadu_pd(values + n - 8);
        low = _mm512_min_pd(low, v);
        high = _mm512_max_pd(high, v);
        numbers &= _mm512_cmp_pd_mask(v, v, _CMP_ORD_Q);
    }
    const __m512d infinity = _mm512_set1_pd(std::numeric_limits<double>::infinity());
    const __mmask8 bounded =
        _mm512_cmp_pd_mask(high, infinity, _CMP_LT_OQ) &
        _mm512_cmp_pd_mask(low, _mm512_sub_pd(_mm512_setzero_pd(), infinity), _CMP_GT_OQ);
    if ((numbers & bounded) != 0xff) return false;
    least = _mm512_reduce_min_pd(low);
    greatest = _mm512_reduce_max_pd(high);
    return true;
}
#pragma GCC diagnostic pop

// finiteExtremesAvx2 for the columns k = 0..n-1 of points t..ends[k] (each column starting after the
// one before), in one loop: the same operations column by column, without a call and its stores
// per column. Columns of fewer than four points are left to the portable form.
[[gnu::target("avx2")]] void columnExtremesAvx2(const double* v, int64_t t, const int64_t* ends, int n,
                                                double* lows, double* highs, bool* finite);

// The scale's search, in the form of `version` (read once per line): the AVX-512 form takes eight
// values or more, the AVX2 form four or more.
bool finiteExtremes(const double* values, int64_t n, double& least, double& greatest,
                    series::KernelVersion version) {
    if (n >= 8)
        return series::inVectorForm<&finiteExtremesPortable, &finiteExtremesAvx2, &finiteExtremesAvx512>(
            version, values, n, least, greatest);
    if (n >= 4)
        return series::inVectorForm<&finiteExtremesPortable, &finiteExtremesAvx2>(version, values, n, least,
                                                                                  greatest);
    return finiteExtremesPortable(values, n, least, greatest);
}

void columnExtremesAvx2(const double* v, int64_t t, const int64_t* ends, int n, double* lows, double* highs,
                        bool* finite) {
    for (int k = 0; k < n; ++k) {
        const double* values = v + t;
        const int64_t count = ends[k] - t + 1;
        t = ends[k] + 1;
        if (count < 4) {
            finite[k] = finiteExtremesPortable(values, count, lows[k], highs[k]);
            continue;
        }
        ExtremesChain chain(_mm256_loadu_pd(values));
        int64_t i = 4;
        for (; i + 4 <= count; i += 4)
            chain.take(_mm256_loadu_pd(values + i));
        if (i < count) chain.take(_mm256_loadu_pd(values + count - 4));
        finite[k] = chain.allFinite();
        const __m256d low = chain.low, high = chain.high;
        // std::min(std::min(l0, l1), std::min(l2, l3)): std::min(a, b) is _mm_min_pd(b, a), and the
        // same for the greatest.
        const __m128d lowA = _mm256_castpd256_pd128(low), lowB = _mm256_extractf128_pd(low, 1);
        const __m128d lowPairs = _mm_min_pd(_mm_unpackhi_pd(lowA, lowB), _mm_unpacklo_pd(lowA, lowB));
        lows[k] = _mm_cvtsd_f64(_mm_min_sd(_mm_unpackhi_pd(lowPairs, lowPairs), lowPairs));
        const __m128d highA = _mm256_castpd256_pd128(high), highB = _mm256_extractf128_pd(high, 1);
        const __m128d highPairs = _mm_max_pd(_mm_unpackhi_pd(highA, highB), _mm_unpacklo_pd(highA, highB));
        highs[k] = _mm_cvtsd_f64(_mm_max_sd(_mm_unpackhi_pd(highPairs, highPairs), highPairs));
    }
}

// The least and greatest value of each column k = 0..n-1 of points t..ends[k] (each column starting
// after the one before) and whether all its values are finite numbers, column by column.
void columnExtremesPortable(const double* v, int64_t t, const int64_t* ends, int n, double* lows,
                            double* highs, bool* finite) {
    for (int k = 0; k < n; ++k) {
        finite[k] = finiteExtremesPortable(v + t, ends[k] - t + 1, lows[k], highs[k]);
        t = ends[k] + 1;
    }
}

// The lines J = from..stop through one series (throughOneSeries), straight into the pixels, in one
// pass over the pixel columns. The points of a chart with more days than pixel columns mostly share
// their column with their neighbours; the lines between the points of one column set, together, the
// rows from the least to the greatest of the points' rows, and a point's row only grows or only
// shrinks with its value, so those rows are the rows of the column's least and greatest value: per
// column only they and the column's first and last point are placed, and the points of a column,
// which follow each other, are found from where the next column starts. The lines across columns
// are drawn one by one. Returns the first line it left undrawn (stop + 1 when none): the lines from
// a column with a value that is no finite number or a point too far off for the pixel arithmetic
// on are left to the caller, and all of them where the columns hold few points each.
int64_t paintSeriesColumns(LineRaster& raster, const PaintMultiLineArgs& a, const ChartScaling& scale,
                           const OffsetSeries& second, int64_t from, int64_t stop) {
    // Point t is v[t], t = from - 1 .. stop, at x = x0 + t.
    const double* v = second.data() + second.wholeOffset();
    const int64_t first = from - 1;
    const double x0 = a.RefSecondXOffset;
    const auto xOf = [x0](int64_t t) { return x0 + static_cast<double>(t); };
    {
        const double firstColumn = raster.pixelColumn(xOf(first)), lastColumn = raster.pixelColumn(xOf(stop));
        if (!nearPixel(firstColumn) || !nearPixel(lastColumn)) return from;
        // Worth it only where a column holds many points.
        if (static_cast<double>(stop - first + 1) < 8 * (std::fabs(lastColumn - firstColumn) + 1))
            return from;
    }
    const int colour = a.RefColorNumber;
    ColumnRuns runs(raster, colour);
    const series::KernelVersion version = series::activeKernelVersion();
    // The columns a batch at a time: each column's points begin..end, and the heights of its first
    // and last point and of its least and greatest value, placed together.
    constexpr int kBatch = 256;
    struct Column {
        int64_t begin, end;
        double column;
        bool finite;
    };
    Column columns[kBatch];
    int64_t ends[kBatch];
    double columnOf[kBatch];
    double ys[4 * kBatch], rows[4 * kBatch];
    double lows[kBatch], highs[kBatch];
    bool finite[kBatch];
    // The column and the row of the last point of the column before.
    bool open = false;
    double lastColumn = 0, lastRow = 0;
    int64_t t = first;
    double column = raster.pixelColumn(xOf(t));
    while (t <= stop) {
        const auto n =
            static_cast<int>(raster.columnEnds(x0, t, stop, column, ends, columnOf, kBatch, column));
        series::inVectorForm<&columnExtremesPortable, &columnExtremesAvx2>(version, v, t, ends, n, lows,
                                                                           highs, finite);
        for (int k = 0; k < n; ++k) {
            const int64_t end = ends[k];
            columns[k] = {t, end, columnOf[k], finite[k]};
            double* y = ys + 4 * k;
            y[0] = scale.y(v[t]);
            y[1] = scale.y(v[end]);
            // A column with a value that is no finite number is drawn point by point: its extremes
            // are not read.
            y[2] = finite[k] ? scale.y(lows[k]) : 0;
            y[3] = finite[k] ? scale.y(highs[k]) : 0;
            t = end + 1;
        }
        raster.pixelRows(ys, rows, static_cast<size_t>(4 * n));
        for (int k = 0; k < n; ++k) {
            const Column& c = columns[k];
            const double* r = rows + 4 * k;
            if (!c.finite || !nearPixel(c.column) || !nearPixel(r[2]) || !nearPixel(r[3])) {
                // From the line into this column on, point by point.
                runs.flush();
                return std::max(c.begin, from);
            }
            if (open) {
                // The line from the last point before into this column's first point. Mostly it
                // steps at most one row into the neighbouring column: its two end pixels, as
                // splitByColumn gives them for such a line.
                LineRaster::ColumnSplit split;
                if (std::fabs(c.column - lastColumn) == 1 && std::fabs(r[0] - lastRow) <= 1) {
                    runs.add(lastColumn, lastRow, lastRow);
                    runs.add(c.column, r[0], r[0]);
                } else if (LineRaster::splitByColumn(lastColumn, lastRow, c.column, r[0], split)) {
                    runs.add(lastColumn, split.firstLow, split.firstHigh);
                    if (split.second) runs.add(c.column, split.secondLow, split.secondHigh);
                } else {
                    raster.linePixels(lastColumn, lastRow, c.column, r[0], colour, xOf(c.begin), ys[4 * k]);
                }
            }
            if (c.end > c.begin) runs.add(c.column, std::min(r[2], r[3]), std::max(r[2], r[3]));
            open = true;
            lastColumn = c.column;
            lastRow = r[1];
        }
    }
    runs.flush();
    raster.endAt(xOf(stop), scale.y(v[stop]));
    return stop + 1;
}

// Connected lines of one colour from J = from to `to` in steps of 1, both series with whole offsets,
// straight into the pixels: the points' pixels are placed a block at a time, then the lines drawn
// between them, as the line-by-line loop would draw them. False where that loop fails: at the first
// J whose element lies outside a series, after the lines before it.
bool paintConnectedLines(LineRaster& raster, const PaintMultiLineArgs& a, const ChartScaling& scale,
                         const OffsetSeries& first, const OffsetSeries& second, int64_t from, int64_t to) {
    if (from > to) return true;
    if (from < std::max(first.firstValid(), second.firstValid())) return false;
    const int64_t stop = std::min({to, first.lastValid(), second.lastValid()});
    if (from <= stop && throughOneSeries(a, first, second))
        from = paintSeriesColumns(raster, a, scale, second, from, stop);
    LineBlock b;
    for (int64_t j0 = from; j0 <= stop; j0 += kLineBlock) {
        const int64_t n = std::min(kLineBlock, stop - j0 + 1);
        placeLines(raster, a, scale, first, second, j0, n, b);
        drawPixelLines(raster, b.firstColumns, b.firstRows, b.secondColumns(), b.secondRows(), b.x2, b.y2, n,
                       a.RefColorNumber);
    }
    return stop >= to;
}

// Lines from J = from to `to` in steps of 1, each coloured 12 where its first compared value is
// above its second and 10 elsewhere, every series inside the range with a whole offset: placed a
// block at a time, then drawn a stretch of one colour at a time, as line by line. Returns the last
// line's colour.
int paintComparedLines(LineRaster& raster, const PaintMultiLineArgs& a, const ChartScaling& scale,
                       const OffsetSeries& first, const OffsetSeries& second, const OffsetSeries& compareA,
                       const OffsetSeries& compareB, int64_t from, int64_t to) {
    LineBlock b;
    int colours[kLineBlock];
    int colour = a.RefColorNumber;
    for (int64_t j0 = from; j0 <= to; j0 += kLineBlock) {
        const int64_t n = std::min(kLineBlock, to - j0 + 1);
        for (int64_t k = 0; k < n; ++k)
            colours[k] = compareA.atValid(j0 + k) > compareB.atValid(j0 + k) ? 12 : 10;
        placeLines(raster, a, scale, first, second, j0, n, b);
        for (int64_t k = 0; k < n;) {
            int64_t end = k + 1;
            while (end < n && colours[end] == colours[k])
                ++end;
            drawPixelLines(raster, b.firstColumns + k, b.firstRows + k, b.secondColumns() + k,
                           b.secondRows() + k, b.x2 + k, b.y2 + k, end - k, colours[k]);
            k = end;
        }
        colour = colours[n - 1];
    }
    return colour;
}

// What a series-mode call draws, as the call's arguments and series decide it.
struct SeriesForm {
    int64_t step = 1;
    bool compare = false, asBox = false, drawsNothing = false;
    // Connected lines of one colour, or compared lines, in steps of 1 with every element inside its
    // series: drawn a block at a time where the screen takes lines straight into its pixels.
    bool connected = false, comparedInRange = false;
};

SeriesForm seriesForm(const PaintMultiLineArgs& a, int64_t step, const OffsetSeries& first,
                      const OffsetSeries& second, const OffsetSeries& compareA, const OffsetSeries& compareB,
                      int64_t from, int64_t to) {
    SeriesForm f;
    f.step = step;
    f.compare = a.RefCompareColorOnOff == -1;
    f.asBox = a.RefBoxOnOff == -1;
    f.drawsNothing = a.RefBoxOnOff != 0 && a.RefBoxOnOff != -1;
    f.connected =
        step == 1 && !f.compare && !f.asBox && !f.drawsNothing && first.integral() && second.integral();
    f.comparedInRange =
        step == 1 && f.compare && !f.asBox && !f.drawsNothing && from <= to && first.integral() &&
        second.integral() && compareA.integral() && compareB.integral() &&
        from >= std::max({first.firstValid(), second.firstValid(), compareA.firstValid(),
                          compareB.firstValid()}) &&
        to <= std::min({first.lastValid(), second.lastValid(), compareA.lastValid(), compareB.lastValid()});
    return f;
}

// The lines (or box outlines) J = from, from + step, .. up to `to` of a series-mode call that draws,
// on `raster`. Not ok at the first J whose element lies outside a series, after the lines before it;
// RefColorNumber is the colour of the last J reached.
PaintMultiLineResult drawSeriesMode(LineRaster& raster, const PaintMultiLineArgs& a,
                                    const ChartScaling& scale, const OffsetSeries& first,
                                    const OffsetSeries& second, const OffsetSeries& compareA,
                                    const OffsetSeries& compareB, int64_t from, int64_t to,
                                    const SeriesForm& f) {
    PaintMultiLineResult result;
    result.RefColorNumber = a.RefColorNumber;
    if (raster.direct() && f.connected) {
        result.ok = paintConnectedLines(raster, a, scale, first, second, from, to);
        return result;
    }
    if (raster.direct() && f.comparedInRange) {
        result.RefColorNumber =
            paintComparedLines(raster, a, scale, first, second, compareA, compareB, from, to);
        return result;
    }
    const int64_t step = f.step;
    int colour = a.RefColorNumber;
    for (int64_t j = from; step > 0 ? j <= to : j >= to; j += step) {
        if (f.compare) {
            double va = 0, vb = 0;
            if (!compareA.at(j, va) || !compareB.at(j, vb)) {
                result.ok = false;
                return result;
            }
            colour = va > vb ? 12 : 10;
            result.RefColorNumber = colour;
        }
        double v1 = 0, v2 = 0;
        if (!first.at(j, v1) || !second.at(j, v2)) {
            result.ok = false;
            return result;
        }
        const double m = static_cast<double>(a.RefXMultiplier) * static_cast<double>(j);
        const double x1 = a.RefFirstXOffset + m;
        const double x2 = a.RefSecondXOffset + m;
        if (f.asBox)
            raster.box(x1, scale.y(v1), x2, scale.y(v2), colour);
        else
            raster.line(x1, scale.y(v1), x2, scale.y(v2), colour);
    }
    return result;
}

// Lines (or box outlines) of a series-mode call held back on the screen until it is next read
// (PictureBox::drawLater), with copies of the elements of their series they read: the series
// (first, second, and for compared lines the two compared ones), all with whole offsets and every
// element the call reads inside its series. Each series is copied once, over the elements every use
// of it reads; a copy starts one element early, where the column painter starts a point before the
// first line.
struct HeldLines {
    static constexpr int kMostSeries = 4;
    ChartScaling scale;
    double firstXOffset = 0, secondXOffset = 0;
    int64_t from = 0, to = 0, step = 1;
    int multiplier = 1, colour = 0;
    int boxSwitch = 0, compareSwitch = 0;
    int series = 0; // 2, or 4 for compared lines
    // Per series: its copy and its offset into that copy; per copy: where it stands in the values
    // and its length.
    // Only the first `series` (and their copies) are set: a screen holds hundreds of these per file,
    // most of them wiped unseen.
    // NOLINTBEGIN(cppcoreguidelines-pro-type-member-init)
    uint8_t copyOf[kMostSeries];
    int64_t offsetInCopy[kMostSeries];
    uint32_t copyAt[kMostSeries], copySize[kMostSeries];
    // NOLINTEND(cppcoreguidelines-pro-type-member-init)

    OffsetSeries of(int k, std::span<const double> values) const {
        if (k >= series) return OffsetSeries({}, 0);
        const int c = copyOf[k];
        return OffsetSeries(values.subspan(copyAt[c], copySize[c]), static_cast<double>(offsetInCopy[k]));
    }
    PaintMultiLineArgs args() const {
        PaintMultiLineArgs a; // only what the line painters read
        a.RefFirstXOffset = firstXOffset;
        a.RefSecondXOffset = secondXOffset;
        a.RefXMultiplier = multiplier;
        a.RefColorNumber = colour;
        a.RefBoxOnOff = boxSwitch;
        a.RefCompareColorOnOff = compareSwitch;
        return a;
    }
};

void drawHeldLines(PictureBox& box, const HeldLines& h, std::span<double> values) {
    LineRaster raster(box);
    const PaintMultiLineArgs a = h.args();
    const OffsetSeries first = h.of(0, values), second = h.of(1, values), compareA = h.of(2, values),
                       compareB = h.of(3, values);
    drawSeriesMode(raster, a, h.scale, first, second, compareA, compareB, h.from, h.to,
                   seriesForm(a, h.step, first, second, compareA, compareB, h.from, h.to));
}

// Holds the lines J = from, from + step, .. up to `to` of a series-mode call that draws; `low` and
// `high` are the least and the greatest J drawn, `last` the last, and every element they read lies
// inside its series (first, second, and the compared ones where the call compares; whole offsets).
// False where the screen cannot hold them.
bool holdLines(PictureBox& screen, const PaintMultiLineArgs& a, const ChartScaling& scale,
               std::span<const OffsetSeries* const> series, int64_t from, int64_t to, int64_t step,
               int64_t low, int64_t high, int64_t last) {
    HeldLines h;
    h.scale = scale;
    h.firstXOffset = a.RefFirstXOffset;
    h.secondXOffset = a.RefSecondXOffset;
    h.from = from;
    h.to = to;
    h.step = step;
    h.multiplier = a.RefXMultiplier;
    h.colour = a.RefColorNumber;
    h.boxSwitch = a.RefBoxOnOff;
    h.compareSwitch = a.RefCompareColorOnOff;
    h.series = static_cast<int>(series.size());
    // The copies: one per distinct series, from the least element any use reads to the greatest.
    const double* copyData[HeldLines::kMostSeries];
    int64_t copyLow[HeldLines::kMostSeries], copyHigh[HeldLines::kMostSeries];
    int copies = 0;
    for (int k = 0; k < h.series; ++k) {
        const OffsetSeries& s = *series[static_cast<size_t>(k)];
        const int64_t first = std::max<int64_t>(0, low + s.wholeOffset() - 1), end = high + s.wholeOffset();
        int c = 0;
        while (c < copies && copyData[c] != s.data())
            ++c;
        if (c == copies) {
            copyData[copies++] = s.data();
            copyLow[c] = first;
            copyHigh[c] = end;
        }
        copyLow[c] = std::min(copyLow[c], first);
        copyHigh[c] = std::max(copyHigh[c], end);
        h.copyOf[k] = static_cast<uint8_t>(c);
    }
    std::size_t total = 0;
    for (int c = 0; c < copies; ++c) {
        if (copyHigh[c] - copyLow[c] + 1 > static_cast<int64_t>(UINT32_MAX)) return false;
        h.copyAt[c] = static_cast<uint32_t>(total);
        h.copySize[c] = static_cast<uint32_t>(copyHigh[c] - copyLow[c] + 1);
        total += h.copySize[c];
    }
    if (total > UINT32_MAX) return false;
    for (int k = 0; k < h.series; ++k)
        h.offsetInCopy[k] = series[static_cast<size_t>(k)]->wholeOffset() - copyLow[h.copyOf[k]];
    const OffsetSeries& second = *series[1];
    const QPointF end(a.RefSecondXOffset + static_cast<double>(a.RefXMultiplier) * static_cast<double>(last),
                      scale.y(second.atValid(last)));
    return screen.drawLater(
        &drawHeldLines, h, total,
        [&](std::span<double> values) {
            for (int c = 0; c < copies; ++c)
                std::copy(copyData[c] + copyLow[c], copyData[c] + copyHigh[c] + 1,
                          values.begin() + h.copyAt[c]);
        },
        end);
}

} // namespace

PaintMultiLineArgs closesScaleArgs(QuintaroAnalysis& mf, double scaleWidth) {
    PaintMultiLineArgs a;
    a.RefScreen = &mf.ScreenMain;
    a.RefScaleWidth = scaleWidth;
    a.RefScaleArray = mf.CloseK;
    a.RefTopEdgeFreeSpace = mf.TOPedgeFREEspace;
    a.RefLowEdgeFreeSpace = mf.LOWedgeFREEspace;
    a.RefScaleFrom = 1;
    a.RefScaleTo = mf.PeriodenCounter;
    return a;
}

int periodsHeld(const QuintaroAnalysis& mf) {
    const double n = std::min(mf.PeriodenCounter, static_cast<double>(mf.CloseK.size() - 1));
    return n >= 1 ? static_cast<int>(n) : 0;
}

PeriodRange periodRange(double from, double to, size_t size) {
    PeriodRange r;
    if (!(from <= to)) return r;
    r.first = std::max<int64_t>(whole(from), 0);
    r.last = std::min<int64_t>(vb::toWhole(std::floor(to)), static_cast<int64_t>(size) - 1);
    return r;
}

double ChartScaling::scaleWidth(double periods, double rightEdgeFreeSpace, double spacing) {
    return (periods + periods / 100 * rightEdgeFreeSpace) * spacing;
}

ChartScaling ChartScaling::fromExtremes(double max, double min, double topFreeSpace, double lowFreeSpace) {
    ChartScaling s;
    s.Top = top(max, topFreeSpace);
    s.Bottom = bottom(min, lowFreeSpace);
    s.H = s.Top - s.Bottom;
    return s;
}

bool paintScale(const PaintMultiLineArgs& a, ChartScaling& scale) {
    double max = 0;
    double min = 0;
    if (a.RefAutoScaleOnOff == -1) {
        const int64_t from = whole(a.RefScaleFrom);
        const int64_t to = whole(a.RefScaleTo);
        if (from <= to && (from < 0 || to >= static_cast<int64_t>(a.RefScaleArray.size()))) return false;
        int index = 0;
        const int f = static_cast<int>(std::clamp<int64_t>(from, 0, INT32_MAX));
        const int t = static_cast<int>(std::clamp<int64_t>(to, -1, INT32_MAX));
        // One pass for both extremes. The searches pass over values that are no numbers: those
        // leave it to them. Of equal extremes the searches keep the first, which only +0 and -0 can
        // tell apart: an extreme of 0 is the range's first zero.
        const double* values = a.RefScaleArray.data();
        double least = 0, greatest = 0;
        if (f <= t && finiteExtremes(values + f, t - f + 1, least, greatest, series::activeKernelVersion())) {
            if (least == 0 || greatest == 0) {
                const double zero = *std::find(values + f, values + t + 1, 0.0);
                if (least == 0) least = zero;
                if (greatest == 0) greatest = zero;
            }
            max = greatest > series::kHighestSearchStart ? greatest : series::kHighestSearchStart;
            min = least < series::kLowestSearchStart ? least : series::kLowestSearchStart;
        } else {
            series::highestLowestValueSearch(max, index, f, t, a.RefScaleArray, -1);
            series::highestLowestValueSearch(min, index, f, t, a.RefScaleArray, 0);
        }
    }
    scale = ChartScaling::fromExtremes(max, min, a.RefTopEdgeFreeSpace, a.RefLowEdgeFreeSpace);
    return true;
}

namespace {
std::atomic<bool> gScaleSharing{true};
} // namespace

bool SharedPaintScale::allowSharing(bool allowed) {
    return gScaleSharing.exchange(allowed);
}

bool SharedPaintScale::sameArguments(const PaintMultiLineArgs& a) const {
    const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    return a.RefScaleArray.data() == data_ && a.RefScaleArray.size() == size_ &&
           bits(a.RefScaleFrom) == from_ && bits(a.RefScaleTo) == to_ &&
           bits(a.RefTopEdgeFreeSpace) == top_ && bits(a.RefLowEdgeFreeSpace) == low_ &&
           a.RefAutoScaleOnOff == autoScale_;
}

bool SharedPaintScale::find(const PaintMultiLineArgs& a, ChartScaling& scale) {
    if (!held_ || !sameArguments(a)) {
        valid_ = paintScale(a, scale_);
        held_ = true;
        data_ = a.RefScaleArray.data();
        size_ = a.RefScaleArray.size();
        from_ = std::bit_cast<uint64_t>(a.RefScaleFrom);
        to_ = std::bit_cast<uint64_t>(a.RefScaleTo);
        top_ = std::bit_cast<uint64_t>(a.RefTopEdgeFreeSpace);
        low_ = std::bit_cast<uint64_t>(a.RefLowEdgeFreeSpace);
        autoScale_ = a.RefAutoScaleOnOff;
    }
    // A scale the search refused leaves `scale` as it was, as paintScale does.
    if (valid_) scale = scale_;
    return valid_;
}

void reportChartError(QuintaroAnalysis& mf, const QString& procedure) {
    // The same drawing fails the same way at every run: its line is kept, not made anew.
    mf.FileOpenForAppend(mf.ErrorFileName, keptText(mf, u"Error in Sub '", procedure, u"' with File : ",
                                                    mf.CurrentPriceFilePath));
    mf.beep();
}

void reportPaintMultiLineError(QuintaroAnalysis& mf) {
    reportChartError(mf, QStringLiteral("PaintMultiLine"));
}

PaintMultiLineResult PaintMultiLine(QuintaroAnalysis& mf, const PaintMultiLineArgs& a,
                                    SharedPaintScale* shared) {
    if (!gScaleSharing.load(std::memory_order_relaxed)) shared = nullptr;
    PaintMultiLineResult result;
    result.RefColorNumber = a.RefColorNumber;
    const auto fail = [&] {
        result.ok = false;
        if (shared) shared->forget();
        reportPaintMultiLineError(mf);
        return result;
    };
    if (!a.RefScreen) return fail();
    PictureBox& screen = *a.RefScreen;

    ChartScaling scale;
    if (!(shared ? shared->find(a, scale) : paintScale(a, scale))) return fail();
    if (!screen.setScaleHeight(scale.H)) return fail();
    if (!screen.setScaleWidth(a.RefScaleWidth)) return fail();

    const bool asBox = a.RefBoxOnOff == -1;
    const bool drawsNothing = a.RefBoxOnOff != 0 && a.RefBoxOnOff != -1;
    const auto colourValid = [](int c) { return c >= 0 && c <= 15; };

    if (a.RefLevelLineOnOff == -1) {
        if (drawsNothing) return result;
        if (!colourValid(a.RefColorNumber)) return fail();
        const double x1 = a.RefFirstXOffset + a.RefXMultiplier * a.RefDrawFrom;
        const double x2 = a.RefSecondXOffset + a.RefXMultiplier * a.RefDrawTo;
        const double y1 = scale.y(a.RefFirstSeries.level);
        const double y2 = scale.y(a.RefSecondSeries.level);
        if (asBox)
            screen.box(x1, y1, x2, y2, a.RefColorNumber);
        else
            screen.line(x1, y1, x2, y2, a.RefColorNumber);
        return result;
    }
    if (a.RefLevelLineOnOff != 0) return result;

    // Series mode. The loop counter and the x products are 64-bit, so charts of any length draw
    // to their end; a step that rounds to 0 would never end and is refused.
    const int64_t step = whole(a.RefDrawStep);
    if (step == 0) return fail();
    const int64_t from = whole(a.RefDrawFrom);
    const int64_t to = whole(a.RefDrawTo);
    const bool compare = a.RefCompareColorOnOff == -1;
    // Without comparison and with an unknown box switch no J does anything.
    if (drawsNothing && !compare) return result;
    if (!compare && !drawsNothing && !colourValid(a.RefColorNumber)) return fail();

    // No J to draw: nothing is done (and the pictures held back stay held).
    if (step > 0 ? from > to : from < to) return result;

    const OffsetSeries first(a.RefFirstSeries.series, a.RefFirstOffset);
    const OffsetSeries second(a.RefSecondSeries.series, a.RefSecondOffset);
    const OffsetSeries compareA(a.RefCompareSeriesA, a.RefFirstOffset);
    const OffsetSeries compareB(a.RefCompareSeriesB, a.RefSecondOffset);
    if (drawsNothing) {
        // Only the colours are chosen: nothing reaches the screen.
        for (int64_t j = from; step > 0 ? j <= to : j >= to; j += step) {
            double va = 0, vb = 0;
            if (!compareA.at(j, va) || !compareB.at(j, vb)) return fail();
            result.RefColorNumber = va > vb ? 12 : 10;
        }
        return result;
    }

    // Held back where every element the call reads lies inside its series: nothing can fail later.
    // A drawing that the screen does not take straight into its pixels (a wide or dotted pen, the
    // invert mode) is held too, and done with the pen it was placed with.
    const int64_t kFar = int64_t{1} << 62;
    if (from > -kFar && from < kFar && to > -kFar && to < kFar) {
        const int64_t last = from + (to - from) / step * step;
        const int64_t low = std::min(from, last), high = std::max(from, last);
        const auto inside = [&](const OffsetSeries& s) {
            return s.integral() && low >= s.firstValid() && high <= s.lastValid();
        };
        if (inside(first) && inside(second) && (!compare || (inside(compareA) && inside(compareB)))) {
            const OffsetSeries* const all[] = {&first, &second, &compareA, &compareB};
            if (holdLines(screen, a, scale, std::span<const OffsetSeries* const>(all, compare ? 4 : 2), from,
                          to, step, low, high, last)) {
                if (compare)
                    result.RefColorNumber = compareA.atValid(last) > compareB.atValid(last) ? 12 : 10;
                return result;
            }
        }
    }
    LineRaster raster(screen);
    const PaintMultiLineResult drawn =
        drawSeriesMode(raster, a, scale, first, second, compareA, compareB, from, to,
                       seriesForm(a, step, first, second, compareA, compareB, from, to));
    result.RefColorNumber = drawn.RefColorNumber;
    if (!drawn.ok) return fail();
    return result;
}

namespace {

// The scale's labels as formatNumber gives them, kept: a run over the same prices labels the same
// values as the run before.
struct PriceScaleLabels {
    struct Label {
        double value;
        QString format, text;
    };
    std::vector<Label> made;
    const QString& of(double value, const QString& format) {
        for (const Label& l : made)
            if (l.value == value && l.format == format) return l.text;
        constexpr size_t kMostKept = 512;
        if (made.size() >= kMostKept) made.clear();
        made.push_back({value, format, vb::formatNumber(value, format)});
        return made.back().text;
    }
};

} // namespace

void PrintYPriceScale(QuintaroAnalysis& mf, PictureBox& RefScreen, double /*unused*/, int RefScaleOnOff,
                      std::span<const double> RefScaleSeries, const QString& RefScaleFormat) {
    if (RefScaleOnOff == 0) return;
    double max = -999999999;
    double min = 999999999;
    const int64_t last =
        std::min<int64_t>(whole(mf.PeriodenCounter), static_cast<int64_t>(RefScaleSeries.size()) - 1);
    for (int64_t i = 1; i <= last; ++i) {
        const double v = RefScaleSeries[static_cast<size_t>(i)];
        if (v > max) max = v;
        if (v < min) min = v;
    }
    const double top = ChartScaling::top(max, mf.TOPedgeFREEspace);
    const double bottom = ChartScaling::bottom(min, mf.LOWedgeFREEspace);

    const PictureBox::ScaleMode keptMode = RefScreen.scaleMode();
    const int keptColour = RefScreen.foreColor();
    RefScreen.setForeColor(3);
    RefScreen.setScaleMode(PictureBox::ScaleMode::Characters);
    const double rows = RefScreen.scaleHeight();
    const double columns = RefScreen.scaleWidth();
    const double step = (top - bottom) / rows;
    // One label per text row; a scale without height has one value and gets one label.
    const int64_t most = static_cast<int64_t>(rows) + 2;
    PriceScaleLabels& labels = mf.workspace().part<PriceScaleLabels>();
    int64_t r = 0;
    for (double v = bottom; r < most && (step > 0 ? v <= top : step < 0 ? v >= top : r == 0); v += step) {
        const QString label = labels.of(v, RefScaleFormat);
        RefScreen.setCurrentY(rows - static_cast<double>(r));
        RefScreen.setCurrentX(columns - RefScreen.textWidth(label));
        RefScreen.print(label);
        ++r;
        if (!(std::isfinite(step) && std::isfinite(v))) break;
    }
    RefScreen.setScaleMode(keptMode);
    RefScreen.setForeColor(keptColour);
}

void ZeichnungsAbstandEinstellen(QuintaroAnalysis& mf) {
    mf.ZeichnungsAbstand = 1;
    if (mf.ChandleStick == 1) mf.ZeichnungsAbstand = 5;
    if (mf.TovrinschePolygone == 1) mf.ZeichnungsAbstand = 4;
}

void PaintPercentFrameLine(PictureBox& screen, double scaleHeight, double scaleWidth, double x1, double p1,
                           double x2, double p2, int colorNumber) {
    screen.setScaleHeight(scaleHeight);
    screen.setScaleWidth(scaleWidth);
    screen.line(x1, 100 - p1, x2, 100 - p2, colorNumber);
}
