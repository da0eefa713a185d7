/*
 * Charts per-day counts of long and short signals from the shared counter store, their ratio,
 * weighted averages with smoothed lines, and a two-level signal line whose turns write entry and
 * exit marks. Every series lives in one per-analysis workspace part, so staticTradingSignalLine
 * returns whatever the last StaticTradingSignalIndicatorCalculation left there. That calculation
 * draws the counters first, then fills the averages through the long and short helpers, and builds
 * the signal line only from longSmoothed and shortSmoothed. With a calculation switch at 0 those
 * stay at the cleared 0, every comparison fails and the line is 1.
 */
#include "analysis/families/volume/static_trading_signal_indicator.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/volume/index_study_arrays.h"
#include "analysis/run/quintaro_analysis.h"
#include <algorithm>
#include <vector>

namespace families {

namespace {

// Day-indexed series kept between calls in the workspace; ratio is erased by each ratio run, the
// other five by each indicator run.
struct StsiSeries {
    std::vector<double> ratio = std::vector<double>(kSeriesSize);
    std::vector<double> longAverage = std::vector<double>(kSeriesSize);
    std::vector<double> longSmoothed = std::vector<double>(kSeriesSize);
    std::vector<double> shortAverage = std::vector<double>(kSeriesSize);
    std::vector<double> shortSmoothed = std::vector<double>(kSeriesSize);
    std::vector<double> signal = std::vector<double>(kSeriesSize);
};
StsiSeries& stsiSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<StsiSeries>();
}

// A connected line from day 1, scaled on `scale` over days 1..PeriodenCounter.
void counterLine(QuintaroAnalysis& mf, PictureBox& screen, std::span<const double> scale,
                 std::span<const double> series, double from, int color) {
    // Both the scale search and the drawing end at PeriodenCounter; from moves only where the
    // drawn line starts, not the days the scale is searched over.
    const double pc = mf.PeriodenCounter;
    paintConnectedLine(mf, screen, LineScale{scale, 1, pc}, series, from, pc, color);
}

// The settings that tell the long and short averages apart; counter is a reference, so a value of
// this type must not outlive the counter store it names.
struct CounterSettings {
    const std::vector<double>& counter;
    int16_t calculate;
    double span;
    int16_t drawAverage;
    int16_t smoothedSwitch;
    int color;
};

void counterAverage(QuintaroAnalysis& mf, const CounterSettings& c, std::span<double> Average,
                    std::span<double> Smoothed) {
    // With calculation off both output series stay as the caller passed them, which
    // StaticTradingSignalIndicatorCalculation has just erased.
    if (c.calculate == 0) return;
    mf.MovingAverageWeightedCalculation(c.span, Average, c.counter, 0, mf.ScreenVolume);
    mf.SmoothFunctionCalculation(4, mf.PeriodenCounter, Average, Smoothed, c.smoothedSwitch);
    if (c.drawAverage == 1) counterLine(mf, mf.ScreenVolume, Average, Average, 1, c.color);
    // The smoothed line is scaled on Average, not on itself, so both lines share one vertical
    // range.
    if (c.smoothedSwitch == 1) counterLine(mf, mf.ScreenVolume, Average, Smoothed, 1, c.color);
}

} // namespace

void DrawStaticSignalCounters(QuintaroAnalysis& mf) {
    const StaticSignalCounters& c = staticSignalCounters(mf);
    if (mf.DrawStaticLongSignalCounterOnOff == 1)
        counterLine(mf, mf.ScreenVolume, c.StaticLongSignalCounter, c.StaticLongSignalCounter, 1, 10);
    if (mf.DrawStaticShortSignalCounterOnOff == 1)
        counterLine(mf, mf.ScreenVolume, c.StaticShortSignalCounter, c.StaticShortSignalCounter, 1, 12);
}

void StaticSignalCounterRatio(QuintaroAnalysis& mf) {
    StaticSignalCounters& c = staticSignalCounters(mf);
    std::vector<double>& ratio = stsiSeries(mf).ratio;
    const int n = lastDay(mf.PeriodenCounter);
    clearDays(ratio, n);
    for (int x = 1; x <= n; ++x) {
        // The reference writes back into the shared counter: a 0 short count becomes 1 for good,
        // so later readers see 1 there. Example: long 6 with short 0 gives ratio 6.
        double& shortCount = c.StaticShortSignalCounter[size_t(x)];
        if (shortCount == 0) shortCount = 1;
        ratio[size_t(x)] = c.StaticLongSignalCounter[size_t(x)] / shortCount;
    }
    counterLine(mf, mf.ScreenVolume, ratio, ratio, 1, 14);
}

void StaticLongSignalMAWCalculation(QuintaroAnalysis& mf, std::span<double> Average,
                                    std::span<double> Smoothed) {
    counterAverage(mf,
                   {staticSignalCounters(mf).StaticLongSignalCounter, mf.CalculateStaticLongSignalMAWOnOff,
                    mf.StaticLongSignalMAWtimeSpan, mf.DrawStaticLongSignalMAWOnOff,
                    mf.DrawSLSMAWSmoothedOnOff, 10},
                   Average, Smoothed);
}

void StaticShortSignalMAWCalculation(QuintaroAnalysis& mf, std::span<double> Average,
                                     std::span<double> Smoothed) {
    counterAverage(mf,
                   {staticSignalCounters(mf).StaticShortSignalCounter, mf.CalculateStaticShortSignalMAWOnOff,
                    mf.StaticShortSignalMAWtimeSpan, mf.DrawStaticShortSignalMAWOnOff,
                    mf.DrawSSSMAWSmoothedOnOff, 12},
                   Average, Smoothed);
}

void StaticTradingSignalIndicatorCalculation(QuintaroAnalysis& mf) {
    DrawStaticSignalCounters(mf);
    StsiSeries& s = stsiSeries(mf);
    const int n = lastDay(mf.PeriodenCounter);
    for (std::vector<double>* v :
         {&s.longAverage, &s.longSmoothed, &s.shortAverage, &s.shortSmoothed, &s.signal})
        clearDays(*v, std::max(n, 4));
    StaticLongSignalMAWCalculation(mf, s.longAverage, s.longSmoothed);
    StaticShortSignalMAWCalculation(mf, s.shortAverage, s.shortSmoothed);
    const std::vector<double>&LS = s.longSmoothed, &SS = s.shortSmoothed;
    std::vector<double>& P = s.signal;
    for (int x = 1; x <= n; ++x)
        P[size_t(x)] = LS[size_t(x)] > LS[size_t(x - 1)] && LS[size_t(x)] > SS[size_t(x - 1)] ? 2 : 1;
    // These fixed values replace the computed first four days; since the drawing is scaled on P
    // from day 1, they set the vertical range to span 1 to 3 once PeriodenCounter reaches 3.
    P[1] = 1;
    P[2] = 2;
    P[3] = 3;
    P[4] = 1;
    counterLine(mf, mf.ScreenIndicator, P, P, 5, 10);
    for (int x = 1; x <= n; ++x) {
        // Each day is compared with the one before, the fixed days included; the 3 on day 3
        // matches neither turn.
        if (P[size_t(x)] == 2 && P[size_t(x - 1)] == 1) evaluation::writeSignal(mf, kOpenLongSignal, x);
        if (P[size_t(x)] == 1 && P[size_t(x - 1)] == 2) evaluation::writeSignal(mf, kCloseLongSignal, x);
    }
}

// The workspace series itself, so its content changes whenever the indicator runs again.
std::span<const double> staticTradingSignalLine(QuintaroAnalysis& mf) {
    return stsiSeries(mf).signal;
}

} // namespace families
