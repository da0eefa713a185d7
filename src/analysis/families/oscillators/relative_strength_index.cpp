#include "analysis/families/oscillators/relative_strength_index.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/oscillators/change_sums.h"
#include "analysis/families/oscillators/oscillator_drawing.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/run_scope.h"
#include "analysis/run/signal_writer.h"
#include "analysis/run/vector_forms.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;
using oscillators::downThrough;
using oscillators::upThrough;

constexpr KnownSignal kOpen = kOpenLongBuySignal;
constexpr KnownSignal kClose = kCloseLongSellSignal;
constexpr double kSumStart = 0.0000001;

// The family's series, allocated once; every run clears the days it reads.
struct RsiSeries {
    std::vector<double> chartIndex = std::vector<double>(kSeriesSize);
    std::vector<double> smoothed = std::vector<double>(kSeriesSize);
    std::vector<double> systemIndex = std::vector<double>(kSeriesSize);
    // The spans chartIndex and systemIndex were last made with in the pass open now: a system
    // takes the chart's index where it asks for the chart's span.
    PassShared<int> chartShared;
    PassShared<int> systemShared;
};
RsiSeries& rsiSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<RsiSeries>();
}

// The systems table. Columns: SystemName, procedure, fixed parameters, dispatched.
// The one procedure of the table's rows: each row's parameters make its system.
void runRsiSystem(QuintaroAnalysis& mf, const QString& SystemName, const RSISystemParameters& p);

constexpr RSITradingSystem kRSISystems[] = {
    // The dispatcher's three, in its order.
    {"RSISTSLong1",
     &runRsiSystem,
     {.Rules = RSIRules::OverSoldCrossing,
      .SpanFromSetting = true,
      .MiddleLine = 50,
      .LowerLine = 20,
      .UpperLine = 80},
     true},
    {"RSISTSGPLong6b",
     &runRsiSystem,
     {.Rules = RSIRules::MiddleCrossingWithStops,
      .Span = 9,
      .MiddleLine = 56,
      .LowerLine = 45,
      .UpperLine = 19,
      .ProfitStop = 4.2,
      .StopLoss = -1.6},
     true},
    {"RSISTSGPLong6c",
     &runRsiSystem,
     {.Rules = RSIRules::MiddleCrossingWithStops,
      .Span = 9,
      .MiddleLine = 56,
      .LowerLine = 77,
      .UpperLine = 13,
      .ProfitStop = 3.1,
      .StopLoss = -2.1},
     true},
    // Built and tested, run by nothing.
    {"RSISTSLongMiddleCross",
     &runRsiSystem,
     {.Rules = RSIRules::MiddleCrossingWithStops,
      .SpanFromSetting = true,
      .MiddleLine = 50,
      .LowerLine = 20,
      .UpperLine = 80,
      .ProfitStop = 2,
      .StopLoss = -2},
     false},
    {"RSISTSLongUpperCross",
     &runRsiSystem,
     {.Rules = RSIRules::UpperCrossing,
      .SpanFromSetting = true,
      .MiddleLine = 50,
      .LowerLine = 20,
      .UpperLine = 80},
     false},
    {"RSISTSLongTopCross",
     &runRsiSystem,
     {.Rules = RSIRules::TopCrossing,
      .SpanFromSetting = true,
      .MiddleLine = 50,
      .LowerLine = 20,
      .UpperLine = 80},
     false},
    {"RSISTSLongUpperFall",
     &runRsiSystem,
     {.Rules = RSIRules::UpperFallWithStops,
      .SpanFromSetting = true,
      .MiddleLine = 50,
      .LowerLine = 20,
      .UpperLine = 80,
      .ProfitStop = 2,
      .StopLoss = -5},
     false},
    {"RSISTSLongFixedA",
     &runRsiSystem,
     {.Rules = RSIRules::OverSoldCrossing, .Span = 8, .MiddleLine = 2, .LowerLine = 41, .UpperLine = 95},
     false},
    {"RSISTSLongFixedB",
     &runRsiSystem,
     {.Rules = RSIRules::OverSoldCrossing, .Span = 9, .MiddleLine = 87, .LowerLine = 38, .UpperLine = 100},
     false},
    {"RSISTSLongFixedC",
     &runRsiSystem,
     {.Rules = RSIRules::OverSoldCrossing, .Span = 13, .MiddleLine = 72, .LowerLine = 43, .UpperLine = 100},
     false},
};

// The index of whole blocks of days from `first` on while a block ends by `last`; returns the first
// day left. Each window is summed afresh, newest comparison first: the up and down sums are closes,
// not changes, so a sliding sum would not give the same bits. The days of a block are summed side by
// side, W to a vector, each in its own lane and in the same order, which gives the very bits of one
// day at a time. Adding 0.0 leaves a positive sum unchanged, so the comparisons need no branch.
template <int W>
[[gnu::always_inline]] inline int rsiBlocks(const double* c, double* RSI, int span, int first, int last) {
    typedef double V __attribute__((vector_size(W * sizeof(double))));
    constexpr int kVectors = 4;
    constexpr int kDays = W * kVectors;
    int i = first;
    for (; i + kDays - 1 <= last; i += kDays) {
        V up[kVectors], down[kVectors];
        for (int k = 0; k < kVectors; ++k)
            up[k] = down[k] = V{} + kSumStart;
        for (int j = 0; j < span; ++j) {
            const double* today = c + i - j;
            for (int k = 0; k < kVectors; ++k) {
                V t, b;
                std::memcpy(&t, today + k * W, sizeof t);
                std::memcpy(&b, today + k * W - 1, sizeof b);
                up[k] = up[k] + (t > b ? t : V{});
                down[k] = down[k] + (t < b ? t : V{});
            }
        }
        double ups[kDays], downs[kDays];
        std::memcpy(ups, up, sizeof ups);
        std::memcpy(downs, down, sizeof downs);
        for (int d = 0; d < kDays; ++d)
            RSI[i + d] = 100 - 100 / (ups[d] / downs[d] + 1);
    }
    return i;
}

// The index of the closes over `span` comparisons into rsi; false (reported, nothing computed) for a
// negative span.
bool rsiCalculation(QuintaroAnalysis& mf, int16_t OnOff, double Span, std::span<double> RSI,
                    double MiddleLevel, double OverSoldLevel, double OverBoughtLevel, int16_t DrawIndex,
                    int16_t DrawSmoothed, bool smoothed = true, bool made = false) {
    if (OnOff == 0) return false;
    mf.Message(QStringLiteral("Relative strengh index calculation ..."));
    const int span = spanDays(Span);
    if (span < 0) {
        oscillators::reportSpanOutOfRange(mf, QStringLiteral("Relative strengh index"));
        return false;
    }
    const int n = lastDay(mf.PeriodenCounter);
    const std::span<const double> c(mf.CloseK);
    const int last = std::min<int>(n, static_cast<int>(std::min(RSI.size(), c.size())) - 1);
    // An index already made over these days with this span is taken as it stands.
    int i = made ? last + 1 : span;
    if (i <= last)
        i = series::inVectorForm<&rsiBlocks<2>, series::avx2Compiled<&rsiBlocks<4>>>(
            series::activeKernelVersion(), c.data(), RSI.data(), span, i, last);
    for (; i <= last; ++i) {
        double up = kSumStart;
        double down = kSumStart;
        for (int j = 0; j < span; ++j) {
            const double today = c[static_cast<size_t>(i - j)];
            const double before = c[static_cast<size_t>(i - j - 1)];
            up = up + (today > before ? today : 0.0);
            down = down + (today < before ? today : 0.0);
        }
        RSI[static_cast<size_t>(i)] = 100 - 100 / (up / down + 1);
    }
    // A system's rules never read the smoothed copy: a system run gives only its texts.
    std::vector<double>& s = rsiSeries(mf).smoothed;
    if (smoothed) {
        oscillators::clearDays(s, n);
        mf.SmoothFunctionCalculation(4, n, RSI, s, 1);
    } else {
        mf.SmoothFunctionTexts();
    }
    // Days 1 and 2 pin the automatic scale to 0..100.
    if (RSI.size() > 2) {
        RSI[1] = 100;
        RSI[2] = 0;
    }
    const oscillators::OscillatorScale scale{&mf.ScreenIndicator, RSI, 1, double(n)};
    oscillators::paintLevelLine(mf, scale, 1, n, OverBoughtLevel, 12);
    oscillators::paintLevelLine(mf, scale, 1, n, MiddleLevel, 15);
    oscillators::paintLevelLine(mf, scale, 1, n, OverSoldLevel, 10);
    if (DrawSmoothed == 1) oscillators::paintSeriesLine(mf, scale, span + 5.0, n, s, 6);
    if (DrawIndex == 1) oscillators::paintSeriesLine(mf, scale, span + 1.0, n, RSI, 12);
    mf.Message(QStringLiteral("Relative strengh index calculation, completed"));
    return true;
}

// The index of one system run (lines not drawn): the chart's or an earlier system's of this pass
// where it was made with the same span, else a fresh one. Empty when it cannot be computed.
std::span<const double> systemIndex(QuintaroAnalysis& mf, const RSISystemParameters& p, int& span) {
    const double spanSetting = p.SpanFromSetting ? mf.RSITimePeriodes : p.Span;
    RsiSeries& s = rsiSeries(mf);
    span = spanDays(spanSetting);
    if (s.chartShared.holds(mf, span)) {
        // The same closes and span give the same index: the calculation's texts and level lines, without
        // its work.
        if (!rsiCalculation(mf, 1, spanSetting, s.chartIndex, p.MiddleLine, p.LowerLine, p.UpperLine, 0, 0,
                            false, true))
            return {};
        return s.chartIndex;
    }
    std::vector<double>& r = s.systemIndex;
    // Systems of one pass with the same span read the same index: the first makes it.
    const bool made = s.systemShared.holds(mf, span);
    if (!made) {
        s.systemShared.forget();
        oscillators::clearDays(r, lastDay(mf.PeriodenCounter));
    }
    const bool ok =
        rsiCalculation(mf, 1, spanSetting, r, p.MiddleLine, p.LowerLine, p.UpperLine, 0, 0, false, made);
    if (!ok) return {};
    if (!made) s.systemShared.made(mf, span);
    return r;
}

void openLong(QuintaroAnalysis& mf, int t, int16_t& flag, double& entryPrice) {
    writeSignal(mf, kOpen, t);
    flag = -1;
    entryPrice = mf.CloseK[static_cast<size_t>(t)];
}

void closeLong(QuintaroAnalysis& mf, int t, int16_t& flag) {
    writeSignal(mf, kClose, t);
    flag = 0;
}

// The stops' own test comes first, here: a day on which no stop fires costs no call.
[[gnu::always_inline]] inline void profitStop(QuintaroAnalysis& mf, double level, int16_t& flag,
                                              double entryPrice, int t) {
    if (!profitStopFires(1, level, flag, mf.CloseK, entryPrice, t)) return;
    ProfitStopCheck(mf, 1, level, flag, mf.CloseK, entryPrice, kClose, t, mf.DrawStaticTradingSignalsOnOff,
                    mf.ScreenMain, mf.LowK);
}

[[gnu::always_inline]] inline void stopLoss(QuintaroAnalysis& mf, double level, int16_t& flag,
                                            double entryPrice, int t) {
    if (!stopLossFires(1, level, flag, mf.CloseK, entryPrice, t)) return;
    StopLossCheck(mf, 1, level, flag, mf.CloseK, entryPrice, kClose, t, mf.DrawStaticTradingSignalsOnOff,
                  mf.ScreenMain, mf.LowK);
}

// The rules of one run over days `from` to n, the rules a template argument: the day loop tests
// them without a switch.
template <RSIRules rules>
void tradeDays(QuintaroAnalysis& mf, const RSISystemParameters& p, std::span<const double> r, int from, int n,
               int16_t& flag, double& entryPrice) {
    for (int t = from; t <= n; ++t) {
        if constexpr (rules == RSIRules::OverSoldCrossing) {
            if (upThrough(r, p.LowerLine, t)) writeSignal(mf, kOpen, t);
            if (upThrough(r, p.MiddleLine, t)) writeSignal(mf, kClose, t);
            if (downThrough(r, p.LowerLine, t)) writeSignal(mf, kClose, t);
        } else if constexpr (rules == RSIRules::MiddleCrossingWithStops) {
            if (flag == 0 && upThrough(r, p.MiddleLine, t)) openLong(mf, t, flag, entryPrice);
            if (flag == -1 && upThrough(r, p.UpperLine, t)) closeLong(mf, t, flag);
            if (flag == -1 && downThrough(r, p.MiddleLine, t)) closeLong(mf, t, flag);
            profitStop(mf, p.ProfitStop, flag, entryPrice, t);
            stopLoss(mf, p.StopLoss, flag, entryPrice, t);
        } else if constexpr (rules == RSIRules::UpperCrossing) {
            if (upThrough(r, p.UpperLine, t)) writeSignal(mf, kOpen, t);
            if (downThrough(r, p.UpperLine, t)) writeSignal(mf, kClose, t);
        } else if constexpr (rules == RSIRules::TopCrossing) {
            if (r[t] >= 100 && r[t - 1] < 100) writeSignal(mf, kOpen, t);
            if (r[t] < 100 && r[t - 1] >= 100) writeSignal(mf, kClose, t);
        } else {
            if (flag == 0 && downThrough(r, p.UpperLine, t)) openLong(mf, t, flag, entryPrice);
            if (flag == -1 && upThrough(r, p.UpperLine, t)) closeLong(mf, t, flag);
            stopLoss(mf, p.StopLoss, flag, entryPrice, t);
            profitStop(mf, p.ProfitStop, flag, entryPrice, t);
        }
    }
}

// The rules of one run over days span + 1 to N; flag and entryPrice are the position, which a search
// carries from trial to trial.
void tradeIndex(QuintaroAnalysis& mf, const RSISystemParameters& p, std::span<const double> r, int span,
                int16_t& flag, double& entryPrice) {
    const int n = lastDay(mf.PeriodenCounter);
    const int from = span + 1;
    switch (p.Rules) {
    case RSIRules::OverSoldCrossing:
        return tradeDays<RSIRules::OverSoldCrossing>(mf, p, r, from, n, flag, entryPrice);
    case RSIRules::MiddleCrossingWithStops:
        return tradeDays<RSIRules::MiddleCrossingWithStops>(mf, p, r, from, n, flag, entryPrice);
    case RSIRules::UpperCrossing:
        return tradeDays<RSIRules::UpperCrossing>(mf, p, r, from, n, flag, entryPrice);
    case RSIRules::TopCrossing:
        return tradeDays<RSIRules::TopCrossing>(mf, p, r, from, n, flag, entryPrice);
    case RSIRules::UpperFallWithStops:
        return tradeDays<RSIRules::UpperFallWithStops>(mf, p, r, from, n, flag, entryPrice);
    }
}

void runRsiSystem(QuintaroAnalysis& mf, const QString& SystemName, const RSISystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        int span = 0;
        const std::span<const double> r = systemIndex(mf, p, span);
        if (r.empty()) return;
        int16_t flag = 0;
        double entryPrice = 0;
        tradeIndex(mf, p, r, span, flag, entryPrice);
    });
}

// The searches' trials: drawn parameters, then one system run under the trial's name.
void randomSearch(QuintaroAnalysis& mf, const QString& SystemName, int MaxTrials, bool withStops) {
    const mainframe::RunScope scope(mf);
    const auto draw = [&mf](double high, double low, int decimals) {
        double v = 0;
        mf.RandomValueInRange(high, low, decimals, v);
        return v;
    };
    if (withStops) mf.setValueLabelVisible(ValueLabel::IndicatorValue3, true);
    int16_t flag = 0;
    double entryPrice = 0;
    double trials = 0;
    for (int trial = 0; trial < MaxTrials && mf.StopProcessFlag != -1; ++trial) {
        mf.Message(keptText(mf, SystemName, u" calculation ..."));
        mf.signalArrays.clear();
        RSISystemParameters p;
        p.Rules = withStops ? RSIRules::MiddleCrossingWithStops : RSIRules::OverSoldCrossing;
        p.Span = draw(100, 2, 0);
        p.MiddleLine = draw(100, 0, 0);
        p.LowerLine = draw(100, 0, 0);
        p.UpperLine = draw(100, 0, 0);
        if (withStops) {
            p.ProfitStop = draw(10, 0, 1);
            p.StopLoss = -draw(3, 0, 1);
        } else {
            flag = 0;
        }
        int span = 0;
        const std::span<const double> r = systemIndex(mf, p, span);
        if (!r.empty()) tradeIndex(mf, p, r, span, flag, entryPrice);
        evaluation::TradingSystemEvaluation(mf, rsiSearchTrialName(p, withStops));
        mf.Message(keptText(mf, SystemName, u" calculation, completed"));
        if (withStops) {
            trials = trials + 1;
            mf.showValueLabel(ValueLabel::IndicatorValue3,
                              QStringLiteral("Anzahl Versuche : ") + vb::str(trials));
        }
    }
}

} // namespace

void RelativeStrenghIndexChartIndicator(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.RelativeStrenghIndexChartIndicatorOnOff == 0) return;
    RsiSeries& s = rsiSeries(mf);
    std::vector<double>& r = s.chartIndex;
    s.chartShared.forget();
    oscillators::clearDays(r, lastDay(mf.PeriodenCounter));
    if (rsiCalculation(mf, mf.RelativeStrenghIndexChartIndicatorOnOff, mf.RSITimePeriodes, r,
                       mf.RSIMiddleLevel, mf.RSIOverSoldLevel, mf.RSIOverBoughtLevel, mf.DrawRSIOnOff,
                       mf.DrawRSISpecialSmoothedOnOff))
        s.chartShared.made(mf, spanDays(mf.RSITimePeriodes));
}

void RelativeStrenghIndexCalculation(QuintaroAnalysis& mf, int16_t OnOff, double Span, std::span<double> RSI,
                                     double MiddleLevel, double OverSoldLevel, double OverBoughtLevel,
                                     int16_t DrawIndex, int16_t DrawSmoothed) {
    rsiCalculation(mf, OnOff, Span, RSI, MiddleLevel, OverSoldLevel, OverBoughtLevel, DrawIndex,
                   DrawSmoothed);
}

std::span<const double> relativeStrenghIndexSmoothed(QuintaroAnalysis& mf) {
    return rsiSeries(mf).smoothed;
}

const std::span<const RSITradingSystem> rsiTradingSystems = kRSISystems;

QString rsiSearchTrialName(const RSISystemParameters& p, bool withStops) {
    QString name = QStringLiteral("RSITimeSpan=") + vb::str(p.Span) + QStringLiteral(" ;") +
                   QStringLiteral("RSIMiddleLine=") + vb::str(p.MiddleLine) + QStringLiteral(" ;") +
                   QStringLiteral("RSILowerLine=") + vb::str(p.LowerLine) + QStringLiteral(" ;") +
                   QStringLiteral("RSIUpperLine=") + vb::str(p.UpperLine) + QStringLiteral(" ;");
    if (withStops)
        name += QStringLiteral("ProfitStop=") + vb::str(p.ProfitStop) + QStringLiteral(" ;") +
                QStringLiteral("StopLoss=") + vb::str(p.StopLoss) + QStringLiteral(" ;");
    return name;
}

void RSIRandomLevelSearch(QuintaroAnalysis& mf, const QString& SystemName, int MaxTrials) {
    randomSearch(mf, SystemName, MaxTrials, false);
}

void RSIRandomLevelStopSearch(QuintaroAnalysis& mf, const QString& SystemName, int MaxTrials) {
    randomSearch(mf, SystemName, MaxTrials, true);
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry relativeStrenghIndexRow{
    "RelativeStrenghIndexMainControl",
    "RSI family",
    "families/oscillators",
    &families::RelativeStrenghIndexChartIndicator,
    &mainframe::MainframeVariables::RelativeStrenghIndexChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::rsiTradingSystems>,
    &mainframe::MainframeVariables::RSIStaticTradingSystemOnOff};

} // namespace families
