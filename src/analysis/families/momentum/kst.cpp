#include "analysis/families/momentum/kst.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/common/written_days.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include <deque>
#include <string>
#include <vector>

namespace families {

const KSTParameterSet kKSTMediumSet = {"KST Medium", {1, 2, 3, 4}, {10, 13, 15, 20}, {10, 13, 15, 20}};
// Named "KST Medium" too: the name only reaches the status texts.
const KSTParameterSet kKSTShortSet = {"KST Medium", {1, 2, 3, 4}, {2, 3, 5, 8}, {2, 3, 5, 8}};

namespace {

struct KSTSeries {
    std::array<std::vector<double>, 4> rates;
    std::array<std::vector<double>, 4> averages;
    std::vector<double> line = std::vector<double>(kSeriesSize);
    std::vector<double> signal = std::vector<double>(kSeriesSize);
    std::vector<double> filter = std::vector<double>(kSeriesSize);
    WrittenDays linesWritten;
    // The own lines by their parameter set and the filter by its span, made once per pass: the
    // chart and the systems of the same set take them.
    PassShared<const KSTParameterSet*> linesHeld;
    PassShared<double> filterHeld;
    KSTSeries() {
        for (auto* group : {&rates, &averages})
            for (std::vector<double>& s : *group)
                s.assign(kSeriesSize, 0.0);
    }
};
KSTSeries& kstSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<KSTSeries>();
}

constexpr KSTTradingSystem kKSTSystems[] = {
    {"KSTLong1System", &KSTCrossingSystem, {.set = &kKSTMediumSet, .filtered = true}, true},
    {"KSTLong1SystemInverted",
     &KSTCrossingSystem,
     {.set = &kKSTMediumSet, .filtered = true, .inverted = true},
     true},
    {"KSTLong2System", &KSTCrossingSystem, {.set = &kKSTShortSet}, true},
    // Built and tested, run by nothing.
    {"KSTLong2SystemInverted", &KSTCrossingSystem, {.set = &kKSTShortSet, .inverted = true}, false},
    {"KSTLong2SystemPSp3SLm1", &KSTCrossingSystem, {.set = &kKSTShortSet, .positionFlag = true}, false},
    {"KSTLong2SystemPSp3SLm1Inverted",
     &KSTCrossingSystem,
     {.set = &kKSTShortSet, .inverted = true, .positionFlag = true},
     false},
};

} // namespace

namespace {

// The four rates and averages and the two lines; the lines are erased whole first unless
// `linesErased` (all zero already).
void makeLines(QuintaroAnalysis& mf, const KSTParameterSet& set, std::span<double> KSTLine,
               std::span<double> KSTSignalLine, bool linesErased) {
    const int n = lastDay(mf.PeriodenCounter);
    KSTSeries& s = kstSeries(mf);
    for (size_t k = 0; k < 4; ++k) {
        const double span = set.ROCTimePerioden[k];
        // The rate of change writes every day from its span (rounded as the routine rounds it) to
        // the last day: only the days before are erased.
        clearDays(s.rates[k], std::min(std::max(spanDays(span), 0) + 1, n));
        mf.RateOfChangeCalculation(1, span, span, mf.PeriodenCounter, s.rates[k], mf.CloseK, 0);
    }
    for (size_t k = 0; k < 4; ++k)
        series::movingAverageSimpleDays(set.MATimePeriodenROC[k], n, s.averages[k], s.rates[k], 1);
    if (!linesErased) std::fill(KSTLine.begin(), KSTLine.end(), 0.0);
    const int last = std::min(n, static_cast<int>(KSTLine.size()) - 1);
    for (int x = 1; x <= last; ++x) {
        const auto i = static_cast<size_t>(x);
        KSTLine[i] = set.KSTWeight[0] * s.averages[0][i] + set.KSTWeight[1] * s.averages[1][i] +
                     set.KSTWeight[2] * s.averages[2][i] + set.KSTWeight[3] * s.averages[3][i];
    }
    // An erased signal line holds nothing past the days the average writes.
    if (linesErased)
        mf.MovingAverageSimpleDays(5, mf.PeriodenCounter, KSTSignalLine, KSTLine, 1);
    else
        mf.MovingAverageSimple(5, mf.PeriodenCounter, KSTSignalLine, KSTLine, 1);
}

enum class KSTLines {
    Caller, // the caller's lines, erased whole first
    Erased, // the own lines, all zero already
    Taken,  // the own lines, made earlier in the pass with the same set: only texts and drawing
};

// The calculation's two status texts for each parameter set's name, made once per name.
struct KSTTexts {
    struct Entry {
        std::string name;
        QString started, completed;
    };
    std::deque<Entry> entries; // an entry stays where it is while others are added
    const Entry& of(const char* setName) {
        const char* name = setName ? setName : "";
        for (const Entry& e : entries)
            if (e.name == name) return e;
        const QString head = QStringLiteral("KST calculation, ") + QLatin1StringView(name);
        entries.push_back({name, head + QStringLiteral(" ..."), head + QStringLiteral(", completed")});
        return entries.back();
    }
};

void kstCalculation(QuintaroAnalysis& mf, const KSTParameterSet& set, std::span<double> KSTLine,
                    std::span<double> KSTSignalLine, int16_t DrawFlag, KSTLines lines) {
    const KSTTexts::Entry& texts = mf.workspace().part<KSTTexts>().of(set.ParameterSetName);
    mf.Message(texts.started);
    if (lines == KSTLines::Taken) {
        for (int k = 0; k < 4; ++k)
            mf.RateOfChangeTexts();
    } else {
        makeLines(mf, set, KSTLine, KSTSignalLine, lines == KSTLines::Erased);
    }
    if (DrawFlag == -1) {
        paintLevelLine(mf, mf.ScreenIndicator, {KSTLine, 1, mf.PeriodenCounter}, 0, 8);
        const LineScale scale{KSTLine, 10, mf.PeriodenCounter};
        paintConnectedLine(mf, mf.ScreenIndicator, scale, KSTLine, 20, mf.PeriodenCounter, 13);
        paintConnectedLine(mf, mf.ScreenIndicator, scale, KSTSignalLine, 20, mf.PeriodenCounter, 12, 2);
    }
    mf.Message(texts.completed);
}

// The calculation into the family's own lines; the lines are erased over the days they may hold.
void ownLinesCalculation(QuintaroAnalysis& mf, const KSTParameterSet& set, int16_t DrawFlag) {
    KSTSeries& s = kstSeries(mf);
    if (s.linesHeld.holds(mf, &set))
        return kstCalculation(mf, set, s.line, s.signal, DrawFlag, KSTLines::Taken);
    s.linesHeld.forget();
    s.linesWritten.zero({&s.line, &s.signal}, mf.PeriodenCounter);
    kstCalculation(mf, set, s.line, s.signal, DrawFlag, KSTLines::Erased);
    s.linesHeld.made(mf, &set);
}

} // namespace

void KSTChartIndicator(QuintaroAnalysis& mf) {
    if (mf.KSTOnOff == 0) return;
    ownLinesCalculation(mf, kKSTMediumSet, -1);
}

void KSTCalculation(QuintaroAnalysis& mf, const KSTParameterSet& set, std::span<double> KSTLine,
                    std::span<double> KSTSignalLine, int16_t DrawFlag) {
    kstCalculation(mf, set, KSTLine, KSTSignalLine, DrawFlag, KSTLines::Caller);
}

const std::span<const KSTTradingSystem> kstTradingSystems = kKSTSystems;

void KSTCrossingSystem(QuintaroAnalysis& mf, const QString& SystemName, const KSTSystemParameters& p) {
    evaluation::runTradingSystemVariant(mf, SystemName, [&] {
        if (p.filtered &&
            !usableSystemSpan(mf, SystemName, "KSTSTSMAWFilterTimeSpan", mf.KSTSTSMAWFilterTimeSpan))
            return;
        KSTSeries& s = kstSeries(mf);
        ownLinesCalculation(mf, *p.set, 0);
        const int n = lastDay(mf.PeriodenCounter);
        int first = p.firstDay;
        if (p.filtered) {
            const double span = mf.KSTSTSMAWFilterTimeSpan;
            if (s.filterHeld.holds(mf, span)) {
                mf.MovingAverageWeightedTexts();
            } else {
                // A usable span: the average writes every day from it to the last day.
                s.filterHeld.forget();
                clearDays(s.filter, std::min(spanDays(span), n));
                mf.MovingAverageWeightedCalculation(span, s.filter, mf.CloseK, 0, mf.ScreenMain);
                s.filterHeld.made(mf, span);
            }
            first = spanDays(span);
        }
        const std::vector<double>& k = s.line;
        const std::vector<double>& sig = s.signal;
        const std::vector<double>& c = mf.CloseK;
        const std::vector<double>& f = s.filter;
        const auto upCross = [&](int x) { return crossesAbove(k, sig, x); };
        const auto downCross = [&](int x) { return crossesBelow(k, sig, x); };
        const auto filterHolds = [&](int x) { return !p.filtered || c[size_t(x)] > f[size_t(x)]; };
        const auto entry = [&](int x) { return (p.inverted ? downCross(x) : upCross(x)) && filterHolds(x); };
        const auto exit = [&](int x) { return p.inverted ? upCross(x) : downCross(x); };
        const WalkDays days = walkDays(first, n);
        if (p.positionFlag)
            walkLongPositions(mf, days, {profitStopAbove(3), stopLossBelow(-1)}, entry, exit);
        else
            walkLongMarks(mf, days, entry, exit);
    });
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry kstRow{
    "KSTMainControl",
    "KST family",
    "families/momentum",
    &families::KSTChartIndicator,
    &mainframe::MainframeVariables::KSTOnOff,
    &evaluation::runDispatchedTable<families::kstTradingSystems>,
    &mainframe::MainframeVariables::KSTStaticTradingSignalsOnOff};

} // namespace families
