/*
 * Builds, caches and writes the header rows of the evaluator's grids, and rewrites the signal
 * evaluator's Rank column. Each grid's header is a '|'-separated definition built once in a
 * static; EvaluatorHeaders clears a grid to that one header row and, when it has font metrics,
 * sets one width per column, keeping texts, widths and step messages in EvaluatorGrids for reuse.
 * evaluatorOf hands out the analysis object's grids, loading them and writing every header on
 * first need. writeLoadHeaders keeps a copy of the metrics so that later evaluatorHeaders calls
 * measure with the same font. RankRows walks the data rows, reporting through a RankReporting
 * supplied by the caller or built from the analysis object.
 */
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluation/grid_header.h"
#include "analysis/evaluation/quick_fact_sheet.h"
#include "analysis/evaluation/result_rows.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/grid_files.h"
#include "platform/count_text.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QFontMetrics>
#include <QStringView>
#include <vector>

using evaluator::HeaderColumn;
using evaluator::headerDefinition;

namespace evaluation {

namespace {

// The result grids show the evaluation's result columns, in its order, so that the rows it writes
// find every header.
const QString& resultGridDefinition() {
    // Built on first use and kept for the rest of the run; every result column gets the number 1
    // in its definition.
    static const QString d = [] {
        std::vector<HeaderColumn> columns;
        for (const evaluation::ResultColumn& c : evaluation::backtestResultColumns())
            columns.push_back({c.header, 1});
        return headerDefinition(columns);
    }();
    return d;
}

// The first eight columns of the daily analysis and of its historic log.
const QString& dailyAnalysisColumns() {
    // The daily and historic definitions both append to this with '|', so both grids share these
    // eight leading columns.
    static const QString d = headerDefinition({{"Pos Number", 1},
                                               {"Ticker", 5},
                                               {"Date", 12},
                                               {"CloseK", 10},
                                               {"OpenLongBuySignal", 9},
                                               {"CloseLongSellSignal", 9},
                                               {"PositionStatus", 9},
                                               {"Long Trading System", 9}});
    return d;
}

const QString& dailyAnalysisDefinition() {
    // The daily grid ends in Remarks; the historic definition puts NumberOfFilteredPossibilities
    // before it.
    static const QString d = dailyAnalysisColumns() + "|" + headerDefinition({{"Remarks", 50}});
    return d;
}

const QString& historicDailyAnalysisDefinition() {
    static const QString d = dailyAnalysisColumns() + "|" +
                             headerDefinition({{"NumberOfFilteredPossibilities", 9}, {"Remarks", 50}});
    return d;
}

const QString& rwftLogDefinition() {
    static const QString d = headerDefinition({{"Pos Number", 1},
                                               {"Trade Type", 1},
                                               {"Ticker", 1},
                                               {"Open Pos Date", 1},
                                               {"Open Pos Price", 1},
                                               {"Open Pos System", 1},
                                               {"Trading Amount", 1},
                                               {"Quantity of Shares", 1},
                                               {"Buy and Hold Quantity of Shares", 1},
                                               {"Entry Comission in Pts", 1},
                                               {"Entry Slippage in Pts", 1},
                                               {"Entry Bill", 1},
                                               {"Close Pos Date", 1},
                                               {"Close Pos Price", 2},
                                               {"Close Pos System", 1},
                                               {"Exit Comission in Pts", 1},
                                               {"Exit Slippage in Pts", 1},
                                               {"Exit Amount", 1},
                                               {"Gain Loss In Points", 1},
                                               {"Gain Loss In Procent", 1},
                                               {"Cum Gain Loss In Procent", 1},
                                               {"Trade Status", 1},
                                               {"Transaction Date", 1},
                                               {"Transaction Amount", 1},
                                               {"Account Balance", 1},
                                               {"Buy and Hold Account Balance", 1},
                                               {"Remarks", 75}});
    return d;
}

const QString& rwftSavingAccountDefinition() {
    static const QString d =
        headerDefinition({{"Pos Number", 8}, {"Date", 14}, {"Amount", 12}, {"Balance", 11}, {"Remarks", 75}});
    return d;
}

const QString& rwftStatisticDefinition() {
    static const QString d =
        headerDefinition({{"SystemName", 5}, {"TradeCounter", 3}, {"Total Gain Loss", 1}});
    return d;
}

const QString& continouseTradingLogDefinition() {
    // Eighteen columns; the eight mark columns follow TradingLogMarks' order, four signal columns
    // and then four execution columns.
    static const QString d = headerDefinition({{"Pos Number", 0},
                                               {"Ticker", 3},
                                               {"Date", 11},
                                               {"OpenK", 4},
                                               {"HighK", 4},
                                               {"LowK", 5},
                                               {"CloseK", 3},
                                               {"Volume", 3},
                                               {"OLBS", 5},
                                               {"HLPS", 5},
                                               {"CLSS", 5},
                                               {"ALPS", 5},
                                               {"OLBE", 5},
                                               {"HLPE", 5},
                                               {"CLSE", 5},
                                               {"ALPE", 5},
                                               {"System Name", 6},
                                               {"Remark", 11}});
    return d;
}

const QString& tradeLogDefinition() {
    // Written by tradeLogHeader without step messages or measured widths.
    static const QString d = headerDefinition({{"Date of Entry Signal", 1},
                                               {"Date of Entry Execute", 1},
                                               {"Executed Entry Price", 1},
                                               {"Date of Exit Signal", 1},
                                               {"Date of Exit Execute", 1},
                                               {"Executed Exit Price", 1},
                                               {"Gain Loss in Points", 1},
                                               {"Gain Loss in Procent", 1}});
    return d;
}

// The column widths a definition gives in a font: each whole segment's advance, as the header
// routine sets them. Measuring shapes every text anew: the grids keep the widths per font and
// definition (metrics compare equal only when they share one font, and so one device resolution).
const std::vector<int>& segmentWidths(EvaluatorGrids& grids, const QString& definition,
                                      const QFontMetrics& metrics) {
    // Linear search; a hit needs the same definition text and metrics that compare equal.
    for (const EvaluatorGrids::HeaderWidths& w : grids.headerWidths)
        if (w.definition == definition && w.metrics == metrics) return w.widths;
    std::vector<int> widths;
    // One width per '|' segment, the advance of the whole segment text: a definition of three
    // segments gives three widths, set on columns 0 to 2.
    for (const QString& segment : definition.split('|'))
        widths.push_back(metrics.horizontalAdvance(segment));
    // The new entry is appended and the widths it now holds are returned.
    grids.headerWidths.push_back({metrics, definition, std::move(widths)});
    return grids.headerWidths.back().widths;
}

const std::vector<QString>& headerTexts(EvaluatorGrids& grids, const QString& definition) {
    for (const EvaluatorGrids::HeaderTexts& t : grids.headerTexts)
        if (t.definition == definition) return t.texts;
    // The texts from evaluator::headerTexts are kept per definition text and reused on every later
    // header write.
    grids.headerTexts.push_back({definition, evaluator::headerTexts(definition)});
    return grids.headerTexts.back().texts;
}

const EvaluatorGrids::HeaderStepTexts& headerStepTexts(EvaluatorGrids& grids, const QString& step) {
    for (const EvaluatorGrids::HeaderStepTexts& t : grids.headerStepTexts)
        if (t.step == step) return t;
    // Both messages are built once per step name: "Header Pool" gives "Header Pool calculation
    // ..." and "Header Pool calculation, completed".
    grids.headerStepTexts.push_back(
        {step, step + QStringLiteral(" calculation ..."), step + QStringLiteral(" calculation, completed")});
    return grids.headerStepTexts.back();
}

} // namespace

EvaluatorGrids& evaluatorOf(QuintaroAnalysis& analysis) {
    if (EvaluatorGrids* grids = analysis.evaluatorData()) return *grids;
    // The reporter is asked first and may supply the grids; only if it does not are they loaded
    // here.
    analysis.reporter().evaluatorNeeded(analysis);
    if (EvaluatorGrids* grids = analysis.evaluatorData()) return *grids;
    EvaluatorGrids& grids = analysis.loadEvaluatorData();
    // Loaded this way the headers get no metrics, so no widths are set and none are kept for later
    // evaluatorHeaders calls.
    writeLoadHeaders(grids, nullptr,
                     [&analysis](const QString& text) { analysis.reporter().evaluatorMessage(text); });
    return grids;
}

// Keeps a reference to the grids and the caller's metrics pointer; a null pointer means header
// texts without widths.
EvaluatorHeaders::EvaluatorHeaders(EvaluatorGrids& grids, const QFontMetrics* metrics,
                                   std::function<void(const QString&)> message)
    : grids_(grids), metrics_(metrics), message_(std::move(message)) {}

void EvaluatorHeaders::headerRoutine(const QString& stepText, FlexGrid& grid, const QString& definition) {
    const EvaluatorGrids::HeaderStepTexts& step = headerStepTexts(grids_, stepText);
    message_(step.started);
    // Clearing and then setting one row drops every data row, leaving only the header row.
    grid.clear();
    grid.setRows(1);
    // The texts from the definition, the widths as known for this font: one change for a view.
    grid.beginUpdate();
    evaluator::applyHeaderTexts(grid, headerTexts(grids_, definition));
    // Without metrics this routine sets no column width.
    if (metrics_) {
        const std::vector<int>& widths = segmentWidths(grids_, definition, *metrics_);
        for (size_t col = 0; col < widths.size(); ++col)
            grid.setColWidth(static_cast<int>(col), widths[col]);
    }
    grid.endUpdate();
    message_(step.completed);
}

void EvaluatorHeaders::HeaderResultGridCalculation(const QString& StepName, FlexGrid& Grid) {
    headerRoutine(StepName, Grid, resultGridDefinition());
}

void EvaluatorHeaders::HeaderMSFGDailyAnalysisCalculation() {
    headerRoutine(QStringLiteral("Header for Daily Analysis Log"), grids_.MSFGDailyAnalysis,
                  dailyAnalysisDefinition());
}

void EvaluatorHeaders::HeaderMSFGDailySelectionCalculation() {
    headerRoutine(QStringLiteral("Header for Daily Selection Log"), grids_.MSFGDailySelection,
                  dailyAnalysisDefinition());
}

void EvaluatorHeaders::HeaderMSFGHistoricDailyAnalysisCalculation() {
    headerRoutine(QStringLiteral("Header for Historic Daily Analysis Log"), grids_.MSFGHistoricDailyAnalysis,
                  historicDailyAnalysisDefinition());
}

void EvaluatorHeaders::HeaderMSFGRWFTLogCalculation() {
    headerRoutine(QStringLiteral("Header for MSFGRWFTLog"), grids_.MSFGRWFTLog, rwftLogDefinition());
}

void EvaluatorHeaders::HeaderMSFGRWFTSavingAccountCalculation() {
    headerRoutine(QStringLiteral("Header for MSFGRWFTSavingAccount"), grids_.MSFGRWFTSavingAccount,
                  rwftSavingAccountDefinition());
}

void EvaluatorHeaders::HeaderMSFGRWFTStatisticCalculation() {
    headerRoutine(QStringLiteral("Header for MSFGRWFTStatistic"), grids_.MSFGRWFTStatistic,
                  rwftStatisticDefinition());
}

void EvaluatorHeaders::HeaderMSFGContinouseTradingLogCalculation() {
    headerRoutine(QStringLiteral("Header for Continouse Trading Log"), grids_.MSFGContinouseTradingLog,
                  continouseTradingLogDefinition());
}

void EvaluatorHeaders::tradeLogHeader() {
    // Unlike the other headers: no step messages, no clear and no widths, with null passed for the
    // metrics.
    evaluator::applyHeaderDefinition(grids_.MSFGTradeLog, tradeLogDefinition(), nullptr);
}

void writeLoadHeaders(EvaluatorGrids& grids, const QFontMetrics* metrics,
                      const std::function<void(const QString&)>& message) {
    // Kept as a copy, so that evaluatorHeaders can measure with this font after the caller's
    // metrics are gone.
    if (metrics) grids.headerMetrics.emplace(*metrics);
    EvaluatorHeaders headers(grids, metrics, message);
    // Headers are written in this order, each step sending its own start and completion messages.
    headers.tradeLogHeader();
    headers.HeaderResultGridCalculation(QStringLiteral("Header Pool"), grids.MSFGPool);
    headers.HeaderResultGridCalculation(QStringLiteral("Header Signal Evaluator"), grids.MSFGSignalEvaluator);
    headers.HeaderMSFGDailyAnalysisCalculation();
    headers.HeaderMSFGDailySelectionCalculation();
    headers.HeaderMSFGHistoricDailyAnalysisCalculation();
    headers.HeaderMSFGRWFTLogCalculation();
    headers.HeaderMSFGRWFTSavingAccountCalculation();
    headers.HeaderMSFGRWFTStatisticCalculation();
    // The general statistic's header comes from its own routine, with the same metrics and message
    // sink.
    HeaderMSFGGenerelStatistic(grids.MSFGGenerelStatistic, metrics, message);
    headers.HeaderMSFGContinouseTradingLogCalculation();
}

EvaluatorHeaders evaluatorHeaders(QuintaroAnalysis& analysis) {
    EvaluatorGrids& grids = evaluatorOf(analysis);
    // Uses the metrics kept at load time, or none when the grids were loaded without them.
    return EvaluatorHeaders(grids, grids.headerMetrics ? &*grids.headerMetrics : nullptr,
                            [&analysis](const QString& text) { analysis.reporter().evaluatorMessage(text); });
}

void RankRows(FlexGrid& grid, const QString& stepText, const QString& rowText, bool addPosition,
              const RankReporting& report) {
    // The step's texts are the same at every run: kept where the caller keeps texts.
    const auto stepMessage = [&](QStringView tail) {
        // With KeptTexts the text of step and tail comes from that store; without it the two are
        // joined on every call.
        report.message(report.texts ? report.texts->of(stepText, tail) : QString(stepText).append(tail));
    };
    stepMessage(u" ...");
    int rankColumn = 0;
    int16_t found = 0;
    // The Rank column is looked up by its header text in row 0.
    FindGridColumnByHeader(grid, 0, QStringLiteral("Rank"), rankColumn, found);
    // Without a Rank column only the start message has gone out: no completion message, and the
    // rank command is never disabled.
    if (found == 0) return;
    // The rank command stays disabled during the loop and is enabled again at the end, also after
    // a stop.
    report.rankEnabled(false);
    // The row count is read once, before any row is written.
    const int rows = grid.rows();
    QString rank;
    bool stopped = false;
    for (int row = 1; row <= rows - 1 && !stopped; ++row) {
        double value = 0;
        // Rank mode adds the row number to the cell's number, e.g. "3" in row 2 becomes 5; reset
        // mode writes 0 into every row.
        if (addPosition) {
            GridCellTextAt(grid, row, rankColumn, rank);
            value = vb::val(rank) + row;
        }
        GridCellWriter(grid, row, rankColumn, value, 0, 7);
        // A counted message when the report has one, otherwise the row text and number, e.g.
        // "R-Row : 4".
        if (report.countedMessage)
            report.countedMessage(CountText(rowText, row));
        else
            report.message(rowText + vb::str(row));
        // Rows is at least 2 inside the loop.
        report.progress(static_cast<int>(vb::toWhole(row / double(rows - 1) * 100)));
        // Events are pumped after each row; a stop request, checked only when one is given, ends
        // the loop after that row's write.
        report.pump();
        stopped = report.stopRequested && report.stopRequested();
    }
    report.rankEnabled(true);
    // The step ends with ", stopped" or ", completed", matching how the loop ended.
    stepMessage(stopped ? QStringView(u", stopped") : QStringView(u", completed"));
}

void RankRows(QuintaroAnalysis& analysis, const QString& stepText, const QString& rowText, bool addPosition) {
    AnalysisReporter& reporter = analysis.reporter();
    // The stop request is left empty, so a rank started here always runs over every row.
    const RankReporting report{[&reporter](const QString& text) { reporter.evaluatorMessage(text); },
                               [&reporter](int percent) { reporter.evaluatorProgress(percent); },
                               [&reporter](bool enabled) { reporter.rankCommandEnabled(enabled); },
                               [] { platform::pumpEvents(); },
                               {},
                               [&reporter](const CountText& text) { reporter.countedEvaluatorMessage(text); },
                               &analysis.workspace().part<KeptTexts>()};
    RankRows(evaluatorOf(analysis).MSFGSignalEvaluator, stepText, rowText, addPosition, report);
}

namespace {
// The texts of the two rank commands.
struct RankCommandTexts {
    QString step;
    QString row;
    bool addPosition;
};
// Reset writes 0 into every rank; the other command adds each row's position to its rank.
RankCommandTexts rankCommandTexts(bool reset) {
    if (reset)
        return {QStringLiteral("Reseting R-Row calculation"), QStringLiteral("Reseting R-Row : "), false};
    return {QStringLiteral("R-Calculation"), QStringLiteral("R-Row : "), true};
}
} // namespace

// The rank command for the analysis object's signal evaluator grid.
void RankCalculation(QuintaroAnalysis& analysis) {
    const RankCommandTexts t = rankCommandTexts(false);
    RankRows(analysis, t.step, t.row, t.addPosition);
}

// The reset command for the analysis object's signal evaluator grid.
void RankResetCalculation(QuintaroAnalysis& analysis) {
    const RankCommandTexts t = rankCommandTexts(true);
    RankRows(analysis, t.step, t.row, t.addPosition);
}

// The rank command on any grid, reporting as the caller's RankReporting says.
void RankCalculation(FlexGrid& grid, const RankReporting& report) {
    const RankCommandTexts t = rankCommandTexts(false);
    RankRows(grid, t.step, t.row, t.addPosition, report);
}

// The reset command on any grid, reporting as the caller's RankReporting says.
void RankResetCalculation(FlexGrid& grid, const RankReporting& report) {
    const RankCommandTexts t = rankCommandTexts(true);
    RankRows(grid, t.step, t.row, t.addPosition, report);
}

} // namespace evaluation
