/*
 * For each whole span from SpanFrom to SpanTo, runs the momentum oscillator over the closes and
 * counts per day how many of these oscillators rose from the day before. It then rescales the
 * counts so the highest becomes 100 and draws them with up to three level lines. Both system rows
 * reuse this calculation with spans 2 to 25: each clears breadth and filter, computes a weighted
 * moving average of the close as its filter, and walks long positions that enter when breadth
 * crosses above the row's level while the close is below the filter. The row at the end points the
 * table at runDispatchedTable.
 */
#include "analysis/families/oscillators/oscillator_by_momentum_slope_trend.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/oscillators/oscillator_by_momentum.h"
#include "analysis/families/oscillators/oscillator_drawing.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;

// oscillator is refilled for each span; smoothed receives the smoothed ratio, which nothing here
// reads; breadth and filter belong to the systems.
struct SlopeSeries {
    std::vector<double> oscillator = std::vector<double>(kSeriesSize);
    std::vector<double> smoothed = std::vector<double>(kSeriesSize);
    std::vector<double> breadth = std::vector<double>(kSeriesSize);
    std::vector<double> filter = std::vector<double>(kSeriesSize);
};
SlopeSeries& slopeSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<SlopeSeries>();
}

// The one procedure of the table's rows: each row's parameters make its system.
void slopeSystem(QuintaroAnalysis& mf, const QString& SystemName, const OBMSlopeTrendSystemParameters& p);

// Long2 is not drawn, filters over 30 days, starts on day 31 and exits only through its stops (its
// exit test is always false); Long1 is drawn with levels 80, 50 and 20, filters over 8 days and
// has no stop loss (0).
constexpr OBMSlopeTrendTradingSystem kOBMSlopeTrendSystems[] = {
    {"OBMSlopeTrendSTSLong2",
     &slopeSystem,
     {.drawn = false,
      .filterSpan = 30,
      .firstDay = 31,
      .entryLevel = 10,
      .exitAtEntryLevel = false,
      .stopLoss = -1},
     true},
    {"OBMSlopeTrendSTSLong1",
     &slopeSystem,
     {.drawn = true,
      .filterSpan = 8,
      .firstDay = 26,
      .entryLevel = 5,
      .exitAtEntryLevel = true,
      .stopLoss = 0},
     false},
};

// Example: 2 passes; 2.5, 0 and kSeriesSize fail.
bool slopeWholeSpan(double span) {
    return span >= 1 && span == std::floor(span) && span < kSeriesSize;
}

void slopeSystem(QuintaroAnalysis& mf, const QString& SystemName, const OBMSlopeTrendSystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        SlopeSeries& s = slopeSeries(mf);
        const int n = lastDay(mf.PeriodenCounter);
        clearDays(s.breadth, n);
        clearDays(s.filter, n);
        const int16_t draw = p.drawn ? 1 : 0;
        // Spans 2 to 25 give 24 oscillators, so a day counts at most 24 rises before rescaling.
        OBMSlopeTrendCalculation(mf, 1, QStringLiteral("ObM STS "), 2, 25, s.breadth, draw, p.drawn ? 80 : 0,
                                 draw, p.drawn ? 50 : 0, draw, p.drawn ? 20 : 0, draw);
        mf.MovingAverageWeightedCalculation(p.filterSpan, s.filter, mf.CloseK, 0, mf.ScreenMain);
        const std::vector<double>& c = s.breadth;
        const std::vector<double>& w = s.filter;
        const std::vector<double>& close = mf.CloseK;
        const double level = p.entryLevel;
        // The profit stop at 4 always applies; a stopLoss of 0 leaves the loss stop empty.
        const LongStops stops = {profitStopAbove(4),
                                 p.stopLoss != 0 ? stopLossBelow(p.stopLoss) : PercentStop{}};
        walkLongPositions(
            mf, walkDays(p.firstDay, n), stops,
            [&](int i) { return c[i] > level && c[i - 1] <= level && close[i] < w[i]; },
            [&](int i) { return p.exitAtEntryLevel && (c[i] <= level || (c[i] <= 99 && c[i - 1] > 99)); });
    });
}

} // namespace

void OBMSlopeTrendCalculation(QuintaroAnalysis& mf, int16_t OnOff, const QString& Name, double SpanFrom,
                              double SpanTo, std::span<double> C, int16_t DrawLevel1, double Level1,
                              int16_t DrawLevel2, double Level2, int16_t DrawLevel3, double Level3,
                              int16_t DrawBreadth) {
    if (OnOff == 0) return;
    mf.Message(keptText(mf, Name, u" calculation ..."));
    // SpanTo is only checked against the upper bound; a SpanTo below SpanFrom runs no pass and
    // leaves C as given.
    if (!slopeWholeSpan(SpanFrom) || !(SpanTo < kSeriesSize)) {
        oscillators::reportSpanOutOfRange(mf, Name);
        return;
    }
    SlopeSeries& s = slopeSeries(mf);
    const int n = lastDay(mf.PeriodenCounter);
    // Clamped so the writes into C stay in range.
    const int last = std::min<int>(n, static_cast<int>(C.size()) - 1);
    int16_t unusedTrend = 0;
    // Each pass clears the oscillator, then computes it with smoothing on and nothing drawn. C is
    // added to, not set, so callers clear it first, as slopeSystem does.
    for (double span = SpanFrom; span <= SpanTo; span = span + 1) {
        oscillators::clearDays(s.oscillator, n);
        OscillatorByMomentumCalculation(mf, 1, span, mf.PeriodenCounter, mf.CloseK, s.oscillator, s.smoothed,
                                        unusedTrend, 1, 0, 0, 0, 0, 11, 0);
        const std::vector<double>& o = s.oscillator;
        for (int t = std::max(1, static_cast<int>(span)); t <= last; ++t)
            if (o[t] > o[t - 1]) C[t] = C[t] + 1;
        mf.Message(Name + QStringLiteral(" ObM ") + vb::str(span) +
                   QStringLiteral(" calculation, completed"));
    }
    // A highest count of 0 or less means no rise was counted; the function then returns before
    // drawing and before the completion message.
    double highest = 0;
    double at = 0;
    mf.HighestLowestValueSearch(highest, at, 1, n, C, -1);
    if (highest <= 0) return;
    for (int t = 1; t <= last; ++t)
        C[t] = C[t] / (highest / 100);
    const std::span<const double> breadth(C.data(), C.size());
    const oscillators::OscillatorScale levels{&mf.ScreenIndicator, breadth, 1, double(n)};
    if (DrawLevel1 == 1) oscillators::paintLevelLine(mf, levels, 1, n, Level1, 10);
    if (DrawLevel2 == 1) oscillators::paintLevelLine(mf, levels, 1, n, Level2, 15);
    if (DrawLevel3 == 1) oscillators::paintLevelLine(mf, levels, 1, n, Level3, 12);
    if (DrawBreadth == 1) {
        // The breadth line starts on day SpanTo + 1, with its scale starting at day 2.
        const oscillators::OscillatorScale line{&mf.ScreenIndicator, breadth, 2, double(n)};
        oscillators::paintSeriesLine(mf, line, SpanTo + 1, n, breadth, 10);
    }
    mf.Message(keptText(mf, Name, u" calculation, completed"));
}

const std::span<const OBMSlopeTrendTradingSystem> obmSlopeTrendTradingSystems = kOBMSlopeTrendSystems;

} // namespace families

namespace families {

// A row of a family the chain never runs, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry obmSlopeTrendRow{
    "OBMSlopeTrendMainControl",
    "oscillator-by-momentum slope trend family",
    "families/oscillators",
    nullptr,
    nullptr,
    &evaluation::runDispatchedTable<families::obmSlopeTrendTradingSystems>,
    nullptr};

} // namespace families
