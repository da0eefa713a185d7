#include "analysis/families/research/optimal_tracking_filter.h"
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/run_scope.h"
#include "analysis/run/signal_writer.h"
#include "common/central_calculation.h"
#include "common/refusal.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

using cycles::Crossing;

// The generator's marks reach one day past the last price day.
constexpr int kMarkDays = 25100;

struct OTFSeries {
    std::vector<double> P = std::vector<double>(kSeriesSize);
    std::vector<double> V1 = std::vector<double>(kSeriesSize);
    std::vector<double> V2 = std::vector<double>(kSeriesSize);
    std::vector<double> U1 = std::vector<double>(kSeriesSize);
    std::vector<double> U2 = std::vector<double>(kSeriesSize);
    std::vector<double> L1 = std::vector<double>(kSeriesSize);
    std::vector<double> L2 = std::vector<double>(kSeriesSize);
    double sd = 0;
    int channelLast = 0;
    std::vector<double> chartFilter = std::vector<double>(kSeriesSize);
    std::vector<double> systemFilter = std::vector<double>(kSeriesSize);
    // The chart's filter of the same prices: the filter depends on the highs and lows alone, so the
    // system takes it as the chart made it (made in the pass open now, over the days loaded now).
    PassShared<bool> chartFilterMade;
    std::vector<double> average = std::vector<double>(kSeriesSize);
    std::vector<double> comparison = std::vector<double>(kSeriesSize);
    std::vector<OTFDynamicMark> marks = std::vector<OTFDynamicMark>(kMarkDays);
};
OTFSeries& oTFSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<OTFSeries>();
}

// Columns: SystemName, procedure, fixed parameters, dispatched.
constexpr OTFTradingSystem kOTFSystems[] = {
    {"OTFLong2STS", &OTFStaticTradingSystemLong2, {}, true},
    // Built and tested, run by nothing.
    {"OTFMAWFilterCrossSystem",
     &OTFMAWFilterCrossSystem,
     {.opens = Crossing::UpOnto, .closes = Crossing::Below},
     false},
    {"OTFMAWFilterCrossSystemInverted",
     &OTFMAWFilterCrossSystem,
     {.opens = Crossing::DownOnto, .closes = Crossing::Above},
     false},
    {"OTFEmptySystem", &OTFEmptySystem, {}, false},
};

// Steps 3 and 4: the median price and the adaptive filter, days 2..n.
void filterDays(OTFSeries& s, std::span<const double> High, std::span<const double> Low,
                std::span<double> Filter, int n) {
    std::vector<double>& P = s.P;
    std::vector<double>& V1 = s.V1;
    std::vector<double>& V2 = s.V2;
    for (int i = 1; i <= n; ++i)
        P[size_t(i)] = (High[size_t(i)] + Low[size_t(i)]) / 2;
    V1[1] = 0;
    V2[1] = 0;
    double lambda = 0;
    // What a day hands on to the next stays in registers: read back from the series just written,
    // each day would wait on the store of the day before as well.
    double v1 = 0, v2 = 0, filter = n >= 2 ? Filter[1] : 0;
    for (int i = 2; i <= n; ++i) {
        const size_t d = size_t(i);
        v1 = 0.2 * (P[d] - P[d - 1]) + 0.8 * v1;
        v2 = 0.1 * (High[d] - Low[d]) + 0.8 * v2;
        V1[d] = v1;
        V2[d] = v2;
        // Without a range the ratio keeps the previous day's value.
        if (v2 != 0) lambda = std::fabs(v1 / v2);
        const double lambda2 = lambda * lambda;
        const double alpha = (-lambda2 + std::sqrt(lambda2 * lambda2 + 16 * lambda2)) / 8;
        filter = alpha * P[d] + (1 - alpha) * filter;
        Filter[d] = filter;
    }
}

// Step 7: the channel lines for days 50..last, flat from day n on.
void channelDays(OTFSeries& s, std::span<const double> Filter, int n, int last, double UpperFactor1,
                 double UpperFactor2, double LowerFactor1, double LowerFactor2) {
    // The loop below writes days 50 to last: only the days before them (and those up to n past a
    // last below it) start at 0.
    for (std::vector<double>* v : {&s.U1, &s.U2, &s.L1, &s.L2}) {
        clearDays(*v, std::min(49, std::max(last, n)));
        if (n > last)
            std::fill(v->begin() + std::max(last + 1, 50), v->begin() + std::min(n + 1, kSeriesSize), 0.0);
    }
    const double sd = s.sd;
    for (int i = 50; i <= last; ++i) {
        const size_t d = size_t(i);
        if (i > n) {
            // Into the free space right of the last day the channel runs on flat.
            s.U1[d] = s.U1[size_t(n)];
            s.U2[d] = s.U2[size_t(n)];
            s.L1[d] = s.L1[size_t(n)];
            s.L2[d] = s.L2[size_t(n)];
            continue;
        }
        s.U1[d] = Filter[d] + std::fabs(sd * UpperFactor1);
        s.U2[d] = Filter[d] + std::fabs(sd * UpperFactor2);
        s.L1[d] = Filter[d] - std::fabs(sd * LowerFactor1);
        s.L2[d] = Filter[d] - std::fabs(sd * LowerFactor2);
    }
}

void drawLines(QuintaroAnalysis& mf, const OTFSeries& s, std::span<const double> Filter, double width,
               int16_t DrawFilter, int16_t DrawUpper1, int16_t DrawUpper2, int16_t DrawLower1,
               int16_t DrawLower2) {
    const LineScale closes{mf.CloseK, 1, mf.PeriodenCounter, mf.TOPedgeFREEspace, mf.LOWedgeFREEspace};
    PictureBox& screen = mf.ScreenMain;
    if (DrawFilter == 1) paintConnectedLine(mf, screen, closes, Filter, 25, mf.PeriodenCounter, 15);
    if (DrawUpper1 == 1) paintConnectedLine(mf, screen, closes, s.U1, 51, width, 4);
    if (DrawUpper2 == 1) paintConnectedLine(mf, screen, closes, s.U2, 51, width, 6);
    if (DrawLower1 == 1) paintConnectedLine(mf, screen, closes, s.L1, 51, width, 2);
    if (DrawLower2 == 1) paintConnectedLine(mf, screen, closes, s.L2, 51, width, 3);
}

void closeSignal(QuintaroAnalysis& mf, int day) {
    evaluation::writeSignal(mf, kCloseLongSignal, day);
}

} // namespace

void OptimalTrackingFilterChart(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.OptimalTrackingFilterChartIndicatorOnOff == 0) return;
    OTFSeries& s = oTFSeries(mf);
    std::vector<double>& filter = s.chartFilter;
    // The calculation writes days 2 to n and reads day 1: only days 0 and 1 start at 0.
    clearDays(filter, std::min(lastDay(mf.PeriodenCounter), 1));
    s.chartFilterMade.forget();
    OptimalTrackingFilterCalculation(
        mf, mf.OptimalTrackingFilterChartIndicatorOnOff,
        QStringLiteral("Optimal Tracking Filter Chart Indicator"), mf.HighK, mf.LowK,
        mf.OTFUpperChannelStandartDeviation1, mf.OTFUpperChannelStandartDeviation2,
        mf.OTFLowerChannelStandartDeviation1, mf.OTFLowerChannelStandartDeviation2, filter, mf.DrawOTFOnOff,
        mf.DrawOTFUpperChannel1OnOff, mf.DrawOTFUpperChannel2OnOff, mf.DrawOTFLowerChannel1OnOff,
        mf.DrawOTFLowerChannel2OnOff);
    // The filter is written before anything the calculation may refuse.
    s.chartFilterMade.made(mf, true);
}

namespace {

// The calculation; with `filterMade` the filter already holds what filterDays would write (and the
// working series what it would leave in them).
void otfCalculation(QuintaroAnalysis& mf, const QString& Name, std::span<const double> High,
                    std::span<const double> Low, double UpperFactor1, double UpperFactor2,
                    double LowerFactor1, double LowerFactor2, std::span<double> Filter, bool filterMade,
                    int16_t DrawFilter, int16_t DrawUpper1, int16_t DrawUpper2, int16_t DrawLower1,
                    int16_t DrawLower2) {
    mf.Message(keptText(mf, Name, u" calculation ..."));
    const int n = std::min(
        {lastDay(mf.PeriodenCounter), int(High.size()) - 1, int(Low.size()) - 1, int(Filter.size()) - 1});
    OTFSeries& s = oTFSeries(mf);
    if (!filterMade) filterDays(s, High, Low, Filter, n);
    s.sd = 0;
    mf.StandartDeviation(50, n, mf.CloseK, Filter, s.sd, 1);
    const double width = mf.PeriodenCounter + mf.PeriodenCounter / 100 * mf.RightEdgeFreeSpace;
    const double last = std::floor(width);
    if (!(last <= kSeriesSize - 1)) {
        // The channel would run past the last day the series hold.
        refuse(mf, keptText(mf, Name, u". Error in Optimal Tracking Fitler Calculation"));
        return;
    }
    s.channelLast = std::max(int(last), 0);
    channelDays(s, Filter, n, s.channelLast, UpperFactor1, UpperFactor2, LowerFactor1, LowerFactor2);
    drawLines(mf, s, Filter, width, DrawFilter, DrawUpper1, DrawUpper2, DrawLower1, DrawLower2);
    mf.Message(keptText(mf, Name, u" calculation, competed"));
}

} // namespace

void OptimalTrackingFilterCalculation(QuintaroAnalysis& mf, int16_t OnOff, const QString& Name,
                                      std::span<const double> High, std::span<const double> Low,
                                      double UpperFactor1, double UpperFactor2, double LowerFactor1,
                                      double LowerFactor2, std::span<double> Filter, int16_t DrawFilter,
                                      int16_t DrawUpper1, int16_t DrawUpper2, int16_t DrawLower1,
                                      int16_t DrawLower2) {
    if (OnOff == 0) return;
    otfCalculation(mf, Name, High, Low, UpperFactor1, UpperFactor2, LowerFactor1, LowerFactor2, Filter, false,
                   DrawFilter, DrawUpper1, DrawUpper2, DrawLower1, DrawLower2);
}

OTFChannel optimalTrackingFilterChannel(QuintaroAnalysis& mf) {
    const OTFSeries& s = oTFSeries(mf);
    const size_t days = size_t(s.channelLast) + 1;
    return {std::span<const double>(s.U1).first(days), std::span<const double>(s.U2).first(days),
            std::span<const double>(s.L1).first(days), std::span<const double>(s.L2).first(days), s.sd};
}

const std::span<const OTFTradingSystem> otfTradingSystems = kOTFSystems;

void OTFStaticTradingSystemLong2(QuintaroAnalysis& mf, const QString& SystemName,
                                 const OTFSystemParameters&) {
    evaluation::runTradingSystemVariant(mf, SystemName, [&] {
        const int n = lastDay(mf.PeriodenCounter);
        OTFSeries& s = oTFSeries(mf);
        // The chart's filter of this pass is the very one the system would make: the rules and the
        // average read it (days 1 to n) as it stands.
        const bool shared = s.chartFilterMade.holds(mf, true);
        std::vector<double>& F = shared ? s.chartFilter : s.systemFilter;
        std::vector<double>& A = s.average;
        // The filter is written from day 2 (reading day 1), its average from day 5: only the days
        // before them start at 0.
        if (!shared) clearDays(F, std::min(n, 1));
        clearDays(A, std::min(n, 4));
        otfCalculation(mf, QStringLiteral("Optimal Tracking Filter Static Trading System"), mf.HighK, mf.LowK,
                       mf.OTFUpperChannelStandartDeviation1, mf.OTFUpperChannelStandartDeviation2,
                       mf.OTFLowerChannelStandartDeviation1, mf.OTFLowerChannelStandartDeviation2, F, shared,
                       0, 0, 0, 0, 0);
        mf.MovingAverageWeightedCalculation(5, A, F, 1, mf.ScreenMain);
        const std::vector<double>& C = mf.CloseK;
        int16_t flag = 0;
        double entryPrice = 0;
        for (int i = 51; i <= n; ++i) {
            const size_t d = size_t(i);
            if (F[d] > F[d - 1] && F[d] < A[d] && flag == 0) {
                evaluation::writeSignal(mf, kOpenLongSignal, i);
                flag = -1;
                entryPrice = C[d];
            }
            if (F[d] < F[d - 1] && flag == -1) {
                closeSignal(mf, i);
                flag = 0;
            }
            ProfitStopCheck(mf, 1, 2, flag, C, entryPrice, kCloseLongSignal, i,
                            mf.DrawStaticTradingSignalsOnOff, mf.ScreenMain, mf.LowK);
            StopLossCheck(mf, 1, -1, flag, C, entryPrice, kCloseLongSignal, i,
                          mf.DrawStaticTradingSignalsOnOff, mf.ScreenMain, mf.LowK);
        }
    });
}

void OTFMAWFilterCrossSystem(QuintaroAnalysis& mf, const QString& SystemName, const OTFSystemParameters& p) {
    evaluation::runTradingSystemVariant(mf, SystemName, [&] {
        const int n = lastDay(mf.PeriodenCounter);
        std::vector<double>& A = oTFSeries(mf).average;
        clearDays(A, n);
        mf.MovingAverageWeightedCalculation(mf.OTFSTSMAWFilterTimeSpan, A, mf.CloseK, 0, mf.ScreenMain);
        const std::vector<double>& C = mf.CloseK;
        cycles::walkCrossings(mf, walkDays(26, n), C, A, p.opens, p.closes, false, {});
    });
}

void OTFEmptySystem(QuintaroAnalysis&, const QString&, const OTFSystemParameters&) {}

void OTFDynamicTradingSystemHook(QuintaroAnalysis& mf) {
    if (mf.OTFDynamicTradingSys1OnOff != 0) OTFDynamicTradingSystemTest(mf);
}

void OTFDynamicTradingSystemTest(QuintaroAnalysis& mf) {
    if (mainframe::refuseWhileRunning(mf)) return;
    evaluation::evaluatorOf(mf).MSFGSignalEvaluator.setRows(1);
    const int n = lastDay(mf.PeriodenCounter);
    OTFSeries& s = oTFSeries(mf);
    std::vector<double>& A = s.average;
    std::vector<double>& B = s.comparison;
    clearDays(A, n);
    mf.MovingAverageWeightedCalculation(3, A, mf.CloseK, 1, mf.ScreenMain);
    double counter = 0;
    mf.calculation().ADD(counter, 1);
    clearDays(B, n);
    OTFDynamicSignalGenerator(mf, 75, mf.PeriodenCounter, A, B, mf.HighK, QStringLiteral("OTF-DTS-1 = 1"),
                              counter);
    mf.Message(QStringLiteral("Test of Combination No : 1"));
}

QString otfDynamicMarkText(OTFDynamicMark mark) {
    switch (mark) {
    case OTFDynamicMark::Empty:
        return {};
    case OTFDynamicMark::Avoid:
        return QStringLiteral("AVOID");
    case OTFDynamicMark::HoldLongPosition:
        return QStringLiteral("HoldLongPosition");
    case OTFDynamicMark::OpenLongBuySignal:
        return QStringLiteral("OpenLongBuySignal");
    case OTFDynamicMark::OpenLongBuyExecute:
        return QStringLiteral("OpenLongBuyExecute");
    case OTFDynamicMark::CloseLongSellSignal:
        return QStringLiteral("CloseLongSellSignal");
    case OTFDynamicMark::CloseLongSellExecute:
        return QStringLiteral("CloseLongSellExecute");
    }
    return {};
}

std::span<const OTFDynamicMark> OTFDynamicSignalGenerator(QuintaroAnalysis& mf, double FromDay, double ToDay,
                                                          std::span<const double> SeriesA,
                                                          std::span<const double> SeriesB,
                                                          std::span<const double>, const QString&, double) {
    using Mark = OTFDynamicMark;
    mf.Message(QStringLiteral("OTF DTS 1 calculation ..."));
    std::vector<Mark>& text = oTFSeries(mf).marks;
    std::fill(text.begin(), text.end(), Mark::Empty);
    bool isLong = false;
    double reference = 0;
    const std::vector<double>& open = mf.OpenK;
    const int first = std::max(spanDays(FromDay), 1);
    const int last =
        std::min({lastDay(ToDay), int(SeriesA.size()) - 1, int(SeriesB.size()) - 1, kMarkDays - 2});
    for (int i = first; i <= last; ++i) {
        const size_t d = size_t(i);
        if (text[d] == Mark::Empty) text[d] = isLong ? Mark::HoldLongPosition : Mark::Avoid;
        if (!isLong && SeriesA[d] > SeriesB[d] && SeriesA[d - 1] < SeriesB[d - 1]) {
            text[d] = Mark::OpenLongBuySignal;
            text[d + 1] = Mark::OpenLongBuyExecute;
            isLong = true;
            // The entry executes at the next day's open; on the last day the series hold no later
            // day reads it.
            if (d + 1 < open.size()) reference = open[d + 1];
        }
        const bool entryDay = text[d] == Mark::OpenLongBuyExecute || text[d] == Mark::OpenLongBuySignal;
        if (!entryDay && SeriesA[d] > reference) reference = SeriesA[d];
        if (isLong && !entryDay) {
            double change = 0;
            mf.calculation().DivisionCalc(SeriesA[d] - reference, reference / 100, change);
            if (change < -3) {
                text[d] = Mark::CloseLongSellSignal;
                text[d + 1] = Mark::CloseLongSellExecute;
                isLong = false;
            }
        }
    }
    mf.Message(QStringLiteral("OTF DTS 1 calculation, completed"));
    return text;
}

std::span<const OTFDynamicMark> otfDynamicSignalMarks(QuintaroAnalysis& mf) {
    return oTFSeries(mf).marks;
}

} // namespace families

namespace families {

// Switches of the family's settings besides the row's own two. The dynamic system test's switch, read only by
// its hook, which nothing runs.
constexpr mainframe::FurtherSwitch optimalTrackingFilterFurtherSwitches[] = {
    {&mainframe::MainframeVariables::OTFDynamicTradingSys1OnOff, mainframe::SwitchPart::Systems},
};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry optimalTrackingFilterRow{
    "OptimalTrackingFilterMainControl",
    "optimal tracking filter family",
    "families/research",
    &families::OptimalTrackingFilterChart,
    &mainframe::MainframeVariables::OptimalTrackingFilterChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::otfTradingSystems>,
    &mainframe::MainframeVariables::OTFStaticTradingSystemOnOff,
    optimalTrackingFilterFurtherSwitches};

} // namespace families
