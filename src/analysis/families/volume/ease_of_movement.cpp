#include "analysis/families/volume/ease_of_movement.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/common/written_days.h"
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
    // Whether chartEom was made in the pass open now (the line reads no setting): the systems form
    // their average from it.
    PassShared<int> chartShared;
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

namespace {

// The calculation; true when the line was made. `made`, where given, is the line made earlier in the
// pass over the same days: it is taken instead of writing EOM. Without `smoothed` the smoothed line,
// which only the chart draws, is not made (its texts are shown all the same).
bool eomCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> EOM, std::span<double> SS,
                    std::span<double> MA, double TimeSpan, int16_t DrawEOM, int16_t DrawSS, int16_t DrawMA,
                    bool smoothed = true, std::span<const double> made = {}) {
    if (OnOff == 0) return false;
    const QString calculation = QStringLiteral("Ease Of Movement calculation");
    mf.Message(keptText(mf, calculation, u" ..."));
    const std::span<const double> line = made.empty() ? std::span<const double>(EOM) : made;
    const int n = lastSeriesDay(mf, {line.size(), SS.size(), MA.size()});
    if (made.empty()) clearDays(EOM, n);
    for (std::span<double> out : {SS, MA})
        clearDays(out, n);
    // The average's line starts the day after the span and joins the day before it.
    if (!usableChartSpan(mf, calculation, "EOMMASTimeSpan", TimeSpan, 0)) return false;
    int badDay = 0;
    if (made.empty() && !easeOfMovementDays(mf, EOM, badDay)) {
        refuse(mf, calculation + QStringLiteral(": day") + vb::str(badDay) +
                       QStringLiteral(" has a low above its high, no box ratio"));
        return false;
    }
    // The family's own averages are erased over the days they may hold, not over all 25,000.
    EaseOfMovementSeries& own = easeOfMovementSeries(mf);
    WrittenDays* written = trackerOf(MA, own.chartMa, own.chartMaWritten);
    if (!written) written = trackerOf(MA, own.ma, own.maWritten);
    simpleAverageInto(mf, written, TimeSpan, mf.PeriodenCounter, MA, line, 1);
    if (smoothed)
        mf.SmoothFunctionCalculation(6, mf.PeriodenCounter, line, SS, 1);
    else
        mf.SmoothFunctionTexts();

    // Every drawing rescales the screen on EOM over its own days.
    const double pc = mf.PeriodenCounter;
    PictureBox& screen = mf.ScreenVolume;
    if (DrawMA == 1) {
        const double from = TimeSpan + 1;
        paintConnectedLine(mf, screen, LineScale{line, from, pc}, MA, from, pc, 12);
    }
    if (DrawSS == 1) paintConnectedLine(mf, screen, LineScale{line, 6, pc}, SS, 6, pc, 14);
    paintLevelLine(mf, screen, LineScale{line, 1, pc}, 0, 8);
    if (DrawEOM == 1) paintConnectedLine(mf, screen, LineScale{line, 2, pc}, line, 2, pc, 11);
    mf.Message(keptText(mf, calculation, u", completed"));
    return true;
}

} // namespace

void EaseOfMovementChartIndicator(QuintaroAnalysis& mf) {
    EaseOfMovementSeries& s = easeOfMovementSeries(mf);
    s.chartShared.forget();
    if (eomCalculation(mf, mf.EasOfMovementChartIndicatorOnOff, s.chartEom, s.chartSs, s.chartMa,
                       mf.EOMMASTimeSpan, mf.DrawEOMOnOff, mf.DrawEOMSSOnOff, mf.DrawEOMSMAOnOff))
        s.chartShared.made(mf, 0);
}

void EaseOfMovementCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> EOM,
                               std::span<double> SS, std::span<double> MA, double TimeSpan, int16_t DrawEOM,
                               int16_t DrawSS, int16_t DrawMA) {
    EaseOfMovementSeries& s = easeOfMovementSeries(mf);
    if (EOM.data() == s.chartEom.data()) s.chartShared.forget();
    eomCalculation(mf, OnOff, EOM, SS, MA, TimeSpan, DrawEOM, DrawSS, DrawMA);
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
        // The zero line is drawn whatever the switches; the lines are not. The rules read the
        // average alone: it is formed from the chart's line of this pass where there is one, and the
        // smoothed line is not made.
        const bool shared = s.chartShared.holds(mf, 0);
        eomCalculation(mf, 1, s.eom, s.ss, s.ma, span, 0, 0, 0, false,
                       shared ? std::span<const double>(s.chartEom) : std::span<const double>());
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

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry easeOfMovementRow{
    "EaseOfMovementMainControl",
    "ease-of-movement family",
    "families/volume",
    &families::EaseOfMovementChartIndicator,
    &mainframe::MainframeVariables::EasOfMovementChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::easeOfMovementTradingSystems>,
    &mainframe::MainframeVariables::EOMStaticTradingSystemOnOff};

} // namespace families
