/*
 * Builds the volume accumulation percent line: each day's accumulation weighted by where the close
 * sits in the day's range, a simple average of it over T days divided by that span's volume sum,
 * and a special smoothed copy. The chart entry feeds the settings and workspace series into the
 * calculation; VAccPLongSystem recomputes the same workspace series with its own span and both
 * line switches off, then walks long entries and exits against the smoothed line or 0. The
 * four-row system table lists these variants, and the constinit rows register the chart entry and
 * an extra systems switch with the main control chain.
 */
#include "analysis/families/volume/volume_accumulation_percent.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include <vector>

namespace families {

namespace {

// Shared by the chart and the systems, so a system run overwrites the series the chart last drew
// from.
struct VAPSeries {
    std::vector<double> accumulation = std::vector<double>(kSeriesSize);
    std::vector<double> volumeSum = std::vector<double>(kSeriesSize);
    std::vector<double> average = std::vector<double>(kSeriesSize);
    std::vector<double> vap = std::vector<double>(kSeriesSize);
    std::vector<double> ss = std::vector<double>(kSeriesSize);
};
VAPSeries& vAPSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<VAPSeries>();
}

using C = Crossing;
// Run by nothing; they have no name of their own, so the rows carry their procedures' names.
constexpr VAccPTradingSystem kVAccPSystems[] = {
    {"VAccPLong1System",
     &VAccPLongSystem,
     {.entry = C::RisesOnto, .exit = C::FallsThrough, .entryAtOrAboveZero = true},
     false},
    {"VAccPLong1InvertSystem",
     &VAccPLongSystem,
     {.entry = C::FallsOnto, .exit = C::RisesThrough, .positionFlag = true, .profitStop = 2, .stopLoss = -2},
     false},
    {"VAccPLong2System",
     &VAccPLongSystem,
     {.fixedSpan = 7, .againstZero = true, .entry = C::RisesThrough, .exit = C::FallsThrough},
     false},
    {"VAccPLong2InvertSystem",
     &VAccPLongSystem,
     {.fixedSpan = 7,
      .againstZero = true,
      .entry = C::FallsThrough,
      .exit = C::RisesThrough,
      .positionFlag = true,
      .profitStop = 3,
      .stopLoss = -1.5},
     false},
};

} // namespace

// The OnOff test happens inside the calculation, so this entry only chooses settings and series
// and ignores the result.
void VolumeAccumulationPercentChartIndicator(QuintaroAnalysis& mf) {
    VAPSeries& s = vAPSeries(mf);
    VolumeAccumulationPercentCalculation(mf, mf.VolumeAccumulationPercentChartIndicatorOnOff,
                                         mf.VAccPTimePeriode, s.vap, s.ss, mf.DrawVAccPOnOff,
                                         mf.DrawVAccPSSOnOff);
}

bool VolumeAccumulationPercentCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan,
                                          std::span<double> VAPLine, std::span<double> SSLine,
                                          int16_t DrawVAPOnOff, int16_t DrawSSOnOff) {
    // false tells a system run that there is no line to walk.
    if (OnOff == 0) return false;
    const QString calculation = QStringLiteral("Volume Accumulation Percent calculation");
    mf.Message(keptText(mf, calculation, u" ..."));
    // Below one day the volume sum is empty and every percent a division by 0.
    if (!usableChartSpan(mf, calculation, "VAccPTimePeriode", TimeSpan, 1)) return false;
    const int T = spanDays(TimeSpan);
    // n is kept a valid index of both output spans, so no write below passes their ends.
    const int n = std::min({lastDay(mf.PeriodenCounter), static_cast<int>(VAPLine.size()) - 1,
                            static_cast<int>(SSLine.size()) - 1});
    VAPSeries& s = vAPSeries(mf);
    const std::vector<double>& high = mf.HighK;
    const std::vector<double>& low = mf.LowK;
    const std::vector<double>& close = mf.CloseK;
    const std::vector<double>& volume = mf.VolumeK;
    // The accumulation and the percent line are written on every day from T on, the smoothing from
    // T + 4 on; the volume sums are added up, so they start from 0 on every day.
    clearDays(s.accumulation, std::min(T - 1, n));
    clearDays(s.volumeSum, n);
    addWindowsNewestFirst(s.volumeSum.data(), volume.data(), T, n, T);
    for (int x = T; x <= n; ++x) {
        const auto i = size_t(x);
        double range = high[i] - low[i];
        // Example: high 12, low 10, close 11.5 and volume 1000 give (1.5 - 0.5) × 1000 / 2 = 500;
        // a close on the high gives +volume, on the low -volume.
        if (range == 0) range = 1;
        s.accumulation[i] = ((close[i] - low[i]) - (high[i] - close[i])) * volume[i] / range;
    }
    series::movingAverageSimpleDays(T, n, s.average, s.accumulation, 1);
    // Only days before T are erased here, because the loop below writes every day from T to n.
    clearDays(VAPLine, std::min(T - 1, n));
    bool zeroVolume = false;
    for (int x = T; x <= n; ++x) {
        const auto i = size_t(x);
        // A day whose volume sum is 0 is set to 0 and skipped; the report comes once after the
        // loop, not once per day.
        if (s.volumeSum[i] == 0) {
            zeroVolume = true;
            VAPLine[i] = 0;
            continue;
        }
        // Example: an average of 400 against a volume sum of 2000 gives 20.
        VAPLine[i] = s.average[i] / s.volumeSum[i] * 100;
    }
    if (zeroVolume) reportZeroDivisor(mf);
    clearDays(SSLine, std::min(T + 3, n));
    // The switch is fixed at 1, so SS is filled even when its drawing is off.
    mf.SmoothFunctionCalculation(T + 4, mf.PeriodenCounter, VAPLine, SSLine, 1);

    const double pc = mf.PeriodenCounter;
    // The zero line is drawn on every successful run, system runs included, because it has no
    // switch.
    paintLevelLine(mf, mf.ScreenIndicator, {VAPLine, 1, pc}, 0, 15);
    if (DrawSSOnOff == 1)
        paintConnectedLine(mf, mf.ScreenIndicator, {VAPLine, double(T + 4), pc}, SSLine, T + 5, pc, 12);
    if (DrawVAPOnOff == 1)
        paintConnectedLine(mf, mf.ScreenIndicator, {VAPLine, double(T), pc}, VAPLine, T + 1, pc, 11);
    mf.Message(keptText(mf, calculation, u", completed"));
    return true;
}

const std::span<const VAccPTradingSystem> vaccpTradingSystems = kVAccPSystems;

void VAccPLongSystem(QuintaroAnalysis& mf, const QString& SystemName, const VAccPSystemParameters& p) {
    evaluation::runTradingSystemVariant(mf, SystemName, [&] {
        VAPSeries& s = vAPSeries(mf);
        // The two rows with fixedSpan 7 ignore the setting; 0 falls back to VAccPTimePeriode.
        const double span = p.fixedSpan != 0 ? p.fixedSpan : mf.VAccPTimePeriode;
        // A rejected span ends the variant with no marks; with both draw switches 0 only the zero
        // line is painted.
        if (!VolumeAccumulationPercentCalculation(mf, 1, span, s.vap, s.ss, 0, 0)) return;
        const std::span<const double> v = s.vap;
        // With againstZero, V is compared with a series of zeros instead of its smoothed line.
        const std::span<const double> other = p.againstZero ? zeroSeries() : std::span<const double>(s.ss);
        const auto entry = [&](int x) {
            // The sign test applies to entries only; exits ignore the sign of V.
            return meets(p.entry, v, other, x) && (!p.entryAtOrAboveZero || v[size_t(x)] >= 0);
        };
        const auto exit = [&](int x) { return meets(p.exit, v, other, x); };
        // Starting one day after the span keeps the first walked day and the day before it inside
        // V's computed days; with span 7 the walk begins at day 8.
        const WalkDays days = walkDays(spanDays(span) + 1, lastDay(mf.PeriodenCounter));
        // Only position-flag variants use stops, checked as listed: profit stop first, then stop
        // loss.
        if (p.positionFlag)
            walkLongPositions(mf, days, {profitStopAbove(p.profitStop), stopLossBelow(p.stopLoss)}, entry,
                              exit);
        else
            walkLongMarks(mf, days, entry, exit);
    });
}

} // namespace families

namespace families {

// Switches of the family's settings besides the row's own two. Its systems switch, which nothing reads: the
// run trades none of its systems.
constexpr mainframe::FurtherSwitch volumeAccumulationPercentFurtherSwitches[] = {
    {&mainframe::MainframeVariables::VAPStaticTradingSystemOnOff, mainframe::SwitchPart::Systems},
};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry volumeAccumulationPercentRow{
    "VolumeAccumulationPercentMainControl",
    "volume accumulation percent family",
    "families/volume",
    &families::VolumeAccumulationPercentChartIndicator,
    &mainframe::MainframeVariables::VolumeAccumulationPercentChartIndicatorOnOff,
    nullptr,
    nullptr,
    volumeAccumulationPercentFurtherSwitches};

} // namespace families
