// The evaluator data of a headless analysis object: loaded on first use with every header row,
// its load's texts on the evaluator's status, and loaded afresh after an unload.
#include "analysis/evaluation/evaluator_data.h"
#include "headless_analysis.h"
#include "platform/flex_grid.h"
#include "test_support.h"

namespace {

class EvaluatorData : public ProgramFolderTest {
protected:
    RecordingReporter reporter;
    std::unique_ptr<QuintaroAnalysis> analysis = headlessAnalysis(reporter);
};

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

} // namespace
