#include "analysis/families/volume/on_balanced_volume.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include <cmath>
#include <vector>

namespace families {

namespace {

struct OBVSeries {
    std::vector<double> obv = std::vector<double>(kSeriesSize);
    std::vector<double> ss = std::vector<double>(kSeriesSize);
    std::vector<double> ma = std::vector<double>(kSeriesSize);
    std::vector<double> histogram = std::vector<double>(kSeriesSize);
    // The span the chart made its lines with in the pass open now: the systems compute the same
    // lines into the same series, and take them where they ask for that span.
    PassShared<int> chartShared;
};
OBVSeries& oBVSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<OBVSeries>();
}

using C = Crossing;
constexpr OBVTradingSystem kOBVSystems[] = {
    {"OBVLong1Invert",
     &OBVLongSystem,
     {.entry = C::FallsOnto, .exit = C::RisesOnto, .stopLoss = -1, .profitStop = 2},
     true},
    // Built and tested, run by nothing; they have no name of their own, so the rows carry their
    // procedures' names.
    {"OBVLong1System", &OBVLongSystem, {.entry = C::RisesOnto, .exit = C::FallsOnto}, false},
    {"OBVLong2System", &OBVLongSystem, {.entry = C::RisesThrough, .exit = C::FallsThrough}, false},
    {"OBVLong2InvertSystem", &OBVLongSystem, {.entry = C::FallsThrough, .exit = C::RisesThrough}, false},
};

// The running on-balance volume of days 2..n: each day adds its volume on a rising close, takes it
// away on a falling one and keeps the sum on an unchanged one. The sum waits on the day before; the
// case is chosen without jumps, as the comparisons are coin tosses on prices that move at random.
void obvLine(const double* close, const double* volume, double* obv, int n) {
    for (int x = 2; x <= n; ++x) {
        const double before = obv[x - 1];
        const double added = before + volume[x];
        const double taken = before - volume[x];
        obv[x] = close[x] > close[x - 1] ? added : close[x] < close[x - 1] ? taken : before;
    }
}

// The calculation. With `made`, the lines are those made earlier in the pass over the same days
// with the same span: they are taken as they stand (the smoothing's texts are shown all the same).
bool obvCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan, std::span<double> OBVLine,
                    std::span<double> SSLine, std::span<double> MALine, int16_t DrawLineOnOff,
                    int16_t DrawSSOnOff, int16_t DrawMAOnOff, int16_t DrawHistogramOnOff, bool made) {
    if (OnOff == 0) return false;
    const QString calculation = QStringLiteral("On Balanced Volume calculation");
    mf.Message(keptText(mf, calculation, u" ..."));
    // A span of 0 leaves the average at 0; below 0 the histogram would start before day 0.
    if (!usableChartSpan(mf, calculation, "OBVMovingAverageTimeSpan", TimeSpan, 0)) return false;
    const int span = spanDays(TimeSpan);
    const int n = std::min({lastDay(mf.PeriodenCounter), static_cast<int>(OBVLine.size()) - 1,
                            static_cast<int>(SSLine.size()) - 1, static_cast<int>(MALine.size()) - 1});
    if (made) {
        mf.SmoothFunctionTexts();
    } else {
        // Day 1 never adds its volume: the sum starts at 0 there; every later day is written.
        clearDays(OBVLine, 1);
        obvLine(mf.CloseK.data(), mf.VolumeK.data(), OBVLine.data(), n);
        series::movingAverageSimpleDays(span, n, MALine, OBVLine, 1);
        // The smoothing writes every day from 6 on, the histogram every day from the span on.
        clearDays(SSLine, 5);
        mf.SmoothFunctionCalculation(6, mf.PeriodenCounter, OBVLine, SSLine, 1);
    }

    std::vector<double>& h = oBVSeries(mf).histogram;
    clearDays(h, std::max(std::min(span - 1, n), 2));
    for (int x = span; x <= n; ++x)
        h[size_t(x)] = SSLine[size_t(x)] - MALine[size_t(x)];
    setSymmetricMarkers(mf, h, span, mf.PeriodenCounter);

    const double pc = mf.PeriodenCounter;
    if (DrawHistogramOnOff == 1) paintHistogram(mf, mf.ScreenIndicator, {h, 1, pc}, h, span, pc, 11);
    // The lines overlay the volume bars, each scaled on the on-balance volume line.
    if (DrawMAOnOff == 1)
        paintConnectedLine(mf, mf.ScreenVolume, {OBVLine, double(span), pc}, MALine, span + 1, pc, 11);
    if (DrawSSOnOff == 1) paintConnectedLine(mf, mf.ScreenVolume, {OBVLine, 6, pc}, SSLine, 6, pc, 14);
    if (DrawLineOnOff == 1) paintConnectedLine(mf, mf.ScreenVolume, {OBVLine, 2, pc}, OBVLine, 2, pc, 13);
    mf.Message(keptText(mf, calculation, u", completed"));
    return true;
}

} // namespace

void OnBalancedVolumeChartIndicator(QuintaroAnalysis& mf) {
    OBVSeries& s = oBVSeries(mf);
    s.chartShared.forget();
    if (obvCalculation(mf, mf.OnBalancedVolumeChartIndicatorOnOff, mf.OBVMovingAverageTimeSpan, s.obv, s.ss,
                       s.ma, mf.DrawOnBalancedVolumeOnOff, mf.DrawOnBalancedVolumeSSOnOff,
                       mf.DrawOnBalancedVolumeMAOnOff, mf.DrawOnBalancedVolumeHistogramOnOff, false))
        s.chartShared.made(mf, spanDays(mf.OBVMovingAverageTimeSpan));
}

bool OnBalancedVolumeCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan,
                                 std::span<double> OBVLine, std::span<double> SSLine,
                                 std::span<double> MALine, int16_t DrawLineOnOff, int16_t DrawSSOnOff,
                                 int16_t DrawMAOnOff, int16_t DrawHistogramOnOff) {
    OBVSeries& s = oBVSeries(mf);
    // Lines written anew into the family's own series are no longer the chart's.
    if (OBVLine.data() == s.obv.data() || SSLine.data() == s.ss.data() || MALine.data() == s.ma.data())
        s.chartShared.forget();
    return obvCalculation(mf, OnOff, TimeSpan, OBVLine, SSLine, MALine, DrawLineOnOff, DrawSSOnOff,
                          DrawMAOnOff, DrawHistogramOnOff, false);
}

std::span<const double> onBalancedVolumeHistogram(QuintaroAnalysis& mf) {
    return oBVSeries(mf).histogram;
}

const std::span<const OBVTradingSystem> obvTradingSystems = kOBVSystems;

void OBVLongSystem(QuintaroAnalysis& mf, const QString& SystemName, const OBVSystemParameters& p) {
    evaluation::runTradingSystemVariant(mf, SystemName, [&] {
        OBVSeries& s = oBVSeries(mf);
        // The chart's lines of this pass, from the same prices and span, are the very lines this
        // would write into the same series.
        const bool made = s.chartShared.holds(mf, spanDays(mf.OBVMovingAverageTimeSpan));
        if (!obvCalculation(mf, 1, mf.OBVMovingAverageTimeSpan, s.obv, s.ss, s.ma, 0, 0, 0, 0, made)) return;
        const std::span<const double> o = s.obv, m = s.ma;
        // Day 1 compares with the zeros of day 0.
        walkLongPositions(
            mf, walkDays(1, lastDay(mf.PeriodenCounter)),
            {stopLossBelow(p.stopLoss), profitStopAbove(p.profitStop)},
            [&](int x) { return meets(p.entry, o, m, x); }, [&](int x) { return meets(p.exit, o, m, x); });
    });
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry onBalancedVolumeRow{
    "OnBalancedVolumeMainControl",
    "on-balance volume family",
    "families/volume",
    &families::OnBalancedVolumeChartIndicator,
    &mainframe::MainframeVariables::OnBalancedVolumeChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::obvTradingSystems>,
    &mainframe::MainframeVariables::OBVStaticTradingSystemOnOff};

} // namespace families
