/*
 * Computes a trend score and trades a long system on it. For each bar, the score counts the
 * earlier closes in a window below its close minus those above, then is rescaled to percent of the
 * highest count. The chart part and the system both keep their scores in one ScoreSeries in the
 * analysis object's workspace. Each caller zeroes its own series first, because the calculation
 * adds to what the series holds. tradeAndEvaluate turns crossings of the buy and sell levels, plus
 * the stops, into signals and then has them evaluated; the single system and the random search
 * both go through it.
 */
#include "analysis/families/trend/trend_score.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/written_days.h"
#include "analysis/families/trend/trend_chart.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/run_scope.h"
#include "common/refusal.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

// The table's single row: the long system with its fixed parameters, marked as dispatched.
constexpr TrendScoreTradingSystem kTrendScoreSystems[] = {
    {"TrendScoreSTSLong1",
     &TrendScoreSTSLong1,
     {.TimeSpan = 24,
      .BackShift = 2,
      .BuyLevel = 25,
      .SellLevel = 96,
      .ProfitStopOnOff = 1,
      .ProfitStop = 2.4,
      .StopLossOnOff = 0,
      .StopLoss = 0},
     true},
};

// The scores of the chart part and of a system; the calculation adds to what a series holds, so
// each starts from an all-zero series.
struct ScoreSeries {
    std::vector<double> chart = std::vector<double>(kSeriesSize);
    std::vector<double> system = std::vector<double>(kSeriesSize);
    // Each series is zeroed through its WrittenDays before every calculation that adds into it.
    WrittenDays chartWritten, systemWritten;
};
// There is one ScoreSeries per analysis object, shared by every call into this family.
ScoreSeries& scoreSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<ScoreSeries>();
}

// NaN fails every comparison and is refused, as is 2.5 (not equal to its floor) or -1.
bool wholeAtLeastZero(double v) {
    return v >= 0 && v == std::floor(v) && v < kSeriesSize;
}

// Steps 3 to 5 of the system: the score, the rules, the evaluation under `name`.
void tradeAndEvaluate(QuintaroAnalysis& mf, const QString& name, const TrendScoreParameters& p) {
    ScoreSeries& scores = scoreSeries(mf);
    std::vector<double>& s = scores.system;
    // The calculation adds its counts to s, so leftovers from an earlier trial must be cleared
    // first.
    scores.systemWritten.zero(s, mf.PeriodenCounter);
    // All draw switches are 0, so the system's score is computed but never drawn.
    if (TrendScoreCalculation(mf, 1, p.TimeSpan, p.BackShift, mf.CloseK, s, 0, 0, 0, 0, 0, 0, 0)) {
        const int n = lastDay(mf.PeriodenCounter);
        int16_t flag = 0;
        double entryClose = 0;
        // The loop starts at the calculation's first scored bar. For TimeSpan 24 and BackShift 2
        // that is bar 27; bar 26 still holds 0, so a score above BuyLevel on bar 27 counts as an
        // upward crossing.
        for (int t = static_cast<int>(p.TimeSpan + p.BackShift) + 1; t <= n; ++t) {
            // This is an upward crossing while flat. With BuyLevel 25, s[t-1] 20 and s[t] 30 give
            // a buy at t, and that close becomes the entry for the stops.
            if (flag == 0 && s[t] > p.BuyLevel && s[t - 1] <= p.BuyLevel) {
                evaluation::writeSignal(mf, kOpenLongBuySignal, t);
                flag = -1;
                entryClose = mf.CloseK[t];
            }
            // This is a downward crossing of SellLevel while long. It is checked after the buy, so
            // a random draw with BuyLevel above SellLevel can open and close on the same bar.
            if (flag == -1 && s[t] <= p.SellLevel && s[t - 1] > p.SellLevel) {
                evaluation::writeSignal(mf, kCloseLongSellSignal, t);
                flag = 0;
            }
            // Both stops come after the level rules on the same bar, and they act only while flag
            // is still -1.
            closeProfitStop(mf, p.ProfitStopOnOff, p.ProfitStop, flag, entryClose, t);
            closeStopLoss(mf, p.StopLossOnOff, p.StopLoss, flag, entryClose, t);
        }
    }
    // Evaluation runs even when the calculation refused its parameters and wrote no signals.
    evaluation::TradingSystemEvaluation(mf, name);
}

} // namespace

// The chart uses a window of 11 closes ending 10 bars back, draws level lines at 80, 50 and 20,
// and draws the score.
void TrendScoreChartIndicator(QuintaroAnalysis& mf) {
    ScoreSeries& scores = scoreSeries(mf);
    std::vector<double>& s = scores.chart;
    scores.chartWritten.zero(s, mf.PeriodenCounter);
    TrendScoreCalculation(mf, 1, 10, 10, mf.CloseK, s, 1, 80, 1, 50, 1, 20, 1);
}

bool TrendScoreCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan, double BackShift,
                           std::span<const double> Series, std::span<double> S, int16_t DrawUpper,
                           double UpperLevel, int16_t DrawMiddle, double MiddleLevel, int16_t DrawLower,
                           double LowerLevel, int16_t DrawScore) {
    // A switched-off call neither refuses nor touches S.
    if (OnOff == 0) return false;
    // The window reaches TimeSpan + BackShift bars back from every bar it scores.
    if (!wholeAtLeastZero(TimeSpan) || !wholeAtLeastZero(BackShift) ||
        TimeSpan + BackShift + 1 >= kSeriesSize) {
        refuse(mf, QStringLiteral("Trend Score calculation: time span and back shift must be whole "
                                  "numbers of 0 or more within the price series"));
        return false;
    }
    const int T = static_cast<int>(TimeSpan);
    const int B = static_cast<int>(BackShift);
    // n is capped by both spans, so a short Series or S is never read past its end.
    const int n = std::min(
        {lastDay(mf.PeriodenCounter), static_cast<int>(Series.size()) - 1, static_cast<int>(S.size()) - 1});
    // The first scored bar is the earliest whose oldest window close, t - B - T, is day 1.
    const int first = T + B + 1;
    bool fromZero = true;
    // The fast path needs every scored bar at +0; a -0 falls to the slow path, where a bar with
    // only equal closes keeps its -0.
    for (int t = first; t <= n && fromZero; ++t)
        fromZero = S[t] == 0 && !std::signbit(S[t]);
    if (fromZero) {
        // From 0 every step of one is exact: each bar's score is the count of the earlier closes
        // below its close minus those above, summed one earlier bar at a time over all bars.
        double* score = S.data();
        const double* close = Series.data();
        // The window is summed one earlier bar at a time. B 2 and T 3 visit back 2..5, four closes
        // per bar, and give the same totals as the slow path because integer steps from 0 are
        // exact.
        for (int back = B; back <= B + T; ++back)
            for (int t = first; t <= n; ++t)
                score[t] += double(close[t] > close[t - back]) - double(close[t] < close[t - back]);
    } else {
        // The slow path adds ±1 to whatever S already holds; an equal close changes nothing.
        for (int t = first; t <= n; ++t) {
            double score = S[t];
            const double close = Series[t];
            for (int j = 0; j <= T; ++j) {
                const double earlier = Series[t - B - j];
                if (close > earlier)
                    score = score + 1;
                else if (close < earlier)
                    score = score - 1;
            }
            S[t] = score;
        }
    }
    double hi = 0, at = 0;
    mf.HighestLowestValueSearch(hi, at, 1, n, S, -1);
    // No bar with a positive count: nothing to scale by, the counts stay and nothing is drawn.
    if (!(hi > 0)) return true;
    // If the highest count is 40, the scale is 0.4: that bar becomes 100 and a count of -10
    // becomes -25.
    const double scale = hi / 100;
    // Bars before the first scored one are divided too; they stay 0 when S started fresh.
    for (int t = 1; t <= n; ++t)
        S[t] = S[t] / scale;
    PictureBox& screen = mf.ScreenIndicator;
    if (DrawUpper == 1) paintLevel(mf, screen, S, 1, n, UpperLevel, 1, n, 10);
    if (DrawMiddle == 1) paintLevel(mf, screen, S, 1, n, MiddleLevel, 1, n, 15);
    if (DrawLower == 1) paintLevel(mf, screen, S, 1, n, LowerLevel, 1, n, 12);
    // The score line uses the rescaled S as its own scale, with no free space.
    if (DrawScore == 1) paintPolyline(mf, screen, S, 0, 0, 1, n, S, T + 1, n, 10);
    return true;
}

// Holds the last chart run; it stays all zero until TrendScoreChartIndicator has run.
std::span<const double> trendScoreChartSeries(QuintaroAnalysis& mf) {
    return scoreSeries(mf).chart;
}

QString trendScoreSystemName(const QString& SystemName, const TrendScoreParameters& p) {
    QString name = SystemName;
    const std::pair<const char*, double> pairs[] = {
        {"TSTimeSpan=", p.TimeSpan},
        {"TSBackShift=", p.BackShift},
        {"TSBuyLevel=", p.BuyLevel},
        {"TSSellLevel=", p.SellLevel},
        {"ProfitStopOnOff=", double(p.ProfitStopOnOff)},
        {"ProfitStop=", p.ProfitStop},
        {"StopLossOnOff=", double(p.StopLossOnOff)},
        {"StopLoss=", p.StopLoss},
    };
    // Each pair is appended in this fixed order as key, value and ';', so two parameter sets give
    // two distinct names.
    for (const auto& [key, value] : pairs)
        name += QLatin1String(key) + vb::str(value) + QLatin1Char(';');
    return name;
}

const std::span<const TrendScoreTradingSystem> trendScoreTradingSystems = kTrendScoreSystems;

void TrendScoreSTSLong1(QuintaroAnalysis& mf, const QString& SystemName, const TrendScoreParameters& p) {
    mf.Message(keptText(mf, SystemName, u" calculation ..."));
    // Signals of an earlier system are cleared so the evaluation sees only this run's.
    mf.signalArrays.clear();
    const QString extended = trendScoreSystemName(SystemName, p);
    tradeAndEvaluate(mf, extended, p);
    mf.Message(keptText(mf, extended, u" calculation, completed"));
}

void TrendScoreRandomSearch(QuintaroAnalysis& mf, const QString& SystemName, int MaxTrials) {
    // The scope is held for the whole search, across all trials.
    const mainframe::RunScope scope(mf);
    mf.setValueLabelVisible(ValueLabel::IndicatorValue3, true);
    // Wraps RandomValueInRange as (high, low, decimals) and returns the drawn value.
    const auto draw = [&mf](double high, double low, int decimals) {
        double v = 0;
        mf.RandomValueInRange(high, low, decimals, v);
        return v;
    };
    double trials = 0;
    // The Stop button is checked between trials only; a trial that has started runs to its end.
    for (int trial = 0; trial < MaxTrials && mf.StopProcessFlag != -1; ++trial) {
        mf.Message(keptText(mf, SystemName, u" calculation ..."));
        mf.signalArrays.clear();
        TrendScoreParameters p;
        // Whole numbers 2..30 and 0..30 always pass wholeAtLeastZero.
        p.TimeSpan = draw(30, 2, 0);
        p.BackShift = draw(30, 0, 0);
        p.BuyLevel = draw(100, 0, 0);
        p.SellLevel = draw(100, 0, 0);
        // Both stop switches are drawn from the range 0..0; their thresholds are still drawn and
        // appear in the name.
        p.ProfitStopOnOff = static_cast<int16_t>(draw(0, 0, 0));
        p.ProfitStop = draw(10, 0, 1);
        p.StopLossOnOff = static_cast<int16_t>(draw(0, 0, 0));
        p.StopLoss = draw(-1, -3, 1);
        tradeAndEvaluate(mf, trendScoreSystemName(SystemName, p), p);
        mf.Message(keptText(mf, SystemName, u" calculation, completed"));
        // Trials are counted as a double so vb::str can format the label.
        trials = trials + 1;
        mf.showValueLabel(ValueLabel::IndicatorValue3,
                          QStringLiteral("Anzahl Versuche : ") + vb::str(trials));
    }
}

} // namespace families

namespace families {

// A row of a family the chain never runs, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry trendScoreRow{
    "TrendScoreMainControl",
    "trend score family",
    "families/trend",
    &families::TrendScoreChartIndicator,
    nullptr,
    &evaluation::runDispatchedTable<families::trendScoreTradingSystems>,
    nullptr};

} // namespace families
