#pragma once
// The walk-forward test's start and end dates as the user edits them: three parts each (day, month,
// year, kept as typed) that form the date only when together they name a real day.
#include "platform/vbtext.h"
#include <QString>
#include <optional>

namespace mainframe {
struct MainframeVariables;
}

namespace evaluation {

// The date "year/month/day" names; nothing for 31 June, an empty part or letters.
std::optional<vb::DateSerial> dateFromParts(const QString& year, const QString& month, const QString& day);

// Why the walk-forward test may not start: a status text naming the date whose parts form no day,
// empty when both dates are sound. The test would otherwise run over the last valid range, which
// is not the one the window shows.
QString walkForwardDatesProblem(const mainframe::MainframeVariables& v);

} // namespace evaluation
