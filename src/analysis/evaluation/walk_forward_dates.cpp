/*
 * Checks the typed walk-forward start and end dates: every part must be plain digits and together
 * they must name a real day, or a status text names the date that fails.
 */
#include "analysis/evaluation/walk_forward_dates.h"
#include "analysis/run/mainframe_variables.h"

namespace evaluation {

namespace {

std::optional<int> wholePart(const QString& text) {
    const QString t = text.trimmed();
    // Up to four ASCII digits: QChar::isDigit also accepts other scripts' digits, which the
    // code-point test excludes, so toInt always reads the text.
    if (t.isEmpty() || t.size() > 4) return std::nullopt;
    for (const QChar c : t)
        if (!c.isDigit() || c.unicode() > 127) return std::nullopt;
    return t.toInt();
}

} // namespace

std::optional<vb::DateSerial> dateFromParts(const QString& year, const QString& month, const QString& day) {
    const std::optional<int> y = wholePart(year), m = wholePart(month), d = wholePart(day);
    // A year below 100 is refused as well.
    if (!y || !m || !d || *y < 100 || !vb::isValidDate(*y, *m, *d)) return std::nullopt;
    return vb::dateSerial(*y, *m, *d);
}

QString walkForwardDatesProblem(const mainframe::MainframeVariables& v) {
    const auto text = [](const QString& y, const QString& m, const QString& d) {
        return y + "/" + m + "/" + d;
    };
    // The start date is checked first, so only one problem is reported at a time.
    if (!dateFromParts(v.RWFTStartYear, v.RWFTStartMonth, v.RWFTStartDay))
        return "Walk forward test not started. The start date " +
               text(v.RWFTStartYear, v.RWFTStartMonth, v.RWFTStartDay) + " is no valid date";
    if (!dateFromParts(v.RWFTEndYear, v.RWFTEndMonth, v.RWFTEndDay))
        return "Walk forward test not started. The end date " +
               text(v.RWFTEndYear, v.RWFTEndMonth, v.RWFTEndDay) + " is no valid date";
    return {};
}

} // namespace evaluation
