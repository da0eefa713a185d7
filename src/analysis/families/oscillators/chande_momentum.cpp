#include "analysis/families/oscillators/chande_momentum.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/oscillators/change_sums.h"
#include "analysis/families/oscillators/oscillator_drawing.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/vector_forms.h"
#include <algorithm>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;

struct CmSeries {
    std::vector<double> chartOscillator = std::vector<double>(kSeriesSize);
    std::vector<double> chartSmoothed = std::vector<double>(kSeriesSize);
    // Made on first need: with the chart on, the systems take its oscillator.
    std::vector<double> systemOscillator;
    // The oscillators the systems may take instead of computing their own (by span): the chart's,
    // and the first system's for the others.
    PassShared<int> chartShared, systemShared;
};
CmSeries& cmSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<CmSeries>();
}

// The one procedure of the table's rows: each row's parameters make its system.
void cmSystem(QuintaroAnalysis& mf, const QString& SystemName, const CMSystemParameters& p);

constexpr CMTradingSystem kCMSystems[] = {
    {"ChandeMomentumLong1System", &cmSystem, {.Inverted = false}, true},
    {"ChandeMomentumLong1SystemInverted", &cmSystem, {.Inverted = true}, true},
};

// The oscillator of one day from its sums.
inline double cmValue(double up, double down) {
    return up + down != 0 ? 100 * (up - down) / (up + down) : 100 * (up - down);
}

// The oscillator of days span + 1..last over the closes, the sums of many days made side by side
// (change_sums.h), W days to a vector.
template <int W>
[[gnu::always_inline]] inline void cmOscillatorOf(const double* c, double* CM, int span, int last) {
    const auto value = [CM](int day, const double* up, const double* down) __attribute__((always_inline)) {
        for (int lane = 0; lane < 4 * W; ++lane)
            CM[day + lane] = cmValue(up[lane], down[lane]);
    };
    int i = oscillators::sumChangeBlocks<W, 4>(c, span, span + 1, last, value);
    for (; i <= last; ++i) {
        double up = 0;
        double down = 0;
        oscillators::sumChangesOfDay(c, span, i, up, down);
        CM[i] = cmValue(up, down);
    }
}
void cmOscillator(std::span<const double> c, std::span<double> CM, int span, int last) {
    series::inVectorForm<&cmOscillatorOf<2>, series::avx2Compiled<&cmOscillatorOf<4>>>(
        series::activeKernelVersion(), c.data(), CM.data(), span, last);
}

// The calculation. `shared`, where given, is the oscillator of the same closes and span made
// earlier in the pass: it is taken instead of CM, and the smoothed line, which only the chart
// reads, is not made (its texts are shown all the same).
bool cmCalculation(QuintaroAnalysis& mf, int16_t OnOff, double OverBoughtLevel, double MiddleLevel,
                   double OverSoldLevel, double Span, std::span<double> CM, std::span<double> S,
                   int16_t DrawOscillator, int16_t DrawSmoothed, bool smoothed = true,
                   const std::vector<double>* shared = nullptr) {
    if (OnOff == 0) return false;
    mf.Message(QStringLiteral("Chande Momentum calculation ..."));
    const int span = spanDays(Span);
    if (span < 0) {
        oscillators::reportSpanOutOfRange(mf, QStringLiteral("Chande Momentum"));
        return false;
    }
    const int n = lastDay(mf.PeriodenCounter);
    const std::span<const double> c(mf.CloseK);
    const int last = std::min<int>(n, static_cast<int>(std::min(CM.size(), c.size())) - 1);
    const std::span<const double> oscillator = shared ? std::span<const double>(*shared) : CM;
    if (!shared) cmOscillator(c, CM, span, last);
    if (smoothed) {
        mf.SmoothFunctionCalculation(4, n, CM, S, 1);
    } else {
        mf.SmoothFunctionTexts();
    }
    // The scale runs over the oscillator from the span's day on; with no day after the span there is
    // nothing to scale the lines on.
    if (span < n) {
        const oscillators::OscillatorScale scale{&mf.ScreenIndicator, oscillator, double(span), double(n)};
        oscillators::paintLevelLine(mf, scale, span, n, OverBoughtLevel, 12);
        oscillators::paintLevelLine(mf, scale, span, n, MiddleLevel, 15);
        oscillators::paintLevelLine(mf, scale, span, n, OverSoldLevel, 10);
        // A line joins day J - 1 to day J: day 0 has no day before it.
        const double from = std::max(span, 1);
        if (DrawSmoothed == 1) oscillators::paintSeriesLine(mf, scale, from, n, S, 14);
        if (DrawOscillator == 1) oscillators::paintSeriesLine(mf, scale, from, n, oscillator, 13);
    }
    mf.Message(QStringLiteral("Chande Momentum calculation, completed"));
    return true;
}

void cmSystem(QuintaroAnalysis& mf, const QString& SystemName, const CMSystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        CmSeries& s = cmSeries(mf);
        const int n = lastDay(mf.PeriodenCounter);
        // The rules read the oscillator only: an oscillator of the same span made earlier in the
        // pass (the chart's, or the system's before) is taken as it stands.
        const int span = spanDays(mf.ChandeMomentumTimePerioden);
        const std::vector<double>* shared = s.chartShared.holds(mf, span)    ? &s.chartOscillator
                                            : s.systemShared.holds(mf, span) ? &s.systemOscillator
                                                                             : nullptr;
        if (!shared) {
            s.systemShared.forget();
            if (s.systemOscillator.empty()) s.systemOscillator.assign(kSeriesSize, 0.0);
            oscillators::clearDays(s.systemOscillator, n);
        }
        if (!cmCalculation(mf, 1, mf.ChandeMomentumOverBoughtLevel, mf.ChandeMomentumMiddleLevel,
                           mf.ChandeMomentumOverSoldLevel, mf.ChandeMomentumTimePerioden,
                           shared ? std::span<double>() : std::span<double>(s.systemOscillator), {}, 0, 0,
                           false, shared))
            return;
        if (!shared) s.systemShared.made(mf, span);
        const std::vector<double>& cm = shared ? *shared : s.systemOscillator;
        for (int t = spanDays(mf.ChandeMomentumTimePerioden) + 1; t <= n; ++t) {
            if (p.Inverted) {
                if (cm[t] <= -50 && cm[t - 1] > -50) writeSignal(mf, kOpenLongBuySignal, t);
                if (cm[t] > 50 && cm[t - 1] <= 50) writeSignal(mf, kCloseLongSellSignal, t);
            } else {
                if (cm[t] >= -50 && cm[t - 1] < -50) writeSignal(mf, kOpenLongBuySignal, t);
                if (cm[t] < 50 && cm[t - 1] >= 50) writeSignal(mf, kCloseLongSellSignal, t);
            }
        }
    });
}

} // namespace

void ChandeMomentumChartIndicator(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.ChandeMomentumChartIndicatorOnOff == 0) return;
    CmSeries& s = cmSeries(mf);
    const int n = lastDay(mf.PeriodenCounter);
    s.chartShared.forget();
    oscillators::clearDays(s.chartOscillator, n);
    oscillators::clearDays(s.chartSmoothed, n);
    if (cmCalculation(mf, mf.ChandeMomentumChartIndicatorOnOff, mf.ChandeMomentumOverBoughtLevel,
                      mf.ChandeMomentumMiddleLevel, mf.ChandeMomentumOverSoldLevel,
                      mf.ChandeMomentumTimePerioden, s.chartOscillator, s.chartSmoothed,
                      mf.DrawChandeMomentumOnOff, mf.DrawChandeMomentumSpecialSmoothedOnOff))
        s.chartShared.made(mf, spanDays(mf.ChandeMomentumTimePerioden));
}

void ChandeMomentumCalculation(QuintaroAnalysis& mf, int16_t OnOff, double OverBoughtLevel,
                               double MiddleLevel, double OverSoldLevel, double Span, std::span<double> CM,
                               std::span<double> S, int16_t DrawOscillator, int16_t DrawSmoothed) {
    cmCalculation(mf, OnOff, OverBoughtLevel, MiddleLevel, OverSoldLevel, Span, CM, S, DrawOscillator,
                  DrawSmoothed);
}

std::span<const double> chandeMomentumOscillator(QuintaroAnalysis& mf) {
    return cmSeries(mf).chartOscillator;
}
std::span<const double> chandeMomentumSmoothed(QuintaroAnalysis& mf) {
    return cmSeries(mf).chartSmoothed;
}

const std::span<const CMTradingSystem> chandeMomentumTradingSystems = kCMSystems;

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry chandeMomentumRow{
    "ChandeMomentumMainControl",
    "Chande momentum family",
    "families/oscillators",
    &families::ChandeMomentumChartIndicator,
    &mainframe::MainframeVariables::ChandeMomentumChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::chandeMomentumTradingSystems>,
    &mainframe::MainframeVariables::CMStaticTradingSystemOnOff};

} // namespace families
