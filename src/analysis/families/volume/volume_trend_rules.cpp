#include "analysis/families/volume/volume_trend_rules.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/central_calculation.h"
#include "platform/vbtext.h"
#include <cmath>

namespace families {

bool usableVolumeDivider(QuintaroAnalysis& mf, const QString& calculation, const char* setting, double divider) {
    if (divider != 0 && !std::isnan(divider)) return true;
    mf.Message(calculation + QStringLiteral(": ") + QLatin1String(setting) + vb::str(divider) +
               QStringLiteral(" is not a usable divider"));
    mf.beep();
    return false;
}

void reportZeroDivisor() {
    double unchanged = 0;
    centralCalculation().DivisionCalc(0, 0, unchanged);
}

} // namespace families
