#include "analysis/families/volume/price_volume_trend.h"
#include "analysis/evaluation/trading_system_evaluation.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include <cmath>
#include <vector>

namespace families {

namespace {

struct PVTSeries {
    std::vector<double> pvt = std::vector<double>(kSeriesSize);
    std::vector<double> ma = std::vector<double>(kSeriesSize);
    std::vector<double> ss = std::vector<double>(kSeriesSize);
    std::vector<double> histogram = std::vector<double>(kSeriesSize);
    std::vector<double> filter = std::vector<double>(kSeriesSize);
};
PVTSeries& pVTSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<PVTSeries>();
}

// Run by nothing; the rows carry their procedures' names.
constexpr PVTTradingSystem kPVTSystems[] = {
    {"PVTLongFilterSystem",
     &PVTLongFilterSystem,
     {.entry = Crossing::RisesThrough, .exit = Crossing::FallsThrough},
     false},
    {"PVTLongFilterInvertSystem",
     &PVTLongFilterSystem,
     {.entry = Crossing::FallsThrough, .exit = Crossing::RisesThrough},
     false},
};

} // namespace

void PriceVolumeTrendChartIndicator(QuintaroAnalysis& mf) {
    PVTSeries& s = pVTSeries(mf);
    PriceVolumeTrendCalculation(mf, mf.PriceVolumeTrendChartIndicatorOnOff,
                                mf.PriceVolumeTrendMovingAverageTimeSpan, mf.PVTVolumeDivider, s.pvt, s.ma,
                                mf.DrawPriceVolumeTrendOnOff, mf.DrawPriceVolumeTrendSSOnOff,
                                mf.DrawPriceVolumeTrendMAOnOff, mf.DrawPVTHistogramOnOff);
}

bool PriceVolumeTrendCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan, double VolumeDivider,
                                 std::span<double> PVTLine, std::span<double> MALine, int16_t DrawLineOnOff,
                                 int16_t DrawSSOnOff, int16_t DrawMAOnOff, int16_t DrawHistogramOnOff) {
    if (OnOff == 0) return false;
    const QString calculation = QStringLiteral("Price Volume Trend calculation");
    mf.Message(keptText(mf, calculation, u" ..."));
    // The weighted average has no weights below one day.
    if (!usableChartSpan(mf, calculation, "PriceVolumeTrendMovingAverageTimeSpan", TimeSpan, 1) ||
        !usableVolumeDivider(mf, calculation, "PVTVolumeDivider", VolumeDivider))
        return false;
    const int S = spanDays(TimeSpan);
    const int n = std::min({lastDay(mf.PeriodenCounter), static_cast<int>(PVTLine.size()) - 1,
                            static_cast<int>(MALine.size()) - 1});
    PVTSeries& s = pVTSeries(mf);
    const std::vector<double>& close = mf.CloseK;
    const std::vector<double>& volume = mf.VolumeK;
    // Every day from 2 on is written from the day before.
    clearDays(PVTLine, 1);
    bool zeroClose = false;
    for (int x = 2; x <= n; ++x) {
        const auto i = size_t(x);
        if (close[i - 1] == 0) {
            // No relative change after a close of 0: the line stays where it was.
            PVTLine[i] = PVTLine[i - 1];
            zeroClose = true;
            continue;
        }
        PVTLine[i] = PVTLine[i - 1] + (close[i] - close[i - 1]) / close[i - 1] * (volume[i] / VolumeDivider);
    }
    if (zeroClose) reportZeroDivisor(mf);
    // The smoothing and the histogram are written from day 6 on, the average from day S when that
    // lies in 1..n.
    clearDays(s.ss, 5);
    mf.SmoothFunctionCalculation(6, mf.PeriodenCounter, PVTLine, s.ss, 1);
    clearDays(MALine, S <= n ? S - 1 : n);
    mf.MovingAverageWeightedCalculation(S, MALine, PVTLine, 0, mf.ScreenIndicator);

    std::vector<double>& h = s.histogram;
    clearDays(h, 5);
    for (int x = 6; x <= n; ++x)
        h[size_t(x)] = s.ss[size_t(x)] - MALine[size_t(x)];
    // Marks from day S on; the drawing's scale runs over all days, so the days 6..S - 1, which
    // are not drawn, widen it as well.
    setSymmetricMarkers(mf, h, S, mf.PeriodenCounter);

    const double pc = mf.PeriodenCounter;
    if (DrawHistogramOnOff == 1) paintHistogram(mf, mf.ScreenIndicator2, {h, 1, pc}, h, S, pc, 11);
    // The three lines are scaled on the trend line.
    if (DrawMAOnOff == 1) paintConnectedLine(mf, mf.ScreenIndicator, {PVTLine, 2, pc}, MALine, S + 1, pc, 13);
    if (DrawSSOnOff == 1) paintConnectedLine(mf, mf.ScreenIndicator, {PVTLine, 6, pc}, s.ss, 6, pc, 14);
    if (DrawLineOnOff == 1) paintConnectedLine(mf, mf.ScreenIndicator, {PVTLine, 2, pc}, PVTLine, 2, pc, 11);
    mf.Message(keptText(mf, calculation, u", completed"));
    return true;
}

std::span<const double> priceVolumeTrendSmoothed(QuintaroAnalysis& mf) {
    return pVTSeries(mf).ss;
}

std::span<const double> priceVolumeTrendHistogram(QuintaroAnalysis& mf) {
    return pVTSeries(mf).histogram;
}

const std::span<const PVTTradingSystem> pvtTradingSystems = kPVTSystems;

// These systems close with "calculation, completed ..." (with the three points), unlike the
// shared frame.
void PVTLongFilterSystem(QuintaroAnalysis& mf, const QString& SystemName, const PVTSystemParameters& p) {
    mf.Message(keptText(mf, SystemName, u" calculation ..."));
    mf.signalArrays.clear();
    PVTSeries& s = pVTSeries(mf);
    if (PriceVolumeTrendCalculation(mf, 1, mf.PriceVolumeTrendMovingAverageTimeSpan, mf.PVTVolumeDivider,
                                    s.pvt, s.ma, 0, 0, 0, 0)) {
        const int n = lastDay(mf.PeriodenCounter);
        clearDays(s.filter, n);
        mf.MovingAverageWeightedCalculation(mf.PVTSTSMAFilterTimeSpan, s.filter, mf.CloseK, 0, mf.ScreenMain);
        const std::span<const double> pvt = s.pvt, ma = s.ma, f = s.filter;
        const std::vector<double>& close = mf.CloseK;
        walkLongMarks(
            mf, walkDays(spanDays(mf.PriceVolumeTrendMovingAverageTimeSpan), n),
            [&](int x) { return meets(p.entry, pvt, ma, x) && close[size_t(x)] > f[size_t(x)]; },
            [&](int x) { return meets(p.exit, pvt, ma, x); });
    }
    evaluation::TradingSystemEvaluation(mf, SystemName);
    mf.Message(keptText(mf, SystemName, u" calculation, completed ..."));
}

} // namespace families

namespace families {

// Switches of the family's settings besides the row's own two. Its systems switch, which nothing reads: the
// run trades none of its systems.
constexpr mainframe::FurtherSwitch priceVolumeTrendFurtherSwitches[] = {
    {&mainframe::MainframeVariables::PVTStaticTradingSignalsOnOff, mainframe::SwitchPart::Systems},
};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry priceVolumeTrendRow{
    "PriceVolumeTrendMainControl",
    "price-volume trend family",
    "families/volume",
    &families::PriceVolumeTrendChartIndicator,
    &mainframe::MainframeVariables::PriceVolumeTrendChartIndicatorOnOff,
    nullptr,
    nullptr,
    priceVolumeTrendFurtherSwitches};

} // namespace families
