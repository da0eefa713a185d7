/*
 * Computes each day's close position within its high-low range in percent (the strength) and the
 * day's volume change in percent, smooths the strength, and draws both with three level lines. The
 * chart indicator writes into the chart series of a workspace part, which the three accessors
 * return. The research system recomputes the strength into separate series of the same part, so it
 * leaves the chart's lines as they were. It searches a best strength level, enters on days that
 * round to it and leaves only through its profit stop or stop loss, then evaluates the trades.
 */
#include "analysis/families/volume/one_day_strength_with_volume.h"
#include "analysis/chart/series_painter.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/oscillators/oscillator_by_momentum.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <vector>

namespace families {

namespace {

// The chart lines (chartS, chartSs, chartVc) belong to the indicator and the accessors; s and vc
// are the research system's own series, each of kSeriesSize days.
struct StrengthSeries {
    std::vector<double> chartS = std::vector<double>(kSeriesSize);
    std::vector<double> chartSs = std::vector<double>(kSeriesSize);
    std::vector<double> chartVc = std::vector<double>(kSeriesSize);
    std::vector<double> s = std::vector<double>(kSeriesSize);
    std::vector<double> vc = std::vector<double>(kSeriesSize);
};
StrengthSeries& strengthSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<StrengthSeries>();
}

constexpr TODSWVTradingSystem kTODSWVSystems[] = {
    {"TODSWVSTSLongBestLevelPSp1SLm1", &TODSWVBestLevelSystem, {}, false},
};

} // namespace

void OneDayStrenghWithVolumeChartIndicator(QuintaroAnalysis& mf) {
    StrengthSeries& s = strengthSeries(mf);
    OneDayStrenghWithVolumeCalculation(mf, mf.TovrinscherOneDayStrenghWithVolumeChartIndicatorOnOff,
                                       mf.TODSWVUpperLevel, mf.TODSWVMiddleLevel, mf.TODSWVLowerLevel,
                                       s.chartS, s.chartSs, s.chartVc, mf.DrawTODSIWVOnOff,
                                       mf.DrawTODSIWVSSOnOff);
}

void oneDayStrengthDays(const QuintaroAnalysis& mf, std::span<double> S, std::span<double> VC) {
    // The last day is the smallest of PeriodenCounter's last day and the last index of S, VC and
    // the closes, so no write to S or VC and no read of the closes passes their end.
    const int n = std::min({lastDay(mf.PeriodenCounter), static_cast<int>(S.size()) - 1,
                            static_cast<int>(VC.size()) - 1, static_cast<int>(mf.CloseK.size()) - 1});
    // Both are written on every day from 2 on (a day after one without volume with 0).
    clearDays(S, 1);
    clearDays(VC, 1);
    const double* h = mf.HighK.data();
    const double* l = mf.LowK.data();
    const double* c = mf.CloseK.data();
    const double* v = mf.VolumeK.data();
    // Day 1 is skipped because the volume change reads the day before. Example: high 12, low 10,
    // close 11 gives S = 1 x 100 / 2 = 50.
    for (int i = 2; i <= n; ++i) {
        // A day without range: a close above it (inconsistent data) shows as 100 per point.
        if (h[i] == l[i])
            S[size_t(i)] = vb::roundHalfEven((c[i] - l[i]) * 100, 0);
        else
            S[size_t(i)] = (c[i] - l[i]) * 100 / (h[i] - l[i]);
        // Dividing by the previous volume over 100 gives the percent change: previous 1000, today
        // 1500 gives 1500 / 10 - 100 = 50; a previous day without volume gives 0 instead of a
        // division by zero.
        VC[size_t(i)] = v[i - 1] != 0 ? v[i] / (v[i - 1] / 100) - 100 : 0;
    }
}

void OneDayStrenghWithVolumeCalculation(QuintaroAnalysis& mf, int16_t OnOff, double Upper, double Middle,
                                        double Lower, std::span<double> S, std::span<double> SS,
                                        std::span<double> VC, int16_t DrawS, int16_t DrawSS) {
    if (OnOff == 0) return;
    const QString calculation = QStringLiteral("Tovrinscher One Day Strengh With Volume calculation");
    mf.Message(keptText(mf, calculation, u" ..."));
    oneDayStrengthDays(mf, S, VC);
    // The smoothing writes every day from 4 on.
    clearDays(SS, 3);
    // SS is computed from S, so the strength days must be filled before this call.
    mf.SmoothFunctionCalculation(4, mf.PeriodenCounter, S, SS, 1);

    const double pc = mf.PeriodenCounter;
    PictureBox& screen = mf.ScreenIndicator;
    // The level lines, one after another, share one scale search of the line.
    SharedPaintScale shared;
    const LineScale levels{S, 1, pc, 0, 0, &shared};
    paintLevelLine(mf, screen, levels, Upper, 12);
    paintLevelLine(mf, screen, levels, Middle, 7);
    paintLevelLine(mf, screen, levels, Lower, 10);
    // The smoothed line is computed from day 4 but drawn from day 6.
    if (DrawSS == 1) paintConnectedLine(mf, screen, LineScale{S, 6, pc}, SS, 6, pc, 14);
    if (DrawS == 1) {
        paintConnectedLine(mf, screen, LineScale{S, 2, pc}, S, 2, pc, 11);
        paintConnectedLine(mf, mf.ScreenVolume, LineScale{VC, 3, pc}, VC, 2, pc, 14);
    }
    mf.Message(keptText(mf, calculation, u", completed"));
}

std::span<const double> oneDayStrengthLine(QuintaroAnalysis& mf) {
    return strengthSeries(mf).chartS;
}
std::span<const double> oneDayStrengthSmoothed(QuintaroAnalysis& mf) {
    return strengthSeries(mf).chartSs;
}
std::span<const double> oneDayVolumeChange(QuintaroAnalysis& mf) {
    return strengthSeries(mf).chartVc;
}

const std::span<const TODSWVTradingSystem> oneDayStrengthTradingSystems = kTODSWVSystems;

void TODSWVBestLevelSystem(QuintaroAnalysis& mf, const QString& SystemName, const TODSWVSystemParameters& p) {
    mf.Message(keptText(mf, SystemName, u" calculation ..."));
    mf.signalArrays.clear();
    // The search runs on the family's own oscillator, the strength, computed without drawing.
    StrengthSeries& s = strengthSeries(mf);
    oneDayStrengthDays(mf, s.s, s.vc);
    double level = 0, hitRate = 0, count = 0;
    bool found = false;
    // The search fills level, hitRate, count and found through its reference parameters, starting
    // at FromBar and holding to the minimum hit rate and count given.
    BestTriggerLevelSearch(mf, s.s, p.FromBar, mf.PeriodenCounter, p.MinHitRate, p.MinCount, level, hitRate,
                           count, found);
    if (!found) return;
    const std::vector<double>& strength = s.s;
    // The level and each day's strength are both rounded half to even to whole points, so a level
    // of 49.6 matches days whose strength rounds to 50, such as 50.4.
    const double wanted = vb::roundHalfEven(level, 0);
    const auto entry = [&](int i) { return vb::roundHalfEven(strength[size_t(i)], 0) == wanted; };
    // With no signal exit, a position closes only through the profit stop or the stop loss given
    // to the walk.
    const auto noExit = [](int) { return false; };
    walkLongPositions(mf, walkDays(spanDays(p.FromBar), lastDay(mf.PeriodenCounter)),
                      {profitStopAbove(p.ProfitStop), stopLossBelow(p.StopLoss)}, entry, noExit);
    evaluation::TradingSystemEvaluation(mf, SystemName);
    mf.Message(keptText(mf, SystemName, u" calculation, completed"));
}

} // namespace families

namespace families {

// Switches of the family's settings besides the row's own two. Its systems switch, which nothing reads: the
// run trades none of its systems.
constexpr mainframe::FurtherSwitch oneDayStrenghWithVolumeFurtherSwitches[] = {
    {&mainframe::MainframeVariables::TODSWVStaticTradingSystemtOnOff, mainframe::SwitchPart::Systems},
};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry oneDayStrenghWithVolumeRow{
    "OneDayStrenghWithVolumeMainControl",
    "one-day strength with volume family",
    "families/volume",
    &families::OneDayStrenghWithVolumeChartIndicator,
    &mainframe::MainframeVariables::TovrinscherOneDayStrenghWithVolumeChartIndicatorOnOff,
    nullptr,
    nullptr,
    oneDayStrenghWithVolumeFurtherSwitches};

} // namespace families
