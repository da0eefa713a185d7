#pragma once
// The candle-stick ratio: every day's range split into upper shadow, lower shadow and body (each in
// percent of the range, both shadows measured from the open), the total stick share and the
// opposite-day share, each averaged by a weighted moving average, drawn on ScreenIndicator, shown
// in the five value labels and appended to the study's result file. No trading systems.
#include <QString>
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace families {

// The calculation with the study's settings; it tests no switch itself.
void ChandleStickRatioChartPart(QuintaroAnalysis& mf);
// With OnOff 0 nothing at all. The daily ratios of days 3..PeriodenCounter (a day without range
// counts a range of 1), their weighted averages over TimeSpan, the result line (file name, the
// four first averages at the newest day rounded to 2 decimals, the opposite-day average in full),
// the scale points 0 and 100 on days 1 and 2 of every average, the lines whose switch is exactly 1
// and the five labels. An empty ResultFile is reported and writes nothing; a failed write is
// reported and the run is not reported as completed. A negative span is reported and nothing is
// computed.
void ChandleStickRatioCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan, int16_t DrawUp,
                                  int16_t DrawDown, int16_t DrawBody, int16_t DrawTotal, int16_t DrawOpposite,
                                  const QString& ResultFile, QString& Delimiter);

// The five averages of the last calculation, in the order up, down, body, total stick, opposite day
// (days 1 and 2 hold the scale points). An average whose line is drawn holds every day; one that is
// not drawn only the newest day, the one its result value and label read.
enum class CandleRatio { Up, Down, Body, TotalStick, OppositeDay, Count };
std::span<const double> candleStickRatioAverage(QuintaroAnalysis& mf, CandleRatio ratio);

} // namespace families
