/*
 * Both public checks share usableSpan, which passes a span of at least `minimum` whole days and
 * otherwise refuses with the name, the setting and the span as vb::str writes it.
 */
#include "analysis/families/common/long_system_walk.h"
#include "common/refusal.h"
#include "platform/vbtext.h"

namespace families {

namespace {

bool usableSpan(QuintaroAnalysis& mf, const QString& who, const char* setting, double span, int minimum) {
    if (spanDays(span) >= minimum) return true;
    refuse(mf, who + QStringLiteral(": ") + QLatin1String(setting) + vb::str(span) +
                   QStringLiteral(" is not a usable time span"));
    return false;
}

} // namespace

bool usableSystemSpan(QuintaroAnalysis& mf, const QString& SystemName, const char* setting, double span,
                      int minimum) {
    return usableSpan(mf, SystemName, setting, span, minimum);
}

bool usableChartSpan(QuintaroAnalysis& mf, const QString& calculation, const char* setting, double span,
                     int minimum) {
    return usableSpan(mf, calculation, setting, span, minimum);
}

} // namespace families
