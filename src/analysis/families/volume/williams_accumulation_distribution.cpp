#include "analysis/families/volume/williams_accumulation_distribution.h"
#include "analysis/families/momentum/indicator_lines.h"
#include "analysis/families/momentum/long_system_walk.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include <algorithm>
#include <vector>

namespace families {

namespace {

struct WADSeries {
    std::vector<double> chartWad = std::vector<double>(kSeriesSize);
    std::vector<double> chartMa = std::vector<double>(kSeriesSize);
    std::vector<double> wad = std::vector<double>(kSeriesSize);
    std::vector<double> ma = std::vector<double>(kSeriesSize);
    std::vector<double> filter = std::vector<double>(kSeriesSize);
};
WADSeries& wADSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<WADSeries>();
}

constexpr WADTradingSystem kWADSystems[] = {
    {"WilliamsAccumulationLong1SystemInverted", &WilliamsAccumulationSystem, {true}, true},
    // Run by nothing: the plain twin.
    {"WilliamsAccumulationLong1System", &WilliamsAccumulationSystem, {false}, false},
};

} // namespace

void WilliamsAccumulationDistributionChartIndicator(QuintaroAnalysis& mf) {
    WADSeries& s = wADSeries(mf);
    WilliamsAccumulationDistributionCalculation(mf, mf.WilliamsAccumulationDistributionChartIndicatorOnOff,
                                                s.chartWad, s.chartMa, mf.WADMATriggerTimeSpan, 1);
}

void WilliamsAccumulationDistributionCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> WAD,
                                                 std::span<double> MA, double TimeSpan, int16_t Draw) {
    if (OnOff == 0) return;
    const QString calculation = QStringLiteral("Williams Accumulation Distribution calculation");
    mf.Message(keptText(mf, calculation, u" ..."));
    const int n = std::min({lastDay(mf.PeriodenCounter), static_cast<int>(WAD.size()) - 1,
                            static_cast<int>(MA.size()) - 1, static_cast<int>(mf.CloseK.size()) - 1});
    clearDays(WAD, n);
    clearDays(MA, n);
    // The lines start the day after the span and join the day before it.
    if (!usableChartSpan(mf, calculation, "WADMATriggerTimeSpan", TimeSpan, 0)) return;
    const double* c = mf.CloseK.data();
    const double* h = mf.HighK.data();
    const double* l = mf.LowK.data();
    // The day's value, then the running sum from day 2 on (one addition per day, in day order).
    for (int i = 2; i <= n; ++i) {
        double ad = 0;
        if (c[i] > c[i - 1])
            ad = c[i] - std::min(l[i], c[i - 1]);
        else if (c[i] < c[i - 1])
            ad = c[i] - std::max(h[i], c[i - 1]);
        WAD[size_t(i)] = i >= 3 ? WAD[size_t(i - 1)] + ad : ad;
    }
    mf.MovingAverageWeightedCalculation(TimeSpan, MA, WAD, 0, mf.ScreenIndicator);
    if (Draw == 1) {
        const double pc = mf.PeriodenCounter;
        const double from = TimeSpan + 1;
        const LineScale scale{WAD, from, pc};
        paintConnectedLine(mf, mf.ScreenIndicator, scale, MA, from, pc, 12);
        paintConnectedLine(mf, mf.ScreenIndicator, scale, WAD, from, pc, 11);
    }
    mf.Message(keptText(mf, calculation, u", completed"));
}

std::span<const double> williamsAccumulationDistributionLine(QuintaroAnalysis& mf) {
    return wADSeries(mf).chartWad;
}
std::span<const double> williamsAccumulationDistributionTrigger(QuintaroAnalysis& mf) {
    return wADSeries(mf).chartMa;
}

const std::span<const WADTradingSystem> williamsAccumulationDistributionTradingSystems = kWADSystems;

void WilliamsAccumulationSystem(QuintaroAnalysis& mf, const QString& SystemName,
                                const WADSystemParameters& p) {
    evaluation::runTradingSystemVariant(mf, SystemName, [&] {
        if (!usableSystemSpan(mf, SystemName, "WADMATriggerTimeSpan", mf.WADMATriggerTimeSpan, 0)) return;
        WADSeries& s = wADSeries(mf);
        WilliamsAccumulationDistributionCalculation(mf, 1, s.wad, s.ma, mf.WADMATriggerTimeSpan, 0);
        const int n = lastDay(mf.PeriodenCounter);
        // The filter is 0 below its span (a failed average leaves it 0 throughout): a positive close
        // passes there.
        std::vector<double>& filter = s.filter;
        clearDays(filter, n);
        mf.MovingAverageWeightedCalculation(mf.WADSTSMAWFilterTimeSpan, filter, mf.CloseK, 0, mf.ScreenMain);
        const std::vector<double>& wad = s.wad;
        const std::vector<double>& ma = s.ma;
        const std::vector<double>& c = mf.CloseK;
        const auto above = [&](int i) { return c[size_t(i)] > filter[size_t(i)]; };
        const auto downCross = [&](int i) {
            return wad[size_t(i)] <= ma[size_t(i)] && wad[size_t(i - 1)] > ma[size_t(i - 1)];
        };
        const auto upCross = [&](int i) {
            return wad[size_t(i)] > ma[size_t(i)] && wad[size_t(i - 1)] <= ma[size_t(i - 1)];
        };
        const auto plainUp = [&](int i) {
            return wad[size_t(i)] >= ma[size_t(i)] && wad[size_t(i - 1)] < ma[size_t(i - 1)];
        };
        const auto plainDown = [&](int i) {
            return wad[size_t(i)] < ma[size_t(i)] && wad[size_t(i - 1)] >= ma[size_t(i - 1)];
        };
        const WalkDays days = walkDays(spanDays(mf.WADMATriggerTimeSpan) + 1, n);
        if (p.inverted)
            walkLongMarks(
                mf, days, [&](int i) { return downCross(i) && above(i); }, upCross);
        else
            walkLongMarks(
                mf, days, [&](int i) { return plainUp(i) && above(i); }, plainDown);
    });
}

} // namespace families
