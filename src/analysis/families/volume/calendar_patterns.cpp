#include "analysis/families/volume/calendar_patterns.h"
#include "analysis/chart/series_painter.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/long_system_walk.h"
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
SeasonalSeries& seasonalSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<SeasonalSeries>();
}

// The month of a date, as vb::month gives it. Dates come day after day, so the month of a whole,
// non-negative date (whose whole day is the date itself) is known while it stays inside the days of
// the month found last; any other date asks the calendar.
class MonthOfDate {
public:
    int operator()(double date) {
        if (date >= first_ && date < next_ && date == std::floor(date)) return month_;
        month_ = vb::month(date);
        first_ = next_ = 0;
        if (date >= 0 && date == std::floor(date)) {
            const int year = vb::year(date);
            first_ = vb::dateSerial(year, month_, 1);
            next_ = vb::dateSerial(year, month_ + 1, 1);
        }
        return month_;
    }
    // The day of the year of the date last asked for, where that whole date lay in the month found
    // (whose first day the calendar gave); 0 when the calendar must be asked.
    int dayOfYearInJanuary(double date) const {
        if (month_ != 1 || !(date >= first_ && date < next_ && date == std::floor(date))) return 0;
        return static_cast<int>(date - first_) + 1;
    }

private:
    int month_ = 0;
    double first_ = 0, next_ = 0; // the month's first day and the next month's; empty when equal
};

int dayOfYear(double date) {
    const double day = std::floor(date);
    return static_cast<int>(day - vb::dateSerial(vb::year(day), 1, 1)) + 1;
}

// The seasonal bars, all from y1 to y2. A long file puts many positions on one pixel column: a bar
// that would cover exactly the pixels of the bar drawn just before it, in the same colour, adds
// nothing to the picture (the screen copies its colour, it does not invert) and is left out; the
// current point ends where the last bar would have left it. Every bar spans the same rows, so only
// its column tells bars apart.
class SeasonalBars {
public:
    SeasonalBars(PictureBox& screen, double y1, double y2)
        : screen_(screen), y1_(y1), y2_(y2),
          // Rows that are not numbers never equal those of the bar before: every bar is drawn.
          rowsCompare_(!std::isnan(std::floor(screen.toPixels(0, y1).y())) &&
                       !std::isnan(std::floor(screen.toPixels(0, y2).y()))) {}

    void draw(double x, int colour) {
        const double column = columnOf(x);
        if (drawn_ && rowsCompare_ && colour == colour_ && column == column_ &&
            screen_.drawMode() == PictureBox::DrawMode::Copy) {
            skippedX_ = x;
            skipped_ = true;
            return;
        }
        screen_.line(x, y1_, x, y2_, colour);
        drawn_ = true;
        skipped_ = false;
        colour_ = colour;
        column_ = column;
    }

    void finish() {
        if (!skipped_) return;
        screen_.setCurrentX(skippedX_);
        screen_.setCurrentY(y2_);
    }

private:
    // The pixel column a bar at x falls on, as the screen rounds it (the same at both ends).
    double columnOf(double x) const { return std::floor(screen_.toPixels(x, y1_).x()); }

    PictureBox& screen_;
    const double y1_, y2_;
    const bool rowsCompare_;
    bool drawn_ = false;
    bool skipped_ = false;
    double skippedX_ = 0;
    int colour_ = 0;
    double column_ = 0;
};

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
    SeasonalSeries& s = seasonalSeries(mf);
    // Every position up to `last` is written below; position 0 is none.
    s.month.resize(size_t(last) + 1);
    s.turnOfYear.resize(size_t(last) + 1);
    s.month[0] = 0;
    s.turnOfYear[0] = 0;
    MonthOfDate monthOf;
    for (int x = 1; x <= last; ++x) {
        const double date = x <= n ? mf.DatumK[size_t(x)] : mf.DatumK[size_t(n)] + (x - pc);
        const int month = monthOf(date);
        // Days 1..10 of the year (of the whole day below the date) lie in January, and the month
        // is that day's or the next day's, whichever way a fraction of a day rounds.
        bool yearStart = false;
        if (month == 1) {
            int day = monthOf.dayOfYearInJanuary(date);
            if (day == 0) day = dayOfYear(date);
            yearStart = day >= 1 && day <= 10;
        }
        s.month[size_t(x)] = double(month == 3) + double(month == 8) + double(month == 12);
        s.turnOfYear[size_t(x)] = double(yearStart) + double(month == 10 || month == 11);
    }
    // Every bar is a level line on the price scale from the price 1 to the highest close; the scale
    // is the same for all of them, so it is set once.
    PaintMultiLineArgs a = closesScaleArgs(mf, ChartScaling::scaleWidth(pc, mf.RightEdgeFreeSpace));
    a.RefLevelLineOnOff = 1;
    ChartScaling scale;
    if (last >= 1 && PaintMultiLine(mf, a).ok && paintScale(a, scale)) {
        SeasonalBars bars(mf.ScreenMain, scale.y(1), scale.y(mf.HighestCloseK));
        for (int x = 1; x <= last; ++x) {
            if (s.month[size_t(x)] >= 1) bars.draw(x, 2);
            if (s.turnOfYear[size_t(x)] >= 1) bars.draw(x, 4);
        }
        bars.finish();
    }
    mf.Message(QStringLiteral("Seasonal Pattern calculation, completed"));
}

SeasonalMarks seasonalPatternMarks(QuintaroAnalysis& mf) {
    return {seasonalSeries(mf).month, seasonalSeries(mf).turnOfYear};
}

void ThursdayCloseLowFridayLateRally(QuintaroAnalysis& mf) {
    if (mf.ThursdayLowFridayStrongBinaryIndexOnOff == 0) return;
    mf.Message(QStringLiteral("Thursday Close Low Friday Late Rally"));
    const int n = lastDay(mf.PeriodenCounter);
    for (int i = 3; i <= n; ++i) {
        // Thursday: the fifth day of a week that starts on Sunday.
        // The close on the low first: it is rare, and the weekday costs a calendar step.
        if (mf.LowK[size_t(i)] == mf.CloseK[size_t(i)] && vb::weekday(mf.DatumK[size_t(i)]) == 5)
            evaluation::writeSignal(mf, kOpenLongSignal, i);
    }
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry thursdayCloseLowFridayLateRallyRow{
    "ThursdayCloseLowFridayLateRally",
    "Thursday close low, Friday late rally marks",
    "families/volume",
    &families::ThursdayCloseLowFridayLateRally,
    &mainframe::MainframeVariables::ThursdayLowFridayStrongBinaryIndexOnOff,
    nullptr,
    nullptr};

} // namespace families
