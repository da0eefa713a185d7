#include "analysis/families/volume/force_index.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <vector>

namespace families {

namespace {

struct ForceIndexSeries {
    std::vector<double> chartFi = std::vector<double>(kSeriesSize);
    std::vector<double> chartSs = std::vector<double>(kSeriesSize);
    std::vector<double> fi = std::vector<double>(kSeriesSize);
    std::vector<double> ss = std::vector<double>(kSeriesSize);
    std::vector<double> wma = std::vector<double>(kSeriesSize);
    // The divider the chart made its lines with in the pass open now: the systems take them where
    // they ask for the same divider.
    PassShared<double> chartShared;
};
ForceIndexSeries& forceIndexSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<ForceIndexSeries>();
}

constexpr ForceIndexTradingSystem kForceIndexSystems[] = {
    {"ForceIndexLongSystem2", &ForceIndexSystem, {true}, true},
    // Run by nothing; named after its rules.
    {"ForceIndexLongSSCrossPSp2SLm2", &ForceIndexSystem, {false}, false},
};

} // namespace

namespace {

// The calculation; true when the lines were made. With `made`, FI and SS are the lines made earlier
// in the pass with the same divider: they are taken as they stand (the smoothing's texts are shown
// all the same).
bool forceIndexCalculation(QuintaroAnalysis& mf, int16_t OnOff, double VolumeDivider, std::span<double> FI,
                           std::span<double> SS, int16_t DrawFI, int16_t DrawSS, bool made = false) {
    if (OnOff == 0) return false;
    const QString calculation = QStringLiteral("Force Index calculation");
    mf.Message(keptText(mf, calculation, u" ..."));
    const int n = std::min({lastDay(mf.PeriodenCounter), static_cast<int>(FI.size()) - 1,
                            static_cast<int>(SS.size()) - 1, static_cast<int>(mf.CloseK.size()) - 1,
                            static_cast<int>(mf.VolumeK.size()) - 1});
    if (VolumeDivider == 0) {
        clearDays(FI, n);
        clearDays(SS, n);
        refuse(mf,
               calculation + QStringLiteral(": ForceIndexVolumeDivider 0 is not a usable volume divider"));
        return false;
    }
    if (made) {
        mf.SmoothFunctionTexts();
    } else {
        // The index is written on every day from 2 on, its smoothing on every day from 6 on.
        clearDays(FI, 1);
        clearDays(SS, 5);
        const double* c = mf.CloseK.data();
        const double* v = mf.VolumeK.data();
        for (int i = 2; i <= n; ++i)
            FI[size_t(i)] = (c[i] - c[i - 1]) * (v[i] / VolumeDivider);
        mf.SmoothFunctionCalculation(6, mf.PeriodenCounter, FI, SS, 1);
    }

    const double pc = mf.PeriodenCounter;
    PictureBox& screen = mf.ScreenIndicator;
    paintLevelLine(mf, screen, LineScale{FI, 1, pc}, 0, 15);
    if (DrawSS == 1) paintConnectedLine(mf, screen, LineScale{FI, 6, pc}, SS, 6, pc, 13);
    if (DrawFI == 1) paintConnectedLine(mf, screen, LineScale{FI, 2, pc}, FI, 2, pc, 11);
    mf.Message(keptText(mf, calculation, u", completed"));
    return true;
}

} // namespace

void ForceIndexChartIndicator(QuintaroAnalysis& mf) {
    ForceIndexSeries& s = forceIndexSeries(mf);
    s.chartShared.forget();
    if (forceIndexCalculation(mf, mf.ForceIndexChartIndicatorOnOff, mf.ForceIndexVolumeDivider, s.chartFi,
                              s.chartSs, mf.DrawForceIndexOnOff, mf.DrawForceIndexSpecialSmoothOnOff))
        s.chartShared.made(mf, mf.ForceIndexVolumeDivider);
}

void ForceIndexCalculation(QuintaroAnalysis& mf, int16_t OnOff, double VolumeDivider, std::span<double> FI,
                           std::span<double> SS, int16_t DrawFI, int16_t DrawSS) {
    ForceIndexSeries& s = forceIndexSeries(mf);
    if (FI.data() == s.chartFi.data() || SS.data() == s.chartSs.data()) s.chartShared.forget();
    forceIndexCalculation(mf, OnOff, VolumeDivider, FI, SS, DrawFI, DrawSS);
}

std::span<const double> forceIndexLine(QuintaroAnalysis& mf) {
    return forceIndexSeries(mf).chartFi;
}
std::span<const double> forceIndexSmoothed(QuintaroAnalysis& mf) {
    return forceIndexSeries(mf).chartSs;
}

const std::span<const ForceIndexTradingSystem> forceIndexTradingSystems = kForceIndexSystems;

void ForceIndexSystem(QuintaroAnalysis& mf, const QString& SystemName, const ForceIndexSystemParameters& p) {
    evaluation::runTradingSystemVariant(mf, SystemName, [&] {
        ForceIndexSeries& s = forceIndexSeries(mf);
        // The chart's lines of this pass, from the same prices and divider, are the very lines this
        // would make.
        const bool shared = s.chartShared.holds(mf, mf.ForceIndexVolumeDivider);
        std::vector<double>& fi = shared ? s.chartFi : s.fi;
        std::vector<double>& ss = shared ? s.chartSs : s.ss;
        forceIndexCalculation(mf, 1, mf.ForceIndexVolumeDivider, fi, ss, 0, 0, shared);
        const int n = lastDay(mf.PeriodenCounter);
        const WalkDays days = walkDays(5, n);
        if (!p.threeDayTurn) {
            const auto entry = [&](int i) { return ss[size_t(i)] > 0 && ss[size_t(i - 1)] <= 0; };
            const auto exit = [&](int i) { return ss[size_t(i)] < 0 && ss[size_t(i - 1)] >= 0; };
            walkLongPositions(mf, days, {profitStopAbove(2), stopLossBelow(-2)}, entry, exit);
            return;
        }
        // The filter is 0 below its span (a failed average leaves it 0 throughout): a positive close
        // passes there.
        std::vector<double>& wma = s.wma;
        clearDays(wma, n);
        mf.MovingAverageWeightedCalculation(mf.ForceIndexSTSMATimeSpan, wma, mf.CloseK, 0, mf.ScreenMain);
        const std::vector<double>& c = mf.CloseK;
        const auto entry = [&](int i) {
            return ss[size_t(i)] <= 0 && ss[size_t(i - 1)] > 0 && ss[size_t(i - 2)] > 0 &&
                   ss[size_t(i - 3)] > 0 && fi[size_t(i)] < ss[size_t(i)] && c[size_t(i)] > wma[size_t(i)];
        };
        const auto exit = [&](int i) {
            return ss[size_t(i)] >= 0 && ss[size_t(i - 1)] < 0 && ss[size_t(i - 2)] < 0 &&
                   ss[size_t(i - 3)] < 0 && fi[size_t(i)] > ss[size_t(i)];
        };
        walkLongMarks(mf, days, entry, exit);
    });
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry forceIndexRow{
    "ForceIndexMainControl",
    "force index family",
    "families/volume",
    &families::ForceIndexChartIndicator,
    &mainframe::MainframeVariables::ForceIndexChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::forceIndexTradingSystems>,
    &mainframe::MainframeVariables::ForceIndexStaticTradingSystemOnOff};

} // namespace families
