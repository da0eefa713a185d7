/*
 * Computes the high-to-low difference index: each day's high-minus-low range in percent of its
 * close. HighKToLowKDifferenceCalculation turns that into a weighted average and a special
 * smoothed line, and draws an index histogram on ScreenIndicator2. The chart entry and the two
 * trading systems fill separate series sets, so a system run leaves the chart's lines as they
 * were. Both systems walk long positions from day 31 with the shared stops. A separate
 * five-falling-closes line also lives in the same workspace part.
 */
#include "analysis/families/volume/high_low_difference_index.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/volume/volume_trend_rules.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include "analysis/run/vector_forms.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace families {

namespace {

// One set of outputs: the index, its weighted average and the smoothed average.
struct HldiSeries {
    std::vector<double> index = std::vector<double>(kSeriesSize);
    std::vector<double> average = std::vector<double>(kSeriesSize);
    std::vector<double> smoothed = std::vector<double>(kSeriesSize);
};
// `chart` is written only by the chart entry and `system` only by the systems. `closeAverage` is
// the close filter of the spare system and `fiveFalling` is the line of
// FiveFallingClosesIndicator.
struct HldiBuffers {
    HldiSeries chart;
    HldiSeries system;
    std::vector<double> closeAverage = std::vector<double>(kSeriesSize);
    std::vector<double> fiveFalling = std::vector<double>(kSeriesSize);
};

// The index of days 1..n where the close is not 0; those days keep what they hold. The days do not
// wait on each other, so W are divided at once: a day whose close is 0 is divided too, and its
// result dropped. True when a close of 0 was met.
template <int W>
[[gnu::always_inline]] inline bool indexDays(const double* high, const double* low, const double* close,
                                             double* index, int n) {
    // V holds W doubles and M holds W 64-bit lanes. A lane-wise comparison gives a lane of all
    // ones (-1) where it holds and 0 where not, which is what `zero` and `zeroSeen` rely on.
    typedef double V __attribute__((vector_size(W * sizeof(double))));
    typedef long long M __attribute__((vector_size(W * sizeof(long long))));
    M zeroSeen{};
    int x = 1;
    // Whole blocks of W days starting at day 1. Example: n = 7 with W = 4 covers days 1..4 here
    // and leaves 5..7 to the scalar tail. memcpy loads and stores the lanes without any alignment
    // demand on the series.
    for (; x + W - 1 <= n; x += W) {
        V h, l, c, kept;
        std::memcpy(&h, high + x, sizeof h);
        std::memcpy(&l, low + x, sizeof l);
        std::memcpy(&c, close + x, sizeof c);
        std::memcpy(&kept, index + x, sizeof kept);
        const M zero = c == 0;
        // The range in percent of the close, e.g. high 105, low 100, close 100 gives 5 / 1 = 5. A
        // zero close divides here too, and the select on the next line throws that lane's result
        // away.
        const V value = (h - l) / (c / 100);
        const V result = zero ? kept : value;
        std::memcpy(index + x, &result, sizeof result);
        // The masks are OR-ed across blocks, so a lane stays set once any block had a zero close
        // there.
        zeroSeen |= zero;
    }
    bool zeroClose = false;
    for (int lane = 0; lane < W; ++lane) {
        long long seen;
        std::memcpy(&seen, reinterpret_cast<const char*>(&zeroSeen) + lane * sizeof seen, sizeof seen);
        zeroClose = zeroClose || seen != 0;
    }
    for (; x <= n; ++x) {
        if (close[x] == 0) {
            zeroClose = true;
            continue;
        }
        index[x] = (high[x] - low[x]) / (close[x] / 100);
    }
    return zeroClose;
}
// The workspace holds one HldiBuffers for the analysis, so every call here reaches the same chart
// and system sets.
HldiBuffers& hldiBuffers(QuintaroAnalysis& mf) {
    return mf.workspace().part<HldiBuffers>();
}

// Fresh series for a day loop up to n.
void freshSeries(HldiSeries& s, int n) {
    clearDays(s.index, n);
    clearDays(s.average, n);
    clearDays(s.smoothed, n);
}

const QString& calculationName() {
    // Built once on first use and shared by all later calls.
    static const QString name = QStringLiteral("HighK to LowK Difference Index calculation");
    return name;
}

// The index, its average and the smoothed line with both lines off, as the systems compute them.
HldiSeries& systemSeries(QuintaroAnalysis& mf, double span) {
    HldiSeries& s = hldiBuffers(mf).system;
    // The system set is erased before each system run, so nothing from an earlier system or span
    // is left in it.
    freshSeries(s, lastDay(mf.PeriodenCounter));
    // Lines are off and the average scales itself, but the index histogram on ScreenIndicator2 is
    // still drawn, since that call has no switch.
    HighKToLowKDifferenceCalculation(mf, 1, span, s.index, s.average, mf.HighK, mf.LowK, 1, s.smoothed, 14, 0,
                                     0, s.average, 11, mf.ScreenIndicator);
    return s;
}

constexpr LongStops kStops = {profitStopAbove(4.5), stopLossBelow(-1.5)};

constexpr HLDITradingSystem kHLDISystems[] = {
    {"HLDISTSLong2", &HLDISTSLong2, {}, true},
    {"HLDISTSSpare1", &HLDISTSSpare1, {}, false},
};

} // namespace

void HighKToLowKDifferenceChartIndicator(QuintaroAnalysis& mf) {
    HldiSeries& s = hldiBuffers(mf).chart;
    // When the chart is off the chart series are neither erased nor rewritten, so they keep the
    // last values that were made.
    if (mf.HighKToLowKDifferenceChartIndicatorOnOff == 0) return;
    freshSeries(s, lastDay(mf.PeriodenCounter));
    HighKToLowKDifferenceCalculation(mf, mf.HighKToLowKDifferenceChartIndicatorOnOff,
                                     mf.HighKToLowKDifferenceMAWTimeSpan, s.index, s.average, mf.HighK,
                                     mf.LowK, 1, s.smoothed, 14, mf.DrawHLDIMAWOnOff, mf.DrawHLDIMAWSSOnOff,
                                     s.average, 11, mf.ScreenIndicator);
}

void HighKToLowKDifferenceCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan,
                                      std::span<double> Index, std::span<double> Average,
                                      std::span<const double> Highs, std::span<const double> Lows,
                                      int16_t SmoothOnOff, std::span<double> Smoothed, int SmoothedColour,
                                      int16_t DrawAverage, int16_t DrawSmoothed,
                                      std::span<const double> ScaleSeries, int AverageColour,
                                      PictureBox& Screen) {
    if (OnOff == 0) return;
    // When the check rejects the span the call ends here, before anything is written or drawn.
    if (!usableChartSpan(mf, calculationName(), "HighKToLowKDifferenceMAWTimeSpan", TimeSpan, 3)) return;
    // The last day is kept inside PeriodenCounter and inside every series given, so the kernels
    // never read or write past an end.
    const int n = std::min({lastDay(mf.PeriodenCounter), static_cast<int>(Index.size()) - 1,
                            static_cast<int>(Highs.size()) - 1, static_cast<int>(Lows.size()) - 1});
    const double* close = mf.CloseK.data();
    mf.Message(keptText(mf, calculationName(), u" ..."));
    // A close of 0 gives its day no index: that day stays 0, the other days are computed.
    const bool zeroClose =
        n >= 1 && series::inVectorForm<&indexDays<2>, series::avx2Compiled<&indexDays<4>>>(
                      series::activeKernelVersion(), Highs.data(), Lows.data(), close, Index.data(), n);
    if (zeroClose) reportZeroDivisor(mf);
    // The span is turned into whole days once, and the average, the smoothing start and the
    // drawing offsets all use that same value.
    const int span = spanDays(TimeSpan);
    mf.MovingAverageWeightedCalculation(span, Average, Index, 0, Screen);
    // The smoothing is of the average, not of the index, and starts at the span's day.
    mf.SmoothFunctionCalculation(span, mf.PeriodenCounter, Average, Smoothed, SmoothOnOff);
    const double pc = mf.PeriodenCounter;
    // Example: span 15 draws the average from day 16 and the smoothed line from day 21, both on
    // the scale series from day 16 with the edge free space applied.
    const LineScale lines{ScaleSeries, span + 1.0, pc, mf.TOPedgeFREEspace, mf.LOWedgeFREEspace};
    if (DrawSmoothed == 1) paintConnectedLine(mf, Screen, lines, Smoothed, span + 6.0, pc, SmoothedColour);
    if (DrawAverage == 1) paintConnectedLine(mf, Screen, lines, Average, span + 1.0, pc, AverageColour);
    paintHistogram(mf, mf.ScreenIndicator2, LineScale{Index, 1, pc}, Index, 1, pc, 11);
    mf.Message(keptText(mf, calculationName(), u", completed"));
}

std::span<const double> highKToLowKDifferenceIndex(QuintaroAnalysis& mf) {
    return hldiBuffers(mf).chart.index;
}
std::span<const double> hldiMaw(QuintaroAnalysis& mf) {
    return hldiBuffers(mf).chart.average;
}
std::span<const double> hldiMawSmoothed(QuintaroAnalysis& mf) {
    return hldiBuffers(mf).chart.smoothed;
}

const std::span<const HLDITradingSystem> hldiTradingSystems = kHLDISystems;

void HLDISTSLong2(QuintaroAnalysis& mf, const QString& SystemName, const HLDISystemParameters&) {
    evaluation::runTradingSystemVariant(mf, SystemName, [&] {
        // Built with a 15-day span; only the smoothed line is used.
        const std::vector<double>& S = systemSeries(mf, 15).smoothed;
        // Entry after two rises in a row of the smoothed line; exit after two days in a row
        // without a rise.
        const auto entry = [&](int x) {
            return S[size_t(x)] > S[size_t(x - 1)] && S[size_t(x - 1)] > S[size_t(x - 2)];
        };
        const auto exit = [&](int x) {
            return S[size_t(x)] <= S[size_t(x - 1)] && S[size_t(x - 1)] <= S[size_t(x - 2)];
        };
        // Day 31 is the first day walked. The stops are +4.5 % profit and -1.5 % loss.
        walkLongPositions(mf, walkDays(31, lastDay(mf.PeriodenCounter)), kStops, entry, exit);
    });
}

void HLDISTSSpare1(QuintaroAnalysis& mf, const QString& SystemName, const HLDISystemParameters&) {
    evaluation::runTradingSystemVariant(mf, SystemName, [&] {
        // Built with a 10-day span and filtered by a 10-day weighted average of the close.
        const HldiSeries& s = systemSeries(mf, 10);
        std::vector<double>& w = hldiBuffers(mf).closeAverage;
        clearDays(w, lastDay(mf.PeriodenCounter));
        mf.MovingAverageWeightedCalculation(10, w, mf.CloseK, 0, mf.ScreenIndicator);
        const std::vector<double>& close = mf.CloseK;
        // Entry needs the average above its smoothing and the close above its weighted average;
        // exit needs only the average at or below the smoothing.
        const auto entry = [&](int x) {
            return s.average[size_t(x)] > s.smoothed[size_t(x)] && close[size_t(x)] > w[size_t(x)];
        };
        const auto exit = [&](int x) { return s.average[size_t(x)] <= s.smoothed[size_t(x)]; };
        walkLongPositions(mf, walkDays(31, lastDay(mf.PeriodenCounter)), kStops, entry, exit);
    });
}

void FiveFallingClosesIndicator(QuintaroAnalysis& mf) {
    const int n = lastDay(mf.PeriodenCounter);
    std::vector<double>& line = hldiBuffers(mf).fiveFalling;
    // At least days up to 3 are erased, because they are set below even when n is smaller.
    clearDays(line, std::max(n, 3));
    const double* close = mf.CloseK.data();
    // Day x compares five pairs of closes back to close[x - 5], so the first day is 5. Day 5
    // reaches close[0].
    for (int x = 5; x <= n; ++x) {
        int fell = 0;
        for (int k = 0; k <= 4; ++k)
            if (close[x - k] < close[x - k - 1]) ++fell;
        line[size_t(x)] = fell == 5 ? 2 : 1;
    }
    // The drawing starts at day 6, but the scale covers day 1 on. Days 1 to 3 therefore put 0, 2
    // and 1 into the scale without being drawn.
    line[1] = 0;
    line[2] = 2;
    line[3] = 1;
    const double pc = mf.PeriodenCounter;
    paintConnectedLine(mf, mf.ScreenIndicator, LineScale{line, 1, pc}, line, 6, pc, 12);
}

std::span<const double> fiveFallingClosesLine(QuintaroAnalysis& mf) {
    return hldiBuffers(mf).fiveFalling;
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry highKToLowKDifferenceRow{
    "HighKToLowKDifferenceMainControl",
    "high-to-low difference index",
    "families/volume",
    &families::HighKToLowKDifferenceChartIndicator,
    &mainframe::MainframeVariables::HighKToLowKDifferenceChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::hldiTradingSystems>,
    &mainframe::MainframeVariables::HighKToLowKDifferenceSTSOnOff};

} // namespace families
