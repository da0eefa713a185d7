// The evaluator data of a headless analysis object: loaded on first use with every header row,
// its load's texts on the evaluator's status, and loaded afresh after an unload.
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluation/grid_header.h"
#include "headless_analysis.h"
#include "platform/flex_grid.h"
#include "test_support.h"

namespace {

class EvaluatorData : public ProgramFolderTest {
protected:
    RecordingReporter reporter;
    std::unique_ptr<QuintaroAnalysis> analysis = headlessAnalysis(reporter);
};

// The texts made once per definition give the header row that the definition itself gives.
TEST(HeaderTexts, GiveTheRowTheDefinitionGives) {
    const char* definitions[] = {"<Ticker |<Rank ", ">Gain   |^Loss|<|Remarks", "<Only", "", "<a  |  b  |<c"};
    for (const char* d : definitions) {
        const QString definition = QString::fromLatin1(d);
        FlexGrid fromDefinition, fromTexts;
        fromTexts.setRows(3);
        fromTexts.setCols(9);
        fromTexts.setText(2, 8, "left over");
        evaluator::applyHeaderDefinition(fromDefinition, definition, nullptr);
        evaluator::applyHeaderTexts(fromTexts, evaluator::headerTexts(definition));
        ASSERT_EQ(fromTexts.rows(), fromDefinition.rows()) << d;
        ASSERT_EQ(fromTexts.cols(), fromDefinition.cols()) << d;
        for (int col = 0; col < fromDefinition.cols(); ++col)
            EXPECT_EQ(fromTexts.text(0, col), fromDefinition.text(0, col)) << d << " column " << col;
    }
}

TEST_F(EvaluatorData, FirstUseLoadsEveryHeaderRowWithoutAWindow) {
    ASSERT_EQ(analysis->evaluatorData(), nullptr);
    EvaluatorGrids& grids = evaluation::evaluatorOf(*analysis);
    EXPECT_EQ(analysis->evaluatorData(), &grids);
    for (FlexGrid* grid :
         {&grids.MSFGSignalEvaluator, &grids.MSFGPool, &grids.MSFGDailyAnalysis,
          &grids.MSFGHistoricDailyAnalysis, &grids.MSFGRWFTLog, &grids.MSFGContinouseTradingLog}) {
        EXPECT_EQ(grid->rows(), 1);
        EXPECT_GT(grid->cols(), 2);
    }
    EXPECT_EQ(grids.MSFGSignalEvaluator.text(0, 0), "Ticker");
    EXPECT_EQ(grids.MSFGTradeLog.text(0, 0), "Date of Entry Signal");
    EXPECT_EQ(reporter.evaluatorShown.first(), "Header Pool calculation ...");
    EXPECT_EQ(reporter.evaluatorShown.last(), "Header for Continouse Trading Log calculation, completed");
    EXPECT_TRUE(reporter.shown.isEmpty()) << "the load writes nothing on the status line";

    // Later uses find the loaded data.
    grids.MSFGPool.setRows(3);
    EXPECT_EQ(&evaluation::evaluatorOf(*analysis), &grids);
    EXPECT_EQ(evaluation::evaluatorOf(*analysis).MSFGPool.rows(), 3);
}

TEST_F(EvaluatorData, AnUnloadedEvaluatorLoadsAgainWithEmptyGrids) {
    EvaluatorGrids& first = evaluation::evaluatorOf(*analysis);
    first.MSFGRWFTLog.setRows(5);
    const std::shared_ptr<EvaluatorGrids> kept = analysis->evaluatorHandle();

    // An unload of data that is no longer the object's changes nothing.
    EvaluatorGrids other;
    analysis->unloadEvaluator(&other);
    EXPECT_EQ(analysis->evaluatorData(), &first);

    analysis->unloadEvaluator(&first);
    EXPECT_EQ(analysis->evaluatorData(), nullptr);
    EvaluatorGrids& second = evaluation::evaluatorOf(*analysis);
    EXPECT_NE(&second, kept.get());
    EXPECT_EQ(second.MSFGRWFTLog.rows(), 1);
    EXPECT_EQ(kept->MSFGRWFTLog.rows(), 5) << "a window that still shows the old data keeps it";
}

// Each whole segment of the daily analysis's header ("<Ticker     ") measured in `metrics`.
std::vector<int> dailyAnalysisWidths(const QFontMetrics& metrics) {
    const char* segments[] = {"<Pos Number ",
                              "<Ticker     ",
                              "<Date            ",
                              "<CloseK          ",
                              "<OpenLongBuySignal         ",
                              "<CloseLongSellSignal         ",
                              "<PositionStatus         ",
                              "<Long Trading System         ",
                              "<Remarks"};
    std::vector<int> widths;
    for (const char* s : segments)
        widths.push_back(metrics.horizontalAdvance(QLatin1String(s)));
    widths.back() = metrics.horizontalAdvance("<Remarks" + QString(50, ' '));
    return widths;
}

std::vector<int> columnWidths(const FlexGrid& grid) {
    std::vector<int> widths;
    for (int c = 0; c < grid.cols(); ++c)
        widths.push_back(grid.colWidth(c));
    return widths;
}

// The header is written again for every analysed file: its widths follow the font of the grids it
// is written for, whichever font was measured before, and a column the user widened is set back.
TEST_F(EvaluatorData, TheDailyAnalysisHeaderWidthsFollowTheFontOfItsGrids) {
    QFont small;
    small.setPointSize(7);
    QFont large;
    large.setPointSize(15);
    const QFontMetrics smallMetrics(small);
    const QFontMetrics largeMetrics(large);
    ASSERT_NE(dailyAnalysisWidths(smallMetrics), dailyAnalysisWidths(largeMetrics));

    EvaluatorGrids first, second;
    const auto quiet = [](const QString&) {};
    for (int round = 0; round < 2; ++round) {
        evaluation::EvaluatorHeaders(first, &smallMetrics, quiet).HeaderMSFGDailyAnalysisCalculation();
        evaluation::EvaluatorHeaders(second, &largeMetrics, quiet).HeaderMSFGDailyAnalysisCalculation();
        EXPECT_EQ(columnWidths(first.MSFGDailyAnalysis), dailyAnalysisWidths(smallMetrics)) << round;
        EXPECT_EQ(columnWidths(second.MSFGDailyAnalysis), dailyAnalysisWidths(largeMetrics)) << round;
        EXPECT_EQ(first.MSFGDailyAnalysis.text(0, 1), "Ticker");
        first.MSFGDailyAnalysis.setColWidth(1, 999);
    }
    // Without metrics the texts are written and the widths left as they are.
    evaluation::EvaluatorHeaders(first, nullptr, quiet).HeaderMSFGDailyAnalysisCalculation();
    EXPECT_EQ(first.MSFGDailyAnalysis.colWidth(1), 999);
    EXPECT_EQ(first.MSFGDailyAnalysis.rows(), 1);
}

// The rank commands' step texts come from the analysis object's own store: made once and handed
// out again at every rank, and never the texts another object keeps.
TEST_F(EvaluatorData, RankStepTextsAreKeptByEachObject) {
    RecordingReporter otherReporter;
    const std::unique_ptr<QuintaroAnalysis> other = headlessAnalysis(otherReporter);
    for (QuintaroAnalysis* a : {analysis.get(), other.get()})
        evaluation::evaluatorOf(*a).MSFGSignalEvaluator.setRows(2);
    reporter.evaluatorShown.clear();
    otherReporter.evaluatorShown.clear();
    for (int round = 0; round < 2; ++round) {
        evaluation::RankCalculation(*analysis);
        evaluation::RankCalculation(*other);
    }
    const QStringList& mine = reporter.evaluatorShown;
    const QStringList& theirs = otherReporter.evaluatorShown;
    ASSERT_EQ(mine.size(), 6);
    ASSERT_EQ(theirs, mine);
    for (int at : {0, 2}) {
        SCOPED_TRACE(mine[at].toStdString());
        EXPECT_EQ(mine[at], at == 0 ? "R-Calculation ..." : "R-Calculation, completed");
        EXPECT_TRUE(mine[at + 3].isSharedWith(mine[at])) << "made again at the second rank";
        EXPECT_FALSE(theirs[at].isSharedWith(mine[at])) << "shared by two objects";
    }
}

} // namespace
