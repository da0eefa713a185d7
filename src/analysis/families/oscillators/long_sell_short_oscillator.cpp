#include "analysis/families/oscillators/long_sell_short_oscillator.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/oscillators/oscillator_drawing.h"
#include "analysis/run/quintaro_analysis.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;
using LSSORules = LSSOSystemParameters::Rules;

// What a made oscillator and its average depend on besides the prices.
struct LssoKey {
    int16_t smooth = 0;
    double averageSpan = 0;
    bool operator==(const LssoKey&) const = default;
};

struct LssoSeries {
    std::vector<double> chartLsso = std::vector<double>(kSeriesSize);
    std::vector<double> chartAverage = std::vector<double>(kSeriesSize);
    std::vector<double> systemLsso = std::vector<double>(kSeriesSize);
    std::vector<double> systemAverage = std::vector<double>(kSeriesSize);
    // The oscillators the systems take instead of computing their own: the chart's, where its
    // smoothing and average are theirs, and the first system's for the others.
    PassShared<LssoKey> chartShared, systemShared;
};
LssoSeries& lssoSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<LssoSeries>();
}

// The first day the systems walk, and their fixed smoothing.
constexpr int kSystemFirstDay = 26;
constexpr double kSystemAverageSpan = 14;

// The one procedure of the table's rows: each row's parameters make its system.
void lssoSystem(QuintaroAnalysis& mf, const QString& SystemName, const LSSOSystemParameters& p);

constexpr LSSOTradingSystem kLSSOSystems[] = {
    {"LSSOSTSLong2", &lssoSystem, {LSSORules::LevelMarks, 50, 90, {}}, true},
    {"LSSOSTSLong2BB50SS90SS50PSp5SLm1p5Inverted",
     &lssoSystem,
     {LSSORules::LevelInverted, 50, 90, {profitStopAbove(5), stopLossBelow(-1.5)}},
     true},
    {"LSSOSTSLong2Level30", &lssoSystem, {LSSORules::LevelMarks, 30, 70, {}}, false},
    {"LSSOSTSLong2Level30Inverted",
     &lssoSystem,
     {LSSORules::LevelInverted, 30, 70, {profitStopAbove(3), stopLossBelow(-3)}},
     false},
    {"LSSOSTSLong2Level70", &lssoSystem, {LSSORules::LevelMarks, 70, 90, {}}, false},
    {"LSSOSTSLong2Level70Inverted",
     &lssoSystem,
     {LSSORules::LevelInverted, 70, 90, {profitStopAbove(3), stopLossBelow(-2)}},
     false},
    {"LSSOSTSLongMAWCross", &lssoSystem, {LSSORules::AverageMarks, 0, 0, {}}, false},
    {"LSSOSTSLongMAWCrossInverted", &lssoSystem, {LSSORules::AverageInvertedMarks, 0, 0, {}}, false},
};

// The oscillator of days 5..last: each day's highest high and lowest low of its five days chosen
// without jumps (the comparisons are coin tosses on prices that move at random).
void lssoDays(const double* open, const double* high, const double* low, const double* close, double* LSSO,
              int last) {
    for (int t = 5; t <= last; ++t) {
        double highest = -999999999;
        double lowest = 999999999;
        for (int k = 0; k <= 4; ++k) {
            highest = high[t - k] > highest ? high[t - k] : highest;
            lowest = low[t - k] < lowest ? low[t - k] : lowest;
        }
        const double up = highest - open[t - 4];
        const double down = close[t] - lowest;
        double range = highest - lowest;
        if (range == 0) range = 0.5;
        double value = (up + down) / (2 * range) * 100;
        if (value > 100) value = 100;
        if (value < 0) value = 0;
        LSSO[t] = value;
    }
}

// Whether an average over `span` is formed on every loaded day (a span below one day, or more days
// loaded than the series hold, leaves it unformed and reported).
bool averageFormedOnEveryDay(QuintaroAnalysis& mf, double span) {
    return spanDays(span) >= 1 && mf.PeriodenCounter >= 0 && mf.PeriodenCounter <= kSeriesSize - 1;
}

// The calculation. With `made`, the oscillator and its average are those made earlier in the pass
// over the same days with the same smoothing and average (formed on every day): LSSO and LSSOMAW
// already hold them, and only the texts of their steps are shown.
bool lssoCalculation(QuintaroAnalysis& mf, int16_t OnOff, int16_t DrawOnOff, double MiddleLevel,
                     double OverSoldLevel, double OverBoughtLevel, int16_t SmoothOnOff, double MAWTimeSpan,
                     std::span<double> LSSO, std::span<double> LSSOMAW, bool made = false) {
    if (OnOff == 0) return false;
    mf.Message(QStringLiteral("Long Sell Short Oscilator initalised ..."));
    mf.Message(QStringLiteral("Long Sell Short Oscilator Step 1: LSSO calculation ..."));
    const int n = lastDay(mf.PeriodenCounter);
    const int last = std::min<int>(n, static_cast<int>(LSSO.size()) - 1);
    if (made) {
        mf.Message(QStringLiteral("Long Sell Short Oscilator Step 2: Special smooth calculation ..."));
        if (SmoothOnOff != 0) mf.SmoothFunctionTexts();
        mf.Message(QStringLiteral("Long Sell Short Oscilator Step 3: MAW on LSSO calculation ..."));
        mf.MovingAverageWeightedTexts();
    } else {
        lssoDays(mf.OpenK.data(), mf.HighK.data(), mf.LowK.data(), mf.CloseK.data(), LSSO.data(), last);
        mf.Message(QStringLiteral("Long Sell Short Oscilator Step 2: Special smooth calculation ..."));
        mf.SmoothFunctionCalculation(5, n, LSSO, LSSO, SmoothOnOff);
        mf.Message(QStringLiteral("Long Sell Short Oscilator Step 3: MAW on LSSO calculation ..."));
        // A span below one day leaves the average unformed: the averaging reports it, the rest goes on.
        mf.MovingAverageWeightedCalculation(MAWTimeSpan, LSSOMAW, LSSO, 0, mf.ScreenIndicator);
    }
    const bool averageFormed = spanDays(MAWTimeSpan) >= 1;
    if (DrawOnOff == 1) {
        mf.Message(QStringLiteral("Long Sell Short Oscilator Step 4: LSSO draw calculation ..."));
        if (LSSO.size() > 2) {
            LSSO[1] = 0;
            LSSO[2] = 100;
        }
        const oscillators::OscillatorScale levels{&mf.ScreenIndicator, LSSO, 1, double(n)};
        oscillators::paintLevelLine(mf, levels, 1, n, MiddleLevel, 15);
        oscillators::paintLevelLine(mf, levels, 1, n, OverSoldLevel, 10);
        oscillators::paintLevelLine(mf, levels, 1, n, OverBoughtLevel, 12);
        const oscillators::OscillatorScale lines{&mf.ScreenIndicator, LSSO, 5, double(n)};
        if (averageFormed) oscillators::paintSeriesLine(mf, lines, MAWTimeSpan + 1, n, LSSOMAW, 14);
        oscillators::paintSeriesLine(mf, lines, 5, n, LSSO, 15);
    }
    mf.Message(QStringLiteral("Long Sell Short Oscilator calculation, completed"));
    return true;
}

void lssoSystem(QuintaroAnalysis& mf, const QString& SystemName, const LSSOSystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        LssoSeries& s = lssoSeries(mf);
        const int n = lastDay(mf.PeriodenCounter);
        // An oscillator of this pass with the systems' smoothing and average is taken as it stands:
        // the chart's from the first day the systems read on (before it the chart holds its scale
        // marks), or the one the system before made.
        const LssoKey key{1, kSystemAverageSpan};
        const bool fromChart = s.chartShared.holds(mf, key);
        const bool fromSystem = !fromChart && s.systemShared.holds(mf, key);
        if (!fromChart && !fromSystem) {
            s.systemShared.forget();
            oscillators::clearDays(s.systemLsso, n);
            oscillators::clearDays(s.systemAverage, n);
        }
        std::vector<double>& lsso = fromChart ? s.chartLsso : s.systemLsso;
        std::vector<double>& average = fromChart ? s.chartAverage : s.systemAverage;
        if (!lssoCalculation(mf, 1, 0, 50, mf.LSSOverSoldLevel, mf.LSSOverBoughtLevel, key.smooth,
                             key.averageSpan, lsso, average, fromChart || fromSystem))
            return;
        if (!fromChart && !fromSystem && averageFormedOnEveryDay(mf, key.averageSpan))
            s.systemShared.made(mf, key);
        const std::vector<double>& l = lsso;
        const std::vector<double>& m = average;
        const auto above = [&](double x, int t) { return l[t] > x && l[t - 1] <= x; };
        const auto below = [&](double x, int t) { return l[t] < x && l[t - 1] >= x; };
        const auto aboveAverage = [&](int t) { return l[t] > m[t] && l[t - 1] <= m[t - 1]; };
        const auto belowAverage = [&](int t) { return l[t] < m[t] && l[t - 1] >= m[t - 1]; };
        const WalkDays days = walkDays(kSystemFirstDay, n);
        const double a = p.entryLevel;
        const double b = p.exitLevel;
        switch (p.rules) {
        case LSSORules::LevelMarks:
            walkLongMarks(
                mf, days, [&](int t) { return above(a, t); },
                [&](int t) { return above(b, t) || below(a, t); });
            break;
        case LSSORules::LevelInverted:
            walkLongPositions(
                mf, days, p.stops, [&](int t) { return below(a, t); },
                [&](int t) { return below(b, t) || above(a, t); });
            break;
        case LSSORules::AverageMarks:
            walkLongMarks(mf, days, aboveAverage, [&](int t) { return belowAverage(t) || below(50, t); });
            break;
        case LSSORules::AverageInvertedMarks:
            walkLongMarks(mf, days, belowAverage, [&](int t) { return aboveAverage(t) || below(50, t); });
            break;
        }
    });
}

} // namespace

void LongSellShortOscilatorChartIndicator(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.LongSellShortOscilatorOnOff == 0) return;
    LssoSeries& s = lssoSeries(mf);
    const int n = lastDay(mf.PeriodenCounter);
    oscillators::clearDays(s.chartLsso, n);
    oscillators::clearDays(s.chartAverage, n);
    s.chartShared.forget();
    if (lssoCalculation(mf, mf.LongSellShortOscilatorOnOff, 1, mf.LSSMiddleLevel, mf.LSSOverSoldLevel,
                        mf.LSSOverBoughtLevel, mf.SpecialSmoothCalculationOnOff, mf.LSSOMAWTimeSpan,
                        s.chartLsso, s.chartAverage) &&
        averageFormedOnEveryDay(mf, mf.LSSOMAWTimeSpan))
        s.chartShared.made(mf, {mf.SpecialSmoothCalculationOnOff, mf.LSSOMAWTimeSpan});
}

void LongSellShortOscilatorCalculation(QuintaroAnalysis& mf, int16_t OnOff, int16_t DrawOnOff,
                                       double MiddleLevel, double OverSoldLevel, double OverBoughtLevel,
                                       int16_t SmoothOnOff, double MAWTimeSpan, std::span<double> LSSO,
                                       std::span<double> LSSOMAW) {
    // Series of the family written anew are no longer what the pass made.
    LssoSeries& s = lssoSeries(mf);
    if (LSSO.data() == s.chartLsso.data() || LSSOMAW.data() == s.chartAverage.data()) s.chartShared.forget();
    if (LSSO.data() == s.systemLsso.data() || LSSOMAW.data() == s.systemAverage.data())
        s.systemShared.forget();
    lssoCalculation(mf, OnOff, DrawOnOff, MiddleLevel, OverSoldLevel, OverBoughtLevel, SmoothOnOff,
                    MAWTimeSpan, LSSO, LSSOMAW);
}

const std::span<const LSSOTradingSystem> longSellShortOscillatorTradingSystems = kLSSOSystems;

} // namespace families

namespace families {

// Switches of the family's settings besides the row's own two. The special smoothing, which the chart step
// reads itself.
constexpr mainframe::FurtherSwitch longSellShortOscilatorFurtherSwitches[] = {
    {&mainframe::MainframeVariables::SpecialSmoothCalculationOnOff, mainframe::SwitchPart::Indicator},
};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry longSellShortOscilatorRow{
    "LongSellShortOscilatorMainControl",
    "long-sell-short oscillator family",
    "families/oscillators",
    &families::LongSellShortOscilatorChartIndicator,
    &mainframe::MainframeVariables::LongSellShortOscilatorOnOff,
    &evaluation::runDispatchedTable<families::longSellShortOscillatorTradingSystems>,
    &mainframe::MainframeVariables::LSSOStaticTradingSystemOnOff,
    longSellShortOscilatorFurtherSwitches};

} // namespace families
