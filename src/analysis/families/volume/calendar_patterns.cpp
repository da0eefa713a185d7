#include "analysis/families/volume/calendar_patterns.h"
#include "analysis/chart/series_painter.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/momentum/long_system_walk.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/vbtext.h"
#include <cmath>
#include <vector>

namespace families {

namespace {

// The last date the calendar functions hold.
const double kLastCalendarDate = vb::dateSerial(9999, 12, 31);

struct SeasonalSeries {
    std::vector<double> month;
    std::vector<double> turnOfYear;
};
SeasonalSeries& buffers() {
    static SeasonalSeries s;
    return s;
}

int dayOfYear(double date) {
    const double day = std::floor(date);
    return static_cast<int>(day - vb::dateSerial(vb::year(day), 1, 1)) + 1;
}

} // namespace

void SeasonalPatternMainControl(QuintaroAnalysis& mf) {
    SeasonalPatternChartIndicator(mf);
}

void SeasonalPatternChartIndicator(QuintaroAnalysis& mf) {
    SeasonalPatternCalculation(mf, mf.SeasonalPatternChartIndicatorOnOff);
}

void SeasonalPatternCalculation(QuintaroAnalysis& mf, int16_t OnOff) {
    if (OnOff == 0) return;
    mf.Message(QStringLiteral("Seasonal Pattern calculation ..."));
    const double pc = mf.PeriodenCounter;
    const int n = lastDay(pc);
    const double lastX = std::abs(pc / 100 * mf.RightEdgeFreeSpace) + pc;
    // Positions past the newest day carry on the calendar; the series grow to the chart's right
    // edge, which a long file with free space on the right puts beyond the price arrays.
    int last = 0;
    if (n >= 1 && lastX >= 1) {
        const double beyond = std::floor(kLastCalendarDate - mf.DatumK[size_t(n)] + pc);
        last = static_cast<int>(std::min(std::floor(lastX), std::max(beyond, double(n))));
    }
    SeasonalSeries& s = buffers();
    s.month.assign(size_t(last) + 1, 0.0);
    s.turnOfYear.assign(size_t(last) + 1, 0.0);
    for (int x = 1; x <= last; ++x) {
        const double date = x <= n ? mf.DatumK[size_t(x)] : mf.DatumK[size_t(n)] + (x - pc);
        const int month = vb::month(date);
        double& m = s.month[size_t(x)];
        double& t = s.turnOfYear[size_t(x)];
        if (month == 3) m += 1;
        if (month == 8) m += 1;
        if (month == 12) m += 1;
        const int day = dayOfYear(date);
        if (day >= 1 && day <= 10) t += 1;
        if (month == 10 || month == 11) t += 1;
    }
    // Every bar is a level line on the price scale from the price 1 to the highest close; the scale
    // is the same for all of them, so it is set once.
    PaintMultiLineArgs a = closesScaleArgs(mf, ChartScaling::scaleWidth(pc, mf.RightEdgeFreeSpace));
    a.RefLevelLineOnOff = 1;
    ChartScaling scale;
    if (last >= 1 && PaintMultiLine(mf, a).ok && paintScale(a, scale)) {
        const double y1 = scale.y(1), y2 = scale.y(mf.HighestCloseK);
        for (int x = 1; x <= last; ++x) {
            if (s.month[size_t(x)] >= 1) mf.ScreenMain.line(x, y1, x, y2, 2);
            if (s.turnOfYear[size_t(x)] >= 1) mf.ScreenMain.line(x, y1, x, y2, 4);
        }
    }
    mf.Message(QStringLiteral("Seasonal Pattern calculation, completed"));
}

SeasonalMarks seasonalPatternMarks() {
    return {buffers().month, buffers().turnOfYear};
}

void ThursdayCloseLowFridayLateRally(QuintaroAnalysis& mf) {
    if (mf.ThursdayLowFridayStrongBinaryIndexOnOff == 0) return;
    mf.Message(QStringLiteral("Thursday Close Low Friday Late Rally"));
    const int n = lastDay(mf.PeriodenCounter);
    for (int i = 3; i <= n; ++i) {
        // Thursday: the fifth day of a week that starts on Sunday.
        if (vb::weekday(mf.DatumK[size_t(i)]) == 5 && mf.LowK[size_t(i)] == mf.CloseK[size_t(i)])
            evaluation::writeSignal(mf, kOpenLongSignal, i);
    }
}

} // namespace families
