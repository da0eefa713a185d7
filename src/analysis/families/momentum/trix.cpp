#include "analysis/families/momentum/trix.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include <cmath>
#include <cstdint>
#include <vector>

namespace families {

namespace {

struct TrixSeries {
    std::vector<double> e1 = std::vector<double>(kSeriesSize);
    std::vector<double> e2 = std::vector<double>(kSeriesSize);
    std::vector<double> e3 = std::vector<double>(kSeriesSize);
    std::vector<double> histogram = std::vector<double>(kSeriesSize);
    std::vector<double> trix = std::vector<double>(kSeriesSize);
    std::vector<double> trigger = std::vector<double>(kSeriesSize);
    // The own lines and histogram by the prices and spans they were made of, made once per pass:
    // the chart and the systems of the same spans take them.
    struct LinesKey {
        const double* prices = nullptr;
        size_t days = 0;
        double span = 0, triggerSpan = 0;
        bool operator==(const LinesKey&) const = default;
    };
    PassShared<LinesKey> held;
    bool heldWithHistogram = false; // whether the held lines' histogram was made with them
};
TrixSeries& trixSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<TrixSeries>();
}

using Entry = TrixSystemParameters::Entry;
constexpr TrixTradingSystem kTrixSystems[] = {
    {"TrixSTSLong2cTrxBTrgcTrxSTrgcTrxFTS9cTrgFTS5cPSp3SLm1",
     &TrixCrossingSystem,
     {.TimeSpan = 9, .TriggerTimeSpan = 5, .firstDay = 15, .profitStop = 3, .stopLoss = -1},
     true},
    {"TrixSTSLong2cTrxBTrgcTrxSTrgcTrxFTS9cTrgFTS5cPSp3SLm1Inverted",
     &TrixCrossingSystem,
     {.TimeSpan = 9,
      .TriggerTimeSpan = 5,
      .firstDay = 15,
      .entry = Entry::MirroredDownCross,
      .mirroredExit = true,
      .profitStop = 3,
      .stopLoss = -1},
     true},
    {"TrixSTSLong3cTrxBTrgcTrxB0cTrxSTrgcTrxFTS5cTrgFTS5",
     &TrixCrossingSystem,
     {.entry = Entry::UpCrossAtOrAboveZero},
     true},
    // Run by nothing; they have no name of their own, so the rows carry their procedures' names.
    {"TrixLong1System", &TrixCrossingSystem, {}, false},
    {"TrixLong1InvertedSystem",
     &TrixCrossingSystem,
     {.entry = Entry::MirroredDownCross, .mirroredExit = true, .stopLoss = -2.5},
     false},
    {"TrixLong3InvertedSystem",
     &TrixCrossingSystem,
     {.entry = Entry::MirroredDownCrossAtOrAboveZero, .mirroredExit = true},
     false},
};

} // namespace

namespace {

// The texts of an exponential average made earlier in the pass.
void exponentialAverageTexts(QuintaroAnalysis& mf) {
    mf.Message("Exponetioneller Moving Average calculation ...");
    mf.Message("Exponetioneller Moving Average calculation, completed");
}

// The three averages of the prices, the line and the trigger's average of it over days 1 to n, each
// day of each with the operations series::exponentialMovingAverage and the line's loop give it, in
// one walk over the days: each average waits on its own day before only, so the four chains of days
// run side by side instead of one after another. Day 0 of each average is what it holds; the line
// and the trigger are zero on days 0 to n before.
void linesInOneWalk(const double* price, double TimeSpan, double TriggerTimeSpan, int n, double* e1,
                    double* e2, double* e3, double* trix, double* trigger) {
    const double alpha = 2 / (TimeSpan + 1);
    const double triggerAlpha = 2 / (TriggerTimeSpan + 1);
    const int k = series::exponentialStartDays(TimeSpan, n);
    const int triggerK = series::exponentialStartDays(TriggerTimeSpan, n);
    // Each average's day 1, the start of its days 1 to k and of the next average's.
    const double start1 = price[1];
    double start2 = 0, start3 = 0;
    const double triggerStart = trix[1]; // the line starts on day 2
    double before1 = e1[0], before2 = e2[0], before3 = e3[0], triggerBefore = trigger[0];
    for (int x = 1; x <= n; ++x) {
        const bool starts = x <= k;
        const double v1 =
            starts ? start1 + (price[x] - start1) * alpha : before1 + (price[x] - before1) * alpha;
        if (x == 1) start2 = v1;
        const double v2 = starts ? start2 + (v1 - start2) * alpha : before2 + (v1 - before2) * alpha;
        if (x == 1) start3 = v2;
        const double v3 = starts ? start3 + (v2 - start3) * alpha : before3 + (v2 - before3) * alpha;
        if (x >= 2 && v3 != 0) trix[x] = (v3 - before3) / v3 * 100;
        const double t = trix[x];
        const double vt = x <= triggerK ? triggerStart + (t - triggerStart) * triggerAlpha
                                        : triggerBefore + (t - triggerBefore) * triggerAlpha;
        e1[x] = v1;
        e2[x] = v2;
        e3[x] = v3;
        trigger[x] = vt;
        before1 = v1;
        before2 = v2;
        before3 = v3;
        triggerBefore = vt;
    }
}

// The three averages, the two lines and (with `histogram`) the histogram with its scale marks.
void makeLines(QuintaroAnalysis& mf, TrixSeries& s, std::span<const double> Price, double TimeSpan,
               double TriggerTimeSpan, std::span<double> Trix, std::span<double> Trigger, int n, double S,
               bool histogram) {
    // The three averages write every day from 1 to n whenever the prices reach that far, and day 0
    // is never written: only shorter prices leave days the averages must find zeroed.
    if (Price.size() <= size_t(std::max(n, 0)))
        for (std::vector<double>* e : {&s.e1, &s.e2, &s.e3})
            clearDays(*e, n);
    // Every average runs to day n (the last index of PeriodenCounter, inside the prices, the line
    // and the trigger) from a span with a smoothing factor, and the prices, the line and the trigger
    // are arrays of their own: they are made in one walk.
    const auto apart = [](std::span<const double> a, std::span<const double> b) {
        const auto at = [](const double* p) { return reinterpret_cast<std::uintptr_t>(p); };
        return at(a.data() + a.size()) <= at(b.data()) || at(b.data() + b.size()) <= at(a.data());
    };
    const bool oneWalk = n >= 1 && std::floor(mf.PeriodenCounter) == n && Price.size() > size_t(n) &&
                         TimeSpan >= 0 && TriggerTimeSpan >= 0 && apart(Price, Trix) &&
                         apart(Price, Trigger) && apart(Trix, Trigger);
    if (oneWalk) {
        clearDays(Trix, n);
        clearDays(Trigger, n);
        linesInOneWalk(Price.data(), TimeSpan, TriggerTimeSpan, n, s.e1.data(), s.e2.data(), s.e3.data(),
                       Trix.data(), Trigger.data());
        for (int k = 0; k < 4; ++k)
            exponentialAverageTexts(mf);
    } else {
        mf.ExponetionellerMovingAverage(1, Price, TimeSpan, s.e1);
        mf.ExponetionellerMovingAverage(1, s.e1, TimeSpan, s.e2);
        mf.ExponetionellerMovingAverage(1, s.e2, TimeSpan, s.e3);
        clearDays(Trix, n);
        clearDays(Trigger, n);
        for (int x = 2; x <= n; ++x) {
            const double e3 = s.e3[size_t(x)];
            if (e3 != 0) Trix[size_t(x)] = (e3 - s.e3[size_t(x - 1)]) / e3 * 100;
        }
        mf.ExponetionellerMovingAverage(1, Trix, TriggerTimeSpan, Trigger);
    }
    if (!histogram) return;
    const int first = std::max(spanDays(S), 1);
    std::vector<double>& h = s.histogram;
    clearDays(h, std::max(n, 2));
    for (int x = first; x <= n; ++x)
        h[size_t(x)] = Trix[size_t(x)] - Trigger[size_t(x)];
    // Days 1 and 2 pin the histogram's automatic scale to -M..M around the zero line.
    setSymmetricMarkers(mf, h, S, mf.PeriodenCounter);
}

// TrixCalculation; with `own` the lines are the family's own, taken when made earlier in the pass
// from the same prices with the same spans. Without `histogram` (undrawn: the systems, whose rules
// read only the lines) the histogram is neither made nor taken.
void trixCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<const double> Price, double TimeSpan,
                     double TriggerTimeSpan, std::span<double> Trix, std::span<double> Trigger,
                     int16_t DrawTrixOnOff, int16_t DrawTriggerOnOff, int16_t DrawHistogramOnOff, bool own,
                     bool histogram = true) {
    if (OnOff == 0) return;
    const QString calculation = QStringLiteral("Trix calculation");
    mf.Message("Trix calculation ...");
    // The lines are drawn from day 3 x span + 1 joined to the day before; spans below 0 have no
    // such day (and -1 no smoothing factor).
    if (!usableChartSpan(mf, calculation, "TrixTimeSpan", TimeSpan, 0) ||
        !usableChartSpan(mf, calculation, "TrixTriggerTimeSpan", TriggerTimeSpan, 0))
        return;
    const int n = std::min({lastDay(mf.PeriodenCounter), static_cast<int>(Trix.size()) - 1,
                            static_cast<int>(Trigger.size()) - 1});
    TrixSeries& s = trixSeries(mf);
    const double S = 3 * TimeSpan + TriggerTimeSpan;
    const TrixSeries::LinesKey key{Price.data(), Price.size(), TimeSpan, TriggerTimeSpan};
    if (own && s.held.holds(mf, key) && (s.heldWithHistogram || !histogram)) {
        for (int k = 0; k < 4; ++k)
            exponentialAverageTexts(mf);
    } else {
        s.held.forget(); // the histogram is the family's own whatever the lines
        makeLines(mf, s, Price, TimeSpan, TriggerTimeSpan, Trix, Trigger, n, S, histogram);
        if (own) {
            s.held.made(mf, key);
            s.heldWithHistogram = histogram;
        }
    }
    std::vector<double>& h = s.histogram;

    const double pc = mf.PeriodenCounter;
    if (DrawTrixOnOff == 1 || DrawTriggerOnOff == 1)
        paintLevelLine(mf, mf.ScreenIndicator, {Trix, 1, pc}, 0, 15);
    const LineScale lineScale{Trix, 1, pc, mf.TOPedgeFREEspace, mf.LOWedgeFREEspace};
    if (DrawTriggerOnOff == 1) paintConnectedLine(mf, mf.ScreenIndicator, lineScale, Trigger, S + 1, pc, 14);
    if (DrawTrixOnOff == 1)
        paintConnectedLine(mf, mf.ScreenIndicator, lineScale, Trix, 3 * TimeSpan + 1, pc, 11);
    if (DrawHistogramOnOff == 1) paintHistogram(mf, mf.ScreenIndicator2, {h, 1, pc}, h, S, pc, 11);
    mf.Message("Trix calculation, completed");
}

} // namespace

void TrixChartIndicator(QuintaroAnalysis& mf) {
    TrixSeries& s = trixSeries(mf);
    trixCalculation(mf, mf.TrixChartIndicatorOnOff, mf.CloseK, mf.TrixTimeSpan, mf.TrixTriggerTimeSpan,
                    s.trix, s.trigger, mf.DrawTrixOnOff, mf.DrawTrixTriggerOnOff, mf.DrawTrixHistogramOnOff,
                    true);
}

void TrixCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<const double> Price, double TimeSpan,
                     double TriggerTimeSpan, std::span<double> Trix, std::span<double> Trigger,
                     int16_t DrawTrixOnOff, int16_t DrawTriggerOnOff, int16_t DrawHistogramOnOff) {
    trixCalculation(mf, OnOff, Price, TimeSpan, TriggerTimeSpan, Trix, Trigger, DrawTrixOnOff,
                    DrawTriggerOnOff, DrawHistogramOnOff, false);
}

std::span<const double> trixHistogram(QuintaroAnalysis& mf) {
    return trixSeries(mf).histogram;
}

const std::span<const TrixTradingSystem> trixTradingSystems = kTrixSystems;

void TrixCrossingSystem(QuintaroAnalysis& mf, const QString& SystemName, const TrixSystemParameters& p) {
    evaluation::runTradingSystemVariant(mf, SystemName, [&] {
        TrixSeries& s = trixSeries(mf);
        trixCalculation(mf, 1, mf.CloseK, p.TimeSpan, p.TriggerTimeSpan, s.trix, s.trigger, 0, 0, 0, true,
                        false);
        const std::vector<double>& t = s.trix;
        const std::vector<double>& g = s.trigger;
        const auto upCross = [&](int x) {
            return t[size_t(x - 1)] < g[size_t(x - 1)] && t[size_t(x)] >= g[size_t(x)];
        };
        const auto downCross = [&](int x) {
            return t[size_t(x - 1)] >= g[size_t(x - 1)] && t[size_t(x)] < g[size_t(x)];
        };
        const auto mirroredDown = [&](int x) {
            return t[size_t(x - 1)] > g[size_t(x - 1)] && t[size_t(x)] <= g[size_t(x)];
        };
        const auto mirroredUp = [&](int x) {
            return t[size_t(x - 1)] <= g[size_t(x - 1)] && t[size_t(x)] > g[size_t(x)];
        };
        const auto entry = [&](int x) {
            switch (p.entry) {
            case Entry::UpCross:
                return upCross(x);
            case Entry::UpCrossAtOrAboveZero:
                return upCross(x) && t[size_t(x)] >= 0;
            case Entry::MirroredDownCross:
                return mirroredDown(x);
            case Entry::MirroredDownCrossAtOrAboveZero:
                return mirroredDown(x) && t[size_t(x)] >= 0;
            }
            return false;
        };
        const auto exit = [&](int x) { return p.mirroredExit ? mirroredUp(x) : downCross(x); };
        LongStops stops{};
        size_t k = 0;
        if (p.profitStop != 0) stops[k++] = profitStopAbove(p.profitStop);
        if (p.stopLoss != 0) stops[k++] = stopLossBelow(p.stopLoss);
        walkLongPositions(mf, walkDays(p.firstDay, lastDay(mf.PeriodenCounter)), stops, entry, exit);
    });
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry trixRow{
    "TrixMainControl",
    "Trix family",
    "families/momentum",
    &families::TrixChartIndicator,
    &mainframe::MainframeVariables::TrixChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::trixTradingSystems>,
    &mainframe::MainframeVariables::TrixSTSOnOff};

} // namespace families
