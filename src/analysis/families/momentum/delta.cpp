/*
 * Computes the close's day-over-day change in percent, an optional weighted average and a smoothed
 * line of it, draws them on ScreenIndicator, and runs long systems on the zero crossings of the
 * average or the smoothed line. The chart step and every system go through ownSeriesCalculation,
 * which keeps the three series in a workspace part and marks each with PassShared. A later call in
 * the same pass then reuses a series made with the same switch and span, showing only its texts.
 * DeltaCalculation does the same arithmetic into the caller's spans and keeps nothing.
 */
#include "analysis/families/momentum/delta.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/quintaro_analysis.h"
#include <algorithm>
#include <vector>

namespace families {

namespace {

struct DeltaSeries {
    std::vector<double> line = std::vector<double>(kSeriesSize);
    std::vector<double> wma = std::vector<double>(kSeriesSize);
    std::vector<double> smoothed = std::vector<double>(kSeriesSize);
    // What each series holds in the pass open now (the chart's and all four systems' calculations
    // make the same ones): the closes' changes, and the average and the smoothing of them over a
    // span or nothing (all zero).
    struct Made {
        bool made = false;
        double span = 0;
        bool operator==(const Made&) const = default;
    };
    // The change line depends only on the closes and the day count, so one fixed key (0) stands
    // for it. The other two series are keyed by whether they were made and with which span.
    PassShared<int> lineHeld;
    PassShared<Made> wmaHeld, smoothedHeld;
};
DeltaSeries& deltaSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<DeltaSeries>();
}

constexpr DeltaTradingSystem kDeltaSystems[] = {
    {"DeltaSTSLong1", &DeltaZeroCrossingSystem, {}, true},
    {"DeltaSTSLong1Inverted", &DeltaZeroCrossingSystem, {.inverted = true}, true},
    {"DeltaSTSLong2", &DeltaZeroCrossingSystem, {.smoothed = true}, true},
    {"DeltaSTSLong2Inverted", &DeltaZeroCrossingSystem, {.smoothed = true, .inverted = true}, true},
};

// The lines of the calculation on ScreenIndicator.
void drawDelta(QuintaroAnalysis& mf, std::span<const double> DeltaLine, std::span<const double> DeltaWMA,
               std::span<const double> DeltaSpecialSmoothed, int16_t WMAOnOff, double TimeSpan,
               int16_t SSOnOff) {
    // The histogram starts at day 2, the first day with a change. The optional lines start at day
    // span + 4.
    const double pc = mf.PeriodenCounter;
    const LineScale scale{DeltaLine, 1, pc};
    const double from = spanDays(TimeSpan) + 4;
    paintLevelLine(mf, mf.ScreenIndicator, scale, 0, 6);
    if (SSOnOff == 1) paintConnectedLine(mf, mf.ScreenIndicator, scale, DeltaSpecialSmoothed, from, pc, 14);
    if (WMAOnOff == 1) paintConnectedLine(mf, mf.ScreenIndicator, scale, DeltaWMA, from, pc, 7);
    paintHistogram(mf, mf.ScreenIndicator, scale, DeltaLine, 2, pc, 6);
}

// DeltaCalculation into the family's own series, each emptied first; a series made earlier in the
// pass as this call would make it is taken as it stands (the texts of its making are shown).
void ownSeriesCalculation(QuintaroAnalysis& mf, int16_t OnOff, int16_t WMAOnOff, double TimeSpan,
                          int16_t SSOnOff, int16_t DrawOnOff) {
    if (OnOff == 0) return;
    DeltaSeries& s = deltaSeries(mf);
    const int n = lastDay(mf.PeriodenCounter);
    const QString calculation = QStringLiteral("Delta caclulation");
    mf.Message("Delta caclulation ...");
    // On a refused span, every marker is forgotten along with the emptied series. Otherwise a
    // later call in the pass would take the blank series as made.
    if ((WMAOnOff == 1 || SSOnOff != 0) &&
        !usableChartSpan(mf, calculation, "DeltaWMATimeSpan", TimeSpan, 0)) {
        s.lineHeld.forget();
        s.wmaHeld.forget();
        s.smoothedHeld.forget();
        for (std::vector<double>* series : {&s.line, &s.wma, &s.smoothed})
            clearDays(*series, n);
        return;
    }
    // Each day is the change against the day before as a percent of that earlier close. For closes
    // 50 then 51 that is (51 - 50) / (50 / 100) = 2. After a close of 0 the day stays at the 0
    // that clearDays left.
    if (!s.lineHeld.holds(mf, 0)) {
        clearDays(s.line, n);
        const std::vector<double>& in = mf.CloseK;
        // Bounded by the closes and the line so that no read or write leaves either vector.
        const int last = std::min({n, static_cast<int>(in.size()) - 1, static_cast<int>(s.line.size()) - 1});
        for (int x = 2; x <= last; ++x) {
            const double before = in[size_t(x - 1)];
            if (before != 0) s.line[size_t(x)] = (in[size_t(x)] - before) / (before / 100);
        }
        s.lineHeld.made(mf, 0);
    }
    // An average of less than a day is refused with a report each time: it is never taken.
    const DeltaSeries::Made wma{WMAOnOff == 1, WMAOnOff == 1 ? TimeSpan : 0};
    if (s.wmaHeld.holds(mf, wma)) {
        if (wma.made) mf.MovingAverageWeightedTexts();
    } else {
        clearDays(s.wma, n);
        if (wma.made) mf.MovingAverageWeightedCalculation(TimeSpan, s.wma, s.line, 0, mf.ScreenIndicator);
        // A span under one day leaves the marker forgotten, so the next call asks the routine
        // again and the refusal is reported again.
        if (!wma.made || spanDays(TimeSpan) >= 1)
            s.wmaHeld.made(mf, wma);
        else
            s.wmaHeld.forget();
    }
    // SSOnOff is passed through to the smoothing routine unchanged; its marker, like the
    // average's, separates "made with this span" from "not wanted".
    const DeltaSeries::Made smoothed{SSOnOff != 0, SSOnOff != 0 ? TimeSpan : 0};
    if (s.smoothedHeld.holds(mf, smoothed)) {
        if (smoothed.made) mf.SmoothFunctionTexts();
    } else {
        clearDays(s.smoothed, n);
        mf.SmoothFunctionCalculation(TimeSpan + 4, mf.PeriodenCounter, s.line, s.smoothed, SSOnOff);
        s.smoothedHeld.made(mf, smoothed);
    }
    if (DrawOnOff == 1) drawDelta(mf, s.line, s.wma, s.smoothed, WMAOnOff, TimeSpan, SSOnOff);
    mf.Message("Delta caclulation, completed");
}

} // namespace

// The chart always draws (DrawOnOff 1) with the family's own switches and span.
void DeltaChartIndicator(QuintaroAnalysis& mf) {
    ownSeriesCalculation(mf, mf.DeltaOnOff, mf.DeltaWMAOnOff, mf.DeltaWMATimeSpan,
                         mf.DeltaWMASpecialSmoothedOnOff, 1);
}

// Unlike ownSeriesCalculation, nothing is cleared or remembered here. The caller's spans keep any
// value on a day this call does not write, such as a day after a close of 0.
void DeltaCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<const double> In,
                      std::span<double> DeltaLine, int16_t WMAOnOff, double TimeSpan,
                      std::span<double> DeltaWMA, int16_t SSOnOff, std::span<double> DeltaSpecialSmoothed,
                      int16_t DrawOnOff) {
    if (OnOff == 0) return;
    const QString calculation = QStringLiteral("Delta caclulation");
    mf.Message("Delta caclulation ...");
    // The optional lines are drawn from day span + 4, joined to the day before.
    if ((WMAOnOff == 1 || SSOnOff != 0) && !usableChartSpan(mf, calculation, "DeltaWMATimeSpan", TimeSpan, 0))
        return;
    // The last day is bounded by the period count and by both the input's and the output's sizes.
    const int n = std::min({lastDay(mf.PeriodenCounter), static_cast<int>(In.size()) - 1,
                            static_cast<int>(DeltaLine.size()) - 1});
    for (int x = 2; x <= n; ++x) {
        const double before = In[size_t(x - 1)];
        if (before != 0) DeltaLine[size_t(x)] = (In[size_t(x)] - before) / (before / 100);
    }
    if (WMAOnOff == 1)
        mf.MovingAverageWeightedCalculation(TimeSpan, DeltaWMA, DeltaLine, 0, mf.ScreenIndicator);
    // TimeSpan + 4 matches the day the drawing starts the optional lines.
    mf.SmoothFunctionCalculation(TimeSpan + 4, mf.PeriodenCounter, DeltaLine, DeltaSpecialSmoothed, SSOnOff);
    if (DrawOnOff == 1) drawDelta(mf, DeltaLine, DeltaWMA, DeltaSpecialSmoothed, WMAOnOff, TimeSpan, SSOnOff);
    mf.Message("Delta caclulation, completed");
}

const std::span<const DeltaTradingSystem> deltaTradingSystems = kDeltaSystems;

void DeltaZeroCrossingSystem(QuintaroAnalysis& mf, const QString& SystemName,
                             const DeltaSystemParameters& p) {
    // The span is checked under the system's own name before any series is made, so a refused span
    // produces no calculation texts at all.
    evaluation::runTradingSystemVariant(mf, SystemName, [&] {
        if (!usableSystemSpan(mf, SystemName, "DeltaWMATimeSpan", mf.DeltaWMATimeSpan)) return;
        const int n = lastDay(mf.PeriodenCounter);
        DeltaSeries& s = deltaSeries(mf);
        // The weighted average is always requested, even for the smoothed systems. This matches
        // the chart's calculation whenever the chart's switches agree, so the series can be taken
        // instead of recomputed.
        ownSeriesCalculation(mf, 1, 1, mf.DeltaWMATimeSpan, p.smoothed ? 1 : 0, 0);
        const std::vector<double>& l = p.smoothed ? s.smoothed : s.wma;
        // The normal pair puts 0 on the upper side: for example -0.3 then 0 is an entry, and 0
        // then -0.1 is an exit.
        const auto rises = [&](int x) { return l[size_t(x)] >= 0 && l[size_t(x - 1)] < 0; };
        const auto falls = [&](int x) { return l[size_t(x)] < 0 && l[size_t(x - 1)] >= 0; };
        // The inverted pair puts 0 on the lower side: 0.2 then 0 is an entry, and 0 then 0.1 is an
        // exit.
        const auto fallsInverted = [&](int x) { return l[size_t(x)] <= 0 && l[size_t(x - 1)] > 0; };
        const auto risesInverted = [&](int x) { return l[size_t(x)] > 0 && l[size_t(x - 1)] <= 0; };
        const auto entry = [&](int x) { return p.inverted ? fallsInverted(x) : rises(x); };
        const auto exit = [&](int x) { return p.inverted ? risesInverted(x) : falls(x); };
        // The walk starts one day after the span so that x - 1 is a day the average has written.
        // Positions close at +2 % profit or -0.5 % loss if no exit crossing comes first.
        walkLongPositions(mf, walkDays(spanDays(mf.DeltaWMATimeSpan) + 1, n),
                          {profitStopAbove(2), stopLossBelow(-0.5)}, entry, exit);
    });
}

} // namespace families

namespace families {

// Switches of the family's settings besides the row's own two. The weighted line and its special smoothing,
// which the chart step reads itself.
constexpr mainframe::FurtherSwitch deltaFurtherSwitches[] = {
    {&mainframe::MainframeVariables::DeltaWMAOnOff, mainframe::SwitchPart::Indicator},
    {&mainframe::MainframeVariables::DeltaWMASpecialSmoothedOnOff, mainframe::SwitchPart::Indicator},
};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry deltaRow{
    "DeltaMainControl",
    "delta family",
    "families/momentum",
    &families::DeltaChartIndicator,
    &mainframe::MainframeVariables::DeltaOnOff,
    &evaluation::runDispatchedTable<families::deltaTradingSystems>,
    &mainframe::MainframeVariables::DeltaSTSOnOff,
    deltaFurtherSwitches};

} // namespace families
