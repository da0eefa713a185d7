/*
 * Builds weighted averages of the opens and of the closes, and runs a long system on their
 * crossings in two variants. Chart and system keep separate buffers in one workspace part, each
 * zeroed through its own WrittenDays. A system run therefore does not touch the averages that
 * mawokckOpenAverage and mawokckCloseAverage return. MAWOKCKCalculation hands everything to
 * weightedAveragePair only when OnOff is not 0.
 */
#include "analysis/families/trend/weighted_open_close_crossing.h"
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

// The highExit flag alone tells the two rows apart; both run MAWOKCKLongSystem.
constexpr MAWOKCKTradingSystem kMAWOKCKSystems[] = {
    {"MAWOKCKSTSLong1", &MAWOKCKLongSystem, {.highExit = false}, true},
    // Built and tested, run by nothing.
    {"MAWOKCKHighExitSystem", &MAWOKCKLongSystem, {.highExit = true}, false},
};

struct CrossingSeries {
    std::vector<double> chartOpen = std::vector<double>(kSeriesSize);
    std::vector<double> chartClose = std::vector<double>(kSeriesSize);
    std::vector<double> open = std::vector<double>(kSeriesSize);
    std::vector<double> close = std::vector<double>(kSeriesSize);
    std::vector<double> high = std::vector<double>(kSeriesSize);
    WrittenDays chartWritten, systemWritten, highWritten;
};
CrossingSeries& crossingSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<CrossingSeries>();
}

} // namespace

// Runs without a switch, with 20-bar spans drawn in the scale of the closes.
void MAWOKCKChartIndicator(QuintaroAnalysis& mf) {
    CrossingSeries& s = crossingSeries(mf);
    s.chartWritten.zero({&s.chartOpen, &s.chartClose}, mf.PeriodenCounter);
    MAWOKCKCalculation(mf, 1, 20, s.chartOpen, mf.OpenK, 20, s.chartClose, mf.CloseK, 1, mf.CloseK, 14, 13);
}

void MAWOKCKCalculation(QuintaroAnalysis& mf, int16_t OnOff, double Span1, std::span<double> Out1,
                        std::span<const double> Series1, double Span2, std::span<double> Out2,
                        std::span<const double> Series2, int16_t Draw, std::span<const double> Scale,
                        int Colour1, int Colour2) {
    if (OnOff == 0) return;
    weightedAveragePair(mf, Span1, Out1, Series1, Span2, Out2, Series2, Draw, Scale, Colour1, Colour2);
}

std::span<const double> mawokckOpenAverage(QuintaroAnalysis& mf) {
    return crossingSeries(mf).chartOpen;
}
std::span<const double> mawokckCloseAverage(QuintaroAnalysis& mf) {
    return crossingSeries(mf).chartClose;
}

const std::span<const MAWOKCKTradingSystem> mawokckTradingSystems = kMAWOKCKSystems;

void MAWOKCKLongSystem(QuintaroAnalysis& mf, const QString& SystemName, const MAWOKCKSystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        CrossingSeries& s = crossingSeries(mf);
        s.systemWritten.zero({&s.open, &s.close}, mf.PeriodenCounter);
        // The system uses 5-bar spans and draws nothing. The highs' average is zeroed and built
        // only for the variant that reads it.
        MAWOKCKCalculation(mf, 1, 5, s.open, mf.OpenK, 5, s.close, mf.CloseK, 0, mf.CloseK, 0, 0);
        if (p.highExit) {
            s.highWritten.zero(s.high, mf.PeriodenCounter);
            mf.MovingAverageWeightedCalculation(5, s.high, mf.HighK, 0, mf.ScreenMain);
        }
        const std::vector<double>& ow = s.open;
        const std::vector<double>& cw = s.close;
        const std::vector<double>& C = mf.CloseK;
        const int n = lastDay(mf.PeriodenCounter);
        int16_t flag = 0;
        double entryClose = 0;
        // A crossing up needs CW above OW today and at or below it yesterday; a crossing down
        // needs the reverse. No bar can therefore both enter and leave on the crossing rules.
        for (int t = 31; t <= n; ++t) {
            if (flag == 0 && cw[t] > ow[t] && cw[t - 1] <= ow[t - 1]) {
                writeSignal(mf, kOpenLongBuySignal, t);
                flag = -1;
                entryClose = C[t];
            }
            if (flag == -1 && cw[t] <= ow[t] && cw[t - 1] > ow[t - 1]) {
                writeSignal(mf, kCloseLongSellSignal, t);
                flag = 0;
            }
            // Default variant: the profit stop at 3.5, reckoned from the entry close. High-exit
            // variant: leave on a close above the 5-bar weighted average of the highs, which can
            // happen on the entry bar itself.
            if (!p.highExit) {
                closeProfitStop(mf, 1, 3.5, flag, entryClose, t);
            } else if (flag == -1 && C[t] > s.high[t]) {
                writeSignal(mf, kCloseLongSellSignal, t);
                flag = 0;
            }
        }
    });
}

} // namespace families

namespace families {

// A row of a family the chain never runs, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry mawokckRow{
    "MAWOKCKMainControl",
    "weighted open-close crossing family",
    "families/trend",
    &families::MAWOKCKChartIndicator,
    nullptr,
    &evaluation::runDispatchedTable<families::mawokckTradingSystems>,
    nullptr};

} // namespace families
