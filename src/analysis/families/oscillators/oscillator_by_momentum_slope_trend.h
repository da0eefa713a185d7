#pragma once
// The slope trend of the oscillator by momentum: for every day, how many oscillators by momentum of
// the spans of a range are rising, in percent of the highest such count of the whole history. Its
// systems buy when this breadth rises through a low threshold while the close lies below its
// weighted average. Nothing in the analysis run calls the family's entry.
#include "analysis/evaluation/trading_system_table.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// With OnOff 0 nothing. Otherwise adds to C, for each span SpanFrom..SpanTo, one on every day whose
// oscillator by momentum rose, then scales C so that its highest day reads 100 and draws the level
// lines and the breadth whose switch is exactly 1. C is not emptied first. When no oscillator ever
// rose, C stays unscaled and nothing of its own is drawn. Spans below 1 or not whole are reported
// (status line, beep) and nothing is computed.
void OBMSlopeTrendCalculation(QuintaroAnalysis& mf, int16_t OnOff, const QString& Name, double SpanFrom,
                              double SpanTo, std::span<double> C, int16_t DrawLevel1, double Level1,
                              int16_t DrawLevel2, double Level2, int16_t DrawLevel3, double Level3,
                              int16_t DrawBreadth);

struct OBMSlopeTrendSystemParameters {
    bool drawn = false;            // draw the breadth and its levels 80, 50 and 20
    double filterSpan = 0;         // span of the weighted average of the closes
    int firstDay = 0;              // first day of the walk
    double entryLevel = 0;         // the breadth rises through it, below the average: entry
    bool exitAtEntryLevel = false; // exits at or below the entry level and on a fall from above 99
    double stopLoss = 0;           // percent below the entry close (0: none)
};
using OBMSlopeTrendTradingSystem = evaluation::TradingSystem<OBMSlopeTrendSystemParameters>;
// Row 1 is what the family's dispatcher runs; row 2 is run by nothing.
extern const std::span<const OBMSlopeTrendTradingSystem> obmSlopeTrendTradingSystems;

} // namespace families
