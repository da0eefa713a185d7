/*
 * Decides whether one back-tested system is kept out of the signal evaluator's grid. Each
 * filter-grid row is offered to every entry of the name table, and only the entry whose name
 * equals the row's topic counts a pass or a failure. A result of 1 comes from any failed row, or
 * from a mismatched open or close signal text while that filter is on. The one-system filter and
 * the master switch are checked first and can end the test before the grid is read.
 */
#include "analysis/evaluation/result_filter.h"
#include "analysis/evaluation/result_rows.h"
#include "analysis/run/mainframe_variables.h"
#include "platform/flex_grid.h"
#include "platform/vbtext.h"

namespace evaluation {

namespace {

using S = BacktestStatistics;

// Rows match these names, not the member names: a row with topic "BackTestHitTradeCounter" tests
// BTHT.
const FilterStatistic kFilterStatistics[] = {
    {"NetCumGainLossInProcent", &S::NetCumGainLossInProcent},
    {"StartCapitalGainLossResult", &S::StartCapitalGainLossResult},
    {"AverageCumGain", &S::AverageCumGain},
    {"AverageCumLoss", &S::AverageCumLoss},
    {"CumAPR", &S::CumAPR},
    {"AverageGainLossPerTrade", &S::AverageGainLossPerTrade},
    {"TradeCounter", &S::TradeCounter},
    {"AverageTradesPerYear", &S::AverageTradesPerYear},
    {"BackTestHitTradeCounter", &S::BTHT},
    {"BackTestMissTradeCounter", &S::BTMT},
    {"HitRate", &S::HitRate},
    {"HitRatio", &S::HitRatio},
    {"PayOutRatio", &S::PayOutRatio},
    {"ProfitFactor", &S::ProfitFactor},
    {"AverageBarReturnInProcent", &S::AverageBarReturnInProcent},
    {"AveragePositionTime", &S::AveragePositionTime},
    {"HoldPositionRisk", &S::HoldPositionRisk},
    {"MaxBackTestGainTradeInProcentOfNetGainLossInPoints", &S::MaxBTGainTradeInProcentOfNGLIPts},
    {"MaxBackTestLossTradeInProcentOfNetGainLossInPoints", &S::MaxBTLossTradeInProcentOfNGLIPts},
    {"MaxBTHTInSerieCnt", &S::MaxBTHTInSerieCnt},
    {"MaxBTMTInSerieCnt", &S::MaxBTMTInSerieCnt},
};
// Keeps the table in step with the count of 21 given in the header.
static_assert(std::size(kFilterStatistics) == 21);

} // namespace

std::span<const FilterStatistic> filterStatistics() {
    return kFilterStatistics;
}

void CompareStatisticWithFilterRow(const QString& FilterName, const QString& Topic, const QString& OnOff,
                                   double Statistic, const QString& Operator, const QString& ValueText,
                                   double& PassCount, double& FailCount) {
    // A row that is off or about another statistic leaves both counters untouched.
    if (Topic != FilterName || OnOff != QLatin1String("On")) return;
    const double v = vb::val(ValueText);
    bool pass;
    // "=" compares unrounded doubles exactly: a HitRate of 54.999 fails "= 55", though the result
    // grid shows it as 55.0.
    if (Operator == QLatin1String(">"))
        pass = Statistic > v;
    else if (Operator == QLatin1String(">="))
        pass = Statistic >= v;
    else if (Operator == QLatin1String("="))
        pass = Statistic == v;
    else if (Operator == QLatin1String("<="))
        pass = Statistic <= v;
    else if (Operator == QLatin1String("<"))
        pass = Statistic < v;
    else
        return;
    if (pass)
        PassCount += 1;
    else
        FailCount += 1;
}

int SignalEvaluatorFilterCalculation(const mainframe::MainframeVariables& settings,
                                     const std::function<FlexGrid&()>& filterGrid,
                                     const BacktestStatistics& stats, const QString& SystemName,
                                     const QString& openSignalAtNewestDay,
                                     const QString& closeSignalAtNewestDay,
                                     const std::function<void(const QString&)>& message) {
    int FilterResult = 0;
    // The function returns here before filterGrid is called, so with this filter on the grid is
    // never read.
    if (settings.LongTradingSystemFilterOnOff == 1)
        return SystemName != settings.LongTradingSystemFilterValue ? 1 : 0;
    // A master switch of 0 also turns off the open and close signal filters below.
    if (settings.UserMasterFilterSwitchOnOff == 0) return 0;

    FlexGrid& grid = filterGrid();
    double passCount = 0;
    double failCount = 0;
    QString topic, onOff, op, value;
    // Row 0 is the header and is skipped, so a grid with one row or none tests nothing.
    for (int row = 1; row <= grid.rows() - 1; ++row) {
        GridCellTextAt(grid, row, 0, topic);
        GridCellTextAt(grid, row, 1, onOff);
        GridCellTextAt(grid, row, 2, op);
        GridCellTextAt(grid, row, 3, value);
        for (const FilterStatistic& f : kFilterStatistics)
            CompareStatisticWithFilterRow(QLatin1String(f.filterName), topic, onOff, stats.*f.statistic, op,
                                          value, passCount, failCount);
    }
    // One failure is enough: two passes and one failure still give 1.
    if (failCount != 0) FilterResult = 1;
    // These text filters apply even when every grid row passed.
    if (settings.OpenLongOrShortSignalArrayFilterOnOff == 1 &&
        openSignalAtNewestDay != settings.OpenLongOrShortSignalArrayFilterValue)
        FilterResult = 1;
    if (settings.CloseLongOrShortSignalArrayFilterOnOff == 1 &&
        closeSignalAtNewestDay != settings.CloseLongOrShortSignalArrayFilterValue)
        FilterResult = 1;
    if (FilterResult == 1 && message) message(QStringLiteral("Signal Evaluator Filter Activated"));
    return FilterResult;
}

} // namespace evaluation
