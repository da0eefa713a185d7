#pragma once
// Four candle-pattern indices of one shape: 2 on a day that completes the pattern, 1 on every other
// day, drawn as a line whose scale always runs from 0 to 2 (days 1..3 hold the scale marks). They
// have no trading systems and no value labels.
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

enum class BinaryPattern : uint8_t {
    GapUp,      // opens and stays above the previous high and close, closes above its open
    InsideDay,  // the day before lies inside the day before it; opens above that close, closes up
    VolumeDown, // three falling closes on three falling volumes ("Volume Pattern 1")
    UpSpringer, // after a falling day, a higher high and low, a falling candle on less volume
};

// The chart parts: a fresh index with the family's switch.
void GapUpBinaryIndexChartIndicator(QuintaroAnalysis& mf);
void InsideDayBinaryIndexChartIndicator(QuintaroAnalysis& mf);
void VolumePatternChartIndicator(QuintaroAnalysis& mf);
void PatternUpSpringerChartIndicator(QuintaroAnalysis& mf);

// With OnOff 0 nothing. Otherwise 2 or 1 for every day from the pattern's first day to
// PeriodenCounter, the scale marks on days 1..3, and the line drawn from day 4.
void BinaryPatternIndexCalculation(QuintaroAnalysis& mf, BinaryPattern pattern, int16_t OnOff,
                                   std::span<double> Index);

// The last index a chart part computed for `pattern`.
std::span<const double> binaryPatternIndexLine(QuintaroAnalysis& mf, BinaryPattern pattern);

} // namespace families
