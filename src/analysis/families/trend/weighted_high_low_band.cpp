/*
 * Builds a band from weighted averages of the highs and of the lows, and runs a long system on it
 * in two variants. The chart part and the system write separate band buffers, each zeroed through
 * its own WrittenDays before the calculation. A system run therefore leaves unchanged the band
 * that mawhlbHighAverage and mawhlbLowAverage return. MAWHLBCalculation passes its arguments on to
 * weightedAveragePair only when OnOff is not 0.
 */
#include "analysis/families/trend/weighted_high_low_band.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/written_days.h"
#include "analysis/families/trend/trend_chart.h"
#include "analysis/run/quintaro_analysis.h"
#include <algorithm>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;

// Both rows run MAWHLBLongSystem; the dip flag alone selects the rule set.
constexpr MAWHLBTradingSystem kMAWHLBSystems[] = {
    {"MAWHLBSTSLong1", &MAWHLBLongSystem, {.dip = false}, true},
    // Built and tested, run by nothing.
    {"MAWHLBDipSystem", &MAWHLBLongSystem, {.dip = true}, false},
};

struct BandSeries {
    std::vector<double> chartHigh = std::vector<double>(kSeriesSize);
    std::vector<double> chartLow = std::vector<double>(kSeriesSize);
    std::vector<double> high = std::vector<double>(kSeriesSize);
    std::vector<double> low = std::vector<double>(kSeriesSize);
    WrittenDays chartWritten, systemWritten;
};
BandSeries& bandSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<BandSeries>();
}

} // namespace

// Runs with no switch: OnOff is fixed at 1 and both spans at 20, drawn in the scale of the closes.
void MAWHLBChartIndicator(QuintaroAnalysis& mf) {
    BandSeries& s = bandSeries(mf);
    s.chartWritten.zero({&s.chartHigh, &s.chartLow}, mf.PeriodenCounter);
    MAWHLBCalculation(mf, 1, mf.HighK, mf.LowK, 20, 20, s.chartHigh, s.chartLow, 1, mf.CloseK, 10, 12);
}

void MAWHLBCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<const double> Series1,
                       std::span<const double> Series2, double Span1, double Span2, std::span<double> Out1,
                       std::span<double> Out2, int16_t Draw, std::span<const double> Scale, int Colour1,
                       int Colour2) {
    if (OnOff == 0) return;
    weightedAveragePair(mf, Span1, Out1, Series1, Span2, Out2, Series2, Draw, Scale, Colour1, Colour2);
}

std::span<const double> mawhlbHighAverage(QuintaroAnalysis& mf) {
    return bandSeries(mf).chartHigh;
}
std::span<const double> mawhlbLowAverage(QuintaroAnalysis& mf) {
    return bandSeries(mf).chartLow;
}

const std::span<const MAWHLBTradingSystem> mawhlbTradingSystems = kMAWHLBSystems;

void MAWHLBLongSystem(QuintaroAnalysis& mf, const QString& SystemName, const MAWHLBSystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        BandSeries& s = bandSeries(mf);
        s.systemWritten.zero({&s.high, &s.low}, mf.PeriodenCounter);
        MAWHLBCalculation(mf, 1, mf.HighK, mf.LowK, 20, 20, s.high, s.low, 0, mf.CloseK, 10, 12);
        const std::vector<double>& hw = s.high;
        const std::vector<double>& lw = s.low;
        const std::vector<double>& H = mf.HighK;
        const std::vector<double>& L = mf.LowK;
        const std::vector<double>& C = mf.CloseK;
        const int n = lastDay(mf.PeriodenCounter);
        // flag 0 means flat and -1 means long. entryClose is read only by the dip variant's stops.
        int16_t flag = 0;
        double entryClose = 0;
        const auto enter = [&](int t) {
            writeSignal(mf, kOpenLongBuySignal, t);
            flag = -1;
        };
        const auto leave = [&](int t) {
            writeSignal(mf, kCloseLongSellSignal, t);
            flag = 0;
        };
        // Starts at day 25, so both t and t - 1 lie past day 20, where the 20-bar band begins.
        for (int t = 25; t <= n; ++t) {
            if (!p.dip) {
                // Band rules: entry on a bar that straddles the lower edge, or when the low
                // crosses above the upper edge. Entries are tested before exits, so a bar entered
                // by the straddle can also be left by the next two tests, for example when its low
                // is below the upper edge after yesterday's low was at or above it.
                if (flag == 0 && L[t] < lw[t] && H[t] > lw[t]) enter(t);
                if (flag == 0 && L[t] > hw[t] && L[t - 1] < hw[t - 1]) enter(t);
                if (flag == -1 && L[t] < hw[t] && L[t - 1] >= hw[t - 1]) leave(t);
                if (flag == -1 && C[t] < lw[t] && C[t - 1] > lw[t - 1]) leave(t);
                continue;
            }
            // Dip rules: entry when the bar dips below the lower edge and closes back above it.
            // Exit comes on a close crossing below the upper edge, or through the profit stop at
            // 4.5 or the loss stop at -1.5, both reckoned from entryClose.
            if (flag == 0 && C[t] > lw[t] && L[t] < lw[t]) {
                enter(t);
                entryClose = C[t];
            }
            if (flag == -1 && C[t] < hw[t] && C[t - 1] >= hw[t - 1]) leave(t);
            closeProfitStop(mf, 1, 4.5, flag, entryClose, t);
            closeStopLoss(mf, 1, -1.5, flag, entryClose, t);
        }
    });
}

} // namespace families

namespace families {

// A row of a family the chain never runs, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry mawhlbRow{
    "MAWHLBMainControl",
    "weighted high-low band family",
    "families/trend",
    &families::MAWHLBChartIndicator,
    nullptr,
    &evaluation::runDispatchedTable<families::mawhlbTradingSystems>,
    nullptr};

} // namespace families
