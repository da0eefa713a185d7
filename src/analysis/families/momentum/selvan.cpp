#include "analysis/families/momentum/selvan.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/quintaro_analysis.h"
#include <vector>

namespace families {

namespace {

struct SelvanSeries {
    std::vector<double> up = std::vector<double>(kSeriesSize);
    std::vector<double> down = std::vector<double>(kSeriesSize);
    std::vector<double> net = std::vector<double>(kSeriesSize);
    std::vector<double> upMA = std::vector<double>(kSeriesSize);
    std::vector<double> downMA = std::vector<double>(kSeriesSize);
    std::vector<double> netMA = std::vector<double>(kSeriesSize);
    std::vector<double> netSS = std::vector<double>(kSeriesSize);
    // The three averages of the own series by their span, made once per pass: the systems of one
    // span (and the chart's span) take them.
    PassShared<double> averagesHeld;
};
SelvanSeries& selvanSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<SelvanSeries>();
}

constexpr SelvanTradingSystem kSelvanSystems[] = {
    {"SelvanSTSLong1", &SelvanCrossingSystem, {}, true},
    {"SelvanSTSLong2TS2", &SelvanCrossingSystem, {.span = 2}, true},
    {"SelvanSTSLong2TS2Inverted", &SelvanCrossingSystem, {.span = 2, .inverted = true}, true},
    // Built and tested, run by nothing.
    {"SelvanSTSLong1Inverted", &SelvanCrossingSystem, {.inverted = true}, false},
};

// How a calculation treats the family's own series: the chart makes all four and lets the systems
// take the averages; a system takes them when made in the pass with its span and makes no smoothed
// line (its rules read only the volatility averages).
enum class OwnSeries { None, Chart, System };

void selvanCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan, std::span<double> UpVolatilityMA,
                       std::span<double> DownVolatilityMA, std::span<double> NettoLine,
                       std::span<double> NettoLineSpecialSmoothed, int16_t DrawNettoLineOnOff,
                       int16_t DrawNettoLineSpecialSmoothedOnOff, int16_t DrawUpVolatilityMAOnOff,
                       int16_t DrawDownVolatilityMAOnOff, OwnSeries own) {
    if (OnOff == 0) return;
    mf.Message("Selvan calculation ...");
    const int n = lastDay(mf.PeriodenCounter);
    SelvanSeries& s = selvanSeries(mf);
    // A span below one day forms no average (the averaging reports it) and draws no average line;
    // the zero line is drawn all the same.
    const bool averagesFormed = spanDays(TimeSpan) >= 1;
    if (own == OwnSeries::System && averagesFormed && s.averagesHeld.holds(mf, TimeSpan)) {
        mf.MovingAverageWeightedTexts();
        mf.MovingAverageWeightedTexts();
        mf.MovingAverageWeightedTexts();
        mf.SmoothFunctionTexts();
    } else {
        if (own != OwnSeries::None) s.averagesHeld.forget();
        s.up[0] = s.down[0] = s.net[0] = 0;
        for (int x = 1; x <= n; ++x) {
            const auto i = static_cast<size_t>(x);
            s.up[i] = mf.HighK[i] - mf.CloseK[i];
            s.down[i] = mf.CloseK[i] - mf.LowK[i];
            s.net[i] = s.up[i] - s.down[i];
        }
        // The averages write every day from their span to the last day and the smoothing every day
        // from the day after it: only the days before are erased. Without averages all are.
        const int erased = averagesFormed ? std::min(spanDays(TimeSpan) + 2, n) : n;
        for (std::span<double> out : {UpVolatilityMA, DownVolatilityMA, NettoLine})
            clearDays(out, erased);
        mf.MovingAverageWeightedCalculation(TimeSpan, UpVolatilityMA, s.up, 0, mf.ScreenIndicator);
        mf.MovingAverageWeightedCalculation(TimeSpan, DownVolatilityMA, s.down, 0, mf.ScreenIndicator);
        mf.MovingAverageWeightedCalculation(TimeSpan, NettoLine, s.net, 0, mf.ScreenIndicator);
        if (own == OwnSeries::System) {
            mf.SmoothFunctionTexts();
        } else {
            clearDays(NettoLineSpecialSmoothed, erased);
            mf.SmoothFunctionCalculation(TimeSpan + 1, mf.PeriodenCounter, NettoLine,
                                         NettoLineSpecialSmoothed, 1);
        }
        if (own != OwnSeries::None && averagesFormed) s.averagesHeld.made(mf, TimeSpan);
    }

    const double pc = mf.PeriodenCounter;
    const double from = spanDays(TimeSpan);
    const LineScale upScale{UpVolatilityMA, 1, pc};
    const LineScale netScale{NettoLine, 1, pc};
    if (DrawUpVolatilityMAOnOff == 1 && averagesFormed)
        paintConnectedLine(mf, mf.ScreenIndicator, upScale, UpVolatilityMA, from, pc, 2);
    if (DrawDownVolatilityMAOnOff == 1 && averagesFormed)
        paintConnectedLine(mf, mf.ScreenIndicator, upScale, DownVolatilityMA, from, pc, 4);
    paintLevelLine(mf, mf.ScreenIndicator, netScale, 0, 8);
    if (DrawNettoLineSpecialSmoothedOnOff == 1 && averagesFormed)
        paintConnectedLine(mf, mf.ScreenIndicator, netScale, NettoLineSpecialSmoothed, 1, pc, 11);
    if (DrawNettoLineOnOff == 1 && averagesFormed)
        paintConnectedLine(mf, mf.ScreenIndicator, netScale, NettoLine, from, pc, 9);
    mf.Message("Selvan calculation, completed");
}

} // namespace

void SelvanCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan, std::span<double> UpVolatilityMA,
                       std::span<double> DownVolatilityMA, std::span<double> NettoLine,
                       std::span<double> NettoLineSpecialSmoothed, int16_t DrawNettoLineOnOff,
                       int16_t DrawNettoLineSpecialSmoothedOnOff, int16_t DrawUpVolatilityMAOnOff,
                       int16_t DrawDownVolatilityMAOnOff) {
    selvanCalculation(mf, OnOff, TimeSpan, UpVolatilityMA, DownVolatilityMA, NettoLine,
                      NettoLineSpecialSmoothed, DrawNettoLineOnOff, DrawNettoLineSpecialSmoothedOnOff,
                      DrawUpVolatilityMAOnOff, DrawDownVolatilityMAOnOff, OwnSeries::None);
}

void SelvanChartIndicator(QuintaroAnalysis& mf) {
    SelvanSeries& s = selvanSeries(mf);
    selvanCalculation(mf, mf.SelvanChartIndicatorOnOff, mf.MASelvanTimeSpan, s.upMA, s.downMA, s.netMA,
                      s.netSS, mf.DrawTovrinscheSelvanscheNettoLineOnOff,
                      mf.DrawTovrinscheSelvanscheNettoLineSpecialSmoothedOnOff, mf.DrawUpVolatilityMAOnOff,
                      mf.DrawDownVolatilityMAOnOff, OwnSeries::Chart);
}

const std::span<const SelvanTradingSystem> selvanTradingSystems = kSelvanSystems;

void SelvanCrossingSystem(QuintaroAnalysis& mf, const QString& SystemName, const SelvanSystemParameters& p) {
    evaluation::runTradingSystemVariant(mf, SystemName, [&] {
        SelvanSeries& s = selvanSeries(mf);
        // The calculation (and its zero line) runs whatever the span; the walk needs a first day of
        // at least 2, since its rules read the day before.
        selvanCalculation(mf, 1, p.span == 0 ? mf.MASelvanTimeSpan : p.span, s.upMA, s.downMA, s.netMA,
                          s.netSS, 0, 0, 0, 0, OwnSeries::System);
        if (!usableSystemSpan(mf, SystemName, "MASelvanTimeSpan", mf.MASelvanTimeSpan)) return;
        const std::vector<double>& dn = s.downMA;
        const std::vector<double>& up = s.upMA;
        const auto above = [&](int x) { return dn[size_t(x)] > up[size_t(x)]; };
        const auto below = [&](int x) { return dn[size_t(x)] < up[size_t(x)]; };
        const auto entry = [&](int x) {
            return p.inverted ? below(x) && !below(x - 1) : above(x) && !above(x - 1);
        };
        const auto exit = [&](int x) {
            return p.inverted ? !below(x) && below(x - 1) : !above(x) && above(x - 1);
        };
        walkLongPositions(mf, walkDays(spanDays(mf.MASelvanTimeSpan) + 1, lastDay(mf.PeriodenCounter)), {},
                          entry, exit);
    });
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry selvanRow{
    "SelvanMainControl",
    "Selvan family",
    "families/momentum",
    &families::SelvanChartIndicator,
    &mainframe::MainframeVariables::SelvanChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::selvanTradingSystems>,
    &mainframe::MainframeVariables::SelvanSTSOnOff};

} // namespace families
