#include "analysis/chart/range_overlays.h"
#include "analysis/chart/guide_lines.h"
#include "analysis/chart/series_painter.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include "common/central_calculation.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace {

// Sorts out.byDip, made in period order, ascending by (dip, period). The dips are rounded to
// hundredths, so they mostly fall on few hundredths: the pairs are counted into one bucket per
// hundredth (the bucket rises with the dip, and counting keeps the period order), and a bucket whose
// dips differ is sorted on its own. Dips spread too widely for buckets are sorted as they are.
void sortByDip(LowerTradingRange& out) {
    std::vector<std::pair<double, int>>& byDip = out.byDip;
    if (byDip.empty()) return;
    const auto [lowest, highest] = std::minmax_element(byDip.begin(), byDip.end());
    const double lo = lowest->first * 100, hi = highest->first * 100;
    const double limit = 4.0 * double(byDip.size()) + 1024;
    if (!(std::abs(lo) < 1e15 && std::abs(hi) < 1e15 && hi - lo < limit)) {
        std::sort(byDip.begin(), byDip.end());
        return;
    }
    const int64_t base = std::llround(lo);
    const auto bucketOf = [base](double d) { return static_cast<size_t>(std::llround(d * 100) - base); };
    std::vector<int>& starts = out.bucketStarts;
    starts.assign(bucketOf(highest->first) + 2, 0);
    for (const auto& p : byDip)
        ++starts[bucketOf(p.first) + 1];
    for (size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    std::vector<std::pair<double, int>>& sorted = out.bucketed;
    sorted.resize(byDip.size());
    for (const auto& p : byDip)
        sorted[static_cast<size_t>(starts[bucketOf(p.first)]++)] = p;
    // starts[b] is now where bucket b + 1 begins.
    size_t from = 0;
    for (int end : starts) {
        const auto first = sorted.begin() + std::ptrdiff_t(from), last = sorted.begin() + end;
        if (!std::is_sorted(first, last)) std::sort(first, last);
        from = size_t(end);
    }
    byDip.swap(sorted);
}

// The counts and repeats of lowerTradingRange over dips without NaN: one sort of (dip, period)
// pairs, ascending by dip and, among equal dips, by period. The bounds 1.05 x d and 0.95 x d rise
// with d, so walking the pairs in order moves both ends of the counted range forward only.
void countAndMarkRepeats(const std::vector<double>& dip, int n, LowerTradingRange& out) {
    std::vector<std::pair<double, int>>& byDip = out.byDip;
    byDip.resize(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i)
        byDip[static_cast<size_t>(i - 1)] = {dip[i], i};
    sortByDip(out);
    size_t first = 0; // the first dip not below 1.05 x d
    size_t end = 0;   // the first dip above 0.95 x d
    for (const auto& [d, i] : byDip) {
        const double lo = 1.05 * d;
        const double hi = 0.95 * d;
        if (lo > hi) continue;
        while (first < byDip.size() && byDip[first].first < lo)
            ++first;
        while (end < byDip.size() && !(hi < byDip[end].first))
            ++end;
        out.Count[i] = end > first ? static_cast<int>(end - first) : 0;
    }
    for (size_t k = 1; k < byDip.size(); ++k)
        if (byDip[k].first != 0 && byDip[k].first == byDip[k - 1].first) out.repeat[byDip[k].second] = 1;
}

// The same where a dip is no number (NaN orders with nothing): binary searches in the sorted dips
// and a stable sort of the periods by dip, as the dips leave them.
void countAndMarkRepeatsUnordered(const std::vector<double>& dip, int n, LowerTradingRange& out) {
    std::vector<double>& sorted = out.sortedDips;
    sorted.assign(dip.begin() + 1, dip.end());
    std::sort(sorted.begin(), sorted.end());
    for (int i = 1; i <= n; ++i) {
        const double lo = 1.05 * dip[i];
        const double hi = 0.95 * dip[i];
        if (lo > hi) continue;
        const auto first = std::lower_bound(sorted.begin(), sorted.end(), lo);
        const auto end = std::upper_bound(sorted.begin(), sorted.end(), hi);
        out.Count[i] = end > first ? static_cast<int>(end - first) : 0;
    }
    std::vector<int>& byDip = out.periodsByDip;
    byDip.resize(static_cast<size_t>(n));
    std::iota(byDip.begin(), byDip.end(), 1);
    std::stable_sort(byDip.begin(), byDip.end(), [&](int a, int b) { return dip[a] < dip[b]; });
    for (size_t k = 1; k < byDip.size(); ++k)
        if (dip[byDip[k]] != 0 && dip[byDip[k]] == dip[byDip[k - 1]]) out.repeat[byDip[k]] = 1;
}

// What the lower trading range, the zig zag and the change ratio average keep from run to run.
struct LowerTradingRangeState {
    LowerTradingRange range;
};
struct ZigZagPoints {
    std::vector<double> points;
};
struct ChangeRatioAverage {
    std::vector<double> average;
};

} // namespace

void lowerTradingRange(std::span<const double> openK, std::span<const double> lowK, int n,
                       LowerTradingRange& out) {
    n = std::clamp(n, 0, static_cast<int>(std::min(openK.size(), lowK.size())) - 1);
    out.Dip.assign(static_cast<size_t>(n) + 1, 0.0);
    out.Count.assign(static_cast<size_t>(n) + 1, 0);
    out.MaxCount = 0;
    out.Average = 0;
    out.hasAverage = false;
    std::vector<double>& dip = out.Dip;
    std::vector<int>& count = out.Count;
    series::differenceInProcentArray(dip, lowK, openK, n);
    RoundArrayRange(1, n, dip, 2);

    // Count(i) = how many dips lie within 1.05 x Dip(i) .. 0.95 x Dip(i) (only a dip of 0 or below
    // has such a range), the same count as comparing every pair. Repeats: every later period with
    // the dip of an earlier one.
    std::vector<char>& repeat = out.repeat;
    repeat.assign(static_cast<size_t>(n) + 1, 0);
    if (std::any_of(dip.begin() + 1, dip.end(), [](double d) { return std::isnan(d); }))
        countAndMarkRepeatsUnordered(dip, n, out);
    else
        countAndMarkRepeats(dip, n, out);
    for (int i = 1; i <= n; ++i)
        if (dip[i] != 0) out.MaxCount = std::max(out.MaxCount, count[i]);

    // Repeats out, as the pairwise sweep leaves them: every later period with the dip of an
    // earlier one drops out (dip and count 0), and a period whose dip is 0 by then (a dip of 0,
    // or a repeat already dropped) takes the count of every later dip of 0 with it.
    bool zeroMet = false;
    for (int i = 1; i <= n; ++i) {
        if (repeat[i]) {
            dip[i] = 0;
            count[i] = 0;
            zeroMet = true;
        } else if (dip[i] == 0) {
            if (zeroMet) count[i] = 0;
            zeroMet = true;
        }
    }

    double weights = 0;
    double counts = 0;
    for (int i = 1; i <= n; ++i) {
        weights += std::abs(count[i] * dip[i]);
        counts += count[i];
    }
    if (counts != 0) {
        out.Average = weights / counts;
        out.hasAverage = true;
    }
}

void LowerTradingRangeMainControl(QuintaroAnalysis& mf) {
    LowerTradingRangeCalculation(mf, mf.LowerActionRangeChartIndicatorOnOff);
}

void LowerTradingRangeCalculation(QuintaroAnalysis& mf, int RefOnOff) {
    if (RefOnOff == 0) return;
    mf.Message("Lower Trading Range calculation ...");
    LowerTradingRange& range = mf.workspace().part<LowerTradingRangeState>().range;
    const int n = periodsHeld(mf);
    lowerTradingRange(mf.OpenK, mf.LowK, n, range);
    const double lastClose = mf.CloseK[static_cast<size_t>(n)];
    for (int i = 1; i <= n; ++i)
        if (range.Count[i] == range.MaxCount && range.Dip[i] != 0)
            levelLineToRightEdge(mf, (100 - std::abs(range.Dip[i])) / 100 * lastClose, 12);
    // Without a counted period there is no average dip to draw.
    if (range.hasAverage) levelLineToRightEdge(mf, (100 - range.Average) / 100 * lastClose, 14);
    mf.Message("Lower Trading Range calculation, completed");
}

void zigZagPoints(std::span<const double> closeK, int n, double percent, std::vector<double>& points) {
    n = std::clamp(n, 0, static_cast<int>(closeK.size()) - 1);
    points.assign(static_cast<size_t>(n) + 1, 0.0);
    if (n < 1) return;
    double reference = closeK[1];
    points[1] = closeK[1];
    int last = 1;
    int direction = 0;
    int previousDirection = 0;
    for (int i = 2; i <= n; ++i) {
        if (reference == 0) {
            // No percent move from 0: the next close other than 0 becomes the start.
            if (closeK[i] != 0) {
                points[last] = 0;
                points[i] = closeK[i];
                reference = closeK[i];
                last = i;
            }
            continue;
        }
        const double move = (closeK[i] - reference) / (reference / 100);
        if (std::abs(move) < percent) continue;
        if (move < 0) {
            previousDirection = direction;
            direction = -1;
        } else if (move > 0) {
            previousDirection = direction;
            direction = 1;
        }
        if (direction == previousDirection) points[last] = 0;
        points[i] = closeK[i];
        reference = closeK[i];
        last = i;
    }
}

void ZigZagCalculation(QuintaroAnalysis& mf) {
    if (mf.ZigZagOnOff == 0) return;
    mf.Message("Zig Zag");
    std::vector<double>& points = mf.workspace().part<ZigZagPoints>().points;
    const int n = periodsHeld(mf);
    zigZagPoints(mf.CloseK, n, mf.ZigZagProzentChangeValue, points);
    PictureBox& screen = mf.ScreenMain;
    // A point v goes to y = HighestCloseK - v. Drawn in the prices' scale with its top edge at
    // HighestCloseK - Top, every point lies on its close whatever the drawing before left on the
    // screen; that scale is put back afterwards, so later drawings find the one they expect.
    const double keptLeft = screen.scaleLeft(), keptTop = screen.scaleTop();
    const double keptWidth = screen.scaleWidth(), keptHeight = screen.scaleHeight();
    double max = 0, min = 0;
    int index = 0;
    series::highestLowestValueSearch(max, index, 1, n, mf.CloseK, -1);
    series::highestLowestValueSearch(min, index, 1, n, mf.CloseK, 0);
    const ChartScaling prices =
        ChartScaling::fromExtremes(max, min, mf.TOPedgeFREEspace, mf.LOWedgeFREEspace);
    const bool aligned =
        n >= 1 &&
        screen.setScale(0, mf.HighestCloseK - prices.Top,
                        ChartScaling::scaleWidth(n, mf.RightEdgeFreeSpace, mf.ZeichnungsAbstand), prices.H);
    const int keptLineWidth = screen.drawWidth();
    screen.setDrawWidth(mf.ZigZagLinieStaerke);
    const double d = mf.ZeichnungsAbstand;
    double previousX = 1;
    double previousValue = n >= 1 ? points[1] : 0;
    for (int i = 1; i <= n; ++i) {
        if (points[i] == 0) continue;
        // RGB(0, 128, 0) is QBColor 2.
        screen.line(d * previousX, mf.HighestCloseK - previousValue, d * i, mf.HighestCloseK - points[i], 2);
        previousX = i;
        previousValue = points[i];
    }
    screen.setDrawWidth(keptLineWidth);
    if (aligned) screen.setScale(keptLeft, keptTop, keptWidth, keptHeight);
}

bool changeRatioAverage(std::span<const double> closeK, int n, double NetSpan, double SumSpan,
                        std::vector<double>& average) {
    n = std::clamp(n, 0, static_cast<int>(closeK.size()) - 1);
    const auto close = [&](double day, double& v) {
        const double k = vb::roundHalfEven(day);
        if (!(k >= 0 && k <= n)) return false;
        v = closeK[static_cast<size_t>(k)];
        return true;
    };
    double netFrom = 0;
    if (!close(n - NetSpan, netFrom)) return false;
    double moves = 0;
    const double firstDay = vb::roundHalfEven(n - SumSpan + 1);
    if (!(firstDay >= 1)) return false;
    for (int d = static_cast<int>(firstDay); d <= n; ++d)
        moves += std::abs(closeK[d] - closeK[d - 1]);
    if (moves == 0) return false;
    const double ratio = (closeK[static_cast<size_t>(n)] - netFrom) / moves;
    average.assign(closeK.size(), 0.0);
    for (int i = 2; i <= n; ++i)
        average[i] = (closeK[i] - average[i - 1]) * ratio + average[i - 1];
    return true;
}

void ChangeRatioAverageCalculation(QuintaroAnalysis& mf, int RefOnOff, double NetSpan, double SumSpan,
                                   int RefDrawOnOff) {
    if (RefOnOff == 0) return;
    const int n = periodsHeld(mf);
    std::vector<double>& average = mf.workspace().part<ChangeRatioAverage>().average;
    if (!changeRatioAverage(mf.CloseK, n, NetSpan, SumSpan, average)) return;
    if (RefDrawOnOff != 1) return;
    PaintMultiLineArgs a;
    a.RefScreen = &mf.ScreenMain;
    a.RefScaleWidth = ChartScaling::scaleWidth(n, mf.RightEdgeFreeSpace);
    a.RefScaleArray = mf.CloseK;
    a.RefScaleFrom = 1;
    a.RefScaleTo = n;
    a.RefDrawFrom = 2;
    a.RefDrawTo = n;
    a.RefFirstSeries = average;
    a.RefSecondSeries = average;
    a.RefColorNumber = 10;
    a.RefFirstOffset = -1;
    a.RefFirstXOffset = -1;
    PaintMultiLine(mf, a);
}
