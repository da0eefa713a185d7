/*
 * Searches for the simple-average span whose above-average rule would have gained most, and copies
 * one selected system's row out of five research tables. BestMATimeSpanSearch makes the average of
 * every span into one local series. After the loop that series holds only the last span tried, so
 * it is made again for the best span before ResultFlag is read. SelectedSystemRowCopy writes its
 * six outputs only when every check passes; otherwise the callers keep their old values.
 */
#include "analysis/families/research/research_ma_period_search.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/run_scope.h"
#include "common/central_calculation.h"
#include "common/refusal.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families::research {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

} // namespace

int BestMATimeSpanSearch(QuintaroAnalysis& mf, double LastIndex, std::span<const double> Gains,
                         std::span<const double> Prices, bool& ResultFlag, const QString& Title,
                         double& BestSpan, double& WorstSpan, int MaxTrials) {
    const mainframe::RunScope scope(mf);
    if (LastIndex < 2) return 0;
    const double held = static_cast<double>(std::min<size_t>(
                            {Gains.size(), Prices.size(), static_cast<size_t>(mainframe::kPriceArraySize)})) -
                        1;
    // A fractional LastIndex is refused too, since the loops below run on whole days up to it;
    // lists of 501 values (within the price array size) allow LastIndex up to 500.
    if (LastIndex > held || LastIndex != std::floor(LastIndex)) {
        refuse(mf, QStringLiteral("Best MA Time Span Search : last index") + vb::str(LastIndex) +
                       QStringLiteral(" is not a day of the lists"));
        return 0;
    }
    const auto last = static_cast<size_t>(LastIndex);
    std::vector<double> average(mainframe::kPriceArraySize);
    // Example: LastIndex 10 tries spans 2 to 10 (9 trials); LastIndex 600 stops at span 250.
    const double limit = LastIndex < 250 ? LastIndex : 250;
    double bestGain = -999999999, worstGain = 999999999;
    double bestSpan = 0;
    bool found = false;
    QString bestText, worstText;
    int trials = 0;
    for (int s = 2; s <= static_cast<int>(limit); ++s) {
        const double span = s;
        // Both limits are checked before a span is counted, so the returned count is the spans
        // actually computed.
        if (trials >= MaxTrials || mf.StopProcessFlag == -1) break;
        ++trials;
        mf.calculation().DoEventsCalculation();
        mf.MovingAverageSimple(span, LastIndex, average, Prices, 1);
        bool inPosition = false;
        double cum = 0;
        // The position is decided at the end of day i and earns day i + 1's gain; the span's first
        // day is never counted, as nothing was held before it.
        for (auto i = static_cast<size_t>(s); i <= last; ++i) {
            if (inPosition) cum += Gains[i];
            inPosition = Prices[i] > average[i];
        }
        // Strictly greater here and strictly smaller below, so at a tie the span found first, the
        // smaller, is kept.
        if (cum > bestGain) {
            bestGain = cum;
            bestSpan = span;
            BestSpan = span;
            found = true;
            bestText = Title + kLineBreak + QStringLiteral("BestMA : ") + vb::str(span) + kLineBreak +
                       QStringLiteral("BestCumProfLoss : ") + vb::str(vb::roundHalfEven(cum, 1)) + u'%';
        }
        if (cum < worstGain) {
            worstGain = cum;
            WorstSpan = span;
            worstText = kLineBreak + QStringLiteral("WorstMA : ") + vb::str(span) + kLineBreak +
                        QStringLiteral("WorstCumProfLoss : ") + vb::str(vb::roundHalfEven(cum, 1)) + u'%';
        }
        mf.Message(QStringLiteral("MATimeToChk : ") + vb::str(span) + kLineBreak + bestText + worstText);
    }
    ResultFlag = false;
    if (found) {
        // average holds the last span tried, not the best, so it is made again with bestSpan.
        mf.MovingAverageSimple(bestSpan, LastIndex, average, Prices, 1);
        ResultFlag = Prices[last] > average[last];
    }
    return trials;
}

void SelectedSystemRowCopy(double System, double Row, const ResearchTable& T1, const ResearchTable& T2,
                           const ResearchTable& T3, const ResearchTable& T4, const ResearchTable& T5,
                           double Value, double& O1, double& O2, double& O3, double& O4, double& O5,
                           double& O6, double CompareA, double CompareB, std::span<const bool> Switches) {
    // Any failed check returns before an output is written, so either all six outputs change or
    // none does.
    if (CompareA != CompareB) return;
    if (!(System >= 0) || System >= static_cast<double>(Switches.size())) return;
    const int64_t s = vb::toWhole(System);
    const int64_t r = vb::toWhole(Row);
    if (!Switches[static_cast<size_t>(s)]) return;
    for (const ResearchTable* t : {&T1, &T2, &T3, &T4, &T5})
        if (!t->inside(s, r)) return;
    O1 = T1.value(s, r);
    O2 = T2.value(s, r);
    O3 = T3.value(s, r);
    O4 = T4.value(s, r);
    O5 = T5.value(s, r);
    O6 = Value;
}

} // namespace families::research
