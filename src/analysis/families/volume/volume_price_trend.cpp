#include "analysis/families/volume/volume_price_trend.h"
#include "analysis/chart/series_painter.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include <vector>

namespace families {

namespace {

struct VPTSeries {
    std::vector<double> term = std::vector<double>(kSeriesSize);
    std::vector<double> vpt = std::vector<double>(kSeriesSize);
    std::vector<double> ss = std::vector<double>(kSeriesSize);
    double deviation = 0;
};
VPTSeries& vPTSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<VPTSeries>();
}

using C = Crossing;
// Run by nothing; the rows carry their procedures' names.
constexpr VPTTradingSystem kVPTSystems[] = {
    {"VPTLong1System",
     &VPTLongSystem,
     {.entry = C::RisesThrough, .exit = C::FallsOnto, .stopLoss = -2, .profitStop = 2},
     false},
    {"VPTLong1InvertSystem",
     &VPTLongSystem,
     {.entry = C::FallsThrough, .exit = C::RisesThrough, .stopLoss = -1, .profitStop = 1},
     false},
};

} // namespace

void VolumePriceTrendChartIndicator(QuintaroAnalysis& mf) {
    VPTSeries& s = vPTSeries(mf);
    VolumePriceTrendCalculation(mf, mf.VolumePriceTrendChartIndicatorOnOff, mf.VolumePriceTrendTimeSpan,
                                mf.VPTVolumeDivider, mf.VPTUpperSTD, mf.VPTLowerSTD, s.vpt, s.ss,
                                mf.DrawVPTOnOff, mf.DrawVPTSSOnOff);
}

bool VolumePriceTrendCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan, double VolumeDivider,
                                 double UpperSTD, double LowerSTD, std::span<double> VPTLine,
                                 std::span<double> SSLine, int16_t DrawLineOnOff, int16_t DrawSSOnOff) {
    if (OnOff == 0) return false;
    const QString calculation = QStringLiteral("Volume Price Trend calculation");
    mf.Message(keptText(mf, calculation, u" ..."));
    // The lines are drawn from day TimeSpan joined to the day before, so it is at least day 1.
    if (!usableChartSpan(mf, calculation, "VolumePriceTrendTimeSpan", TimeSpan, 1) ||
        !usableVolumeDivider(mf, calculation, "VPTVolumeDivider", VolumeDivider))
        return false;
    const int T = spanDays(TimeSpan);
    const int n = std::min({lastDay(mf.PeriodenCounter), static_cast<int>(VPTLine.size()) - 1,
                            static_cast<int>(SSLine.size()) - 1});
    VPTSeries& s = vPTSeries(mf);
    const std::vector<double>& close = mf.CloseK;
    const std::vector<double>& volume = mf.VolumeK;
    // A day's term is the same in every sum that holds it: computed once, then each day's sum is
    // formed afresh from 0, newest term first.
    for (int x = 1; x <= n; ++x)
        s.term[size_t(x)] = (close[size_t(x)] - close[size_t(x - 1)]) * (volume[size_t(x)] / VolumeDivider);
    clearDays(VPTLine, n);
    addWindowsNewestFirst(VPTLine.data(), s.term.data(), T + 1, n, T);
    clearDays(SSLine, n);
    mf.SmoothFunctionCalculation(4, mf.PeriodenCounter, VPTLine, SSLine, 1);
    s.deviation = 0;
    mf.StandartDeviation(T + 1, mf.PeriodenCounter, zeroSeries(), VPTLine, s.deviation, 1);

    const double pc = mf.PeriodenCounter;
    // Nothing writes to the line between the drawings: one scale search serves them all.
    SharedPaintScale shared;
    const LineScale scale{VPTLine, 1, pc, 0, 0, &shared};
    paintLevelLine(mf, mf.ScreenIndicator, scale, s.deviation * UpperSTD, 12);
    paintLevelLine(mf, mf.ScreenIndicator, scale, -(s.deviation * LowerSTD), 10);
    paintLevelLine(mf, mf.ScreenIndicator, scale, 0, 14);
    if (DrawSSOnOff == 1) paintConnectedLine(mf, mf.ScreenIndicator, scale, SSLine, T, pc, 11);
    if (DrawLineOnOff == 1) paintConnectedLine(mf, mf.ScreenIndicator, scale, VPTLine, T, pc, 13);
    mf.Message(keptText(mf, calculation, u", completed"));
    return true;
}

double volumePriceTrendDeviation(QuintaroAnalysis& mf) {
    return vPTSeries(mf).deviation;
}

const std::span<const VPTTradingSystem> vptTradingSystems = kVPTSystems;

void VPTLongSystem(QuintaroAnalysis& mf, const QString& SystemName, const VPTSystemParameters& p) {
    evaluation::runTradingSystemVariant(mf, SystemName, [&] {
        VPTSeries& s = vPTSeries(mf);
        VolumePriceTrendCalculation(mf, 1, 10, 1, 0, 0, s.vpt, s.ss, 0, 0);
        const std::span<const double> v = s.vpt;
        const std::span<const double> zero = zeroSeries();
        walkLongPositions(
            mf, walkDays(11, lastDay(mf.PeriodenCounter)),
            {stopLossBelow(p.stopLoss), profitStopAbove(p.profitStop)},
            [&](int x) { return meets(p.entry, v, zero, x); },
            [&](int x) { return meets(p.exit, v, zero, x); });
    });
}

} // namespace families

namespace families {

// Switches of the family's settings besides the row's own two. Its systems switch, which nothing reads: the
// run trades none of its systems.
constexpr mainframe::FurtherSwitch volumePriceTrendFurtherSwitches[] = {
    {&mainframe::MainframeVariables::VPTStaticTradingSignalsOnOff, mainframe::SwitchPart::Systems},
};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry volumePriceTrendRow{
    "VolumePriceTrendMainControl",
    "volume-price trend family",
    "families/volume",
    &families::VolumePriceTrendChartIndicator,
    &mainframe::MainframeVariables::VolumePriceTrendChartIndicatorOnOff,
    nullptr,
    nullptr,
    volumePriceTrendFurtherSwitches};

} // namespace families
