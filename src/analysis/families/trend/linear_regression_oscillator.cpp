#include "analysis/families/trend/linear_regression_oscillator.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/common/written_days.h"
#include "analysis/families/trend/trend_chart.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;

constexpr int kSystemFirstDay = 20;
constexpr int kStudyWindow = 50;
constexpr int kStudyDrawFrom = 201;

struct LrvSeries {
    std::vector<double> dayNumber = std::vector<double>(kSeriesSize);
    std::vector<double> chartSlope = std::vector<double>(kSeriesSize);
    std::vector<double> chartSmoothed = std::vector<double>(kSeriesSize);
    std::vector<double> slope = std::vector<double>(kSeriesSize);
    std::vector<double> smoothed = std::vector<double>(kSeriesSize);
    std::vector<double> average = std::vector<double>(kSeriesSize);
    std::vector<double> study = std::vector<double>(kSeriesSize);
    WrittenDays chartSlopeWritten, chartSmoothedWritten, slopeWritten, smoothedWritten, studyWritten;
    double deviation = 0;
    // The window of the chart's slope and smoothed slope made in the pass open now (with smoothing):
    // a system of that window takes them.
    PassShared<int> chartHeld;
    LrvSeries() {
        for (int x = 0; x < kSeriesSize; ++x)
            dayNumber[static_cast<size_t>(x)] = x;
    }
};
LrvSeries& lrvSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<LrvSeries>();
}

constexpr LRVTradingSystem kLRVSystems[] = {
    {"LRV2STSLong1a", &LRV2STS, {.Window = 15, .Rule = LRVRule::SlopeCrossesAverage, .StopLoss = -1}, true},
    {"LRV2STSLong2b",
     &LRV2STS,
     {.Window = 8, .Rule = LRVRule::AverageDirection, .ProfitStop = 2, .StopLoss = -4},
     true},
    // Built and tested, run by nothing.
    {"LRV2STSLong1aWindow8",
     &LRV2STS,
     {.Window = 8, .Rule = LRVRule::SlopeCrossesAverage, .StopLoss = -1},
     false},
    {"LRV2STSLong2bWindow15",
     &LRV2STS,
     {.Window = 15, .Rule = LRVRule::AverageDirection, .ProfitStop = 2, .StopLoss = -4},
     false},
    {"LRV2STSSmoothedWindow15",
     &LRV2STS,
     {.Window = 15, .Rule = LRVRule::SmoothedDirection, .ProfitStop = 2, .StopLoss = -4},
     false},
    {"LRV2STSSmoothedWindow8",
     &LRV2STS,
     {.Window = 8, .Rule = LRVRule::SmoothedDirection, .ProfitStop = 2, .StopLoss = -4},
     false},
    {"LRV2STSSmoothedWindow4",
     &LRV2STS,
     {.Window = 4, .Rule = LRVRule::SmoothedDirection, .ProfitStop = 2, .StopLoss = -4},
     false},
};

// The sum of the squares of 0..m.
constexpr int64_t squaresUpTo(int64_t m) {
    return m * (m + 1) * (2 * m + 1) / 6;
}

// The slopes of days first..last, each over the w + 1 days up to it, as LinearRegressionSlopeCalculation
// gives them against the day numbers (X[t] = t). Days are taken kLanes at a time: each keeps its own
// sums, added in the same order as alone, so the days' add chains run side by side instead of one
// after another. The sums of the day numbers and of their squares are whole numbers far below 2^53,
// so every partial sum is exact: they are taken in closed form, the very values the loop adds up.
constexpr int kLanes = 8;
// Two days' sums in one register: each lane adds and multiplies exactly as a lone double would.
using DayPair = double __attribute__((vector_size(16)));
constexpr int kPairs = kLanes / 2;
inline DayPair loadPair(const double* p) {
    DayPair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void regressionSlopes(std::span<const double> X, std::span<const double> Y, int w, int first, int last,
                      std::span<double> Slope) {
    const double n = w + 1;
    int i = first;
    for (; i + kLanes - 1 <= last; i += kLanes) {
        DayPair sy[kPairs] = {}, sxy[kPairs] = {};
        const double* x = X.data() + (i - w);
        const double* y = Y.data() + (i - w);
        for (int k = 0; k <= w; ++k)
            for (int j = 0; j < kPairs; ++j) {
                const DayPair yk = loadPair(y + k + 2 * j);
                sy[j] += yk;
                sxy[j] += loadPair(x + k + 2 * j) * yk;
            }
        for (int j = 0; j < kLanes; ++j) {
            const int64_t from = i + j - w, to = i + j;
            const auto sx = static_cast<double>((from + to) * (to - from + 1) / 2);
            const auto sxx = static_cast<double>(squaresUpTo(to) - squaresUpTo(from - 1));
            const double d = n * sxx - sx * sx;
            Slope[size_t(i + j)] = (n * sxy[j / 2][j % 2] - sy[j / 2][j % 2] * sx) / d;
        }
    }
    for (; i <= last; ++i)
        LinearRegressionSlopeCalculation(X, Y, i - w, i, Slope[size_t(i)]);
}

} // namespace

void LinearRegressionSlopeCalculation(std::span<const double> X, std::span<const double> Y, int FromDay,
                                      int ToDay, double& Slope) {
    const double n = ToDay - FromDay + 1;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = FromDay; i <= ToDay; ++i) {
        sx += X[i];
        sy += Y[i];
        sxx += X[i] * X[i];
        sxy += X[i] * Y[i];
    }
    const double d = n * sxx - sx * sx;
    Slope = (n * sxy - sy * sx) / d;
}

void LinearRegressionOscilatorChartIndicatorMainControl(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.LinearRegressionOscilatorByTovrinChartIndicatorOnOff == 0) return;
    LrvSeries& s = lrvSeries(mf);
    s.chartHeld.forget();
    s.chartSlopeWritten.zero(s.chartSlope, mf.PeriodenCounter);
    s.chartSmoothedWritten.zero(s.chartSmoothed, mf.PeriodenCounter);
    const bool made = LinearRegressionOscilatorByTovrinCalculation(
        mf, mf.LinearRegressionOscilatorByTovrinChartIndicatorOnOff,
        mf.LinearRegressionOscilatorByTovrinSmoothOnOff, mf.LinearRegressionOscilatorByTovrinSpecialTimeSpan,
        s.chartSlope, s.chartSmoothed, 1, mf.LinearRegressionOscilatorByTovrinUpperSTDValue,
        mf.LinearRegressionOscilatorByTovrinMiddleSTDValue,
        mf.LinearRegressionOscilatorByTovrinLowerSTDValue);
    // Made with smoothing, the window is at least 2 days.
    if (made && mf.LinearRegressionOscilatorByTovrinSmoothOnOff != 0)
        s.chartHeld.made(mf, spanDays(mf.LinearRegressionOscilatorByTovrinSpecialTimeSpan));
}

bool LinearRegressionOscilatorByTovrinCalculation(QuintaroAnalysis& mf, int16_t OnOff, int16_t SmoothOnOff,
                                                  double SpecialTimeSpan, std::span<double> Slope,
                                                  std::span<double> Smoothed, int16_t DrawOnOff,
                                                  double UpperSTDValue, double MiddleSTDValue,
                                                  double LowerSTDValue) {
    if (OnOff == 0) return true;
    mf.Message(QStringLiteral("Linear Regression Oscilator By Tovrin calculation ..."));
    const int w = spanDays(SpecialTimeSpan);
    // One day has no slope (its fit divides by zero), and the smoothing reads three days back.
    if (w < 1 || (SmoothOnOff != 0 && w < 2)) {
        refuse(mf, SmoothOnOff != 0
                       ? QStringLiteral("Linear regression window must be at least 2 with smoothing")
                       : QStringLiteral("Linear regression window must be at least 1"));
        return false;
    }
    LrvSeries& s = lrvSeries(mf);
    const int n = std::min({lastDay(mf.PeriodenCounter), static_cast<int>(Slope.size()) - 1,
                            static_cast<int>(Smoothed.size()) - 1});
    regressionSlopes(s.dayNumber, mf.CloseK, w, w + 1, n, Slope);
    double deviation = 0;
    mf.StandartDeviation(w + 1, n, zeroSeries(), Slope, deviation, 1);
    s.deviation = deviation;
    mf.SmoothFunctionCalculation(w + 1, n, Slope, Smoothed, SmoothOnOff);
    Slope[1] = 3 * deviation;
    Slope[2] = -3 * deviation;
    if (DrawOnOff == 1) {
        PictureBox& screen = mf.ScreenIndicator;
        paintLevel(mf, screen, Slope, 1, n, deviation * UpperSTDValue, 1, n, 10);
        paintLevel(mf, screen, Slope, 1, n, deviation * MiddleSTDValue, 1, n, 15);
        paintLevel(mf, screen, Slope, 1, n, deviation * LowerSTDValue, 1, n, 12);
        paintPolyline(mf, screen, Slope, 0, 0, 1, n, Smoothed, w + 1, n, 11);
        paintPolyline(mf, screen, Slope, 0, 0, 1, n, Slope, w + 1, n, 13);
    }
    mf.Message(QStringLiteral("Linear Regression Oscilator By Tovrin calculation, completed"));
    return true;
}

double linearRegressionSlopeDeviation(QuintaroAnalysis& mf) {
    return lrvSeries(mf).deviation;
}

const std::span<const LRVTradingSystem> lrvTradingSystems = kLRVSystems;

std::span<const double> lrvSlopeAverage(QuintaroAnalysis& mf) {
    return lrvSeries(mf).average;
}

void LRV2STS(QuintaroAnalysis& mf, const QString& SystemName, const LRVSystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        LrvSeries& s = lrvSeries(mf);
        const int n = lastDay(mf.PeriodenCounter);
        const bool taken = s.chartHeld.holds(mf, spanDays(p.Window));
        if (taken) {
            // The chart's slope and smoothed slope of this window: the calculation's texts, and its
            // deviation taken again where the chart took it (before the marks of days 1 and 2), with
            // its report where it cannot be.
            mf.Message(QStringLiteral("Linear Regression Oscilator By Tovrin calculation ..."));
            double deviation = 0;
            mf.StandartDeviation(spanDays(p.Window) + 1, n, zeroSeries(), s.chartSlope, deviation, 1);
            s.deviation = deviation;
            mf.SmoothFunctionTexts();
            mf.Message(QStringLiteral("Linear Regression Oscilator By Tovrin calculation, completed"));
        } else {
            s.slopeWritten.zero(s.slope, mf.PeriodenCounter);
            s.smoothedWritten.zero(s.smoothed, mf.PeriodenCounter);
            if (!LinearRegressionOscilatorByTovrinCalculation(mf, 1, 1, p.Window, s.slope, s.smoothed, 0, 3,
                                                              0, -3))
                return;
        }
        const std::vector<double>& slope = taken ? s.chartSlope : s.slope;
        const std::vector<double>& sm = taken ? s.chartSmoothed : s.smoothed;
        std::vector<double>& a = s.average;
        freshWeightedAverage(mf, 10, a, slope);
        // Nothing to draw before the first day of the rules.
        if (kSystemFirstDay <= n)
            paintPolyline(mf, mf.ScreenIndicator, a, 0, 0, 1, n, a, kSystemFirstDay, n, 15);
        const auto entry = [&](int bar) {
            switch (p.Rule) {
            case LRVRule::SlopeCrossesAverage:
                return slope[bar] >= a[bar] && slope[bar - 1] < a[bar - 1];
            case LRVRule::AverageDirection:
                return a[bar] > a[bar - 1];
            case LRVRule::SmoothedDirection:
                return sm[bar] > sm[bar - 1];
            }
            return false;
        };
        const auto exit = [&](int bar) {
            switch (p.Rule) {
            case LRVRule::SlopeCrossesAverage:
                return slope[bar] < a[bar] && slope[bar - 1] >= a[bar - 1];
            case LRVRule::AverageDirection:
                return a[bar] < a[bar - 1];
            case LRVRule::SmoothedDirection:
                return sm[bar] < sm[bar - 1];
            }
            return false;
        };
        walkLongPositions(mf, walkDays(kSystemFirstDay, n),
                          {p.ProfitStop != 0 ? profitStopAbove(p.ProfitStop) : PercentStop{},
                           p.StopLoss != 0 ? stopLossBelow(p.StopLoss) : PercentStop{}},
                          entry, exit);
    });
}

std::span<const double> RollingRegressionStudy(QuintaroAnalysis& mf) {
    LrvSeries& s = lrvSeries(mf);
    s.studyWritten.zero(s.study, mf.PeriodenCounter);
    const int n = lastDay(mf.PeriodenCounter);
    regressionSlopes(s.dayNumber, mf.CloseK, kStudyWindow - 1, kStudyWindow + 1, n, s.study);
    if (kStudyDrawFrom <= n) paintOnCloses(mf, s.study, 1, n, kStudyDrawFrom, n, 11);
    return s.study;
}

} // namespace families

namespace families {

// Switches of the family's settings besides the row's own two. The smoothing, which the chart step reads
// itself.
constexpr mainframe::FurtherSwitch linearRegressionOscilatorFurtherSwitches[] = {
    {&mainframe::MainframeVariables::LinearRegressionOscilatorByTovrinSmoothOnOff,
     mainframe::SwitchPart::Indicator},
};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry linearRegressionOscilatorRow{
    "LinearRegressionOscilatorMainControl",
    "linear-regression oscillator family",
    "families/trend",
    &families::LinearRegressionOscilatorChartIndicatorMainControl,
    &mainframe::MainframeVariables::LinearRegressionOscilatorByTovrinChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::lrvTradingSystems>,
    &mainframe::MainframeVariables::LinearRegressionOscilatorByTovrinSTSOnOff,
    linearRegressionOscilatorFurtherSwitches};

} // namespace families
