#pragma once
// Price-pattern research that no step of the analysis run calls: the up/down pattern detector, the
// pattern recognizer with its grids, the percent-difference level and three table helpers. None of
// them draws, fills a label or writes a file; the results are returned to the caller.
#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

class QuintaroAnalysis;

namespace families {

// ---- up/down pattern detector ----
struct UpDownPatternResult {
    QString Word; // "UP", "Dw", "EQ" or empty: the most likely next move after today's pattern
    int Best = 0; // its share in whole percent
};
// Nothing (an empty result) when UpDownPatternDetectorOnOff is 0. For the patterns of the last
// 2 to 10 day directions (up 1, down -1, equal 0) it counts what followed every earlier occurrence
// and keeps the move with the highest share. Pattern lengths the file cannot hold are passed over.
UpDownPatternResult UpDownPatternDetector(QuintaroAnalysis& mf);

// ---- pattern recognizer ----
// Day columns 1..99 (column 0 unused), level rows 0..100 (row 0 unused): 1 where an up day covers
// the level, -1 where a down day does, 0 elsewhere.
constexpr int kPatternGridDays = 100;
constexpr int kPatternGridLevels = 101;
using PatternGridTable = std::array<std::array<int8_t, kPatternGridLevels>, kPatternGridDays>;

// Rasterises days From..To (at most 99) on their own range: the highest HighK to the lowest LowK in
// 100 level steps from the low. A day covers the levels from the lower to the higher of First(d) and
// Second(d) and is an up day when it opens below its close. For the bodies (open and close) this is
// exactly the day's candle body; for the range grid (high and low) it is the whole bar.
void PatternGrid(QuintaroAnalysis& mf, int From, int To, std::span<const double> First,
                 std::span<const double> Second, PatternGridTable& Grid);

struct PatternRecognizerResult {
    std::vector<double> Similarity; // by day, percent of equal cells against the last TimeSpan days
    int Count = 0;                  // earlier windows at or above the threshold
    QString Name;                   // "PatternReconizerTS<n>PMA<t>%"
    std::vector<int> Matches;       // the days handed to the empty hook (only with Count >= 6)
};
// Compares the last TimeSpan days with every window of the same length. A TimeSpan outside 1..99 or
// longer than the file is reported and compares nothing.
PatternRecognizerResult PatternRecognizer(QuintaroAnalysis& mf, int TimeSpan, double Threshold);
// The recognizer with (1, 98), (2, 95) and (3, 91).
void PatternRecognizerRun(QuintaroAnalysis& mf);

// ---- percent-difference level ----
// The level of the percent difference of Q from R (capped at 10) that fewer than two thirds of the
// days reach, in steps of a hundredth of the highest difference; 1 when there are no days or no
// positive difference, 0 when every level is reached by two thirds of the days.
void DifferenceShareLevel(QuintaroAnalysis& mf, double& Result, std::span<const double> R,
                          std::span<const double> Q);

// ---- tables ----
constexpr int kResearchTableRows = 1001;
using ResearchTable = std::vector<std::vector<QString>>; // [row][column], rows 0..1000
// Stores Value in the first empty row 1..1000 of Column; a full column or a column outside the
// table stores nothing.
void TableColumnAppend(int Column, const QString& Value, ResearchTable& Table);
// Stores Value at position 1 unless position 1 already holds it (the helper list it consults for
// free positions is never filled).
void ListAppendUnique(std::vector<QString>& List, const QString& Value);
// P(x) = P(x) / Q(x) for x = From..To wherever Q(x) is not 0, kept inside both series.
void TableDivideByTable(int From, int To, std::span<double> P, std::span<const double> Q);

} // namespace families
