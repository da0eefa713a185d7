#pragma once
// Model table and index correlation research, run by nothing: the correlation of the loaded closes
// with the closes of the ticker's index (its file found through the ticker info table), the row
// counter and export of the ticker info table, and the averaging of model prediction values.
#include "analysis/families/research/research_table.h"
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

class QuintaroAnalysis;

namespace families::research {

constexpr int kIndexSeriesSize = 25001;
constexpr int kTodaySignalTextEntries = 1001;

// What these routines keep besides the analysis object's settings: the index series (days 1 to
// IndexDaysRead), the coefficient, the prediction lists and the list of today's signal texts.
struct ModelResearchData {
    std::vector<double> IndexDatumK = std::vector<double>(kIndexSeriesSize);
    std::vector<double> IndexOpenK = std::vector<double>(kIndexSeriesSize);
    std::vector<double> IndexHighK = std::vector<double>(kIndexSeriesSize);
    std::vector<double> IndexLowK = std::vector<double>(kIndexSeriesSize);
    std::vector<double> IndexCloseK = std::vector<double>(kIndexSeriesSize);
    std::vector<double> IndexVolumeK = std::vector<double>(kIndexSeriesSize);
    int IndexDaysRead = 0;
    double IndexCorrelationCoefficient = 0;

    std::vector<double> ModelPredictionSum = std::vector<double>(kIndexSeriesSize);
    std::vector<double> ModelPredictionCount = std::vector<double>(kIndexSeriesSize);
    std::vector<double> ModelPredictionAverage = std::vector<double>(kIndexSeriesSize);

    std::vector<QString> TodaySignalTextList = std::vector<QString>(kTodaySignalTextEntries);
    double TodaySignalTextCount = 0;
    int16_t SignalFoundTodayCount = 0;
};

// When IndexCorrelationCoefficientOnOff is not 0: reads the ticker's index file and correlates the
// last 21 closes with the index closes of the same days. An index file that holds fewer days than
// the price file is reported and correlates nothing.
void IndexCorrelationMainControl(QuintaroAnalysis& mf, ModelResearchData& data);

// The index symbol is column 8 of the first ticker info row whose column 2 equals the loaded file's
// name less its extension (case ignored); its file is the symbol and ".csv" in the price-file
// folder. Lines hold date, open, high, low, close and volume, separated by commas or semicolons
// (the volume is the number the rest of the line begins with; 0 is stored as 1), one day per line
// from day 1. NoIndexData becomes true when no index day was read: no row, no symbol ("Enter Data"
// or empty), a symbol that is not a bare file name (letters, digits, ".", "^", "-", "_"), a missing
// or unreadable file, a malformed line, or no day in it. A first line without a date is a header
// and is passed over; days beyond 25000 are reported and left out.
void IndexDataFileReader(QuintaroAnalysis& mf, ModelResearchData& data, bool& NoIndexData);
// The index file of a symbol, or an empty text (reported) when the symbol is not a bare name.
QString indexDataFilePath(QuintaroAnalysis& mf, const QString& symbol);

// Pearson correlation of A and B over days N - Span + 1 to N (N = PeriodenCounter), kept to day 1
// and to the series; a zero (or, by rounding, negative) root posts the division error and leaves
// IndexCorrelationCoefficient at 0.
void CorrelationCoefficientCalculation(QuintaroAnalysis& mf, ModelResearchData& data,
                                       std::span<const double> SeriesA, std::span<const double> SeriesB,
                                       double Span);

// One more ticker info row; CompanyDescriptionIndex becomes the new count. A table at its last row
// (kTickerInfoLastRow) is reported and stays as it is.
void NewModelMainControl(QuintaroAnalysis& mf);
// With at least 100 rows: one line per row, the 11 texts joined by "," (commas inside columns 2 to
// 11 removed), the file rewritten whole. Fewer rows leave the file untouched.
void TickerInfoTableExport(QuintaroAnalysis& mf, const QString& FilePath);

// Tables indexed (k, t): k from -10 to 10, t from 0 to lastT.
class PredictionTable {
public:
    explicit PredictionTable(int lastT) : table_(21, lastT + 1) {}
    double value(int64_t k, int64_t t) const { return table_.value(k + 10, t); }
    void set(int64_t k, int64_t t, double v) { table_.set(k + 10, t, v); }
    int lastT() const { return table_.secondCount() - 1; }

private:
    ResearchTable table_;
};
// Out(t) for t = 1 to PredictionTime (kept inside Out): the weighted mean of Values(k, t) over the
// k with a weight, k walked from -10 to 10 in steps of 0.1 (each k rounded to its table row), or
// the plain sum of the values when every weight is 0.
void SingleModelPredictionValuesCalculator(QuintaroAnalysis& mf, std::span<double> Out,
                                           const PredictionTable& Values, const PredictionTable& Weights);
// ModelPredictionAverage(i) = sum / count where the count is at least 1, else the sum, for days 1
// to N + PredictionTime (kept inside the lists); the rest 0.
void PredictionValueAveraging(QuintaroAnalysis& mf, ModelResearchData& data);
// Today's signal count back to 0 and "No Signal Today"; the entries of the text list up to the
// first empty one are added to TodaySignalTextCount (which is not reset first).
void NoSignalTodayReset(QuintaroAnalysis& mf, ModelResearchData& data);

// Result = Dividend, then Dividend / Divisor when Divisor is not 0.
void SafeDivide(double& Result, double Dividend, double Divisor);

} // namespace families::research
