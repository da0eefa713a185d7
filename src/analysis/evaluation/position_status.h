#pragma once
// The position status of one trading system per day, derived from its execution marks: what the
// signal markers and the continuous trading log show as held and flat days.
#include "analysis/run/run_data.h"

namespace evaluation {

// Walks days 1..PeriodenCounter once, oldest first, with one hold flag per side: an open mark while
// flat starts holding on that day, a close mark while holding ends it after that day (the closing
// day still holds). Writes "HoldLongPosition"/"NoLongPosition" and "HoldShortPosition"/
// "NoShortPosition"; day 0 and the days after PeriodenCounter keep what they hold.
void PositionStatusCalculation(mainframe::SignalArrays& arrays, double PeriodenCounter);

} // namespace evaluation
