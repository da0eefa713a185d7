/*
 * Builds a channel around the closes and runs its long systems. The middle line is a simple
 * average of the closes, extended past the last day by copies of the last close and moved back by
 * half the span. The bands sit at the middle plus or minus a per-day deviation times a multiplier.
 * The chart indicator and each system write the same tables. Within a pass, a system reuses lines
 * whose span and multiplier match the key of the last calculation. The entry and exit rules are
 * chosen at compile time for each system's day loop, and percent stops follow on every day.
 */
#include "analysis/families/channels/volatility_channel.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/channels/channel_common.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include "common/refusal.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace families {

namespace {

using channels::kClose;
using channels::kOpen;
using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;

// The span and multiplier of the channel a system left in the lines. Three of the dispatched systems
// share one channel: within a pass of the family the second and third find it there already.
struct ChannelKey {
    double span = 0;
    double multiplier = 0;
    bool operator==(const ChannelKey&) const = default;
};

// The upper, middle and lower lines and clear() come from channels::ChannelLines. Both the chart
// indicator and every system write them, so the key must be forgotten whenever another calculation
// overwrites them.
struct VolatilityTables : channels::ChannelLines {
    std::vector<double> extended; // the closes and f days of the last close
    std::vector<double> average;  // days 0 to N + f
    // Fixed at kSeriesSize; windowDeviations fills the days from span on.
    std::vector<double> deviation = std::vector<double>(kSeriesSize);
    channels::DeviationRoom deviationRoom;
    channels::BandRisk risk;
    PassShared<ChannelKey> systemChannel;
};
VolatilityTables& volatilityTables(QuintaroAnalysis& mf) {
    return mf.workspace().part<VolatilityTables>();
}

// Systems 2 to 4 share span 13 and multiplier 2.0. In one pass the second and third of them skip
// the calculation and only repeat its texts.
constexpr VolatilityTradingSystem kVolatilitySystems[] = {
    {"TBCSTSLong1cSTD1cTS14cPSp4d5cSLm1d5",
     &VolatilityChannelSTSLong,
     {"Volatility Channel 1", 14, 1.0, VolatilityRule::CloseUpThroughLower,
      VolatilityRule::CloseBackUnderUpper, 4.5, true, -1.5},
     true},
    {"TBCSTSLong2cSTD2cTS13cPSp4d5cSLm1d5",
     &VolatilityChannelSTSLong,
     {"Volatility Channel", 13, 2.0, VolatilityRule::CloseUpThroughLower,
      VolatilityRule::CloseUpThroughMiddle, 4.5, true, -1.5},
     true},
    {"TBCSTSLong3cSTD2cTS13cPSp4d5cSLm1d5",
     &VolatilityChannelSTSLong,
     {"Volatility Channel", 13, 2.0, VolatilityRule::LowPiercesLower, VolatilityRule::HighPiercesUpper, 4.5,
      true, -1.5},
     true},
    {"TBCSTSLong4cSTD2cTS13cPS4d5",
     &VolatilityChannelSTSLong,
     {"Volatility Channel", 13, 2.0, VolatilityRule::LowPiercesLower, VolatilityRule::HighPiercesUpper, 4.5,
      false, 0},
     true},
    {"TBCSTSLong5cSTD1d7cTS8cPSp3",
     &VolatilityChannelSTSLong,
     {"Volatility Channel", 8, 1.7, VolatilityRule::LowPiercesLower, VolatilityRule::HighPiercesUpper, 3.0,
      false, 0},
     true},
};

// The calculation's status texts.
QString startText(QuintaroAnalysis& mf, const QString& name) {
    // The calculation's name followed by the fixed suffix, as a kept text.
    return keptText(mf, name, u" caculation ...");
}
QString completedText() {
    return QStringLiteral("Volatility Channel caculation, completed");
}

// Whether `rule` holds on day x; the rule a template argument, so that a system's day loop tests
// its two rules without a switch.
template <VolatilityRule rule> bool holds(const QuintaroAnalysis& mf, const VolatilityTables& t, int x) {
    const std::vector<double>& c = mf.CloseK;
    const size_t i = size_t(x);
    if constexpr (rule == VolatilityRule::CloseUpThroughLower) {
        return crossesAbove(c, t.lower, x);
    } else if constexpr (rule == VolatilityRule::CloseBackUnderUpper) {
        // Today at or under the upper band, yesterday strictly above it. An equal close today
        // counts as back under.
        return c[i] <= t.upper[i] && c[i - 1] > t.upper[i - 1];
    } else if constexpr (rule == VolatilityRule::CloseUpThroughMiddle) {
        return crossesAbove(c, t.middle, x);
    } else if constexpr (rule == VolatilityRule::LowPiercesLower) {
        return crossesBelow(mf.LowK, t.lower, x);
    } else {
        // The remaining rule, HighPiercesUpper.
        return crossesAbove(mf.HighK, t.upper, x);
    }
}

// Calls `f` with `rule` as a compile-time constant.
template <class F> void withRule(VolatilityRule rule, F&& f) {
    using R = VolatilityRule;
    // There is no default. A rule outside these five cases calls nothing, so no day loop runs.
    switch (rule) {
    case R::CloseUpThroughLower:
        return f(std::integral_constant<R, R::CloseUpThroughLower>{});
    case R::CloseBackUnderUpper:
        return f(std::integral_constant<R, R::CloseBackUnderUpper>{});
    case R::CloseUpThroughMiddle:
        return f(std::integral_constant<R, R::CloseUpThroughMiddle>{});
    case R::LowPiercesLower:
        return f(std::integral_constant<R, R::LowPiercesLower>{});
    case R::HighPiercesUpper:
        return f(std::integral_constant<R, R::HighPiercesUpper>{});
    }
}

// The day loop of a system: entry while flat, exit while long, profit stop, stop loss (when it has
// one), from day span + 1.
template <VolatilityRule entry, VolatilityRule exit>
void systemDays(QuintaroAnalysis& mf, const VolatilityTables& t, const VolatilitySystemParameters& p) {
    const int n = periodsHeld(mf);
    // -1 marks a long position and 0 marks flat. Every run starts flat.
    int16_t flag = 0;
    channels::EntryClose entryClose;
    // The rules read day x - 1, so the first test day is span + 1, after the first day the bands
    // are written. With span 13, day 14 is compared with day 13.
    for (int x = static_cast<int>(p.Span) + 1; x <= n; ++x) {
        if (flag == 0 && holds<entry>(mf, t, x)) {
            writeSignal(mf, kOpen, x);
            flag = -1;
            entryClose = channels::EntryClose(mf.CloseK[size_t(x)]);
        }
        // Tested on the entry day as well, so an entry and an exit can fall on the same day.
        if (flag == -1 && holds<exit>(mf, t, x)) {
            writeSignal(mf, kClose, x);
            flag = 0;
        }
        // Called every day, with the flag as the day's entry and exit tests left it.
        channels::percentStops(mf, p.ProfitStop, p.HasStopLoss, p.StopLoss, flag, entryClose, x);
    }
}

} // namespace

// The sum is span (span + 1) / 2, so the result is (span + 1) / 2 rounded half to even. Span 13
// gives 7, span 14 gives 7.5, which rounds to 8, and span 8 gives 4.5, which rounds to 4.
int volatilityChannelShift(int span) {
    double s = 0;
    for (int i = 1; i <= span; ++i)
        s += i;
    return static_cast<int>(vb::roundHalfEven(s / span));
}

bool VolatilityChannelCalculation(QuintaroAnalysis& mf, const VolatilityChannelArgs& a) {
    if (a.OnOff == 0) return false;
    mf.Message(startText(mf, a.Name));
    if (!(a.Span >= 1 && a.Span <= kSeriesSize - 1 && a.Span == std::floor(a.Span))) {
        refuse(mf, a.Name + QStringLiteral(" caculation: the span must be a whole number of "
                                           "days from 1 to 25000."));
        return false;
    }
    const int span = static_cast<int>(a.Span);
    // Capped by the shortest line, so every write below stays inside the caller's spans.
    const int n = std::min({periodsHeld(mf), static_cast<int>(a.Upper.size()) - 1,
                            static_cast<int>(a.Middle.size()) - 1, static_cast<int>(a.Lower.size()) - 1});
    const int f = volatilityChannelShift(span);
    VolatilityTables& t = volatilityTables(mf);
    const size_t size = static_cast<size_t>(n + f) + 1;
    // Day 0 stays 0; the loop below writes every other day.
    t.extended.resize(size);
    t.extended[0] = 0;
    std::copy_n(mf.CloseK.begin() + 1, n, t.extended.begin() + 1);
    // Days n + 1 to n + f repeat the last close. This lets the average run f days past the data,
    // so the moved line still reaches day n.
    std::fill(t.extended.begin() + 1 + n, t.extended.end(), mf.CloseK[size_t(n)]);
    t.average.resize(size);
    series::movingAverageSimple(span, n + f, t.average, t.extended, 1);
    // Each average moves back f days. With span 13 and f 7, day 13's average lands on day 6 and
    // day n + 7's lands on day n.
    for (int i = span; i <= n + f; ++i)
        a.Middle[size_t(i - f)] = t.average[size_t(i)];
    // On failure the bands are left unwritten and no completed text is shown.
    if (!channels::windowDeviations(mf.CloseK, a.Middle, span, n, span, t.deviation, t.deviationRoom))
        return false;
    // Each band uses its own multiplier on the same deviation, so they are symmetric only when
    // UpperSTD equals LowerSTD.
    for (int x = span; x <= n; ++x) {
        const double sd = t.deviation[size_t(x)];
        a.Upper[size_t(x)] = a.Middle[size_t(x)] + sd * a.UpperSTD;
        a.Lower[size_t(x)] = a.Middle[size_t(x)] - sd * a.LowerSTD;
    }
    // Drawing starts at 1.5 times the span, for example 19.5 for span 13.
    const double from = 1.5 * span;
    if (a.DrawUpper == 1) channels::paintPriceLine(mf, a.Upper, from, n, a.LineColour);
    if (a.DrawMiddle == 1) channels::paintPriceLine(mf, a.Middle, from, n, a.LineColour);
    if (a.DrawLower == 1) channels::paintPriceLine(mf, a.Lower, from, n, a.LineColour);
    // The risk lines are only drawn, and so only changed, when this switch is exactly 1.
    if (a.DrawRisk == 1) t.risk.draw(mf, a.Upper, a.Lower, n, from);
    mf.Message(completedText());
    return true;
}

// The up risk line as the last draw left it.
std::span<const double> volatilityRiskUp(QuintaroAnalysis& mf) {
    return volatilityTables(mf).risk.up;
}
std::span<const double> volatilityRiskDown(QuintaroAnalysis& mf) {
    return volatilityTables(mf).risk.down;
}

void VolatilityChannelChartIndicator(QuintaroAnalysis& mf) {
    if (mf.TBC1Calculate == 0) return;
    VolatilityTables& t = volatilityTables(mf);
    // The lines are about to hold the settings' channel, so no system may take them as its own.
    t.systemChannel.forget();
    t.clear(mf.PeriodenCounter);
    VolatilityChannelArgs a;
    a.OnOff = mf.TBC1Calculate;
    a.Name = QStringLiteral("Volatility Channels 1");
    a.Span = mf.TBC1AverageSPAN;
    a.UpperSTD = mf.CeVolatilityChannelUpperSTD;
    a.LowerSTD = mf.CeVolatilityChannelLowerSTD;
    a.Upper = t.upper;
    a.Middle = t.middle;
    a.Lower = t.lower;
    a.DrawUpper = mf.DrawCeVolatilityChannelUpperLineOnOff;
    a.DrawMiddle = mf.DrawCeVolatilityChannelMiddleLineOnOff;
    a.DrawLower = mf.DrawCeVolatilityChannelLowerLineOnOff;
    a.DrawRisk = mf.TBCDrawChannelRiskOscilatorOnOff;
    a.LineColour = 15;
    VolatilityChannelCalculation(mf, a);
}

const std::span<const VolatilityTradingSystem> volatilityTradingSystems = kVolatilitySystems;

void VolatilityChannelSTSLong(QuintaroAnalysis& mf, const QString& SystemName,
                              const VolatilitySystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        VolatilityTables& t = volatilityTables(mf);
        VolatilityChannelArgs a;
        a.OnOff = 1;
        a.Name = keptText(mf, QLatin1StringView(p.CalculationName));
        a.Span = p.Span;
        a.UpperSTD = p.Multiplier;
        a.LowerSTD = p.Multiplier;
        a.Upper = t.upper;
        a.Middle = t.middle;
        a.Lower = t.lower;
        const ChannelKey key{p.Span, p.Multiplier};
        // Same span and multiplier within the pass: the lines already hold this channel, so only
        // its two texts are shown again.
        if (t.systemChannel.holds(mf, key)) {
            // The channel of the same settings and closes: the calculation's texts, its lines as
            // they stand.
            mf.Message(startText(mf, a.Name));
            mf.Message(completedText());
        } else {
            // The key is forgotten before the clear, so a failed calculation leaves nothing held.
            t.systemChannel.forget();
            t.clear(mf.PeriodenCounter);
            if (!VolatilityChannelCalculation(mf, a)) return;
            // The key is recorded only after a successful calculation.
            t.systemChannel.made(mf, key);
        }
        // Nesting the two calls picks one systemDays instantiation per entry and exit pair.
        // entry() and exit() yield the constants the integral_constant arguments carry.
        withRule(p.Entry, [&](auto entry) {
            withRule(p.Exit, [&](auto exit) { systemDays<entry(), exit()>(mf, t, p); });
        });
    });
}

} // namespace families

namespace families {

// Switches of the family's settings besides the row's own two. The second channel, which no step reads.
constexpr mainframe::FurtherSwitch volatilityChannelFurtherSwitches[] = {
    {&mainframe::MainframeVariables::TBC2Calculate, mainframe::SwitchPart::Indicator},
};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry volatilityChannelRow{
    "VolatilityChannelMainControl",
    "volatility channel family",
    "families/channels",
    &families::VolatilityChannelChartIndicator,
    &mainframe::MainframeVariables::TBC1Calculate,
    &evaluation::runDispatchedTable<families::volatilityTradingSystems>,
    &mainframe::MainframeVariables::TBCSTSOnOff,
    volatilityChannelFurtherSwitches};

} // namespace families
