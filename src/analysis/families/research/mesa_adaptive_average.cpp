#include "analysis/families/research/mesa_adaptive_average.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/research/cycle_phase.h"
#include "analysis/families/research/dominant_cycle.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/signal_writer.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;

constexpr KnownSignal kOpen = kOpenLongBuySignal;
constexpr KnownSignal kClose = kCloseLongSellSignal;

// The one procedure of the table's rows: the calculation with the row's limits, then the walk over
// days 75 to PeriodenCounter.
void crossingSystem(QuintaroAnalysis& mf, const QString& SystemName, const MAMASystemParameters& p);

constexpr MAMATradingSystem kMAMASystems[] = {
    // The analysis run's systems step is empty: none of them is dispatched.
    {"MAMACrossStopsSystem", &crossingSystem, {.FastLimit = 0.5, .SlowLimit = 0.9, .WithStops = true}, false},
    {"MAMACrossStopsSystemInverted",
     &crossingSystem,
     {.FastLimit = 0.5, .SlowLimit = 0.9, .Inverted = true, .WithStops = true},
     false},
    {"MAMACrossSystem", &crossingSystem, {.FastLimit = 0.6, .SlowLimit = 1}, false},
    {"MAMACrossSystemInverted", &crossingSystem, {.FastLimit = 0.6, .SlowLimit = 1, .Inverted = true}, false},
};

// The family's series, made once for the analysis object; each call zeroes the days it works on.
struct MAMASeries {
    std::vector<double> price = std::vector<double>(kSeriesSize);
    std::vector<double> smooth = std::vector<double>(kSeriesSize);
    std::vector<double> detrender = std::vector<double>(kSeriesSize);
    std::vector<double> i1 = std::vector<double>(kSeriesSize);
    std::vector<double> q1 = std::vector<double>(kSeriesSize);
    std::vector<double> period = std::vector<double>(kSeriesSize);
    std::vector<double> phase = std::vector<double>(kSeriesSize);
    std::vector<double> deltaPhase = std::vector<double>(kSeriesSize);
    std::vector<double> alpha = std::vector<double>(kSeriesSize);
    std::vector<double> histogram = std::vector<double>(kSeriesSize);
    // The chart part's MAMA and FAMA, and a system's own.
    std::vector<double> chartMama = std::vector<double>(kSeriesSize);
    std::vector<double> chartFama = std::vector<double>(kSeriesSize);
    std::vector<double> systemMama = std::vector<double>(kSeriesSize);
    std::vector<double> systemFama = std::vector<double>(kSeriesSize);
};
MAMASeries& mAMASeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<MAMASeries>();
}

// The Hilbert step of day x (x >= 6): `today` is s(x), `factor` 0.075 x the previous day's period
// + 0.54.
inline double hilbert(double today, const std::vector<double>& s, size_t x, double factor) {
    return (0.0962 * today + 0.5769 * s[x - 2] - 0.5769 * s[x - 4] - 0.0962 * s[x - 6]) * factor;
}

enum class MamaCrossing { Above, Below, InvertedEntry, InvertedExit };

inline bool crosses(MamaCrossing c, const std::vector<double>& mama, const std::vector<double>& fama,
                    size_t x) {
    switch (c) {
    case MamaCrossing::Above:
        return mama[x] >= fama[x] && mama[x - 1] < fama[x - 1];
    case MamaCrossing::Below:
        return mama[x] < fama[x] && mama[x - 1] >= fama[x - 1];
    case MamaCrossing::InvertedEntry:
        return mama[x] <= fama[x] && mama[x - 1] > fama[x - 1];
    case MamaCrossing::InvertedExit:
        return mama[x] > fama[x] && mama[x - 1] <= fama[x - 1];
    }
    return false;
}

void crossingSystem(QuintaroAnalysis& mf, const QString& SystemName, const MAMASystemParameters& p) {
    const MamaCrossing entry = p.Inverted ? MamaCrossing::InvertedEntry : MamaCrossing::Above;
    const MamaCrossing exit = p.Inverted ? MamaCrossing::InvertedExit : MamaCrossing::Below;
    const bool withStops = p.WithStops;
    runTradingSystemVariant(mf, SystemName, [&] {
        MAMASeries& s = mAMASeries(mf);
        const int n = lastDay(mf.PeriodenCounter);
        clearDays(s.systemMama, n);
        clearDays(s.systemFama, n);
        MovingAverageMAMACalculation(mf, 1, s.systemMama, s.systemFama, p.FastLimit, p.SlowLimit, 0, 0, 0);
        const std::vector<double>& mama = s.systemMama;
        const std::vector<double>& fama = s.systemFama;
        const std::vector<double>& close = mf.CloseK;
        int16_t flag = 0;
        double entryClose = 0;
        for (int x = 75; x <= n; ++x) {
            const size_t d = size_t(x);
            if (!withStops) {
                if (crosses(entry, mama, fama, d)) writeSignal(mf, kOpen, x);
                if (crosses(exit, mama, fama, d)) writeSignal(mf, kClose, x);
                continue;
            }
            if (flag == 0 && crosses(entry, mama, fama, d)) {
                writeSignal(mf, kOpen, x);
                flag = -1;
                entryClose = close[d];
            }
            if (flag == -1 && crosses(exit, mama, fama, d)) {
                writeSignal(mf, kClose, x);
                flag = 0;
            }
            ProfitStopCheck(mf, 1, 2.5, flag, close, entryClose, kClose, x, mf.DrawStaticTradingSignalsOnOff,
                            mf.ScreenMain, mf.LowK);
            StopLossCheck(mf, 1, -1.5, flag, close, entryClose, kClose, x, mf.DrawStaticTradingSignalsOnOff,
                          mf.ScreenMain, mf.LowK);
        }
    });
}

} // namespace

void MAMAChartPart(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.MAMAChartIndicatorOnOff == 0) return;
    MAMASeries& s = mAMASeries(mf);
    const int n = lastDay(mf.PeriodenCounter);
    // The calculation writes days 6 to n of both and reads day 5: only the days before 6 start at 0.
    clearDays(s.chartMama, std::min(n, 5));
    clearDays(s.chartFama, std::min(n, 5));
    MovingAverageMAMACalculation(mf, mf.MAMAChartIndicatorOnOff, s.chartMama, s.chartFama,
                                 mf.MAMATriggerValue, mf.MAMALaggerValue, mf.DrawMAMAFastLimitOnOff,
                                 mf.DrawMAMASlowLimitOnOff, mf.DrawMAMAHistogramOnOff);
}

void MovingAverageMAMACalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> MAMA,
                                  std::span<double> FAMA, double FastLimit, double SlowLimit,
                                  int16_t DrawMAMA, int16_t DrawFAMA, int16_t DrawHistogram) {
    if (OnOff == 0) return;
    mf.Message(QStringLiteral("Moving Average MAMA calculation ..."));
    const int n = std::min(
        {lastDay(mf.PeriodenCounter), static_cast<int>(MAMA.size()) - 1, static_cast<int>(FAMA.size()) - 1});
    MAMASeries& s = mAMASeries(mf);
    // Every day up to n starts at 0. The day loop writes days 6 to n of all but the phase (which a
    // day without an in-phase part keeps) and the histogram (written from day 50), so only the
    // days before them need zeroing.
    const int loopFirst = std::min(6, std::max(n, 2) + 1);
    for (std::vector<double>* v :
         {&s.price, &s.smooth, &s.detrender, &s.i1, &s.q1, &s.period, &s.deltaPhase, &s.alpha})
        clearDays(*v, loopFirst - 1);
    clearDays(s.phase, std::max(n, 2));
    clearDays(s.histogram, std::min(49, std::max(n, 2)));

    std::vector<double>& price = s.price;
    CyclePhaseFrontEnd::medianPrices(mf, n, price.data());

    std::vector<double>& smooth = s.smooth;
    std::vector<double>& detrender = s.detrender;
    std::vector<double>& i1 = s.i1;
    std::vector<double>& q1 = s.q1;
    std::vector<double>& period = s.period;
    std::vector<double>& phase = s.phase;
    std::vector<double>& deltaPhase = s.deltaPhase;
    std::vector<double>& alpha = s.alpha;
    // Every day waits on the day before through its period (a division, an arctangent and two more
    // divisions). What a day hands on to the next stays in registers: read back from the series
    // just written, each value would wait on its store as well.
    const size_t first = 6;
    // The arctangent in degrees as cycles::arctangentDegrees takes it, without a call on the chain.
    const double pi = cycles::piValue();
    const auto degrees = [pi](double ratio) { return std::atan(ratio) * 180 / pi; };
    // The Hilbert parts' products and their smoothing are read by nothing but the next day: they
    // live in registers only, from 0 on the day before the first.
    double previousPeriod = period[first - 1], previousI2 = 0, previousQ2 = 0;
    double previousRe = 0, previousIm = 0, previousPhase = phase[first - 1];
    double previousMama = MAMA[first - 1], previousFama = FAMA[first - 1];
    for (int day = int(first); day <= n; ++day) {
        const size_t x = size_t(day);
        const double k = 0.075 * previousPeriod + 0.54;
        const double sm = (4 * price[x] + 3 * price[x - 1] + 2 * price[x - 2] + price[x - 3]) / 10;
        smooth[x] = sm;
        const double det = hilbert(sm, smooth, x, k);
        detrender[x] = det;
        const double q1x = hilbert(det, detrender, x, k);
        q1[x] = q1x;
        const double i1x = detrender[x - 3];
        i1[x] = i1x;
        const double jIx = hilbert(i1x, i1, x, k);
        const double jQx = hilbert(q1x, q1, x, k);
        const double i2x = 0.2 * (i1x - jQx) + 0.8 * previousI2;
        const double q2x = 0.2 * (q1x + jIx) + 0.8 * previousQ2;
        const double rex = 0.2 * (i2x * previousI2 + q2x * previousQ2) + 0.8 * previousRe;
        const double imx = 0.2 * (i2x * previousQ2 - q2x * previousI2) + 0.8 * previousIm;
        // The limits as selects: which way they go changes from day to day.
        double p = 0;
        if (imx != 0 && rex != 0) p = 360 / degrees(imx / rex);
        const double up = 1.5 * previousPeriod;
        p = p > up ? up : p;
        const double down = 0.67 * previousPeriod;
        p = p < down ? down : p;
        p = p < 6 ? 6 : p;
        p = p > 50 ? 50 : p;
        previousPeriod = 0.2 * p + 0.8 * previousPeriod;
        period[x] = previousPeriod;
        // A day without an in-phase part keeps the phase it holds.
        const double phaseX = i1x != 0 ? degrees(q1x / i1x) : phase[x];
        phase[x] = phaseX;
        const double change = previousPhase - phaseX;
        const double delta = change < 1 ? 1 : change;
        deltaPhase[x] = delta;
        const double a = FastLimit / delta;
        const double alphaX = a < SlowLimit ? SlowLimit : a;
        alpha[x] = alphaX;
        previousMama = alphaX * price[x] + (1 - alphaX) * previousMama;
        previousFama = 0.5 * alphaX * previousMama + (1 - 0.5 * alphaX) * previousFama;
        MAMA[x] = previousMama;
        FAMA[x] = previousFama;
        previousI2 = i2x;
        previousQ2 = q2x;
        previousRe = rex;
        previousIm = imx;
        previousPhase = phaseX;
    }

    std::vector<double>& hist = s.histogram;
    for (int x = 50; x <= n; ++x)
        hist[size_t(x)] = MAMA[size_t(x)] - FAMA[size_t(x)];
    // Days 1 and 2 pin the automatic scale to -M..M with zero in the middle; they are not drawn.
    setSymmetricMarkers(mf, hist, 50, n);

    if (DrawHistogram == 1)
        paintHistogram(mf, mf.ScreenIndicator2, LineScale{hist, 1, double(n), 0, 0}, hist, 50, n, 11);
    const LineScale prices{mf.CloseK, 1, double(n), mf.TOPedgeFREEspace, mf.LOWedgeFREEspace};
    if (DrawMAMA == 1) paintConnectedLine(mf, mf.ScreenMain, prices, MAMA, 25, n, 11);
    if (DrawFAMA == 1) paintConnectedLine(mf, mf.ScreenMain, prices, FAMA, 50, n, 14);
    mf.Message(QStringLiteral("Moving Average MAMA calculation, completed"));
}

MAMAWorkingSeries mamaWorkingSeries(QuintaroAnalysis& mf) {
    const MAMASeries& s = mAMASeries(mf);
    return {s.price, s.period, s.phase, s.deltaPhase, s.alpha, s.histogram};
}

const std::span<const MAMATradingSystem> mamaTradingSystems = kMAMASystems;

void MAMASystemPrototype(QuintaroAnalysis& mf) {
    mf.Message(QStringLiteral("SYSTEM 1 MAMA"));
    // Its two series are never filled: both stay 0, so the scan never finds a crossing.
    const std::span<const double> first = zeroSeries();
    const std::span<const double> second = zeroSeries();
    const int n = lastDay(mf.PeriodenCounter);
    for (int x = 50; x <= n; ++x)
        if (first[size_t(x)] > second[size_t(x)] && !(first[size_t(x) - 1] > second[size_t(x) - 1]))
            mf.EmptyThreeArgumentHook(x, QStringLiteral("MAMA-SYS1-OPENLONG"),
                                      QStringLiteral("MAMA>FAMA GO LONG"));
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry mamaRow{"MAMAMainControl",
                                                      "MESA adaptive moving-average family",
                                                      "families/research",
                                                      &families::MAMAChartPart,
                                                      &mainframe::MainframeVariables::MAMAChartIndicatorOnOff,
                                                      nullptr,
                                                      nullptr};

} // namespace families
