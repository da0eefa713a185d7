#include "analysis/families/volume/ease_of_movement.h"
#include "analysis/families/momentum/indicator_lines.h"
#include "analysis/families/momentum/long_system_walk.h"
#include "analysis/families/written_days.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <vector>

namespace families {

namespace {

struct EaseOfMovementSeries {
    std::vector<double> chartEom = std::vector<double>(kSeriesSize);
    std::vector<double> chartSs = std::vector<double>(kSeriesSize);
    std::vector<double> chartMa = std::vector<double>(kSeriesSize);
    std::vector<double> eom = std::vector<double>(kSeriesSize);
    std::vector<double> ss = std::vector<double>(kSeriesSize);
    std::vector<double> ma = std::vector<double>(kSeriesSize);
    WrittenDays chartMaWritten, maWritten;
};
EaseOfMovementSeries& easeOfMovementSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<EaseOfMovementSeries>();
}

using EOMRules = EOMSystemParameters::Rules;
constexpr EOMTradingSystem kEOMSystems[] = {
    {"EOMSTSLong1Fix10Inverted", &EaseOfMovementSystem, {EOMRules::ThreeDayTurnInverted}, true},
    // Run by nothing; named after their rules.
    {"EOMSTSLong1Fix10", &EaseOfMovementSystem, {EOMRules::ThreeDayTurn}, false},
    {"EOMSTSLongCrossSLm2PSp2", &EaseOfMovementSystem, {EOMRules::CrossWithStops}, false},
    {"EOMSTSLongCrossSLm2PSp2Inverted", &EaseOfMovementSystem, {EOMRules::CrossWithStopsInverted}, false},
};

int lastSeriesDay(const QuintaroAnalysis& mf, std::initializer_list<size_t> sizes) {
    int n = lastDay(mf.PeriodenCounter);
    for (size_t size : sizes)
        n = std::min(n, static_cast<int>(size) - 1);
    return n;
}

} // namespace

void EaseOfMovementChartIndicator(QuintaroAnalysis& mf) {
    EaseOfMovementSeries& s = easeOfMovementSeries(mf);
    EaseOfMovementCalculation(mf, mf.EasOfMovementChartIndicatorOnOff, s.chartEom, s.chartSs, s.chartMa,
                              mf.EOMMASTimeSpan, mf.DrawEOMOnOff, mf.DrawEOMSSOnOff, mf.DrawEOMSMAOnOff);
}

bool easeOfMovementDays(const QuintaroAnalysis& mf, std::span<double> EOM, int& badDay) {
    const int n = lastSeriesDay(mf, {EOM.size(), mf.HighK.size(), mf.LowK.size(), mf.VolumeK.size()});
    clearDays(EOM, n);
    const double* h = mf.HighK.data();
    const double* l = mf.LowK.data();
    const double* v = mf.VolumeK.data();
    for (int i = 2; i <= n; ++i) {
        const double midpointMove = (h[i] + l[i]) / 2 - (h[i - 1] + l[i - 1]) / 2;
        const double range = h[i] + 0.00000001 - l[i];
        if (range == 0) {
            clearDays(EOM, n);
            badDay = i;
            return false;
        }
        double boxRatio = v[i] / range;
        if (boxRatio == 0) boxRatio = 1; // a day without volume
        EOM[size_t(i)] = midpointMove / boxRatio;
    }
    return true;
}

void EaseOfMovementCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> EOM,
                               std::span<double> SS, std::span<double> MA, double TimeSpan, int16_t DrawEOM,
                               int16_t DrawSS, int16_t DrawMA) {
    if (OnOff == 0) return;
    const QString calculation = QStringLiteral("Ease Of Movement calculation");
    mf.Message(keptText(mf, calculation, u" ..."));
    const int n = lastSeriesDay(mf, {EOM.size(), SS.size(), MA.size()});
    for (std::span<double> out : {EOM, SS, MA})
        clearDays(out, n);
    // The average's line starts the day after the span and joins the day before it.
    if (!usableChartSpan(mf, calculation, "EOMMASTimeSpan", TimeSpan, 0)) return;
    int badDay = 0;
    if (!easeOfMovementDays(mf, EOM, badDay)) {
        refuse(mf, calculation + QStringLiteral(": day") + vb::str(badDay) +
                       QStringLiteral(" has a low above its high, no box ratio"));
        return;
    }
    // The family's own averages are erased over the days they may hold, not over all 25,000.
    EaseOfMovementSeries& own = easeOfMovementSeries(mf);
    WrittenDays* written = trackerOf(MA, own.chartMa, own.chartMaWritten);
    if (!written) written = trackerOf(MA, own.ma, own.maWritten);
    simpleAverageInto(mf, written, TimeSpan, mf.PeriodenCounter, MA, EOM, 1);
    mf.SmoothFunctionCalculation(6, mf.PeriodenCounter, EOM, SS, 1);

    // Every drawing rescales the screen on EOM over its own days.
    const double pc = mf.PeriodenCounter;
    PictureBox& screen = mf.ScreenVolume;
    if (DrawMA == 1) {
        const double from = TimeSpan + 1;
        paintConnectedLine(mf, screen, LineScale{EOM, from, pc}, MA, from, pc, 12);
    }
    if (DrawSS == 1) paintConnectedLine(mf, screen, LineScale{EOM, 6, pc}, SS, 6, pc, 14);
    paintLevelLine(mf, screen, LineScale{EOM, 1, pc}, 0, 8);
    if (DrawEOM == 1) paintConnectedLine(mf, screen, LineScale{EOM, 2, pc}, EOM, 2, pc, 11);
    mf.Message(keptText(mf, calculation, u", completed"));
}

std::span<const double> easeOfMovementLine(QuintaroAnalysis& mf) {
    return easeOfMovementSeries(mf).chartEom;
}
std::span<const double> easeOfMovementAverage(QuintaroAnalysis& mf) {
    return easeOfMovementSeries(mf).chartMa;
}
std::span<const double> easeOfMovementSmoothed(QuintaroAnalysis& mf) {
    return easeOfMovementSeries(mf).chartSs;
}

const std::span<const EOMTradingSystem> easeOfMovementTradingSystems = kEOMSystems;

void EaseOfMovementSystem(QuintaroAnalysis& mf, const QString& SystemName, const EOMSystemParameters& p) {
    evaluation::runTradingSystemVariant(mf, SystemName, [&] {
        const bool threeDay = p.rules == EOMRules::ThreeDayTurnInverted || p.rules == EOMRules::ThreeDayTurn;
        const double span = threeDay ? 10 : mf.EOMMASTimeSpan;
        if (!threeDay && !usableSystemSpan(mf, SystemName, "EOMMASTimeSpan", span, 0)) return;
        EaseOfMovementSeries& s = easeOfMovementSeries(mf);
        // The zero line is drawn whatever the switches; the lines are not.
        EaseOfMovementCalculation(mf, 1, s.eom, s.ss, s.ma, span, 0, 0, 0);
        const std::vector<double>& ma = s.ma;
        const int n = lastDay(mf.PeriodenCounter);
        // Today on one side of zero after three days on the other side (zero counts as either).
        const auto turnBelow = [&](int i) {
            return ma[size_t(i)] < 0 && ma[size_t(i - 1)] >= 0 && ma[size_t(i - 2)] >= 0 &&
                   ma[size_t(i - 3)] >= 0;
        };
        const auto turnAbove = [&](int i) {
            return ma[size_t(i)] > 0 && ma[size_t(i - 1)] <= 0 && ma[size_t(i - 2)] <= 0 &&
                   ma[size_t(i - 3)] <= 0;
        };
        const auto crossAbove = [&](int i) { return ma[size_t(i)] > 0 && ma[size_t(i - 1)] <= 0; };
        const auto crossBelow = [&](int i) { return ma[size_t(i)] < 0 && ma[size_t(i - 1)] >= 0; };
        const LongStops stops{stopLossBelow(-2), profitStopAbove(2)};
        const WalkDays crossDays = walkDays(spanDays(span) + 10, n);
        switch (p.rules) {
        case EOMRules::ThreeDayTurnInverted:
            walkLongMarks(mf, walkDays(20, n), turnBelow, turnAbove);
            break;
        case EOMRules::ThreeDayTurn:
            walkLongMarks(mf, walkDays(20, n), turnAbove, turnBelow);
            break;
        case EOMRules::CrossWithStops:
            walkLongPositions(mf, crossDays, stops, crossAbove, crossBelow);
            break;
        case EOMRules::CrossWithStopsInverted:
            walkLongPositions(mf, crossDays, stops, crossBelow, crossAbove);
            break;
        }
    });
}

} // namespace families
