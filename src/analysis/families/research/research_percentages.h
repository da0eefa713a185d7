#pragma once
// Research percentages, five-day bars and the long/short table export, run by nothing. Captions are
// the caller's text (a label's or a frame's).
#include "analysis/families/research/research_table.h"
#include "common/price_series.h"
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families::research {

// Percent = share of the days FromDay..ToDay (kept inside Values) with Values(x) > Level (Above -1)
// or <= Level (Above 0), any other Above counting none; a Percent of 0 becomes 1. The caption
// becomes Label " : " Percent Suffix. No day in the range is reported and changes nothing.
void PercentAboveLevelCaption(QuintaroAnalysis& mf, double& Percent, std::span<const double> Values,
                              double Level, int16_t Above, int FromDay, int ToDay, QString& Caption,
                              const QString& Label, const QString& Suffix);
// Percent = PartValue / (Base / 100), above 100 capped at 100, 0 shown as 1; the caption becomes Prefix,
// Percent rounded to two decimals, Suffix. A Base of 0 is reported and changes nothing.
void RatioPercentCaption(QuintaroAnalysis& mf, double& Percent, double Base, double PartValue,
                         QString& Caption, const QString& Prefix, const QString& Suffix);
// Result = (Values(Day) + ... + Values(Day - Span + 1)) / (Span / 100) when Day >= Span and Day is
// inside Values; a Span below 1 is reported and changes nothing.
void WindowPercentSum(QuintaroAnalysis& mf, double Span, std::span<const double> Values, double& Result,
                      double Day);

// When OnOff is not 0: bars of the five days x - 4..x for x = Start, Start + Step, ... to End
// (date and close of day x, open of day x - 4, highest high, lowest low, summed volume), written
// oldest-built last from index 1 on into the given series and the buffer set, every other index 0;
// PeriodenCounter becomes the number of bars. A step of 0 or a walk that leaves days 4..25000 (or
// the given series) is reported and changes nothing.
void FiveDayBarCompression(QuintaroAnalysis& mf, int16_t OnOff, int Start, int End, int Step,
                           const PriceSeriesRefs& Series);

// Writes the header "S1L,...,S8L,S1S,...,S8S," and one line per row 1..Rows of the long table's
// columns 1..8 and the short table's, each value rounded to two decimals and followed by ",", then
// an empty line; Combined(r, c) gets the long values in columns 1..8 and the short ones in 9..16.
// Tables indexed (row, column). Rows beyond a table, or a Combined table without 16 columns, are
// reported and write nothing.
void LongShortTableExport(QuintaroAnalysis& mf, const ResearchTable& LongTable,
                          const ResearchTable& ShortTable, int Rows, const QString& FilePath,
                          ResearchTable& Combined);

} // namespace families::research
