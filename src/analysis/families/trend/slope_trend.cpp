#include "analysis/families/trend/slope_trend.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/family_pass.h"
#include "analysis/families/trend/trend_chart.h"
#include "analysis/families/written_days.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include "platform/count_text.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <array>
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

// Whether the weighted average of one span rose on each day it is counted on, a bit a day: the
// chart and the systems count many of the same spans, each made once per pass.
struct RiseBits {
    std::vector<uint64_t> words;
    PassShared<int> held; // the last day counted
};
constexpr int kMostSharedSpan = 64;

struct SlopeSeries {
    std::vector<double> chart = std::vector<double>(kSeriesSize);
    std::vector<double> system = std::vector<double>(kSeriesSize);
    std::vector<double> average = std::vector<double>(kSeriesSize);
    std::vector<double> smoothed = std::vector<double>(kSeriesSize);
    WrittenDays chartWritten, systemWritten, averageWritten, smoothedWritten;
    std::array<RiseBits, kMostSharedSpan + 1> rises; // by span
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

} // namespace

bool slopeRuleHolds(SlopeRule rule, std::span<const double> ST, int t) {
    const double now = ST[t], before = ST[t - 1];
    switch (rule) {
    case SlopeRule::None: return false;
    case SlopeRule::UpThrough20: return now > 20 && before <= 20;
    case SlopeRule::AtOrBelow20: return now <= 20;
    case SlopeRule::OffTheTop: return now <= 99 && before > 99;
    case SlopeRule::UpToTheTop: return now >= 99 && before < 99;
    case SlopeRule::UpThrough1: return now > 1 && before <= 1;
    case SlopeRule::DownThrough99: return now < 99 && before >= 99;
    case SlopeRule::DownThrough50: return now < 50 && before >= 50;
    case SlopeRule::DownThrough20: return now < 20 && before >= 20;
    case SlopeRule::DownTo1: return now <= 1 && before > 1;
    }
    return false;
}

void SlopeTrendChartIndicator(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.TrendSlopeChartIndicatorOnOff == 0) return;
    SlopeSeries& s = slopeSeries(mf);
    std::vector<double>& st = s.chart;
    s.chartWritten.zero(st, mf.PeriodenCounter);
    SlopeTrendCalculation(mf, mf.TrendSlopeChartIndicatorOnOff, QStringLiteral("Slope Trend Chart Indicator "),
                          mf.TrendSlopeMAWfrom, mf.TrendSlopeMAWto, st, 1, mf.TrendSlopeUpperLine, 1,
                          mf.TrendSlopeMiddleLine, 1, mf.TrendSlopeLowerLine, mf.DrawSlopeTrendOnOff,
                          mf.DrawSlopeTrendSSOnOff);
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
    for (int w = static_cast<int>(SpanFrom); w <= static_cast<int>(SpanTo); ++w) {
        double* st = ST.data();
        RiseBits* rise = w <= kMostSharedSpan ? &s.rises[size_t(w)] : nullptr;
        if (rise && rise->held.holds(mf, n)) {
            // The rises of this span counted earlier in the pass: its average's texts, its count
            // from the bits.
            mf.MovingAverageWeightedTexts();
            const uint64_t* bits = rise->words.data();
            for (int t = w; t <= n; ++t)
                st[t] += static_cast<double>((bits[t >> 6] >> (t & 63)) & 1);
        } else {
            avg[size_t(w) - 1] = 0;
            mf.MovingAverageWeightedCalculation(w, avg, mf.CloseK, 0, mf.ScreenMain);
            // A select rather than a branch: whether the average rose changes from bar to bar.
            const double* a = avg.data();
            for (int t = w; t <= n; ++t)
                st[t] = a[t] > a[t - 1] ? st[t] + 1 : st[t];
            if (rise) {
                rise->held.forget();
                rise->words.assign(size_t(kSeriesSize / 64 + 1), 0);
                uint64_t* bits = rise->words.data();
                for (int t = w; t <= n; ++t)
                    bits[t >> 6] |= uint64_t(a[t] > a[t - 1]) << (t & 63);
                rise->held.made(mf, n);
            }
        }
        mf.Message(CountText(texts.averageHead, w, QLatin1StringView(" calculation, completed")));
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
    const std::pair<int16_t, double> levels[] = {{DrawUpper, UpperLevel}, {DrawMiddle, MiddleLevel},
                                                 {DrawLower, LowerLevel}};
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
        int16_t flag = 0;
        double entryClose = 0;
        for (int t = std::max(p.firstBar, 1); t <= n; ++t) {
            if (flag == 0 && slopeRuleHolds(p.entry, st, t)) {
                writeSignal(mf, "OpenLongBuySignal", t);
                flag = -1;
                entryClose = mf.CloseK[t];
            }
            for (SlopeRule exit : p.exits)
                if (flag == -1 && slopeRuleHolds(exit, st, t)) {
                    writeSignal(mf, "CloseLongSellSignal", t);
                    flag = 0;
                }
            if (p.profitStopOn) closeProfitStop(mf, 1, p.profitStop, flag, entryClose, t);
            if (p.stopLossOn) closeStopLoss(mf, 1, p.stopLoss, flag, entryClose, t);
        }
    });
}

} // namespace families
