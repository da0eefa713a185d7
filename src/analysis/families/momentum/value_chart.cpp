/*
 * Turns each day's open, high, low and close into value-chart units. Each price becomes its
 * distance from the 5-day average of the median price, divided by a fifth of the 5-day average day
 * range; the standard deviations of the value highs and lows then set the level lines. The chart
 * part and every system write into the same workspace buffers through ValueChartBuffers::series(),
 * so a system run overwrites what the chart part left there. The systems run the calculation, then
 * walk long positions over crossings of -DevLow and 0. The family row registers only the chart
 * part.
 */
#include "analysis/families/momentum/value_chart.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include <utility>
#include <vector>

namespace families {

namespace {

// Working series of one calculation (median, its average, range, unit) plus the four value
// outputs, each kSeriesSize days; series() hands out spans over the outputs.
struct ValueChartBuffers {
    std::vector<double> median = std::vector<double>(kSeriesSize);
    std::vector<double> m5 = std::vector<double>(kSeriesSize);
    std::vector<double> range = std::vector<double>(kSeriesSize);
    std::vector<double> vu = std::vector<double>(kSeriesSize);
    std::vector<double> open = std::vector<double>(kSeriesSize);
    std::vector<double> high = std::vector<double>(kSeriesSize);
    std::vector<double> low = std::vector<double>(kSeriesSize);
    std::vector<double> close = std::vector<double>(kSeriesSize);
    ValueChartSeries series() { return {open, high, low, close}; }
};
// Returns the one set of buffers kept in the analysis workspace, shared by the chart part and all
// four systems.
ValueChartBuffers& valueChartBuffers(QuintaroAnalysis& mf) {
    return mf.workspace().part<ValueChartBuffers>();
}

// Each row selects which value series the system reads (low or close) and which crossing direction
// enters.
constexpr ValueChartTradingSystem kValueChartSystems[] = {
    {"ValueChartLong1System", &ValueChartSystem, {}, false},
    {"ValueChartLong1InvertedSystem", &ValueChartSystem, {.inverted = true}, false},
    {"ValueChartLong2System", &ValueChartSystem, {.onClose = true}, false},
    {"ValueChartLong2InvertedSystem", &ValueChartSystem, {.onClose = true, .inverted = true}, false},
};

} // namespace

// The deviations are only needed for drawing here, so they are discarded; drawing is always
// requested.
void ValueChartChartIndicator(QuintaroAnalysis& mf) {
    double devHigh = 0, devLow = 0;
    ValueChartCalculation(mf, mf.ValueChartChartIndicatorOnOff, valueChartBuffers(mf).series(), devHigh,
                          devLow, 1, mf.ValueChartDisplayScreen);
}

void ValueChartCalculation(QuintaroAnalysis& mf, int16_t OnOff, const ValueChartSeries& v, double& DevHigh,
                           double& DevLow, int16_t DrawOnOff, const QString& /*DisplayScreen*/) {
    if (OnOff == 0) return;
    mf.Message("Value Chart calculation, initalisation ...");
    // Capped by the size of the value close series, so no write below runs past the output spans.
    const int n = std::min(lastDay(mf.PeriodenCounter), static_cast<int>(v.VClose.size()) - 1);
    ValueChartBuffers& b = valueChartBuffers(mf);
    // Every day from 5 on (from 1 on for the median and the range) is written below: only the days
    // before are emptied.
    for (std::span<double> s : {v.VOpen, v.VHigh, v.VLow, v.VClose})
        clearDays(s, std::min(n, 4));
    clearDays(b.median, std::min(n, 0));
    clearDays(b.range, std::min(n, 0));
    mf.Message("Value Chart calculation, Step 1: Median price calculation ...");
    for (int x = 1; x <= n; ++x)
        b.median[size_t(x)] = (mf.HighK[size_t(x)] + mf.LowK[size_t(x)]) / 2;
    mf.Message("Value Chart calculation, Step 2: SMA on median price calculation ...");
    mf.MovingAverageSimpleDays(5, mf.PeriodenCounter, b.m5, b.median, 1);
    mf.Message("Value Chart calculation, Step 3: Day range calculation ...");
    for (int x = 1; x <= n; ++x)
        b.range[size_t(x)] = mf.HighK[size_t(x)] - mf.LowK[size_t(x)];
    mf.Message("Value Chart calculation, Step 4: SMA on day range ...");
    mf.MovingAverageSimpleDays(5, mf.PeriodenCounter, b.vu, b.range, 1);
    mf.Message("Value Chart calculation, Step 5: Dynamic volatility unit calculation ...");
    // The unit is a fifth of the 5-day average range: an average range of 2.5 gives a unit of 0.5,
    // so a close 1.0 above the median average becomes a value close of 2.
    for (int x = 5; x <= n; ++x)
        b.vu[size_t(x)] = b.vu[size_t(x)] * 0.2;
    mf.Message("Value Chart calculation, Step 6: Value chart OHLC calculation ...");
    for (int x = 5; x <= n; ++x) {
        const auto i = size_t(x);
        const double m = b.m5[i], u = b.vu[i];
        // Five days without range give no unit: the plain distances stand.
        if (u != 0) {
            v.VOpen[i] = (mf.OpenK[i] - m) / u;
            v.VHigh[i] = (mf.HighK[i] - m) / u;
            v.VLow[i] = (mf.LowK[i] - m) / u;
            v.VClose[i] = (mf.CloseK[i] - m) / u;
        } else {
            v.VOpen[i] = mf.OpenK[i] - m;
            v.VHigh[i] = mf.HighK[i] - m;
            v.VLow[i] = mf.LowK[i] - m;
            v.VClose[i] = mf.CloseK[i] - m;
        }
    }
    mf.Message("Value Chart calculation, Step 7: Standart deviations calculation ...");
    // One number each, from the value highs and the value lows; DevLow also sets the systems'
    // entry level.
    mf.StandartDeviation(5, mf.PeriodenCounter, v.VHigh, zeroSeries(), DevHigh, 1);
    mf.StandartDeviation(5, mf.PeriodenCounter, v.VLow, zeroSeries(), DevLow, 1);
    mf.Message("Value Chart calculation, Step 7: Draw value chart calculation ...");
    // Only exactly 1 draws; the systems also pass 1, so each system run redraws the chart lines.
    if (DrawOnOff == 1) {
        // Every drawing goes to ScreenIndicator, whichever screen the setting names.
        PictureBox& screen = mf.ScreenIndicator;
        const double pc = mf.PeriodenCounter;
        if (mf.PaintHighLowLines == 1)
            paintComparedBars(mf, screen, {v.VClose, 5, pc}, v.VHigh, v.VLow, v.VOpen, v.VClose, 5, pc);
        // Lines are scaled on the value close from day 1; with DevLow 1.5 the lower lines sit at
        // -1.5, -3 and -4.5.
        const LineScale scale{v.VClose, 1, pc};
        const std::pair<double, int> levels[] = {
            {0, 8},       {-DevLow, 2},      {-2 * DevLow, 10}, {-3 * DevLow, 13},
            {DevHigh, 4}, {2 * DevHigh, 12}, {3 * DevHigh, 13}};
        for (const auto& [level, color] : levels)
            paintLevelLine(mf, screen, scale, level, color);
    }
    mf.Message("Value Chart calculation, completed");
}

const std::span<const ValueChartTradingSystem> valueChartTradingSystems = kValueChartSystems;

// Recomputes the value chart into the shared buffers, then trades long from day 5, the first day
// the value series hold values.
void ValueChartSystem(QuintaroAnalysis& mf, const QString& SystemName, const ValueChartSystemParameters& p) {
    evaluation::runTradingSystemVariant(mf, SystemName, [&] {
        ValueChartBuffers& b = valueChartBuffers(mf);
        double devHigh = 0, devLow = 0;
        ValueChartCalculation(mf, 1, b.series(), devHigh, devLow, 1, mf.ValueChartDisplayScreen);
        const std::vector<double>& s = p.onClose ? b.close : b.low;
        const double level = -devLow;
        // a(x - 1) <= l and a(x) > l: crossing above; >= and < : below.
        const auto above = [&](int x, double l) { return s[size_t(x - 1)] <= l && s[size_t(x)] > l; };
        const auto below = [&](int x, double l) { return s[size_t(x - 1)] >= l && s[size_t(x)] < l; };
        const auto entry = [&](int x) { return p.inverted ? below(x, level) : above(x, level); };
        const auto exit = [&](int x) {
            const bool first = p.inverted ? below(x, 0) : above(x, 0);
            if (!p.onClose) return first;
            // With the close as the series, a position also exits when the close crosses back
            // through the entry level the other way.
            return first || (p.inverted ? above(x, level) : below(x, level));
        };
        // Close-based rows carry only stopLossBelow(-5); low-based rows carry a ±2 pair, and the
        // inverted row lists the stop loss first.
        LongStops stops{};
        if (p.onClose)
            stops[0] = stopLossBelow(-5);
        else if (p.inverted)
            stops = {stopLossBelow(-2), profitStopAbove(2)};
        else
            stops = {profitStopAbove(2), stopLossBelow(-2)};
        walkLongPositions(mf, walkDays(5, lastDay(mf.PeriodenCounter)), stops, entry, exit);
    });
}

} // namespace families

namespace families {

// Switches of the family's settings besides the row's own two. Its systems switch, which nothing reads: the
// run trades none of its systems.
constexpr mainframe::FurtherSwitch valueChartFurtherSwitches[] = {
    {&mainframe::MainframeVariables::VCStaticTradingSystemOnOff, mainframe::SwitchPart::Systems},
};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry valueChartRow{
    "ValueChartMainControl",
    "value chart family",
    "families/momentum",
    &families::ValueChartChartIndicator,
    &mainframe::MainframeVariables::ValueChartChartIndicatorOnOff,
    nullptr,
    nullptr,
    valueChartFurtherSwitches};

} // namespace families
