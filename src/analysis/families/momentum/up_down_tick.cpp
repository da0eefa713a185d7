/*
 * Marks each day whose close is above the day before as an up day and every other day from day 2
 * on as a down day. It then forms weighted averages of the two flag series, the share of up days
 * in a 21-day window as a percent, and a smoothing of that share. UpDownTickChartIndicator runs
 * the calculation from the analysis settings with drawing on. UpDownTickCalculation keeps its
 * series in the workspace part UpDownSeries, so each call overwrites the last call's lines. The
 * last day's ratio and smoothed ratio go out through the reference parameters, and the row
 * registers no trading systems.
 */
#include "analysis/families/momentum/up_down_tick.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <vector>

namespace families {

namespace {

// One slot per day for the flags, their averages, the window ratio and its smoothing, held by the
// analysis workspace so they outlive a call.
struct UpDownSeries {
    std::vector<double> upDay = std::vector<double>(kSeriesSize);
    std::vector<double> downDay = std::vector<double>(kSeriesSize);
    std::vector<double> upAverage = std::vector<double>(kSeriesSize);
    std::vector<double> downAverage = std::vector<double>(kSeriesSize);
    std::vector<double> ratio = std::vector<double>(kSeriesSize);
    std::vector<double> smoothed = std::vector<double>(kSeriesSize);
};
UpDownSeries& upDownSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<UpDownSeries>();
}

// The ratio window: the day and the 20 days before it.
constexpr int kWindow = 21;

} // namespace

// DrawOnOff -1 turns drawing on; the two end values land in locals and are dropped, so only the
// value labels show them.
void UpDownTickChartIndicator(QuintaroAnalysis& mf) {
    double ratio = 0, smoothed = 0;
    UpDownTickCalculation(mf, mf.UpDwTicksOnOff, ratio, smoothed, -1, -1, mf.UpTickMAWTimeSpan,
                          mf.DwTickMAWTimeSpan, mf.UDTPaintUpsOnOff, mf.UDTPaintDwsOnOff,
                          mf.UDTPaintRatioOnOff, mf.DrawSmoothedUpDownRatioOnOff);
}

void UpDownTickCalculation(QuintaroAnalysis& mf, int16_t OnOff, double& Ratio, double& SmoothedRatio,
                           int16_t DrawOnOff, int16_t /*Unused*/, double UpTimeSpan, double DownTimeSpan,
                           int16_t PaintUps, int16_t PaintDowns, int16_t PaintRatio, int16_t PaintSmoothed) {
    if (OnOff == 0) return;
    const QString name = QStringLiteral("Up Down Tick calculation");
    mf.Message("Up Down Tick calculation ...");
    if (!usableChartSpan(mf, name, "UpTickMAWTimeSpan", UpTimeSpan, 1) ||
        !usableChartSpan(mf, name, "DwTickMAWTimeSpan", DownTimeSpan, 1))
        return;
    const int n = lastDay(mf.PeriodenCounter);
    UpDownSeries& s = upDownSeries(mf);
    // Each series is written over every day from its first on, up to n: only the days before are
    // emptied.
    clearDays(s.upDay, std::min(n, 1));
    clearDays(s.downDay, std::min(n, 1));
    clearDays(s.upAverage, std::min(n, spanDays(UpTimeSpan) - 1));
    clearDays(s.downAverage, std::min(n, spanDays(DownTimeSpan) - 1));
    clearDays(s.ratio, std::min(n, kWindow));
    clearDays(s.smoothed, std::min(n, 3));
    const std::vector<double>& c = mf.CloseK;
    // Day 1 has no day before, so both of its flags are left as erased and it counts as neither up
    // nor down.
    for (int i = 2; i <= n; ++i) {
        // An unchanged close counts as a down day.
        const bool up = c[size_t(i)] > c[size_t(i - 1)];
        s.upDay[size_t(i)] = up ? 1 : 0;
        s.downDay[size_t(i)] = up ? 0 : 1;
    }
    mf.MovingAverageWeightedCalculation(UpTimeSpan, s.upAverage, s.upDay, 0, mf.ScreenIndicator);
    mf.MovingAverageWeightedCalculation(DownTimeSpan, s.downAverage, s.downDay, 0, mf.ScreenIndicator);
    if (n > kWindow) {
        // The window's counts are whole numbers, exact in any order of adding: each day's window
        // takes the day entering and gives back the day leaving.
        double ups = 0, downs = 0;
        for (int d = 1; d <= kWindow; ++d) {
            ups += s.upDay[size_t(d)];
            downs += s.downDay[size_t(d)];
        }
        // The first window is days 1 to 21, and at day 22 it moves to days 2 to 22. The ratio
        // therefore starts on day 22, and the days up to 21 keep their erased values.
        for (int i = kWindow + 1; i <= n; ++i) {
            ups += s.upDay[size_t(i)] - s.upDay[size_t(i - kWindow)];
            downs += s.downDay[size_t(i)] - s.downDay[size_t(i - kWindow)];
            // Every day from 2 on has exactly one flag set, so each window here sums to 21. For
            // example, 15 ups give 15 / (21 / 100) = 71.43 percent.
            s.ratio[size_t(i)] = ups + downs != 0 ? ups / ((ups + downs) / 100) : 0;
        }
    }
    mf.SmoothFunctionCalculation(4, mf.PeriodenCounter, s.ratio, s.smoothed, 1);
    // Both end values are read before the scale marks below overwrite days 1 and 2 of the ratio.
    Ratio = s.ratio[size_t(n)];
    SmoothedRatio = s.smoothed[size_t(n)];
    // Only -1 draws; any other value just computes and returns the end values.
    if (DrawOnOff == -1) {
        // Marks that make every scale over the ratio run from 0 to 100.
        s.ratio[1] = 0;
        s.ratio[2] = 100;
        // The ratio line is drawn from 2 days after the longer span, and the smoothed line from 5
        // days after it.
        const double m = std::max(UpTimeSpan, DownTimeSpan);
        const double pc = mf.PeriodenCounter;
        PictureBox& screen = mf.ScreenIndicator;
        const LineScale ratioScale{s.ratio, 1, pc};
        if (PaintSmoothed == 1) paintConnectedLine(mf, screen, ratioScale, s.smoothed, m + 5, pc, 12);
        if (PaintRatio == 1) paintConnectedLine(mf, screen, ratioScale, s.ratio, m + 2, pc, 14);
        paintLevelLine(mf, screen, ratioScale, 50, 3);
        // The average lines take their scale from day 2 on, leaving out day 1.
        if (PaintUps == 1)
            paintConnectedLine(mf, screen, {s.upAverage, 2, pc}, s.upAverage, UpTimeSpan + 1, pc, 10);
        if (PaintDowns == 1)
            paintConnectedLine(mf, screen, {s.downAverage, 2, pc}, s.downAverage, DownTimeSpan + 1, pc, 12);
        // The labels show the end values rounded half to even, with a percent sign.
        mf.showValueLabel(ValueLabel::IndicatorValue1,
                          keptText(mf, u"Up and Down Tick Ratio (End Indicator Value)  : ",
                                   StrChars(vb::roundHalfEven(Ratio)), u"%"));
        mf.showValueLabel(ValueLabel::IndicatorValue2,
                          keptText(mf, u"Up and Down Tick Ratio, smoothed (End Indicator Value)  : ",
                                   StrChars(vb::roundHalfEven(SmoothedRatio)), u"%"));
    }
    mf.Message("Up Down Tick calculation, completed");
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry upDownTickRow{"UpDownTickMainControl",
                                                            "up/down tick ratio study",
                                                            "families/volume",
                                                            &families::UpDownTickChartIndicator,
                                                            &mainframe::MainframeVariables::UpDwTicksOnOff,
                                                            nullptr,
                                                            nullptr};

} // namespace families
