/*
 * Averages the closes over three weighted spans, takes their plain mean as the spectrum and the
 * close's distance from it, and trades the typical price against a short spectrum. The chart part
 * and the system each write their own spectrum buffer, zeroed first through its own WrittenDays.
 * Both share the three averages and the distance in one workspace part, so mawSpectrumDistance
 * returns whichever calculation ran last. The system calls the calculation with every drawing
 * switch at 0, so it only fills series for its walk.
 */
#include "analysis/families/trend/weighted_average_spectrum.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/common/written_days.h"
#include "analysis/families/trend/trend_chart.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include <algorithm>
#include <utility>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;

// Buffers held once in the analysis workspace: a1 to a3 are the three averages of the closes, d is
// the close minus the spectrum, and w is the system's 20-day weighted average of the closes.
struct SpectrumSeries {
    std::vector<double> a1 = std::vector<double>(kSeriesSize);
    std::vector<double> a2 = std::vector<double>(kSeriesSize);
    std::vector<double> a3 = std::vector<double>(kSeriesSize);
    std::vector<double> d = std::vector<double>(kSeriesSize);
    std::vector<double> chartSpectrum = std::vector<double>(kSeriesSize);
    std::vector<double> systemSpectrum = std::vector<double>(kSeriesSize);
    std::vector<double> w = std::vector<double>(kSeriesSize);
    WrittenDays chartSpectrumWritten, systemSpectrumWritten;
};
SpectrumSeries& spectrumSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<SpectrumSeries>();
}

constexpr MAWSpectrumTradingSystem kMAWSpectrumSystems[] = {
    {"MAWSpectrumSTSLong1", &MAWSpectrumSTSLong1, {}, true},
};

constexpr int kSystemFirstDay = 51;

} // namespace

void MAWSpectrumChartIndicatorMainControl(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.MAWSpectrumChartIndicatorOnOff == 0) return;
    SpectrumSeries& s = spectrumSeries(mf);
    std::vector<double>& spectrum = s.chartSpectrum;
    s.chartSpectrumWritten.zero(spectrum, mf.PeriodenCounter);
    MovingAverageWeightedSpectrumCalculation(mf, mf.MAWSpectrumChartIndicatorOnOff, mf.MAWSpectrum1TimeSpan,
                                             mf.MAWSpectrum2TimeSpan, mf.MAWSpectrum3TimeSpan, spectrum, 1,
                                             12, mf.DrawMAWSHistogramOnOff);
}

void MovingAverageWeightedSpectrumCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan1,
                                              double TimeSpan2, double TimeSpan3, std::span<double> Spectrum,
                                              int16_t DrawOnMainScreen, int16_t Colour,
                                              int16_t DrawHistogramOnOff) {
    if (OnOff == 0) return;
    mf.Message(QStringLiteral("Moving Average Weighted Spectrum calculation ..."));
    // Written as a negated conjunction so that a NaN span, which fails every comparison, is
    // refused as well as a negative one.
    if (!(TimeSpan1 >= 0 && TimeSpan2 >= 0 && TimeSpan3 >= 0)) {
        refuse(mf, QStringLiteral("MAW spectrum time spans must not be negative"));
        return;
    }
    SpectrumSeries& s = spectrumSeries(mf);
    // The last day written is bounded by both the period count and the output span, so a short
    // Spectrum is never written past its end.
    const int n = std::min(lastDay(mf.PeriodenCounter), static_cast<int>(Spectrum.size()) - 1);
    // A failed average (a span that rounds to 0) adds 0 on every day the spectrum reads, never
    // what an earlier calculation left in its buffer.
    for (auto [span, average] : {std::pair{TimeSpan1, &s.a1}, {TimeSpan2, &s.a2}, {TimeSpan3, &s.a3}})
        if (!freshWeightedAverage(mf, span, *average, mf.CloseK))
            std::fill(average->begin(), average->begin() + std::max(n, 0) + 1, 0.0);
    // Only the third span sets where the spectrum starts. With t3 = 8, the spectrum and the
    // distance are written from day 9, and the spectrum's days up to 8 keep what they held.
    const int t3 = spanDays(TimeSpan3);
    // Clears at least days 0 to 2 even when n is below 2. The scale markers go into d's first
    // days, and the rest of d must not carry an older run's values.
    std::fill(s.d.begin(), s.d.begin() + std::max(n, 2) + 1, 0.0);
    for (int x = t3 + 1; x <= n; ++x)
        Spectrum[static_cast<size_t>(x)] = (s.a1[x] + s.a2[x] + s.a3[x]) / 3;
    for (int x = t3 + 1; x <= n; ++x)
        s.d[static_cast<size_t>(x)] = mf.CloseK[x] - Spectrum[static_cast<size_t>(x)];
    setSymmetricMarkers(mf, s.d, t3, n);
    if (DrawHistogramOnOff == 1) paintBarsFromZero(mf, mf.ScreenIndicator2, s.d, 1, n, t3, n, 11);
    if (DrawOnMainScreen == 1) paintOnCloses(mf, Spectrum, 1, n, t3 + 2, n, Colour);
    mf.Message(QStringLiteral("Moving Average Weighted Spectrum calculation, completed"));
}

std::span<const double> mawSpectrumDistance(QuintaroAnalysis& mf) {
    return spectrumSeries(mf).d;
}

const std::span<const MAWSpectrumTradingSystem> mawSpectrumTradingSystems = kMAWSpectrumSystems;

void MAWSpectrumSTSLong1(QuintaroAnalysis& mf, const QString& SystemName,
                         const MAWSpectrumSystemParameters&) {
    runTradingSystemVariant(mf, SystemName, [&] {
        SpectrumSeries& s = spectrumSeries(mf);
        std::vector<double>& spectrum = s.systemSpectrum;
        s.systemSpectrumWritten.zero(spectrum, mf.PeriodenCounter);
        // Spans 2, 3 and 8 with every drawing switch 0. This rewrites the shared a1 to a3 and d,
        // so after a system run the distance read through mawSpectrumDistance is that of this
        // short spectrum.
        MovingAverageWeightedSpectrumCalculation(mf, 1, 2, 3, 8, spectrum, 0, 0, 0);
        // w is the 20-day weighted average that the entry test compares the close with.
        freshWeightedAverage(mf, 20, s.w, mf.CloseK);
        const int n = lastDay(mf.PeriodenCounter);
        const std::vector<double>& c = mf.CloseK;
        const auto typical = [&](int bar) { return (mf.HighK[bar] + mf.LowK[bar] + c[bar]) / 3; };
        // Walks days 51 to n. The first rule is the entry test: the typical price above the
        // spectrum and the close above w. The second is the exit test: the typical price at or
        // below the spectrum. A profit stop at 3.5 is added as a further exit.
        walkLongPositions(
            mf, walkDays(kSystemFirstDay, n), {profitStopAbove(3.5)},
            [&](int bar) { return typical(bar) > spectrum[bar] && c[bar] > s.w[bar]; },
            [&](int bar) { return typical(bar) <= spectrum[bar]; });
    });
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry mawSpectrumRow{
    "MAWSpectrumMainControl",
    "weighted moving-average spectrum",
    "families/trend",
    &families::MAWSpectrumChartIndicatorMainControl,
    &mainframe::MainframeVariables::MAWSpectrumChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::mawSpectrumTradingSystems>,
    &mainframe::MainframeVariables::MAWSpectrumStaticTradingSystemOnOff};

} // namespace families
