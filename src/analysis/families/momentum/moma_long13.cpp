/*
 * Runs a long-only system on the closes. The MOMA and a simple average of the closes go into two
 * workspace arrays, and a walk over the days writes open and close signals from MOMA crossings,
 * bar counts and gain stops. long13Rules serves both callers. The single run wraps it in
 * runTradingSystemVariant. The search, for each trial, clears signalArrays, draws the 21
 * arguments, runs the rules and evaluates them under a name that carries the drawn values.
 */
#include "analysis/families/momentum/moma_long13.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/momentum/moma.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/vbtext.h"
#include <utility>
#include <vector>

namespace families {

namespace {

// The MOMA and the average that the rules compare, sized like the price arrays and held in the
// workspace, so every run and trial overwrites the same two arrays.
struct Long13Series {
    std::vector<double> moma = std::vector<double>(kSeriesSize);
    std::vector<double> average = std::vector<double>(kSeriesSize);
};
Long13Series& long13Series(QuintaroAnalysis& mf) {
    return mf.workspace().part<Long13Series>();
}

// The rules of one run: the marks between the emptied signal arrays and the evaluation.
void long13Rules(QuintaroAnalysis& mf, const QString& SystemName, const MOMASTSLong13Parameters& p) {
    Long13Series& s = long13Series(mf);
    const int n = lastDay(mf.PeriodenCounter);
    // MOMACalculation fills only days TimeSpan + 1..PeriodenCounter and leaves the rest as they
    // stand, so clearing first keeps a previous trial's MOMA out of the early days.
    clearDays(s.moma, n);
    // Switches 1, 0, 0 compute the MOMA without drawing a line or histogram; a negative span
    // returns false and the run writes no signals.
    if (!MOMACalculation(mf, 1, QStringLiteral("MOMA STS Long 13"), p.MOMATimeSpanSTS, mf.CloseK, 0, 0,
                         mf.ScreenMain, s.moma))
        return;
    // A false result ends the run before any signal is written.
    if (!usableSystemSpan(mf, SystemName, "SMATimeSpan", p.SMATimeSpan, 0)) return;
    mf.MovingAverageSimpleDays(p.SMATimeSpan, mf.PeriodenCounter, s.average, mf.CloseK, 1);
    const std::vector<double>& m = s.moma;
    const std::vector<double>& a = s.average;
    const std::vector<double>& c = mf.CloseK;
    const auto i = [](int x) { return size_t(x); };
    // Falls to or below, rises to or above, rises above, falls below the other series.
    const auto fallsTo = [&](const std::vector<double>& r, int x) {
        // Strict on the day before, inclusive on the day: with the MOMA at 5, 4, 3 against a
        // reference of 4, this fires on the day of 4 only, since 4 is not above 4 the day after.
        return m[i(x - 1)] > r[i(x - 1)] && m[i(x)] <= r[i(x)];
    };
    const auto risesTo = [&](const std::vector<double>& r, int x) {
        return m[i(x - 1)] < r[i(x - 1)] && m[i(x)] >= r[i(x)];
    };
    const auto risesAbove = [&](const std::vector<double>& r, int x) { return crossesAbove(m, r, x); };
    const auto fallsBelow = [&](const std::vector<double>& r, int x) { return crossesBelow(m, r, x); };
    // Position state carried across days; bars counts the days held, the entry day included.
    bool isLong = false;
    double entryClose = 0, bars = 0;
    const auto close = [&](int x) {
        evaluation::writeSignal(mf, kCloseLongSignal, x);
        isLong = false;
    };
    const WalkDays days = walkDays(51, n);
    for (int x = days.first; x <= days.last; ++x) {
        // All entries are judged before any exit, so a day that closes a position cannot reopen
        // it, while a day that opens one can close it again below.
        const bool entries[] = {p.OpenPositionCondition1OnOff == 1 && !isLong && fallsTo(a, x),
                                p.OpenPositionCondition2OnOff == 1 && !isLong && risesTo(a, x),
                                p.OpenPositionCondition3OnOff == 1 && !isLong && fallsTo(c, x),
                                p.OpenPositionCondition4OnOff == 1 && !isLong && risesTo(c, x)};
        // Only the first firing entry opens; the isLong test skips the rest, so a day writes at
        // most one open signal.
        for (bool fires : entries)
            if (fires && !isLong) {
                evaluation::writeSignal(mf, kOpenLongSignal, x);
                isLong = true;
                entryClose = c[i(x)];
                bars = 0;
            }
        const std::pair<int16_t, bool> exits[] = {
            {p.ExitPositionCondition1OnOff, isLong && risesAbove(a, x)},
            {p.ExitPositionCondition2OnOff, isLong && fallsBelow(a, x)},
            {p.ExitPositionCondition3OnOff, isLong && risesAbove(c, x)},
            {p.ExitPositionCondition4OnOff, isLong && fallsBelow(c, x)}};
        // Every close clears isLong and every later test needs it, so at most one close signal is
        // written per day.
        for (const auto& [on, fires] : exits)
            if (on == 1 && fires && isLong) close(x);
        // Entered on day 60, bars is 1 that day and 3 on day 62, where a Val of 3 closes by the
        // first counter condition.
        if (isLong) bars += 1;
        if (p.ExitBarByCounterCondition1OnOff == 1 && isLong && bars >= p.ExitBarByCounterCondition1Val)
            close(x);
        // Equality on a whole-number count: only a whole Val can match, and a drawn Val is always
        // whole.
        if (p.ExitBarByCounterCondition2OnOff == 1 && isLong && bars == p.ExitBarByCounterCondition2Val)
            close(x);
        double gain = 0;
        // An entry close of 0 measures no gain: no gain-based exit fires on such a position.
        if (p.ExitBarByCounterCondition3OnOff == 1 && isLong && bars >= p.ExitBarByCounterCondition3Val &&
            percentGain(c[i(x)], entryClose, gain) && gain > p.ExitBarByCounterCondition3ProfitStop)
            close(x);
        // Any nonzero switch turns this stop and the stop loss on, while every other switch needs
        // exactly 1.
        if (p.ProfitStopOnOff != 0 && isLong && percentGain(c[i(x)], entryClose, gain) && gain > p.ProfitStop)
            close(x);
        // StopLoss is drawn negative: with StopLoss -2, a gain of -2.5 closes and a gain of -1.5
        // does not.
        if (p.StopLossOnOff != 0 && isLong && percentGain(c[i(x)], entryClose, gain) && gain < p.StopLoss)
            close(x);
    }
}

} // namespace

void MOMASTSLong13(QuintaroAnalysis& mf, const QString& SystemName, const MOMASTSLong13Parameters& p) {
    evaluation::runTradingSystemVariant(mf, SystemName, [&] { long13Rules(mf, SystemName, p); });
}

MOMASTSLong13Parameters drawMOMASTSLong13Parameters(SearchDraws& draw) {
    // draw(0, 0, 0) is r rounded with halves to even, so each switch is 0 or 1. For one seed, the
    // order of the draws fixes which value each field gets.
    const auto flag = [&] { return static_cast<int16_t>(draw(0, 0, 0)); };
    MOMASTSLong13Parameters p;
    // 1 + r * 50 rounded gives a whole value from 1 to 51 (50.5 rounds to 50, 50.6 to 51).
    p.MOMATimeSpanSTS = draw(50, 1, 0);
    p.SMATimeSpan = draw(50, 1, 0);
    p.OpenPositionCondition1OnOff = flag();
    p.OpenPositionCondition2OnOff = flag();
    p.OpenPositionCondition3OnOff = flag();
    p.OpenPositionCondition4OnOff = flag();
    p.ExitPositionCondition1OnOff = flag();
    p.ExitPositionCondition2OnOff = flag();
    p.ExitPositionCondition3OnOff = flag();
    p.ExitPositionCondition4OnOff = flag();
    p.ExitBarByCounterCondition1OnOff = flag();
    p.ExitBarByCounterCondition1Val = draw(50, 1, 0);
    p.ExitBarByCounterCondition2OnOff = flag();
    p.ExitBarByCounterCondition2Val = draw(50, 1, 0);
    p.ExitBarByCounterCondition3OnOff = flag();
    p.ExitBarByCounterCondition3Val = draw(50, 1, 0);
    p.ExitBarByCounterCondition3ProfitStop = draw(10, 0, 1);
    p.ProfitStopOnOff = flag();
    p.ProfitStop = draw(10, 0, 1);
    p.StopLossOnOff = flag();
    // -3 + 3r in tenths gives -3.0 to 0.0; the profit stops above give 0.0 to 11.0.
    p.StopLoss = draw(-1, -3, 1);
    return p;
}

QString momaLong13TrialName(const QString& SystemName, const MOMASTSLong13Parameters& p) {
    const std::pair<const char*, double> labels[] = {
        {"MOMATimeSpanSTS =", p.MOMATimeSpanSTS},
        {"SMATimeSpan =", p.SMATimeSpan},
        {"OpenPositionCondition1OnOff =", p.OpenPositionCondition1OnOff},
        {"OpenPositionCondition2OnOff =", p.OpenPositionCondition2OnOff},
        {"OpenPositionCondition3OnOff =", p.OpenPositionCondition3OnOff},
        {"OpenPositionCondition4OnOff =", p.OpenPositionCondition4OnOff},
        {"ExitPositionCondition1OnOff =", p.ExitPositionCondition1OnOff},
        {"ExitPositionCondition2OnOff =", p.ExitPositionCondition2OnOff},
        {"ExitPositionCondition3OnOff =", p.ExitPositionCondition3OnOff},
        {"ExitPositionCondition4OnOff =", p.ExitPositionCondition4OnOff},
        {"ExitBarByCounterCondition1OnOff=", p.ExitBarByCounterCondition1OnOff},
        {"ExitBarByCounterCondition1Val=", p.ExitBarByCounterCondition1Val},
        {"ExitBarByCounterCondition2OnOff=", p.ExitBarByCounterCondition2OnOff},
        {"ExitBarByCounterCondition2Val=", p.ExitBarByCounterCondition2Val},
        {"ExitBarByCounterCondition3OnOff=", p.ExitBarByCounterCondition3OnOff},
        {"ExitBarByCounterCondition3Val=", p.ExitBarByCounterCondition3Val},
        {"ExitBarByCounterCondition3ProfitStop=", p.ExitBarByCounterCondition3ProfitStop},
        {"ProfitStopOnOff=", p.ProfitStopOnOff},
        {"ProfitStop=", p.ProfitStop},
        {"StopLossOnOff=", p.StopLossOnOff},
        {"StopLoss=", p.StopLoss},
    };
    QString name = SystemName;
    for (const auto& [label, value] : labels)
        name += QLatin1String(label) + vb::str(value) + QLatin1Char(';');
    return name;
}

double MOMASTSLong13ParameterSearch(QuintaroAnalysis& mf, const QString& SystemName, SearchDraws& draw,
                                    int MaxTrials) {
    return runParameterSearch(mf, MaxTrials, [&] {
        mf.Message(keptText(mf, SystemName, u" calculation ..."));
        // Emptied before each trial so that its evaluation reads only its own signals.
        mf.signalArrays.clear();
        const MOMASTSLong13Parameters p = drawMOMASTSLong13Parameters(draw);
        long13Rules(mf, SystemName, p);
        evaluation::TradingSystemEvaluation(mf, momaLong13TrialName(SystemName, p));
        mf.Message(keptText(mf, SystemName, u" calculation, completed"));
    });
}

} // namespace families
