/*
 * Computes the typical price (high + low + close) / 3 over a day range. From it come the high's
 * and low's percent distances, the standard deviations SH and SL of those distances, and three
 * upper and three lower bands at factor multiples of SH and SL. typicalPriceCalculation then draws
 * the chosen level lines, distance bars, typical price line and bands, and can show SH and SL in
 * two value labels. Three callers feed it argument sets: the chart part (its own buffer), the
 * draw-typical-price part (mf.TypicalPriceK) and the system. The system then buys when both the
 * typical price and a weighted average of the closes rise, and sells when the typical price stops
 * rising. The buffers and the series without caller-supplied storage live in the analysis object's
 * workspace.
 */
#include "analysis/families/trend/typical_price.h"
#include "analysis/chart/series_painter.h"
#include "analysis/evaluation/day_value.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/written_days.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;
using evaluation::valueOnDay;
using evaluation::writeSignal;

// Loop bounds of an argument range, kept inside the series.
int firstOf(double from) {
    // Rounds up and clamps to 0..kSeriesSize, with NaN as 0: 2.3 gives 3, -5 gives 0.
    const double d = std::clamp(std::ceil(from), 0.0, double(kSeriesSize));
    return std::isnan(d) ? 0 : static_cast<int>(d);
}

// The system is listed but not dispatched; it runs through the table, not the family's systems
// slot.
constexpr TypicalPriceTradingSystem kTypicalPriceSystems[] = {
    // SystemName, procedure, fixed parameters, dispatched: the family's systems slot is empty.
    {"TypicalPriceSTS", &TypicalPriceSTS, {.FirstDay = 150, .WmaTimeSpan = 3}, false},
};

// Holds the screen, the series it is scaled on, the last scaled day and the top and low free
// space.
struct Drawing {
    PictureBox* screen;
    std::span<const double> scale;
    double scaleTo;
    double top, low;
};

// Every drawing is scaled from day 1 to scaleTo, with a width from the period count and the
// right-edge free space.
PaintMultiLineArgs baseArgs(QuintaroAnalysis& mf, const Drawing& d) {
    PaintMultiLineArgs a;
    a.RefScreen = d.screen;
    a.RefScaleWidth = ChartScaling::scaleWidth(mf.PeriodenCounter, mf.RightEdgeFreeSpace);
    a.RefScaleArray = d.scale;
    a.RefTopEdgeFreeSpace = d.top;
    a.RefLowEdgeFreeSpace = d.low;
    a.RefScaleFrom = 1;
    a.RefScaleTo = d.scaleTo;
    return a;
}

// The same level is given as both series, so one value is drawn across days 1..n.
void levelLine(QuintaroAnalysis& mf, const Drawing& d, double level, int n, int colour) {
    PaintMultiLineArgs a = baseArgs(mf, d);
    a.RefDrawFrom = 1;
    a.RefDrawTo = n;
    a.RefFirstSeries = level;
    a.RefSecondSeries = level;
    a.RefColorNumber = colour;
    a.RefLevelLineOnOff = -1;
    PaintMultiLine(mf, a);
}

// Bars start at day 3, because days 1 and 2 of upPercent hold the ±M scale markers.
void bars(QuintaroAnalysis& mf, const Drawing& d, std::span<const double> zeros,
          std::span<const double> values, double last, int colour) {
    PaintMultiLineArgs a = baseArgs(mf, d);
    a.RefDrawFrom = 3;
    a.RefDrawTo = last;
    a.RefFirstSeries = zeros;
    a.RefSecondSeries = values;
    a.RefColorNumber = colour;
    PaintMultiLine(mf, a);
}

// With both offsets -1, each segment runs from day x - 1 to day x; the first drawn segment starts
// at day 1. Every line is colour 14.
void polyline(QuintaroAnalysis& mf, const Drawing& d, std::span<const double> values, int n) {
    PaintMultiLineArgs a = baseArgs(mf, d);
    a.RefDrawFrom = 2;
    a.RefDrawTo = n;
    a.RefFirstSeries = values;
    a.RefSecondSeries = values;
    a.RefColorNumber = 14;
    a.RefFirstOffset = -1;
    a.RefFirstXOffset = -1;
    PaintMultiLine(mf, a);
}

// The typical prices of the chart part and of the system, and the system's weighted average, each
// all zero before its calculation.
struct TypicalPriceBuffers {
    // Each vector is sized for the whole series up front, so later days can be indexed without
    // growing it.
    std::vector<double> chart = std::vector<double>(kSeriesSize);
    std::vector<double> system = std::vector<double>(kSeriesSize);
    std::vector<double> systemAverage = std::vector<double>(kSeriesSize);
    WrittenDays chartWritten, systemWritten;
};
TypicalPriceBuffers& typicalPriceBuffers(QuintaroAnalysis& mf) {
    return mf.workspace().part<TypicalPriceBuffers>();
}

} // namespace

// Every series is sized to kSeriesSize; zeros stays all zero and serves as the bars' baseline.
TypicalPriceSeries::TypicalPriceSeries()
    : upPercent(kSeriesSize), downPercent(kSeriesSize),
      zeros(kSeriesSize), upperBand{std::vector<double>(kSeriesSize), std::vector<double>(kSeriesSize),
                                    std::vector<double>(kSeriesSize)},
      lowerBand{std::vector<double>(kSeriesSize), std::vector<double>(kSeriesSize),
                std::vector<double>(kSeriesSize)} {}

// Two decimals.
ValueText stdHighKToTPText(double SH) {
    return ValueText(u"STDHighKToTP  : ", LabelNumber(SH, 2));
}

ValueText stdLowKToTPText(double SL) {
    return ValueText(u"STDLowKToTP  : ", LabelNumber(SL, 2));
}

namespace {

// The calculation; without `allBands` only the bands drawn are made (the series are the analysis
// object's own, and nothing but the drawing reads their bands).
void typicalPriceCalculation(QuintaroAnalysis& mf, const TypicalPriceArgs& a, TypicalPriceSeries& s,
                             bool allBands) {
    // With OnOff 0 there are no messages and the series are left as they were.
    if (a.OnOff == 0) return;
    mf.Message(keptText(mf, a.NameText, u" calculation ..."));
    const int n = lastDay(mf.PeriodenCounter);
    const int first = firstOf(a.FirstDay);
    // Days beyond any series are not computed.
    const int last =
        std::min({lastDay(a.LastDay), kSeriesSize - 1, static_cast<int>(a.TypicalPrice.size()) - 1,
                  static_cast<int>(std::min({a.High.size(), a.Low.size(), a.Close.size()})) - 1});

    // Every series starts at 0 over the days this call reads, as a fresh one would; a band is written
    // on every day from 1 to n, so only its other days are.
    const auto used = static_cast<std::ptrdiff_t>(std::max(n, last) + 1);
    // The distances are cleared over 0..max(n, last), so days the loop skips, such as those with a
    // typical price of 0, stay 0.
    for (std::vector<double>* v : {&s.upPercent, &s.downPercent})
        std::fill(v->begin(), v->begin() + used, 0.0);
    std::array<bool, 3> upperMade{}, lowerMade{};
    // Bands that are not made keep their old values and are neither written nor drawn.
    for (size_t k = 0; k < 3; ++k) {
        upperMade[k] = allBands || a.DrawUpperBandOnOff[k] == 1;
        lowerMade[k] = allBands || a.DrawLowerBandOnOff[k] == 1;
        for (std::vector<double>* v :
             {upperMade[k] ? &s.upperBand[k] : nullptr, lowerMade[k] ? &s.lowerBand[k] : nullptr}) {
            if (!v) continue;
            (*v)[0] = 0;
            // Days 1..n are overwritten below, so only day 0 and the days past n up to used are
            // cleared. With n 100 and last 120, those are days 101..120.
            std::fill(v->begin() + std::ptrdiff_t(n) + 1, v->begin() + std::max(used, std::ptrdiff_t(n) + 1),
                      0.0);
        }
    }
    s.SH = 0;
    s.SL = 0;

    // H 12, L 9 and C 12 give 11.
    for (int x = first; x <= last; ++x)
        a.TypicalPrice[static_cast<size_t>(x)] = (a.High[x] + a.Low[x] + a.Close[x]) / 3;
    for (int x = first; x <= last; ++x) {
        const double tp = a.TypicalPrice[static_cast<size_t>(x)];
        // A zero typical price would divide by zero, so that day's distances stay 0.
        if (tp == 0) continue;
        // With H 12 and tp 11, the distance is 1 / 0.11, about 9.09 percent.
        s.upPercent[static_cast<size_t>(x)] = (a.High[x] - tp) / (tp / 100);
        s.downPercent[static_cast<size_t>(x)] = (a.Low[x] - tp) / (tp / 100);
    }
    // Both deviations are taken before days 1 and 2 are overwritten with the markers.
    mf.StandartDeviation(3, n, s.upPercent, s.zeros, s.SH, 1);
    mf.StandartDeviation(3, n, s.downPercent, s.zeros, s.SL, 1);

    const std::span<const double> tp = a.TypicalPrice;
    for (size_t k = 0; k < 3; ++k) {
        if (upperMade[k])
            for (int x = 1; x <= n; ++x) {
                const double t = valueOnDay(tp, x);
                // With t 100, SH 1.5 and factor 2, the upper band is 103.
                s.upperBand[k][static_cast<size_t>(x)] = t + s.SH * a.UpperFactor[k] * t / 100;
            }
        if (lowerMade[k])
            for (int x = 1; x <= n; ++x) {
                const double t = valueOnDay(tp, x);
                s.lowerBand[k][static_cast<size_t>(x)] = t - s.SL * a.LowerFactor[k] * t / 100;
            }
    }

    // Days 1 and 2 of the high's distance pin the indicator screen's scale to -M..M.
    double highest = 0, lowest = 0, index = 0;
    // The highest high distance and the lowest low distance; their larger magnitude is M.
    mf.HighestLowestValueSearch(highest, index, 1, n, s.upPercent, -1);
    mf.HighestLowestValueSearch(lowest, index, 1, n, s.downPercent, 0);
    s.M = std::max(std::abs(highest), std::abs(lowest));
    // With highest 4 and lowest -6, M is 6: day 1 becomes 6 and day 2 becomes -6.
    s.upPercent[1] = s.M;
    s.upPercent[2] = -s.M;

    const Drawing indicator{&mf.ScreenIndicator, s.upPercent, double(n), 0, 0};
    // The distance bars are scaled up to a.LastDay; the other indicator lines are scaled up to n.
    const Drawing distances{&mf.ScreenIndicator, s.upPercent, a.LastDay, 0, 0};
    // Prices are drawn in the closes' scale, with the window's free space.
    const Drawing prices{&mf.ScreenMain, mf.CloseK, double(n), mf.TOPedgeFREEspace, mf.LOWedgeFREEspace};
    for (size_t k = 0; k < 3; ++k)
        if (a.DrawUpperLevelOnOff[k] == 1) levelLine(mf, indicator, s.SH * a.UpperFactor[k], n, 12);
    for (size_t k = 0; k < 3; ++k)
        if (a.DrawLowerLevelOnOff[k] == 1) levelLine(mf, indicator, -s.SL * a.LowerFactor[k], n, 10);
    if (a.DrawUpDeltaOnOff == 1) bars(mf, distances, s.zeros, s.upPercent, a.LastDay, 10);
    if (a.DrawDownDeltaOnOff == 1) bars(mf, distances, s.zeros, s.downPercent, a.LastDay, 12);
    if (a.DrawTypicalPriceOnOff == 1) polyline(mf, prices, tp, n);
    for (size_t k = 0; k < 3; ++k)
        if (a.DrawUpperBandOnOff[k] == 1) polyline(mf, prices, s.upperBand[k], n);
    for (size_t k = 0; k < 3; ++k)
        if (a.DrawLowerBandOnOff[k] == 1) polyline(mf, prices, s.lowerBand[k], n);

    if (a.LabelOnOff == 1) {
        mf.showValueLabel(ValueLabel::IndicatorValue1, stdHighKToTPText(s.SH));
        mf.showValueLabel(ValueLabel::IndicatorValue2, stdLowKToTPText(s.SL));
    }
    mf.Message(keptText(mf, a.NameText, u" calculation, completed"));
}

} // namespace

// All six bands are made into the caller's series.
void TypicalPriceCalculation(QuintaroAnalysis& mf, const TypicalPriceArgs& a, TypicalPriceSeries& s) {
    typicalPriceCalculation(mf, a, s, true);
}

// Only the drawn bands are made, into the workspace's series.
void TypicalPriceCalculation(QuintaroAnalysis& mf, const TypicalPriceArgs& a) {
    typicalPriceCalculation(mf, a, mf.workspace().part<TypicalPriceSeries>(), false);
}

// Covers days 1 to the period count and writes the typical price into out; factors and switches
// come from the analysis object.
TypicalPriceArgs typicalPriceChartArgs(const QuintaroAnalysis& mf, std::span<double> out) {
    TypicalPriceArgs a;
    a.OnOff = mf.TypicalPriceChartIndicatorOnOff;
    a.NameText = QStringLiteral("Typical Price Indicator");
    a.FirstDay = 1;
    a.LastDay = mf.PeriodenCounter;
    a.High = mf.HighK;
    a.Low = mf.LowK;
    a.Close = mf.CloseK;
    a.UpperFactor = {mf.STDHighKToTP1Value, mf.STDHighKToTP2Value, mf.STDHighKToTP3Value};
    a.LowerFactor = {mf.STDLowKToTP1Value, mf.STDLowKToTP2Value, mf.STDLowKToTP3Value};
    a.TypicalPrice = out;
    a.DrawTypicalPriceOnOff = mf.DrawTypicalPriceChartIndicatorOnOff;
    a.DrawUpDeltaOnOff = mf.DrawTPUpDeltaOnOff;
    a.DrawDownDeltaOnOff = mf.DrawTPDwDeltaOnOff;
    a.DrawUpperLevelOnOff = {mf.DrawSTDHighKToTP1OnOff, mf.DrawSTDHighKToTP2OnOff, mf.DrawSTDHighKToTP3OnOff};
    a.DrawLowerLevelOnOff = {mf.DrawSTDLowKToTP1OnOff, mf.DrawSTDLowKToTP2OnOff, mf.DrawSTDLowKToTP3OnOff};
    a.DrawUpperBandOnOff = {mf.DrawUpperPriceChannel1OnOff, mf.DrawUpperPriceChannel2OnOff,
                            mf.DrawUpperPriceChannel3OnOff};
    a.DrawLowerBandOnOff = {mf.DrawLowerPriceChannel1OnOff, mf.DrawLowerPriceChannel2OnOff,
                            mf.DrawLowerPriceChannel3OnOff};
    a.LabelOnOff = 1;
    return a;
}

// Only the switch, the name, the range and the price series are set; everything else keeps
// TypicalPriceArgs' own values.
TypicalPriceArgs drawTypicalPriceArgs(QuintaroAnalysis& mf) {
    TypicalPriceArgs a;
    a.OnOff = mf.DrawTypicalPriceLineOnOff;
    a.NameText = QStringLiteral("Draw Typical Price");
    a.FirstDay = 1;
    a.LastDay = mf.PeriodenCounter;
    a.High = mf.HighK;
    a.Low = mf.LowK;
    a.Close = mf.CloseK;
    a.TypicalPrice = mf.TypicalPriceK;
    return a;
}

// A switched-off part returns before its buffer is cleared.
void TypicalPriceChartIndicatorMainControl(QuintaroAnalysis& mf) {
    // The chart part's typical price is its own, read by nothing after the call.
    if (mf.TypicalPriceChartIndicatorOnOff == 0) return; // the calculation would do nothing
    TypicalPriceBuffers& b = typicalPriceBuffers(mf);
    b.chartWritten.zero(b.chart, mf.PeriodenCounter);
    TypicalPriceCalculation(mf, typicalPriceChartArgs(mf, b.chart));
}

void DrawTypicalPriceCalculation(QuintaroAnalysis& mf) {
    TypicalPriceCalculation(mf, drawTypicalPriceArgs(mf));
}

const std::span<const TypicalPriceTradingSystem> typicalPriceTradingSystems = kTypicalPriceSystems;

// The typical price and the average go into the workspace buffers, cleared first. They are
// computed from day 1, whatever FirstDay is.
void TypicalPriceSTS(QuintaroAnalysis& mf, const QString& SystemName, const TypicalPriceSystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        TypicalPriceBuffers& b = typicalPriceBuffers(mf);
        std::vector<double>& tp = b.system;
        std::vector<double>& wma = b.systemAverage;
        b.systemWritten.zero({&tp, &wma}, mf.PeriodenCounter);
        // The chart's ranges and prices are reused with fixed factors 1, 2 and 3. Only the typical
        // price line is drawn, and no label is shown.
        TypicalPriceArgs a = typicalPriceChartArgs(mf, tp);
        a.OnOff = 1;
        a.NameText = QStringLiteral("Typical Price STS");
        a.UpperFactor = {1, 2, 3};
        a.LowerFactor = {1, 2, 3};
        a.DrawTypicalPriceOnOff = 1;
        a.DrawUpDeltaOnOff = 0;
        a.DrawDownDeltaOnOff = 0;
        a.DrawUpperLevelOnOff = {};
        a.DrawLowerLevelOnOff = {};
        a.DrawUpperBandOnOff = {};
        a.DrawLowerBandOnOff = {};
        a.LabelOnOff = 0;
        TypicalPriceCalculation(mf, a);
        // The weighted average of the closes over WmaTimeSpan is not drawn.
        mf.MovingAverageWeightedCalculation(p.WmaTimeSpan, wma, mf.CloseK, 0, mf.ScreenMain);
        const int n = lastDay(mf.PeriodenCounter);
        int16_t flag = 0;
        // The loop starts at day 1 at the earliest, so x - 1 never falls below 0; FirstDay 150
        // starts at day 150.
        for (int x = std::max(firstOf(p.FirstDay), 1); x <= n; ++x) {
            // Buys when both the typical price and the average rise from the previous day.
            if (flag == 0 && tp[x] > tp[x - 1] && wma[x] > wma[x - 1]) {
                writeSignal(mf, kOpenLongBuySignal, x);
                flag = -1;
            }
            // Sells on the first day the typical price does not rise. This cannot happen on a buy
            // day, because a buy needs a rise.
            if (flag == -1 && tp[x] <= tp[x - 1]) {
                writeSignal(mf, kCloseLongSellSignal, x);
                flag = 0;
            }
        }
    });
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry typicalPriceRow{
    "TypicalPriceMainControl",
    "typical price indicator family",
    "families/trend",
    &families::TypicalPriceChartIndicatorMainControl,
    &mainframe::MainframeVariables::TypicalPriceChartIndicatorOnOff,
    nullptr,
    nullptr};

} // namespace families
