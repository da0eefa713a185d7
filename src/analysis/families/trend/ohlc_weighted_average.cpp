/*
 * Builds a price for each day from its open, high, low and close, using the family's individual
 * weights and divider. It then takes a weighted average of that price and the close's distance
 * from the average. The chart part and the two crossing systems each call OHLCIDBWMACalculation
 * into their own workspace series. A PassShared key of the six settings lets a system reuse series
 * that the chart or the other system already made in the same pass with equal settings. Writing
 * into either set of series first forgets what that set held.
 */
#include "analysis/families/trend/ohlc_weighted_average.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/trend/trend_chart.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include <algorithm>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;

// The settings the series are made with.
struct OhlcKey {
    // Equal only when all six settings match exactly, so any changed weight, divider or span makes
    // the systems recompute.
    double open = 0, high = 0, low = 0, close = 0, divider = 0, span = 0;
    bool operator==(const OhlcKey&) const = default;
};
// W holds the weighted price, A its average and D the close minus A, each indexed by day. written
// records earlier writes so the next calculation zeroes only those days.
struct OhlcSeries {
    std::vector<double> w = std::vector<double>(kSeriesSize);
    std::vector<double> a = std::vector<double>(kSeriesSize);
    std::vector<double> d = std::vector<double>(kSeriesSize);
    OHLCIDBWMAWritten written;
    // Made in the pass open now with these settings: the chart and both systems make the same.
    PassShared<OhlcKey> held;
};
// The chart part's series and the systems' own.
struct OhlcChartSeries : OhlcSeries {};
// Two empty derived types give the chart and the systems separate workspace parts with the same
// layout.
struct OhlcSystemSeries : OhlcSeries {};
OhlcSeries& chartSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<OhlcChartSeries>();
}
OhlcSeries& systemSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<OhlcSystemSeries>();
}

// Declared ahead so the table below can name it.
void crossingSystem(QuintaroAnalysis& mf, const QString& SystemName, const OHLCIDBWMASystemParameters& p);

// Both rows are dispatched; the second swaps the entry and exit crossings.
constexpr OHLCIDBWMATradingSystem kOHLCIDBWMASystems[] = {
    {"OHLCIDBWMASTSLong1", &crossingSystem, {}, true},
    {"OHLCIDBWMASTSLong1Inverted", &crossingSystem, {.Inverted = true}, true},
};

// The close reaches x from below (a touch counts) / falls to it from above.
bool reachesFromBelow(std::span<const double> c, std::span<const double> x, int i) {
    // Example: a close of 9 then 10 against 10 then 10 reaches from below. A close of 10 then 10
    // does not, because the previous day was not under.
    return c[i] >= x[i] && c[i - 1] < x[i - 1];
}
bool fallsFromAbove(std::span<const double> c, std::span<const double> x, int i) {
    return c[i] <= x[i] && c[i - 1] > x[i - 1];
}

// Covers days 1 to PeriodenCounter with the WMA average, drawn on ScreenMain and scaled by the
// closes, with zero as the distance's level. Every weight, the divider and the span come from the
// family settings.
OHLCIDBWMAArgs argsOf(QuintaroAnalysis& mf, int16_t OnOff, int16_t DrawOnOff, OhlcSeries& s) {
    OHLCIDBWMAArgs a;
    a.OnOff = OnOff;
    a.From = 1;
    a.To = mf.PeriodenCounter;
    a.OpenWeight = mf.OHLCIDBWMAOpenWeight;
    a.HighWeight = mf.OHLCIDBWMAHighWeight;
    a.LowWeight = mf.OHLCIDBWMALowWeight;
    a.CloseWeight = mf.OHLCIDBWMACloseWeight;
    a.Divider = mf.OHLCIDBWMAWeightDivider;
    a.TimeSpan = mf.OHLCIDBWMATimeSpan;
    a.AverageType = QStringLiteral("WMA");
    a.W = s.w;
    a.A = s.a;
    a.D = s.d;
    a.Written = &s.written;
    a.DrawOnOff = DrawOnOff;
    a.Screen = &mf.ScreenMain;
    a.ScalePrice = mf.CloseK;
    a.ZeroLevel = 0;
    return a;
}

OhlcKey keyOf(const QuintaroAnalysis& mf) {
    return {mf.OHLCIDBWMAOpenWeight,  mf.OHLCIDBWMAHighWeight,    mf.OHLCIDBWMALowWeight,
            mf.OHLCIDBWMACloseWeight, mf.OHLCIDBWMAWeightDivider, mf.OHLCIDBWMATimeSpan};
}

// The calculation with the settings into `s`, which others in the pass may take when it made all its
// series without a report.
bool ownCalculation(QuintaroAnalysis& mf, int16_t OnOff, int16_t DrawOnOff, OhlcSeries& s) {
    if (!OHLCIDBWMACalculation(mf, argsOf(mf, OnOff, DrawOnOff, s))) return false;
    const OhlcKey key = keyOf(mf);
    // Held only when something was computed over a span of at least one day. With OnOff 0 the
    // calculation returns true having written nothing, so no key is recorded.
    if (OnOff != 0 && spanDays(key.span) >= 1) s.held.made(mf, key);
    return true;
}

void crossingSystem(QuintaroAnalysis& mf, const QString& SystemName, const OHLCIDBWMASystemParameters& p) {
    const bool inverted = p.Inverted;
    runTradingSystemVariant(mf, SystemName, [&] {
        // The series of the chart or of the other system when made in the pass with these settings:
        // the texts of their average only.
        const OhlcKey key = keyOf(mf);
        OhlcSeries* taken = nullptr;
        // The chart's series are tried first, then the systems' own.
        for (OhlcSeries* made : {&chartSeries(mf), &systemSeries(mf)})
            if (!taken && made->held.holds(mf, key)) taken = made;
        if (taken)
            mf.MovingAverageWeightedTexts();
        else if (!ownCalculation(mf, 1, 0, systemSeries(mf)))
            return;
        const OhlcSeries& s = taken ? *taken : systemSeries(mf);
        // Written as a negation so that a NaN span is refused as well.
        if (!(mf.CCITimeSpan >= 0)) {
            refuse(mf, QStringLiteral("CCI time span must not be negative"));
            return;
        }
        const int n = lastDay(mf.PeriodenCounter);
        const std::vector<double>& c = mf.CloseK;
        // The walk starts one day past the CCI time span, not the OHLC span, and runs without
        // stops.
        walkLongPositions(
            mf, walkDays(spanDays(mf.CCITimeSpan) + 1, n), {},
            [&](int i) {
                // The inverted entry also requires the close to be above the average A, not only a
                // fall onto the weighted price W.
                return inverted ? fallsFromAbove(c, s.w, i) && c[i] > s.a[i] : reachesFromBelow(c, s.w, i);
            },
            [&](int i) { return inverted ? reachesFromBelow(c, s.w, i) : fallsFromAbove(c, s.w, i); });
    });
}

} // namespace

void OHLCIDBWMAChartIndicatorMainControl(QuintaroAnalysis& mf) {
    // The chart part always draws when it is switched on.
    ownCalculation(mf, mf.OHLCIDBWMAChartIndicatorOnOff, 1, chartSeries(mf));
}

OHLCIDBWMAArgs ohlcidbwmaSettingsArgs(QuintaroAnalysis& mf, int16_t OnOff, int16_t DrawOnOff) {
    return argsOf(mf, OnOff, DrawOnOff, chartSeries(mf));
}

bool OHLCIDBWMACalculation(QuintaroAnalysis& mf, const OHLCIDBWMAArgs& a) {
    // Switched off counts as success, with every series left untouched.
    if (a.OnOff == 0) return true;
    if (a.Divider == 0) {
        refuse(mf, QStringLiteral("OHLCIDBWMA weight divider must not be 0"));
        return false;
    }
    // Whatever else these series held in the pass, they are written anew.
    for (OhlcSeries* own : {&chartSeries(mf), &systemSeries(mf)})
        if (a.Written == &own->written) own->held.forget();
    const int n = lastDay(mf.PeriodenCounter);
    // Writes stop at the smallest of To and the last indices of W and D.
    const int to =
        std::min({lastDay(a.To), static_cast<int>(a.W.size()) - 1, static_cast<int>(a.D.size()) - 1});
    const int from = std::max(spanDays(a.From), 0);
    // Fresh series: every element the calculation does not write is 0. Series whose earlier writes
    // are known are zeroed over those days only; the writes reach to To or PeriodenCounter.
    if (a.Written) {
        // Takes the later of To and PeriodenCounter, so zeroing covers every day earlier writes
        // could have reached.
        const double writtenTo = a.To > mf.PeriodenCounter ? a.To : mf.PeriodenCounter;
        a.Written->W.zero(a.W, writtenTo);
        a.Written->A.zero(a.A, writtenTo);
        a.Written->D.zero(a.D, writtenTo);
    } else {
        std::fill(a.W.begin(), a.W.end(), 0.0);
        std::fill(a.A.begin(), a.A.end(), 0.0);
        std::fill(a.D.begin(), a.D.end(), 0.0);
    }
    // Example: open 10, high 12, low 8 and close 11 with weights 1, 1, 1, 2 and divider 5 give (10
    // + 12 + 8 + 22) / 5 = 10.4.
    for (int i = from; i <= to; ++i)
        a.W[static_cast<size_t>(i)] = (mf.OpenK[i] * a.OpenWeight + mf.HighK[i] * a.HighWeight +
                                       mf.LowK[i] * a.LowWeight + mf.CloseK[i] * a.CloseWeight) /
                                      a.Divider;
    const int s = spanDays(a.TimeSpan);
    // Any type other than SMA or WMA leaves A zeroed, so D becomes the close itself.
    if (a.AverageType == QLatin1String("SMA"))
        mf.MovingAverageSimple(a.TimeSpan, a.To, a.A, a.W, 1);
    else if (a.AverageType == QLatin1String("WMA"))
        mf.MovingAverageWeightedCalculation(a.TimeSpan, a.A, a.W, 0, mf.ScreenMain);
    // D starts at the span in whole days and never below day 0.
    for (int i = std::max(s, 0); i <= to; ++i)
        a.D[static_cast<size_t>(i)] = mf.CloseK[i] - a.A[static_cast<size_t>(i)];
    // Only a draw switch of exactly 1 draws; the series are complete either way.
    if (a.DrawOnOff != 1) return true;
    PictureBox& screen = a.Screen ? *a.Screen : mf.ScreenMain;
    // W is drawn from one day past From and A from one day past the span, both scaled by
    // ScalePrice over days 1..n. The distance and its zero level always go to ScreenIndicator, not
    // to the chosen screen.
    paintPolyline(mf, screen, a.ScalePrice, mf.TOPedgeFREEspace, mf.LOWedgeFREEspace, 1, n, a.W, from + 1, to,
                  11);
    paintPolyline(mf, screen, a.ScalePrice, mf.TOPedgeFREEspace, mf.LOWedgeFREEspace, 1, n, a.A, s + 1, to,
                  10);
    paintLevel(mf, mf.ScreenIndicator, a.D, 1, n, a.ZeroLevel, 1, n, 15);
    paintPolyline(mf, mf.ScreenIndicator, a.D, 0, 0, from, to, a.D, s + 1, to, 10);
    return true;
}

std::span<const double> ohlcWeightedPrice(QuintaroAnalysis& mf) {
    // Views of the chart part's series, valid until the next calculation into them.
    return chartSeries(mf).w;
}
std::span<const double> ohlcWeightedAverage(QuintaroAnalysis& mf) {
    return chartSeries(mf).a;
}
std::span<const double> ohlcDistance(QuintaroAnalysis& mf) {
    return chartSeries(mf).d;
}

const std::span<const OHLCIDBWMATradingSystem> ohlcidbwmaTradingSystems = kOHLCIDBWMASystems;

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry ohlcidbwmaRow{
    "OHLCIDBWMAMainControl",
    "individually weighted open-high-low-close average family",
    "families/trend",
    &families::OHLCIDBWMAChartIndicatorMainControl,
    &mainframe::MainframeVariables::OHLCIDBWMAChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::ohlcidbwmaTradingSystems>,
    &mainframe::MainframeVariables::OHLCIDBWMAStaticTradingSystemOnOff};

} // namespace families
