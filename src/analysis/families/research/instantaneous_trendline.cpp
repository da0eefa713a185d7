#include "analysis/families/research/instantaneous_trendline.h"
#include "analysis/evaluation/trading_system_evaluation.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/research/cycle_phase.h"
#include "analysis/families/research/dominant_cycle.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include "analysis/run/vector_forms.h"
#include "common/refusal.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

namespace families {

namespace {

using cycles::Crossing;
using cycles::dayOf;

constexpr const char* kTrendlineCalculation = "Instantaneous Trendline calculation";
// The seven-day difference of the first day reads day 0 at the earliest.
constexpr int kMinimumTimeSpan = 7;

struct TrendlineSeries {
    std::vector<double> P = std::vector<double>(kSeriesSize);
    std::vector<double> V = std::vector<double>(kSeriesSize);
    std::vector<double> I = std::vector<double>(kSeriesSize);
    std::vector<double> Q = std::vector<double>(kSeriesSize);
    std::vector<double> Phase = std::vector<double>(kSeriesSize);
    std::vector<double> DeltaPhase = std::vector<double>(kSeriesSize);
    std::vector<double> InstPeriod = std::vector<double>(kSeriesSize);
    std::vector<double> Period = std::vector<double>(kSeriesSize);
    std::vector<double> H = std::vector<double>(kSeriesSize);
    std::vector<double> chartTrend = std::vector<double>(kSeriesSize);
    std::vector<double> systemTrend = std::vector<double>(kSeriesSize);
};
TrendlineSeries& trendlineSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<TrendlineSeries>();
}

// Columns: SystemName, procedure, fixed parameters, dispatched. No dispatcher names these systems,
// so they run under their procedures' names.
constexpr ISTLTradingSystem kISTLSystems[] = {
    {"ISTLCloseCrossSystem",
     &ISTLTrendlineSystem,
     {.opens = Crossing::UpOnto, .closes = Crossing::Below},
     false},
    {"ISTLCloseCrossSystemInverted",
     &ISTLTrendlineSystem,
     {.opens = Crossing::DownOnto, .closes = Crossing::Above},
     false},
    {"ISTLRisingTrendSystem", &ISTLTrendlineSystem, {.risingTrend = true}, false},
};

// The days of one call: every work series made fresh where the day loop reads before it writes.
void freshWork(TrendlineSeries& s, double first, int n) {
    // A whole first day reads only days before it unwritten; a fractional one may skip days.
    const bool whole = first == std::floor(first) && first <= n + 1;
    const int upTo = whole ? std::max(int(first), 0) : n + 1;
    for (std::vector<double>* v : {&s.V, &s.I, &s.Q, &s.DeltaPhase, &s.InstPeriod, &s.Period})
        std::fill(v->begin(), v->begin() + std::min(upTo, kSeriesSize), 0.0);
    // A day without an in-phase sum keeps the phase it holds: 0.
    clearDays(s.Phase, n);
}

// The count at which the phase changes of position x and the positions before it first pass 360.
// For a whole day this is cycles::fullTurnCount, which always adds all countLimit + 1 changes;
// this one stops at the first count that passes (from count 1 on: a sum past 360 at count 0 still
// leaves the count 0), which gives the same count in a fraction of the time. Day x - countLimit
// must be day 0 or later.
int cycleCount(const std::vector<double>& D, int x, int countLimit) {
    const double* d = D.data() + x;
    double sum = d[0];
    for (int count = 1; count <= countLimit; ++count) {
        sum = sum + d[-count];
        if (sum > 360) return count;
    }
    return 0;
}
int cycleCount(const std::vector<double>& D, double x, int countLimit) {
    int found = 0;
    double sum = 0;
    for (int count = 0; count <= countLimit; ++count) {
        const int d = dayOf(x - count);
        if (d >= 0) sum = sum + D[size_t(d)];
        if (sum > 360 && found == 0) found = count;
    }
    return found;
}

// The whole-day passes work on kLanes consecutive days at once: each day keeps its own sum, added
// in the same order as alone, so the days' add chains overlap instead of waiting on each other.
constexpr int kLanes = 8;

// cycleCount for days i..i + kLanes - 1 into counts.
void cycleCounts(const double* D, int i, int countLimit, double* counts) {
    double sum[kLanes];
    int found[kLanes];
    for (int j = 0; j < kLanes; ++j) {
        sum[j] = D[i + j];
        found[j] = 0;
    }
    // A day's sum goes on after its count is found; only its first count is kept.
    for (int count = 1; count <= countLimit; ++count) {
        bool allFound = true;
        for (int j = 0; j < kLanes; ++j) {
            sum[j] = sum[j] + D[i + j - count];
            found[j] = found[j] == 0 && sum[j] > 360 ? count : found[j];
            allFound = allFound && found[j] != 0;
        }
        if (allFound) break;
    }
    for (int j = 0; j < kLanes; ++j)
        counts[i + j] = found[j];
}

// Steps 1 to 7 of one day position: detrended median, in-phase and quadrature parts, phase and
// its limited change.
template <class Position> void phaseStep(TrendlineSeries& s, Position x, double Imult, double Qmult) {
    std::vector<double>& P = s.P;
    std::vector<double>& V = s.V;
    std::vector<double>& I = s.I;
    std::vector<double>& Q = s.Q;
    std::vector<double>& Phase = s.Phase;
    std::vector<double>& D = s.DeltaPhase;
    const size_t i = size_t(dayOf(x));
    const size_t before = size_t(dayOf(x - 1));
    V[i] = P[i] - P[size_t(dayOf(x - 7))];
    I[i] =
        1.25 * (V[size_t(dayOf(x - 4))] - Imult * V[size_t(dayOf(x - 2))]) + Imult * I[size_t(dayOf(x - 3))];
    Q[i] = V[size_t(dayOf(x - 2))] - Qmult * V[i] + Qmult * Q[size_t(dayOf(x - 2))];
    const double inPhaseSum = I[i] + I[before];
    // Without an in-phase sum the day's phase keeps what it holds.
    if (std::fabs(inPhaseSum) > 0) Phase[i] = cycles::phaseOfSums(Q[i] + Q[before], inPhaseSum);
    Phase[i] = cycles::quadrantCorrectedPhase(Phase[i], I[i], Q[i]);
    D[i] = Phase[before] - Phase[i];
    if (Phase[before] < 90 && Phase[i] > 270) D[i] = Phase[before] + 360 - Phase[i];
    D[i] = cycles::limitedDeltaPhase(D[i]);
}

// Steps 9 and 10: a day without a full turn keeps the day before's period; the smoothed period
// in whole days.
inline void periodStep(TrendlineSeries& s, size_t i, size_t before, int count) {
    s.InstPeriod[i] = count;
    if (s.InstPeriod[i] == 0) s.InstPeriod[i] = s.InstPeriod[before];
    s.Period[i] = std::floor(0.75 * s.Period[before] + 0.25 * s.InstPeriod[i]);
}

// Step 11: the average of the median price over the period, newest day first.
template <class Position> void trendStep(const TrendlineSeries& s, Position x, double* T) {
    const size_t i = size_t(dayOf(x));
    const int period = int(s.Period[i]);
    if (period == 0) {
        T[i] = 0;
        return;
    }
    double sum = 0;
    for (int k = 0; k < period; ++k)
        sum = sum + s.P[size_t(dayOf(x - k))];
    T[i] = sum / period;
}

// trendStep for days i..i + kLanes - 1.
void trendSteps(const TrendlineSeries& s, int i, double* T) {
    int period[kLanes];
    int longest = 0;
    double sum[kLanes];
    for (int j = 0; j < kLanes; ++j) {
        period[j] = int(s.Period[size_t(i + j)]);
        longest = std::max(longest, period[j]);
        sum[j] = 0;
    }
    const double* P = s.P.data();
    // Days whose period is shorter keep their sum; every day read lies inside the longest period.
    for (int k = 0; k < longest; ++k)
        for (int j = 0; j < kLanes; ++j) {
            const double added = sum[j] + P[i + j - k];
            sum[j] = k < period[j] ? added : sum[j];
        }
    for (int j = 0; j < kLanes; ++j)
        T[i + j] = period[j] == 0 ? 0 : sum[j] / period[j];
}

// The same two passes with W days to a vector and N vectors at once, each lane adding in the
// plain order (additions, comparisons and a division only: nothing a processor could fuse).
template <int W> struct VectorLanes {
    typedef double V __attribute__((vector_size(W * sizeof(double))));
    typedef long long M __attribute__((vector_size(W * sizeof(long long))));
};
template <class V> [[gnu::always_inline]] inline void load(V& v, const double* p) {
    std::memcpy(&v, p, sizeof v);
}

template <int W, int N>
[[gnu::always_inline]] inline void cycleCountsVector(const double* D, int i, int countLimit, double* counts) {
    using V = typename VectorLanes<W>::V;
    using M = typename VectorLanes<W>::M;
    V sum[N];
    M found[N];
    for (int n = 0; n < N; ++n) {
        load(sum[n], D + i + n * W);
        found[n] = M{};
    }
    for (int count = 1; count <= countLimit; ++count) {
        const M now = M{} + count;
        bool allFound = true;
        for (int n = 0; n < N; ++n) {
            V d;
            load(d, D + i + n * W - count);
            sum[n] = sum[n] + d;
            found[n] = (sum[n] > 360.0) & (found[n] == 0) ? now : found[n];
            for (int w = 0; w < W; ++w)
                allFound = allFound && found[n][w] != 0;
        }
        if (allFound) break;
    }
    for (int n = 0; n < N; ++n)
        for (int w = 0; w < W; ++w)
            counts[i + n * W + w] = double(found[n][w]);
}

template <int W, int N>
[[gnu::always_inline]] inline void trendStepsVector(const double* P, const double* Period, int i, double* T) {
    using V = typename VectorLanes<W>::V;
    V period[N], sum[N];
    double longest = 0;
    for (int n = 0; n < N; ++n) {
        load(period[n], Period + i + n * W);
        sum[n] = V{};
        for (int w = 0; w < W; ++w)
            longest = std::max(longest, period[n][w]);
    }
    for (int k = 0; k < longest; ++k) {
        const V before = V{} + double(k);
        for (int n = 0; n < N; ++n) {
            V p;
            load(p, P + i + n * W - k);
            const V added = sum[n] + p;
            sum[n] = before < period[n] ? added : sum[n];
        }
    }
    for (int n = 0; n < N; ++n) {
        const V average = period[n] == 0 ? V{} : sum[n] / period[n];
        std::memcpy(T + i + n * W, &average, sizeof average);
    }
}

[[gnu::target("avx2")]] void cycleCountsAvx2(const double* D, int i, int countLimit, double* counts) {
    cycleCountsVector<4, kLanes / 4>(D, i, countLimit, counts);
}
[[gnu::target("avx2")]] void trendStepsAvx2(const TrendlineSeries& s, int i, double* T) {
    trendStepsVector<4, kLanes / 4>(s.P.data(), s.Period.data(), i, T);
}

// The day loop. Whole days are each visited once, so every step can run over all days before the
// next one starts (the cycle counts and averages of different days are then independent chains);
// fractional positions can name a day twice and run every step per position, in order.
void trendlineDays(TrendlineSeries& s, double first, int n, double Imult, double Qmult, int countLimit,
                   double* T) {
    if (!(first <= n)) return;
    if (first != std::floor(first)) {
        cycles::forDayPositions(first, n, [&](double x) {
            phaseStep(s, x, Imult, Qmult);
            periodStep(s, size_t(dayOf(x)), size_t(dayOf(x - 1)), cycleCount(s.DeltaPhase, x, countLimit));
            trendStep(s, x, T);
        });
        return;
    }
    const int from = int(first);
    for (int i = from; i <= n; ++i)
        phaseStep(s, i, Imult, Qmult);
    const series::KernelVersion version = series::activeKernelVersion();
    int i = from;
    for (; i + kLanes - 1 <= n; i += kLanes)
        series::inVectorForm<&cycleCounts, &cycleCountsAvx2>(version, s.DeltaPhase.data(), i, countLimit,
                                                             s.InstPeriod.data());
    for (; i <= n; ++i)
        s.InstPeriod[size_t(i)] = cycleCount(s.DeltaPhase, i, countLimit);
    for (i = from; i <= n; ++i)
        periodStep(s, size_t(i), size_t(i - 1), int(s.InstPeriod[size_t(i)]));
    for (i = from; i + kLanes - 1 <= n; i += kLanes)
        series::inVectorForm<&trendSteps, &trendStepsAvx2>(version, s, i, T);
    for (; i <= n; ++i)
        trendStep(s, i, T);
}

// Steps 5 to 8: the histogram of close minus trendline from HistogramXfrom, its scale marks and
// its bars.
void paintTrendHistogram(QuintaroAnalysis& mf, TrendlineSeries& s, std::span<const double> T,
                         double HistogramXfrom, int n) {
    std::vector<double>& H = s.H;
    clearDays(H, std::max(n, 2));
    const std::vector<double>& C = mf.CloseK;
    cycles::forDayPositions(HistogramXfrom, n, [&](auto x) {
        const size_t d = size_t(dayOf(x));
        H[d] = C[d] - T[d];
    });
    setSymmetricMarkers(mf, H, HistogramXfrom, n);
    paintHistogram(mf, mf.ScreenIndicator2, {H, 1, mf.PeriodenCounter}, H, HistogramXfrom, mf.PeriodenCounter,
                   11);
}

// The calculation; false when a setting is out of its bounds (reported, nothing computed).
bool trendlineCalculation(QuintaroAnalysis& mf, double Imult, double Qmult, double TimeSpan,
                          std::span<double> T, int16_t DrawTrendlineOnOff, int16_t DrawHistogramOnOff,
                          double HistogramXfrom) {
    const QString name = keptText(mf, QLatin1StringView(kTrendlineCalculation));
    mf.Message(keptText(mf, name, u" ..."));
    const int n = std::min(lastDay(mf.PeriodenCounter), int(T.size()) - 1);
    if (!usableChartSpan(mf, name, "ISTLTimeSpan", TimeSpan, kMinimumTimeSpan)) return false;
    const bool drawHistogram = DrawHistogramOnOff == 1;
    if (drawHistogram && !(HistogramXfrom >= 0 && HistogramXfrom <= n)) {
        // Without a day to scale on the histogram's scale would run from -999999999 to 999999999.
        refuse(mf, name + QStringLiteral(": DrawITLHistogramXfrom") + vb::str(HistogramXfrom) +
                       QStringLiteral(" is not a day of the loaded prices"));
        return false;
    }
    TrendlineSeries& s = trendlineSeries(mf);
    s.P[0] = 0;
    CyclePhaseFrontEnd::medianPrices(mf, n, s.P.data());
    freshWork(s, TimeSpan, n);
    // The cycle sum adds TimeSpan + 1 changes; the loop runs only while TimeSpan <= n.
    const int countLimit = int(std::min(std::floor(TimeSpan), double(kSeriesSize)));
    trendlineDays(s, TimeSpan, n, Imult, Qmult, countLimit, T.data());
    if (drawHistogram) paintTrendHistogram(mf, s, T, HistogramXfrom, n);
    if (DrawTrendlineOnOff == 1)
        paintConnectedLine(mf, mf.ScreenMain,
                           {mf.CloseK, 1, mf.PeriodenCounter, mf.TOPedgeFREEspace, mf.LOWedgeFREEspace}, T, 1,
                           mf.PeriodenCounter, 11);
    mf.Message(keptText(mf, name, u", completed"));
    return true;
}

} // namespace

void InstantaneousTrendLineChartPart(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.InstantaneousTrendLineChartIndicatorOnOff == 0) return;
    std::vector<double>& T = trendlineSeries(mf).chartTrend;
    clearDays(T, lastDay(mf.PeriodenCounter));
    InstantaneousTrendlineCalculation(mf, mf.InstantaneousTrendLineChartIndicatorOnOff, mf.ISTLImult,
                                      mf.ISTLQmult, mf.ISTLTimeSpan, T, 1, mf.DrawITLHistogramOnOff,
                                      mf.DrawITLHistogramXfrom);
}

void InstantaneousTrendlineCalculation(QuintaroAnalysis& mf, int16_t OnOff, double Imult, double Qmult,
                                       double TimeSpan, std::span<double> T, int16_t DrawTrendlineOnOff,
                                       int16_t DrawHistogramOnOff, double HistogramXfrom) {
    if (OnOff == 0) return;
    trendlineCalculation(mf, Imult, Qmult, TimeSpan, T, DrawTrendlineOnOff, DrawHistogramOnOff,
                         HistogramXfrom);
}

TrendlineWork instantaneousTrendlineWork(QuintaroAnalysis& mf) {
    const TrendlineSeries& s = trendlineSeries(mf);
    return {s.Phase, s.DeltaPhase, s.InstPeriod, s.Period, s.H};
}

const std::span<const ISTLTradingSystem> istlTradingSystems = kISTLSystems;

void ISTLTrendlineSystem(QuintaroAnalysis& mf, const QString& SystemName, const ISTLSystemParameters& p) {
    mf.Message(keptText(mf, SystemName, u" calculation ..."));
    mf.signalArrays.clear();
    const int n = lastDay(mf.PeriodenCounter);
    const double span = mf.ISTLTimeSpan;
    // The system's own trendline, with the family's span and multipliers; nothing drawn.
    std::vector<double>& T = trendlineSeries(mf).systemTrend;
    clearDays(T, n);
    const bool computed =
        trendlineCalculation(mf, mf.ISTLImult, mf.ISTLQmult, span, T, 0, 0, mf.DrawITLHistogramXfrom);
    const std::vector<double>& C = mf.CloseK;
    double firstEvaluated = 1;
    if (computed && !p.risingTrend) {
        firstEvaluated = span + 1;
        cycles::forDayPositions(span + 1, n, [&](auto x) {
            const int today = dayOf(x), before = dayOf(x - 1);
            if (cycles::crosses(p.opens, C, T, today, before))
                evaluation::writeSignal(mf, kOpenLongSignal, x);
            if (cycles::crosses(p.closes, C, T, today, before))
                evaluation::writeSignal(mf, kCloseLongSignal, x);
        });
    } else if (computed) {
        bool isLong = false;
        cycles::forDayPositions(2 * span, n, [&](auto x) {
            const size_t today = size_t(dayOf(x)), before = size_t(dayOf(x - 1));
            if (!isLong && T[today] > T[before]) {
                evaluation::writeSignal(mf, kOpenLongSignal, x);
                isLong = true;
            }
            if (isLong && T[today] <= T[before]) {
                evaluation::writeSignal(mf, kCloseLongSignal, x);
                isLong = false;
            }
        });
    }
    const mainframe::SignalArrays& a = mf.signalArrays;
    evaluation::TradingSystemEvaluation(mf, a.OpenLongBuySignal, a.CloseLongSellSignal, a.OpenLongBuyExecute,
                                        a.CloseLongSellExecute, firstEvaluated, mf.PeriodenCounter,
                                        SystemName, 1);
    mf.Message(keptText(mf, SystemName, u" calculation, completed"));
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry instantaneousTrendLineRow{
    "InstantaneousTrendLineMainControl",
    "instantaneous trendline family",
    "families/research",
    &families::InstantaneousTrendLineChartPart,
    &mainframe::MainframeVariables::InstantaneousTrendLineChartIndicatorOnOff,
    nullptr,
    nullptr};

} // namespace families
