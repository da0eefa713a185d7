#include "analysis/families/volume/williams_accumulation_distribution.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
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
    // Whether chartWad was made in the pass open now (the line reads no setting): the systems take it.
    PassShared<int> chartShared;
};
WADSeries& wADSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<WADSeries>();
}

constexpr WADTradingSystem kWADSystems[] = {
    {"WilliamsAccumulationLong1SystemInverted", &WilliamsAccumulationSystem, {true}, true},
    // Run by nothing: the plain twin.
    {"WilliamsAccumulationLong1System", &WilliamsAccumulationSystem, {false}, false},
};

// The line of days 2..n: each day's accumulation or distribution first (no day waits on another,
// and the case is chosen without jumps, as the comparisons are coin tosses), then the running sum
// from day 3 on, one addition per day in day order.
void wadLine(const double* c, const double* h, const double* l, double* wad, int n) {
    for (int i = 2; i <= n; ++i) {
        const double accumulation = c[i] - std::min(l[i], c[i - 1]);
        const double distribution = c[i] - std::max(h[i], c[i - 1]);
        wad[i] = c[i] > c[i - 1] ? accumulation : c[i] < c[i - 1] ? distribution : 0.0;
    }
    for (int i = 3; i <= n; ++i)
        wad[i] = wad[i - 1] + wad[i];
}

// The calculation; `made`, where given, is the line made earlier in the pass over the same days: it
// is taken instead of writing WAD, and the average is formed from it.
bool wadCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> WAD, std::span<double> MA,
                    double TimeSpan, int16_t Draw, std::span<const double> made = {}) {
    if (OnOff == 0) return false;
    const QString calculation = QStringLiteral("Williams Accumulation Distribution calculation");
    mf.Message(keptText(mf, calculation, u" ..."));
    const std::span<const double> line = made.empty() ? std::span<const double>(WAD) : made;
    const int n = std::min({lastDay(mf.PeriodenCounter), static_cast<int>(line.size()) - 1,
                            static_cast<int>(MA.size()) - 1, static_cast<int>(mf.CloseK.size()) - 1});
    if (made.empty()) clearDays(WAD, n);
    clearDays(MA, n);
    // The lines start the day after the span and join the day before it.
    if (!usableChartSpan(mf, calculation, "WADMATriggerTimeSpan", TimeSpan, 0)) return false;
    if (made.empty()) wadLine(mf.CloseK.data(), mf.HighK.data(), mf.LowK.data(), WAD.data(), n);
    mf.MovingAverageWeightedCalculation(TimeSpan, MA, line, 0, mf.ScreenIndicator);
    if (Draw == 1) {
        const double pc = mf.PeriodenCounter;
        const double from = TimeSpan + 1;
        const LineScale scale{line, from, pc};
        paintConnectedLine(mf, mf.ScreenIndicator, scale, MA, from, pc, 12);
        paintConnectedLine(mf, mf.ScreenIndicator, scale, line, from, pc, 11);
    }
    mf.Message(keptText(mf, calculation, u", completed"));
    return true;
}

} // namespace

void WilliamsAccumulationDistributionChartIndicator(QuintaroAnalysis& mf) {
    WADSeries& s = wADSeries(mf);
    s.chartShared.forget();
    if (wadCalculation(mf, mf.WilliamsAccumulationDistributionChartIndicatorOnOff, s.chartWad, s.chartMa,
                       mf.WADMATriggerTimeSpan, 1))
        s.chartShared.made(mf, 0);
}

void WilliamsAccumulationDistributionCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> WAD,
                                                 std::span<double> MA, double TimeSpan, int16_t Draw) {
    WADSeries& s = wADSeries(mf);
    if (WAD.data() == s.chartWad.data()) s.chartShared.forget();
    wadCalculation(mf, OnOff, WAD, MA, TimeSpan, Draw);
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
        // The chart's line of this pass is the line of the same prices; the average is formed anew.
        const bool shared = s.chartShared.holds(mf, 0);
        wadCalculation(mf, 1, s.wad, s.ma, mf.WADMATriggerTimeSpan, 0,
                       shared ? std::span<const double>(s.chartWad) : std::span<const double>());
        const int n = lastDay(mf.PeriodenCounter);
        // The filter is 0 below its span (a failed average leaves it 0 throughout): a positive close
        // passes there.
        std::vector<double>& filter = s.filter;
        clearDays(filter, n);
        mf.MovingAverageWeightedCalculation(mf.WADSTSMAWFilterTimeSpan, filter, mf.CloseK, 0, mf.ScreenMain);
        const std::vector<double>& wad = shared ? s.chartWad : s.wad;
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

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry williamsAccumulationDistributionRow{
    "WilliamsAccumulationDistributionMainControl",
    "Williams accumulation and distribution family",
    "families/volume",
    &families::WilliamsAccumulationDistributionChartIndicator,
    &mainframe::MainframeVariables::WilliamsAccumulationDistributionChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::williamsAccumulationDistributionTradingSystems>,
    &mainframe::MainframeVariables::WADStaticTradingSystemOnOff};

} // namespace families
