/*
 * Computes Williams %R from the highs, lows and closes into series the caller passes, smooths it,
 * draws it with three level lines on ScreenIndicator, and builds two long systems on it.
 * wrCalculation does the work and returns whether anything was computed. The public
 * WilliamsRCalculation wraps it for the chart. wrSystem calls it with its own series and no line
 * switches, then turns crossings of the fixed levels into buy and sell signals. Chart and systems
 * keep their series in one WrSeries in the analysis workspace.
 */
#include "analysis/families/oscillators/williams_r.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/oscillators/oscillator_drawing.h"
#include "analysis/run/quintaro_analysis.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;

// The chart and the systems get separate series, so a system run, which clears and rewrites its
// three, leaves the chart's W and smoothed W as they were drawn.
struct WrSeries {
    std::vector<double> chartW = std::vector<double>(kSeriesSize);
    std::vector<double> chartSmoothed = std::vector<double>(kSeriesSize);
    std::vector<double> systemW = std::vector<double>(kSeriesSize);
    std::vector<double> systemSmoothed = std::vector<double>(kSeriesSize);
    std::vector<double> filter = std::vector<double>(kSeriesSize);
};
WrSeries& wrSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<WrSeries>();
}

// The one procedure of the table's rows: each row's parameters make its system.
void wrSystem(QuintaroAnalysis& mf, const QString& SystemName, const WRSystemParameters& p);

constexpr WRTradingSystem kWRSystems[] = {
    {"WRSTSLong1", &wrSystem, {.Inverted = false}, false},
    {"WRSTSLong1Inverted", &wrSystem, {.Inverted = true}, false},
};

bool wrCalculation(QuintaroAnalysis& mf, int16_t OnOff, double OverBoughtLevel, double MiddleLevel,
                   double OverSoldLevel, std::span<double> W, std::span<double> SmoothedW, int16_t DrawW,
                   int16_t DrawSmoothedW) {
    if (OnOff == 0) return false;
    mf.Message(QStringLiteral("WilliamsR calculation ..."));
    const int s = spanDays(mf.WilliamsRTimeSpan);
    // A negative span would read days before day 0; returning false here makes wrSystem stop
    // before it writes any signals.
    if (s < 0) {
        oscillators::reportSpanOutOfRange(mf, QStringLiteral("WilliamsR"));
        return false;
    }
    const int n = lastDay(mf.PeriodenCounter);
    const std::span<const double> h(mf.HighK), l(mf.LowK), c(mf.CloseK);
    // Stops at n and at the shorter of W and the closes, so neither is read or written past its
    // end.
    const int last = std::min<int>(n, static_cast<int>(std::min(W.size(), c.size())) - 1);
    // The window is days i - s + 1 to i, so starting at i = s keeps day 0 unread; with s = 0 the
    // window is empty, the sentinels stay, and the division gives 50.
    for (int i = s; i <= last; ++i) {
        double highest = -999999999;
        double lowest = 999999999;
        for (int j = 0; j < s; ++j) {
            if (h[i - j] > highest) highest = h[i - j];
            if (l[i - j] < lowest) lowest = l[i - j];
        }
        const double range = highest - lowest;
        // Example: high 12, low 8, close 9 gives 100 - 3 / 4 x 100 = 25; a close at the high gives
        // 100 and a close at the low gives 0. With no range, a close at the high still gives 100.
        // nearbyint rounds half to even under the default rounding mode.
        W[i] =
            std::nearbyint(range == 0 ? 100 - (highest - c[i]) * 100 : 100 - (highest - c[i]) / range * 100);
    }
    mf.SmoothFunctionCalculation(4, n, W, SmoothedW, 1);
    // The level lines have no switch: they are scaled on W from day 1 and drawn even when wrSystem
    // passes draw switches of 0.
    const oscillators::OscillatorScale levels{&mf.ScreenIndicator, W, 1, double(n)};
    oscillators::paintLevelLine(mf, levels, 1, n, OverBoughtLevel, 10);
    oscillators::paintLevelLine(mf, levels, 1, n, MiddleLevel, 7);
    oscillators::paintLevelLine(mf, levels, 1, n, OverSoldLevel, 12);
    // The lines are scaled on W over their own days; a span as long as the data leaves none.
    if (s + 1 <= n) {
        const oscillators::OscillatorScale lines{&mf.ScreenIndicator, W, s + 1.0, double(n)};
        if (DrawSmoothedW == 1) oscillators::paintSeriesLine(mf, lines, s + 5.0, n, SmoothedW, 14);
        if (DrawW == 1) oscillators::paintSeriesLine(mf, lines, s + 1.0, n, W, 13);
    }
    mf.Message(QStringLiteral("WilliamsR calculation, completed"));
    return true;
}

void wrSystem(QuintaroAnalysis& mf, const QString& SystemName, const WRSystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        WrSeries& s = wrSeries(mf);
        const int n = lastDay(mf.PeriodenCounter);
        oscillators::clearDays(s.systemW, n);
        oscillators::clearDays(s.systemSmoothed, n);
        oscillators::clearDays(s.filter, n);
        // OnOff 1 with draw switches 0, so only the level lines reach the screen.
        if (!wrCalculation(mf, 1, mf.WilliamsOverBoughtLevel, mf.WilliamsMiddleLevel,
                           mf.WilliamsOverSoldLevel, s.systemW, s.systemSmoothed, 0, 0))
            return;
        // The entry filter is a weighted average of the closes over WRSTSMAWFilterTimeSpan days.
        mf.MovingAverageWeightedCalculation(mf.WRSTSMAWFilterTimeSpan, s.filter, mf.CloseK, 0, mf.ScreenMain);
        const std::vector<double>& w = s.systemW;
        const std::vector<double>& f = s.filter;
        const std::vector<double>& c = mf.CloseK;
        const double os = mf.WilliamsOverSoldLevel;
        const double ob = mf.WilliamsOverBoughtLevel;
        // Starts one day after the span, so w[i - 1] is the first computed day.
        for (int i = spanDays(mf.WilliamsRTimeSpan) + 1; i <= n; ++i) {
            if (p.Inverted) {
                if (w[i - 1] > os && w[i] <= os && c[i] > f[i]) writeSignal(mf, kOpenLongBuySignal, i);
                if (w[i - 1] < ob && w[i] >= ob) writeSignal(mf, kCloseLongSellSignal, i);
            } else {
                // Example with over-sold at 20: W goes from 15 to 22 and the close of 105 is above
                // a filter of 100, so a buy is written on day i. Exits need W to fall from above
                // over-bought to it or below.
                if (w[i - 1] < os && w[i] >= os && c[i] > f[i]) writeSignal(mf, kOpenLongBuySignal, i);
                if (w[i - 1] > ob && w[i] <= ob) writeSignal(mf, kCloseLongSellSignal, i);
            }
        }
    });
}

} // namespace

void WilliamsRChartIndicator(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.WilliamsRChartIndiactorOnOff == 0) return;
    WrSeries& s = wrSeries(mf);
    const int n = lastDay(mf.PeriodenCounter);
    // Cleared before the calculation, which writes only from day s on.
    oscillators::clearDays(s.chartW, n);
    oscillators::clearDays(s.chartSmoothed, n);
    WilliamsRCalculation(mf, mf.WilliamsRChartIndiactorOnOff, mf.WilliamsOverBoughtLevel,
                         mf.WilliamsMiddleLevel, mf.WilliamsOverSoldLevel, s.chartW, s.chartSmoothed,
                         mf.DrawWilliamsProcentOnOff, mf.DrawWilliamsProcentSpecialSmoothedOnOff);
}

void WilliamsRCalculation(QuintaroAnalysis& mf, int16_t OnOff, double OverBoughtLevel, double MiddleLevel,
                          double OverSoldLevel, std::span<double> W, std::span<double> SmoothedW,
                          int16_t DrawW, int16_t DrawSmoothedW) {
    // The success flag is dropped, because the chart needs no answer.
    wrCalculation(mf, OnOff, OverBoughtLevel, MiddleLevel, OverSoldLevel, W, SmoothedW, DrawW, DrawSmoothedW);
}

const std::span<const WRTradingSystem> williamsRTradingSystems = kWRSystems;

} // namespace families

namespace families {

// Switches of the family's settings besides the row's own two. Its systems switch, which nothing reads: the
// run trades none of its systems.
constexpr mainframe::FurtherSwitch williamsRFurtherSwitches[] = {
    {&mainframe::MainframeVariables::WRPStaticTradingSystemOnOff, mainframe::SwitchPart::Systems},
};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry williamsRRow{
    "WilliamsRMainControl",
    "Williams %R family",
    "families/oscillators",
    &families::WilliamsRChartIndicator,
    &mainframe::MainframeVariables::WilliamsRChartIndiactorOnOff,
    nullptr,
    nullptr,
    williamsRFurtherSwitches};

} // namespace families
