/*
 * Computes the family's linearly weighted averages and builds the chart part, the trading systems
 * and two studies on them. All series live in one MawSeries part of the analysis workspace. The
 * chart part writes chartLine and histogram. The systems share line, which systemLine makes once
 * per pass for each span and price choice and then reuses. The studies use fast and slow. Each
 * system row runs inside runTradingSystemVariant and hands its entry and exit tests to the
 * long-position walks. The combination study feeds pairs of averages to MAWSignalGenerator2 and
 * returns the marks it produces.
 */
#include "analysis/families/trend/moving_average_weighted.h"
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/trend/trend_chart.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/flex_grid.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;

constexpr KnownSignal kWeightedOpen = kOpenLongBuySignal;
constexpr KnownSignal kWeightedClose = kCloseLongSellSignal;
// The number of marks MAWSignalGenerator2 allocates for each round, one per day index.
constexpr int kSignalDays = 25100;
// The direction systems start after 150 days of warm-up past their 2-day span.
constexpr int kDirectionFirstDay = 153;

// The family's series, each kSeriesSize long and indexed by day. chartLine and histogram belong to
// the chart part, line is the systems' average, typical holds its typical-price input, and fast
// and slow serve the two studies.
struct MawSeries {
    std::vector<double> chartLine = std::vector<double>(kSeriesSize);
    std::vector<double> histogram = std::vector<double>(kSeriesSize);
    std::vector<double> line = std::vector<double>(kSeriesSize);
    std::vector<double> typical = std::vector<double>(kSeriesSize);
    std::vector<double> fast = std::vector<double>(kSeriesSize);
    std::vector<double> slow = std::vector<double>(kSeriesSize);
    // What the systems' line holds in the pass open now: the average of a span of the close or of
    // the typical prices (the direction systems make the same two lines twice each).
    struct LineKey {
        double span = 0;
        bool typical = false;
        bool operator==(const LineKey&) const = default;
    };
    // Records which LineKey line holds in the current pass. systemLine checks it before averaging
    // and clears it before overwriting line, so a failed average never leaves a key claiming line
    // as held.
    PassShared<LineKey> lineHeld;
};
MawSeries& mawSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<MawSeries>();
}

// The weighted average of the close (or of this file's typical prices) over `span` into the systems'
// line, taken as it stands when made earlier in the pass (its texts are shown). False when the
// average failed (it has reported it).
bool systemLine(QuintaroAnalysis& mf, double span, bool typical) {
    MawSeries& s = mawSeries(mf);
    const MawSeries::LineKey key{span, typical};
    // The same span and price choice was already made in this pass, so the values in line stand
    // and only the texts are shown again. For example, MAWSTSLong6 and then MAWSTSLong6Inverted
    // both ask for span 2 on the closes, so the second reuses the first's line.
    if (s.lineHeld.holds(mf, key)) {
        mf.MovingAverageWeightedTexts();
        return true;
    }
    // Forgotten before the rewrite, so that if the average below fails, no later caller takes line
    // as held.
    s.lineHeld.forget();
    std::span<const double> in = mf.CloseK;
    if (typical) {
        // This file's typical prices, whatever an earlier file left in TypicalPriceK.
        const int n = lastDay(mf.PeriodenCounter);
        std::vector<double>& tp = s.typical;
        for (int x = 1; x <= n; ++x)
            tp[static_cast<size_t>(x)] = (mf.HighK[x] + mf.LowK[x] + mf.CloseK[x]) / 3;
        in = tp;
    }
    // On failure the key stays forgotten, and the calling system ends its run without walking any
    // days.
    if (!freshWeightedAverage(mf, span, s.line, in)) return false;
    s.lineHeld.made(mf, key);
    return true;
}

using C = MAWCross;
using S = MAWStop;
// Each row gives the name its signals go under, the procedure, its parameters, and whether the
// dispatcher runs it (true for the first five only). Threshold signs follow the stop kind: stop
// losses carry negative percentages and profit stops positive ones.
constexpr MAWTradingSystem kMAWSystems[] = {
    // The dispatcher's five, in its order.
    {"MAWLong2SystemFix10SPp2SLm2",
     &MAWSTSCrossing,
     {.TimeSpan = 10,
      .Entry = C::Above,
      .Exit = C::AtOrBelow,
      .FirstStop = S::Loss,
      .FirstThreshold = -2,
      .SecondStop = S::Profit,
      .SecondThreshold = 2},
     true},
    {"MAWSTSLong6", &MAWSTSDirection, {.TimeSpan = 2}, true},
    {"MAWSTSLong6Inverted", &MAWSTSDirection, {.TimeSpan = 2, .Inverted = true}, true},
    {"MAWSTSLong7", &MAWSTSDirection, {.TimeSpan = 2, .TypicalPrices = true}, true},
    {"MAWSTSLong7Inverted", &MAWSTSDirection, {.TimeSpan = 2, .TypicalPrices = true, .Inverted = true}, true},
    // Built and tested, run by nothing.
    {"MAWSTSSpan2SPp5SLm2",
     &MAWSTSCrossing,
     {.TimeSpan = 2,
      .Entry = C::Above,
      .Exit = C::AtOrBelow,
      .FirstStop = S::Profit,
      .FirstThreshold = 5,
      .SecondStop = S::Loss,
      .SecondThreshold = -2},
     false},
    {"MAWSTSSettingSpanNoFlag",
     &MAWSTSCrossing,
     {.SpanFromSetting = true, .Entry = C::Below, .Exit = C::AtOrAbove, .PositionState = false},
     false},
    {"MAWSTSSpan10NoFlag",
     &MAWSTSCrossing,
     {.TimeSpan = 10, .Entry = C::Below, .Exit = C::AtOrAbove, .PositionState = false},
     false},
    {"MAWSTSSpan2SLm2",
     &MAWSTSCrossing,
     {.TimeSpan = 2, .Entry = C::Above, .Exit = C::Below, .FirstStop = S::Loss, .FirstThreshold = -2},
     false},
    {"MAWSTSSpan2NoFlag",
     &MAWSTSCrossing,
     {.TimeSpan = 2, .Entry = C::Below, .Exit = C::AtOrAbove, .PositionState = false},
     false},
    {"MAWSTSSpan2SPp1SLm1",
     &MAWSTSCrossing,
     {.TimeSpan = 2,
      .Entry = C::Above,
      .Exit = C::Below,
      .FirstStop = S::Profit,
      .FirstThreshold = 1,
      .SecondStop = S::Loss,
      .SecondThreshold = -1},
     false},
    {"MAWSTSSpan2InvertedSLm1SPp2",
     &MAWSTSCrossing,
     {.TimeSpan = 2,
      .Entry = C::Below,
      .Exit = C::AtOrAbove,
      .FirstStop = S::Loss,
      .FirstThreshold = -1,
      .SecondStop = S::Profit,
      .SecondThreshold = 2},
     false},
    {"MAWSTSSpan5SPp2SLm2",
     &MAWSTSCrossing,
     {.TimeSpan = 5,
      .Entry = C::Above,
      .Exit = C::AtOrBelow,
      .FirstStop = S::Profit,
      .FirstThreshold = 2,
      .SecondStop = S::Loss,
      .SecondThreshold = -2},
     false},
    {"MAWSTSSpan5InvertedSPp2SLm2",
     &MAWSTSCrossing,
     {.TimeSpan = 5,
      .Entry = C::Below,
      .Exit = C::AtOrAbove,
      .FirstStop = S::Profit,
      .FirstThreshold = 2,
      .SecondStop = S::Loss,
      .SecondThreshold = -2},
     false},
};

// Compares day x with day x - 1, so x must be at least 1. Above and AtOrBelow treat a close equal
// to the average as not above; Below and AtOrAbove treat it as not below. Example: a close of 10
// then 11 against an average of 10 then 10.5 is Above. It is not AtOrAbove, because 10 is not
// below 10.
bool crosses(MAWCross kind, std::span<const double> c, std::span<const double> w, int x) {
    switch (kind) {
    case C::Above:
        return c[x] > w[x] && c[x - 1] <= w[x - 1];
    case C::AtOrBelow:
        return c[x] <= w[x] && c[x - 1] > w[x - 1];
    case C::Below:
        return c[x] < w[x] && c[x - 1] >= w[x - 1];
    case C::AtOrAbove:
        return c[x] >= w[x] && c[x - 1] < w[x - 1];
    case C::None:
        return false;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

// Maps a row's stop kind and threshold to the walk's stop. MAWStop::None gives a
// default-constructed PercentStop.
PercentStop percentStop(MAWStop stop, double threshold) {
    if (stop == S::Profit) return profitStopAbove(threshold);
    if (stop == S::Loss) return stopLossBelow(threshold);
    return {};
}

} // namespace

void MovingAverageWeightedChartIndicatorMainControl(QuintaroAnalysis& mf) {
    // Runs on the closes with the family's chart settings and writes the average into the
    // chartLine series.
    MovingAverageWeightedChartIndicatorCalculation(
        mf, mf.MovingAverageWeightedChartIndicatorOnOff, mf.MovingAverageWeightedTimePerioden, mf.CloseK,
        mawSeries(mf).chartLine, mf.DrawWeightedMovingAverageOnOff, mf.DrawMAWHistogramOnOff);
}

void MovingAverageWeightedChartIndicatorCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan,
                                                    std::span<const double> Price, std::span<double> Average,
                                                    int16_t DrawAverageOnOff, int16_t DrawHistogramOnOff) {
    // When switched off, not even the status messages are shown.
    if (OnOff == 0) return;
    mf.Message(QStringLiteral("Moving Average Weighted Chart Indicator calculation ..."));
    // A failed average leaves nothing to measure the close against: no histogram, no drawing.
    if (freshWeightedAverage(mf, TimeSpan, Average, Price)) {
        const int n = lastDay(mf.PeriodenCounter);
        // The histogram begins at the span in whole days. For example, a TimeSpan of 10 gives s =
        // 10, and the average is handed to the drawing with the range 11..n.
        const int s = spanDays(TimeSpan);
        std::vector<double>& histogram = mawSeries(mf).histogram;
        closeDistanceHistogram(mf, Price, Average, s, n, histogram);
        // Only a switch of exactly 1 draws; any other non-zero value computes the histogram
        // without drawing it.
        if (DrawHistogramOnOff == 1) paintBarsFromZero(mf, mf.ScreenIndicator2, histogram, 1, n, s, n, 11);
        if (DrawAverageOnOff == 1) paintOnCloses(mf, Average, s, n, s + 1, n, 7);
    }
    // Shown even when the average failed.
    mf.Message(QStringLiteral("Moving Average Weighted Chart Indicator calculation, completed"));
}

std::span<const double> movingAverageWeightedHistogram(QuintaroAnalysis& mf) {
    // A view of the workspace histogram, overwritten by the next chart calculation.
    return mawSeries(mf).histogram;
}

const std::span<const MAWTradingSystem> mawTradingSystems = kMAWSystems;

void MAWSTSCrossing(QuintaroAnalysis& mf, const QString& SystemName, const MAWSystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        // The setting-span row reads the family's chart setting at run time, so it follows any
        // change to that setting.
        const double span = p.SpanFromSetting ? mf.MovingAverageWeightedTimePerioden : p.TimeSpan;
        // Bound before systemLine runs, so this reference sees the values systemLine writes into
        // line.
        const std::vector<double>& w = mawSeries(mf).line;
        if (!systemLine(mf, span, false)) return;
        const int n = lastDay(mf.PeriodenCounter);
        const std::vector<double>& c = mf.CloseK;
        // Crossings also read day x - 1, so the walk starts one day past the span. For example,
        // span 10 walks days 11..n.
        const WalkDays days = walkDays(spanDays(span) + 1, n);
        const auto entry = [&](int x) { return crosses(p.Entry, c, w, x); };
        const auto exit = [&](int x) { return crosses(p.Exit, c, w, x); };
        // Rows with PositionState false go to walkLongMarks, which takes no stops.
        if (p.PositionState)
            walkLongPositions(
                mf, days,
                {percentStop(p.FirstStop, p.FirstThreshold), percentStop(p.SecondStop, p.SecondThreshold)},
                entry, exit);
        else
            walkLongMarks(mf, days, entry, exit);
    });
}

void MAWSTSDirection(QuintaroAnalysis& mf, const QString& SystemName, const MAWSystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        const int n = lastDay(mf.PeriodenCounter);
        const std::vector<double>& w = mawSeries(mf).line;
        if (!systemLine(mf, p.TimeSpan, p.TypicalPrices)) return;
        // A day whose average equals the previous day's neither rises nor falls, so it neither
        // enters nor exits.
        const auto rising = [&](int x) { return w[x] > w[x - 1]; };
        const auto falling = [&](int x) { return w[x] < w[x - 1]; };
        // The stop loss of these systems is switched off.
        walkLongPositions(
            mf, walkDays(kDirectionFirstDay, n), {profitStopAbove(1)},
            [&](int x) { return p.Inverted ? falling(x) : rising(x); },
            [&](int x) { return p.Inverted ? rising(x) : falling(x); });
    });
}

void MAWSignalGenerator2(QuintaroAnalysis& mf, double FirstDay, double LastDay, std::span<const double> Fast,
                         std::span<const double> Slow, std::vector<MAWMark>& marks) {
    mf.Message(QStringLiteral("MAWSignalGenerator2"));
    // Every round starts from all-Empty marks, so an execute mark written for day x + 1 survives
    // until the loop reaches that day.
    marks.assign(kSignalDays, MAWMark::Empty);
    bool holding = false;
    double reference = 0;
    // Bounded by LastDay in whole days and by the last index of both lines.
    const int last = std::min(lastDay(LastDay), static_cast<int>(std::min(Fast.size(), Slow.size())) - 1);
    // Starts at FirstDay in whole days but never before day 1, because the crossing test reads day
    // x - 1.
    for (int x = std::max(spanDays(FirstDay), 1); x <= last; ++x) {
        MAWMark& mark = marks[static_cast<size_t>(x)];
        // An unmarked day takes the holding state from before this day's tests; a day already
        // carrying an execute mark keeps it.
        if (mark == MAWMark::Empty) mark = holding ? MAWMark::HoldLongPosition : MAWMark::Avoid;
        // The test is strict on both days, so a day where Fast equals Slow is neither the before
        // nor the after of a crossing.
        if (!holding && Fast[x - 1] < Slow[x - 1] && Fast[x] > Slow[x]) {
            mark = MAWMark::OpenLongBuySignal;
            marks[static_cast<size_t>(x) + 1] = MAWMark::OpenLongBuyExecute;
            holding = true;
            // The execution price is the next day's open; the last day of the series has none, so
            // its own open stands in.
            reference = mf.OpenK[std::min(x + 1, static_cast<int>(mf.OpenK.size()) - 1)];
        }
        // On the signal day and the execute day the reference is not raised and no exit is tested,
        // so the earliest exit signal comes two days after the entry signal.
        const bool entryDay = mark == MAWMark::OpenLongBuySignal || mark == MAWMark::OpenLongBuyExecute;
        // Acts as a trailing high: raised whenever Fast exceeds it, even while flat, where the
        // next entry replaces it with that entry's open.
        if (!entryDay && Fast[x] > reference) reference = Fast[x];
        // Exits on a fall of more than 3 % below the reference. For example, reference 100 with
        // Fast 96.9 gives -3.1 and closes, while 97 gives exactly -3 and holds. A zero reference
        // skips the test so nothing is divided by it.
        if (holding && !entryDay && reference != 0 && (Fast[x] - reference) / (reference / 100) < -3) {
            mark = MAWMark::CloseLongSellSignal;
            marks[static_cast<size_t>(x) + 1] = MAWMark::CloseLongSellExecute;
            holding = false;
        }
    }
}

std::vector<std::vector<MAWMark>> TestOfCombination(QuintaroAnalysis& mf) {
    // The evaluator's result grid is emptied down to a single row before the rounds run.
    FlexGrid& grid = evaluation::evaluatorOf(mf).MSFGSignalEvaluator;
    grid.clear();
    grid.setRows(1);
    std::vector<double>& fast = mawSeries(mf).fast;
    std::vector<double>& slow = mawSeries(mf).slow;
    std::vector<std::vector<MAWMark>> rounds;
    // Without the 3-day average of the closes there is nothing to compare, so an empty list of
    // rounds is returned.
    if (!freshWeightedAverage(mf, 3, fast, mf.CloseK, 1)) return rounds;
    // Runs thirty rounds with slow spans 2, 7, ..., 147. Each slow line is the weighted average of
    // the fast line, not of the closes, and each round's generator starts at that span.
    for (int p = 2; p <= 150; p += 5) {
        freshWeightedAverage(mf, p, slow, fast, 1);
        rounds.emplace_back();
        MAWSignalGenerator2(mf, p, mf.PeriodenCounter, fast, slow, rounds.back());
        mf.Message(QStringLiteral("Test of Combination No : ") + vb::str(double(p)));
    }
    return rounds;
}

void MAWCrossingStudy(QuintaroAnalysis& mf) {
    std::vector<double>& fast = mawSeries(mf).fast;
    std::vector<double>& slow = mawSeries(mf).slow;
    // If either average fails, the study stops before any crossing is tested.
    if (!freshWeightedAverage(mf, 21, fast, mf.CloseK) || !freshWeightedAverage(mf, 55, slow, mf.CloseK))
        return;
    const int n = lastDay(mf.PeriodenCounter);
    // Starts one day past the slow span, because each test also reads day x - 1.
    for (int x = 56; x <= n; ++x)
        if (fast[x] > slow[x] && fast[x - 1] <= slow[x - 1])
            mf.EmptyThreeArgumentHook(
                x, QStringLiteral("MAW-SYS2-OPENLONG"),
                QStringLiteral("MAWFast(x) > MAWSlow(x) And MAWFast(x - 1) <= MAWSlow(x - 1)"));
}

void MAWDifferenceDrawing(QuintaroAnalysis& mf, std::span<const double> A, std::span<const double> B,
                          int16_t DrawOnOff, PictureBox& screen, double S, std::span<double> difference) {
    // The last day is the smallest of PeriodenCounter in whole days and the last index of each of
    // the three spans.
    const int n = std::min({lastDay(mf.PeriodenCounter), static_cast<int>(A.size()) - 1,
                            static_cast<int>(B.size()) - 1, static_cast<int>(difference.size()) - 1});
    for (int x = 1; x <= n; ++x)
        difference[static_cast<size_t>(x)] = B[static_cast<size_t>(x)] - A[static_cast<size_t>(x)];
    // The difference is written even when drawing is off.
    if (DrawOnOff == 0) return;
    // Drawing starts one day past S in whole days, never before day 1. For example, S = 20 draws
    // from day 21, and a negative S draws from day 1.
    const int from = std::max(spanDays(S), 0) + 1;
    paintPolyline(mf, screen, difference, mf.TOPedgeFREEspace, mf.LOWedgeFREEspace, from, n, difference, from,
                  n, 7);
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry movingAverageWeightedRow{
    "MovingAverageWeightedMainControl",
    "weighted moving-average family",
    "families/trend",
    &families::MovingAverageWeightedChartIndicatorMainControl,
    &mainframe::MainframeVariables::MovingAverageWeightedChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::mawTradingSystems>,
    &mainframe::MainframeVariables::MAWSTSOnOff};

} // namespace families
