/*
 * Computes the commodity channel index. Each day's typical price (high + low + close) / 3 is
 * compared with its simple average over the span and divided by 0.015 times the mean absolute
 * deviation of the span's typical prices from that day's average. The chart part writes into the
 * chart buffers and draws. The table systems and CCISTSShort1 write into the system buffers with
 * drawing off, then emit signals from crossings of the up and down levels. All buffers live in one
 * workspace part, and the typical and average series are overwritten by every calculation. The
 * family row registers only the chart part.
 */
#include "analysis/families/oscillators/commodity_channel_index.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/oscillators/change_sums.h"
#include "analysis/families/oscillators/oscillator_drawing.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/signal_writer.h"
#include "analysis/run/vector_forms.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;
using CCIRules = CCISystemParameters::Rules;

// The family's series, allocated once; every run clears the days it reads.
struct CciSeries {
    // The chart part's index; chandeless of any system run, only the chart part writes it.
    std::vector<double> chartCci = std::vector<double>(kSeriesSize);
    std::vector<double> chartSmoothed = std::vector<double>(kSeriesSize);
    // The index used by the table systems and by CCISTSShort1, recomputed on each of their runs.
    std::vector<double> systemCci = std::vector<double>(kSeriesSize);
    std::vector<double> systemSmoothed = std::vector<double>(kSeriesSize);
    // Typical prices and their span average: scratch series that every calculation, chart or
    // system, overwrites.
    std::vector<double> typical = std::vector<double>(kSeriesSize);
    std::vector<double> average = std::vector<double>(kSeriesSize);
};
CciSeries& cciSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<CciSeries>();
}

// The one procedure of the table's rows: each row's parameters make its system.
void cciSystem(QuintaroAnalysis& mf, const QString& SystemName, const CCISystemParameters& p);

// Five rows sharing cciSystem. The first row's stops are never read, because its rule returns
// before the stop checks.
constexpr CCITradingSystem kCCISystems[] = {
    {"CCISTSLong1", &cciSystem, {.rules = CCIRules::MarksAtUpLevel}, false},
    {"CCISTSLong2", &cciSystem, {.rules = CCIRules::AtUpLevel, .profitStop = 2.5, .stopLoss = -1.5}, false},
    {"CCISTSLong2Inverted",
     &cciSystem,
     {.rules = CCIRules::AtUpLevelInverted, .profitStop = 2.5, .stopLoss = -1.5},
     false},
    {"CCISTSLong3",
     &cciSystem,
     {.rules = CCIRules::FromDownToUpLevel, .profitStop = 3, .stopLoss = -1.5},
     false},
    {"CCISTSLong3Inverted",
     &cciSystem,
     {.rules = CCIRules::FromDownToUpLevelInverted, .profitStop = 3, .stopLoss = -1.5},
     false},
};

// The index's own crossings of a level; the plain and the inverted ones differ in which side holds
// the equality.
bool upCross(const std::vector<double>& c, double level, int i) {
    // Example at level 100: 99 then 100 is an upCross, but not an invertedUpCross, which needs
    // today strictly above 100.
    return c[i - 1] < level && c[i] >= level;
}
bool downCross(const std::vector<double>& c, double level, int i) {
    return c[i - 1] >= level && c[i] < level;
}
bool invertedDownCross(const std::vector<double>& c, double level, int i) {
    return c[i - 1] > level && c[i] <= level;
}
bool invertedUpCross(const std::vector<double>& c, double level, int i) {
    return c[i - 1] <= level && c[i] > level;
}

// The span in whole days, or -1 after reporting one the index cannot be computed with.
int cciUsableSpan(QuintaroAnalysis& mf, double TimeSpan) {
    // Only whole spans of at least one day pass; 2.5 or 0 is reported and refused.
    if (TimeSpan >= 1 && TimeSpan == std::floor(TimeSpan)) return spanDays(TimeSpan);
    oscillators::reportSpanOutOfRange(mf, QStringLiteral("Commodity channel index"));
    return -1;
}

// The deviation sums of m days side by side (from the day `x` and `avg` point at): each day's
// distances of the typical prices from its own average, added from the day itself back to the day
// span - 1 before it in turn. Whole blocks of days stay in registers, W days to a vector; the days
// left over are summed one at a time.
template <int W>
[[gnu::always_inline]] inline void deviationSums(const double* x, const double* avg, int span, int m,
                                                 double* sums) {
    typedef double V __attribute__((vector_size(W * sizeof(double))));
    typedef long long Bits __attribute__((vector_size(W * sizeof(long long))));
    // ANDing with this mask clears the sign bit, which gives |d| lane by lane without a branch. It
    // yields the same bits as std::fabs in the tail loop, so block days and leftover days agree.
    Bits magnitude; // every bit but the sign: std::fabs
    {
        long long lanes[W];
        std::fill(lanes, lanes + W, 0x7fffffffffffffffLL);
        std::memcpy(&magnitude, lanes, sizeof magnitude);
    }
    constexpr int kVectors = 4;
    constexpr int kDays = W * kVectors;
    int j = 0;
    // j counts from the block's first day; with W = 2 a block is 8 days, so m = 20 gives two
    // blocks and four days for the tail loop.
    for (; j + kDays <= m; j += kDays) {
        V sum[kVectors] = {}, own[kVectors];
        // Each lane keeps its own day's average for every k, not the average of the earlier day it
        // reads.
        std::memcpy(own, avg + j, sizeof own);
        for (int k = 0; k < span; ++k)
            for (int q = 0; q < kVectors; ++q) {
                V v;
                // Lane days are shifted back k days; since the caller starts at day s and k < s,
                // the earliest day read is day 1.
                std::memcpy(&v, x + j + q * W - k, sizeof v);
                const V d = v - own[q];
                Bits bits;
                std::memcpy(&bits, &d, sizeof bits);
                bits &= magnitude;
                V distance;
                std::memcpy(&distance, &bits, sizeof distance);
                sum[q] = sum[q] + distance;
            }
        // sums[j] belongs to day t0 + j.
        std::memcpy(sums + j, sum, sizeof sum);
    }
    for (; j < m; ++j) {
        double sum = 0;
        for (int k = 0; k < span; ++k)
            sum = sum + std::fabs(x[j - k] - avg[j]);
        sums[j] = sum;
    }
}

// Returns false when switched off or the span is refused; otherwise the index exists from day s
// on.
bool cciCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan, double UpTrendLevel,
                    double MiddleLevel, double DownTrendLevel, std::span<double> CCI,
                    std::span<double> SmoothedCCI, int16_t DrawSmoothed, int16_t DrawCCI) {
    if (OnOff == 0) return false;
    mf.Message(QStringLiteral("Commodity channel index calculation ..."));
    const int s = cciUsableSpan(mf, TimeSpan);
    if (s < 0) return false;
    const int n = lastDay(mf.PeriodenCounter);
    CciSeries& w = cciSeries(mf);
    std::vector<double>& tp = w.typical;
    std::vector<double>& a = w.average;
    oscillators::clearDays(tp, n);
    const std::vector<double>& h = mf.HighK;
    const std::vector<double>& l = mf.LowK;
    const std::vector<double>& c = mf.CloseK;
    // Typical prices from day 1, the earliest day the deviation windows read.
    for (int t = 1; t <= n; ++t)
        tp[t] = (l[t] + h[t] + c[t]) / 3;
    mf.MovingAverageSimpleDays(s, n, a, tp, 1);
    const int last = std::min<int>(n, static_cast<int>(CCI.size()) - 1);
    // The deviation sums of a block of days side by side, each still added from day t back to
    // day t - n + 1 in turn.
    constexpr int kBlock = 256;
    double sums[kBlock];
    const series::KernelVersion version = series::activeKernelVersion();
    // Day s is the first whose span of s typical prices starts at day 1. Blocks of 256 days: with
    // s = 20 and last = 600 they start at 20, 276 and 532, and the last one has m = 69.
    for (int t0 = s; t0 <= last; t0 += kBlock) {
        const int m = std::min(kBlock, last - t0 + 1);
        series::inVectorForm<&deviationSums<2>, series::avx2Compiled<&deviationSums<4>>>(
            version, tp.data() + t0, a.data() + t0, s, m, sums);
        for (int j = 0; j < m; ++j) {
            const int t = t0 + j;
            // Example: typical 105, average 100, mean deviation 2 gives 5 / 0.03 = 166.67. A
            // window with no deviation leaves the day as it was, which is zero only if the caller
            // cleared it.
            const double md = sums[j] / s;
            if (md > 0) CCI[t] = (tp[t] - a[t]) / (md * 0.015);
        }
    }
    mf.SmoothFunctionCalculation(4, n, CCI, SmoothedCCI, 1);
    // Scale and lines run from day s + 1 to n over the raw index.
    const oscillators::OscillatorScale scale{&mf.ScreenIndicator, CCI, s + 1.0, double(n)};
    oscillators::paintLevelLine(mf, scale, s + 1.0, n, UpTrendLevel, 2);
    oscillators::paintLevelLine(mf, scale, s + 1.0, n, MiddleLevel, 7);
    oscillators::paintLevelLine(mf, scale, s + 1.0, n, DownTrendLevel, 4);
    // Lines appear only when their switch is exactly 1; system runs pass 0 and draw only the level
    // lines.
    if (DrawSmoothed == 1) oscillators::paintSeriesLine(mf, scale, s + 1.0, n, SmoothedCCI, 6);
    if (DrawCCI == 1) oscillators::paintSeriesLine(mf, scale, s + 1.0, n, CCI, 14);
    mf.Message(QStringLiteral("Commodity channel index, completed"));
    return true;
}

// Runs the calculation as every system does (switch on, lines off) into the system buffers; false
// when the span is refused.
bool systemIndex(QuintaroAnalysis& mf) {
    // Clears the system buffers first, so days the calculation skips (flat windows) read as 0 in
    // the rules.
    CciSeries& s = cciSeries(mf);
    const int n = lastDay(mf.PeriodenCounter);
    oscillators::clearDays(s.systemCci, n);
    oscillators::clearDays(s.systemSmoothed, n);
    return cciCalculation(mf, 1, mf.CCITimeSpan, mf.CCIUpTrendLevel, mf.CCIMiddleLevel, mf.CCIDownTrendLevel,
                          s.systemCci, s.systemSmoothed, 0, 0);
}

void cciSystem(QuintaroAnalysis& mf, const QString& SystemName, const CCISystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        if (!systemIndex(mf)) return;
        const std::vector<double>& cci = cciSeries(mf).systemCci;
        const std::vector<double>& close = mf.CloseK;
        const double up = mf.CCIUpTrendLevel;
        const double down = mf.CCIDownTrendLevel;
        // Rules start at span + 1 so that day i - 1 is at least day s, the first computed day.
        const WalkDays days = walkDays(spanDays(mf.CCITimeSpan) + 1, lastDay(mf.PeriodenCounter));
        // This rule lets walkLongMarks keep the position state, and it applies no percentage
        // stops.
        if (p.rules == CCIRules::MarksAtUpLevel) {
            walkLongMarks(
                mf, days, [&](int i) { return upCross(cci, up, i); },
                [&](int i) { return downCross(cci, up, i); });
            return;
        }
        // Position state for the other rules; entryClose is the close of the entry day, the base
        // of the stop checks.
        bool isLong = false;
        double entryClose = 0;
        const auto enter = [&](int i) {
            writeSignal(mf, kOpenLongSignal, i);
            isLong = true;
            entryClose = close[i];
        };
        const auto leave = [&](int i) {
            writeSignal(mf, kCloseLongSignal, i);
            isLong = false;
        };
        for (int i = days.first; i <= days.last; ++i) {
            switch (p.rules) {
            case CCIRules::AtUpLevel:
                if (!isLong && upCross(cci, up, i)) enter(i);
                if (isLong && downCross(cci, up, i)) leave(i);
                break;
            case CCIRules::AtUpLevelInverted:
                if (!isLong && invertedDownCross(cci, up, i)) enter(i);
                if (isLong && invertedUpCross(cci, up, i)) leave(i);
                break;
            // Enters on a rise through the down level or a fall below it, and leaves only on a
            // rise through the up level. A jump across both levels on one day enters and leaves
            // that day.
            case CCIRules::FromDownToUpLevel:
                if (!isLong && upCross(cci, down, i)) enter(i);
                if (isLong && upCross(cci, up, i)) leave(i);
                if (!isLong && downCross(cci, down, i)) enter(i);
                break;
            case CCIRules::FromDownToUpLevelInverted:
                if (!isLong && invertedDownCross(cci, down, i)) enter(i);
                if (isLong && invertedDownCross(cci, up, i)) leave(i);
                if (!isLong && invertedUpCross(cci, down, i)) enter(i);
                break;
            case CCIRules::MarksAtUpLevel:
                break;
            }
            // Stops run after the rule checks on the same day, with percentGain's value of the
            // close against entryClose. The loss check runs only if the profit check left the
            // position open, so a day closes at most once by stop.
            double gain = 0;
            if (isLong && percentGain(close[i], entryClose, gain) && gain > p.profitStop) leave(i);
            if (isLong && percentGain(close[i], entryClose, gain) && gain < p.stopLoss) leave(i);
        }
    });
}

} // namespace

// Clears the chart buffers before the calculation, because days it skips would otherwise keep old
// values; the smoothed switch comes before the index switch, as the signature orders them.
void CommodityChannelIndexChartIndicator(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.CommodityChannelIndexChartIndicatorOnOff == 0) return;
    CciSeries& s = cciSeries(mf);
    const int n = lastDay(mf.PeriodenCounter);
    oscillators::clearDays(s.chartCci, n);
    oscillators::clearDays(s.chartSmoothed, n);
    CommodityChannelIndexCalculation(mf, mf.CommodityChannelIndexChartIndicatorOnOff, mf.CCITimeSpan,
                                     mf.CCIUpTrendLevel, mf.CCIMiddleLevel, mf.CCIDownTrendLevel, s.chartCci,
                                     s.chartSmoothed, mf.DrawCCISpecialSmoothedOnOff, mf.DrawCCIOnOff);
}

// Drops the calculation's success flag.
void CommodityChannelIndexCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan,
                                      double UpTrendLevel, double MiddleLevel, double DownTrendLevel,
                                      std::span<double> CCI, std::span<double> SmoothedCCI,
                                      int16_t DrawSmoothed, int16_t DrawCCI) {
    cciCalculation(mf, OnOff, TimeSpan, UpTrendLevel, MiddleLevel, DownTrendLevel, CCI, SmoothedCCI,
                   DrawSmoothed, DrawCCI);
}

const std::span<const CCITradingSystem> commodityChannelIndexTradingSystems = kCCISystems;

// Writes a short open on each drop through the down level and a short close on each rise back,
// priced at the high and drawn on ScreenMain. It keeps no position state, so opens can follow one
// another.
void CCISTSShort1(QuintaroAnalysis& mf) {
    if (!systemIndex(mf)) return;
    const std::vector<double>& cci = cciSeries(mf).systemCci;
    const double down = mf.CCIDownTrendLevel;
    const WalkDays days = walkDays(spanDays(mf.CCITimeSpan) + 1, lastDay(mf.PeriodenCounter));
    for (int i = days.first; i <= days.last; ++i) {
        if (invertedDownCross(cci, down, i))
            WriteTradingSignal(mf, mf.ScreenMain, "OpenShortSellSignal", i, mf.HighK,
                               mf.DrawStaticTradingSignalsOnOff);
        if (invertedUpCross(cci, down, i))
            WriteTradingSignal(mf, mf.ScreenMain, "CloseShortBuySignal", i, mf.HighK,
                               mf.DrawStaticTradingSignalsOnOff);
    }
}

} // namespace families

namespace families {

// Switches of the family's settings besides the row's own two. Its systems switch, which nothing reads: the
// run trades none of its systems.
constexpr mainframe::FurtherSwitch commodityChannelIndexFurtherSwitches[] = {
    {&mainframe::MainframeVariables::CCIStaticTradingSystemOnOff, mainframe::SwitchPart::Systems},
};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry commodityChannelIndexRow{
    "CommodityChannelIndexMainControl",
    "commodity channel index family",
    "families/oscillators",
    &families::CommodityChannelIndexChartIndicator,
    &mainframe::MainframeVariables::CommodityChannelIndexChartIndicatorOnOff,
    nullptr,
    nullptr,
    commodityChannelIndexFurtherSwitches};

} // namespace families
