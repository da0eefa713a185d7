#pragma once
// The moving-average period search and the selected system's row copy, run by nothing.
#include "analysis/families/research/research_table.h"
#include <QString>
#include <climits>
#include <span>

class QuintaroAnalysis;

namespace families::research {

// For spans 2 to min(LastIndex, 250): long while the price is above its simple average of the span,
// each period's gain counted when the rule was long at the end of the period before; keeps the
// spans with the highest and the lowest cumulative gain (the smaller span at a tie) and shows both
// on the status line after every span. ResultFlag: price(LastIndex) above the best span's average.
// Each span is one trial; the search also ends after MaxTrials spans or at the Stop button's flag.
// LastIndex below 2 does nothing; a LastIndex beyond the lists is reported and does nothing.
// Returns the spans tried.
int BestMATimeSpanSearch(QuintaroAnalysis& mf, double LastIndex, std::span<const double> Gains,
                         std::span<const double> Prices, bool& ResultFlag, const QString& Title,
                         double& BestSpan, double& WorstSpan, int MaxTrials = INT_MAX);

// When CompareA equals CompareB and the system's switch is set, the five outputs take the five
// tables' values at (System, Row) and the sixth output takes Value; otherwise (or outside the
// tables) nothing changes. Tables indexed (system, row).
void SelectedSystemRowCopy(double System, double Row, const ResearchTable& T1, const ResearchTable& T2,
                           const ResearchTable& T3, const ResearchTable& T4, const ResearchTable& T5,
                           double Value, double& O1, double& O2, double& O3, double& O4, double& O5,
                           double& O6, double CompareA, double CompareB, std::span<const bool> Switches);

} // namespace families::research
