#pragma once
// The result filter: decides whether a back-tested system reaches the evaluator's result grid. It
// reads the filter rows of the result-filter window's grid (topic, On Off, operator, value) and the
// evaluator filter settings, and tests the unrounded statistics.
#include "analysis/evaluation/back_test.h"
#include <QString>
#include <functional>
#include <span>

class FlexGrid;

namespace mainframe {
struct MainframeVariables;
}

namespace evaluation {

// A statistic the filter rows can address, under its filter name.
struct FilterStatistic {
    const char* filterName;
    double BacktestStatistics::*statistic;
};
// The 21 statistics in the order of testing.
std::span<const FilterStatistic> filterStatistics();

// Counts only when Topic equals FilterName and OnOff is "On" (exactly): the statistic is compared
// with the number the value text begins with (0 when none) by ">", ">=", "=", "<=" or "<"; a pass
// or a failure is counted. Any other operator counts nothing.
void CompareStatisticWithFilterRow(const QString& FilterName, const QString& Topic, const QString& OnOff,
                                   double Statistic, const QString& Operator, const QString& ValueText,
                                   double& PassCount, double& FailCount);

// 1 when the system is filtered out, 0 when it is admitted. The one-system filter decides alone
// when it is on; otherwise nothing is tested while the master switch is 0; then every filter row
// (rows 1.. of the grid that filterGrid answers, asked for only when needed) against every
// statistic, and the open and close signal texts of the newest day against their required texts.
// A rejection shows "Signal Evaluator Filter Activated" through `message`.
int SignalEvaluatorFilterCalculation(const mainframe::MainframeVariables& settings,
                                     const std::function<FlexGrid&()>& filterGrid,
                                     const BacktestStatistics& stats, const QString& SystemName,
                                     const QString& openSignalAtNewestDay,
                                     const QString& closeSignalAtNewestDay,
                                     const std::function<void(const QString&)>& message);

} // namespace evaluation
