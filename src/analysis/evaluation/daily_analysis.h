#pragma once
// The daily analysis of the open signals: after the ranking, the result grid's top rows become one
// decision about a long position. A held position is tested for its time, profit and loss exits
// on the last loaded day; the top rows are copied into the daily analysis grid and their signals
// counted; the position is opened or closed from the first scanned row that signals it, the change
// is appended to the historic daily analysis, and the row it came from goes on to the walk-forward
// test. The long-position status is one for all files and lives as long as the analysis object.
#include <QString>
#include <cstdint>

class QuintaroAnalysis;

namespace evaluation {

// Writes "CloseLongSellSignal" into result row 1 when the historic log's last entry holds the
// position and a time, profit or loss exit is due on the last loaded day.
void CurrentLongPositionExitCheck(QuintaroAnalysis& mf);

// Copies result rows 1..n (n: the data rows, at most RowsToScan) into the daily analysis grid and
// shows the counts of their entry and exit signals.
void ReadPossibilitesFromEvaluatorMainControl(QuintaroAnalysis& mf);
void ReadPossibilitesFromEvaluatorCalculation(QuintaroAnalysis& mf, double RowsToScan);

// Opens the position from the scanned rows or, when none opened it, closes it. ConcludedRow gets
// the result row of a change and stays as it is otherwise.
void LongPositionConclusionMainControl(QuintaroAnalysis& mf, double& ConcludedRow);
// One scan of the column Header for Signal; Flag is -1 when it opened a position, else 0.
void LongPositionConclusion(QuintaroAnalysis& mf, const QString& Header, const QString& Signal,
                            double& ConcludedRow, int16_t& Flag);
// Appends the new status with the cells of result row Row to the historic daily analysis.
void WriteHistoricDailyAnalysisRow(QuintaroAnalysis& mf, const QString& Status, double Row);

} // namespace evaluation
