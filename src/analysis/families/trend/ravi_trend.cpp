/*
 * Computes the RAVI trend strength of the closes: a short and a long weighted average, their
 * distance in percent of the long one, a per-day state of rising, flat or falling distance, and
 * the counts of rising and falling days with their percentage. The results go to three value
 * labels and to drawings on the indicator and price screens. All series live in one workspace
 * part, so the chart entry zeroes them before each calculation fills them. The same part also
 * holds the four series of a squared high-change study.
 */
#include "analysis/families/trend/ravi_trend.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/written_days.h"
#include "analysis/families/trend/trend_chart.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

// Per-analysis storage for the family: the RAVI line and its states with their written-day
// records, the two averages, and the study's four series sharing one record.
struct RaviSeries {
    std::vector<double> ravi = std::vector<double>(kSeriesSize);
    std::vector<int16_t> state = std::vector<int16_t>(kSeriesSize);
    WrittenDays raviWritten, stateWritten;
    std::vector<double> shorter = std::vector<double>(kSeriesSize);
    std::vector<double> longer = std::vector<double>(kSeriesSize);
    std::vector<double> a = std::vector<double>(kSeriesSize);
    std::vector<double> b = std::vector<double>(kSeriesSize);
    std::vector<double> c = std::vector<double>(kSeriesSize);
    std::vector<double> d = std::vector<double>(kSeriesSize);
    WrittenDays studyWritten;
};
// The chart entry, the calculation and the study all reach their vectors through this.
RaviSeries& raviSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<RaviSeries>();
}

// The colour number used by all three RAVI drawings.
constexpr int kColour = 13;

} // namespace

void RAVITrendChartIndicatorMainControl(QuintaroAnalysis& mf) {
    RaviSeries& s = raviSeries(mf);
    // Clears only the days that earlier calculations may have written, up to PeriodenCounter. The
    // calculation relies on zeros before the long span, because it never writes those days but
    // compares its first computed day with the one before.
    s.raviWritten.zero(s.ravi, mf.PeriodenCounter);
    s.stateWritten.zero(s.state, mf.PeriodenCounter);
    // LabelOnOff is fixed at 1 here, so a chart run that computes also shows the three labels.
    RAVITrendCalculation(mf, mf.RAVIChartIndicatorOnOff, mf.CloseK, mf.RAVIShorterTimeSpan,
                         mf.RAVILongerTimeSpan, s.ravi, s.state, 1, mf.DrawRAVIOnOff,
                         mf.DrawShorterRAVIMovingAverageOnOff, mf.DrawLongerRAVIMovingAverageOnOff);
}

// Any state other than 1 or 0, such as -1, gives the weakening text.
QString raviVerdictText(int16_t state) {
    if (state == 1) return QStringLiteral("The trend is getting stronger");
    if (state == 0) return QStringLiteral("The strengh of the trend stays the same");
    return QStringLiteral("The trend is getting weaker");
}

ValueText raviCountsText(double stronger, double weaker) {
    return ValueText(u"Stronger Trend counts : ", LabelNumber(stronger), u". Weaker Trend Counts : ",
                     LabelNumber(weaker), u".");
}

ValueText raviTrendFactorText(double trendFactor) {
    return ValueText(u"The data has a historical Trend Factor of : ", LabelNumber(trendFactor, 2), u"%");
}

RAVICounts RAVITrendCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<const double> Price,
                                double ShorterTimeSpan, double LongerTimeSpan, std::span<double> Ravi,
                                std::span<int16_t> TrendState, int16_t LabelOnOff, int16_t DrawRaviOnOff,
                                int16_t DrawShorterOnOff, int16_t DrawLongerOnOff) {
    RAVICounts counts;
    // Switched off, neither the series nor the labels are touched, and every count is 0.
    if (OnOff == 0) return counts;
    // The test is negated so that a NaN span, which fails every comparison, is refused too.
    if (!(ShorterTimeSpan >= 1 && LongerTimeSpan >= 1)) {
        refuse(mf, QStringLiteral("RAVI time spans must be at least 1"));
        return counts;
    }
    RaviSeries& s = raviSeries(mf);
    // Both averages are recomputed into the part's own vectors on each call, from Price.
    freshWeightedAverage(mf, ShorterTimeSpan, s.shorter, Price);
    freshWeightedAverage(mf, LongerTimeSpan, s.longer, Price);
    // Both output spans bound the last day, so a short Ravi or TrendState span limits the whole
    // calculation.
    const int n = std::min({lastDay(mf.PeriodenCounter), static_cast<int>(Ravi.size()) - 1,
                            static_cast<int>(TrendState.size()) - 1});
    const int longSpan = spanDays(LongerTimeSpan);
    const int shortSpan = spanDays(ShorterTimeSpan);
    // Example: shorter 102 and longer 100 give |2 * 100 / 100| = 2. Shorter 98 also gives 2, since
    // only the distance counts, not its side.
    for (int x = longSpan; x <= n; ++x) {
        const double la = s.longer[x];
        // A long average of 0 has no percent: the day keeps 0.
        if (la != 0) Ravi[static_cast<size_t>(x)] = std::abs((s.shorter[x] - la) * 100 / la);
    }
    // Starts at the long span again, so the first state compares against day longSpan - 1, which
    // this call leaves untouched.
    for (int x = longSpan; x <= n; ++x) {
        const double r = Ravi[static_cast<size_t>(x)];
        const double before = Ravi[static_cast<size_t>(x) - 1];
        if (r > before) {
            TrendState[static_cast<size_t>(x)] = 1;
            counts.Stronger += 1;
        }
        // Equal values set state 0 and add to neither count, so Stronger + Weaker can be below the
        // number of days.
        if (r == before) TrendState[static_cast<size_t>(x)] = 0;
        if (r < before) {
            TrendState[static_cast<size_t>(x)] = -1;
            counts.Weaker += 1;
        }
    }
    if (LabelOnOff == 1) {
        mf.showValueLabel(ValueLabel::IndicatorValue1,
                          raviVerdictText(TrendState[static_cast<size_t>(std::max(n, 0))]));
        mf.showValueLabel(ValueLabel::IndicatorValue2, raviCountsText(counts.Stronger, counts.Weaker));
        // Gives the percent of counted days that were stronger: 30 stronger and 10 weaker give 30
        // / (40 / 100) = 75. With no counted day the factor stays 0 instead of dividing by zero.
        if (counts.Stronger + counts.Weaker != 0)
            counts.TrendFactor = counts.Stronger / ((counts.Stronger + counts.Weaker) / 100);
        mf.showValueLabel(ValueLabel::IndicatorValue3, raviTrendFactorText(counts.TrendFactor));
    }
    // Before the long span there is no segment to draw, and a scale over an all-zero line has no
    // height: such a file draws nothing rather than logging a drawing error.
    if (DrawRaviOnOff == 1 && longSpan + 1 <= n)
        paintPolyline(mf, mf.ScreenIndicator, Ravi, 0, 0, 1, n, Ravi, longSpan + 1, n, kColour);
    // Both averages are drawn on the price scale, each from the day after its span.
    if (DrawShorterOnOff == 1) paintOnCloses(mf, s.shorter, 1, n, shortSpan + 1, n, kColour);
    if (DrawLongerOnOff == 1) paintOnCloses(mf, s.longer, 1, n, longSpan + 1, n, kColour);
    return counts;
}

// Fills a with the squared change of the high from day 2, b and c as recursions on the day before,
// and d as c added to the high. Example: highs 10, 12, 15 give a = 4 on day 2, and b(3) = 0.02 * 4
// - b(2) = 0.08 when b(2) is 0.
std::span<const double> SquaredHighChangeStudy(QuintaroAnalysis& mf) {
    RaviSeries& s = raviSeries(mf);
    // The four series are cleared together, because day 2 reads day 1 of a, b and c, and day 1 is
    // never written here.
    s.studyWritten.zero({&s.a, &s.b, &s.c, &s.d}, mf.PeriodenCounter);
    const int n = lastDay(mf.PeriodenCounter);
    for (int x = 2; x <= n; ++x) {
        const double d = mf.HighK[x] - mf.HighK[x - 1];
        s.a[x] = d * d;
        s.b[x] = 2.0 / 100 * s.a[x - 1] - s.b[x - 1];
        s.c[x] = 2.0 / 50 * s.b[x] - s.c[x - 1];
        s.d[x] = s.c[x] + mf.HighK[x];
    }
    // Drawn on the closes' scale from day 1 in colour 10. The returned span is the part's d
    // vector, which the next call rewrites.
    paintOnCloses(mf, s.d, 1, n, 1, n, 10);
    return s.d;
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry raviTrendRow{
    "RAVITrendMainControl",
    "RAVI trend-strength study",
    "families/trend",
    &families::RAVITrendChartIndicatorMainControl,
    &mainframe::MainframeVariables::RAVIChartIndicatorOnOff,
    nullptr,
    nullptr};

} // namespace families
