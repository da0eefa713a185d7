/*
 * Computes the money flow index. Each day's typical price, (high + low + close) / 3, times its
 * volume counts as positive or negative flow, depending on whether the typical price rose from the
 * day before. The index over the last TimeSpan days is 100 - 100 / (1 + positive sum / negative
 * sum), then smoothed, averaged and drawn on ScreenIndicator with three level lines. The chart
 * step and the two long systems both run mfiCalculation but write separate series kept in the
 * analysis workspace, so a system run leaves the drawn index as it is. The file also holds a rule
 * scan over a given index series, a histogram bar painter and a single model filter verdict.
 */
#include "analysis/families/oscillators/money_flow_index.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/oscillators/change_sums.h"
#include "analysis/families/oscillators/oscillator_by_momentum.h"
#include "analysis/families/oscillators/oscillator_drawing.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/vector_forms.h"
#include "platform/picture_box.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;

// One set per analysis, fetched from its workspace and shared by every call. The chart and system
// pairs are kept apart so that neither overwrites the other. The last three are scratch that each
// calculation clears and refills.
struct MfiSeries {
    std::vector<double> chartMfi = std::vector<double>(kSeriesSize);
    std::vector<double> chartAverage = std::vector<double>(kSeriesSize);
    std::vector<double> systemMfi = std::vector<double>(kSeriesSize);
    std::vector<double> systemAverage = std::vector<double>(kSeriesSize);
    std::vector<double> typical = std::vector<double>(kSeriesSize);
    std::vector<double> positive = std::vector<double>(kSeriesSize);
    std::vector<double> negative = std::vector<double>(kSeriesSize);
};
MfiSeries& mfiSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<MfiSeries>();
}

// The one procedure of the table's rows: each row's parameters make its system.
void mfiSystem(QuintaroAnalysis& mf, const QString& SystemName, const MFISystemParameters& p);

// The chain row at the end of the file names no table runner, so neither system is traded.
constexpr MFITradingSystem kMFISystems[] = {
    {"MFISTSLongMAWCross", &mfiSystem, {.Inverted = false}, false},
    {"MFISTSLongMAWCrossInverted", &mfiSystem, {.Inverted = true}, false},
};

// A span of 14 passes, while 14.5, 0.5 and NaN fail, since every comparison with NaN is false.
bool mfiWholeSpan(double span) {
    return span >= 1 && span == std::floor(span);
}

// The flow sums of m days side by side (from the day `plus` and `minus` point at), each still added
// from its own day back to the day span - 1 before it in turn: whole blocks of days in registers,
// W days to a vector, then the days left over one at a time.
template <int W>
[[gnu::always_inline]] inline void flowSums(const double* plus, const double* minus, int span, int m,
                                            double* ups, double* downs) {
    // Loads go through memcpy, so the day pointers need no vector alignment.
    typedef double V __attribute__((vector_size(W * sizeof(double))));
    constexpr int kVectors = 4;
    constexpr int kDays = W * kVectors;
    int j = 0;
    for (; j + kDays <= m; j += kDays) {
        V up[kVectors] = {}, down[kVectors] = {};
        // Days are added in the same order as in the scalar tail (k = 0 first), so a day's sum is
        // the same whichever path takes it.
        for (int k = 0; k < span; ++k)
            for (int q = 0; q < kVectors; ++q) {
                V p, n;
                std::memcpy(&p, plus + j + q * W - k, sizeof p);
                std::memcpy(&n, minus + j + q * W - k, sizeof n);
                up[q] = up[q] + p;
                down[q] = down[q] + n;
            }
        std::memcpy(ups + j, up, sizeof up);
        std::memcpy(downs + j, down, sizeof down);
    }
    for (; j < m; ++j) {
        double up = 0, down = 0;
        for (int k = 0; k < span; ++k) {
            up = up + plus[j - k];
            down = down + minus[j - k];
        }
        ups[j] = up;
        downs[j] = down;
    }
}

bool mfiCalculation(QuintaroAnalysis& mf, int16_t OnOff, int16_t SmoothOnOff, double UpperLevel,
                    double MiddleLevel, double LowerLevel, std::span<double> MFI, std::span<double> MFIMAW,
                    std::span<const double> HighSeries, std::span<const double> LowSeries,
                    std::span<const double> CloseSeries, double TimeSpan, double MAWTimeSpan,
                    int16_t DrawOnOff) {
    // Switched off, nothing is read, written or reported, and false tells the systems to mark
    // nothing.
    if (OnOff == 0) return false;
    mf.Message(QStringLiteral("Money Flow Index calculation ..."));
    // Both spans must be whole days of at least 1, because they fix window lengths and the first
    // drawn days.
    if (!mfiWholeSpan(TimeSpan) || !mfiWholeSpan(MAWTimeSpan)) {
        oscillators::reportSpanOutOfRange(mf, QStringLiteral("Money Flow Index"));
        return false;
    }
    const int span = spanDays(TimeSpan);
    const int n = lastDay(mf.PeriodenCounter);
    // Every series is read only up to the shortest of them and the last loaded day.
    const int last =
        std::min({n, static_cast<int>(MFI.size()) - 1, static_cast<int>(HighSeries.size()) - 1,
                  static_cast<int>(LowSeries.size()) - 1, static_cast<int>(CloseSeries.size()) - 1});
    MfiSeries& w = mfiSeries(mf);
    std::vector<double>& tp = w.typical;
    std::vector<double>& plus = w.positive;
    std::vector<double>& minus = w.negative;
    // Cleared so that day 1, which gets no flow, adds 0 to the first window.
    oscillators::clearDays(tp, n);
    oscillators::clearDays(plus, n);
    oscillators::clearDays(minus, n);
    const std::vector<double>& volume = mf.VolumeK;
    for (int t = 1; t <= last; ++t)
        tp[t] = (HighSeries[t] + LowSeries[t] + CloseSeries[t]) / 3;
    // An unchanged typical price counts as a falling day; the other side keeps its 0. On prices
    // that move at random the comparison is a coin toss: chosen, not jumped on.
    for (int t = 2; t <= last; ++t) {
        // Example: volumes 1000 and typical prices 10 then 10 give a negative flow of 10000 on the
        // second day, because an equal price counts as falling.
        const double flow = volume[t] * tp[t];
        const bool rose = tp[t] > tp[t - 1];
        plus[t] = rose ? flow : 0.0;
        minus[t] = rose ? 0.0 : flow;
    }
    constexpr int kBlock = 256;
    double ups[kBlock];
    double downs[kBlock];
    const series::KernelVersion version = series::activeKernelVersion();
    // The window of day t covers days t - span + 1 to t, so the first window (t0 = span) starts at
    // day 1 and nothing before it is read. Example: with span 14 and last 600, the blocks are
    // 14..269, 270..525 and 526..600 (m = 75). If last is below span, no index is written.
    for (int t0 = span; t0 <= last; t0 += kBlock) {
        const int m = std::min(kBlock, last - t0 + 1);
        // The active kernel version picks the form: two doubles to a vector, or four in the AVX2
        // build. With W = 2 and m = 75, nine vector blocks cover 72 days and the last 3 days go
        // one at a time.
        series::inVectorForm<&flowSums<2>, series::avx2Compiled<&flowSums<4>>>(
            version, plus.data() + t0, minus.data() + t0, span, m, ups, downs);
        for (int j = 0; j < m; ++j) {
            // A window without falling flow has no ratio; if it rose at all, it reads the top of
            // the scale.
            double index = 0;
            // Example: ups 300 and downs 100 give ratio 3 and an index of 100 - 25 = 75.
            if (downs[j] != 0) {
                const double ratio = ups[j] / downs[j];
                if (ratio + 1 != 0) index = 100 - 100 / (ratio + 1);
            } else if (ups[j] > 0) {
                index = 100;
            }
            MFI[t0 + j] = index;
        }
    }
    // MFI is both source and target, so the smoothing works in place.
    mf.SmoothFunctionCalculation(4, n, MFI, MFI, SmoothOnOff);
    mf.MovingAverageWeightedCalculation(MAWTimeSpan, MFIMAW, MFI, 0, mf.ScreenIndicator);
    // Set after the smoothing and the average so that neither reads them, and set even when
    // nothing is drawn. The systems start their walk on day 4 or later and compare with the day
    // before, so they never read days 1 and 2.
    if (MFI.size() > 2) {
        MFI[1] = 0;
        MFI[2] = 100;
    }
    if (DrawOnOff == 1) {
        const oscillators::OscillatorScale levels{&mf.ScreenIndicator, MFI, 1, double(n)};
        oscillators::paintLevelLine(mf, levels, 1, n, UpperLevel, 12);
        oscillators::paintLevelLine(mf, levels, 1, n, MiddleLevel, 7);
        oscillators::paintLevelLine(mf, levels, 1, n, LowerLevel, 10);
        // Example: with TimeSpan 14 and MAWTimeSpan 9, the index is drawn from day 15 and its
        // average from day 24.
        const oscillators::OscillatorScale lines{&mf.ScreenIndicator, MFI, TimeSpan + 1, double(n)};
        oscillators::paintSeriesLine(mf, lines, TimeSpan + MAWTimeSpan + 1, n, MFIMAW, 11);
        oscillators::paintSeriesLine(mf, lines, TimeSpan + 1, n, MFI, 13);
    }
    mf.Message(QStringLiteral("Money Flow Index calculation, completed"));
    return true;
}

void mfiSystem(QuintaroAnalysis& mf, const QString& SystemName, const MFISystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        MfiSeries& s = mfiSeries(mf);
        const int n = lastDay(mf.PeriodenCounter);
        // Cleared on each run so that days the calculation leaves unwritten hold 0, not another
        // system's values.
        oscillators::clearDays(s.systemMfi, n);
        oscillators::clearDays(s.systemAverage, n);
        // The systems take the index unsmoothed and undrawn, over the spans of the chart's
        // settings. With a span that fails, nothing is marked.
        if (!mfiCalculation(mf, 1, 0, 0, 0, 0, s.systemMfi, s.systemAverage, mf.HighK, mf.LowK, mf.CloseK,
                            mf.MoneyFlowIndexTimeSpan, mf.MoneyFlowIndexMAWTimeSpan, 0))
            return;
        const std::vector<double>& x = s.systemMfi;
        const std::vector<double>& m = s.systemAverage;
        // Example: spans 14 and 9 start the walk on day 25, so its comparison with the day before
        // reads day 24 at the earliest, where the average first appears.
        const WalkDays days =
            walkDays(spanDays(mf.MoneyFlowIndexTimeSpan) + spanDays(mf.MoneyFlowIndexMAWTimeSpan) + 2, n);
        // Inverted enters when the index falls below its average and leaves when it rises above
        // it. The plain form enters on a rise above and leaves when it falls to or below the
        // average.
        if (p.Inverted)
            walkLongMarks(
                mf, days, [&](int t) { return x[t] < m[t] && x[t - 1] >= m[t - 1]; },
                [&](int t) { return x[t] > m[t] && x[t - 1] <= m[t - 1]; });
        else
            walkLongMarks(
                mf, days, [&](int t) { return x[t] > m[t] && x[t - 1] <= m[t - 1]; },
                [&](int t) { return x[t] <= m[t] && x[t - 1] > m[t - 1]; });
    });
}

// The scan's fixed patterns of the index on day t and the two days before.
struct RulePattern {
    // Name and text are copied into each hit the pattern makes.
    const char* name;
    const char* text;
    bool (*holds)(double today, double before, double twoBefore);
};
// One day can match several patterns: 55, 40, 40 holds for both SYS1 and SYS2.
constexpr RulePattern kPatterns[] = {
    {"MFI-SYS1-OPENLONG", "RefMFLI(t) >= 50 And RefMFLI(t - 1) < 50 And RefMFLI(t - 2) < 50 Then",
     [](double a, double b, double c) { return a >= 50 && b < 50 && c < 50; }},
    {"MFI-SYS2-OPENLONG", "RefMFLI(t) >= 45 And RefMFLI(t - 1) < 45 And RefMFLI(t - 2) < 45 Then",
     [](double a, double b, double c) { return a >= 45 && b < 45 && c < 45; }},
    {"MFI-SYS3-OPENLONG", "RefMFLI(t) <= 20 And RefMFLI(t - 1) > 20 And RefMFLI(t - 2) > 20",
     [](double a, double b, double c) { return a <= 20 && b > 20 && c > 20; }},
    {"MFI-SYS4-OPENLONG", "RefMFLI(t) >= 20 And RefMFLI(t - 1) < 20 And RefMFLI(t - 2) < 20",
     [](double a, double b, double c) { return a >= 20 && b < 20 && c < 20; }},
    {"MFI-SYS5-OPENLONG", "RefMFLI(t) <= 30 And RefMFLI(t - 1) >= 31 And RefMFLI(t - 2) >= 32",
     [](double a, double b, double c) { return a <= 30 && b >= 31 && c >= 32; }},
    {"MFI-SYS6-OPENLONG", "RefMFLI(t) <= 10 And RefMFLI(t - 1) > 10 And RefMFLI(t - 2) > 10",
     [](double a, double b, double c) { return a <= 10 && b > 10 && c > 10; }},
    {"MFI-SYS7-OPENLONG", "RefMFLI(t) >= 10 And RefMFLI(t - 1) < 10 And RefMFLI(t - 2) < 10",
     [](double a, double b, double c) { return a >= 10 && b < 10 && c < 10; }},
    {"MFI-SYS8-OPENLONG", "RefMFLI(t) < 5 And RefMFLI(t - 1) > 5 And RefMFLI(t - 2) > 5",
     [](double a, double b, double c) { return a < 5 && b > 5 && c > 5; }},
};

} // namespace

void MoneyFlowIndexChartIndicator(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.MoneyFlowIndexChartIndicatorOnOff == 0) return;
    // Emptied before each draw so that days the calculation does not write show 0, not the last
    // run's values.
    MfiSeries& s = mfiSeries(mf);
    const int n = lastDay(mf.PeriodenCounter);
    oscillators::clearDays(s.chartMfi, n);
    oscillators::clearDays(s.chartAverage, n);
    MoneyFlowIndexCalculation(mf, mf.MoneyFlowIndexChartIndicatorOnOff, mf.MFISpecialSmoothCalculationOnOff,
                              mf.MFIUpperLevel, mf.MFIMiddleLevel, mf.MFILowerLevel, s.chartMfi,
                              s.chartAverage, mf.HighK, mf.LowK, mf.CloseK, mf.MoneyFlowIndexTimeSpan,
                              mf.MoneyFlowIndexMAWTimeSpan, 1);
}

void MoneyFlowIndexCalculation(QuintaroAnalysis& mf, int16_t OnOff, int16_t SmoothOnOff, double UpperLevel,
                               double MiddleLevel, double LowerLevel, std::span<double> MFI,
                               std::span<double> MFIMAW, std::span<const double> HighSeries,
                               std::span<const double> LowSeries, std::span<const double> CloseSeries,
                               double TimeSpan, double MAWTimeSpan, int16_t DrawOnOff) {
    mfiCalculation(mf, OnOff, SmoothOnOff, UpperLevel, MiddleLevel, LowerLevel, MFI, MFIMAW, HighSeries,
                   LowSeries, CloseSeries, TimeSpan, MAWTimeSpan, DrawOnOff);
}

const std::span<const MFITradingSystem> moneyFlowIndexTradingSystems = kMFISystems;

// Hits come in two runs: all pattern hits in day order, then the day hits of the found trigger.
std::vector<MfiRuleHit> MFIRuleScanCalculation(QuintaroAnalysis& mf, std::span<const double> RefMFLI) {
    std::vector<MfiRuleHit> hits;
    const int last = std::min<int>(lastDay(mf.PeriodenCounter), static_cast<int>(RefMFLI.size()) - 1);
    const int span = spanDays(mf.MoneyFlowIndexTimeSpan);
    // Starting no earlier than day 2 keeps t - 2 inside the series.
    for (int t = std::max(span, 2); t <= last; ++t) {
        for (const RulePattern& p : kPatterns) {
            if (!p.holds(RefMFLI[t], RefMFLI[t - 1], RefMFLI[t - 2])) continue;
            hits.push_back({t, QLatin1String(p.name), QLatin1String(p.text)});
            // The hook gets the hit's own stored strings.
            mf.EmptyThreeArgumentHook(t, hits.back().name, hits.back().text);
        }
    }
    double level = 0;
    double rate = 0;
    double count = 0;
    bool found = false;
    BestTriggerLevelSearch(mf, RefMFLI, span + 1.0, mf.PeriodenCounter, 75, 10, level, rate, count, found);
    // Without a found level, only the pattern hits are returned.
    if (!found) return hits;
    // Rounded in the current rounding mode, and each day's value is rounded the same way, so days
    // are matched on whole values.
    const double trigger = std::nearbyint(level);
    const QString name = QStringLiteral("MFI-SYS9-OPENLONG-AUTOTRIGGER-") + vb::str(trigger) +
                         QStringLiteral("V ") + vb::str(std::nearbyint(rate)) + QStringLiteral("% ") +
                         QStringLiteral("FRQ ") + vb::str(std::nearbyint(count));
    const QString text = QStringLiteral("RefMFLI Best Go Long Value Trigger");
    for (int t = std::max(span + 2, 0); t <= last; ++t) {
        if (std::nearbyint(RefMFLI[t]) != trigger) continue;
        hits.push_back({t, name, text});
        mf.EmptyThreeArgumentHook(t, name, text);
    }
    return hits;
}

void DrawHistogramBars(PictureBox& Screen, double ScaleHeight, double ScaleWidth, double First, double Last,
                       std::span<const double> Values, double Base, int ColorNumber, int16_t ClearFlag,
                       int16_t XMultiplier, int16_t HalfBarWidth) {
    if (ClearFlag == -1) Screen.cls();
    Screen.setScaleHeight(ScaleHeight);
    Screen.setScaleWidth(ScaleWidth);
    // One user unit per pixel column, so that the bars are filled without gaps.
    const double column = Screen.widthPx() > 0 ? std::fabs(Screen.scaleWidth()) / Screen.widthPx() : 0;
    // Last is capped before it is turned into an int so that a huge value cannot overflow. The
    // range is clipped to the series.
    const int from = std::max(0, static_cast<int>(std::nearbyint(First)));
    const int to = std::min<int>(static_cast<int>(std::nearbyint(std::min(Last, 1e9))),
                                 static_cast<int>(Values.size()) - 1);
    // Bars are numbered from 1 for the first drawn value, whatever its index.
    int bar = 0;
    for (int i = from; i <= to; ++i) {
        ++bar;
        // Example: with XMultiplier 10 and HalfBarWidth 3, the second bar spans 17 to 23.
        const double left = double(XMultiplier) * bar - HalfBarWidth;
        const double right = double(XMultiplier) * bar + HalfBarWidth;
        // The bar runs from Base to Base minus the value.
        const double top = Base - Values[i];
        Screen.box(left, Base, right, top, ColorNumber);
        // The outline is filled with vertical lines one pixel column apart. When the picture has
        // no width, only the outline is drawn.
        if (column > 0)
            for (double x = std::min(left, right); x < std::max(left, right); x += column)
                Screen.line(x, Base, x, top, ColorNumber);
    }
    // The base line is drawn last, across the whole width, over the bars' feet.
    Screen.line(0, Base, ScaleWidth, Base, ColorNumber);
}

void SingleModelFilterCalculation(QuintaroAnalysis& mf, const QString& ModelName, std::span<const double> P,
                                  std::span<const double> Q, std::span<const double> R, double A, double B,
                                  int16_t& Result) {
    // Switched off, Result keeps whatever value it had.
    if (mf.SingleModelFilterOnOff == 0) return;
    mf.Message(keptText(mf, u"Single Model Filter : ", ModelName));
    const int last = std::min({static_cast<int>(mf.PredictionTime), static_cast<int>(P.size()) - 1,
                               static_cast<int>(Q.size()) - 1, static_cast<int>(R.size()) - 1});
    double sumP = 0;
    double sumQ = 0;
    double sumR = 0;
    for (int i = 1; i <= last; ++i) {
        sumP = sumP + P[i];
        sumQ = sumQ + Q[i];
        sumR = sumR + R[i];
    }
    // With nothing in Q and R, there is no share and the verdict is 0.
    if (sumQ + sumR == 0) {
        Result = 0;
        return;
    }
    // The share is Q's percent of Q plus R. Example: sums of 30 and 70 give a share of 30.
    const double share = sumQ / ((sumQ + sumR) / 100);
    // Later rules override earlier ones. With A below B, a share above A and at most B ends at 0
    // whatever sumP is. When none of the rules applies, for example sumP > 0 with B < share <= A,
    // Result is left unchanged.
    if (sumP > 0 && share > A) Result = -1;
    if (sumP <= 0 && share <= B) Result = -1;
    if (sumP <= 0 && share > A) Result = 0;
    if (sumP > 0 && share <= B) Result = 0;
}

} // namespace families

namespace families {

// Switches of the family's settings besides the row's own two. The special smoothing, which the chart step
// reads itself, and its systems switch, which nothing reads: the run trades none of its systems.
constexpr mainframe::FurtherSwitch moneyFlowIndexFurtherSwitches[] = {
    {&mainframe::MainframeVariables::MFISpecialSmoothCalculationOnOff, mainframe::SwitchPart::Indicator},
    {&mainframe::MainframeVariables::MFIStaticTradingSignalsOnOff, mainframe::SwitchPart::Systems},
};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry moneyFlowIndexRow{
    "MoneyFlowIndexMainControl",
    "money-flow index family",
    "families/oscillators",
    &families::MoneyFlowIndexChartIndicator,
    &mainframe::MainframeVariables::MoneyFlowIndexChartIndicatorOnOff,
    nullptr,
    nullptr,
    moneyFlowIndexFurtherSwitches};

} // namespace families
