/*
 * The chart step and every system share one set of channel lines in the workspace. The chart step
 * forgets the held key, empties the lines, computes them from the chart settings and draws the
 * switched ones. Each system takes its row's settings, or the chart settings when its span is 0.
 * It reuses the lines when the open pass holds them under the same key; otherwise it recomputes
 * them without drawing. It then walks long positions from day span + 1 with a -1.5 % stop loss.
 */
#include "analysis/families/channels/weighted_average_channel.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/channels/channel_common.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;

// The span and percents of the channel a calculation left in the lines. The chart's default
// settings are those of two of the systems: within a pass of the family they find it there already.
struct WMAChannelKey {
    double span = 0;
    double upperPercent = 0;
    double lowerPercent = 0;
    bool operator==(const WMAChannelKey&) const = default;
};

struct WMAChannelTables : channels::ChannelLines {
    PassShared<WMAChannelKey> held;
};
// The one instance in the analysis's workspace: any calculation overwrites the lines the chart
// step or another system left, which is why each writer forgets the key first.
WMAChannelTables& tables(QuintaroAnalysis& mf) {
    return mf.workspace().part<WMAChannelTables>();
}

WMAChannelKey keyOf(const WMAChannelArgs& a) {
    return {a.Span, a.UpperPercent, a.LowerPercent};
}

// Whether the weighted average of a calculation over the loaded days can only succeed: another one
// with the same settings would give the same lines and texts, no failure report.
bool sharable(const QuintaroAnalysis& mf) {
    // With a day count outside 0 to kSeriesSize - 1 no key is recorded, so the next system
    // recomputes instead of taking the lines.
    return mf.PeriodenCounter >= 0 && mf.PeriodenCounter <= kSeriesSize - 1;
}

// Each row holds a name, a function and {span, upper percent, lower percent, entry, exit}. With
// span 14 and percents 1 and -1, an average of 200 gives 200 / 100 * 101 = 202 above and 198
// below.
constexpr WMAChannelTradingSystem kWMAChannelSystems[] = {
    {"CMAWSTSLong1",
     &WMAChannelSTSLong,
     {14, 1, -1, WMAChannelRule::CloseUpThroughUpper, WMAChannelRule::CloseUnderAverage},
     true},
    {"CMAWSTSLong2",
     &WMAChannelSTSLong,
     {14, 1, -1, WMAChannelRule::CloseDownThroughLower, WMAChannelRule::CloseOverAverage},
     true},
    {"CMAWSTSLong3",
     &WMAChannelSTSLong,
     {5, 1, -1, WMAChannelRule::HighOverUpper, WMAChannelRule::HighUnderUpper},
     true},
    // Built and tested, run by nothing.
    {"CMAWSTSLongUserValues",
     &WMAChannelSTSLong,
     {0, 0, 0, WMAChannelRule::CloseUpThroughUpper, WMAChannelRule::CloseUnderAverage},
     false},
};

// The crossing rules go through crossesAbove and crossesBelow on the close and a line; the others
// compare day x alone. A value outside the enum holds on no day.
bool holds(const QuintaroAnalysis& mf, const channels::ChannelLines& t, WMAChannelRule rule, int x) {
    const std::vector<double>& c = mf.CloseK;
    const size_t i = size_t(x);
    switch (rule) {
    case WMAChannelRule::CloseUpThroughUpper:
        return crossesAbove(c, t.upper, x);
    case WMAChannelRule::CloseUnderAverage:
        return c[i] < t.middle[i];
    case WMAChannelRule::CloseDownThroughLower:
        return crossesBelow(c, t.lower, x);
    case WMAChannelRule::CloseOverAverage:
        return c[i] > t.middle[i];
    case WMAChannelRule::HighOverUpper:
        return mf.HighK[i] > t.upper[i];
    case WMAChannelRule::HighUnderUpper:
        return mf.HighK[i] < t.upper[i];
    }
    return false;
}

} // namespace

bool WMAChannelCalculation(QuintaroAnalysis& mf, const WMAChannelArgs& a) {
    if (a.OnOff == 0) return false;
    // Written as a negated range test so that a NaN span fails too; 14.5 fails the whole-number
    // test.
    if (!(a.Span >= 1 && a.Span <= kSeriesSize - 1 && a.Span == std::floor(a.Span))) {
        refuse(mf, QStringLiteral("Weighted moving average channel: the time span must be "
                                  "a whole number of days from 1 to 25000."));
        return false;
    }
    const int span = static_cast<int>(a.Span);
    // The smallest of the days held and each output's last index, so the loop never writes past a
    // span; empty outputs give -1 and no lines.
    const int n = std::min({periodsHeld(mf), static_cast<int>(a.Average.size()) - 1,
                            static_cast<int>(a.Upper.size()) - 1, static_cast<int>(a.Lower.size()) - 1});
    mf.MovingAverageWeightedCalculation(a.Span, a.Average, mf.CloseK, 0, mf.ScreenMain);
    for (int x = span; x <= n; ++x) {
        const size_t i = size_t(x);
        a.Upper[i] = a.Average[i] / 100 * (a.UpperPercent + 100);
        a.Lower[i] = a.Average[i] / 100 * (a.LowerPercent + 100);
    }
    // Drawing starts one day after the first line value, in colour 7.
    const double from = span + 1;
    if (a.DrawUpper == 1) channels::paintPriceLine(mf, a.Upper, from, n, 7);
    if (a.DrawMiddle == 1) channels::paintPriceLine(mf, a.Average, from, n, 7);
    if (a.DrawLower == 1) channels::paintPriceLine(mf, a.Lower, from, n, 7);
    return true;
}

void WMAChannelChartIndicator(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.WMAChannelChartIndicatorOnOff == 0) return;
    WMAChannelTables& t = tables(mf);
    // Forgetting before clearing keeps every system of this pass off lines being rewritten, even
    // when the span is then refused.
    t.held.forget();
    t.clear(mf.PeriodenCounter);
    WMAChannelArgs a;
    a.OnOff = mf.WMAChannelChartIndicatorOnOff;
    a.Span = mf.WMACTimeSpan;
    a.UpperPercent = mf.WMACUpperChannelProcent;
    a.LowerPercent = mf.WMACLowerChannelProcent;
    a.Average = t.middle;
    a.Upper = t.upper;
    a.Lower = t.lower;
    a.DrawUpper = mf.DrawMAWUpperChannelOnOff;
    a.DrawMiddle = mf.DrawMAWMiddleChannelOnOff;
    a.DrawLower = mf.DrawMAWLowerChannelOnOff;
    // Outside a pass, made stores pass 0, which holds never matches.
    if (WMAChannelCalculation(mf, a) && sharable(mf)) t.held.made(mf, keyOf(a));
}

const std::span<const WMAChannelTradingSystem> wmaChannelTradingSystems = kWMAChannelSystems;

void WMAChannelSTSLong(QuintaroAnalysis& mf, const QString& SystemName, const WMAChannelSystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        WMAChannelTables& t = tables(mf);
        // Span 0 takes span and both percents from the chart settings, so such a system can share
        // the chart step's lines.
        const bool fromSettings = p.Span == 0;
        WMAChannelArgs a;
        a.OnOff = 1;
        a.Span = fromSettings ? mf.WMACTimeSpan : p.Span;
        a.UpperPercent = fromSettings ? mf.WMACUpperChannelProcent : p.UpperPercent;
        a.LowerPercent = fromSettings ? mf.WMACLowerChannelProcent : p.LowerPercent;
        a.Average = t.middle;
        a.Upper = t.upper;
        a.Lower = t.lower;
        if (t.held.holds(mf, keyOf(a))) {
            // The channel of the same settings and closes: the weighted average's texts, the lines
            // as they stand.
            mf.MovingAverageWeightedTexts();
        } else {
            // The Draw switches stay 0 here, so a system recomputes the lines without drawing
            // them.
            t.held.forget();
            t.clear(mf.PeriodenCounter);
            // A refused span leaves the lambda before the walk, writing no marks.
            if (!WMAChannelCalculation(mf, a)) return;
            if (sharable(mf)) t.held.made(mf, keyOf(a));
        }
        const int n = periodsHeld(mf);
        // The walk starts at span + 1 because the crossing rules read the day before and the lines
        // begin at day span. With an entry close of 100, a close of 98.4 (gain -1.6) closes the
        // position; 98.5 (exactly -1.5) does not.
        walkLongPositions(
            mf, walkDays(static_cast<int>(a.Span) + 1, n), {stopLossBelow(-1.5)},
            [&](int x) { return holds(mf, t, p.Entry, x); }, [&](int x) { return holds(mf, t, p.Exit, x); });
    });
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry wmaChannelRow{
    "WMAChannelMainControl",
    "weighted moving-average channel family",
    "families/channels",
    &families::WMAChannelChartIndicator,
    &mainframe::MainframeVariables::WMAChannelChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::wmaChannelTradingSystems>,
    &mainframe::MainframeVariables::WMACStaticTradingSystemOnOff};

} // namespace families
