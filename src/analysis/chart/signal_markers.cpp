#include "analysis/chart/signal_markers.h"
#include "analysis/chart/line_raster.h"
#include "analysis/chart/series_painter.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include "analysis/run/vector_forms.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <immintrin.h>
#include <memory>
#include <optional>
#include <vector>

using mainframe::SignalArray;
using mainframe::SignalArrays;

namespace {

// Bars From..To as indexes every array involved holds.
struct BarRange {
    int from = 1;
    int to = 0;
};
BarRange barRange(double from, double to, size_t size) {
    BarRange r;
    const double f = std::max(std::ceil(from), 0.0);
    const double t = std::min(std::floor(to), static_cast<double>(size) - 1);
    if (!(f <= t)) return r;
    r.from = static_cast<int>(f);
    r.to = static_cast<int>(t);
    return r;
}

// The code an element holds when its text is `text`; Empty when the array never holds that text.
template <class Text> SignalArray::Code codeOf(const SignalArray& a, Text text) {
    if (!text.isEmpty() && a.firstText() == text) return SignalArray::First;
    if (!text.isEmpty() && !a.secondText().isEmpty() && a.secondText() == text) return SignalArray::Second;
    return SignalArray::Empty;
}

// The places of the points a marker or step-line drawing sets, kept from call to call.
struct PointScratch {
    std::vector<double> xs, columns, ys, rows;
    std::vector<int> glyphs;
};

// The scale of a kind's markers (its price array over bars 1..PeriodenCounter), found when its first
// marker is drawn; the kinds placed on the same prices share it.
struct MarkerScale {
    bool found = false;
    bool valid = false;
    ChartScaling scale;
};

// The levels of a kind's glyphs: the level arrays a painter call gives, or, as the level pass would
// fill them, the kind's factors of its price.
struct MarkerLevels {
    std::span<const double> nearLevel, farLevel;
    std::span<const double> price;
    double nearFactor = 0, farFactor = 0;

    static MarkerLevels of(std::span<const double> nearLevel, std::span<const double> farLevel) {
        return {nearLevel, farLevel, {}, 0, 0};
    }
    static MarkerLevels ofPrice(std::span<const double> price, double nearFactor, double farFactor) {
        return {{}, {}, price, nearFactor, farFactor};
    }
    // The bars it holds (the level pass's arrays are as long as the price arrays are made).
    size_t size() const {
        return price.empty() ? std::min(nearLevel.size(), farLevel.size())
                             : std::min(price.size(), static_cast<size_t>(mainframe::kPriceArraySize));
    }
    double nearAt(int i) const {
        return price.empty() ? nearLevel[static_cast<size_t>(i)] : nearFactor * price[static_cast<size_t>(i)];
    }
    double farAt(int i) const {
        return price.empty() ? farLevel[static_cast<size_t>(i)] : farFactor * price[static_cast<size_t>(i)];
    }
};

// The glyphs at the bars `days` (rising), straight into the pixels. A glyph has five distinct
// points' coordinates (the columns of bars i - 1, i and i + 1, the rows of its two levels) for its
// two or three lines; they are placed all at once, each exactly as a line places it, and the lines
// drawn between them in the order drawMarkerGlyph draws them. placeGlyphs writes the x of the three
// bars (3 per glyph) and the y of the two levels (2 per glyph); drawPlacedGlyphs places and draws
// them, with room for the pixels in `columns` and `rows`.
void placeGlyphs(const ChartScaling& scale, std::span<const int> days, const MarkerLevels& levels,
                 std::span<double> xs, std::span<double> ys) {
    for (size_t k = 0; k < days.size(); ++k) {
        const int i = days[k];
        xs[3 * k] = i - 1;
        xs[3 * k + 1] = i;
        xs[3 * k + 2] = i + 1;
        ys[2 * k] = scale.y(levels.farAt(i));
        ys[2 * k + 1] = scale.y(levels.nearAt(i));
    }
}

void drawPlacedGlyphs(LineRaster& raster, std::span<const double> xs, std::span<const double> ys,
                      std::span<double> columns, std::span<double> rows, MarkerGlyph glyph, int colour) {
    const size_t n = ys.size() / 2;
    raster.pixelColumns(xs.data(), columns.data(), 3 * n);
    raster.pixelRows(ys.data(), rows.data(), 2 * n);
    for (size_t k = 0; k < n; ++k) {
        const double left = columns[3 * k], middle = columns[3 * k + 1], right = columns[3 * k + 2];
        const double farRow = rows[2 * k], nearRow = rows[2 * k + 1];
        const double f = ys[2 * k], near = ys[2 * k + 1];
        if (left == middle && middle == right && std::isfinite(farRow) && std::isfinite(nearRow)) {
            // All three bars in one pixel column (a chart of more days than columns): every line
            // of the glyph runs down that column between its two rows, so together they are that
            // one run.
            raster.columnRun(middle, std::min(farRow, nearRow), std::max(farRow, nearRow), colour);
            raster.endAt(xs[3 * k + 1], near);
            continue;
        }
        raster.linePixels(left, farRow, right, farRow, colour, xs[3 * k + 2], f);
        if (glyph == MarkerGlyph::Triangle) {
            raster.linePixels(left, farRow, middle, nearRow, colour, xs[3 * k + 1], near);
            raster.linePixels(right, farRow, middle, nearRow, colour, xs[3 * k + 1], near);
        } else {
            raster.linePixels(middle, farRow, middle, nearRow, colour, xs[3 * k + 1], near);
        }
    }
}

// Held glyphs: their values are each glyph's bar and its far and near level (3 per glyph); their
// places are found when they are drawn. Most are wiped unseen by the next clear, so holding one costs
// no more than copying what it needs.
struct HeldGlyphs {
    std::size_t count = 0;
    MarkerGlyph glyph = MarkerGlyph::Triangle;
    int colour = 0;
    ChartScaling scale;
};

void drawHeldGlyphs(PictureBox& box, const HeldGlyphs& h, std::span<double> values) {
    // The places of the glyphs drawn, kept from drawing to drawing on this thread.
    thread_local PointScratch scratch;
    const std::size_t nx = 3 * h.count, ny = 2 * h.count;
    scratch.xs.resize(nx);
    scratch.columns.resize(nx);
    scratch.ys.resize(ny);
    scratch.rows.resize(ny);
    for (std::size_t k = 0; k < h.count; ++k) {
        const double i = values[3 * k];
        scratch.xs[3 * k] = i - 1;
        scratch.xs[3 * k + 1] = i;
        scratch.xs[3 * k + 2] = i + 1;
        scratch.ys[2 * k] = h.scale.y(values[3 * k + 1]);
        scratch.ys[2 * k + 1] = h.scale.y(values[3 * k + 2]);
    }
    LineRaster raster(box);
    drawPlacedGlyphs(raster, scratch.xs, scratch.ys, scratch.columns, scratch.rows, h.glyph, h.colour);
}

// The glyphs at the bars `days`, held back on the screen until it is next read; drawn at once where
// the screen cannot hold them. The screen draws its lines straight into its pixels.
void drawGlyphs(PictureBox& screen, const ChartScaling& scale, std::span<const int> days,
                const MarkerLevels& levels, const SignalMarkerKind& kind, PointScratch& scratch) {
    const size_t n = days.size();
    const size_t nx = 3 * n, ny = 2 * n;
    // The last glyph's last line ends at its bar, on its near level.
    const int lastDay = days[n - 1];
    const QPointF end(lastDay, scale.y(levels.nearAt(lastDay)));
    const HeldGlyphs h{n, kind.glyph, kind.colour, scale};
    const bool held = screen.drawLater(
        &drawHeldGlyphs, h, 3 * n,
        [&](std::span<double> values) {
            for (size_t k = 0; k < n; ++k) {
                const int i = days[k];
                values[3 * k] = i;
                values[3 * k + 1] = levels.farAt(i);
                values[3 * k + 2] = levels.nearAt(i);
            }
        },
        end);
    if (held) return;
    scratch.xs.resize(nx);
    scratch.columns.resize(nx);
    scratch.ys.resize(ny);
    scratch.rows.resize(ny);
    placeGlyphs(scale, days, levels, scratch.xs, scratch.ys);
    LineRaster raster(screen);
    drawPlacedGlyphs(raster, scratch.xs, scratch.ys, scratch.columns, scratch.rows, kind.glyph, kind.colour);
}

// The days from..stop - 1 whose code is `code` (not Empty), in order, written to days[0..] (room for
// stop - from + kMarkedDaysSlack); returns how many. Eight codes at a time.
constexpr int kMarkedDaysSlack = 8;

int markedDaysPortable(const uint8_t* codes, int from, int stop, SignalArray::Code code, int* days) {
    int n = 0;
    int i = from;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101ULL, kLow7 = 0x7f7f7f7f7f7f7f7fULL,
                           kHigh = 0x8080808080808080ULL;
        const uint64_t spread = kOnes * code;
        for (; i + 8 <= stop; i += 8) {
            uint64_t word;
            std::memcpy(&word, codes + i, sizeof word);
            if (word == 0) continue;
            const uint64_t x = word ^ spread; // a zero byte where the code is `code`
            for (uint64_t match = ~(((x & kLow7) + kLow7) | x) & kHigh; match != 0; match &= match - 1)
                days[n++] = i + std::countr_zero(match) / 8;
        }
    }
    for (; i < stop; ++i) {
        days[n] = i;
        n += codes[i] == code;
    }
    return n;
}

// The places of the set bits of every byte value, packed a byte each (unused places 0): the marked
// days of eight codes are stored at once, without a branch per mark, as marks fall at random.
struct BitPlaces {
    uint64_t of[256];
    constexpr BitPlaces() : of() {
        for (int m = 0; m < 256; ++m) {
            uint64_t packed = 0;
            int k = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (m & (1 << bit)) packed |= static_cast<uint64_t>(bit) << (8 * k++);
            of[m] = packed;
        }
    }
};
constexpr BitPlaces kBitPlaces;

[[gnu::target("avx2")]] int markedDaysAvx2(const uint8_t* codes, int from, int stop, SignalArray::Code code,
                                           int* days) {
    const __m256i wanted = _mm256_set1_epi8(static_cast<char>(code));
    int n = 0;
    int i = from;
    for (; i + 32 <= stop; i += 32) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(codes + i));
        const auto mask = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(c, wanted)));
        if (mask == 0) continue;
        for (int group = 0; group < 4; ++group) {
            const uint32_t m = (mask >> (8 * group)) & 0xffu;
            const __m256i places =
                _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(kBitPlaces.of[m])));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(days + n),
                                _mm256_add_epi32(places, _mm256_set1_epi32(i + 8 * group)));
            n += std::popcount(m);
        }
    }
    return n + markedDaysPortable(codes, i, stop, code, days + n);
}

int markedDays(const uint8_t* codes, int from, int stop, SignalArray::Code code, int* days,
               series::KernelVersion version) {
    return series::inVectorForm<&markedDaysPortable, &markedDaysAvx2>(version, codes, from, stop, code, days);
}

// The kind's glyph at every marked bar. Every line is a level line of the series painter on one
// scale (the price array's over bars 1..PeriodenCounter), so the scale is found once per kind; a
// scale the painter refuses is reported once per line, as each line's own call would. `code`: the
// code of the kind's text in `marks` (codeOf).
void drawMarkers(QuintaroAnalysis& mf, PictureBox& screen, double fromBar, double toBar,
                 const SignalArray& marks, SignalArray::Code code, const MarkerLevels& levels,
                 const SignalMarkerKind& kind, MarkerScale& known, PointScratch& scratch) {
    if (code == SignalArray::Empty) return;
    const size_t size = std::min(static_cast<size_t>(marks.size()), levels.size());
    const BarRange bars = barRange(fromBar, toBar, size);
    const uint8_t* codes = marks.data();

    const double scaleWidth = ChartScaling::scaleWidth(mf.PeriodenCounter, mf.RightEdgeFreeSpace);
    // The painter call of the kind's lines, for its scale: made only where a marker is drawn.
    const auto scaleArgs = [&] {
        PaintMultiLineArgs a;
        a.RefScreen = &screen;
        a.RefScaleWidth = scaleWidth;
        a.RefScaleArray = kind.onHighs ? std::span<const double>(mf.HighK) : std::span<const double>(mf.LowK);
        a.RefTopEdgeFreeSpace = mf.TOPedgeFREEspace;
        a.RefLowEdgeFreeSpace = mf.LOWedgeFREEspace;
        a.RefScaleFrom = 1;
        a.RefScaleTo = mf.PeriodenCounter;
        return a;
    };
    const ChartScaling& scale = known.scale;
    const int linesPerGlyph = kind.glyph == MarkerGlyph::Triangle ? 3 : 2;
    // Grown, never shrunk: the days are written over what the kinds before left.
    const int stop = std::min(bars.to + 1, marks.usedEnd());
    if (stop <= bars.from) return;
    const auto room = static_cast<std::size_t>(stop - bars.from + kMarkedDaysSlack);
    if (scratch.glyphs.size() < room) scratch.glyphs.resize(room);
    const std::span<const int> glyphs(
        scratch.glyphs.data(),
        static_cast<std::size_t>(
            markedDays(codes, bars.from, stop, code, scratch.glyphs.data(), series::activeKernelVersion())));
    if (glyphs.empty()) return;
    if (!known.found) {
        known.found = true;
        known.valid = paintScale(scaleArgs(), known.scale);
    }
    if (!(known.valid && screen.setScaleHeight(scale.H) && screen.setScaleWidth(scaleWidth))) {
        for (std::size_t line = 0; line < glyphs.size() * static_cast<std::size_t>(linesPerGlyph); ++line)
            reportPaintMultiLineError(mf);
        return;
    }
    if (!LineRaster::directOn(screen)) {
        // Lines that go through the box's own drawing, glyph by glyph.
        LineRaster raster(screen);
        for (const int i : glyphs)
            drawMarkerGlyph(raster, i, scale.y(levels.farAt(i)), scale.y(levels.nearAt(i)), kind);
        return;
    }
    drawGlyphs(screen, scale, glyphs, levels, kind, scratch);
}

// Whether a number of the painter's arguments is the whole number `v` (as it rounds and counts).
bool wholeNumber(double x, int& v) {
    if (!(x >= -1e9 && x <= 1e9) || std::floor(x) != x) return false;
    v = static_cast<int>(x);
    return true;
}

// The first bars of the stretches of bars first..to whose values have the very bits of the bar
// before, written to starts[0..] (room for to - first + 1 + kMarkedDaysSlack): `first`, then every
// bar whose value differs from the one before. Returns how many. Without a branch per stretch: an
// equity line changes at random bars.
int stretchStartsPortable(const double* s, int first, int to, int* starts) {
    const auto bits = [s](int bar) { return std::bit_cast<uint64_t>(s[bar]); };
    starts[0] = first;
    int n = 1;
    for (int bar = first + 1; bar <= to; ++bar) {
        starts[n] = bar;
        n += bits(bar) != bits(bar - 1);
    }
    return n;
}

// The bits of the four bars from `at` on. A function of its own, not a lambda: a lambda does not
// take the instruction set of the function it is written in.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i barBits(const double* s, int at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + at));
}

// The same, eight bars compared with the bars before them at once.
[[gnu::target("avx2")]] int stretchStartsAvx2(const double* s, int first, int to, int* starts) {
    starts[0] = first;
    int n = 1;
    int bar = first + 1;
    for (; bar + 8 <= to + 1; bar += 8) {
        const auto same =
            static_cast<unsigned>(_mm256_movemask_pd(
                _mm256_castsi256_pd(_mm256_cmpeq_epi64(barBits(s, bar), barBits(s, bar - 1))))) |
            static_cast<unsigned>(_mm256_movemask_pd(
                _mm256_castsi256_pd(_mm256_cmpeq_epi64(barBits(s, bar + 4), barBits(s, bar + 3)))))
                << 4;
        const unsigned changed = ~same & 0xffu;
        const __m256i places =
            _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(kBitPlaces.of[changed])));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(starts + n),
                            _mm256_add_epi32(places, _mm256_set1_epi32(bar)));
        n += std::popcount(changed);
    }
    const auto bits = [s](int at) { return std::bit_cast<uint64_t>(s[at]); };
    for (; bar <= to; ++bar) {
        starts[n] = bar;
        n += bits(bar) != bits(bar - 1);
    }
    return n;
}

int stretchStarts(const double* s, int first, int to, int* starts, series::KernelVersion version) {
    return series::inVectorForm<&stretchStartsPortable, &stretchStartsAvx2>(version, s, first, to, starts);
}

// The painter's scale of a step line whose scale series is its own series over bars inside the
// stretches k = 0..n-1 (bars(k, first, last) gives their first and last bar, value(k) their value):
// the extremes are those of the stretches' values over the scale's bars, the very values
// paintScale's search finds. False where that does not apply (another scale series or range, a
// value that is no finite number): the painter's search decides.
template <class Bars, class Value>
bool stretchScaleOf(const PaintMultiLineArgs& a, std::span<const double> s, int from, int to, std::size_t n,
                    Bars&& bars, Value&& value, ChartScaling& scale) {
    int scaleFrom = 0, scaleTo = 0;
    if (a.RefAutoScaleOnOff != -1 || a.RefScaleArray.data() != s.data() ||
        a.RefScaleArray.size() != s.size() || !wholeNumber(a.RefScaleFrom, scaleFrom) ||
        !wholeNumber(a.RefScaleTo, scaleTo) || scaleFrom > scaleTo || scaleFrom < from - 1 || scaleTo > to)
        return false;
    double least = 0, greatest = 0;
    bool any = false, zero = false;
    double firstZero = 0;
    for (std::size_t k = 0; k < n; ++k) {
        double first = 0, last = 0;
        bars(k, first, last);
        if (last < scaleFrom || first > scaleTo) continue;
        const double v = value(k);
        if (!std::isfinite(v)) return false;
        least = !any || v < least ? v : least;
        greatest = !any || v > greatest ? v : greatest;
        any = true;
        if (v == 0 && !zero) {
            zero = true;
            firstZero = v;
        }
    }
    // As paintScale: of equal extremes the first, which only +0 and -0 tell apart.
    if (least == 0) least = firstZero;
    if (greatest == 0) greatest = firstZero;
    const double max = greatest > series::kHighestSearchStart ? greatest : series::kHighestSearchStart;
    const double min = least < series::kLowestSearchStart ? least : series::kLowestSearchStart;
    scale = ChartScaling::fromExtremes(max, min, a.RefTopEdgeFreeSpace, a.RefLowEdgeFreeSpace);
    return true;
}

// The same for stretches found in the series: stretch k covers bars xs[2k]..xs[2k + 1] with the
// value vs[k].
bool stretchScale(const PaintMultiLineArgs& a, std::span<const double> s, int from, int to,
                  const std::vector<double>& xs, const std::vector<double>& vs, ChartScaling& scale) {
    return stretchScaleOf(
        a, s, from, to, vs.size(),
        [&xs](std::size_t k, double& first, double& last) {
            first = xs[2 * k];
            last = xs[2 * k + 1];
        },
        [&vs](std::size_t k) { return vs[k]; }, scale);
}

// The bars from..to of a step line's lines (line J from bar J - 1 to bar J, every one inside the
// series): false for a call the step-line drawing does not take.
bool stepLineBars(const PaintMultiLineArgs& a, int& from, int& to) {
    const std::span<const double> s = a.RefFirstSeries.series;
    return a.RefScreen && s.data() == a.RefSecondSeries.series.data() &&
           s.size() == a.RefSecondSeries.series.size() && a.RefFirstOffset == -1 && a.RefSecondOffset == 0 &&
           a.RefFirstXOffset == -1 && a.RefSecondXOffset == 0 && a.RefXMultiplier == 1 &&
           a.RefDrawStep == 1 && a.RefBoxOnOff == 0 && a.RefLevelLineOnOff == 0 &&
           a.RefCompareColorOnOff != -1 && a.RefColorNumber >= 0 && a.RefColorNumber <= 15 &&
           wholeNumber(a.RefDrawFrom, from) && wholeNumber(a.RefDrawTo, to) && from >= 1 && from <= to &&
           static_cast<size_t>(to) < s.size();
}

// The screen's scale of a step line over bars from - 1..to whose stretches are scratch.xs (first and
// last bar of each) with their values scratch.ys, which become the stretches' user heights. False,
// with the scale maybe set, where the painter's scale fails.
bool stepLineScale(const PaintMultiLineArgs& a, int from, int to, PointScratch& scratch) {
    PictureBox& screen = *a.RefScreen;
    ChartScaling scale;
    if (!stretchScale(a, a.RefFirstSeries.series, from, to, scratch.xs, scratch.ys, scale) &&
        !paintScale(a, scale))
        return false;
    if (!screen.setScaleHeight(scale.H) || !screen.setScaleWidth(a.RefScaleWidth)) return false;
    for (double& y : scratch.ys)
        y = scale.y(y);
    return true;
}

// A step line's stretches: stretch k covers bars xs[2k]..xs[2k + 1] at the user height ys[k]
// (scratch.xs and scratch.ys). Sets the screen's scale; false, where the step-line drawing does not
// apply, and then the scale may be set or not.
bool stepLineStretches(const PaintMultiLineArgs& a, PointScratch& scratch) {
    const std::span<const double> s = a.RefFirstSeries.series;
    int from = 0, to = 0;
    if (!stepLineBars(a, from, to)) return false;
    // The stretches with their values first: where the series is its own scale series, they give
    // its extremes too.
    std::vector<int>& starts = scratch.glyphs;
    const auto room = static_cast<std::size_t>(to - from + 2 + kMarkedDaysSlack);
    if (starts.size() < room) starts.resize(room);
    const auto n = static_cast<std::size_t>(
        stretchStarts(s.data(), from - 1, to, starts.data(), series::activeKernelVersion()));
    std::vector<double>& xs = scratch.xs;
    std::vector<double>& ys = scratch.ys;
    xs.resize(2 * n);
    ys.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        xs[2 * k] = starts[k];
        xs[2 * k + 1] = (k + 1 < n ? starts[k + 1] : to + 1) - 1;
        ys[k] = s[static_cast<size_t>(starts[k])];
    }
    return stepLineScale(a, from, to, scratch);
}

// Written stretches k = 0..n-1 (SeriesStretches' form) of a step line over bars first..last, the
// first taken from bar `first` on and the last up to bar `last`, as stretchStarts finds the
// stretches of the series: each neighbour whose value has the very bits of the one before joined
// to it. Their first and last bars go to xs, their values to ys.
void joinWritten(const double* starts, const double* values, std::size_t n, double first, double last,
                 std::vector<double>& xs, std::vector<double>& ys) {
    xs.clear();
    ys.clear();
    xs.push_back(first);
    ys.push_back(values[0]);
    uint64_t bits = std::bit_cast<uint64_t>(values[0]);
    for (std::size_t k = 1; k < n; ++k) {
        const double value = values[k];
        if (std::bit_cast<uint64_t>(value) == bits) continue;
        bits = std::bit_cast<uint64_t>(value);
        xs.push_back(starts[k] - 1);
        xs.push_back(starts[k]);
        ys.push_back(value);
    }
    xs.push_back(last);
}

// The stretches' lines, level along each stretch and from each to the next.
void drawStepLine(LineRaster& raster, std::span<const double> xs, std::span<const double> ys,
                  std::span<double> columns, std::span<double> rows, int colour) {
    const size_t stretches = ys.size();
    raster.pixelColumns(xs.data(), columns.data(), xs.size());
    raster.pixelRows(ys.data(), rows.data(), stretches);
    for (size_t k = 0; k < stretches; ++k) {
        const double c1 = columns[2 * k], c2 = columns[2 * k + 1];
        if (xs[2 * k] < xs[2 * k + 1])
            raster.linePixels(std::min(c1, c2), rows[k], std::max(c1, c2), rows[k], colour, xs[2 * k + 1],
                              ys[k]);
        if (k + 1 < stretches)
            raster.linePixels(c2, rows[k], columns[2 * k + 2], rows[k + 1], colour, xs[2 * k + 2], ys[k + 1]);
    }
}

// The analysis object's position bands (the ones the band drawings read) and point places, made
// once. The markers' levels are taken from the prices as the level pass would write them.
struct MarkerBuffers {
    std::unique_ptr<mainframe::ZeroPagedSeries> longBand =
        std::make_unique<mainframe::ZeroPagedSeries>(mainframe::kPriceArraySize);
    std::unique_ptr<mainframe::ZeroPagedSeries> shortBand =
        std::make_unique<mainframe::ZeroPagedSeries>(mainframe::kPriceArraySize);
    PointScratch scratch;
    // The codes of the kinds' texts in their arrays and of the hold texts in the status arrays: an
    // array's texts are fixed when it is made, so they are looked up once.
    bool codesKnown = false;
    std::array<SignalArray::Code, 8> kindCodes{};
    SignalArray::Code longHold = SignalArray::Empty, shortHold = SignalArray::Empty;
};

// A position band's second series as PositionBandLevels fills it (the band drawings read only it).
void positionBand(const SignalArray& Status, SignalArray::Code hold, std::span<double> Band, double Periods) {
    const size_t size = std::min(static_cast<size_t>(Status.size()), Band.size());
    const BarRange bars = barRange(1, Periods, size);
    const uint8_t* codes = Status.data();
    for (int i = bars.from; i <= bars.to; ++i)
        Band[static_cast<size_t>(i)] = hold != SignalArray::Empty && codes[i] == hold ? 2 : 1;
    if (Band.size() > 1) Band[1] = 1;
    if (Band.size() > 2) Band[2] = 3;
}

MarkerBuffers& markerBuffers(QuintaroAnalysis& mf) {
    return mf.workspace().part<MarkerBuffers>();
}

// Whether the code at a bar is the hold code (Empty: no bar holds).
bool holds(uint8_t code, SignalArray::Code hold) {
    return hold != SignalArray::Empty && code == hold;
}

// The last index from `first` (at most `last`) whose code holds as the first one's does (holds);
// eight codes at a time.
int holdStretchEnd(const uint8_t* codes, int first, int last, SignalArray::Code hold) {
    if (hold == SignalArray::Empty) return last;
    const bool held = codes[first] == hold;
    constexpr uint64_t kOnes = 0x0101010101010101ULL, kLow7 = 0x7f7f7f7f7f7f7f7fULL,
                       kHigh = 0x8080808080808080ULL;
    const uint64_t spread = kOnes * hold;
    int bar = first + 1;
    if constexpr (std::endian::native == std::endian::little) {
        for (; bar + 8 <= last + 1; bar += 8) {
            uint64_t word;
            std::memcpy(&word, codes + bar, sizeof word);
            const uint64_t x = word ^ spread; // a zero byte where the code is the hold code
            const uint64_t nonZero = (((x & kLow7) + kLow7) | x) & kHigh;
            const uint64_t other = held ? nonZero : ~nonZero & kHigh;
            if (other != 0) return bar + std::countr_zero(other) / 8 - 1;
        }
    }
    while (bar <= last && (codes[bar] == hold) == held)
        ++bar;
    return bar - 1;
}

// A position band held back as the codes of its bars: the band is 2 on a bar whose status holds and
// 1 elsewhere, drawn as a step line from bar first (>= 3, past the two pinned bars) to bar last.
// `heldY` and `flatY` are the user heights of 2 and 1.
struct BandStretches {
    int first = 0, last = 0;
    SignalArray::Code hold = SignalArray::Empty;
    int colour = 0;
    double heldY = 0, flatY = 0;
};

// The band's lines as drawStepLine draws the stretches of its values: along each stretch of more
// than one bar, and from each stretch's last bar to the next one's first. `codes` holds the code of
// bar b at codes[b - first].
void drawBandStretches(LineRaster& raster, const BandStretches& b, const uint8_t* codes) {
    const double heldRow = raster.pixelRow(b.heldY), flatRow = raster.pixelRow(b.flatY);
    const int last = b.last - b.first;
    int start = 0; // bars counted from b.first
    bool held = holds(codes[0], b.hold);
    double startColumn = raster.pixelColumn(b.first);
    while (true) {
        const int end = holdStretchEnd(codes, start, last, b.hold);
        const double row = held ? heldRow : flatRow, y = held ? b.heldY : b.flatY;
        const double endColumn = end == start ? startColumn : raster.pixelColumn(b.first + end);
        if (start < end)
            raster.linePixels(std::min(startColumn, endColumn), row, std::max(startColumn, endColumn), row,
                              b.colour, b.first + end, y);
        if (end == last) break;
        const int next = end + 1;
        const double nextColumn = raster.pixelColumn(b.first + next);
        held = !held;
        raster.linePixels(endColumn, row, nextColumn, held ? heldRow : flatRow, b.colour, b.first + next,
                          held ? b.heldY : b.flatY);
        start = next;
        startColumn = nextColumn;
    }
}

void drawHeldBand(PictureBox& box, const BandStretches& b, std::span<double> values) {
    LineRaster raster(box);
    drawBandStretches(raster, b, reinterpret_cast<const uint8_t*>(values.data()));
}

// The band of `status` as positionBand and drawBand would fill and draw it, from the status codes
// alone: the band's scale is known (its values are 1 and 2, with bars 1 and 2 pinned to 1 and 3), and
// the screen holds the codes, not the band. False, with nothing done, where that does not apply: a
// screen whose lines do not go straight into its pixels, fewer than four bars, bars the arrays do not
// hold, a scale width the screen refuses.
bool drawBandOfCodes(QuintaroAnalysis& mf, PictureBox& screen, const SignalArray& status,
                     SignalArray::Code hold, int colour) {
    const double n = mf.PeriodenCounter;
    int last = 0;
    if (!LineRaster::directOn(screen) || !wholeNumber(n, last) || last < 4 || last >= status.size() ||
        static_cast<std::size_t>(last) >= mainframe::kPriceArraySize)
        return false;
    const double width = ChartScaling::scaleWidth(n, mf.RightEdgeFreeSpace);
    if (!std::isfinite(width) || width == 0) return false;
    // As paintScale finds it over bars 1..n: least 1, greatest 3, no free space.
    const ChartScaling scale = ChartScaling::fromExtremes(3, 1, 0, 0);
    screen.cls();
    if (!screen.setScaleHeight(scale.H) || !screen.setScaleWidth(width)) return false;
    BandStretches b;
    b.first = 3;
    b.last = last;
    b.hold = hold;
    b.colour = colour;
    b.heldY = scale.y(2);
    b.flatY = scale.y(1);
    const uint8_t* codes = status.data() + b.first;
    const auto count = static_cast<std::size_t>(b.last - b.first + 1);
    // The last line ends on the last bar, at its height.
    const QPointF end(last, holds(codes[count - 1], hold) ? b.heldY : b.flatY);
    const bool held = screen.drawLater(
        &drawHeldBand, b, (count + sizeof(double) - 1) / sizeof(double),
        [&](std::span<double> values) { std::memcpy(values.data(), codes, count); }, end);
    if (held) return true;
    LineRaster raster(screen);
    drawBandStretches(raster, b, codes);
    return true;
}

// The screen cleared and the band drawn. Every trading system clears and draws the band again: held
// back, only a band that is still there when the screen is next used is drawn.
void drawBand(QuintaroAnalysis& mf, PictureBox& screen, std::span<const double> band, int colour) {
    screen.cls();
    const double n = mf.PeriodenCounter;
    PaintMultiLineArgs a;
    a.RefScreen = &screen;
    a.RefScaleWidth = ChartScaling::scaleWidth(n, mf.RightEdgeFreeSpace);
    a.RefScaleArray = band;
    a.RefScaleFrom = 1;
    a.RefScaleTo = n;
    a.RefDrawFrom = 4;
    a.RefDrawTo = n;
    a.RefFirstSeries = band;
    a.RefSecondSeries = band;
    a.RefColorNumber = colour;
    a.RefFirstOffset = -1;
    a.RefFirstXOffset = -1;
    if (!holdStepLine(mf, a)) PaintMultiLine(mf, a);
}

// The four kinds placed on one price array (the lows or the highs) held back as one drawing: the
// prices of the bars from the first to the last mark and each marked kind's codes over those bars,
// copied as they stand. The glyphs are found only where the drawing is done; most are wiped unseen,
// and the kinds on one array share its prices instead of each copying its levels glyph by glyph.
struct SideGlyphs {
    int first = 0;                            // the first kind of the side in signalMarkerKinds()
    int from = 0, bars = 0;                   // bars from..from + bars - 1
    std::array<SignalArray::Code, 4> codes{}; // Empty: the kind has no glyph
    ChartScaling scale;
};

// The glyphs of the side's kinds in their order. `price` and `codes[k]` hold bar b at index
// b - from; `codes[k]` is read only where the kind has a code.
void drawSide(LineRaster& raster, const SideGlyphs& s, const double* price,
              const std::array<const uint8_t*, 4>& codes) {
    thread_local PointScratch scratch;
    const series::KernelVersion version = series::activeKernelVersion();
    for (int k = 0; k < 4; ++k) {
        if (s.codes[static_cast<size_t>(k)] == SignalArray::Empty) continue;
        const SignalMarkerKind& kind = signalMarkerKinds()[static_cast<size_t>(s.first + k)];
        const auto room = static_cast<std::size_t>(s.bars + kMarkedDaysSlack);
        if (scratch.glyphs.size() < room) scratch.glyphs.resize(room);
        const auto n = static_cast<std::size_t>(markedDays(codes[static_cast<size_t>(k)], 0, s.bars,
                                                           s.codes[static_cast<size_t>(k)],
                                                           scratch.glyphs.data(), version));
        scratch.xs.resize(3 * n);
        scratch.columns.resize(3 * n);
        scratch.ys.resize(2 * n);
        scratch.rows.resize(2 * n);
        for (std::size_t g = 0; g < n; ++g) {
            const int at = scratch.glyphs[g];
            const double i = s.from + at;
            scratch.xs[3 * g] = i - 1;
            scratch.xs[3 * g + 1] = i;
            scratch.xs[3 * g + 2] = i + 1;
            scratch.ys[2 * g] = s.scale.y(kind.farFactor * price[at]);
            scratch.ys[2 * g + 1] = s.scale.y(kind.nearFactor * price[at]);
        }
        drawPlacedGlyphs(raster, scratch.xs, scratch.ys, scratch.columns, scratch.rows, kind.glyph,
                         kind.colour);
    }
}

void drawHeldSide(PictureBox& box, const SideGlyphs& s, std::span<double> values) {
    const auto* codes = reinterpret_cast<const uint8_t*>(values.data() + s.bars);
    std::array<const uint8_t*, 4> of{};
    int marked = 0;
    for (int k = 0; k < 4; ++k)
        if (s.codes[static_cast<size_t>(k)] != SignalArray::Empty)
            of[static_cast<size_t>(k)] = codes + static_cast<std::ptrdiff_t>(marked++) * s.bars;
    LineRaster raster(box);
    drawSide(raster, s, values.data(), of);
}

// The glyphs of the kinds first..first + 3 (all on the lows or all on the highs) over bars 1 to
// PeriodenCounter, as drawMarkers draws them kind after kind: the scale is found once, where a
// kind has a glyph, and set once. False, with nothing drawn and nothing but the scale maybe set,
// where that does not apply (a screen whose lines do not go through its pixels, a scale the painter
// refuses): drawMarkers then draws the kinds.
bool drawSideMarkers(QuintaroAnalysis& mf, PictureBox& screen, const MarkerBuffers& buffers, int first,
                     MarkerScale& known) {
    const auto& kinds = signalMarkerKinds();
    const bool onHighs = kinds[static_cast<size_t>(first)].onHighs;
    const std::span<const double> price = onHighs ? std::span<const double>(mf.HighK) : mf.LowK;
    const double n = mf.PeriodenCounter;
    SideGlyphs s;
    s.first = first;
    std::array<const uint8_t*, 4> codes{};
    int from = 0, last = -1, lastKind = -1, endDay = 0;
    for (int k = 0; k < 4; ++k) {
        const auto kindAt = static_cast<size_t>(first + k);
        const SignalArray& marks = mf.signalArrays.*kinds[kindAt].array;
        const SignalArray::Code code = buffers.kindCodes[kindAt];
        const MarkerLevels levels = MarkerLevels::ofPrice(price, 0, 0);
        const BarRange bars = barRange(1, n, std::min(static_cast<size_t>(marks.size()), levels.size()));
        const int stop = std::min(bars.to + 1, marks.usedEnd());
        if (code == SignalArray::Empty || stop <= bars.from) continue;
        const uint8_t* c = marks.data();
        const auto* lastMark = static_cast<const uint8_t*>(
            memrchr(c + bars.from, code, static_cast<std::size_t>(stop - bars.from)));
        if (!lastMark) continue;
        const auto* firstMark = static_cast<const uint8_t*>(
            std::memchr(c + bars.from, code, static_cast<std::size_t>(stop - bars.from)));
        const int firstDay = static_cast<int>(firstMark - c), lastDay = static_cast<int>(lastMark - c);
        from = last < 0 ? firstDay : std::min(from, firstDay);
        last = std::max(last, lastDay);
        s.codes[static_cast<size_t>(k)] = code;
        codes[static_cast<size_t>(k)] = c;
        lastKind = k;
        endDay = lastDay;
    }
    if (last < 0) return true;
    if (!LineRaster::directOn(screen)) return false;
    const double scaleWidth = ChartScaling::scaleWidth(n, mf.RightEdgeFreeSpace);
    if (!known.found) {
        PaintMultiLineArgs a;
        a.RefScreen = &screen;
        a.RefScaleWidth = scaleWidth;
        a.RefScaleArray = price;
        a.RefTopEdgeFreeSpace = mf.TOPedgeFREEspace;
        a.RefLowEdgeFreeSpace = mf.LOWedgeFREEspace;
        a.RefScaleFrom = 1;
        a.RefScaleTo = n;
        known.found = true;
        known.valid = paintScale(a, known.scale);
    }
    if (!(known.valid && screen.setScaleHeight(known.scale.H) && screen.setScaleWidth(scaleWidth)))
        return false;
    s.scale = known.scale;
    s.from = from;
    s.bars = last - from + 1;
    const auto marked = static_cast<std::size_t>(std::count_if(
        s.codes.begin(), s.codes.end(), [](SignalArray::Code c) { return c != SignalArray::Empty; }));
    const auto count = static_cast<std::size_t>(s.bars);
    // The last kind's last glyph ends at its bar, on its near level.
    const SignalMarkerKind& endKind = kinds[static_cast<size_t>(first + lastKind)];
    const QPointF end(endDay, s.scale.y(endKind.nearFactor * price[static_cast<size_t>(endDay)]));
    const std::size_t codeValues = (marked * count + sizeof(double) - 1) / sizeof(double);
    const bool held = screen.drawLater(
        &drawHeldSide, s, count + codeValues,
        [&](std::span<double> values) {
            std::memcpy(values.data(), price.data() + from, count * sizeof(double));
            auto* to = reinterpret_cast<uint8_t*>(values.data() + count);
            for (int k = 0; k < 4; ++k)
                if (s.codes[static_cast<size_t>(k)] != SignalArray::Empty) {
                    std::memcpy(to, codes[static_cast<size_t>(k)] + from, count);
                    to += count;
                }
        },
        end);
    if (held) return true;
    for (const uint8_t*& c : codes)
        if (c) c += from;
    LineRaster raster(screen);
    drawSide(raster, s, price.data() + from, codes);
    return true;
}

} // namespace

bool paintStepLine(const PaintMultiLineArgs& a) {
    PointScratch scratch;
    if (!stepLineStretches(a, scratch)) return false;
    LineRaster raster(*a.RefScreen);
    if (!raster.direct()) return false;
    scratch.columns.resize(scratch.xs.size());
    scratch.rows.resize(scratch.ys.size());
    drawStepLine(raster, scratch.xs, scratch.ys, scratch.columns, scratch.rows, a.RefColorNumber);
    return true;
}

namespace {

// A held step line: its values are the stretches' first bars, then their heights. Each stretch
// ends on the bar before the next one's first, the last on bar `last`. The screen that shows the
// equity line keeps the lines of every system of a file until its next clear: the fewer values each
// holds, the less memory the systems after it touch.
struct HeldStepLine {
    std::size_t stretches = 0;
    double last = 0;
    int colour = 0;
};

void drawHeldStepLine(PictureBox& box, const HeldStepLine& h, std::span<double> values) {
    // The stretches' bars and the places of their points, kept from drawing to drawing on this
    // thread.
    thread_local PointScratch scratch;
    const std::size_t n = h.stretches;
    const std::span<const double> starts = values.first(n);
    scratch.xs.resize(2 * n);
    for (std::size_t k = 0; k < n; ++k) {
        scratch.xs[2 * k] = starts[k];
        scratch.xs[2 * k + 1] = k + 1 < n ? starts[k + 1] - 1 : h.last;
    }
    scratch.columns.resize(2 * n);
    scratch.rows.resize(n);
    LineRaster raster(box);
    drawStepLine(raster, scratch.xs, values.subspan(n, n), scratch.columns, scratch.rows, h.colour);
}

// A step line held with the stretches its series was written in, as they were written: their
// first bars, then their values. The neighbours of one value are joined and the heights placed
// only where the line is drawn; the first stretch is taken from bar `first`, the last up to `last`.
struct HeldWrittenStepLine {
    std::size_t stretches = 0;
    double first = 0, last = 0;
    ChartScaling scale;
    int colour = 0;
};

// The joined stretches of written ones at their user heights on `scale`, in scratch.xs and ys.
void placeWritten(const double* starts, const double* values, std::size_t n, double first, double last,
                  const ChartScaling& scale, PointScratch& scratch) {
    joinWritten(starts, values, n, first, last, scratch.xs, scratch.ys);
    for (double& y : scratch.ys)
        y = scale.y(y);
    scratch.columns.resize(scratch.xs.size());
    scratch.rows.resize(scratch.ys.size());
}

void drawHeldWrittenStepLine(PictureBox& box, const HeldWrittenStepLine& h, std::span<double> values) {
    thread_local PointScratch scratch;
    const std::size_t n = h.stretches;
    placeWritten(values.data(), values.data() + n, n, h.first, h.last, h.scale, scratch);
    LineRaster raster(box);
    drawStepLine(raster, scratch.xs, scratch.ys, scratch.columns, scratch.rows, h.colour);
}

} // namespace

namespace {

// The step line of the stretches in `scratch` (stepLineStretches' form, the scale set) held back,
// or drawn at once where the screen cannot hold it.
void holdStretches(const PaintMultiLineArgs& a, PointScratch& scratch) {
    const std::vector<double>& xs = scratch.xs;
    const std::vector<double>& ys = scratch.ys;
    const size_t nx = xs.size(), ny = ys.size();
    // The end of the last line drawStepLine draws: along the last stretch, or else the step onto it.
    const size_t last = ny - 1;
    std::optional<QPointF> end;
    if (xs[2 * last] < xs[2 * last + 1])
        end = QPointF(xs[2 * last + 1], ys[last]);
    else if (last > 0)
        end = QPointF(xs[2 * last], ys[last]);
    const HeldStepLine h{ny, xs[nx - 1], a.RefColorNumber};
    if (!a.RefScreen->drawLater(
            &drawHeldStepLine, h, 2 * ny,
            [&](std::span<double> values) {
                for (std::size_t k = 0; k < ny; ++k)
                    values[k] = xs[2 * k];
                std::copy(ys.begin(), ys.end(), values.begin() + static_cast<std::ptrdiff_t>(ny));
            },
            end)) {
        LineRaster raster(*a.RefScreen);
        scratch.columns.resize(nx);
        scratch.rows.resize(ny);
        drawStepLine(raster, xs, ys, scratch.columns, scratch.rows, a.RefColorNumber);
    }
}

} // namespace

bool holdStepLine(QuintaroAnalysis& mf, const PaintMultiLineArgs& a) {
    PointScratch& scratch = markerBuffers(mf).scratch;
    if (!stepLineStretches(a, scratch) || !LineRaster::directOn(*a.RefScreen)) return false;
    holdStretches(a, scratch);
    return true;
}

bool holdStepLine(QuintaroAnalysis& mf, const PaintMultiLineArgs& a, const SeriesStretches& known) {
    int from = 0, to = 0;
    if (!stepLineBars(a, from, to)) return false;
    const double first = from - 1;
    if (known.count == 0 || known.days <= to || !(known.starts[0] <= first)) {
        known.daysRead();
        return holdStepLine(mf, a);
    }
    // The written stretches over bars from - 1..to.
    std::size_t k0 = 0;
    while (k0 + 1 < known.count && known.starts[k0 + 1] <= first)
        ++k0;
    std::size_t end = k0 + 1;
    while (end < known.count && known.starts[end] <= to)
        ++end;
    const double* starts = known.starts + k0;
    const double* values = known.values + k0;
    const std::size_t n = end - k0;
    PictureBox& screen = *a.RefScreen;
    ChartScaling scale;
    // The written stretches' values over the scale's bars are the joined stretches' values, in
    // their order.
    const bool scaled = stretchScaleOf(
                            a, a.RefFirstSeries.series, from, to, n,
                            [&](std::size_t k, double& firstBar, double& lastBar) {
                                firstBar = k == 0 ? first : starts[k];
                                lastBar = k + 1 < n ? starts[k + 1] - 1 : to;
                            },
                            [&](std::size_t k) { return values[k]; }, scale) ||
                        (known.daysRead(), paintScale(a, scale));
    if (!scaled || !screen.setScaleHeight(scale.H) || !screen.setScaleWidth(a.RefScaleWidth)) {
        // The painter fails on this scale as well, before it draws: its error report is all it does.
        reportPaintMultiLineError(mf);
        return true;
    }
    if (!LineRaster::directOn(screen)) return false;
    // The end of the last line drawStepLine draws: along the last joined stretch, or else the step
    // onto it. `j` is its first written stretch.
    std::size_t j = n - 1;
    const uint64_t lastBits = std::bit_cast<uint64_t>(values[n - 1]);
    while (j > 0 && std::bit_cast<uint64_t>(values[j - 1]) == lastBits)
        --j;
    const double lastFirst = j == 0 ? first : starts[j];
    std::optional<QPointF> endPoint;
    if (lastFirst < to)
        endPoint = QPointF(to, scale.y(values[n - 1]));
    else if (j > 0)
        endPoint = QPointF(lastFirst, scale.y(values[n - 1]));
    const HeldWrittenStepLine h{n, first, static_cast<double>(to), scale, a.RefColorNumber};
    if (screen.drawLater(
            &drawHeldWrittenStepLine, h, 2 * n,
            [&](std::span<double> held) {
                std::copy(starts, starts + n, held.begin());
                std::copy(values, values + n, held.begin() + static_cast<std::ptrdiff_t>(n));
            },
            endPoint))
        return true;
    PointScratch& scratch = markerBuffers(mf).scratch;
    placeWritten(starts, values, n, first, to, scale, scratch);
    LineRaster raster(screen);
    drawStepLine(raster, scratch.xs, scratch.ys, scratch.columns, scratch.rows, a.RefColorNumber);
    return true;
}

const std::array<SignalMarkerKind, 8>& signalMarkerKinds() {
    static const std::array<SignalMarkerKind, 8> kinds = {{
        {"OpenLongBuySignal", &SignalArrays::OpenLongBuySignal, false, 0.99, 0.97, MarkerGlyph::Triangle, 10},
        {"OpenLongBuyExecute", &SignalArrays::OpenLongBuyExecute, false, 0.99, 0.97, MarkerGlyph::Triangle,
         14},
        {"CloseLongSellSignal", &SignalArrays::CloseLongSellSignal, false, 0.96, 0.93, MarkerGlyph::T, 10},
        {"CloseLongSellExecute", &SignalArrays::CloseLongSellExecute, false, 0.96, 0.93, MarkerGlyph::T, 14},
        {"OpenShortSellSignal", &SignalArrays::OpenShortSellSignal, true, 1.01, 1.03, MarkerGlyph::Triangle,
         12},
        {"OpenShortSellExecute", &SignalArrays::OpenShortSellExecute, true, 1.01, 1.03, MarkerGlyph::Triangle,
         14},
        {"CloseShortBuySignal", &SignalArrays::CloseShortBuySignal, true, 1.04, 1.07, MarkerGlyph::T, 12},
        {"CloseShortBuyExecute", &SignalArrays::CloseShortBuyExecute, true, 1.04, 1.07, MarkerGlyph::T, 14},
    }};
    return kinds;
}

void drawMarkerGlyph(LineRaster& raster, int i, double farY, double nearY, const SignalMarkerKind& kind) {
    raster.line(i - 1, farY, i + 1, farY, kind.colour);
    if (kind.glyph == MarkerGlyph::Triangle) {
        raster.line(i - 1, farY, i, nearY, kind.colour);
        raster.line(i + 1, farY, i, nearY, kind.colour);
    } else {
        raster.line(i, farY, i, nearY, kind.colour);
    }
}

void DrawSignalMarkers(QuintaroAnalysis& mf) {
    if (mf.DrawStaticTradingSignalsOnOff == 0) return;
    MarkerBuffers& buffers = markerBuffers(mf);
    const auto& kinds = signalMarkerKinds();
    const SignalArray& longStatus = mf.signalArrays.LongPositionStatus;
    const SignalArray& shortStatus = mf.signalArrays.ShortPositionStatus;
    if (!buffers.codesKnown) {
        for (size_t k = 0; k < kinds.size(); ++k)
            buffers.kindCodes[k] = codeOf(mf.signalArrays.*kinds[k].array, QLatin1StringView(kinds[k].text));
        buffers.longHold = codeOf(longStatus, QStringView(u"HoldLongPosition"));
        buffers.shortHold = codeOf(shortStatus, QStringView(u"HoldShortPosition"));
        buffers.codesKnown = true;
    }
    const double n = mf.PeriodenCounter;
    // The painters' work with one scale search per price array instead of one per kind.
    MarkerScale lows, highs;
    for (const int first : {0, 4}) {
        MarkerScale& known = kinds[static_cast<size_t>(first)].onHighs ? highs : lows;
        if (drawSideMarkers(mf, mf.ScreenMain, buffers, first, known)) continue;
        for (size_t k = static_cast<size_t>(first); k < static_cast<size_t>(first) + 4; ++k) {
            const SignalMarkerKind& kind = kinds[k];
            drawMarkers(
                mf, mf.ScreenMain, 1, n, mf.signalArrays.*kind.array, buffers.kindCodes[k],
                MarkerLevels::ofPrice(kind.onHighs ? mf.HighK : mf.LowK, kind.nearFactor, kind.farFactor),
                kind, known, buffers.scratch);
        }
    }
    if (!drawBandOfCodes(mf, mf.ScreenVolume, longStatus, buffers.longHold, 10)) {
        positionBand(longStatus, buffers.longHold, *buffers.longBand, n);
        drawBand(mf, mf.ScreenVolume, *buffers.longBand, 10);
    }
    if (!drawBandOfCodes(mf, mf.ScreenIndicator, shortStatus, buffers.shortHold, 12)) {
        positionBand(shortStatus, buffers.shortHold, *buffers.shortBand, n);
        drawBand(mf, mf.ScreenIndicator, *buffers.shortBand, 12);
    }
}

void SignalMarkerLevels(const SignalArray& Signals, QStringView KindText, std::span<const double> Price,
                        std::span<double> FarLevel, std::span<double> NearLevel, double FarFactor,
                        double NearFactor, double Periods) {
    const SignalArray::Code code = codeOf(Signals, KindText);
    if (code == SignalArray::Empty) return;
    const size_t size =
        std::min({static_cast<size_t>(Signals.size()), Price.size(), FarLevel.size(), NearLevel.size()});
    const BarRange bars = barRange(1, Periods, size);
    const uint8_t* codes = Signals.data();
    for (int i = Signals.nextMarked(bars.from, bars.to + 1); i <= bars.to;
         i = Signals.nextMarked(i + 1, bars.to + 1)) {
        if (codes[i] != code) continue;
        NearLevel[static_cast<size_t>(i)] = NearFactor * Price[static_cast<size_t>(i)];
        FarLevel[static_cast<size_t>(i)] = FarFactor * Price[static_cast<size_t>(i)];
    }
}

void PositionBandLevels(const SignalArray& Status, QStringView HoldText, std::span<double> Band1,
                        std::span<double> Band2, double Periods) {
    const SignalArray::Code hold = codeOf(Status, HoldText);
    const size_t size = std::min({static_cast<size_t>(Status.size()), Band1.size(), Band2.size()});
    const BarRange bars = barRange(1, Periods, size);
    const uint8_t* codes = Status.data();
    for (int i = bars.from; i <= bars.to; ++i) {
        const double v = hold != SignalArray::Empty && codes[i] == hold ? 2 : 1;
        Band1[static_cast<size_t>(i)] = v;
        Band2[static_cast<size_t>(i)] = v;
    }
    for (std::span<double> band : {Band1, Band2}) {
        if (band.size() > 1) band[1] = 1;
        if (band.size() > 2) band[2] = 3;
    }
}

#define PELMORA_MARKER_PAINTER(name, kindIndex)                                                              \
    void name(QuintaroAnalysis& mf, PictureBox& Screen, double FromBar, double ToBar,                        \
              const SignalArray& Signals, std::span<const double> NearLevel,                                 \
              std::span<const double> FarLevel) {                                                            \
        MarkerScale scale;                                                                                   \
        const SignalMarkerKind& kind = signalMarkerKinds()[kindIndex];                                       \
        drawMarkers(mf, Screen, FromBar, ToBar, Signals, codeOf(Signals, QLatin1StringView(kind.text)),      \
                    MarkerLevels::of(NearLevel, FarLevel), kind, scale, markerBuffers(mf).scratch);          \
    }
PELMORA_MARKER_PAINTER(DrawOpenLongBuySignalMarker, 0)
PELMORA_MARKER_PAINTER(DrawOpenLongBuyExecuteMarker, 1)
PELMORA_MARKER_PAINTER(DrawCloseLongSellSignalMarker, 2)
PELMORA_MARKER_PAINTER(DrawCloseLongSellExecuteMarker, 3)
PELMORA_MARKER_PAINTER(DrawOpenShortSellSignalMarker, 4)
PELMORA_MARKER_PAINTER(DrawOpenShortSellExecuteMarker, 5)
PELMORA_MARKER_PAINTER(DrawCloseShortBuySignalMarker, 6)
PELMORA_MARKER_PAINTER(DrawCloseShortBuyExecuteMarker, 7)
#undef PELMORA_MARKER_PAINTER

void DrawLongPositionBand(QuintaroAnalysis& mf, PictureBox& Screen, double /*FromBar*/, double /*ToBar*/,
                          const SignalArray& /*Status*/, std::span<const double> /*Band1*/,
                          std::span<const double> Band2) {
    drawBand(mf, Screen, Band2, 10);
}

void DrawShortPositionBand(QuintaroAnalysis& mf, PictureBox& Screen, double /*FromBar*/, double /*ToBar*/,
                           const SignalArray& /*Status*/, std::span<const double> /*Band1*/,
                           std::span<const double> Band2) {
    drawBand(mf, Screen, Band2, 12);
}
