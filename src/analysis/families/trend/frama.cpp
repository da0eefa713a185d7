#include "analysis/families/trend/frama.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/common/written_days.h"
#include "analysis/families/trend/trend_chart.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;

constexpr FramaTradingSystem kFramaSystems[] = {
    {"FRAMASTSLong10816",
     &FRAMALongSystem,
     {.version = "Tovrin",
      .span = 8,
      .constant = -8,
      .firstBar = 16,
      .entry = FramaRule::HighUpThrough,
      .exit = FramaRule::LowDownThrough,
      .profitStopOn = true,
      .profitStop = 3,
      .stopLossOn = true,
      .stopLoss = -1},
     true},
    {"FRAMASTSLong12846",
     &FRAMALongSystem,
     {.version = "Tovrin",
      .span = 8,
      .constant = -4.6,
      .firstBar = 16,
      .entry = FramaRule::HighUpThrough,
      .exit = FramaRule::LowDownThrough,
      .profitStopOn = true,
      .profitStop = 3,
      .stopLossOn = true,
      .stopLoss = -1},
     true},
    // Built and tested, run by nothing.
    {"FRAMAHighLowCrossSteepSystem",
     &FRAMALongSystem,
     {.version = "Tovrin",
      .span = 8,
      .constant = -16,
      .firstBar = 16,
      .entry = FramaRule::HighUpThrough,
      .exit = FramaRule::LowDownThrough,
      .profitStopOn = true,
      .profitStop = 3,
      .stopLossOn = true,
      .stopLoss = -1},
     false},
    {"FRAMARisingSystem",
     &FRAMALongSystem,
     {.version = "Original",
      .span = 0,
      .constantFromSetting = true,
      .firstBar = 0,
      .entry = FramaRule::Rising,
      .profitStopOn = true,
      .profitStop = 1,
      .stopLossOn = true,
      .stopLoss = -1},
     false},
    {"FRAMACloseCrossStopSystem",
     &FRAMALongSystem,
     {.version = "Original",
      .span = 40,
      .constant = -6,
      .firstBar = 0,
      .entry = FramaRule::CloseUpThrough,
      .profitStopOn = true,
      .profitStop = 3,
      .stopLossOn = true,
      .stopLoss = -1},
     false},
    {"FRAMACloseCrossSystem",
     &FRAMALongSystem,
     {.version = "Original",
      .span = 40,
      .constant = -4.6,
      .firstBar = 0,
      .entry = FramaRule::CloseUpThrough,
      .exit = FramaRule::CloseDownThrough},
     false},
};

struct FramaSeries {
    std::vector<double> chart = std::vector<double>(kSeriesSize);
    std::vector<double> system = std::vector<double>(kSeriesSize);
    std::vector<double> median = std::vector<double>(kSeriesSize);
    std::vector<double> upper = std::vector<double>(kSeriesSize);
    std::vector<double> lower = std::vector<double>(kSeriesSize);
    WrittenDays chartWritten, systemWritten, channelWritten;
    // The fractal dimension of each day's window, which depends on the highs and lows, the version
    // and the span but not on the constant: the two systems share it.
    struct DimensionKey {
        bool original = false;
        int span = 0;
        int last = 0;
        bool operator==(const DimensionKey&) const = default;
    };
    std::vector<double> dimension = std::vector<double>(kSeriesSize);
    PassShared<DimensionKey> dimensionShared;
    // What both versions measure alike in each day's window: the range of the recent half over a bar
    // (N1) and the logarithm of the whole window's range over a bar (NaN where that range is not
    // positive). The chart ("Original") and the systems ("Tovrin") of the same span share it.
    struct WindowKey {
        int span = 0;
        int last = 0;
        bool operator==(const WindowKey&) const = default;
    };
    std::vector<double> recentRange = std::vector<double>(kSeriesSize);
    std::vector<double> logWholeRange = std::vector<double>(kSeriesSize);
    PassShared<WindowKey> windowShared;
};
FramaSeries& framaSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<FramaSeries>();
}

// A bar position from the real span: rounded half to even.
inline int bar(double x) {
    const int whole = static_cast<int>(x);
    return whole == x ? whole : static_cast<int>(std::nearbyint(x));
}

bool ruleHolds(FramaRule rule, const QuintaroAnalysis& mf, std::span<const double> F, int t) {
    const std::vector<double>& h = mf.HighK;
    const std::vector<double>& l = mf.LowK;
    const std::vector<double>& c = mf.CloseK;
    switch (rule) {
    case FramaRule::None:
        return false;
    case FramaRule::HighUpThrough:
        return h[t] > F[t] && h[t - 1] <= F[t - 1];
    case FramaRule::LowDownThrough:
        return l[t] < F[t] && l[t - 1] >= F[t - 1];
    case FramaRule::CloseUpThrough:
        return c[t] > F[t] && c[t - 1] <= F[t - 1];
    case FramaRule::CloseDownThrough:
        return c[t] <= F[t] && c[t - 1] > F[t - 1];
    case FramaRule::Rising:
        return F[t] > F[t - 1];
    }
    return false;
}

} // namespace

void FRAMAChartIndicator(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.FRAMAChartIndicatorOnOff == 0) return;
    FramaSeries& s = framaSeries(mf);
    std::vector<double>& f = s.chart;
    s.chartWritten.zero(f, mf.PeriodenCounter);
    FRAMACalculation(mf, mf.FRAMAChartIndicatorOnOff, QStringLiteral("FRAMA Chart Indicator"),
                     mf.FRAMAVersionString, mf.FRAMAChartIndicatorTimeSpan, mf.HighK, mf.LowK,
                     mf.FRAMAConstant, mf.FRAMAChannelSTD, 1, mf.DrawFRAMAChannelOnOff, mf.ScreenMain, f);
}

namespace {

// Days are worked in blocks: within a block each step runs over all its days side by side (no day
// waits on another), and only what truly follows from the day before runs day after day.
constexpr int kBlockDays = 256;

// Highest and lowest of H and L over the bars from - k, k = 0..count - 1, for the days from..from +
// days - 1 of a block, each starting from the block's own start values: a bar counts only when it
// is strictly beyond, as in one loop per day.
void extremes(const double* H, const double* L, int from, int days, int count, double* high, double* low) {
    for (int k = 0; k < count; ++k) {
        const double* h = H + from - k;
        const double* l = L + from - k;
        for (int i = 0; i < days; ++i) {
            high[i] = h[i] > high[i] ? h[i] : high[i];
            low[i] = l[i] < low[i] ? l[i] : low[i];
        }
    }
}

// The fractal dimension of each day's window of `whole` bars (halves of `half` bars) for days
// whole..p; a day whose ranges are not all positive keeps the dimension of the day before (0 before
// the first). The parts both versions measure alike are taken from `recent` and `logWhole` when
// `windowHeld`, else measured and left there.
void dimensions(std::span<const double> H, std::span<const double> L, int whole, int half, bool original,
                int p, std::vector<double>& dimension, std::vector<double>& recent,
                std::vector<double>& logWhole, bool windowHeld) {
    const double N = whole;
    const double h = half;
    const double ln2 = std::log(2.0);
    double D = 0;
    double HH[kBlockDays], LL[kBlockDays], HH1[kBlockDays], LL1[kBlockDays], HH2[kBlockDays], LL2[kBlockDays];
    double sum[kBlockDays];
    unsigned char ranged[kBlockDays];
    for (int from = whole; from <= p; from += kBlockDays) {
        const int days = std::min(kBlockDays, p - from + 1);
        const int older = from - half + 1;
        double* N1 = recent.data() + from;
        double* logN3 = logWhole.data() + from;
        if (!windowHeld) {
            for (int i = 0; i < days; ++i) {
                HH[i] = -999999999;
                LL[i] = 999999999;
                HH1[i] = H[size_t(from + i)];
                LL1[i] = L[size_t(from + i)];
            }
            // The whole window and the recent half.
            extremes(H.data(), L.data(), from, days, whole, HH, LL);
            extremes(H.data(), L.data(), from, days, half, HH1, LL1);
            for (int i = 0; i < days; ++i) {
                N1[i] = (HH1[i] - LL1[i]) / h;
                const double N3 = (HH[i] - LL[i]) / N;
                logN3[i] = N3 > 0 ? std::log(N3) : std::numeric_limits<double>::quiet_NaN();
            }
        }
        for (int i = 0; i < days; ++i) {
            HH2[i] = H[size_t(older + i)];
            LL2[i] = L[size_t(older + i)];
        }
        // The older half: its extremes (Original) or its newest bar.
        if (original) extremes(H.data(), L.data(), older - 1, days, whole - half, HH2, LL2);
        for (int i = 0; i < days; ++i) {
            const double N2 = (HH2[i] - LL2[i]) / h;
            ranged[i] = (N1[i] > 0) & (N2 > 0) & !std::isnan(logN3[i]);
            sum[i] = N1[i] + N2;
        }
        double* out = dimension.data() + from;
        for (int i = 0; i < days; ++i) {
            if (ranged[i]) D = (std::log(sum[i]) - logN3[i]) / ln2;
            out[i] = D;
        }
    }
}

// F(t) = alpha x median(t) + (1 - alpha) x F(t - 1) for days whole..p, alpha from the day's
// dimension: e^((dimension - 1) x constant) within 0.01..1. The alphas of a block are taken first
// (no day waits on another for them), then the averages day after day.
void smoothDays(std::span<double> F, const std::vector<double>& m, const std::vector<double>& dimension,
                double constant, int whole, int p) {
    double alphas[kBlockDays];
    for (int from = whole; from <= p; from += kBlockDays) {
        const int days = std::min(kBlockDays, p - from + 1);
        for (int i = 0; i < days; ++i) {
            // e^x is at least 1 for x >= 0, which the clamp below makes 1 anyway.
            const double x = (dimension[size_t(from + i)] - 1) * constant;
            double alpha = x >= 0 ? 1 : std::exp(x);
            if (alpha < 0.01) alpha = 0.01;
            if (alpha > 1) alpha = 1;
            alphas[i] = alpha;
        }
        for (int i = 0; i < days; ++i) {
            const size_t t = size_t(from + i);
            F[t] = alphas[i] * m[t] + (1 - alphas[i]) * F[t - 1];
        }
    }
}

// The calculation's two status texts under its name: those of a step framed by that name, which a
// FRAMA system's frame shares.
StepFrameTexts::Texts framaTexts(QuintaroAnalysis& mf, const QString& name) {
    return mf.workspace().part<StepFrameTexts>().of(name, mf.workspace().part<KeptTexts>());
}

// The calculation; without `channel` the channel lines, which only the chart reads, are not made
// (the deviation they stand at is still taken, with its report where it cannot be). `original`: the
// version is "Original".
void framaCalculation(QuintaroAnalysis& mf, int16_t OnOff, const QString& Name,
                      const StepFrameTexts::Texts& texts, bool original, double Span,
                      std::span<const double> HighSeries, std::span<const double> LowSeries, double Constant,
                      double ChannelSTD, int16_t DrawAverage, int16_t DrawChannel, PictureBox& Screen,
                      std::span<double> F, bool channel) {
    if (OnOff == 0) return;
    mf.Message(texts.started);
    // Half a window below one bar would measure bars after t and divide by less than a bar.
    if (!(Span >= 2 && Span <= kSeriesSize - 1)) {
        refuse(mf, Name + QStringLiteral(" calculation: the time span must lie from 2 to ") +
                       vb::str(kSeriesSize - 1));
        return;
    }
    const int p = std::min({lastDay(mf.PeriodenCounter), static_cast<int>(F.size()) - 1,
                            static_cast<int>(HighSeries.size()) - 1, static_cast<int>(LowSeries.size()) - 1});
    FramaSeries& s = framaSeries(mf);
    std::vector<double>& m = s.median;
    for (int t = 1; t <= p; ++t)
        m[t] = (HighSeries[t] + LowSeries[t]) / 2;
    const std::vector<double>& H = mf.HighK;
    const std::vector<double>& L = mf.LowK;
    const double N = Span;
    const double h = N / 2;
    const double ln2 = std::log(2.0);
    double D = 0;
    // The day's average from the dimension of its window.
    const auto smoothed = [&](int ti, int before, double dimension) {
        // e^x is at least 1 for x >= 0, which the clamp below makes 1 anyway.
        const double x = (dimension - 1) * Constant;
        double alpha = x >= 0 ? 1 : std::exp(x);
        if (alpha < 0.01) alpha = 0.01;
        if (alpha > 1) alpha = 1;
        F[ti] = alpha * m[ti] + (1 - alpha) * F[before];
    };
    // The same from the three ranges of its window.
    const auto average = [&](int ti, int before, double N1, double N2, double N3) {
        if (N1 > 0 && N2 > 0 && N3 > 0) D = (std::log(N1 + N2) - std::log(N3)) / ln2;
        smoothed(ti, before, D);
    };
    if (N == std::floor(N) && h == std::floor(h)) {
        // Whole halves: every bar of the windows is a whole day, the same bars in the same order.
        // Each day's dimension first (made once per pass for the same windows), then the average.
        const int whole = static_cast<int>(N), half = static_cast<int>(h);
        const FramaSeries::DimensionKey key{original, whole, p};
        std::vector<double>& dimension = s.dimension;
        if (!s.dimensionShared.holds(mf, key)) {
            s.dimensionShared.forget();
            const FramaSeries::WindowKey window{whole, p};
            const bool windowHeld = s.windowShared.holds(mf, window);
            if (!windowHeld) s.windowShared.forget();
            dimensions(H, L, whole, half, original, p, dimension, s.recentRange, s.logWholeRange, windowHeld);
            s.windowShared.made(mf, window);
            s.dimensionShared.made(mf, key);
        }
        smoothDays(F, m, dimension, Constant, whole, p);
    } else {
        for (double t = N; bar(t) <= p && t <= p; t += 1) {
            const int ti = bar(t);
            // The whole window as the extremes search gives them (start values, strictly better only).
            double HH = -999999999, LL = 999999999;
            const int windowEnd = static_cast<int>(std::floor(t));
            for (int b = std::max(bar(t - N + 1), 0); b <= windowEnd; ++b) {
                if (H[b] > HH) HH = H[b];
                if (L[b] < LL) LL = L[b];
            }
            const double N3 = (HH - LL) / N;
            double HH1 = H[ti], LL1 = L[ti];
            for (double k = 0; k <= h - 1; k += 1) {
                const int b = bar(t - k);
                if (H[b] > HH1) HH1 = H[b];
                if (L[b] < LL1) LL1 = L[b];
            }
            const double N1 = (HH1 - LL1) / h;
            const int older = bar(t - h + 1);
            double HH2 = H[older], LL2 = L[older];
            if (original)
                for (double k = h; k <= N - 1; k += 1) {
                    const int b = bar(t - k);
                    if (H[b] > HH2) HH2 = H[b];
                    if (L[b] < LL2) LL2 = L[b];
                }
            const double N2 = (HH2 - LL2) / h;
            average(ti, bar(t - 1), N1, N2, N3);
        }
    }
    double sigma = 0;
    mf.StandartDeviation(2 * N, p, F, mf.CloseK, sigma, 1);
    if (!channel) {
        if (DrawAverage == 1)
            paintPolyline(mf, Screen, mf.CloseK, mf.TOPedgeFREEspace, mf.LOWedgeFREEspace, 1, p, F,
                          bar(2 * N), p, 14);
        mf.Message(texts.completed);
        return;
    }
    s.channelWritten.zero({&s.upper, &s.lower}, mf.PeriodenCounter);
    const int channelFrom = bar(2 * N);
    for (int t = channelFrom; t <= p; ++t) {
        s.upper[t] = F[t] + sigma * ChannelSTD;
        s.lower[t] = F[t] - sigma * ChannelSTD;
    }
    if (DrawChannel == 1) {
        paintPolyline(mf, Screen, mf.CloseK, mf.TOPedgeFREEspace, mf.LOWedgeFREEspace, 1, p, s.upper,
                      channelFrom + 1, p, 14);
        paintPolyline(mf, Screen, mf.CloseK, mf.TOPedgeFREEspace, mf.LOWedgeFREEspace, 1, p, s.lower,
                      channelFrom + 1, p, 14);
    }
    if (DrawAverage == 1)
        paintPolyline(mf, Screen, mf.CloseK, mf.TOPedgeFREEspace, mf.LOWedgeFREEspace, 1, p, F, channelFrom,
                      p, 14);
    mf.Message(texts.completed);
}

} // namespace

void FRAMACalculation(QuintaroAnalysis& mf, int16_t OnOff, const QString& Name, const QString& Version,
                      double Span, std::span<const double> HighSeries, std::span<const double> LowSeries,
                      double Constant, double ChannelSTD, int16_t DrawAverage, int16_t DrawChannel,
                      PictureBox& Screen, std::span<double> F) {
    if (OnOff == 0) return;
    framaCalculation(mf, OnOff, Name, framaTexts(mf, Name), Version == QLatin1String("Original"), Span,
                     HighSeries, LowSeries, Constant, ChannelSTD, DrawAverage, DrawChannel, Screen, F, true);
}

std::span<const double> framaUpperChannel(QuintaroAnalysis& mf) {
    return framaSeries(mf).upper;
}
std::span<const double> framaLowerChannel(QuintaroAnalysis& mf) {
    return framaSeries(mf).lower;
}

const std::span<const FramaTradingSystem> framaTradingSystems = kFramaSystems;

void FRAMALongSystem(QuintaroAnalysis& mf, const QString& SystemName, const FramaSystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        FramaSeries& s = framaSeries(mf);
        std::vector<double>& f = s.system;
        s.systemWritten.zero(f, mf.PeriodenCounter);
        const double span = p.span > 0 ? p.span : mf.FRAMAChartIndicatorTimeSpan;
        const double constant = p.constantFromSetting ? mf.FRAMAConstant : p.constant;
        const StepFrameTexts::Texts texts = framaTexts(mf, SystemName);
        const bool original = QLatin1StringView(p.version) == QLatin1String("Original");
        framaCalculation(mf, 1, SystemName, texts, original, span, mf.HighK, mf.LowK, constant,
                         mf.FRAMAChannelSTD, 0, 0, mf.ScreenMain, f, false);
        const double first = p.firstBar > 0 ? p.firstBar : 2 * mf.FRAMAChartIndicatorTimeSpan;
        const int n = lastDay(mf.PeriodenCounter);
        // A crossing reads the bar before: bar 1 is the earliest the loop can test.
        const int from =
            first >= 1 ? static_cast<int>(std::min(std::nearbyint(first), double(kSeriesSize))) : 1;
        walkLongPositions(
            mf, walkDays(from, n),
            {p.profitStopOn ? profitStopAbove(p.profitStop) : PercentStop{},
             p.stopLossOn ? stopLossBelow(p.stopLoss) : PercentStop{}},
            [&](int t) { return ruleHolds(p.entry, mf, f, t); },
            [&](int t) { return ruleHolds(p.exit, mf, f, t); });
    });
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry framaRow{
    "FRAMAMainControl",
    "fractal adaptive moving-average family",
    "families/trend",
    &families::FRAMAChartIndicator,
    &mainframe::MainframeVariables::FRAMAChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::framaTradingSystems>,
    &mainframe::MainframeVariables::FRAMASTSOnOff};

} // namespace families
