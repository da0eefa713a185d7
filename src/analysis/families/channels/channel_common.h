#pragma once
// What the channel families share: the percent exits their systems test through the shared
// checks, the error report of a calculation that refuses its settings, and the painter call of a
// channel line in the price scale.
#include "analysis/chart/series_painter.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/common/written_days.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include "analysis/run/signal_writer.h"
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace families::channels {

inline constexpr KnownSignal kOpen = kOpenLongBuySignal;
inline constexpr KnownSignal kClose = kCloseLongSellSignal;

// The three lines of a channel, as long as the price arrays, emptied before every chart part or
// system run fills them. Only the days an earlier calculation may have written are zeroed: the
// lines are all zero on every other day already.
struct ChannelLines {
    std::vector<double> upper = std::vector<double>(kSeriesSize);
    std::vector<double> middle = std::vector<double>(kSeriesSize);
    std::vector<double> lower = std::vector<double>(kSeriesSize);
    // All-zero lines for a calculation that writes them below day `end` only.
    void clearBelow(size_t end) {
        for (std::vector<double>* v : {&upper, &middle, &lower})
            std::fill(v->begin(), v->begin() + std::ptrdiff_t(std::min(written_, v->size())), 0.0);
        written_ = std::min(end, size_t(kSeriesSize));
    }
    // The same for a calculation that writes them up to the loaded days (and the shared routines'
    // few days past them) only.
    void clear(double periods) { clearBelow(WrittenDays::writeEnd(periods)); }

private:
    size_t written_ = 0; // one stretch for all three: they are always emptied together
};

// The close a position was entered at, with its hundredth divided out once at the entry: the move
// of a held day since entry, (close - entry) / (entry / 100), then costs one division.
struct EntryClose {
    double close = 0;
    double hundredth = 0;
    explicit EntryClose(double entry = 0) : close(entry), hundredth(entry / 100) {}
    // The move of `price` since entry, in percent of the entry close (not for an entry close of 0).
    double moveOf(double price) const { return (price - close) / hundredth; }
};

// The profit stop, then the stop loss when the system has one, with the day's move since entry taken
// once: a profit stop that fires leaves no position for the stop loss to test. The stops' own test
// comes first, here: a day on which no stop fires costs no call. An entry close of 0 measures no
// move.
[[gnu::always_inline]] inline void percentStops(QuintaroAnalysis& mf, double profitThreshold,
                                                bool hasStopLoss, double stopLossThreshold, int16_t& flag,
                                                const EntryClose& entry, int day) {
    if (flag != -1 || day < 0 || static_cast<size_t>(day) >= mf.CloseK.size() || entry.close == 0) return;
    const double change = entry.moveOf(mf.CloseK[static_cast<size_t>(day)]);
    if (change > profitThreshold) {
        ProfitStopCheck(mf, 1, profitThreshold, flag, mf.CloseK, entry.close, kClose, day,
                        mf.DrawStaticTradingSignalsOnOff, mf.ScreenMain, mf.LowK);
    } else if (hasStopLoss && change < stopLossThreshold) {
        StopLossCheck(mf, 1, stopLossThreshold, flag, mf.CloseK, entry.close, kClose, day,
                      mf.DrawStaticTradingSignalsOnOff, mf.ScreenMain, mf.LowK);
    }
}
// The same for a loop that keeps the entry close alone: its hundredth is divided out every day.
[[gnu::always_inline]] inline void percentStops(QuintaroAnalysis& mf, double profitThreshold,
                                                bool hasStopLoss, double stopLossThreshold, int16_t& flag,
                                                double entryClose, int day) {
    percentStops(mf, profitThreshold, hasStopLoss, stopLossThreshold, flag, EntryClose(entryClose), day);
}

// One line in the price scale on ScreenMain: a segment from day d - 1 to day d for every d from
// `from` to `to`, scaled on the closes of days 1 to PeriodenCounter.
inline void paintPriceLine(QuintaroAnalysis& mf, std::span<const double> line, double from, double to,
                           int colour) {
    PaintMultiLineArgs a =
        closesScaleArgs(mf, ChartScaling::scaleWidth(mf.PeriodenCounter, mf.RightEdgeFreeSpace));
    a.RefDrawFrom = from;
    a.RefDrawTo = to;
    a.RefFirstSeries = line;
    a.RefSecondSeries = line;
    a.RefColorNumber = colour;
    a.RefFirstOffset = -1;
    a.RefFirstXOffset = -1;
    PaintMultiLine(mf, a);
}

// One line in its own scale (its extremes over `scaleFrom`..`to`, no free space; `scaleFrom` is
// `from` unless given) on `screen`: a segment from day d - 1 to day d for every d from `from` to `to`.
inline void paintOwnScaleLine(QuintaroAnalysis& mf, PictureBox& screen, std::span<const double> line,
                              double from, double to, int colour,
                              std::optional<double> scaleFrom = std::nullopt) {
    PaintMultiLineArgs a;
    a.RefScreen = &screen;
    a.RefScaleWidth = ChartScaling::scaleWidth(mf.PeriodenCounter, mf.RightEdgeFreeSpace);
    a.RefScaleArray = line;
    a.RefScaleFrom = scaleFrom.value_or(from);
    a.RefScaleTo = to;
    a.RefDrawFrom = from;
    a.RefDrawTo = to;
    a.RefFirstSeries = line;
    a.RefSecondSeries = line;
    a.RefColorNumber = colour;
    a.RefFirstOffset = -1;
    a.RefFirstXOffset = -1;
    PaintMultiLine(mf, a);
}

// The risk indicator of a channel: the percent distance from the close up to the upper band and
// down to the lower band, days 1 to n (a close of 0 has no percent distance and keeps 0), drawn on
// ScreenIndicator in QBColor 10 and 12, each line in its own scale, from day `from`.
struct BandRisk {
    std::vector<double> up = std::vector<double>(kSeriesSize);
    std::vector<double> down = std::vector<double>(kSeriesSize);
    void draw(QuintaroAnalysis& mf, std::span<const double> upper, std::span<const double> lower, int n,
              double from) {
        // Only days 1 to n of an earlier drawing hold values: they are zeroed, so that both tables
        // are all zero outside the days this drawing writes.
        std::fill(up.begin(), up.begin() + std::ptrdiff_t(written_), 0.0);
        std::fill(down.begin(), down.begin() + std::ptrdiff_t(written_), 0.0);
        const std::vector<double>& close = mf.CloseK;
        const int last = std::min({n, static_cast<int>(up.size()) - 1, static_cast<int>(close.size()) - 1});
        written_ = size_t(std::max(last, 0)) + 1;
        for (int x = 1; x <= last; ++x) {
            const size_t i = size_t(x);
            const double c = close[i];
            if (c == 0) continue;
            up[i] = (upper[i] - c) / (c / 100);
            down[i] = (c - lower[i]) / (c / 100);
        }
        paintOwnScaleLine(mf, mf.ScreenIndicator, up, from, n, 10);
        paintOwnScaleLine(mf, mf.ScreenIndicator, down, from, n, 12);
    }

private:
    size_t written_ = 0;
};

} // namespace families::channels

namespace families::channels {

// The working room of windowDeviations: each day's close - middle and its square, grown to the
// furthest day asked for and kept for the next call.
struct DeviationRoom {
    std::vector<double> difference;
    std::vector<double> square;
};

// The sample standard deviation, for every day x from `from` to `to`, of
// close(x - j) - middle(x - j), j = 0 .. span - 1, each day's sums taken in that order:
// (S2 - S1 x S1 / n) / (n - 1) under the root. A variance that rounding made negative is 0 (flat
// prices give 0 exactly). Several days are summed side by side, each in its own order, so the
// results are those of one day at a time. False, nothing written, when there is a day and its
// window holds fewer than two days. The caller keeps every index inside the arrays.
bool windowDeviations(std::span<const double> close, std::span<const double> middle, int from, int to,
                      int span, std::span<double> sd, DeviationRoom& room);
// The same in the given instruction-set version, for tests that run each on the same data; false, and
// nothing written, when the processor cannot run it. The call above takes the series routines'.
bool windowDeviations(series::KernelVersion version, std::span<const double> close,
                      std::span<const double> middle, int from, int to, int span, std::span<double> sd,
                      DeviationRoom& room);

} // namespace families::channels
