#include "analysis/families/oscillators/relative_vigor_index.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/oscillators/oscillator_drawing.h"
#include "analysis/run/quintaro_analysis.h"
#include <algorithm>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;
using oscillators::downThrough;
using oscillators::upThrough;

struct RviSeries {
    std::vector<double> chartRvi = std::vector<double>(kSeriesSize);
    std::vector<double> chartMa = std::vector<double>(kSeriesSize);
    std::vector<double> chartSmoothed = std::vector<double>(kSeriesSize);
    std::vector<double> systemRvi = std::vector<double>(kSeriesSize);
    std::vector<double> systemMa = std::vector<double>(kSeriesSize);
    // The span the chart made its index and average with in the pass open now, where the average was
    // formed on every day: the systems, whose rules read that average, take it.
    PassShared<int> chartShared;
};
RviSeries& rviSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<RviSeries>();
}

// The one procedure of the table's rows: each row's parameters make its system.
void rviSystem(QuintaroAnalysis& mf, const QString& SystemName, const RVISystemParameters& p);

constexpr RVITradingSystem kRVISystems[] = {
    {"RVISTSLong1Inverted", &rviSystem, {.Inverted = true}, true},
    {"RVISTSLong1", &rviSystem, {}, false},
    {"RVISTSLong2", &rviSystem, {.ExitAt80 = true}, false},
    {"RVISTSLong2Inverted", &rviSystem, {.Inverted = true, .ExitAt80 = true}, false},
};

// Whether the average over `span` days is formed on every loaded day (a span below one day, or more
// days loaded than the series hold, leaves it unformed and reported).
bool averageFormedOnEveryDay(QuintaroAnalysis& mf, int span) {
    return span >= 1 && mf.PeriodenCounter >= 0 && mf.PeriodenCounter <= kSeriesSize - 1;
}

// The calculation. With `made`, RVI and MA are the index and average made earlier in the pass over
// the same days with the same span, its average formed on every day: only the texts of their steps
// are shown.
bool rviCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> RVI, std::span<double> MA,
                    std::span<double> SmoothedRVI, double TimeSpan, double MiddleLevel, double OverSoldLevel,
                    double OverBoughtLevel, int16_t DrawRVI, int16_t DrawMA, int16_t DrawSmoothed,
                    bool made = false) {
    if (OnOff == 0) return false;
    mf.Message(QStringLiteral("Relative Vigor Index calculation ..."));
    const int s = spanDays(TimeSpan);
    if (s < 0) {
        oscillators::reportSpanOutOfRange(mf, QStringLiteral("Relative Vigor Index"));
        return false;
    }
    const int n = lastDay(mf.PeriodenCounter);
    const std::span<const double> o(mf.OpenK), h(mf.HighK), l(mf.LowK), c(mf.CloseK);
    const int last = std::min<int>(n, static_cast<int>(std::min(RVI.size(), c.size())) - 1);
    if (made) {
        mf.MovingAverageWeightedTexts();
    } else {
        for (int i = s; i <= last; ++i) {
            // A day without range is not divided: it keeps its value.
            if (h[i] == l[i]) continue;
            RVI[i] = ((c[i] - o[i]) / (h[i] - l[i]) * 100 + 100) / 2;
        }
        mf.MovingAverageWeightedCalculation(s, MA, RVI, 0, mf.ScreenIndicator);
    }
    // A system passes no smoothed series: its rules never read one, and it gives only the texts.
    if (SmoothedRVI.empty()) {
        mf.SmoothFunctionTexts();
    } else {
        mf.SmoothFunctionCalculation(4, n, RVI, SmoothedRVI, 1);
    }
    // Days 1 and 2 give the drawing its scale of 0 to 100.
    if (RVI.size() > 2) {
        RVI[1] = 0;
        RVI[2] = 100;
    }
    const oscillators::OscillatorScale scale{&mf.ScreenIndicator, RVI, 1, double(n)};
    oscillators::paintLevelLine(mf, scale, 1, n, MiddleLevel, 15);
    oscillators::paintLevelLine(mf, scale, 1, n, OverBoughtLevel, 12);
    oscillators::paintLevelLine(mf, scale, 1, n, OverSoldLevel, 10);
    // A line joins day J - 1 to day J: day 0 has no day before it.
    const double from = std::max(s + 1, 1);
    if (DrawMA == 1) oscillators::paintSeriesLine(mf, scale, from, n, MA, 11);
    if (DrawSmoothed == 1) oscillators::paintSeriesLine(mf, scale, 5, n, SmoothedRVI, 14);
    if (DrawRVI == 1) oscillators::paintSeriesLine(mf, scale, from, n, RVI, 5);
    mf.Message(QStringLiteral("Relative Vigor Index calculation, completed"));
    return true;
}

void rviSystem(QuintaroAnalysis& mf, const QString& SystemName, const RVISystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        RviSeries& s = rviSeries(mf);
        const int n = lastDay(mf.PeriodenCounter);
        // The chart's index and average of this pass, from the same prices and span, are the very
        // series this would make (the chart marks its scale on days 1 and 2 as this does).
        const bool shared = s.chartShared.holds(mf, spanDays(mf.RVITimeSpan));
        if (!shared)
            for (std::vector<double>* buffer : {&s.systemRvi, &s.systemMa})
                oscillators::clearDays(*buffer, n);
        std::vector<double>& rvi = shared ? s.chartRvi : s.systemRvi;
        std::vector<double>& average = shared ? s.chartMa : s.systemMa;
        if (!rviCalculation(mf, 1, rvi, average, {}, mf.RVITimeSpan, 50, 20, 80, 0, 0, 0, shared)) return;
        const std::span<const double> ma(average);
        for (int i = spanDays(mf.RVITimeSpan) + 1; i <= n; ++i) {
            if (p.Inverted ? downThrough(ma, 50, i) : upThrough(ma, 50, i))
                writeSignal(mf, kOpenLongBuySignal, i);
            if (p.Inverted ? upThrough(ma, 50, i) : downThrough(ma, 50, i))
                writeSignal(mf, kCloseLongSellSignal, i);
            if (p.ExitAt80 && (p.Inverted ? upThrough(ma, 80, i) : downThrough(ma, 80, i)))
                writeSignal(mf, kCloseLongSellSignal, i);
        }
    });
}

} // namespace

void RelativeVigorIndexChartIndicator(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.RelativeVigorIndexOnOff == 0) return;
    RviSeries& s = rviSeries(mf);
    const int n = lastDay(mf.PeriodenCounter);
    for (std::vector<double>* buffer : {&s.chartRvi, &s.chartMa, &s.chartSmoothed})
        oscillators::clearDays(*buffer, n);
    s.chartShared.forget();
    if (rviCalculation(mf, mf.RelativeVigorIndexOnOff, s.chartRvi, s.chartMa, s.chartSmoothed, mf.RVITimeSpan,
                       mf.RVIMiddleLevel, mf.RVIOverSoldLevel, mf.RVIOverBoughtLevel, mf.DrawRVIOnOff,
                       mf.DrawRVIMovingAverageOnOff, mf.DrawRVISpecialSmoothedOnOff) &&
        averageFormedOnEveryDay(mf, spanDays(mf.RVITimeSpan)))
        s.chartShared.made(mf, spanDays(mf.RVITimeSpan));
}

void RelativeVigorIndexCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> RVI,
                                   std::span<double> MA, std::span<double> SmoothedRVI, double TimeSpan,
                                   double MiddleLevel, double OverSoldLevel, double OverBoughtLevel,
                                   int16_t DrawRVI, int16_t DrawMA, int16_t DrawSmoothed) {
    RviSeries& s = rviSeries(mf);
    if (RVI.data() == s.chartRvi.data() || MA.data() == s.chartMa.data()) s.chartShared.forget();
    rviCalculation(mf, OnOff, RVI, MA, SmoothedRVI, TimeSpan, MiddleLevel, OverSoldLevel, OverBoughtLevel,
                   DrawRVI, DrawMA, DrawSmoothed);
}

const std::span<const RVITradingSystem> rviTradingSystems = kRVISystems;

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry relativeVigorIndexRow{
    "RelativeVigorIndexMainControl",
    "relative vigour index family",
    "families/oscillators",
    &families::RelativeVigorIndexChartIndicator,
    &mainframe::MainframeVariables::RelativeVigorIndexOnOff,
    &evaluation::runDispatchedTable<families::rviTradingSystems>,
    &mainframe::MainframeVariables::RVIStaticTradingSystemOnOff};

} // namespace families
