#include "analysis/families/momentum/coppock.h"
#include "analysis/chart/series_painter.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/common/written_days.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace families {

namespace {

// The calculation's own work series and the lines of the systems, owned once. The first rate of
// change becomes the sum of the two, which nothing reads after the average of it.
struct CoppockWork {
    std::vector<double> rate1 = std::vector<double>(kSeriesSize);
    std::vector<double> rate2 = std::vector<double>(kSeriesSize);
};
struct CoppockLines {
    std::vector<double> coppock = std::vector<double>(kSeriesSize);
    std::vector<double> trigger = std::vector<double>(kSeriesSize);
    std::vector<double> filter = std::vector<double>(kSeriesSize);
    // The two lines erased for a calculation over `periods` loaded days: only the days an earlier
    // one may have written are zeroed, and of those not the days from `coppockFrom` or `triggerFrom`
    // to `last`, which the calculation's averages write over whole.
    void erase(double periods, int last, int coppockFrom, int triggerFrom) {
        zeroExcept(coppock, coppockFrom, last);
        zeroExcept(trigger, triggerFrom, last);
        end = WrittenDays::writeEnd(periods);
    }
    void erase(double periods) { erase(periods, 0, kSeriesSize, kSeriesSize); }
    void zeroExcept(std::vector<double>& line, int from, int last) const {
        const size_t head = std::min(end, size_t(std::max(from, 0)));
        std::fill(line.begin(), line.begin() + std::ptrdiff_t(head), 0.0);
        const size_t tail = std::max(head, size_t(std::max(last, 0)) + 1);
        if (tail < end)
            std::fill(line.begin() + std::ptrdiff_t(tail), line.begin() + std::ptrdiff_t(end), 0.0);
    }
    size_t end = 0; // one past the furthest day a calculation may have written
    // The spans the two lines were made with in the pass open now: the chart and two systems make
    // the same ones.
    struct Spans {
        double roc1 = 0, roc2 = 0, average = 0, trigger = 0;
        bool operator==(const Spans&) const = default;
    };
    PassShared<Spans> held;
};
// The name a parameter-set system runs under (its name and its set as text) and its two status
// texts, made once per name and set rather than at every run.
struct CoppockSetNames {
    struct Entry {
        QString systemName;
        CoppockParameterSet set;
        QString extended, started, completed;
    };
    std::deque<Entry> entries; // an entry stays where it is while others are added
    const Entry& of(const QString& systemName, const CoppockParameterSet& set) {
        for (const Entry& e : entries)
            if (e.set == set && e.systemName == systemName) return e;
        const QString extended = systemName + coppockParameterText(set, QStringLiteral("c"));
        entries.push_back({systemName, set, extended, systemName + QStringLiteral(" calculation ..."),
                           extended + QStringLiteral(" calculation, completed")});
        return entries.back();
    }
};

CoppockWork& coppockWork(QuintaroAnalysis& mf) {
    return mf.workspace().part<CoppockWork>();
}
CoppockLines& lines(QuintaroAnalysis& mf) {
    return mf.workspace().part<CoppockLines>();
}

constexpr CoppockParameterSet plainSet(double roc1, double roc2, double cts, double ctts, double ulv,
                                       double mlv, double llv, double profitStop, double stopLoss) {
    return {roc1, roc2, cts, ctts, ulv, mlv, llv, false, 0, profitStop, stopLoss};
}
constexpr CoppockParameterSet filterSet(double roc1, double roc2, double cts, double ctts, double ulv,
                                        double mlv, double llv, double mawefts, double profitStop,
                                        double stopLoss) {
    return {roc1, roc2, cts, ctts, ulv, mlv, llv, true, mawefts, profitStop, stopLoss};
}
constexpr CoppockSystemParameters parameterSet(CoppockParameterSet set) {
    return {CoppockRule::ParameterSet, set};
}

constexpr CoppockTradingSystem kCoppockSystems[] = {
    {"CoppockLong1System", &CoppockSystem, {CoppockRule::None, {}}, true},
    {"CoppockLong1SystemPSp2SLm2Inverted", &CoppockSystem, {CoppockRule::CrossingInverted, {}}, true},
    {"CoppockSTSLong2", &CoppockSystem, {CoppockRule::Crossing, {}}, true},
    {"CoppockGGLong1a", &CoppockSystem, parameterSet(plainSet(22, 97, 7, 9, 0, 0, 0, 1.7, -1.7)), true},
    {"CoppockGGLong1c", &CoppockSystem, parameterSet(plainSet(35, 44, 7, 15, 0, 0, 0, 2.1, -0.8)), true},
    {"CoppockGGLong1d", &CoppockSystem, parameterSet(plainSet(4, 39, 16, 8, 0, 0, 0, 2.3, -0.9)), true},
    {"CoppockGGLong1h", &CoppockSystem, parameterSet(plainSet(22, 20, 9, 9, 0.6, 2.7, -9.5, 9, -0.8)), true},
    {"CoppockGGLong1i", &CoppockSystem, parameterSet(plainSet(22, 17, 17, 4, 1.3, 0.6, -4.9, 6.3, -1.1)),
     true},
    {"CoppockGGLong2a", &CoppockSystem,
     parameterSet(filterSet(5, 72, 47, 81, -5.6, -7.5, 3.8, 20, 3.9, -2.9)), true},
    {"CoppockGGLong2b", &CoppockSystem,
     parameterSet(filterSet(77, 18, 64, 61, -3.6, -4.2, -5.3, 24, 4.6, -2.4)), true},
    {"CoppockGGLong2c", &CoppockSystem,
     parameterSet(filterSet(80, 84, 69, 23, 1.2, -6.6, -5.1, 12, 4.4, -2.3)), true},
    {"CoppockGGLong2d", &CoppockSystem, parameterSet(filterSet(24, 87, 59, 53, 2, -4.4, -4.2, 88, 4.5, -2.2)),
     true},
    // Built and tested, run by nothing.
    {"CoppockGGLong1b", &CoppockSystem, parameterSet(plainSet(37, 96, 11, 3, 0, 0, 0, 2.8, -1.6)), false},
    {"CoppockGGLong1e", &CoppockSystem, parameterSet(plainSet(22, 46, 5, 7, 0, 0, 0, 1.8, -0.9)), false},
    {"CoppockGGLong1f", &CoppockSystem, parameterSet(plainSet(23, 23, 6, 7, 0, 0, 0, 5.9, -2.9)), false},
    {"CoppockGGLong1g", &CoppockSystem, parameterSet(plainSet(76, 62, 7, 8, 0, 0, 0, 0.9, -3)), false},
    {"CoppockGGLong1j", &CoppockSystem, parameterSet(plainSet(25, 6, 2, 43, -9.6, 3.2, -4.3, 3.7, -1.2)),
     false},
};

bool coppockCalculation(QuintaroAnalysis& mf, int16_t OnOff, double RateOfChangeTimeSpan1,
                        double RateOfChangeTimeSpan2, double TimeSpan, double TriggerTimeSpan,
                        double UpperLine, double MiddleLine, double LowerLine, std::span<double> CoppockLine,
                        std::span<double> TriggerLine, int16_t DrawOnOff, CoppockLines* own,
                        int readFrom = 0);

// The first day a parameter set's rules read: their walk starts on day 100 and a crossing reads
// the day before.
constexpr int kSetWalkFrom = 100;
constexpr int kSetReadFrom = kSetWalkFrom - 1;

// Whether an average over the loaded days may be made for the days from a later one only: the
// routine's own last day is then the family's, so each day made has the bits the whole call gives it.
bool daysFromUsable(QuintaroAnalysis& mf) {
    return std::floor(mf.PeriodenCounter) <= kSeriesSize - 1;
}

// The weighted average of `in` over `span` days (at least 1) into `out` for days from..n only, with
// the texts of the whole calculation. `from` is at least `span`: the routine, handed both series
// moved by from - span days, makes day d of them as it makes it at its own place.
void weightedAverageFrom(QuintaroAnalysis& mf, int span, std::span<double> out, std::span<const double> in,
                         int from, int n) {
    if (from <= n) {
        const size_t shift = size_t(from - span);
        (void)series::movingAverageWeighted(span, out.subspan(shift), in.subspan(shift), n - int(shift));
    }
    mf.MovingAverageWeightedTexts();
}

// The three level lines and the two lines on ScreenIndicator, scaled on the Coppock line.
void drawLines(QuintaroAnalysis& mf, std::span<const double> CoppockLine, std::span<const double> TriggerLine,
               double UpperLine, double MiddleLine, double LowerLine) {
    // Nothing writes to the Coppock line between the lines: one scale search serves them all.
    SharedPaintScale shared;
    const LineScale scale{CoppockLine, 1, mf.PeriodenCounter, 0, 0, &shared};
    paintLevelLine(mf, mf.ScreenIndicator, scale, LowerLine, 10);
    paintLevelLine(mf, mf.ScreenIndicator, scale, MiddleLine, 2);
    paintLevelLine(mf, mf.ScreenIndicator, scale, UpperLine, 12);
    paintConnectedLine(mf, mf.ScreenIndicator, scale, TriggerLine, 1, mf.PeriodenCounter, 15);
    paintConnectedLine(mf, mf.ScreenIndicator, scale, CoppockLine, 1, mf.PeriodenCounter, 13);
}

// The calculation into the family's own lines, which it erases over the days they may hold.
// With `readFrom` (undrawn) the lines are made only as far back as their days from readFrom on need,
// and nobody else takes them.
bool ownLinesCalculation(QuintaroAnalysis& mf, int16_t OnOff, double RateOfChangeTimeSpan1,
                         double RateOfChangeTimeSpan2, double TimeSpan, double TriggerTimeSpan,
                         double UpperLine, double MiddleLine, double LowerLine, int16_t DrawOnOff,
                         int readFrom = 0) {
    if (OnOff == 0) return false;
    CoppockLines& l = lines(mf);
    const CoppockLines::Spans spans{RateOfChangeTimeSpan1, RateOfChangeTimeSpan2, TimeSpan, TriggerTimeSpan};
    if (l.held.holds(mf, spans)) {
        // The lines of the same spans made earlier in the pass: the calculation's texts (its spans
        // passed every check then) and drawing, without its work.
        const QString name = QStringLiteral("Coppock calculation");
        mf.Message("Coppock calculation ...");
        mf.RateOfChangeTexts();
        mf.RateOfChangeTexts();
        mf.MovingAverageWeightedTexts();
        mf.MovingAverageWeightedTexts();
        if (DrawOnOff == 1) drawLines(mf, l.coppock, l.trigger, UpperLine, MiddleLine, LowerLine);
        mf.Message("Coppock calculation, completed");
        return true;
    }
    l.held.forget();
    const bool made =
        coppockCalculation(mf, OnOff, RateOfChangeTimeSpan1, RateOfChangeTimeSpan2, TimeSpan, TriggerTimeSpan,
                           UpperLine, MiddleLine, LowerLine, l.coppock, l.trigger, DrawOnOff, &l, readFrom);
    if (made && readFrom == 0) l.held.made(mf, spans);
    return made;
}

// The weighted average of the close that a filtered rule's entries must exceed; the span is a usable
// one, so the average writes every day from it to the last day (or, with `readFrom`, from readFrom
// on, the days the rule reads).
void computeFilter(QuintaroAnalysis& mf, double span, std::vector<double>& filter, int readFrom = 0) {
    const int days = spanDays(span), n = lastDay(mf.PeriodenCounter);
    clearDays(filter, std::min(days, n));
    if (readFrom > days && daysFromUsable(mf))
        weightedAverageFrom(mf, days, filter, mf.CloseK, readFrom, n);
    else
        mf.MovingAverageWeightedCalculation(span, filter, mf.CloseK, 0, mf.ScreenMain);
}

// The up-cross entry of the sets (optionally filtered), the down-cross exit, the set's two stops.
void walkParameterSet(QuintaroAnalysis& mf, const CoppockParameterSet& set, const CoppockLines& l) {
    const std::vector<double>& c = l.coppock;
    const std::vector<double>& t = l.trigger;
    const std::vector<double>& close = mf.CloseK;
    const std::vector<double>& f = l.filter;
    const bool filtered = set.filtered;
    walkLongPositions(
        mf, walkDays(kSetWalkFrom, lastDay(mf.PeriodenCounter)),
        {profitStopAbove(set.ProfitStop), stopLossBelow(set.StopLoss)},
        [&](int x) { return crossesAbove(c, t, x) && (!filtered || close[size_t(x)] > f[size_t(x)]); },
        [&](int x) { return crossesBelow(c, t, x); });
}

} // namespace

QString coppockParameterText(const CoppockParameterSet& set, const QString& terminator) {
    QString text;
    const auto add = [&](const char* key, double value) {
        text += QLatin1String(key) + vb::str(value) + terminator;
    };
    add("CROC1=", set.CROC1);
    add("CROC2=", set.CROC2);
    add("CTS=", set.CTS);
    add("CTTS=", set.CTTS);
    add("ULV=", set.ULV);
    add("MLV=", set.MLV);
    add("LLV=", set.LLV);
    if (set.filtered) add("MAWEFTS=", set.MAWEFTS);
    add("ProfitStop=", set.ProfitStop);
    add("StopLoss=", set.StopLoss);
    return text;
}

void CoppockChartIndicator(QuintaroAnalysis& mf) {
    ownLinesCalculation(mf, mf.CoppockChartIndicatorOnOff, mf.CoppockRateOfChangeTimeSpan1,
                        mf.CoppockRateOfChangeTimeSpan2, mf.CoppockTimeSpan, mf.CoppockTriggerTimeSpan,
                        mf.CoppockUpperLine, mf.CoppockMiddleLine, mf.CoppockLowerLine, 1);
}

bool CoppockCalculation(QuintaroAnalysis& mf, int16_t OnOff, double RateOfChangeTimeSpan1,
                        double RateOfChangeTimeSpan2, double TimeSpan, double TriggerTimeSpan,
                        double UpperLine, double MiddleLine, double LowerLine, std::span<double> CoppockLine,
                        std::span<double> TriggerLine, int16_t DrawOnOff) {
    return coppockCalculation(mf, OnOff, RateOfChangeTimeSpan1, RateOfChangeTimeSpan2, TimeSpan,
                              TriggerTimeSpan, UpperLine, MiddleLine, LowerLine, CoppockLine, TriggerLine,
                              DrawOnOff, nullptr);
}

namespace {

// `own`: the lines are the family's own, erased over the days they may hold; else the caller's,
// erased whole first. `readFrom` (own lines, undrawn): only the days from readFrom on are read, so
// the averages make those and the days they average over, not the days before.
bool coppockCalculation(QuintaroAnalysis& mf, int16_t OnOff, double RateOfChangeTimeSpan1,
                        double RateOfChangeTimeSpan2, double TimeSpan, double TriggerTimeSpan,
                        double UpperLine, double MiddleLine, double LowerLine, std::span<double> CoppockLine,
                        std::span<double> TriggerLine, int16_t DrawOnOff, CoppockLines* own, int readFrom) {
    if (OnOff == 0) return false;
    const QString name = QStringLiteral("Coppock calculation");
    mf.Message("Coppock calculation ...");
    if (!own) {
        std::fill(CoppockLine.begin(), CoppockLine.end(), 0.0);
        std::fill(TriggerLine.begin(), TriggerLine.end(), 0.0);
    }
    // A rate of change over less than one day would read the day after; an average of no day has
    // no weight to divide by.
    if (!usableChartSpan(mf, name, "RateOfChangeTimeSpan1", RateOfChangeTimeSpan1, 1) ||
        !usableChartSpan(mf, name, "RateOfChangeTimeSpan2", RateOfChangeTimeSpan2, 1) ||
        !usableChartSpan(mf, name, "TimeSpan", TimeSpan, 1) ||
        !usableChartSpan(mf, name, "TriggerTimeSpan", TriggerTimeSpan, 1)) {
        if (own) own->erase(mf.PeriodenCounter);
        return false;
    }
    const int n = lastDay(mf.PeriodenCounter);
    // Each average writes every day from its span to the last day.
    if (own) own->erase(mf.PeriodenCounter, n, spanDays(TimeSpan), spanDays(TriggerTimeSpan));
    CoppockWork& w = coppockWork(mf);
    // A rate of change writes every day from the day after its span (rounded as the routine rounds
    // it) to the last day; only the days before are read as zero.
    clearDays(w.rate1, std::min(spanDays(RateOfChangeTimeSpan1) + 2, n));
    clearDays(w.rate2, std::min(spanDays(RateOfChangeTimeSpan2) + 2, n));
    mf.RateOfChangeCalculation(1, RateOfChangeTimeSpan1, RateOfChangeTimeSpan1 + 1, mf.PeriodenCounter,
                               w.rate1, mf.CloseK, 0);
    mf.RateOfChangeCalculation(1, RateOfChangeTimeSpan2, RateOfChangeTimeSpan2 + 1, mf.PeriodenCounter,
                               w.rate2, mf.CloseK, 0);
    // Day 0 of the first rate is erased above: the sum's day 0 is 0.
    std::vector<double>& sum = w.rate1;
    for (int x = 1; x <= n; ++x)
        sum[size_t(x)] = w.rate1[size_t(x)] + w.rate2[size_t(x)];
    const int lineSpan = spanDays(TimeSpan), triggerSpan = spanDays(TriggerTimeSpan);
    if (own && readFrom > 0 && DrawOnOff != 1 && daysFromUsable(mf)) {
        // The trigger from readFrom (or its first day), the line from readFrom or from the first day
        // that trigger day averages, whichever comes first; days below a span stay 0 as erased.
        const int triggerFrom = std::max(triggerSpan, readFrom);
        const int lineFrom = std::max(lineSpan, std::min(readFrom, triggerFrom - triggerSpan + 1));
        weightedAverageFrom(mf, lineSpan, CoppockLine, sum, lineFrom, n);
        weightedAverageFrom(mf, triggerSpan, TriggerLine, CoppockLine, triggerFrom, n);
    } else {
        mf.MovingAverageWeightedCalculation(TimeSpan, CoppockLine, sum, 0, mf.ScreenIndicator);
        mf.MovingAverageWeightedCalculation(TriggerTimeSpan, TriggerLine, CoppockLine, 0, mf.ScreenIndicator);
    }
    if (DrawOnOff == 1) drawLines(mf, CoppockLine, TriggerLine, UpperLine, MiddleLine, LowerLine);
    mf.Message("Coppock calculation, completed");
    return true;
}

} // namespace

const std::span<const CoppockTradingSystem> coppockTradingSystems = kCoppockSystems;

namespace {

// The run of a parameter set with its two status texts made.
void parameterSetRun(QuintaroAnalysis& mf, const QString& startedText, const QString& evaluatedName,
                     const QString& completedText, const CoppockParameterSet& set) {
    mf.Message(startedText);
    mf.signalArrays.clear();
    CoppockLines& l = lines(mf);
    const bool computed = ownLinesCalculation(mf, 1, set.CROC1, set.CROC2, set.CTS, set.CTTS, set.ULV,
                                              set.MLV, set.LLV, 0, kSetReadFrom);
    const bool filterUsable = !set.filtered || usableSystemSpan(mf, evaluatedName, "MAWEFTS", set.MAWEFTS);
    if (computed && filterUsable) {
        if (set.filtered) computeFilter(mf, set.MAWEFTS, l.filter, kSetWalkFrom);
        walkParameterSet(mf, set, l);
    }
    evaluation::TradingSystemEvaluation(mf, evaluatedName);
    mf.Message(completedText);
}

} // namespace

void CoppockParameterSetRun(QuintaroAnalysis& mf, const QString& SystemName, const QString& evaluatedName,
                            const QString& completedName, const CoppockParameterSet& set) {
    parameterSetRun(mf, keptText(mf, SystemName, u" calculation ..."), evaluatedName,
                    keptText(mf, completedName, u" calculation, completed"), set);
}

void CoppockSystem(QuintaroAnalysis& mf, const QString& SystemName, const CoppockSystemParameters& p) {
    if (p.rule == CoppockRule::ParameterSet) {
        const CoppockSetNames::Entry& names = mf.workspace().part<CoppockSetNames>().of(SystemName, p.set);
        parameterSetRun(mf, names.started, names.extended, names.completed, p.set);
        return;
    }
    evaluation::runTradingSystemVariant(mf, SystemName, [&] {
        if (p.rule == CoppockRule::None) return;
        const bool inverted = p.rule == CoppockRule::CrossingInverted;
        if (inverted && !usableSystemSpan(mf, SystemName, "CSTSMAWFilterTimeSpan", mf.CSTSMAWFilterTimeSpan))
            return;
        CoppockLines& l = lines(mf);
        if (!ownLinesCalculation(mf, 1, 11, 14, 10, 5, 0, 0, 0, 0)) return;
        if (inverted) computeFilter(mf, mf.CSTSMAWFilterTimeSpan, l.filter);
        const std::vector<double>& c = l.coppock;
        const std::vector<double>& t = l.trigger;
        const std::vector<double>& close = mf.CloseK;
        const std::vector<double>& f = l.filter;
        const WalkDays days = walkDays(spanDays(mf.CSTSMAWFilterTimeSpan) + 1, lastDay(mf.PeriodenCounter));
        const LongStops stops{profitStopAbove(2), stopLossBelow(-2)};
        if (inverted)
            walkLongPositions(
                mf, days, stops,
                [&](int x) { return crossesBelow(c, t, x) && close[size_t(x)] > f[size_t(x)]; },
                [&](int x) { return crossesAbove(c, t, x); });
        else
            walkLongPositions(
                mf, days, stops, [&](int x) { return crossesAbove(c, t, x); },
                [&](int x) { return crossesBelow(c, t, x); });
    });
}

CoppockRuleLines coppockRuleLines(QuintaroAnalysis& mf) {
    const CoppockLines& l = lines(mf);
    return {l.coppock, l.trigger, l.filter};
}

CoppockParameterSet drawCoppockParameterSet(SearchDraws& draw) {
    CoppockParameterSet set;
    set.filtered = true;
    set.CROC1 = draw(100, 2, 0);
    set.CROC2 = draw(100, 2, 0);
    set.CTS = draw(100, 2, 0);
    set.CTTS = draw(100, 2, 0);
    set.ULV = draw(10, -10, 1);
    set.MLV = draw(10, -10, 1);
    set.LLV = draw(10, -10, 1);
    set.MAWEFTS = draw(100, 2, 0);
    set.ProfitStop = draw(10, 0, 1);
    set.StopLoss = draw(-1, -3, 1);
    return set;
}

double CoppockParameterSearch(QuintaroAnalysis& mf, const QString& SystemName, SearchDraws& draw,
                              int MaxTrials) {
    return runParameterSearch(mf, MaxTrials, [&] {
        const CoppockParameterSet set = drawCoppockParameterSet(draw);
        CoppockParameterSetRun(mf, SystemName, coppockParameterText(set, QStringLiteral(" ;")), SystemName,
                               set);
    });
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry coppockRow{
    "CoppockMainControl",
    "Coppock family",
    "families/momentum",
    &families::CoppockChartIndicator,
    &mainframe::MainframeVariables::CoppockChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::coppockTradingSystems>,
    &mainframe::MainframeVariables::CoppockStaticTradingSignalsOnOff};

} // namespace families
