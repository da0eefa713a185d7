#include "analysis/families/oscillators/smoothed_rsi.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/day_count_text.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/oscillators/change_sums.h"
#include "analysis/families/oscillators/oscillator_drawing.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/vector_forms.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;

// The family's series, allocated once; every run clears the days it reads.
struct SrsiSeries {
    std::vector<double> chartOutput = std::vector<double>(kSeriesSize);
    std::vector<double> smoothedClose = std::vector<double>(kSeriesSize);
    // Made on first need: with the chart on, the system takes its index.
    std::vector<double> systemOutput;
    std::vector<double> filter = std::vector<double>(kSeriesSize);
    // The chart's index, which the system takes where it asks for the same span in the same pass.
    PassShared<int> chartIndex;
};
SrsiSeries& srsiSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<SrsiSeries>();
}

constexpr SRSITradingSystem kSRSISystems[] = {
    {"SRSILong1System", &SRSILong1System, {}, true},
};

// The close smoothed with the weights 1, 2, 2, 1 on day i.
double smoothedClose(std::span<const double> in, int i) {
    return (in[i] + 2 * in[i - 1] + 2 * in[i - 2] + in[i - 3]) / 6;
}

// The index of day i over `span` changes of the smoothed closes m, newest first; `kept` when they do
// not move.
double indexOf(const double* m, int i, int span, double kept) {
    double up = 0;
    double down = 0;
    for (int j = 0; j < span; ++j) {
        const double today = m[i - j];
        const double before = m[i - j - 1];
        if (today > before)
            up = up + (today - before);
        else if (today < before)
            down = down + (before - today);
    }
    return up + down != 0 ? std::nearbyint(100 * up / (up + down)) : kept;
}

// The smoothed closes of days span..last into m, then the index of those days into out. Every
// smoothed close reads only the input, so all of them can come first; then the sums of many days
// are made side by side (change_sums.h), W days to a vector.
template <int W>
[[gnu::always_inline]] inline void smoothedIndexOf(std::span<const double> in, double* m, double* out,
                                                   int span, int last) {
    for (int i = span; i <= last; ++i)
        m[i] = smoothedClose(in, i);
    const auto index = [out](int day, const double* up, const double* down) __attribute__((always_inline)) {
        for (int lane = 0; lane < 4 * W; ++lane)
            if (up[lane] + down[lane] != 0)
                out[day + lane] = std::nearbyint(100 * up[lane] / (up[lane] + down[lane]));
    };
    int i = oscillators::sumChangeBlocks<W, 4>(m, span, span, last, index);
    for (; i <= last; ++i)
        out[i] = indexOf(m, i, span, out[i]);
}
void smoothedIndex(std::span<const double> in, double* m, double* out, int span, int last) {
    series::inVectorForm<&smoothedIndexOf<2>, series::avx2Compiled<&smoothedIndexOf<4>>>(
        series::activeKernelVersion(), in, m, out, span, last);
}

// One status text per day, " of " and the last day after the day's number.
void dayTexts(QuintaroAnalysis& mf, int span, int n, int last) {
    DayCountText text(QStringLiteral("SRSI "), n);
    for (int i = span; i <= last; ++i)
        mf.Message(text.of(i));
}

// False (reported, nothing computed) for a span the smoothing cannot start at.
bool srsiCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> Output,
                     std::span<const double> Input, int Span, double OverBoughtLevel, double MiddleLevel,
                     double OverSoldLevel, int16_t Draw) {
    if (OnOff == 0) return false;
    mf.Message(QStringLiteral("Smoothed RSI calculation ..."));
    if (Span < 3) {
        oscillators::reportSpanOutOfRange(mf, QStringLiteral("Smoothed RSI"));
        return false;
    }
    const int n = lastDay(mf.PeriodenCounter);
    std::vector<double>& m = srsiSeries(mf).smoothedClose;
    oscillators::clearDays(m, n);
    const int last = std::min<int>(n, static_cast<int>(std::min(Output.size(), Input.size())) - 1);
    const bool overlapping =
        Input.data() < Output.data() + Output.size() && Output.data() < Input.data() + Input.size();
    if (overlapping) {
        // A day's index may change the closes the next days smooth: one day after the other.
        for (int i = Span; i <= last; ++i) {
            m[i] = smoothedClose(Input, i);
            Output[i] = indexOf(m.data(), i, Span, Output[i]);
        }
    } else {
        smoothedIndex(Input, m.data(), Output.data(), Span, last);
    }
    dayTexts(mf, Span, n, last);
    // Days 1 and 2 pin the automatic scale to 0..100.
    if (Output.size() > 2) {
        Output[1] = 100;
        Output[2] = 0;
    }
    if (Draw == 1) {
        const oscillators::OscillatorScale scale{&mf.ScreenIndicator, Output, 1, double(n)};
        const double levelsFrom = mf.SRSITimeSpan;
        oscillators::paintLevelLine(mf, scale, levelsFrom, n, OverBoughtLevel, 12);
        oscillators::paintLevelLine(mf, scale, levelsFrom, n, MiddleLevel, 7);
        oscillators::paintLevelLine(mf, scale, levelsFrom, n, OverSoldLevel, 10);
        oscillators::paintSeriesLine(mf, scale, 2.0 * Span + 4, n, Output, 14);
    }
    mf.Message(QStringLiteral("Smoothed RSI calculation, completed"));
    return true;
}

} // namespace

void SmoothedRSIChartIndicator(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.SmoothedRelativeStrengthIndexOnOff == 0) return;
    SrsiSeries& s = srsiSeries(mf);
    std::vector<double>& out = s.chartOutput;
    s.chartIndex.forget();
    oscillators::clearDays(out, lastDay(mf.PeriodenCounter));
    if (srsiCalculation(mf, mf.SmoothedRelativeStrengthIndexOnOff, out, mf.CloseK, mf.SRSITimeSpan,
                        mf.SRSIOverBoughtLevel, mf.SRSIMiddleLevel, mf.SRSIOverSoldLevel, 1))
        s.chartIndex.made(mf, mf.SRSITimeSpan);
}

void SmoothedRSICalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> Output,
                            std::span<const double> Input, int Span, double OverBoughtLevel,
                            double MiddleLevel, double OverSoldLevel, int16_t Draw) {
    srsiCalculation(mf, OnOff, Output, Input, Span, OverBoughtLevel, MiddleLevel, OverSoldLevel, Draw);
}

const std::span<const SRSITradingSystem> srsiTradingSystems = kSRSISystems;

void SRSILong1System(QuintaroAnalysis& mf, const QString& SystemName, const SRSISystemParameters&) {
    runTradingSystemVariant(mf, SystemName, [&] {
        SrsiSeries& s = srsiSeries(mf);
        const int n = lastDay(mf.PeriodenCounter);
        oscillators::clearDays(s.filter, n);
        const std::vector<double>* index = &s.systemOutput;
        if (s.chartIndex.holds(mf, mf.SRSITimeSpan)) {
            // The chart's index of this pass, from the same closes and span: the calculation's
            // texts, without its work.
            mf.Message(QStringLiteral("Smoothed RSI calculation ..."));
            dayTexts(
                mf, mf.SRSITimeSpan, n,
                std::min<int>(n, static_cast<int>(std::min(s.chartOutput.size(), mf.CloseK.size())) - 1));
            mf.Message(QStringLiteral("Smoothed RSI calculation, completed"));
            index = &s.chartOutput;
        } else {
            if (s.systemOutput.empty()) s.systemOutput.assign(kSeriesSize, 0.0);
            oscillators::clearDays(s.systemOutput, n);
            if (!srsiCalculation(mf, 1, s.systemOutput, mf.CloseK, mf.SRSITimeSpan, mf.SRSIOverBoughtLevel,
                                 mf.SRSIMiddleLevel, mf.SRSIOverSoldLevel, 0))
                return;
        }
        // Days below the filter span keep 0 in the average: every positive close passes there.
        mf.MovingAverageWeightedCalculation(mf.SRSISTSMAWFilterTimeSpan, s.filter, mf.CloseK, 0,
                                            mf.ScreenMain);
        const std::vector<double>& r = *index;
        const std::vector<double>& a = s.filter;
        const std::vector<double>& c = mf.CloseK;
        const double entryLevel = mf.SRSIOverBoughtLevel;
        const double exitLevel = mf.SRSIOverSoldLevel;
        for (int t = mf.SRSITimeSpan + 1; t <= n; ++t) {
            if (r[t] >= entryLevel && r[t - 1] < entryLevel && c[t] > a[t])
                writeSignal(mf, kOpenLongBuySignal, t);
            if (r[t] <= exitLevel && r[t - 1] > exitLevel) writeSignal(mf, kCloseLongSellSignal, t);
        }
    });
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry smoothedRSIRow{
    "SmoothedRSIMainControl",
    "smoothed RSI family",
    "families/oscillators",
    &families::SmoothedRSIChartIndicator,
    &mainframe::MainframeVariables::SmoothedRelativeStrengthIndexOnOff,
    &evaluation::runDispatchedTable<families::srsiTradingSystems>,
    &mainframe::MainframeVariables::SRSIStaticTradingSystemOnOff};

} // namespace families
