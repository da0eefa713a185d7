/*
 * Computes the squelch study: median prices, a phase angle from in-phase and quadrature terms of
 * the six-period price change, limited phase changes, their full-turn counts, a smoothed period
 * line, a three-level mode index and the mean of the period line, then the drawings and the label.
 * SquelchChart zeroes the chart's period line and hands it with the family settings to
 * SquelchCalculation, which can also be called with other spans. Both work on one shared set of
 * vectors per analysis object, so every call must zero the days it reads before the first computed
 * period.
 */
#include "analysis/families/research/squelch.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/common/written_days.h"
#include "analysis/families/research/cycle_accumulation.h"
#include "analysis/families/research/cycle_phase.h"
#include "analysis/families/research/dominant_cycle.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <vector>

namespace families {

namespace {

// The study's series, made once for the analysis object; each call zeroes the periods it works on.
struct SquelchSeries {
    // Median prices from period 1 on; D takes the six-period change of this line.
    std::vector<double> p = std::vector<double>(kSeriesSize);
    std::vector<double> d = std::vector<double>(kSeriesSize);
    std::vector<double> i = std::vector<double>(kSeriesSize);
    std::vector<double> q = std::vector<double>(kSeriesSize);
    std::vector<double> ph = std::vector<double>(kSeriesSize);
    std::vector<double> dp = std::vector<double>(kSeriesSize);
    std::vector<double> ip = std::vector<double>(kSeriesSize);
    std::vector<double> chartPeriod = std::vector<double>(kSeriesSize);
    std::vector<double> chartModeIndex = std::vector<double>(kSeriesSize);
    WrittenDays chartModeIndexWritten;
};
// The same vectors come back on every call with one analysis object, so values from an earlier run
// stay in them unless cleared.
SquelchSeries& squelchSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<SquelchSeries>();
}

// The loop's deepest look-back is D[i - 6], so period 41 reads D[35], which lies in the cleared
// days 0..40.
constexpr int kFirstPeriod = 41;
constexpr int kFirstDrawnPeriod = 50;
constexpr int kCountLimit = 40;

} // namespace

void SquelchChart(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.SquelchByEhlersChartIndicatorOnOff == 0) return;
    SquelchSeries& s = squelchSeries(mf);
    // The calculation writes every period from its first on, reading the period before.
    clearDays(s.chartPeriod, std::min(kFirstPeriod - 1, std::max(lastDay(mf.PeriodenCounter), 5)));
    SquelchCalculation(mf, mf.SquelchByEhlersChartIndicatorOnOff, s.chartPeriod, s.chartModeIndex,
                       mf.InTrendModeTresholdValue, mf.NoTrendModeTresholdValue, mf.DrawSquelchOnOff,
                       mf.DrawSquelchMedianOnOff, mf.DrawSquelchTrendModeBinaryIndexOnOff,
                       mf.DrawSquelchInTrendThresholdOnOff, mf.DrawSquelchNoTrendThresholdOnOff,
                       &s.chartModeIndexWritten);
}

double SquelchCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> SquelchPeriod,
                          std::span<double> SquelchTrendModeIndex, double InTrendThreshold,
                          double NoTrendThreshold, int16_t DrawSquelch, int16_t DrawMedian,
                          int16_t DrawModeIndex, int16_t DrawInTrendThreshold, int16_t DrawNoTrendThreshold,
                          WrittenDays* modeIndexWritten) {
    if (OnOff == 0) return 0;
    mf.Message(QStringLiteral("Squelch calculation ..."));
    // Keeps every index up to n inside both spans as well as inside the data.
    const int n = std::min({lastDay(mf.PeriodenCounter), static_cast<int>(SquelchPeriod.size()) - 1,
                            static_cast<int>(SquelchTrendModeIndex.size()) - 1});
    // With a WrittenDays record only the days written before are zeroed; without one the whole
    // span is zeroed.
    if (modeIndexWritten)
        modeIndexWritten->zero(SquelchTrendModeIndex, mf.PeriodenCounter);
    else
        std::fill(SquelchTrendModeIndex.begin(), SquelchTrendModeIndex.end(), 0.0);
    SquelchSeries& s = squelchSeries(mf);
    // The period loop writes every period from the first on and reads the ones before it, which hold
    // 0; the median prices are written from period 1.
    s.p[0] = 0;
    // The loop reads back to period 35 from period 41, and the smoothing reads each line's
    // previous period, so these days must hold 0 rather than values from an earlier run.
    for (std::vector<double>* v : {&s.d, &s.i, &s.q, &s.ph, &s.dp, &s.ip})
        clearDays(*v, std::min(kFirstPeriod - 1, n));

    std::vector<double>& P = s.p;
    CyclePhaseFrontEnd::medianPrices(mf, n, P.data());

    std::vector<double>& D = s.d;
    std::vector<double>& I = s.i;
    std::vector<double>& Q = s.q;
    std::vector<double>& Ph = s.ph;
    std::vector<double>& DP = s.dp;
    std::vector<double>& IP = s.ip;
    // The phase changes first; the periods read only changes of their own period and before.
    for (int period = kFirstPeriod; period <= n; ++period) {
        const size_t i = size_t(period);
        D[i] = P[i] - P[i - 6];
        I[i] = 0.67 * I[i - 1] + 0.33 * D[i - 3];
        Q[i] = 0.8 * Q[i - 1] + 0.2 * (0.25 * (D[i - 2] - D[i - 4]) + 0.75 * (D[i] - D[i - 6]));
        Ph[i] =
            cycles::quadrantCorrectedPhase(cycles::phaseOfSums(Q[i - 1] + Q[i], I[i - 1] + I[i]), I[i], Q[i]);
        // Wrap across 0 degrees: Ph[i - 1] = 10 and Ph[i] = 350 gives 10 + 360 - 350 = 20 instead
        // of -340.
        double delta = Ph[i - 1] - Ph[i];
        if (Ph[i - 1] < 90 && Ph[i] > 270) delta = Ph[i - 1] + 360 - Ph[i];
        DP[i] = cycles::limitedDeltaPhase(delta);
    }
    // Guarded so the counts are made only when at least one period is computed.
    if (kFirstPeriod <= n) cycles::fullTurnCounts(DP.data(), kFirstPeriod, n, kCountLimit, IP.data());
    double sum = 0, count = 0;
    for (int period = kFirstPeriod; period <= n; ++period) {
        const size_t i = size_t(period);
        // A period with no count takes the previous period's count, so the smoothing is not pulled
        // towards 0.
        if (IP[i] == 0) IP[i] = IP[i - 1];
        // Exponential smoothing: count 20 after a previous value of 16 gives 0.25 * 20 + 0.75 * 16
        // = 17; at period 41 it reads period 40, which the caller must have zeroed.
        SquelchPeriod[i] = 0.25 * IP[i] + 0.75 * SquelchPeriod[i - 1];
        // A later match overwrites an earlier one.
        const double sp = SquelchPeriod[i];
        double& mode = SquelchTrendModeIndex[i];
        // With thresholds 20 and 10: 25 gives 3, 15 gives 2, 10 gives 1.
        if (sp >= InTrendThreshold) mode = 3;
        if (sp < InTrendThreshold && sp > NoTrendThreshold) mode = 2;
        if (sp <= NoTrendThreshold) mode = 1;
        sum = sum + sp;
        count = count + 1;
    }
    // The returned "median" is the arithmetic mean of the period line over periods 41..n; it stays
    // 0 when n is below 41.
    double median = 0;
    if (count != 0) median = sum / count;

    // Scale anchors: the index line's automatic scale runs from 0 to 4.
    const double anchors[] = {4, 3, 2, 1, 0};
    // Written after the loop, which starts at 41, so the anchors on periods 1..5 are never
    // overwritten; the size check guards short spans.
    for (size_t k = 0; k < 5 && k + 1 < SquelchTrendModeIndex.size(); ++k)
        SquelchTrendModeIndex[k + 1] = anchors[k];

    const double N = n;
    const LineScale periodScale{SquelchPeriod, kFirstDrawnPeriod, N, 0, 0};
    // Each threshold and the mean are drawn as a level against the period line's scale, from
    // period 50 on.
    if (DrawInTrendThreshold == 1) paintLevelLine(mf, mf.ScreenIndicator, periodScale, InTrendThreshold, 2);
    if (DrawNoTrendThreshold == 1) paintLevelLine(mf, mf.ScreenIndicator, periodScale, NoTrendThreshold, 4);
    if (DrawModeIndex == 1)
        paintConnectedLine(mf, mf.ScreenIndicator2, LineScale{SquelchTrendModeIndex, 1, N, 0, 0},
                           SquelchTrendModeIndex, kFirstDrawnPeriod, N, 14);
    if (DrawMedian == 1) paintLevelLine(mf, mf.ScreenIndicator, periodScale, median, 15);
    if (DrawSquelch == 1)
        paintConnectedLine(mf, mf.ScreenIndicator, periodScale, SquelchPeriod, kFirstDrawnPeriod, N, 14);
    // The label shows the same mean that is returned.
    if (DrawMedian == 1) mf.showValueLabel(ValueLabel::IndicatorValue1, squelchMedianText(median));
    mf.Message(QStringLiteral("Squelch calculation, completed"));
    return median;
}

ValueText squelchMedianText(double SquelchMedian) {
    return ValueText(u"Squelch Median = ", LabelNumber(SquelchMedian, 2),
                     u". The higher the number, the more trending times occure in the data, and trend "
                     u"following systems should be applied.");
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry squelchRow{
    "SquelchMainControl",
    "squelch study",
    "families/research",
    &families::SquelchChart,
    &mainframe::MainframeVariables::SquelchByEhlersChartIndicatorOnOff,
    nullptr,
    nullptr};

} // namespace families
