/*
 * Computes a pivot line from the previous day's high and low and the day's open, its weighted
 * moving average, and their difference as a histogram, then draws the lines whose switches are on.
 * The chart step fills the arguments from the chart's settings, and the one listed system fills
 * them from its own parameters. Both clear the pivot and average tables and then call
 * PivotPointCalculation, which writes into those tables through the arguments' spans. The system
 * then walks the days from span + 1 with a profit stop and a stop loss, entering when the close
 * crosses above the average.
 */
#include "analysis/families/channels/pivot_point.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/channels/channel_common.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;

// These are the tables that the chart step and the system share through mf's workspace, each as
// long as the price arrays.
struct PivotTables {
    std::vector<double> pivot = std::vector<double>(kSeriesSize);
    std::vector<double> average = std::vector<double>(kSeriesSize);
    std::vector<double> histogram = std::vector<double>(kSeriesSize);
    // Nothing here writes base, so it stays all zero as constructed and gives each histogram bar
    // its foot at 0.
    std::vector<double> base = std::vector<double>(kSeriesSize); // the histogram's zero line
    // All-zero lines for a calculation over `periods` loaded days.
    void clearLines(double periods) { linesWritten.zero({&pivot, &average}, periods); }
    WrittenDays linesWritten;
    WrittenDays histogramWritten;
};
PivotTables& pivotTables(QuintaroAnalysis& mf) {
    return mf.workspace().part<PivotTables>();
}

constexpr PivotPointTradingSystem kPivotPointSystems[] = {
    {"PPSTSLong1", &PPSTSLong1, {5, 2.5, -1.5}, true},
};

} // namespace

bool PivotPointCalculation(QuintaroAnalysis& mf, const PivotPointArgs& a) {
    // An OnOff of 0 returns false before any message is shown or any table is touched.
    if (a.OnOff == 0) return false;
    mf.Message(QStringLiteral("Pivot Point calculation ..."));
    // A span that is not a whole number, or not a number at all, fails this test, and nothing is
    // written.
    if (!(a.Span >= 1 && a.Span <= kSeriesSize - 1 && a.Span == std::floor(a.Span))) {
        refuse(mf, QStringLiteral("Pivot Point calculation: the time span must be a whole "
                                  "number of days from 1 to 25000."));
        return false;
    }
    const int span = static_cast<int>(a.Span);
    // n is held to the last index of the shorter output span, so no write runs past the end of
    // Pivot or Average.
    const int n = std::min(
        {periodsHeld(mf), static_cast<int>(a.Pivot.size()) - 1, static_cast<int>(a.Average.size()) - 1});
    // Day 1 has no previous day, so the pivot starts on day 2. For example, yesterday's low of 9
    // and high of 12 with today's open of 10.5 give (9 + 12 + 10.5) / 3 = 10.5.
    for (int x = 2; x <= n; ++x) {
        const size_t i = size_t(x);
        a.Pivot[i] = (mf.LowK[i - 1] + mf.HighK[i - 1] + mf.OpenK[i]) / 3;
    }
    mf.MovingAverageWeightedCalculation(a.Span, a.Average, a.Pivot, 0, mf.ScreenMain);
    PivotTables& t = pivotTables(mf);
    t.histogramWritten.zero(t.histogram, mf.PeriodenCounter);
    // The histogram starts on the day after the first span. A pivot of 10.5 over an average of 10
    // gives a bar of 0.5.
    for (int x = span + 1; x <= n; ++x)
        t.histogram[size_t(x)] = a.Pivot[size_t(x)] - a.Average[size_t(x)];
    // The scale ends on days 1 and 2 put the histogram's zero in the middle of its screen.
    setSymmetricMarkers(mf, t.histogram, span, n);

    const double scaleWidth = ChartScaling::scaleWidth(mf.PeriodenCounter, mf.RightEdgeFreeSpace);
    if (a.DrawHistogram == 1) {
        // A vertical line at each day from 0 to the histogram's value.
        PaintMultiLineArgs p;
        p.RefScreen = &mf.ScreenIndicator2;
        p.RefScaleWidth = scaleWidth;
        p.RefScaleArray = t.histogram;
        p.RefScaleFrom = 1;
        p.RefScaleTo = n;
        p.RefDrawFrom = span;
        p.RefDrawTo = n;
        p.RefFirstSeries = std::span<const double>(t.base);
        p.RefSecondSeries = std::span<const double>(t.histogram);
        p.RefColorNumber = 11;
        PaintMultiLine(mf, p);
    }
    // Each segment runs from day d - 1 to day d. So the pivot drawn from 3 begins at day 2, its
    // first written day, and the average drawn from span + 2 begins at day span + 1.
    if (a.DrawAverage == 1) channels::paintPriceLine(mf, a.Average, span + 2, n, 9);
    if (a.DrawPivot == 1) channels::paintPriceLine(mf, a.Pivot, 3, n, 7);
    mf.Message(QStringLiteral("Pivot Point calculation, completed"));
    return true;
}

std::span<const double> pivotPointHistogram(QuintaroAnalysis& mf) {
    return pivotTables(mf).histogram;
}

void PivotPointChartIndicator(QuintaroAnalysis& mf) {
    if (mf.PivotPointChartIndicatorOnOff == 0) return;
    PivotTables& t = pivotTables(mf);
    t.clearLines(mf.PeriodenCounter);
    PivotPointArgs a;
    // OnOff is the switch itself and is nonzero past the check above, so the calculation runs.
    a.OnOff = mf.PivotPointChartIndicatorOnOff;
    a.Pivot = t.pivot;
    a.Average = t.average;
    a.Span = mf.PivotPointTimeSpan;
    a.DrawPivot = mf.DrawPivotPointOnOff;
    a.DrawAverage = mf.DrawPivotPointMAWOnOff;
    a.DrawHistogram = mf.DrawPivotPointHistogramOnOff;
    PivotPointCalculation(mf, a);
}

const std::span<const PivotPointTradingSystem> pivotPointTradingSystems = kPivotPointSystems;

void PPSTSLong1(QuintaroAnalysis& mf, const QString& SystemName, const PivotPointSystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        PivotTables& t = pivotTables(mf);
        t.clearLines(mf.PeriodenCounter);
        PivotPointArgs a;
        // OnOff is forced to 1 and the draw fields stay 0, so the system's calculation runs
        // whatever the chart switch says and paints nothing.
        a.OnOff = 1;
        a.Pivot = t.pivot;
        a.Average = t.average;
        a.Span = p.Span;
        // A refused span ends the variant before any day is walked.
        if (!PivotPointCalculation(mf, a)) return;
        // Walking starts at span + 1, the first histogram day. The profit stop and stop loss come
        // from the system's parameters.
        const int n = periodsHeld(mf);
        // No exit rule: a position ends only on its stops.
        walkLongPositions(
            mf, walkDays(static_cast<int>(p.Span) + 1, n),
            {profitStopAbove(p.ProfitStop), stopLossBelow(p.StopLoss)},
            [&](int x) { return crossesAbove(mf.CloseK, t.average, x); }, [](int) { return false; });
    });
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry pivotPointRow{
    "PivotPointMainControl",
    "pivot point family",
    "families/channels",
    &families::PivotPointChartIndicator,
    &mainframe::MainframeVariables::PivotPointChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::pivotPointTradingSystems>,
    &mainframe::MainframeVariables::PivotPointStaticTradingSystemOnOff};

} // namespace families
