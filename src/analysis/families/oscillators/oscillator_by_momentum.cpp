/*
 * Computes the oscillator by momentum: each day's input as a percentage of the input span - 1 days
 * earlier, optionally the same ratio over the specially smoothed input, a trend flag from the last
 * two days, and a band of level lines around 100 scaled by the oscillator's standard deviation,
 * all drawn on ScreenIndicator. The chart entry clears the family's workspace series and calls the
 * calculation with the settings. The five system rows share one procedure that picks its entry and
 * exit rules from the row's parameters, hands them to the long-position walkers and then
 * evaluates. The file also bins an oscillator into 101 integer levels to find a best trigger
 * level, and marks crossings with a trailing reference in a signal generator.
 */
#include "analysis/families/oscillators/oscillator_by_momentum.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_evaluation.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/oscillators/oscillator_drawing.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/central_calculation.h"
#include <algorithm>
#include <array>
#include <cmath>

namespace families {

namespace {

using evaluation::writeSignal;
using OBMRules = OBMSystemParameters::Rules;

// The family's series, allocated once; every run clears the days it reads.
struct ObmSeries {
    std::vector<double> chartObm = std::vector<double>(kSeriesSize);
    std::vector<double> chartSmoothed = std::vector<double>(kSeriesSize);
    // Scratch for the smoothed input; every call of OscillatorByMomentumCalculation uses this one
    // vector, whichever family calls it.
    std::vector<double> smoothedInput = std::vector<double>(kSeriesSize);
    std::vector<double> x = std::vector<double>(kSeriesSize);
    std::vector<double> y = std::vector<double>(kSeriesSize);
    std::vector<double> filter = std::vector<double>(kSeriesSize);
    // Receives Trend from the chart calculation; since the workspace part persists, a rejected
    // span leaves the previous run's value here.
    int16_t chartTrend = 0;
};
// One instance per analysis workspace, so every function in this file that asks for it works on
// the same vectors.
ObmSeries& obmSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<ObmSeries>();
}

// The one procedure of the table's rows: each row's parameters make its system.
void obmSystem(QuintaroAnalysis& mf, const QString& SystemName, const OBMSystemParameters& p);

// All five rows share obmSystem and differ only in their rules; the last three take the filtered
// branch.
constexpr OBMTradingSystem kOBMSystems[] = {
    {"OBMSTSLong1", &obmSystem, {OBMRules::CrossingWithPosition}, false},
    {"OBMSTSLong1Inverted", &obmSystem, {OBMRules::CrossingWithPositionInverted}, false},
    {"OBMSTSLong2", &obmSystem, {OBMRules::HundredWithFilter}, false},
    {"OBMSTSLong3", &obmSystem, {OBMRules::CrossingWithFilter}, false},
    {"OBMSTSLong3Inverted", &obmSystem, {OBMRules::CrossingWithFilterInverted}, false},
};

// The span in whole days, or -1 after reporting one the oscillator cannot be computed with.
int obmUsableSpan(QuintaroAnalysis& mf, double TimeSpan) {
    if (TimeSpan >= 1 && TimeSpan == std::floor(TimeSpan)) return spanDays(TimeSpan);
    oscillators::reportSpanOutOfRange(mf, QStringLiteral("Oscillator By Momentum"));
    return -1;
}

// OBM(t) = 100 x in(t) / in(t - back) where in(t - back) is not 0, for t = first..last.
template <class Ptr, class OutPtr>
__attribute__((optimize("no-trapping-math"))) void ratioLoop(Ptr in, OutPtr out, int first, int last,
                                                             int back) {
    for (int t = first; t <= last; ++t) {
        const double base = in[t - back];
        const bool counted = base != 0;
        const double ratio = 100 * in[t] / (counted ? base : 1.0);
        const double kept = out[t];
        out[t] = counted ? ratio : kept;
    }
}
// Instantiation for input and output that may share memory; the caller picks it after its overlap
// test.
void ratioDays(const double* in, double* out, int first, int last, int back) {
    ratioLoop(in, out, first, last, back);
}
// The __restrict instantiation promises no aliasing, which is what allows the loop to vectorise.
void ratioDaysApart(const double* __restrict in, double* __restrict out, int first, int last, int back) {
    ratioLoop(in, out, first, last, back);
}

// The smoothed ratio of the days whose close ratio was formed (0 where the smoothed comparison
// value is 0); true when such a zero occurred.
template <class Ptr, class OutPtr>
__attribute__((optimize("no-trapping-math"))) bool smoothedRatioLoop(Ptr in, Ptr smoothed, OutPtr out,
                                                                     int first, int last, int back) {
    bool zeroBase = false;
    for (int t = first; t <= last; ++t) {
        const double base = smoothed[t - back];
        const bool nonZero = base != 0;
        const double ratio = smoothed[t] / (nonZero ? base : 1.0);
        const bool counted = in[t - back] != 0;
        // Bitwise operators keep the loop free of branches.
        zeroBase = zeroBase | (counted & !nonZero);
        const double value = nonZero ? ratio * 100 : 0.0;
        const double kept = out[t];
        out[t] = counted ? value : kept;
    }
    return zeroBase;
}
bool smoothedRatioDays(const double* in, const double* smoothed, double* out, int first, int last, int back) {
    return smoothedRatioLoop(in, smoothed, out, first, last, back);
}
bool smoothedRatioDaysApart(const double* __restrict in, const double* __restrict smoothed,
                            double* __restrict out, int first, int last, int back) {
    return smoothedRatioLoop(in, smoothed, out, first, last, back);
}

// Every path ends in the evaluation below, including the one where the span check fails and no
// walk runs.
void obmSystem(QuintaroAnalysis& mf, const QString& SystemName, const OBMSystemParameters& p) {
    mf.Message(keptText(mf, SystemName, u" calculation ..."));
    mf.signalArrays.clear();
    ObmSeries& s = obmSeries(mf);
    const int n = lastDay(mf.PeriodenCounter);
    // The working series the rules read; nothing fills them.
    clearDays(s.x, n);
    clearDays(s.y, n);
    const std::vector<double>& x = s.x;
    const std::vector<double>& y = s.y;
    const std::vector<double>& close = mf.CloseK;
    const std::vector<double>& w = s.filter;
    // Both crossing tests read day i - 1, so walks must start at day 1 or later.
    const auto upTo = [&](int i) { return x[i] >= y[i] && x[i - 1] < y[i - 1]; };
    const auto downTo = [&](int i) { return x[i] <= y[i] && x[i - 1] > y[i - 1]; };
    if (p.rules == OBMRules::CrossingWithPosition || p.rules == OBMRules::CrossingWithPositionInverted) {
        const bool inverted = p.rules == OBMRules::CrossingWithPositionInverted;
        // The positional rules start at a fixed day 10 and use no stops and no filter.
        walkLongPositions(
            mf, walkDays(10, n), LongStops{}, [&](int i) { return inverted ? downTo(i) : upTo(i); },
            [&](int i) { return inverted ? upTo(i) : downTo(i); });
    } else {
        clearDays(s.filter, n);
        // The filter is computed before the span check, so it is filled even when the span is
        // rejected.
        mf.MovingAverageWeightedCalculation(mf.OBMSTSMAWFilterTimeSpan, s.filter, mf.CloseK, 0,
                                            mf.ScreenMain);
        if (usableSystemSpan(mf, SystemName, "OscillatorByMomentumTimeSpan",
                             mf.OscillatorByMomentumTimeSpan)) {
            // The walk starts one day after the oscillator's first computed day (span + 4).
            const WalkDays days = walkDays(spanDays(mf.OscillatorByMomentumTimeSpan) + 5, n);
            switch (p.rules) {
            // Entry when x drops to 100 or below from above while the close is above the filter;
            // exit when it rises back above 100.
            case OBMRules::HundredWithFilter:
                walkLongMarks(
                    mf, days, [&](int i) { return x[i] <= 100 && x[i - 1] > 100 && close[i] > w[i]; },
                    [&](int i) { return x[i] > 100 && x[i - 1] <= 100; });
                break;
            case OBMRules::CrossingWithFilter:
                walkLongMarks(
                    mf, days, [&](int i) { return upTo(i) && close[i] > w[i]; },
                    [&](int i) { return x[i] < y[i] && x[i - 1] >= y[i - 1]; });
                break;
            // CrossingWithFilterInverted: entry when x falls to y above the filter, exit when x
            // rises above y.
            default:
                walkLongMarks(
                    mf, days, [&](int i) { return downTo(i) && close[i] > w[i]; },
                    [&](int i) { return x[i] > y[i] && x[i - 1] <= y[i - 1]; });
                break;
            }
        }
    }
    evaluation::TradingSystemEvaluation(mf, SystemName);
    mf.Message(keptText(mf, SystemName, u" calculation, completed ..."));
}

} // namespace

// SmoothOnOff is fixed at 1, so the smoothed ratio is always computed here; the colours 11 and 12
// are passed for the two lines.
void OscillatorByMomentumChartIndicator(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.OscillatorByMomentumChartIndicatorOnOff == 0) return;
    ObmSeries& s = obmSeries(mf);
    const int n = lastDay(mf.PeriodenCounter);
    // Only the two chart series are cleared; the calculation writes only from day span + 4, so
    // earlier days keep these cleared values.
    oscillators::clearDays(s.chartObm, n);
    oscillators::clearDays(s.chartSmoothed, n);
    OscillatorByMomentumCalculation(mf, mf.OscillatorByMomentumChartIndicatorOnOff,
                                    mf.OscillatorByMomentumTimeSpan, mf.PeriodenCounter, mf.CloseK,
                                    s.chartObm, s.chartSmoothed, s.chartTrend, 1, mf.UpperOBMSTD,
                                    mf.LowerOBMSTD, mf.DrawOBMOnOff, mf.DrawOBMSpecialSmoothedOnOff, 11, 12);
}

void OscillatorByMomentumCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan, double LastBar,
                                     std::span<const double> Input, std::span<double> OBM,
                                     std::span<double> SmoothedOBM, int16_t& Trend, int16_t SmoothOnOff,
                                     double UpperSTD, double LowerSTD, int16_t DrawOBM, int16_t DrawSmoothed,
                                     int OBMColor, int SmoothedColor) {
    if (OnOff == 0) return;
    mf.Message(QStringLiteral("Oscillator By Momentum calculation ..."));
    const int span = obmUsableSpan(mf, TimeSpan);
    if (span < 0) return;
    const int n = lastDay(mf.PeriodenCounter);
    ObmSeries& w = obmSeries(mf);
    std::vector<double>& smoothed = w.smoothedInput;
    oscillators::clearDays(smoothed, n);
    mf.SmoothFunctionCalculation(4, n, Input, smoothed, SmoothOnOff);
    // Clamps LastBar to the last index of the input and of both outputs. Example: LastBar 500 with
    // an OBM of 300 entries gives 299.
    const int last = std::min({lastDay(LastBar), static_cast<int>(Input.size()) - 1,
                               static_cast<int>(std::min(OBM.size(), SmoothedOBM.size())) - 1});
    // Span 10 compares day t with day t - 9.
    const int back = span - 1;
    // Branch-free loops over arrays that do not overlap (a day without a comparison value divides
    // by 1 and keeps its entry), so that they vectorise.
    const int first = span + 4;
    if (first <= last) {
        // Half-open range intersection; if the ranges share memory, the aliasing-tolerant loop is
        // used.
        const bool overlapping =
            Input.data() < OBM.data() + OBM.size() && OBM.data() < Input.data() + Input.size();
        if (overlapping)
            ratioDays(Input.data(), OBM.data(), first, last, back);
        else
            ratioDaysApart(Input.data(), OBM.data(), first, last, back);
    }
    // Only exactly 1 computes the ratio, although the smoothing above runs for any value other
    // than 0.
    if (SmoothOnOff == 1 && first <= last) {
        const bool overlapping = Input.data() < SmoothedOBM.data() + SmoothedOBM.size() &&
                                 SmoothedOBM.data() < Input.data() + Input.size();
        const bool zeroBase = overlapping ? smoothedRatioDays(Input.data(), smoothed.data(),
                                                              SmoothedOBM.data(), first, last, back)
                                          : smoothedRatioDaysApart(Input.data(), smoothed.data(),
                                                                   SmoothedOBM.data(), first, last, back);
        // A smoothed comparison value of 0 is reported as the division it would be; its day stays 0.
        if (zeroBase)
            for (int t = first; t <= last; ++t)
                if (Input[t - back] != 0 && smoothed[t - back] == 0) {
                    double unchanged = 0;
                    mf.calculation().DivisionCalc(smoothed[t], smoothed[t - back], unchanged);
                }
    }
    double sd = 0;
    // The deviation is taken over OBM from span + 4 to n (not the clamped last) against a zero
    // series, and it scales the band below.
    mf.StandartDeviation(span + 4, n, zeroSeries(), OBM, sd, 1);
    // Trend needs two days; when last is below 1 it keeps its value. Example: 103 after 101 gives
    // 1.
    if (last >= 1) {
        if (OBM[last] > OBM[last - 1])
            Trend = 1;
        else if (OBM[last] == OBM[last - 1])
            Trend = 0;
        else
            Trend = -1;
    }
    const double from = first;
    const oscillators::OscillatorScale scale{&mf.ScreenIndicator, OBM, from, double(n)};
    // Example: sd 5 with UpperSTD 2 and LowerSTD 2 puts the band at 110 and 90 around the line at
    // 100.
    oscillators::paintLevelLine(mf, scale, from, n, 100 + sd * UpperSTD, 10);
    oscillators::paintLevelLine(mf, scale, from, n, 100, 14);
    oscillators::paintLevelLine(mf, scale, from, n, 100 - sd * LowerSTD, 12);
    // The series lines start one day after the first computed day.
    if (DrawOBM == 1) oscillators::paintSeriesLine(mf, scale, from + 1, n, OBM, OBMColor);
    if (DrawSmoothed == 1) oscillators::paintSeriesLine(mf, scale, from + 1, n, SmoothedOBM, SmoothedColor);
    mf.Message(QStringLiteral("Oscillator By Momentum calculation, completed"));
}

void BestTriggerLevelSearch(QuintaroAnalysis& mf, std::span<const double> Oscillator, double FromBar,
                            double ToBar, double MinHitRate, double MinCount, double& BestLevel,
                            double& HitRate, double& Count, bool& Found) {
    std::array<double, 101> seen{};
    std::array<double, 101> rose{};
    const std::vector<double>& close = mf.CloseK;
    // The days examined: FromBar..ToBar - 1, each with its next close inside the series.
    const int from = std::max(0, static_cast<int>(std::nearbyint(std::max(FromBar, -1.0))));
    // The end is also capped at close.size() - 2, so close[x + 1] always exists.
    const int to = std::min(
        {lastDay(ToBar) - 1, static_cast<int>(Oscillator.size()) - 1, static_cast<int>(close.size()) - 2});
    for (int x = from; x <= to; ++x) {
        const double v = Oscillator[x];
        // Values outside 0 up to (but not including) 101, and NaN (which fails both comparisons),
        // are skipped; 57.8 falls in level 57 and 100.5 in level 100.
        if (!(v >= 0 && v < 101)) continue;
        const auto level = static_cast<size_t>(std::floor(v));
        seen[level] = seen[level] + 1;
        if (close[x + 1] > close[x]) rose[level] = rose[level] + 1;
    }
    Found = false;
    // Every score is at least 0, so the first level that meets both minimums always beats this
    // start.
    double bestScore = -999999999;
    double bestLevel = -999999999;
    for (size_t level = 0; level <= 100; ++level) {
        if (!(seen[level] > 0)) continue;
        // The rate is in percent. Example: 20 days seen, 13 followed by a rise: rate 65, score
        // 1300, which equals 100 x rises.
        const double rate = rose[level] / (seen[level] / 100);
        const double score = rate * seen[level];
        if (score > bestScore && rate >= MinHitRate && seen[level] >= MinCount) {
            bestScore = score;
            bestLevel = static_cast<double>(level);
            HitRate = rate;
            Count = seen[level];
            Found = true;
        }
    }
    BestLevel = bestLevel;
}

QString obmMarkText(ObMMark mark) {
    switch (mark) {
    case ObMMark::Empty:
        return {};
    case ObMMark::Avoid:
        return QStringLiteral("AVOID");
    case ObMMark::HoldLongPosition:
        return QStringLiteral("HoldLongPosition");
    case ObMMark::OpenLongBuySignal:
        return QStringLiteral("OpenLongBuySignal");
    case ObMMark::OpenLongBuyExecute:
        return QStringLiteral("OpenLongBuyExecute");
    case ObMMark::CloseLongSellSignal:
        return QStringLiteral("CloseLongSellSignal");
    case ObMMark::CloseLongSellExecute:
        return QStringLiteral("CloseLongSellExecute");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

void ObMSignalGenerator2(QuintaroAnalysis& mf, double FromBar, double ToBar, std::span<const double> A,
                         std::span<const double> B, std::vector<ObMMark>& Marks) {
    mf.Message(QStringLiteral("ObMSignalGenerator2"));
    // The marks always cover this fixed count of days, whatever the series lengths.
    constexpr size_t kMarkDays = 25100;
    Marks.assign(kMarkDays, ObMMark::Empty);
    const std::vector<double>& open = mf.OpenK;
    // Every day reads the day before; the marks reach one day past the last.
    const int from = std::max(1, static_cast<int>(std::nearbyint(std::max(FromBar, 0.0))));
    // Capped at 25098 so that writing Marks[t + 1] stays inside.
    const int to = std::min({lastDay(ToBar), static_cast<int>(std::min(A.size(), B.size())) - 1,
                             static_cast<int>(kMarkDays) - 2});
    bool isLong = false;
    double reference = 0;
    const auto entryMark = [](ObMMark m) {
        return m == ObMMark::OpenLongBuySignal || m == ObMMark::OpenLongBuyExecute;
    };
    for (int t = from; t <= to; ++t) {
        // A day already carrying the previous day's execute mark keeps it.
        if (Marks[t] == ObMMark::Empty) Marks[t] = isLong ? ObMMark::HoldLongPosition : ObMMark::Avoid;
        // Both days compare strictly, so touching B does not count as a crossing.
        if (!isLong && A[t] > B[t] && A[t - 1] < B[t - 1]) {
            Marks[t] = ObMMark::OpenLongBuySignal;
            Marks[t + 1] = ObMMark::OpenLongBuyExecute;
            isLong = true;
            // The reference starts at the next open, or 0 when that open lies beyond OpenK.
            reference = static_cast<size_t>(t + 1) < open.size() ? open[t + 1] : 0;
        }
        // Days carrying an entry mark do not raise the reference.
        if (!entryMark(Marks[t]) && A[t] > reference) reference = A[t];
        // Example: entry at an open of 50, later A 60 raises the reference to 60; A 58 gives (58 -
        // 60) / 0.6 = -3.33 and exits, while A 58.5 gives -2.5 and holds. Entry-marked days never
        // exit.
        if (isLong && !entryMark(Marks[t]) && reference != 0 && (A[t] - reference) / (reference / 100) < -3) {
            Marks[t] = ObMMark::CloseLongSellSignal;
            Marks[t + 1] = ObMMark::CloseLongSellExecute;
            isLong = false;
        }
    }
}

const std::span<const OBMTradingSystem> oscillatorByMomentumTradingSystems = kOBMSystems;

} // namespace families

namespace families {

// Switches of the family's settings besides the row's own two. Its systems switch, which nothing reads: the
// run trades none of its systems.
constexpr mainframe::FurtherSwitch oscillatorByMomentumFurtherSwitches[] = {
    {&mainframe::MainframeVariables::OBMStaticTradingSystemOnOff, mainframe::SwitchPart::Systems},
};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry oscillatorByMomentumRow{
    "OscillatorByMomentumMainControl",
    "oscillator-by-momentum family",
    "families/oscillators",
    &families::OscillatorByMomentumChartIndicator,
    &mainframe::MainframeVariables::OscillatorByMomentumChartIndicatorOnOff,
    nullptr,
    nullptr,
    oscillatorByMomentumFurtherSwitches};

} // namespace families
