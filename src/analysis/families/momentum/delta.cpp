#include "analysis/families/momentum/delta.h"
#include "analysis/families/momentum/indicator_lines.h"
#include "analysis/families/momentum/long_system_walk.h"
#include "analysis/run/quintaro_analysis.h"
#include <vector>

namespace families {

namespace {

struct DeltaSeries {
    std::vector<double> line = std::vector<double>(kSeriesSize);
    std::vector<double> wma = std::vector<double>(kSeriesSize);
    std::vector<double> smoothed = std::vector<double>(kSeriesSize);
};
DeltaSeries& deltaSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<DeltaSeries>();
}

constexpr DeltaTradingSystem kDeltaSystems[] = {
    {"DeltaSTSLong1", &DeltaZeroCrossingSystem, {}, true},
    {"DeltaSTSLong1Inverted", &DeltaZeroCrossingSystem, {.inverted = true}, true},
    {"DeltaSTSLong2", &DeltaZeroCrossingSystem, {.smoothed = true}, true},
    {"DeltaSTSLong2Inverted", &DeltaZeroCrossingSystem, {.smoothed = true, .inverted = true}, true},
};

void fresh(DeltaSeries& s, int n) {
    clearDays(s.line, n);
    clearDays(s.wma, n);
    clearDays(s.smoothed, n);
}

} // namespace

void DeltaMainControl(QuintaroAnalysis& mf) {
    DeltaChartIndicator(mf);
    DeltaSystemsDispatcher(mf);
}

void DeltaChartIndicator(QuintaroAnalysis& mf) {
    DeltaSeries& s = deltaSeries(mf);
    if (mf.DeltaOnOff != 0) fresh(s, lastDay(mf.PeriodenCounter));
    DeltaCalculation(mf, mf.DeltaOnOff, mf.CloseK, s.line, mf.DeltaWMAOnOff, mf.DeltaWMATimeSpan, s.wma,
                     mf.DeltaWMASpecialSmoothedOnOff, s.smoothed, 1);
}

void DeltaCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<const double> In,
                      std::span<double> DeltaLine, int16_t WMAOnOff, double TimeSpan,
                      std::span<double> DeltaWMA, int16_t SSOnOff, std::span<double> DeltaSpecialSmoothed,
                      int16_t DrawOnOff) {
    if (OnOff == 0) return;
    const QString calculation = QStringLiteral("Delta caclulation");
    mf.Message(calculation + QStringLiteral(" ..."));
    // The optional lines are drawn from day span + 4, joined to the day before.
    if ((WMAOnOff == 1 || SSOnOff != 0) && !usableChartSpan(mf, calculation, "DeltaWMATimeSpan", TimeSpan, 0))
        return;
    const int n = std::min({lastDay(mf.PeriodenCounter), static_cast<int>(In.size()) - 1,
                            static_cast<int>(DeltaLine.size()) - 1});
    for (int x = 2; x <= n; ++x) {
        const double before = In[size_t(x - 1)];
        if (before != 0) DeltaLine[size_t(x)] = (In[size_t(x)] - before) / (before / 100);
    }
    if (WMAOnOff == 1)
        mf.MovingAverageWeightedCalculation(TimeSpan, DeltaWMA, DeltaLine, 0, mf.ScreenIndicator);
    mf.SmoothFunctionCalculation(TimeSpan + 4, mf.PeriodenCounter, DeltaLine, DeltaSpecialSmoothed, SSOnOff);
    if (DrawOnOff == 1) {
        const double pc = mf.PeriodenCounter;
        const LineScale scale{DeltaLine, 1, pc};
        const double from = spanDays(TimeSpan) + 4;
        paintLevelLine(mf, mf.ScreenIndicator, scale, 0, 6);
        if (SSOnOff == 1)
            paintConnectedLine(mf, mf.ScreenIndicator, scale, DeltaSpecialSmoothed, from, pc, 14);
        if (WMAOnOff == 1) paintConnectedLine(mf, mf.ScreenIndicator, scale, DeltaWMA, from, pc, 7);
        paintHistogram(mf, mf.ScreenIndicator, scale, DeltaLine, 2, pc, 6);
    }
    mf.Message(calculation + QStringLiteral(", completed"));
}

std::span<const DeltaTradingSystem> deltaTradingSystems() {
    return kDeltaSystems;
}

void DeltaSystemsDispatcher(QuintaroAnalysis& mf) {
    if (mf.DeltaSTSOnOff == 0) return;
    evaluation::runDispatchedSystems(mf, deltaTradingSystems());
}

void DeltaZeroCrossingSystem(QuintaroAnalysis& mf, const QString& SystemName,
                             const DeltaSystemParameters& p) {
    evaluation::runTradingSystemVariant(mf, SystemName, [&] {
        if (!usableSystemSpan(mf, SystemName, "DeltaWMATimeSpan", mf.DeltaWMATimeSpan)) return;
        const int n = lastDay(mf.PeriodenCounter);
        DeltaSeries& s = deltaSeries(mf);
        fresh(s, n);
        DeltaCalculation(mf, 1, mf.CloseK, s.line, 1, mf.DeltaWMATimeSpan, s.wma, p.smoothed ? 1 : 0,
                         s.smoothed, 0);
        const std::vector<double>& l = p.smoothed ? s.smoothed : s.wma;
        const auto rises = [&](int x) { return l[size_t(x)] >= 0 && l[size_t(x - 1)] < 0; };
        const auto falls = [&](int x) { return l[size_t(x)] < 0 && l[size_t(x - 1)] >= 0; };
        const auto fallsInverted = [&](int x) { return l[size_t(x)] <= 0 && l[size_t(x - 1)] > 0; };
        const auto risesInverted = [&](int x) { return l[size_t(x)] > 0 && l[size_t(x - 1)] <= 0; };
        const auto entry = [&](int x) { return p.inverted ? fallsInverted(x) : rises(x); };
        const auto exit = [&](int x) { return p.inverted ? risesInverted(x) : falls(x); };
        walkLongPositions(mf, walkDays(spanDays(mf.DeltaWMATimeSpan) + 1, n),
                          {profitStopAbove(2), stopLossBelow(-0.5)}, entry, exit);
    });
}

} // namespace families
