#include "analysis/families/trend/slope_trend.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/common/written_days.h"
#include "analysis/families/trend/trend_chart.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include "platform/count_text.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;

constexpr SlopeTradingSystem kSlopeSystems[] = {
    {"SlopeTrendSTSLong2",
     &SlopeTrendLongSystem,
     {.spanFrom = 5,
      .spanTo = 25,
      .firstBar = 26,
      .entry = SlopeRule::UpThrough20,
      .exits = {SlopeRule::AtOrBelow20, SlopeRule::OffTheTop}},
     true},
    {"SlopeTrendSTSLong3",
     &SlopeTrendLongSystem,
     {.spanFrom = 2,
      .spanTo = 12,
      .firstBar = 13,
      .entry = SlopeRule::UpThrough20,
      .exits = {SlopeRule::AtOrBelow20, SlopeRule::OffTheTop},
      .profitStopOn = true,
      .profitStop = 3},
     true},
    // Built and tested, run by nothing.
    {"SlopeTrendWideSpanSystem",
     &SlopeTrendLongSystem,
     {.spanFrom = 2,
      .spanTo = 52,
      .firstBar = 53,
      .entry = SlopeRule::UpThrough20,
      .exits = {SlopeRule::AtOrBelow20, SlopeRule::OffTheTop},
      .stopLossOn = true,
      .stopLoss = -1},
     false},
    {"SlopeTrendTopLevelSystem",
     &SlopeTrendLongSystem,
     {.spanFrom = 5,
      .spanTo = 10,
      .firstBar = 11,
      .entry = SlopeRule::UpToTheTop,
      .profitStopOn = true,
      .profitStop = 2,
      .stopLossOn = true,
      .stopLoss = -1},
     false},
    {"SlopeTrendLevelLadderSystem",
     &SlopeTrendLongSystem,
     {.spanFrom = 2,
      .spanTo = 12,
      .firstBar = 11,
      .entry = SlopeRule::UpThrough1,
      .exits = {SlopeRule::DownThrough99, SlopeRule::DownThrough50, SlopeRule::DownThrough20,
                SlopeRule::DownTo1}},
     false},
};

// Whether the weighted averages of the spans up to kMostSharedSpan rose on each day: bit w - 1 of a
// day's word for span w (0 before the span's first average). The chart and the systems count many of
// the same spans, each made once per pass; a day's count over a range of them is one masked bit count.
constexpr int kMostSharedSpan = 64;

struct SlopeSeries {
    std::vector<double> chart = std::vector<double>(kSeriesSize);
    std::vector<double> system = std::vector<double>(kSeriesSize);
    std::vector<double> average = std::vector<double>(kSeriesSize);
    std::vector<double> smoothed = std::vector<double>(kSeriesSize);
    WrittenDays chartWritten, systemWritten, averageWritten, smoothedWritten;
    std::vector<uint64_t> rises = std::vector<uint64_t>(kSeriesSize);
    std::array<PassShared<int>, kMostSharedSpan + 1> risesHeld; // by span: the last day counted
    // The status texts of a calculation under one name, made once per name.
    struct Texts {
        QString name, started, averageHead, completed;
    };
    std::vector<Texts> texts;
    const Texts& textsOf(const QString& name) {
        for (const Texts& t : texts)
            if (t.name == name) return t;
        texts.push_back({name, name + QStringLiteral(" calculation ..."), name + QStringLiteral(" WMA "),
                         name + QStringLiteral(" calculation, completed")});
        return texts.back();
    }
};
SlopeSeries& slopeSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<SlopeSeries>();
}

// A span the calculation can use: a whole number of at least 1 inside the series.
bool usableSpan(double span) {
    return span >= 1 && span <= kSeriesSize - 1 && span == std::floor(span);
}

// The set bits of each 64-bit lane, in steps the compiler keeps in vector registers.
inline uint64_t bitCount(uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555u);
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    x += x >> 8;
    x += x >> 16;
    x += x >> 32;
    return x & 0x7f;
}

// Whether every day from..to of `st` holds zero: then the counts of the spans can be added in any
// order and at once, each sum being exact.
bool allZero(std::span<const double> st, int from, int to) {
    // A zero of either sign is all zero bits but the sign's.
    uint64_t bits = 0;
    for (int t = from; t <= to; ++t)
        bits |= std::bit_cast<uint64_t>(st[size_t(t)]) << 1;
    return bits == 0;
}

// The rule on day t, inline in the systems' day loop.
inline bool ruleHolds(SlopeRule rule, const double* ST, int t) {
    const double now = ST[t], before = ST[t - 1];
    switch (rule) {
    case SlopeRule::None:
        return false;
    case SlopeRule::UpThrough20:
        return now > 20 && before <= 20;
    case SlopeRule::AtOrBelow20:
        return now <= 20;
    case SlopeRule::OffTheTop:
        return now <= 99 && before > 99;
    case SlopeRule::UpToTheTop:
        return now >= 99 && before < 99;
    case SlopeRule::UpThrough1:
        return now > 1 && before <= 1;
    case SlopeRule::DownThrough99:
        return now < 99 && before >= 99;
    case SlopeRule::DownThrough50:
        return now < 50 && before >= 50;
    case SlopeRule::DownThrough20:
        return now < 20 && before >= 20;
    case SlopeRule::DownTo1:
        return now <= 1 && before > 1;
    }
    return false;
}

} // namespace

bool slopeRuleHolds(SlopeRule rule, std::span<const double> ST, int t) {
    return ruleHolds(rule, ST.data(), t);
}

void SlopeTrendChartIndicator(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.TrendSlopeChartIndicatorOnOff == 0) return;
    SlopeSeries& s = slopeSeries(mf);
    std::vector<double>& st = s.chart;
    s.chartWritten.zero(st, mf.PeriodenCounter);
    SlopeTrendCalculation(mf, mf.TrendSlopeChartIndicatorOnOff,
                          QStringLiteral("Slope Trend Chart Indicator "), mf.TrendSlopeMAWfrom,
                          mf.TrendSlopeMAWto, st, 1, mf.TrendSlopeUpperLine, 1, mf.TrendSlopeMiddleLine, 1,
                          mf.TrendSlopeLowerLine, mf.DrawSlopeTrendOnOff, mf.DrawSlopeTrendSSOnOff);
}

namespace {

// SlopeTrendCalculation; without `smoothing` the smoothed copy, which the systems' rules do not
// read, is not made (its texts are shown all the same).
void slopeTrendCalculation(QuintaroAnalysis& mf, int16_t OnOff, const QString& Name, double SpanFrom,
                           double SpanTo, std::span<double> ST, int16_t DrawUpper, double UpperLevel,
                           int16_t DrawMiddle, double MiddleLevel, int16_t DrawLower, double LowerLevel,
                           int16_t DrawSlope, int16_t DrawSmoothed, bool smoothing) {
    if (OnOff == 0) return;
    SlopeSeries& s = slopeSeries(mf);
    const SlopeSeries::Texts& texts = s.textsOf(Name);
    mf.Message(texts.started);
    // The spans index the average (bar W - 1) and bound the drawing: whole, positive and inside.
    if (!usableSpan(SpanFrom) || !usableSpan(SpanTo)) {
        refuse(mf, Name + QStringLiteral(" calculation: the spans must be whole numbers from 1 to ") +
                       vb::str(kSeriesSize - 1));
        return;
    }
    const int n = std::min(lastDay(mf.PeriodenCounter), static_cast<int>(ST.size()) - 1);
    std::vector<double>& avg = s.average;
    // Bar W - 1 holds 0 for every span, so a first average above 0 counts a rise. The count reads
    // bars W - 1 to n, and the average of span W writes bars W to n over those of the span before.
    s.averageWritten.zero(avg, mf.PeriodenCounter);
    // A count that starts from zero on every day is the number of rising spans, added at the end;
    // any other start takes its ones span by span, in the order of the spans.
    const int spanFrom = static_cast<int>(SpanFrom), spanTo = static_cast<int>(SpanTo);
    const bool countsAtOnce = allZero(ST, spanFrom, n);
    double* st = ST.data();
    uint64_t* rises = s.rises.data();
    for (int w = spanFrom; w <= spanTo; ++w) {
        const bool shared = w <= kMostSharedSpan;
        if (shared && s.risesHeld[size_t(w)].holds(mf, n)) {
            // The rises of this span counted earlier in the pass: its average's texts only.
            mf.MovingAverageWeightedTexts();
        } else {
            avg[size_t(w) - 1] = 0;
            mf.MovingAverageWeightedCalculation(w, avg, mf.CloseK, 0, mf.ScreenMain);
            const double* a = avg.data();
            if (shared) {
                PassShared<int>& held = s.risesHeld[size_t(w)];
                held.forget();
                const int bit = w - 1;
                // Only this span writes its bit, and never before day w: those stay 0.
                const uint64_t one = uint64_t(1) << bit, keep = ~one;
                for (int t = w; t <= n; ++t)
                    rises[t] = (rises[t] & keep) | (a[t] > a[t - 1] ? one : 0);
                held.made(mf, n);
            } else {
                // A select rather than a branch: whether the average rose changes from bar to bar.
                for (int t = w; t <= n; ++t)
                    st[t] = a[t] > a[t - 1] ? st[t] + 1 : st[t];
            }
        }
        if (shared && !countsAtOnce) {
            const int bit = w - 1;
            for (int t = w; t <= n; ++t)
                st[t] = (rises[t] >> bit) & 1 ? st[t] + 1 : st[t];
        }
        mf.Message(CountText(texts.averageHead, w, QLatin1StringView(" calculation, completed")));
    }
    if (countsAtOnce && spanFrom <= kMostSharedSpan && spanFrom <= spanTo) {
        // The spans of the range up to kMostSharedSpan, as bits of a day's word.
        const int lastShared = std::min(spanTo, kMostSharedSpan);
        const uint64_t range = (lastShared == 64 ? ~uint64_t(0) : (uint64_t(1) << lastShared) - 1) &
                               ~((uint64_t(1) << (spanFrom - 1)) - 1);
        // Days with no rising span keep their zero as it is (its sign too).
        for (int t = spanFrom; t <= n; ++t) {
            const auto count = static_cast<int32_t>(bitCount(rises[t] & range));
            st[t] = count != 0 ? st[t] + count : st[t];
        }
    }
    double highest = 0, at = 0;
    mf.HighestLowestValueSearch(highest, at, 1, n, ST, -1);
    if (!(highest > 0)) return;
    const double scale = highest / 100;
    for (int t = 1; t <= n; ++t)
        ST[t] = ST[t] / scale;
    std::vector<double>& smoothed = s.smoothed;
    if (smoothing) {
        s.smoothedWritten.zero(smoothed, mf.PeriodenCounter);
        mf.SmoothFunctionCalculation(4, n, ST, smoothed, 1);
    } else {
        mf.SmoothFunctionTexts();
    }

    PictureBox& screen = mf.ScreenIndicator;
    const std::pair<int16_t, double> levels[] = {
        {DrawUpper, UpperLevel}, {DrawMiddle, MiddleLevel}, {DrawLower, LowerLevel}};
    const int levelColours[] = {10, 15, 12};
    for (int i = 0; i < 3; ++i)
        if (levels[i].first == 1) paintLevel(mf, screen, ST, 1, n, levels[i].second, 1, n, levelColours[i]);
    const int from = static_cast<int>(SpanTo) + 1;
    if (DrawSmoothed == 1) paintPolyline(mf, screen, ST, 0, 0, 2, n, smoothed, from, n, 11);
    if (DrawSlope == 1) paintPolyline(mf, screen, ST, 0, 0, 2, n, ST, from, n, 14);
    mf.Message(texts.completed);
}

} // namespace

void SlopeTrendCalculation(QuintaroAnalysis& mf, int16_t OnOff, const QString& Name, double SpanFrom,
                           double SpanTo, std::span<double> ST, int16_t DrawUpper, double UpperLevel,
                           int16_t DrawMiddle, double MiddleLevel, int16_t DrawLower, double LowerLevel,
                           int16_t DrawSlope, int16_t DrawSmoothed) {
    slopeTrendCalculation(mf, OnOff, Name, SpanFrom, SpanTo, ST, DrawUpper, UpperLevel, DrawMiddle,
                          MiddleLevel, DrawLower, LowerLevel, DrawSlope, DrawSmoothed, true);
}

std::span<const double> slopeTrendSmoothed(QuintaroAnalysis& mf) {
    return slopeSeries(mf).smoothed;
}

std::span<const double> slopeTrendChartSeries(QuintaroAnalysis& mf) {
    return slopeSeries(mf).chart;
}

const std::span<const SlopeTradingSystem> slopeTrendTradingSystems = kSlopeSystems;

void SlopeTrendLongSystem(QuintaroAnalysis& mf, const QString& SystemName, const SlopeSystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        SlopeSeries& s = slopeSeries(mf);
        std::vector<double>& st = s.system;
        s.systemWritten.zero(st, mf.PeriodenCounter);
        slopeTrendCalculation(mf, 1, QStringLiteral("Slope Trend STS "), p.spanFrom, p.spanTo, st, 0, 0, 0, 0,
                              0, 0, 0, 0, false);
        const int n = lastDay(mf.PeriodenCounter);
        const double* slope = st.data();
        // The exit rules in use, tested in their order. Their count is known only here: a day loop
        // over a fixed four of them had the compiler copy the walk for every combination of kinds.
        std::array<SlopeRule, 4> exits{};
        int exitCount = 0;
        for (const SlopeRule exit : p.exits)
            if (exit != SlopeRule::None) exits[size_t(exitCount++)] = exit;
        walkLongPositions(
            mf, walkDays(p.firstBar, n),
            {p.profitStopOn ? profitStopAbove(p.profitStop) : PercentStop{},
             p.stopLossOn ? stopLossBelow(p.stopLoss) : PercentStop{}},
            [&](int t) { return ruleHolds(p.entry, slope, t); },
            [&](int t) {
                for (int k = 0; k < exitCount; ++k)
                    if (ruleHolds(exits[k], slope, t)) return true;
                return false;
            });
    });
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry slopeTrendRow{
    "SlopeTrendMainControl",
    "slope trend family",
    "families/trend",
    &families::SlopeTrendChartIndicator,
    &mainframe::MainframeVariables::TrendSlopeChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::slopeTrendTradingSystems>,
    &mainframe::MainframeVariables::TrendSlopeSTSOnOff};

} // namespace families
