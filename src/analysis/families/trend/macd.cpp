/*
 * Computes the MACD family and trades crossings of its lines. MACDChartIndicatorMainControl fills
 * MACDArgs from the settings with the exponential average for all three averages. It clears the
 * chart lines outside the days the calculation will write, then calls MACDCalculation.
 * MACDCalculation averages the closes twice into workspace buffers and writes their difference as
 * the MACD line. It then averages that line into the signal line, stores the difference of the two
 * as the histogram, sets its scale markers and paints. MACDLong1TriggerBMACD reruns the same
 * calculation into its own system buffers with the row's average type and writes signals on
 * crossings. All of them share one MacdSeries per analysis object.
 */
#include "analysis/families/trend/macd.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/written_days.h"
#include "analysis/families/trend/trend_chart.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include <algorithm>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;

// The type texts that choose an average routine; averageByType and firstWrittenDay compare a
// MACDArgs type against them exactly, so any other spelling selects no routine.
constexpr const char* kSimple = "MovingAverageSimple";
constexpr const char* kExponential = "ExponetionellerMovingAverage";
constexpr const char* kWeighted = "MovingAverageWeightedCalculation";

// Day-indexed buffers of kSeriesSize days: a1 and a2 hold the two averages, h the histogram, m and
// s the chart's MACD and signal lines. systemM and systemS hold the system runs' lines so those
// runs leave the chart lines alone. Each buffer is paired with the WrittenDays its zeroing calls
// use.
struct MacdSeries {
    std::vector<double> a1 = std::vector<double>(kSeriesSize);
    std::vector<double> a2 = std::vector<double>(kSeriesSize);
    std::vector<double> h = std::vector<double>(kSeriesSize);
    std::vector<double> m = std::vector<double>(kSeriesSize);
    std::vector<double> s = std::vector<double>(kSeriesSize);
    std::vector<double> systemM = std::vector<double>(kSeriesSize);
    std::vector<double> systemS = std::vector<double>(kSeriesSize);
    WrittenDays a1Written, a2Written, hWritten, mWritten, sWritten, systemMWritten, systemSWritten;
};
// One MacdSeries per analysis object, taken from its workspace, so chart runs and system runs
// write the same a1, a2 and h.
MacdSeries& macdSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<MacdSeries>();
}

// Twelve rows: each of the three average types with plain, inverted, stopped and inverted-stopped
// rules, all run by one procedure and all marked not dispatched.
constexpr MACDTradingSystem kMACDSystems[] = {
    {"MACDLong1TriggerBMACDallEMA", &MACDLong1TriggerBMACD, {.AverageType = kExponential}, false},
    {"MACDLong1TriggerBMACDInvertedallEMA",
     &MACDLong1TriggerBMACD,
     {.AverageType = kExponential, .Inverted = true},
     false},
    {"MACDLong1TriggerBMACDPSp1SLm1allEMA",
     &MACDLong1TriggerBMACD,
     {.AverageType = kExponential, .Stops = true},
     false},
    {"MACDLong1TriggerBMACDPSp1SLm1InvertedallEMA",
     &MACDLong1TriggerBMACD,
     {.AverageType = kExponential, .Inverted = true, .Stops = true},
     false},
    {"MACDLong1TriggerBMACDallSMA", &MACDLong1TriggerBMACD, {.AverageType = kSimple}, false},
    {"MACDLong1TriggerBMACDInvertedallSMA",
     &MACDLong1TriggerBMACD,
     {.AverageType = kSimple, .Inverted = true},
     false},
    {"MACDLong1TriggerBMACDPSp1SLm1allSMA",
     &MACDLong1TriggerBMACD,
     {.AverageType = kSimple, .Stops = true},
     false},
    {"MACDLong1TriggerBMACDPSp1SLm1InvertedallSMA",
     &MACDLong1TriggerBMACD,
     {.AverageType = kSimple, .Inverted = true, .Stops = true},
     false},
    {"MACDLong1TriggerBMACDallMAW", &MACDLong1TriggerBMACD, {.AverageType = kWeighted}, false},
    {"MACDLong1TriggerBMACDInvertedallMAW",
     &MACDLong1TriggerBMACD,
     {.AverageType = kWeighted, .Inverted = true},
     false},
    {"MACDLong1TriggerBMACDPSp1SLm1allMAW",
     &MACDLong1TriggerBMACD,
     {.AverageType = kWeighted, .Stops = true},
     false},
    {"MACDLong1TriggerBMACDPSp1SLm1InvertedallMAW",
     &MACDLong1TriggerBMACD,
     {.AverageType = kWeighted, .Inverted = true, .Stops = true},
     false},
};

// The average the type text names, of `in` over `span` into `out`; nothing for another text.
void averageByType(QuintaroAnalysis& mf, const QString& type, double span, std::span<const double> in,
                   std::span<double> out) {
    // The three tests are independent and at most one matches; each routine is called with its own
    // argument order, and a type that matches none leaves `out` as it was.
    if (type == QLatin1String(kSimple)) mf.MovingAverageSimple(span, mf.PeriodenCounter, out, in, 1);
    if (type == QLatin1String(kExponential)) mf.ExponetionellerMovingAverage(1, in, span, out);
    if (type == QLatin1String(kWeighted))
        mf.MovingAverageWeightedCalculation(span, out, in, 0, mf.ScreenMain);
}

// The first day the average of that type writes (every day from it to the last is written); past
// the last day for a type that writes nothing. The simple average erases its series whole itself.
int firstWrittenDay(const QString& type, double span, int last) {
    // Matches the days averageByType writes, so zeroOutside keeps them. An unknown type returns
    // last + 1; with last 100 that gives 101, no day counts as written and the whole series is
    // zeroed.
    if (type == QLatin1String(kSimple)) return 0;
    if (type == QLatin1String(kExponential)) return 1;
    if (type == QLatin1String(kWeighted)) return spanDays(span);
    return last + 1;
}

} // namespace

void MACDChartIndicatorMainControl(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.MACDChartIndicatorOnOff == 0) return;
    // The chart lines live in the workspace's m and s; MACDLine and SignalLine below point into
    // them.
    MacdSeries& s = macdSeries(mf);
    MACDArgs a;
    a.OnOff = mf.MACDChartIndicatorOnOff;
    a.RunLabel = QStringLiteral("SlowEMA");
    a.FirstTimeSpan = mf.MACDMA1TimeSpan;
    a.SecondTimeSpan = mf.MACDMA2TimeSpan;
    a.SignalTimeSpan = mf.MACDMATriggerTimeSpan;
    static const QString exponential = QString::fromLatin1(kExponential); // made once, not at every run
    a.FirstType = a.SecondType = a.SignalType = exponential;
    a.DrawSignalLineOnOff = mf.DrawMACDLaggerOnOff;
    a.DrawMACDLineOnOff = mf.DrawMACDTriggerOnOff;
    a.DrawHistogramOnOff = mf.DrawMACDHistogramOnOff;
    a.MACDLine = s.m;
    a.SignalLine = s.s;
    // The calculation writes the MACD line from the first span on and its exponential average from
    // day 1 on, up to the last day; with spans it refuses, it writes neither.
    const int n = lastDay(mf.PeriodenCounter);
    const bool usable = a.FirstTimeSpan >= 1 && a.SecondTimeSpan >= 1 && a.SignalTimeSpan >= 1;
    // With a refused span the first written day becomes n + 1, so every day 0..n of the previous
    // run's line is erased, not kept.
    s.mWritten.zeroOutside(s.m, mf.PeriodenCounter, usable ? spanDays(a.FirstTimeSpan) : n + 1, n);
    s.sWritten.zeroOutside(s.s, mf.PeriodenCounter, usable ? 1 : n + 1, n);
    // Called after the zeroing, so the days it writes overwrite the cleared range and every other
    // day reads 0.
    MACDCalculation(mf, a);
}

void MACDCalculation(QuintaroAnalysis& mf, const MACDArgs& a) {
    if (a.OnOff == 0) return;
    // Reported before the span test, so a refused run still shows its start message.
    mf.Message(keptText(mf, u"Moving Average Convergence Divergence calculation ... (", a.RunLabel, u")"));
    if (!(a.FirstTimeSpan >= 1 && a.SecondTimeSpan >= 1 && a.SignalTimeSpan >= 1)) {
        refuse(mf, QStringLiteral("MACD time spans must be at least 1"));
        return;
    }
    MacdSeries& s = macdSeries(mf);
    const int last = lastDay(mf.PeriodenCounter);
    // Clipped to both output spans as well as the last day. With 500 days but a MACD buffer of
    // 300, n is 299 and no write goes past either buffer.
    const int n =
        std::min({last, static_cast<int>(a.MACDLine.size()) - 1, static_cast<int>(a.SignalLine.size()) - 1});
    const int first = spanDays(a.FirstTimeSpan);
    // The histogram starts where the signal average of the MACD line begins. The cap at
    // kSeriesSize makes the loop below run no days rather than index past h.
    const int histogramFrom = std::min(first + spanDays(a.SignalTimeSpan), kSeriesSize);
    // Each series is zeroed only outside the days written below.
    s.a1Written.zeroOutside(s.a1, mf.PeriodenCounter, firstWrittenDay(a.FirstType, a.FirstTimeSpan, last),
                            last);
    // a1 and a2 are zeroed up to the last day, h only up to the clipped n, since h is written no
    // further.
    s.a2Written.zeroOutside(s.a2, mf.PeriodenCounter, firstWrittenDay(a.SecondType, a.SecondTimeSpan, last),
                            last);
    s.hWritten.zeroOutside(s.h, mf.PeriodenCounter, histogramFrom, n);
    averageByType(mf, a.FirstType, a.FirstTimeSpan, mf.CloseK, s.a1);
    averageByType(mf, a.SecondType, a.SecondTimeSpan, mf.CloseK, s.a2);
    // Second average minus first, from the first span's day on. For a2 = 101.5 and a1 = 100 the
    // line reads 1.5; days before `first` keep what the caller had there.
    for (int x = first; x <= n; ++x)
        a.MACDLine[static_cast<size_t>(x)] = s.a2[x] - s.a1[x];
    // The signal average reads the whole MACD line, including the caller's days below `first`.
    averageByType(mf, a.SignalType, a.SignalTimeSpan, a.MACDLine, a.SignalLine);
    for (int x = histogramFrom; x <= n; ++x)
        s.h[static_cast<size_t>(x)] =
            a.MACDLine[static_cast<size_t>(x)] - a.SignalLine[static_cast<size_t>(x)];
    // Days 1 and 2 receive the symmetric scale markers, so macdHistogram's first two days are not
    // histogram values.
    setSymmetricMarkers(mf, s.h, histogramFrom, n);
    if (a.DrawHistogramOnOff == 1)
        paintBarsFromZero(mf, mf.ScreenIndicator2, s.h, 1, n, histogramFrom, n, 11);
    // Painted whatever the draw switches say, so system runs, which leave them at 0, still paint
    // it.
    paintLevel(mf, mf.ScreenIndicator, a.MACDLine, 1, n, 0, 1, n, 8);
    if (a.DrawSignalLineOnOff == 1)
        paintPolyline(mf, mf.ScreenIndicator, a.MACDLine, 0, 0, histogramFrom, n, a.SignalLine, histogramFrom,
                      n, 11);
    if (a.DrawMACDLineOnOff == 1)
        paintPolyline(mf, mf.ScreenIndicator, a.MACDLine, 0, 0, histogramFrom, n, a.MACDLine, histogramFrom,
                      n, 12);
    mf.Message(QStringLiteral("Moving Average Convergence Divergence calculation, completed"));
}

// Returns the workspace histogram, which chart runs and system runs both rewrite, so it holds
// whichever calculation ran last.
std::span<const double> macdHistogram(QuintaroAnalysis& mf) {
    return macdSeries(mf).h;
}

const std::span<const MACDTradingSystem> macdTradingSystems = kMACDSystems;

void MACDLong1TriggerBMACD(QuintaroAnalysis& mf, const QString& SystemName, const MACDSystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        MacdSeries& s = macdSeries(mf);
        std::vector<double>& m = s.systemM;
        std::vector<double>& sig = s.systemS;
        // Both system lines are zeroed whole before the calculation, so no day keeps a previous
        // row's values.
        s.systemMWritten.zero(m, mf.PeriodenCounter);
        s.systemSWritten.zero(sig, mf.PeriodenCounter);
        MACDArgs a;
        // OnOff is forced to 1 so the calculation runs even when the chart indicator is off; the
        // draw switches keep their default 0.
        a.OnOff = 1;
        a.RunLabel = QStringLiteral("SlowEMA");
        a.FirstTimeSpan = mf.MACDMA1TimeSpan;
        a.SecondTimeSpan = mf.MACDMA2TimeSpan;
        a.SignalTimeSpan = mf.MACDMATriggerTimeSpan;
        // Every average of this run takes the row's type.
        a.FirstType = a.SecondType = a.SignalType = QLatin1String(p.AverageType);
        a.MACDLine = m;
        a.SignalLine = sig;
        MACDCalculation(mf, a);
        // Only the second span is tested here; with it below 1 the calculation refused and no
        // signal is written.
        if (!(a.SecondTimeSpan >= 1)) return;
        const int n = lastDay(mf.PeriodenCounter);
        const std::vector<double>& c = mf.CloseK;
        // Up: M reaches S from below (a touch counts); down: M falls under S.
        const auto up = [&](int x) { return m[x] >= sig[x] && m[x - 1] < sig[x - 1]; };
        const auto down = [&](int x) { return m[x] < sig[x] && m[x - 1] >= sig[x - 1]; };
        // The inverted rule: entry when the MACD line falls to or below the signal line from
        // above, exit when it rises above it.
        const auto upInverted = [&](int x) { return m[x] <= sig[x] && m[x - 1] > sig[x - 1]; };
        const auto downInverted = [&](int x) { return m[x] > sig[x] && m[x - 1] <= sig[x - 1]; };
        int16_t flag = 0;
        double entryClose = 0;
        // Starts one day after the second span, so every crossing test reads day x - 1 inside the
        // written days.
        for (int x = spanDays(a.SecondTimeSpan) + 1; x <= n; ++x) {
            const bool entry = p.Inverted ? upInverted(x) : up(x);
            const bool exit = p.Inverted ? downInverted(x) : down(x);
            // Without stops there is no position flag: every entry and exit crossing writes its
            // signal.
            if (!p.Stops) {
                if (entry) writeSignal(mf, kOpenLongBuySignal, x);
                if (exit) writeSignal(mf, kCloseLongSellSignal, x);
                continue;
            }
            // Entry and exit crossings on one day are exclusive, so a position is never opened and
            // closed by crossings on the same day.
            if (flag == 0 && entry) {
                writeSignal(mf, kOpenLongBuySignal, x);
                flag = -1;
                entryClose = c[x];
            }
            if (flag == -1 && exit) {
                writeSignal(mf, kCloseLongSellSignal, x);
                flag = 0;
            }
            // Both checks run each day after the crossings, with 1 % profit and -1 % loss
            // thresholds against entryClose, and receive flag so they can close the position.
            closeProfitStop(mf, 1, 1, flag, entryClose, x);
            closeStopLoss(mf, 1, -1, flag, entryClose, x);
        }
    });
}

} // namespace families

namespace families {

// Switches of the family's settings besides the row's own two. Its systems switch, which nothing reads: the
// run trades none of its systems.
constexpr mainframe::FurtherSwitch macdFurtherSwitches[] = {
    {&mainframe::MainframeVariables::MACDStaticTradingSystemOnOff, mainframe::SwitchPart::Systems},
};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry macdRow{"MACDMainControl",
                                                      "MACD family",
                                                      "families/trend",
                                                      &families::MACDChartIndicatorMainControl,
                                                      &mainframe::MainframeVariables::MACDChartIndicatorOnOff,
                                                      nullptr,
                                                      nullptr,
                                                      macdFurtherSwitches};

} // namespace families
