/*
 * Computes two price-file studies on ScreenIndicator: the gap index and the open-to-low index.
 * Each has its own Calculation routine, called by its ChartIndicator entry with that family's
 * settings. Each routine writes into series kept in the analysis workspace, draws the lines whose
 * switches are on, and puts its counts in the value labels. The matching result function returns
 * views of the last run's series and counts. Those views stay tied to the workspace buffers, so
 * the next calculation rewrites what they show.
 */
#include "analysis/families/volume/gap_indices.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/volume/volume_trend_rules.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cstdint>
#include <vector>

namespace families {

namespace {

// The gap index's state: day-by-day gap sizes, their weighted averages, the scale series both size
// lines are drawn against, and the up, down and analysed-day counts of the last run.
struct GapSeries {
    std::vector<double> up = std::vector<double>(kSeriesSize);
    std::vector<double> down = std::vector<double>(kSeriesSize);
    std::vector<double> upAverage = std::vector<double>(kSeriesSize);
    std::vector<double> downAverage = std::vector<double>(kSeriesSize);
    std::vector<double> scale = std::vector<double>(kSeriesSize);
    double upCount = 0, downCount = 0, days = 0;
};
GapSeries& gapBuffers(QuintaroAnalysis& mf) {
    return mf.workspace().part<GapSeries>();
}

// The open-to-low index's state: each day's low-versus-open percent, the marks (2 where the
// threshold was reached), and the day counts behind the labels.
struct OpenToLowSeries {
    std::vector<double> percent = std::vector<double>(kSeriesSize);
    std::vector<double> mark = std::vector<double>(kSeriesSize);
    double total = 0, counted = 0;
};
OpenToLowSeries& openToLowBuffers(QuintaroAnalysis& mf) {
    return mf.workspace().part<OpenToLowSeries>();
}

// The first day a weighted average over `span` days writes up to day n; n + 1 when it writes none.
int averageWrittenFrom(double span, int n) {
    // Example: a span giving 10 days with n = 100 returns 10, so days up to 9 are erased; a span
    // of 0 days, or one longer than n, returns n + 1, so the whole average is erased.
    const int t = spanDays(span);
    return t >= 1 && t <= n ? t : n + 1;
}

} // namespace

void GapVariableIndexChartIndicator(QuintaroAnalysis& mf) {
    GapIndicatorIndexCalculation(mf, mf.GapVariableIndexChartIndicatorOnOff, mf.GVIUpGapWMATimeSpan,
                                 mf.GVIDwGapWMATimeSpan, mf.DrawGVIUpGap, mf.DrawGVIDwGap, mf.DrawGVIUpGapWMA,
                                 mf.DrawGVIDwGapWMA);
}

void GapIndicatorIndexCalculation(QuintaroAnalysis& mf, int16_t OnOff, double UpTimeSpan, double DownTimeSpan,
                                  int16_t DrawUpGap, int16_t DrawDownGap, int16_t DrawUpAverage,
                                  int16_t DrawDownAverage) {
    if (OnOff == 0) return;
    const QString calculation = QStringLiteral("Gap Indicator Index calculation");
    mf.Message(keptText(mf, calculation, u" ..."));
    const int n = lastDay(mf.PeriodenCounter);
    const std::vector<double>&H = mf.HighK, &L = mf.LowK, &C = mf.CloseK;
    GapSeries& s = gapBuffers(mf);
    // Every day from 2 to n is written below (a day without a gap with 0); an average from its
    // span's day when that lies in 1..n.
    clearDays(s.up, 1);
    clearDays(s.down, 1);
    clearDays(s.upAverage, averageWrittenFrom(UpTimeSpan, n) - 1);
    clearDays(s.downAverage, averageWrittenFrom(DownTimeSpan, n) - 1);
    // The counts start again on every run; only the counts of the last call reach the labels and
    // gapIndexResult.
    s.upCount = s.downCount = s.days = 0;
    // A gap after a close of 0 is counted but has no size: its day stays 0.
    bool zeroClose = false;
    // Each day from 2 on is compared with the day before, so `days` ends at n - 1; with n below 2
    // nothing is counted.
    for (int i = 2; i <= n; ++i) {
        const double before = C[size_t(i - 1)];
        double up = 0, down = 0;
        // Up gap: the low clears the previous high. Its size is the distance from the previous
        // close in percent, e.g. close 50 then low 51 gives (51 - 50) / 0.5 = 2.
        if (L[size_t(i)] > H[size_t(i - 1)]) {
            if (before != 0)
                up = (L[size_t(i)] - before) / (before / 100);
            else
                zeroClose = true;
            s.upCount += 1;
        }
        // Down gap: the high stays under the previous low, measured from the previous close down
        // to that high. A day can count as both only when a high lies below its own low.
        if (H[size_t(i)] < L[size_t(i - 1)]) {
            if (before != 0)
                down = (before - H[size_t(i)]) / (before / 100);
            else
                zeroClose = true;
            s.downCount += 1;
        }
        s.up[size_t(i)] = up;
        s.down[size_t(i)] = down;
        s.days += 1;
    }
    if (zeroClose) reportZeroDivisor(mf);
    // The averages are taken over the size series after the loop, so the 0 of a day without a gap
    // weighs in like any other day.
    mf.MovingAverageWeightedCalculation(UpTimeSpan, s.upAverage, s.up, 0, mf.ScreenMain);
    mf.MovingAverageWeightedCalculation(DownTimeSpan, s.downAverage, s.down, 0, mf.ScreenMain);
    const double pc = mf.PeriodenCounter;
    double maxUp = 0, maxDown = 0, at = 0;
    // Only the highest value is used; `at` receives the position and is ignored, and is shared by
    // both searches.
    mf.HighestLowestValueSearch(maxUp, at, 1, pc, s.up, -1);
    mf.HighestLowestValueSearch(maxDown, at, 1, pc, s.down, -1);
    // The sizes share the scale of the larger of the two; on a tie the down gaps give it.
    s.scale[0] = 0;
    // Neither comparison holds only when a maximum is NaN; the scale is then all 0 rather than
    // keeping the last run's values.
    if (!(maxUp >= maxDown) && !(maxDown >= maxUp)) clearDays(s.scale, n);
    if (maxUp >= maxDown) std::copy(s.up.begin() + 1, s.up.begin() + n + 1, s.scale.begin() + 1);
    if (maxDown >= maxUp) std::copy(s.down.begin() + 1, s.down.begin() + n + 1, s.scale.begin() + 1);
    // The averages are scaled on themselves, while both size lines share `scale`, so the up and
    // down sizes are comparable to each other but not to the averages.
    if (DrawUpAverage == 1)
        paintConnectedLine(mf, mf.ScreenIndicator, LineScale{s.upAverage, 1, pc}, s.upAverage, 1, pc, 10);
    if (DrawDownAverage == 1)
        paintConnectedLine(mf, mf.ScreenIndicator, LineScale{s.downAverage, 1, pc}, s.downAverage, 1, pc, 12);
    if (DrawUpGap == 1) paintConnectedLine(mf, mf.ScreenIndicator, LineScale{s.scale, 1, pc}, s.up, 1, pc, 2);
    if (DrawDownGap == 1)
        paintConnectedLine(mf, mf.ScreenIndicator, LineScale{s.scale, 1, pc}, s.down, 1, pc, 4);
    mf.showValueLabel(ValueLabel::IndicatorValue1, ValueText(u"Up Gap Counter  : ", LabelNumber(s.upCount)));
    mf.showValueLabel(ValueLabel::IndicatorValue2,
                      ValueText(u"Down Gap Counter  : ", LabelNumber(s.downCount)));
    mf.showValueLabel(ValueLabel::IndicatorValue3,
                      ValueText(u"Total Gap Counter  : ", LabelNumber(s.downCount + s.upCount)));
    // Each day can hold an up and a down gap, so the base is 2 x days. Example: 3 gaps over 50
    // days gives 3 / (100 / 100) = 3 %.
    if (s.days != 0)
        mf.showValueLabel(ValueLabel::IndicatorValue4,
                          ValueText(u"Up and Down Gap procentage of analysed periodes  : ",
                                    LabelNumber((s.downCount + s.upCount) / (2 * s.days / 100), 2), u"%"));
    else
        mf.setValueLabelVisible(ValueLabel::IndicatorValue4, true);
    mf.Message(keptText(mf, calculation, u", competed"));
}

// Views of the workspace buffers, not copies: a later gap calculation changes what they show.
GapIndexResult gapIndexResult(QuintaroAnalysis& mf) {
    const GapSeries& s = gapBuffers(mf);
    return {s.up, s.down, s.upAverage, s.downAverage, s.scale, s.upCount, s.downCount, s.days};
}

void FromOpenToLowIndexChartIndicator(QuintaroAnalysis& mf) {
    FromOpenToLowIndexCalculation(mf, mf.FromOpenToLowIndexChartIndicatorOnOff, 1, mf.PeriodenCounter,
                                  mf.NeverLowerThanOpenKValue, mf.DrawOpenToLowProcentIndicatorOnOff,
                                  mf.DrawOpenToLowBinaryIndexOnOff);
}

void FromOpenToLowIndexCalculation(QuintaroAnalysis& mf, int16_t OnOff, double From, double To,
                                   double Threshold, int16_t DrawPercent, int16_t DrawMarks) {
    if (OnOff == 0) return;
    const QString calculation = QStringLiteral("From OpenK to LowK Index calculation");
    mf.Message(keptText(mf, calculation, u" ..."));
    const int n = lastDay(mf.PeriodenCounter);
    // The range is clamped to day 1..n. When From lies past To the loops below do not run and the
    // total is 0.
    const int first = std::max(lastDay(From), 1);
    const int last = std::min(lastDay(To), n);
    OpenToLowSeries& s = openToLowBuffers(mf);
    clearDays(s.percent, n);
    clearDays(s.mark, n);
    s.total = s.counted = 0;
    const std::vector<double>&O = mf.OpenK, &L = mf.LowK;
    // The percent is negative when the low lies under the open, e.g. open 20 and low 19 gives -1 /
    // 0.2 = -5. A day with an open of 0 keeps the 0 from the clearing above.
    for (int i = first; i <= last; ++i)
        if (O[size_t(i)] != 0) s.percent[size_t(i)] = (L[size_t(i)] - O[size_t(i)]) / (O[size_t(i)] / 100);
    // The days counted as whole numbers (the counts of ones are exact either way) and marked without
    // a branch: whether a day reaches the threshold follows the prices, which no branch predictor
    // foresees.
    int64_t counted = 0;
    for (int i = first; i <= last; ++i) {
        const bool reaches = s.percent[size_t(i)] >= Threshold;
        // A day below the threshold keeps its cleared 0, so the marks are 2 or 0.
        s.mark[size_t(i)] = reaches ? 2.0 : s.mark[size_t(i)];
        counted += reaches;
    }
    // The number of days in the clamped range, never below 0. It is the base of the percent label,
    // which is left out when it is 0.
    s.total = double(std::max(last - first + 1, 0));
    s.counted = double(counted);
    // The bars are drawn and scaled over the unclamped From..To given by the caller, not over the
    // clamped range used for the counts.
    if (DrawPercent == 1)
        paintHistogram(mf, mf.ScreenIndicator, LineScale{s.percent, From, To}, s.percent, From, To, 12);
    if (DrawMarks == 1)
        paintHistogram(mf, mf.ScreenIndicator, LineScale{s.mark, From, To}, s.mark, From, To, 13);
    mf.showValueLabel(ValueLabel::IndicatorValue1, ValueText(u"Total Bars Counter :", LabelNumber(s.total)));
    mf.showValueLabel(ValueLabel::IndicatorValue2,
                      ValueText(u"Total Condition Bars Counter :", LabelNumber(s.counted)));
    if (s.total != 0)
        mf.showValueLabel(ValueLabel::IndicatorValue3,
                          ValueText(u"Total Condition Bars in Procent :",
                                    LabelNumber(s.counted / (s.total / 100), 2), u"% never were lower than ",
                                    LabelNumber(Threshold), u"% from the OpenK Price."));
    mf.showValueLabel(
        ValueLabel::IndicatorValue4,
        QStringLiteral("The higher this value, the more difficult it is to enter a long position "
                       "without negative slippage."));
    mf.Message(keptText(mf, calculation, u", completed"));
}

OpenToLowResult openToLowResult(QuintaroAnalysis& mf) {
    const OpenToLowSeries& s = openToLowBuffers(mf);
    return {s.percent, s.mark, s.total, s.counted};
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry fromOpenToLowIndexRow{
    "FromOpenToLowIndexMainControl",
    "open-to-low index",
    "families/volume",
    &families::FromOpenToLowIndexChartIndicator,
    &mainframe::MainframeVariables::FromOpenToLowIndexChartIndicatorOnOff,
    nullptr,
    nullptr};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry gapVariableIndexRow{
    "GapVariableIndexMainControl",
    "gap index",
    "families/volume",
    &families::GapVariableIndexChartIndicator,
    &mainframe::MainframeVariables::GapVariableIndexChartIndicatorOnOff,
    nullptr,
    nullptr};

} // namespace families
