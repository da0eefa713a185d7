/*
 * Computes the Hilbert transform family's two lines from the median price: a seven-day difference
 * V, then the in-phase recursion I (the lagger) and the quadrature recursion Q (the lead) from day
 * 9 on. The chart part runs this with the family's settings and draws it. Each cross system runs
 * it undrawn with fixed multipliers and walks the crossings of its two lines from day 20. A
 * separate routine draws an exponentially weighted regression slope of the closes. All of them
 * work in one HTSeries kept in the analysis workspace, so each run overwrites what the one before
 * left there.
 */
#include "analysis/families/research/hilbert_transform.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/research/dominant_cycle.h"
#include "analysis/run/quintaro_analysis.h"
#include <algorithm>
#include <vector>

namespace families {

namespace {

using cycles::Crossing;
using Lines = HTSystemParameters::Lines;

// The family's series, made once for the analysis object.
struct HTSeries {
    // P for the calculation; medianPrices fills days up to n.
    std::vector<double> median = std::vector<double>(kSeriesSize);
    std::vector<double> detrended = std::vector<double>(kSeriesSize);
    // The chart part and every cross system write into these same two series.
    std::vector<double> inPhase = std::vector<double>(kSeriesSize);
    std::vector<double> quadrature = std::vector<double>(kSeriesSize);
    std::vector<double> sy = std::vector<double>(kSeriesSize);
    std::vector<double> sxy = std::vector<double>(kSeriesSize);
    std::vector<double> slope = std::vector<double>(kSeriesSize);
};
HTSeries& hTSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<HTSeries>();
}

// The first day of the transform: the seven-day difference and the recursions reach back from it.
constexpr int kFirstDay = 9;
// The first day of the systems' rules.
constexpr int kFirstSystemDay = 20;

// Columns: SystemName, procedure, fixed parameters, dispatched. No dispatcher names these systems,
// so they run under their procedures' names.
constexpr HTTradingSystem kHTSystems[] = {
    {"HTLeadLaggerCrossStopsSystem",
     &HTCrossSystem,
     {.lines = Lines::LeadAgainstLagger,
      .opens = Crossing::Above,
      .closes = Crossing::Below,
      .positionFlag = true,
      .stops = {profitStopAbove(2), stopLossBelow(-2)}},
     false},
    {"HTLeadLaggerCrossSystemInverted",
     &HTCrossSystem,
     {.lines = Lines::LeadAgainstLagger, .opens = Crossing::Below, .closes = Crossing::UpOnto},
     false},
    {"HTLeadZeroCrossSystem",
     &HTCrossSystem,
     {.lines = Lines::LeadAgainstZero, .opens = Crossing::Above, .closes = Crossing::Below},
     false},
    {"HTLeadZeroCrossSystemInverted",
     &HTCrossSystem,
     {.lines = Lines::LeadAgainstZero, .opens = Crossing::Below, .closes = Crossing::UpOnto},
     false},
    {"HTLaggerZeroCrossStopLossSystem",
     &HTCrossSystem,
     {.lines = Lines::LaggerAgainstZero,
      .opens = Crossing::Above,
      .closes = Crossing::DownOnto,
      .positionFlag = true,
      .stops = {stopLossBelow(-2)}},
     false},
    {"HTLaggerZeroCrossSystemInverted",
     &HTCrossSystem,
     {.lines = Lines::LaggerAgainstZero, .opens = Crossing::Below, .closes = Crossing::UpOnto},
     false},
    {"HTLaggerZeroCrossStopsSystem",
     &HTCrossSystem,
     {.lines = Lines::LaggerAgainstZero,
      .opens = Crossing::Above,
      .closes = Crossing::DownOnto,
      .positionFlag = true,
      .stops = {profitStopAbove(3), stopLossBelow(-1)}},
     false},
    {"HTLaggerZeroCrossStopsSystemInverted",
     &HTCrossSystem,
     {.lines = Lines::LaggerAgainstZero,
      .opens = Crossing::Below,
      .closes = Crossing::UpOnto,
      .positionFlag = true,
      .stops = {profitStopAbove(2), stopLossBelow(-2)}},
     false},
};

// The recursions at day 9 read I[6] and Q[7], which the loop never writes. They must already be 0,
// so the days up to n are cleared before each calculation.
void freshSeries(HTSeries& s, int n) {
    clearDays(s.inPhase, n);
    clearDays(s.quadrature, n);
}

} // namespace

void HilbertTransformChartPart(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.HilbertTransformChartIndicatorOnOff == 0) return;
    HTSeries& s = hTSeries(mf);
    // Clears the days up to the last day first: the calculation writes only from day 9 and reads
    // the days before as zeros.
    freshSeries(s, lastDay(mf.PeriodenCounter));
    HilbertTransformCalculation(mf, mf.HilbertTransformChartIndicatorOnOff, mf.HilbertTransformImult,
                                mf.HilbertTransformQmult, s.inPhase, s.quadrature, mf.DrawHTLaggerOnOff,
                                mf.DrawHTLeadOnOff);
}

void HilbertTransformCalculation(QuintaroAnalysis& mf, int16_t OnOff, double Imult, double Qmult,
                                 std::span<double> InPhase, std::span<double> Quadrature,
                                 int16_t DrawLaggerOnOff, int16_t DrawLeadOnOff) {
    if (OnOff == 0) return;
    mf.Message(QStringLiteral("Hilbert Transform calculation ..."));
    // n is capped at the last index both spans hold, so the loop never writes past InPhase or
    // Quadrature.
    const int n = std::min(lastDay(mf.PeriodenCounter), int(std::min(InPhase.size(), Quadrature.size())) - 1);
    HTSeries& s = hTSeries(mf);
    std::vector<double>& P = s.median;
    std::vector<double>& V = s.detrended;
    CyclePhaseFrontEnd::medianPrices(mf, n, P.data());
    // The recursions start from the zeros before the first day.
    std::fill(V.begin(), V.begin() + kFirstDay, 0.0);
    double* I = InPhase.data();
    double* Q = Quadrature.data();
    // Worked first day i = 9: V[9] = P[9] - P[2]. I[9] = 1.25 (V[5] - Imult V[7]) + Imult I[6],
    // and Q[9] = V[7] - Qmult V[9] + Qmult Q[7]. Every term except V[9] is still 0 from the
    // clearing.
    for (int i = kFirstDay; i <= n; ++i) {
        V[size_t(i)] = P[size_t(i)] - P[size_t(i - 7)];
        I[i] = 1.25 * (V[size_t(i - 4)] - Imult * V[size_t(i - 2)]) + Imult * I[i - 3];
        Q[i] = V[size_t(i - 2)] - Qmult * V[size_t(i)] + Qmult * Q[i - 2];
    }
    // Drawing runs to PeriodenCounter, not to the capped n.
    const double last = mf.PeriodenCounter;
    const LineScale inPhaseScale{InPhase, 6, last};
    if (DrawLaggerOnOff == 1) {
        paintLevelLine(mf, mf.ScreenIndicator, {InPhase, 1, last}, 0, 15);
        paintConnectedLine(mf, mf.ScreenIndicator, inPhaseScale, InPhase, 1, last, 11);
    }
    // The lead shares the lagger's scale.
    if (DrawLeadOnOff == 1) paintConnectedLine(mf, mf.ScreenIndicator, inPhaseScale, Quadrature, 1, last, 12);
    mf.Message(QStringLiteral("Hilbert Transform calculation, completed"));
}

const std::span<const HTTradingSystem> htTradingSystems = kHTSystems;

void HTCrossSystem(QuintaroAnalysis& mf, const QString& SystemName, const HTSystemParameters& p) {
    evaluation::runTradingSystemVariant(mf, SystemName, [&] {
        const int n = lastDay(mf.PeriodenCounter);
        HTSeries& s = hTSeries(mf);
        freshSeries(s, n);
        // OnOff 1 with both draw switches 0: the series are computed and nothing is painted.
        HilbertTransformCalculation(mf, 1, 0.635, 0.338, s.inPhase, s.quadrature, 0, 0);
        const std::span<const double> a = p.lines == Lines::LaggerAgainstZero ? s.inPhase : s.quadrature;
        const std::span<const double> b = p.lines == Lines::LeadAgainstLagger ? s.inPhase : zeroSeries();
        // Crossings are tested from day 20 to n, after the recursions' start-up days.
        cycles::walkCrossings(mf, walkDays(kFirstSystemDay, n), a, b, p.opens, p.closes, p.positionFlag,
                              p.stops);
    });
}

void ExponentialRegressionSlopeCalculation(QuintaroAnalysis& mf) {
    // a = 2 / (N + 1) is the weight of the newest close in the exponential sums.
    constexpr double N = 20;
    constexpr double a = 2.0 / 21;
    const int n = lastDay(mf.PeriodenCounter);
    HTSeries& s = hTSeries(mf);
    std::vector<double>& Sy = s.sy;
    std::vector<double>& Sxy = s.sxy;
    std::vector<double>& Slope = s.slope;
    // Only Slope is cleared, so days before 20 read 0. Sy and Sxy past n keep older values, which
    // the loop never reads.
    clearDays(Slope, n);
    // Seeds both recursions at 0. On day 20, Sy = a N C[20] ≈ 1.905 C[20].
    Sy[19] = 0;
    Sxy[19] = 0;
    const std::vector<double>& C = mf.CloseK;
    for (int day = 20; day <= n; ++day) {
        const double i = day;
        // Sx is the sum of the N day numbers i - N + 1 .. i. For i = 20 it is (40 - 19) × 10 = 210
        // = 1 + ... + 20.
        const double Sx = (2 * i - N + 1) * (N * 0.5);
        // Sxx is the sum of their squares. For i = 20 it is 20 × (741 / 6 + 20) = 2870, which is
        // also 20 × 21 × 41 / 6.
        const double Sxx = N * ((1 - 2 * N) * (1 - N) / 6 + i * (i + 1 - N));
        // Sy and Sxy are exponentially weighted and scaled by N, so they stand in for the window's
        // plain sums of C and of i × C in the least-squares slope formula.
        Sy[size_t(day)] = (1 - a) * Sy[size_t(day - 1)] + a * N * C[size_t(day)];
        Sxy[size_t(day)] = (1 - a) * Sxy[size_t(day - 1)] + a * N * i * C[size_t(day)];
        // The denominator is N² (N² - 1) / 12 for any day: never 0.
        Slope[size_t(day)] = (N * Sxy[size_t(day)] - Sx * Sy[size_t(day)]) / (N * Sxx - Sx * Sx);
    }
    paintConnectedLine(mf, mf.ScreenIndicator,
                       {Slope, 50, mf.PeriodenCounter, mf.TOPedgeFREEspace, mf.LOWedgeFREEspace}, Slope, 1,
                       mf.PeriodenCounter, 12);
}

// The whole slope vector as the last run left it; days past that run's n may hold older values.
std::span<const double> exponentialRegressionSlope(QuintaroAnalysis& mf) {
    return hTSeries(mf).slope;
}

} // namespace families

namespace families {

// Switches of the family's settings besides the row's own two. Its systems switch, which nothing reads: the
// run trades none of its systems.
constexpr mainframe::FurtherSwitch hilbertTransformFurtherSwitches[] = {
    {&mainframe::MainframeVariables::HTSTSOnOff, mainframe::SwitchPart::Systems},
};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry hilbertTransformRow{
    "HilbertTransformMainControl",
    "Hilbert transform family",
    "families/research",
    &families::HilbertTransformChartPart,
    &mainframe::MainframeVariables::HilbertTransformChartIndicatorOnOff,
    nullptr,
    nullptr,
    hilbertTransformFurtherSwitches};

} // namespace families
