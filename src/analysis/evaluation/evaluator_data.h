#pragma once
// The signal evaluator's load and its header routines, on the analysis object's evaluator data
// (evaluator_grids.h). The data is loaded on first use: the reporter's evaluatorNeeded lets a
// window load its evaluator window, whose load runs loadEvaluator; without a window the object
// loads it itself. A load that comes again empties every grid and writes the headers anew.
#include "analysis/run/evaluator_grids.h"
#include <QString>
#include <functional>

class CountText;
class KeptTexts;

class QFontMetrics;
class QuintaroAnalysis;

namespace evaluation {

// The evaluator data of `analysis`, loaded when it is not.
EvaluatorGrids& evaluatorOf(QuintaroAnalysis& analysis);

// The header rows of the evaluator's grids. Each routine is a step with two texts on the
// evaluator's status label; the columns are as wide as their definitions in the evaluator
// window's font (no widths without one).
class EvaluatorHeaders {
public:
    EvaluatorHeaders(EvaluatorGrids& grids, const QFontMetrics* metrics,
                     std::function<void(const QString&)> message);

    void HeaderResultGridCalculation(const QString& StepName, FlexGrid& Grid);
    void HeaderMSFGDailyAnalysisCalculation();
    void HeaderMSFGDailySelectionCalculation();
    void HeaderMSFGHistoricDailyAnalysisCalculation();
    void HeaderMSFGRWFTLogCalculation();
    void HeaderMSFGRWFTSavingAccountCalculation();
    void HeaderMSFGRWFTStatisticCalculation();
    void HeaderMSFGContinouseTradingLogCalculation();
    // The trade log's header: part of the evaluator's design, not of a header routine.
    void tradeLogHeader();

private:
    void headerRoutine(const QString& stepText, FlexGrid& grid, const QString& definition);

    EvaluatorGrids& grids_;
    const QFontMetrics* metrics_;
    std::function<void(const QString&)> message_;
};

// The header rows an evaluator's load writes: the trade log's, then every header routine's. The
// font is kept with the data for the header routines of later runs.
void writeLoadHeaders(EvaluatorGrids& grids, const QFontMetrics* metrics,
                      const std::function<void(const QString&)>& message);

// The header routines for the loaded evaluator of `analysis`, with its status label and font.
EvaluatorHeaders evaluatorHeaders(QuintaroAnalysis& analysis);

// Where the rank loop reports: the status line, the progress bar, the "Rank (c)" button, the event
// pump after every row, and whether it is asked to stop (checked after every pump; may be empty).
struct RankReporting {
    std::function<void(const QString&)> message;
    std::function<void(int)> progress;
    std::function<void(bool)> rankEnabled;
    std::function<void()> pump;
    std::function<bool()> stopRequested;
    // The text of each row as its parts, when the receiver takes them so; else message gets it formed.
    std::function<void(const CountText&)> countedMessage;
    // Where the step's texts are kept from rank to rank (an analysis object's store); none: they
    // are made at every rank.
    KeptTexts* texts = nullptr;
};
// "Rank (c)" (addPosition: the Rank cell's leading number plus the row) and "Reset Rank" (0):
// every data row's Rank cell of `grid`, with "Rank (c)" disabled meanwhile; nothing without a Rank
// column. A stop ends it after the row in hand, with stepText and ", stopped".
void RankRows(FlexGrid& grid, const QString& stepText, const QString& rowText, bool addPosition,
              const RankReporting& report);
// The same on the analysis object's result grid, reporting through its reporter.
void RankRows(QuintaroAnalysis& analysis, const QString& stepText, const QString& rowText, bool addPosition);
void RankCalculation(QuintaroAnalysis& analysis);
void RankResetCalculation(QuintaroAnalysis& analysis);
void RankCalculation(FlexGrid& grid, const RankReporting& report);
void RankResetCalculation(FlexGrid& grid, const RankReporting& report);

} // namespace evaluation
