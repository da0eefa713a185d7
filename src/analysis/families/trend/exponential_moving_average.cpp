#include "analysis/families/trend/exponential_moving_average.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/trend/trend_chart.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;

constexpr KnownSignal kOpen = kOpenLongBuySignal;
constexpr KnownSignal kClose = kCloseLongSellSignal;

// The family's series, made with the analysis object. The average fills days 1..N on every call, and
// nothing reads beyond N; the histogram is zeroed over the days it uses.
struct EmaSeries {
    std::vector<double> chartLine = std::vector<double>(kSeriesSize);
    std::vector<double> histogram = std::vector<double>(kSeriesSize);
    std::vector<double> line = std::vector<double>(kSeriesSize);
    std::vector<double> fast = std::vector<double>(kSeriesSize);
    std::vector<double> slow = std::vector<double>(kSeriesSize);
    // The span of the closes' average the chart made in the pass open now: a system of that span
    // takes the chart's line.
    PassShared<double> chartHeld;
};
EmaSeries& emaSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<EmaSeries>();
}

// Entry on a crossing above, exit on one below (swapped when inverted), every crossing written: the
// procedure of the rows that keep no position.
void crossWithoutFlag(QuintaroAnalysis& mf, const QString& SystemName, const EMASystemParameters& p);

constexpr EMATradingSystem kEMASystems[] = {
    // The dispatcher's two, in its order.
    {"EMASTSLong1", &crossWithoutFlag, {.SpanFromSetting = true}, true},
    {"EMALong4FTS6", &crossWithoutFlag, {.TimeSpan = 6}, true},
    // Built and tested, run by nothing.
    {"EMASTSSettingSpanInverted", &crossWithoutFlag, {.SpanFromSetting = true, .Inverted = true}, false},
    {"EMASTSFast2Slow4", &EMASTSTwoAverages, {.FastTimeSpan = 2, .SlowTimeSpan = 4, .FirstDay = 11}, false},
    {"EMASTSFast2Slow4Inverted",
     &EMASTSTwoAverages,
     {.Inverted = true, .FastTimeSpan = 2, .SlowTimeSpan = 4, .FirstDay = 11},
     false},
    {"EMASTSSpan4", &crossWithoutFlag, {.TimeSpan = 4}, false},
    {"EMASTSSpan4Inverted", &crossWithoutFlag, {.TimeSpan = 4, .Inverted = true}, false},
    {"EMASTSSpan6Inverted", &crossWithoutFlag, {.TimeSpan = 6, .Inverted = true}, false},
    {"EMASTSSpan13", &crossWithoutFlag, {.TimeSpan = 13}, false},
    {"EMASTSSpan13Inverted", &crossWithoutFlag, {.TimeSpan = 13, .Inverted = true}, false},
    {"EMASTSSpan28", &crossWithoutFlag, {.TimeSpan = 28}, false},
    {"EMASTSSpan28InvertedSPp4SLm4",
     &EMASTSCrossWithStops,
     {.TimeSpan = 28, .Inverted = true, .ProfitStop = 4, .StopLoss = -4},
     false},
    {"EMASTSSpan28SPp2SLm2", &EMASTSCrossWithStops, {.TimeSpan = 28, .ProfitStop = 2, .StopLoss = -2}, false},
    {"EMASTSSpan28InvertedSPp2SLm2",
     &EMASTSCrossWithStops,
     {.TimeSpan = 28, .Inverted = true, .ProfitStop = 2, .StopLoss = -2},
     false},
};

// A span the exponential average can take: at least one day (a smaller one has a smoothing constant
// above 1, or none). Anything else is reported and computes nothing.
bool usableSpan(QuintaroAnalysis& mf, double span) {
    if (span >= 1 && span <= kSeriesSize) return true;
    refuse(mf, QStringLiteral("EMA time span must lie between 1 and 25001"));
    return false;
}

// The exponential average of the closes into `line`; false for a span it cannot take.
bool closeAverage(QuintaroAnalysis& mf, double span, std::vector<double>& line) {
    if (!usableSpan(mf, span)) return false;
    mf.ExponetionellerMovingAverage(1, mf.CloseK, span, line);
    return true;
}

// The same, or the chart's line when it made this average earlier in the pass (the average's texts
// are shown); nullptr for a span it cannot take.
const std::vector<double>* sharedCloseAverage(QuintaroAnalysis& mf, double span) {
    EmaSeries& s = emaSeries(mf);
    if (s.chartHeld.holds(mf, span)) {
        mf.Message("Exponetioneller Moving Average calculation ...");
        mf.Message("Exponetioneller Moving Average calculation, completed");
        return &s.chartLine;
    }
    return closeAverage(mf, span, s.line) ? &s.line : nullptr;
}

void crossWithoutFlag(QuintaroAnalysis& mf, const QString& SystemName, const EMASystemParameters& p) {
    const double span = p.SpanFromSetting ? mf.EMATimeSpan : p.TimeSpan;
    const bool inverted = p.Inverted;
    runTradingSystemVariant(mf, SystemName, [&] {
        const std::vector<double>* average = sharedCloseAverage(mf, span);
        if (!average) return;
        const std::vector<double>& e = *average;
        const int n = lastDay(mf.PeriodenCounter);
        const std::vector<double>& c = mf.CloseK;
        for (int x = spanDays(span) + 1; x <= n; ++x) {
            if (inverted ? crossesBelow(c, e, x) : crossesAbove(c, e, x)) writeSignal(mf, kOpen, x);
            if (inverted ? crossesAbove(c, e, x) : crossesBelow(c, e, x)) writeSignal(mf, kClose, x);
        }
    });
}

} // namespace

void EMAChartIndicatorMainControl(QuintaroAnalysis& mf) {
    EmaSeries& s = emaSeries(mf);
    s.chartHeld.forget();
    const int16_t on = mf.ExponentionellerMovingAverageChartIndicatorOnOff;
    const double span = mf.EMATimeSpan;
    EMAChartIndicatorCalculation(mf, on, mf.CloseK, span, s.chartLine, mf.DrawEMAOnOff,
                                 mf.DrawEMAHistogramOnOff);
    // The average was made where the calculation ran with a span it takes.
    if (on != 0 && span >= 1 && span <= kSeriesSize) s.chartHeld.made(mf, span);
}

void EMAChartIndicatorCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<const double> Price,
                                  double TimeSpan, std::span<double> Ema, int16_t DrawLineOnOff,
                                  int16_t DrawHistogramOnOff) {
    if (OnOff == 0) return;
    mf.Message(QStringLiteral("EMA Chart Indicator calculation ..."));
    if (usableSpan(mf, TimeSpan)) {
        mf.ExponetionellerMovingAverage(1, Price, TimeSpan, Ema);
        const int n = lastDay(mf.PeriodenCounter);
        const int s = spanDays(TimeSpan);
        std::vector<double>& histogram = emaSeries(mf).histogram;
        closeDistanceHistogram(mf, Price, Ema, s, n, histogram);
        if (DrawHistogramOnOff == 1) paintBarsFromZero(mf, mf.ScreenIndicator2, histogram, 1, n, s, n, 11);
        if (DrawLineOnOff == 1) paintOnCloses(mf, Ema, 1, n, s, n, 14);
    }
    mf.Message(QStringLiteral("EMA Chart Indicator calculation, completed"));
}

std::span<const double> emaHistogram(QuintaroAnalysis& mf) {
    return emaSeries(mf).histogram;
}

const std::span<const EMATradingSystem> emaTradingSystems = kEMASystems;

void EMASTSTwoAverages(QuintaroAnalysis& mf, const QString& SystemName, const EMASystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        std::vector<double>& fast = emaSeries(mf).fast;
        std::vector<double>& slow = emaSeries(mf).slow;
        if (!closeAverage(mf, p.FastTimeSpan, fast) || !closeAverage(mf, p.SlowTimeSpan, slow)) return;
        const int n = lastDay(mf.PeriodenCounter);
        for (int x = std::max(p.FirstDay, 1); x <= n; ++x) {
            if (p.Inverted ? crossesBelow(fast, slow, x) : crossesAbove(fast, slow, x))
                writeSignal(mf, kOpen, x);
            if (p.Inverted ? crossesAbove(fast, slow, x) : crossesBelow(fast, slow, x))
                writeSignal(mf, kClose, x);
        }
    });
}

void EMASTSCrossWithStops(QuintaroAnalysis& mf, const QString& SystemName, const EMASystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        std::vector<double>& e = emaSeries(mf).line;
        if (!closeAverage(mf, p.TimeSpan, e)) return;
        const int n = lastDay(mf.PeriodenCounter);
        const std::vector<double>& c = mf.CloseK;
        int16_t flag = 0;
        double entryClose = 0;
        for (int x = spanDays(p.TimeSpan) + 1; x <= n; ++x) {
            if (flag == 0 && (p.Inverted ? crossesBelow(c, e, x) : crossesAbove(c, e, x))) {
                writeSignal(mf, kOpen, x);
                flag = -1;
                entryClose = c[x];
            }
            if (flag == -1 && (p.Inverted ? crossesAbove(c, e, x) : crossesBelow(c, e, x))) {
                writeSignal(mf, kClose, x);
                flag = 0;
            }
            closeProfitStop(mf, 1, p.ProfitStop, flag, entryClose, x);
            closeStopLoss(mf, 1, p.StopLoss, flag, entryClose, x);
        }
    });
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry emaRow{
    "EMAMainControl",
    "exponential moving-average family",
    "families/trend",
    &families::EMAChartIndicatorMainControl,
    &mainframe::MainframeVariables::ExponentionellerMovingAverageChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::emaTradingSystems>,
    &mainframe::MainframeVariables::EMAStaticTradingSystemOnOff};

} // namespace families
