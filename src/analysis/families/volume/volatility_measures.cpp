/*
 * Computes two range-based volatility studies on ScreenIndicator: each day's true range with its
 * weighted average, and the rate of change of a simple average of the high-low range with a
 * smoothed copy. The main-control entries only pass settings and workspace series into the general
 * calculations, which erase their outputs, check their spans, compute, draw and post start and end
 * messages. All series share one workspace part, so the accessors return what the last run left; a
 * run switched off returns before erasing and keeps the previous values. The two constinit rows
 * register both entries with the main control chain.
 */
#include "analysis/families/volume/volatility_measures.h"
#include "analysis/chart/series_painter.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include <algorithm>
#include <vector>

namespace families {

namespace {

// range and rangeAverage are Chaikin intermediates; no accessor returns them.
struct VolatilitySeries {
    std::vector<double> tr = std::vector<double>(kSeriesSize);
    std::vector<double> atr = std::vector<double>(kSeriesSize);
    std::vector<double> range = std::vector<double>(kSeriesSize);
    std::vector<double> rangeAverage = std::vector<double>(kSeriesSize);
    std::vector<double> cv = std::vector<double>(kSeriesSize);
    std::vector<double> ss = std::vector<double>(kSeriesSize);
};
VolatilitySeries& volatilitySeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<VolatilitySeries>();
}

// Cuts the last day from `to` so it stays a valid index of every span given. Example: when
// lastDay(to) is 250 and one size is 200, the result is 199.
int lastOf(double to, std::initializer_list<size_t> sizes) {
    int n = lastDay(to);
    for (size_t size : sizes)
        n = std::min(n, static_cast<int>(size) - 1);
    return n;
}

} // namespace

void WildersVolatilityIndexMainControl(QuintaroAnalysis& mf) {
    VolatilitySeries& s = volatilitySeries(mf);
    // The OnOff test, span check and drawing all happen in the calculation, which draws on
    // ScreenIndicator even though ScreenMain is passed here.
    WildersVolatilityCalculation(mf, mf.WilderVolatilityChartIndicatorOnOff, 2, mf.PeriodenCounter, mf.HighK,
                                 mf.LowK, mf.CloseK, s.tr, mf.AverageTrueRangeTimeSpan, s.atr,
                                 mf.DrawTrueRange, mf.DrawAverageTrueRangeOnOff, mf.ScreenMain);
}

void WildersVolatilityCalculation(QuintaroAnalysis& mf, int16_t OnOff, double From, double To,
                                  std::span<const double> High, std::span<const double> Low,
                                  std::span<const double> Close, std::span<double> TR, double TimeSpan,
                                  std::span<double> ATR, int16_t DrawTR, int16_t DrawATR,
                                  PictureBox& /*Screen*/) {
    if (OnOff == 0) return;
    const QString calculation = QStringLiteral("Wilders Volatility Index / True Range calculation");
    mf.Message(keptText(mf, calculation, u" ..."));
    // Erasing comes before the span check, so a rejected span still leaves TR and ATR at 0 up to
    // the cleared day.
    const int cleared = lastOf(mf.PeriodenCounter, {TR.size(), ATR.size()});
    clearDays(TR, cleared);
    clearDays(ATR, cleared);
    // The average's line starts the day after the span and joins the day before it.
    if (!usableChartSpan(mf, calculation, "AverageTrueRangeTimeSpan", TimeSpan, 0)) return;
    // Each day reads the close before it: day 1 is the earliest, PeriodenCounter the last.
    const int first = std::max(spanDays(std::max(From, 0.0)), 1);
    // last never passes the erased range, so no day is written that was not erased first, and the
    // price spans bound every read of day i.
    const int last = std::min(lastOf(To, {High.size(), Low.size(), Close.size()}), cleared);
    for (int i = first; i <= last; ++i) {
        // Example: high 12, low 10 and previous close 9 give 2, 3 and -1, so TR is 3; a gap from
        // the previous close widens the range this way.
        const double candidates[3] = {High[size_t(i)] - Low[size_t(i)],
                                      High[size_t(i)] - Close[size_t(i - 1)],
                                      Close[size_t(i - 1)] - Low[size_t(i)]};
        // The search of the highest candidate: from -999999999, strictly greater values only.
        double highest = -999999999;
        for (double candidate : candidates)
            if (candidate > highest) highest = candidate;
        TR[size_t(i)] = highest;
    }
    // The average reads TR over the days just filled and is computed whether or not either line is
    // drawn.
    mf.MovingAverageWeightedCalculation(TimeSpan, ATR, TR, 0, mf.ScreenIndicator);

    const double pc = mf.PeriodenCounter;
    if (DrawATR == 1) {
        const double from = TimeSpan + 1;
        // Scaled and drawn from TimeSpan + 1, so earlier days stay out of the scale search; with
        // TimeSpan 14 both start at day 15.
        paintConnectedLine(mf, mf.ScreenIndicator, LineScale{ATR, from, pc}, ATR, from, To, 13);
    }
    if (DrawTR == 1)
        paintConnectedLine(mf, mf.ScreenIndicator, LineScale{TR, From, To}, TR, From + 1, To, 14);
    mf.Message(keptText(mf, calculation, u", completed"));
}

std::span<const double> wildersTrueRange(QuintaroAnalysis& mf) {
    return volatilitySeries(mf).tr;
}
std::span<const double> wildersAverageTrueRange(QuintaroAnalysis& mf) {
    return volatilitySeries(mf).atr;
}

void ChaikinVolatilityMainControl(QuintaroAnalysis& mf) {
    VolatilitySeries& s = volatilitySeries(mf);
    ChaikinVolatilityCalculation(mf, mf.ChaikinVolatilityOnOff, mf.CVMovingAverage, mf.CVRateOfChange, s.cv,
                                 s.ss, mf.DrawChaikinVolatilityOnOff,
                                 mf.DrawChaikinVolatilitySpecialSmoothedOnOff);
}

void ChaikinVolatilityCalculation(QuintaroAnalysis& mf, int16_t OnOff, double MASpan, double ROCSpan,
                                  std::span<double> CV, std::span<double> SS, int16_t DrawCV,
                                  int16_t DrawSS) {
    if (OnOff == 0) return;
    const QString calculation = QStringLiteral("Chaikin Volatility calculation");
    mf.Message(keptText(mf, calculation, u" ..."));
    // n bounds both the output spans and the price arrays read through raw pointers below, so
    // every h[i] and l[i] is a valid index.
    const int n = lastOf(mf.PeriodenCounter, {CV.size(), SS.size(), mf.HighK.size(), mf.LowK.size()});
    clearDays(CV, n);
    clearDays(SS, n);
    // The rate of change compares a day with the first of a window of ROCSpan days ending on it.
    if (!usableChartSpan(mf, calculation, "CVMovingAverage", MASpan, 0) ||
        !usableChartSpan(mf, calculation, "CVRateOfChange", ROCSpan, 1))
        return;
    VolatilitySeries& s = volatilitySeries(mf);
    std::vector<double>& range = s.range;
    const double* h = mf.HighK.data();
    const double* l = mf.LowK.data();
    for (int i = 1; i <= n; ++i)
        range[size_t(i)] = h[i] - l[i];
    mf.MovingAverageSimpleDays(MASpan, mf.PeriodenCounter, s.rangeAverage, range, 1);
    // Example: MASpan 10 and ROCSpan 12 start CV at day 22, and both drawn lines start there too.
    const double from = MASpan + ROCSpan;
    mf.RateOfChangeCalculation(1, ROCSpan, from, mf.PeriodenCounter, CV, s.rangeAverage, 0);
    // The switch passed is fixed at 1, so SS is computed even when DrawSS is not 1; only its
    // drawing depends on that switch.
    mf.SmoothFunctionCalculation(4, mf.PeriodenCounter, CV, SS, 1);

    const double pc = mf.PeriodenCounter;
    // Nothing writes to the line between the drawings: one scale search serves them all.
    SharedPaintScale shared;
    const LineScale scale{CV, 1, pc, 0, 0, &shared};
    paintLevelLine(mf, mf.ScreenIndicator, scale, 0, 2);
    // SS is scaled on CV, not on itself, so the smoothed line, CV and the zero line share CV's
    // vertical range.
    if (DrawSS == 1) paintConnectedLine(mf, mf.ScreenIndicator, scale, SS, from, pc, 14);
    if (DrawCV == 1) paintConnectedLine(mf, mf.ScreenIndicator, scale, CV, from, pc, 15);
    mf.Message(keptText(mf, calculation, u", completed"));
}

std::span<const double> chaikinVolatilityLine(QuintaroAnalysis& mf) {
    return volatilitySeries(mf).cv;
}
std::span<const double> chaikinVolatilitySmoothed(QuintaroAnalysis& mf) {
    return volatilitySeries(mf).ss;
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry wildersVolatilityIndexRow{
    "WildersVolatilityIndexMainControl",
    "Wilders volatility index",
    "families/volume",
    &families::WildersVolatilityIndexMainControl,
    &mainframe::MainframeVariables::WilderVolatilityChartIndicatorOnOff,
    nullptr,
    nullptr};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry chaikinVolatilityRow{
    "ChaikinVolatilityMainControl",
    "Chaikin volatility study",
    "families/volume",
    &families::ChaikinVolatilityMainControl,
    &mainframe::MainframeVariables::ChaikinVolatilityOnOff,
    nullptr,
    nullptr};

} // namespace families
