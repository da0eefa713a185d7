/*
 * Computes the fast stochastic %K and %D of the closes, smooths both, draws them with three level
 * lines on ScreenIndicator, and defines a table of long systems that trade them. The chart path
 * runs StochaisticChartIndicator, then StochaisticCalculation, then stochCalculation, which runs
 * stochasticDays in the kernel form chosen at run time and fills the workspace's smoothed series
 * that the two accessors return. stochSystem runs the same calculation into its own K and D
 * without drawing, then walks the days writing signals, either on every crossing or, with
 * KeepsPosition, behind a position flag and stop checks. The smoothed series are shared, so they
 * hold whichever calculation ran last.
 */
#include "analysis/families/oscillators/stochastic.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/oscillators/change_sums.h"
#include "analysis/families/oscillators/oscillator_drawing.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/signal_writer.h"
#include "analysis/run/vector_forms.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;
using oscillators::downThrough;
using oscillators::upThrough;

constexpr KnownSignal kStochasticOpen = kOpenLongBuySignal;
constexpr KnownSignal kStochasticClose = kCloseLongSellSignal;

// The chart and the systems each own their K and D, so a system run leaves the chart's series as
// drawn; smoothedK and smoothedD are written by every calculation, and filter is read only by the
// %K-against-%D rows.
struct StochSeries {
    std::vector<double> chartK = std::vector<double>(kSeriesSize);
    std::vector<double> chartD = std::vector<double>(kSeriesSize);
    std::vector<double> smoothedK = std::vector<double>(kSeriesSize);
    std::vector<double> smoothedD = std::vector<double>(kSeriesSize);
    std::vector<double> systemK = std::vector<double>(kSeriesSize);
    std::vector<double> systemD = std::vector<double>(kSeriesSize);
    std::vector<double> filter = std::vector<double>(kSeriesSize);
};
StochSeries& stochSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<StochSeries>();
}

// The %D-level rows: entry, two exits in test order, stops.
constexpr STOFSystemParameters dLevels(bool keeps, bool entryUp, double entry, bool exit1Up, double exit1,
                                       bool exit2Up, double exit2) {
    // Leaves KAgainstD at its member default, so these rows test %D against fixed levels; stops
    // and levels keep their defaults unless withStops or withLevels set them.
    STOFSystemParameters p;
    p.KeepsPosition = keeps;
    p.EntryUp = entryUp;
    p.EntryLevel = entry;
    p.Exit1Up = exit1Up;
    p.Exit1Level = exit1;
    p.Exit2Up = exit2Up;
    p.Exit2Level = exit2;
    return p;
}
// StopLossFirst decides which of the two checks stochSystem's stops lambda runs first on each day.
constexpr STOFSystemParameters withStops(STOFSystemParameters p, bool profitStop, double ps, bool stopLoss,
                                         double sl, bool stopLossFirst) {
    p.HasProfitStop = profitStop;
    p.ProfitStop = ps;
    p.HasStopLoss = stopLoss;
    p.StopLoss = sl;
    p.StopLossFirst = stopLossFirst;
    return p;
}
// This level only reaches stochCalculation as a level-line argument: the signals read EntryLevel,
// Exit1Level and Exit2Level.
constexpr STOFSystemParameters withLevels(STOFSystemParameters p, double overSold) {
    p.OverSoldLevel = overSold;
    return p;
}

// The systems table. Columns: SystemName, procedure, fixed parameters, dispatched.
// The one procedure of the table's rows: each row's parameters make its system.
void stochSystem(QuintaroAnalysis& mf, const QString& SystemName, const STOFSystemParameters& p);

// Every row's last column is false. For example, STOFSTSLong2 opens when %D crosses up through 20
// and closes when it crosses up through 50 or down through 20; without KeepsPosition each of these
// crossings writes its signal.
constexpr STOFTradingSystem kSTOFSystems[] = {
    {"STOFSTSLong1",
     &stochSystem,
     {.KAgainstD = true, .FromWindowDay = true, .EntryUp = true, .LevelsFromSettings = true},
     false},
    {"STOFSTSLong1Inverted",
     &stochSystem,
     {.KAgainstD = true,
      .KeepsPosition = true,
      .EntryUp = false,
      .HasProfitStop = true,
      .ProfitStop = 2,
      .HasStopLoss = true,
      .StopLoss = -2,
      .StopLossFirst = true,
      .LevelsFromSettings = true},
     false},
    {"STOFSTSLong2", &stochSystem, dLevels(false, true, 20, true, 50, false, 20), false},
    {"STOFSTSLong2Inverted", &stochSystem, dLevels(false, false, 20, false, 50, true, 20), false},
    {"STOFSTSLong3", &stochSystem,
     withStops(dLevels(true, true, 80, true, 99, false, 80), true, 2, false, 0, false), false},
    {"STOFSTSLong3Inverted", &stochSystem,
     withStops(dLevels(true, false, 80, false, 99, true, 80), true, 2, true, -2, false), false},
    {"STOFSTSLong4Inverted", &stochSystem,
     withStops(dLevels(true, false, 80, false, 99, true, 80), true, 7, true, -1.5, false), false},
    {"STOFSTSLong5", &stochSystem,
     withLevels(withStops(dLevels(true, true, 50, true, 80, false, 50), true, 2, true, -2, true), 50), false},
    {"STOFSTSLong5Inverted", &stochSystem,
     withLevels(withStops(dLevels(true, false, 50, false, 80, true, 50), true, 2, true, -2, false), 50),
     false},
};

// %K and %D of days k..last. %K reads only the closes, so every day's %K comes first, chosen without
// jumps (the comparisons are coin tosses on prices that move at random); then %D, where each day
// waits on the day before. K and D never share memory with the closes.
[[gnu::always_inline]] inline void stochasticDays(const double* c, double* K, double* D, int k, int d,
                                                  int last) {
    // High and low span the k closes of days i - k + 1..i. With k = 3 and closes 10, 12, 11, high
    // is 12, low is 10, and K = round((11 - 10) / 2 x 100) = 50.
    for (int i = k; i <= last; ++i) {
        double high = c[i];
        double low = c[i];
        for (int j = 0; j < k; ++j) {
            const double v = c[i - j];
            high = v > high ? v : high;
            low = v < low ? v : low;
        }
        double range = high - low;
        // A flat window has c[i] equal to low, so the range of 1 gives K = 0 instead of a division
        // by zero.
        if (range == 0) range = 1;
        K[i] = std::nearbyint((c[i] - low) / range * 100);
    }
    // Each D needs D[i - 1], so the first one reads day k - 1 as the buffer holds it; callers
    // clear the days first. With K[i - d] = 60 and D[i - 1] = 30, D = (60 + 60) / 3 = 40.
    for (int i = k; i <= last; ++i)
        D[i] = std::nearbyint((K[i - d] + 2 * D[i - 1]) / 3);
}

bool stochCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> K, std::span<double> D,
                      double OverSoldLevel, double OverBoughtLevel, double MiddleLevel,
                      const StochaisticDrawing& draw) {
    if (OnOff == 0) return false;
    mf.Message(QStringLiteral("Stochaistic calculation ..."));
    const int k = mf.StochaistikK;
    const int d = mf.StochaistikD;
    // These bounds keep every read at day 0 or later: i - j is at least 1 and i - d is at least k
    // - d, which is never negative.
    if (k < 1 || d < 0 || d > k) {
        oscillators::reportSpanOutOfRange(mf, QStringLiteral("Stochaistic"));
        return false;
    }
    const int n = lastDay(mf.PeriodenCounter);
    const std::span<const double> c(mf.CloseK);
    // Clamped to the shortest of the three buffers, so no loop passes the end of any of them.
    const int last = std::min<int>(n, static_cast<int>(std::min({K.size(), D.size(), c.size()})) - 1);
    // The wide form is the same loop with the rounding as one instruction instead of a call.
    series::inVectorForm<&stochasticDays, series::avx2Compiled<&stochasticDays>>(
        series::activeKernelVersion(), c.data(), K.data(), D.data(), k, d, last);
    StochSeries& s = stochSeries(mf);
    oscillators::clearDays(s.smoothedK, n);
    oscillators::clearDays(s.smoothedD, n);
    // The smoothing reads K and D before days 1 and 2 of K are overwritten below, so it sees the
    // computed values there.
    mf.SmoothFunctionCalculation(4, n, K, s.smoothedK, 1);
    mf.SmoothFunctionCalculation(4, n, D, s.smoothedD, 1);
    // Days 1 and 2 give the level lines their scale of 0 to 100.
    if (K.size() > 2) {
        // Set only after %D is computed, so the recurrence never reads these pinned values.
        K[1] = 0;
        K[2] = 100;
    }
    // Scaled from day 1, so the pinned 0 and 100 fix the level lines to that range.
    const oscillators::OscillatorScale levels{&mf.ScreenIndicator, K, 1, double(n)};
    if (draw.DrawOverSoldLevel == 1) oscillators::paintLevelLine(mf, levels, 1, n, OverSoldLevel, 12);
    if (draw.DrawMiddleLevel == 1) oscillators::paintLevelLine(mf, levels, 1, n, MiddleLevel, 15);
    if (draw.DrawOverBoughtLevel == 1) oscillators::paintLevelLine(mf, levels, 1, n, OverBoughtLevel, 10);
    // The lines are scaled on %K over their own days; before day k + 1 there is nothing to draw.
    if (k + 1 <= n) {
        // The series lines take their scale from %K on days k + 1..n only.
        const oscillators::OscillatorScale lines{&mf.ScreenIndicator, K, k + 1.0, double(n)};
        if (draw.DrawD == 1) oscillators::paintSeriesLine(mf, lines, k + 1.0, n, D, 5);
        if (draw.DrawK == 1) oscillators::paintSeriesLine(mf, lines, k + 1.0, n, K, 3);
        if (draw.DrawSmoothedD == 1) oscillators::paintSeriesLine(mf, lines, k + 1.0, n, s.smoothedD, 13);
        if (draw.DrawSmoothedK == 1) oscillators::paintSeriesLine(mf, lines, k + 1.0, n, s.smoothedK, 11);
    }
    mf.Message(QStringLiteral("Stochaistic calculation, completed"));
    return true;
}

// Selects the crossing direction, so one row field can describe either a rise or a fall through a
// level.
bool crosses(std::span<const double> x, double level, bool up, int i) {
    return up ? upThrough(x, level, i) : downThrough(x, level, i);
}

void stochSystem(QuintaroAnalysis& mf, const QString& SystemName, const STOFSystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        StochSeries& s = stochSeries(mf);
        const int n = lastDay(mf.PeriodenCounter);
        oscillators::clearDays(s.systemK, n);
        oscillators::clearDays(s.systemD, n);
        // Rows with LevelsFromSettings take the user's levels; the others take those fixed in the
        // row.
        const double overSold = p.LevelsFromSettings ? mf.STOFOverSoldLevel : p.OverSoldLevel;
        const double overBought = p.LevelsFromSettings ? mf.STOFOverBoughtLevel : p.OverBoughtLevel;
        // An empty drawing set and the system's own buffers: the chart's K and D are not touched.
        if (!stochCalculation(mf, 1, s.systemK, s.systemD, overSold, overBought, p.MiddleLevel, {})) return;
        // Only the %K-against-%D entry reads the weighted average of the close, so the other rows
        // skip computing it.
        if (p.KAgainstD) {
            oscillators::clearDays(s.filter, n);
            mf.MovingAverageWeightedCalculation(mf.STOFSTSMAWFilterTimeSpan, s.filter, mf.CloseK, 0,
                                                mf.ScreenMain);
        }
        const std::span<const double> k(s.systemK);
        const std::span<const double> d(s.systemD);
        const std::span<const double> c(mf.CloseK);
        const auto entry = [&](int i) {
            if (!p.KAgainstD) return crosses(d, p.EntryLevel, p.EntryUp, i);
            // For %K-against-%D rows, entry needs both a crossing of %K over %D in the row's
            // direction and a close above the weighted average.
            const bool cross = p.EntryUp ? crossesAbove(k, d, i) : crossesBelow(k, d, i);
            return cross && c[i] > s.filter[i];
        };
        const auto exit1 = [&](int i) {
            // The first exit is the crossing opposite to the entry's.
            if (p.KAgainstD) return p.EntryUp ? crossesBelow(k, d, i) : crossesAbove(k, d, i);
            return crosses(d, p.Exit1Level, p.Exit1Up, i);
        };
        // The second exit exists only for the %D-level rows.
        const auto exit2 = [&](int i) { return !p.KAgainstD && crosses(d, p.Exit2Level, p.Exit2Up, i); };
        // 0 while flat and -1 after an entry; the stop checks receive it together with entryPrice.
        int16_t flag = 0;
        double entryPrice = 0;
        const auto stops = [&](int i) {
            const auto profit = [&] {
                if (p.HasProfitStop)
                    ProfitStopCheck(mf, 1, p.ProfitStop, flag, c, entryPrice, kStochasticClose, i,
                                    mf.DrawStaticTradingSignalsOnOff, mf.ScreenMain, mf.LowK);
            };
            const auto loss = [&] {
                if (p.HasStopLoss)
                    StopLossCheck(mf, 1, p.StopLoss, flag, c, entryPrice, kStochasticClose, i,
                                  mf.DrawStaticTradingSignalsOnOff, mf.ScreenMain, mf.LowK);
            };
            if (p.StopLossFirst) {
                loss();
                profit();
            } else {
                profit();
                loss();
            }
        };
        // FromWindowDay starts at day k, the others at k + 1, never below day 1. With k = 14,
        // STOFSTSLong1 starts on day 14 and the other rows on day 15.
        const int first = std::max(p.FromWindowDay ? int(mf.StochaistikK) : mf.StochaistikK + 1, 1);
        for (int i = first; i <= n; ++i) {
            // Without a position, one day can get both an open and a close signal.
            if (!p.KeepsPosition) {
                if (entry(i)) writeSignal(mf, kStochasticOpen, i);
                if (exit1(i)) writeSignal(mf, kStochasticClose, i);
                if (exit2(i)) writeSignal(mf, kStochasticClose, i);
                continue;
            }
            if (flag == 0 && entry(i)) {
                writeSignal(mf, kStochasticOpen, i);
                flag = -1;
                entryPrice = c[i];
            }
            // Tested after the entry on the same day, so a position can be opened and closed on
            // one day.
            if (flag == -1 && exit1(i)) {
                writeSignal(mf, kStochasticClose, i);
                flag = 0;
            }
            if (flag == -1 && exit2(i)) {
                writeSignal(mf, kStochasticClose, i);
                flag = 0;
            }
            // Runs on every day whatever the flag holds; the checks decide from flag themselves.
            stops(i);
        }
    });
}

} // namespace

void StochaisticChartIndicator(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.StochaistikChartIndicatorOnOff == 0) return;
    StochSeries& s = stochSeries(mf);
    const int n = lastDay(mf.PeriodenCounter);
    oscillators::clearDays(s.chartK, n);
    oscillators::clearDays(s.chartD, n);
    StochaisticDrawing draw;
    draw.DrawD = mf.DrawFastStochaisticLaggerOnOff;
    draw.DrawK = mf.DrawFastStochaisticTriggerOnOff;
    draw.DrawSmoothedD = mf.DrawFastStochaisticLaggerSpecialSmoothedOnOff;
    draw.DrawSmoothedK = mf.DrawFastStochaisticTriggerSpecialSmoothedOnOff;
    // Each outer level switch shows the line of its own name.
    draw.DrawOverSoldLevel = mf.DrawSTOFOverSoldLevelOnOff;
    draw.DrawMiddleLevel = mf.DrawSTOFMiddleLevelOnOff;
    draw.DrawOverBoughtLevel = mf.DrawSTOFOverBoughtLevelOnOff;
    // Goes through the public function, which also leaves the smoothed series for the two
    // accessors.
    StochaisticCalculation(mf, mf.StochaistikChartIndicatorOnOff, s.chartK, s.chartD, mf.STOFOverSoldLevel,
                           mf.STOFOverBoughtLevel, mf.STOFMiddleLevel, draw);
}

void StochaisticCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> K, std::span<double> D,
                            double OverSoldLevel, double OverBoughtLevel, double MiddleLevel,
                            const StochaisticDrawing& draw) {
    stochCalculation(mf, OnOff, K, D, OverSoldLevel, OverBoughtLevel, MiddleLevel, draw);
}

// The smoothed %K of the latest calculation, whether the chart or a system ran it.
std::span<const double> stochaisticSmoothedK(QuintaroAnalysis& mf) {
    return stochSeries(mf).smoothedK;
}
std::span<const double> stochaisticSmoothedD(QuintaroAnalysis& mf) {
    return stochSeries(mf).smoothedD;
}

const std::span<const STOFTradingSystem> stochaisticTradingSystems = kSTOFSystems;

} // namespace families

namespace families {

// Switches of the family's settings besides the row's own two. Its systems switch, which nothing reads: the
// run trades none of its systems.
constexpr mainframe::FurtherSwitch stochaisticFurtherSwitches[] = {
    {&mainframe::MainframeVariables::STOFStaticTradingSignalsOnOff, mainframe::SwitchPart::Systems},
};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry stochaisticRow{
    "StochaisticMainControl",
    "stochastic family",
    "families/oscillators",
    &families::StochaisticChartIndicator,
    &mainframe::MainframeVariables::StochaistikChartIndicatorOnOff,
    nullptr,
    nullptr,
    stochaisticFurtherSwitches};

} // namespace families
