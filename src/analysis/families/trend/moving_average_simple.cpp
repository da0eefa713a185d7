/*
 * Computes the simple moving-average family: a chart line of a price series, a histogram of price
 * minus average, and a table of long-only trading systems on the average of the closes. The chart
 * calculation writes the average into the caller's line and the histogram into the workspace, pins
 * the histogram's scale and paints both. Each system run recomputes its average into a workspace
 * buffer and walks the days from after its span, writing open and close signals on crossings, with
 * optional stops and time exits. The random search draws parameters per trial and runs
 * switchableSystem under a name built from them. The row at the end hooks the chart control and
 * the dispatched table rows into the main control chain.
 */
#include "analysis/families/trend/moving_average_simple.h"
#include "analysis/chart/series_painter.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/common/written_days.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/run_scope.h"
#include "analysis/run/series_routines.h"
#include "analysis/run/signal_writer.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;

// Kept with their lengths, as the signal writer compares them.
constexpr KnownSignal kOpenSignal = kOpenLongBuySignal;
constexpr KnownSignal kCloseSignal = kCloseLongSellSignal;

// The family's series, made once for the analysis object; every use rewrites or zeroes what it
// reads.
struct SmaSeries {
    // The chart's own average, with the tracker of the days it holds.
    std::vector<double> chartLine = std::vector<double>(kSeriesSize);
    WrittenDays chartLineWritten;
    // Price minus average per day; days 1 and 2 are overwritten by the scale markers.
    std::vector<double> histogram = std::vector<double>(kSeriesSize);
    // Zero from construction and only read in this file: the baseline the histogram bars are drawn
    // from.
    std::vector<double> zeroLine = std::vector<double>(kSeriesSize);
    // The average shared by the single-average systems, rewritten by each run.
    std::vector<double> line = std::vector<double>(kSeriesSize);
    // fast and slow belong to twoAverages alone.
    std::vector<double> fast = std::vector<double>(kSeriesSize);
    std::vector<double> slow = std::vector<double>(kSeriesSize);
};
// One SmaSeries per analysis object, shared by the chart calculation and every system run.
SmaSeries& smaSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<SmaSeries>();
}

// The shared procedures of the table's rows; each row's parameters make its system.
// Entry on a crossing of the close over the average while flat, exit on the opposite crossing, and the
// profit stop.
void crossingWithProfitStop(QuintaroAnalysis& mf, const QString& SystemName, const SMASystemParameters& p);
// Entry on a crossing above while flat, the switched exits, the time exits when the row asks for them.
void switchableSystem(QuintaroAnalysis& mf, const QString& SystemName, const SMASystemParameters& p);
// The fast average crossing the slow one, with a stop loss when the row switches it on.
void twoAverages(QuintaroAnalysis& mf, const QString& SystemName, const SMASystemParameters& p);

// The systems table. Columns: SystemName, procedure, fixed parameters, dispatched.
constexpr SMATradingSystem kSMASystems[] = {
    // The dispatcher's five, in its order.
    {"SMASTSLong4FTS3PSp2", &crossingWithProfitStop, {.MASTimeSpan = 3, .ProfitStop = 2}, true},
    {"SMASTSGPExeLong1a", &crossingWithProfitStop, {.MASTimeSpan = 64, .ProfitStop = 3.3}, true},
    {"SMASTSGPExeLong1b", &crossingWithProfitStop, {.MASTimeSpan = 21, .ProfitStop = 7.3}, true},
    {"SMASTSGPExeLong1c", &crossingWithProfitStop, {.MASTimeSpan = 76, .ProfitStop = 3.6}, true},
    {"SMASTSGPLong20050912",
     &switchableSystem,
     {.MASTimeSpan = 12,
      .ProfitStop = 0.9,
      .CKsMASExitOnOff = 0,
      .RIExitOnOff = 0,
      .ProfitStopOnOff = 1,
      .StopLossOnOff = 0,
      .StopLoss = 0,
      .TimeExits = true},
     true},
    // Built and tested, run by nothing.
    {"SMASTSSettingSpanNoFlag", &SMASTSWithoutFlag, {.SpanFromSetting = true, .FromSpanDay = true}, false},
    {"SMASTSSettingSpanInvertedNoFlag",
     &SMASTSWithoutFlag,
     {.Inverted = true, .SpanFromSetting = true},
     false},
    {"SMASTSSpan5NoFlag", &SMASTSWithoutFlag, {.MASTimeSpan = 5}, false},
    {"SMASTSSpan5InvertedNoFlag", &SMASTSWithoutFlag, {.MASTimeSpan = 5, .Inverted = true}, false},
    {"SMASTSSpan3NoFlag", &SMASTSWithoutFlag, {.MASTimeSpan = 3}, false},
    {"SMASTSSpan3InvertedNoFlag", &SMASTSWithoutFlag, {.MASTimeSpan = 3, .Inverted = true}, false},
    {"SMASTSSpan3InvertedProfitStop",
     &crossingWithProfitStop,
     {.MASTimeSpan = 3, .ProfitStop = 2, .Inverted = true},
     false},
    {"SMASTSFast3Slow8", &twoAverages, {.FastTimeSpan = 3, .SlowTimeSpan = 8}, false},
    {"SMASTSFast3Slow8InvertedStopLoss",
     &twoAverages,
     {.StopLossOnOff = 1, .StopLoss = -2, .Inverted = true, .FastTimeSpan = 3, .SlowTimeSpan = 8},
     false},
};

// The average of the closes over `span` days into `line`; false for a span that cannot be one. It
// writes every day from 0 to lastDay (0 below the span), and a system reads no other day of its
// buffer, so what a buffer holds beyond lastDay (a longer earlier file's days) is never seen and the
// buffers need no clearing.
bool simpleAverageOfClose(QuintaroAnalysis& mf, int span, int lastDay, std::vector<double>& line) {
    // spanDays gives a negative count for a span that cannot be used; no average is written then
    // and the caller trades nothing.
    if (span < 0) return false;
    series::movingAverageSimpleDays(span, lastDay, line, mf.CloseK, 1);
    return true;
}

// The percent exits, called only on the days they fire: checked here with the move they take, the
// call repeats the check and writes the exit.
void profitStop(QuintaroAnalysis& mf, int16_t onOff, double threshold, int16_t& flag, double entryClose,
                int day) {
    // profitStopFires decides alone whether to go on, so ProfitStopCheck, which writes and may
    // draw, is reached only on firing days.
    if (!profitStopFires(onOff, threshold, flag, mf.CloseK, entryClose, day)) return;
    ProfitStopCheck(mf, onOff, threshold, flag, mf.CloseK, entryClose, kCloseSignal, day,
                    mf.DrawStaticTradingSignalsOnOff, mf.ScreenMain, mf.LowK);
}

void stopLoss(QuintaroAnalysis& mf, int16_t onOff, double threshold, int16_t& flag, double entryClose,
              int day) {
    if (!stopLossFires(onOff, threshold, flag, mf.CloseK, entryClose, day)) return;
    StopLossCheck(mf, onOff, threshold, flag, mf.CloseK, entryClose, kCloseSignal, day,
                  mf.DrawStaticTradingSignalsOnOff, mf.ScreenMain, mf.LowK);
}

// Flat-or-long crossing system: entry on a crossing, exit on the opposite one or on the profit
// stop. Inverted swaps which crossing opens and which closes.
void crossingWithProfitStop(QuintaroAnalysis& mf, const QString& SystemName, const SMASystemParameters& p) {
    const bool inverted = p.Inverted;
    runTradingSystemVariant(mf, SystemName, [&] {
        const int n = lastDay(mf.PeriodenCounter);
        const int s = spanDays(p.MASTimeSpan);
        std::vector<double>& avg = smaSeries(mf).line;
        if (!simpleAverageOfClose(mf, s, n, avg)) return;
        const std::vector<double>& c = mf.CloseK;
        // The walk covers days s + 1..n so every crossing test has a prior average day; ProfitStop
        // becomes the profit exit of each open position.
        walkLongPositions(
            mf, walkDays(s + 1, n), {profitStopAbove(p.ProfitStop)},
            [&](int i) { return inverted ? crossesBelow(c, avg, i) : crossesAbove(c, avg, i); },
            [&](int i) { return inverted ? crossesAbove(c, avg, i) : crossesBelow(c, avg, i); });
    });
}

void switchableSystem(QuintaroAnalysis& mf, const QString& SystemName, const SMASystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        const int n = lastDay(mf.PeriodenCounter);
        const int s = spanDays(p.MASTimeSpan);
        std::vector<double>& avg = smaSeries(mf).line;
        if (!simpleAverageOfClose(mf, s, n, avg)) return;
        const std::vector<double>& c = mf.CloseK;
        int16_t flag = 0;
        double entryClose = 0;
        double daysInPosition = 0;
        // Starts after the span so every crossing test reads a written average on the day before.
        for (int i = s + 1; i <= n; ++i) {
            // Opening resets entryClose and the day counter, so the exits measure from the latest
            // entry.
            if (flag == 0 && crossesAbove(c, avg, i)) {
                writeSignal(mf, kOpenSignal, i);
                flag = -1;
                entryClose = c[i];
                daysInPosition = 0;
            }
            if (p.RIExitOnOff == 1 && flag == -1 && crossesAbove(c, avg, i)) {
                writeSignal(mf, kCloseSignal, i);
                flag = 0;
            }
            // Exit when the close crosses below the average, if the row switches it on.
            if (p.CKsMASExitOnOff == 1 && flag == -1 && crossesBelow(c, avg, i)) {
                writeSignal(mf, kCloseSignal, i);
                flag = 0;
            }
            // The counter includes the entry day. Entering on day 100 makes it 1 that day and 10
            // on day 109, which exits if the close is above entryClose; the forced exit comes at
            // 40, on day 139.
            if (p.TimeExits) {
                if (flag == -1) daysInPosition += 1;
                if (daysInPosition >= 10 && flag == -1 && c[i] > entryClose) {
                    writeSignal(mf, kCloseSignal, i);
                    flag = 0;
                }
                if (daysInPosition >= 40 && flag == -1) {
                    writeSignal(mf, kCloseSignal, i);
                    flag = 0;
                }
            }
            // Run after the other exits of the day; each acts only with its row switch at 1 and
            // only on an open position.
            profitStop(mf, p.ProfitStopOnOff, p.ProfitStop, flag, entryClose, i);
            stopLoss(mf, p.StopLossOnOff, p.StopLoss, flag, entryClose, i);
        }
    });
}

void paintHistogram(QuintaroAnalysis& mf, int s, int n, std::span<const double> histogram) {
    PaintMultiLineArgs a;
    a.RefScreen = &mf.ScreenIndicator2;
    a.RefScaleWidth = ChartScaling::scaleWidth(mf.PeriodenCounter, mf.RightEdgeFreeSpace);
    a.RefScaleArray = histogram;
    a.RefScaleFrom = 1;
    a.RefScaleTo = n;
    a.RefDrawFrom = s;
    a.RefDrawTo = n;
    a.RefFirstSeries = std::span<const double>(smaSeries(mf).zeroLine);
    a.RefSecondSeries = histogram;
    a.RefColorNumber = 11;
    PaintMultiLine(mf, a);
}

void paintAverage(QuintaroAnalysis& mf, int s, int n, std::span<const double> line) {
    PaintMultiLineArgs a =
        closesScaleArgs(mf, ChartScaling::scaleWidth(mf.PeriodenCounter, mf.RightEdgeFreeSpace));
    // Scaled on the closes of the average's days only.
    a.RefScaleFrom = s;
    a.RefScaleTo = n;
    // Drawing begins one day after the scale range starts.
    a.RefDrawFrom = s + 1;
    a.RefDrawTo = n;
    a.RefFirstSeries = line;
    a.RefSecondSeries = line;
    a.RefColorNumber = 6;
    a.RefFirstOffset = -1;
    a.RefFirstXOffset = -1;
    PaintMultiLine(mf, a);
}

} // namespace

// Sends the settings and the chart's own line to the calculation, so the chart's average is kept
// in the workspace.
void MovingAverageSimpleChartIndicatorMainControl(QuintaroAnalysis& mf) {
    MovingAverageSimpleChartIndicatorCalculation(
        mf, mf.MovingAvergeSimpleChartIndicatorOnOff, mf.MovingAverageSimpleTimeSpan, mf.CloseK,
        smaSeries(mf).chartLine, mf.DrawMovingAverageSimpleOnOff, mf.DrawMASHistogramOnOff);
}

void MovingAverageSimpleChartIndicatorCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan,
                                                  std::span<const double> Price, std::span<double> SmaLine,
                                                  int16_t DrawAverageOnOff, int16_t DrawHistogramOnOff) {
    if (OnOff == 0) return;
    mf.Message(QStringLiteral("Moving Average Simple Chart Indicator calculation ..."));
    const int n = lastDay(mf.PeriodenCounter);
    const int s = spanDays(TimeSpan);
    // A negative span skips the calculation and painting; only the two messages appear.
    if (s >= 0) {
        // The chart's own line is erased over the days it may hold, not over all 25,000.
        SmaSeries& own = smaSeries(mf);
        simpleAverageInto(mf, trackerOf(SmaLine, own.chartLine, own.chartLineWritten), s, n, SmaLine, Price,
                          1);
        std::vector<double>& histogram = own.histogram;
        // Cleared through at least day 2, so the marker days are reset even for a file of fewer
        // days; with n = 0 days 0..2 are cleared.
        std::fill(histogram.begin(), histogram.begin() + std::max(n, 2) + 1, 0.0);
        // Clipped to both spans so a shorter caller buffer is never read past its end.
        const int last =
            std::min({n, static_cast<int>(Price.size()) - 1, static_cast<int>(SmaLine.size()) - 1});
        // From the span's first day: a close of 105 over an average of 100 stores 5.
        for (int x = s; x <= last; ++x)
            histogram[static_cast<size_t>(x)] =
                Price[static_cast<size_t>(x)] - SmaLine[static_cast<size_t>(x)];
        // Days 1 and 2 pin the automatic scale to -M..M, so the zero line lies in the middle.
        setSymmetricMarkers(mf, histogram, s, n);
        if (DrawHistogramOnOff == 1) paintHistogram(mf, s, n, histogram);
        if (DrawAverageOnOff == 1) paintAverage(mf, s, n, SmaLine);
    }
    mf.Message(QStringLiteral("Moving Average Simple Chart Indicator calculation, calculation"));
}

// The histogram of the last chart calculation, including its marker days 1 and 2.
std::span<const double> movingAverageSimpleHistogram(QuintaroAnalysis& mf) {
    return smaSeries(mf).histogram;
}

const std::span<const SMATradingSystem> smaTradingSystems = kSMASystems;

// Every crossing writes a signal and no position is tracked, so repeated entries or exits without
// the opposite between are possible only as the crossings allow.
void SMASTSWithoutFlag(QuintaroAnalysis& mf, const QString& SystemName, const SMASystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        const int n = lastDay(mf.PeriodenCounter);
        // SpanFromSetting takes the chart's span setting instead of the row's own.
        const int s = spanDays(p.SpanFromSetting ? mf.MovingAverageSimpleTimeSpan : p.MASTimeSpan);
        std::vector<double>& avg = smaSeries(mf).line;
        if (!simpleAverageOfClose(mf, s, n, avg)) return;
        const std::vector<double>& c = mf.CloseK;
        // A crossing needs the day before: day 0 is the earliest.
        for (int i = std::max(p.FromSpanDay ? s : s + 1, 1); i <= n; ++i) {
            if (p.Inverted ? crossesBelow(c, avg, i) : crossesAbove(c, avg, i))
                writeSignal(mf, kOpenSignal, i);
            if (p.Inverted ? crossesAbove(c, avg, i) : crossesBelow(c, avg, i))
                writeSignal(mf, kCloseSignal, i);
        }
    });
}

namespace {

// Long system on the fast average crossing the slow one; inverted swaps the crossing directions.
void twoAverages(QuintaroAnalysis& mf, const QString& SystemName, const SMASystemParameters& p) {
    const bool inverted = p.Inverted;
    runTradingSystemVariant(mf, SystemName, [&] {
        const int n = lastDay(mf.PeriodenCounter);
        const int fastSpan = spanDays(p.FastTimeSpan);
        const int slowSpan = spanDays(p.SlowTimeSpan);
        std::vector<double>& fast = smaSeries(mf).fast;
        std::vector<double>& slow = smaSeries(mf).slow;
        // If either span is unusable no signal is written.
        if (!simpleAverageOfClose(mf, fastSpan, n, fast) || !simpleAverageOfClose(mf, slowSpan, n, slow))
            return;
        const std::vector<double>& c = mf.CloseK;
        int16_t flag = 0;
        double entryClose = 0;
        // Starts after the longer span, so both averages exist on the day before each test.
        for (int i = std::max(fastSpan, slowSpan) + 1; i <= n; ++i) {
            if (flag == 0 && (inverted ? crossesBelow(fast, slow, i) : crossesAbove(fast, slow, i))) {
                writeSignal(mf, kOpenSignal, i);
                flag = -1;
                entryClose = c[i];
            }
            if (flag == -1 && (inverted ? crossesAbove(fast, slow, i) : crossesBelow(fast, slow, i))) {
                writeSignal(mf, kCloseSignal, i);
                flag = 0;
            }
            // Passes 1 as the switch only when the row asks, so StopLoss is ignored otherwise; the
            // inverted row uses -2.
            if (p.StopLossOnOff == 1) stopLoss(mf, 1, p.StopLoss, flag, entryClose, i);
        }
    });
}

} // namespace

// Builds "SystemName; key=value ;key=value ;" over the seven drawn parameters, so each trial's run
// carries its own settings in its name.
QString smaRandomSearchRunName(const QString& SystemName, const SMASystemParameters& p) {
    QString name = SystemName + QStringLiteral("; ");
    const std::pair<const char*, double> pairs[] = {
        {"MASTimeSpan=", p.MASTimeSpan},
        {"CKsMASExitOnOff=", double(p.CKsMASExitOnOff)},
        {"RIExitOnOff=", double(p.RIExitOnOff)},
        {"ProfitStopOnOff=", double(p.ProfitStopOnOff)},
        {"ProfitStop=", p.ProfitStop},
        {"StopLossOnOff=", double(p.StopLossOnOff)},
        {"StopLoss=", p.StopLoss},
    };
    for (const auto& [key, value] : pairs)
        name += QLatin1String(key) + vb::str(value) + QStringLiteral(" ;");
    return name;
}

void SMARandomParameterSearch(QuintaroAnalysis& mf, const QString& SystemName, int MaxTrials) {
    // The scope spans every trial of the search.
    const mainframe::RunScope scope(mf);
    mf.setValueLabelVisible(ValueLabel::IndicatorValue3, true);
    // Returns a value between high and low with the given number of decimals.
    const auto draw = [&mf](double high, double low, int decimals) {
        double v = 0;
        mf.RandomValueInRange(high, low, decimals, v);
        return v;
    };
    // Stops after MaxTrials trials or as soon as StopProcessFlag is -1, checked before each trial.
    for (int trial = 0; trial < MaxTrials && mf.StopProcessFlag != -1; ++trial) {
        SMASystemParameters p;
        // Whole-day spans between 2 and 200.
        p.MASTimeSpan = draw(200, 2, 0);
        p.CKsMASExitOnOff = static_cast<int16_t>(draw(0, 0, 0));
        p.RIExitOnOff = static_cast<int16_t>(draw(0, 0, 0));
        p.ProfitStopOnOff = static_cast<int16_t>(draw(0, 0, 0));
        p.StopLossOnOff = static_cast<int16_t>(draw(0, 0, 0));
        // A profit stop of 0 to 10 and a stop loss of -3.3 to 0, each to one decimal.
        p.ProfitStop = draw(10, 0, 1);
        p.StopLoss = draw(0, -3.3, 1);
        // Each trial runs the switchable system, time exits off since TimeExits keeps its default,
        // under its own parameter-built name.
        switchableSystem(mf, smaRandomSearchRunName(SystemName, p), p);
    }
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry movingAverageSimpleRow{
    "MovingAverageSimpleMainControl",
    "simple moving-average family",
    "families/trend",
    &families::MovingAverageSimpleChartIndicatorMainControl,
    &mainframe::MainframeVariables::MovingAvergeSimpleChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::smaTradingSystems>,
    &mainframe::MainframeVariables::SMAStaticTradingSystemOnOff};

} // namespace families
