#include "analysis/families/channels/centred_weighted_channel.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/channels/channel_common.h"
#include "analysis/families/channels/trade_conditions_file.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/common/paired_deviations.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include "common/refusal.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

using channels::kClose;
using channels::kOpen;
using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;

struct CeMAWTables : channels::ChannelLines {
    std::vector<double> extended; // the closes, then the newest close up to day N + root of the span
    std::vector<double> weighted; // W over the same days
    channels::BandRisk risk;
};
CeMAWTables& ceMAWTables(QuintaroAnalysis& mf) {
    return mf.workspace().part<CeMAWTables>();
}

constexpr const char* kCalculationName = "Centered MAW Channel 1";

constexpr CeMAWTradingSystem kCeMAWSystems[] = {
    {"CeMAWChSTSLong6CKbCMAcTS3cPS45cSL15cInverted",
     &CeMAWChannelSTSLong,
     {3, false, 1.0, false, 1, CeMAWRule::CloseDownThroughMiddle, CeMAWRule::CloseBackUpOntoMiddle, true},
     true},
    // Built and tested, run by nothing.
    {"CeMAWChSTSLongVariant1",
     &CeMAWChannelSTSLong,
     {0, true, 0, true, 0, CeMAWRule::LowUnderLower, CeMAWRule::HighOverUpper, false},
     false},
    {"CeMAWChSTSLongVariant2",
     &CeMAWChannelSTSLong,
     {13, false, 1.0, false, 0, CeMAWRule::LowUnderLower, CeMAWRule::HighOverUpper, false},
     false},
    {"CeMAWChSTSLongVariant3",
     &CeMAWChannelSTSLong,
     {13, false, 1.0, false, 0, CeMAWRule::CloseUnderLower, CeMAWRule::CloseOverUpper, false},
     false},
    {"CeMAWChSTSLongVariant4",
     &CeMAWChannelSTSLong,
     {0, true, 1.0, false, 1, CeMAWRule::CloseUpThroughMiddle, CeMAWRule::CloseDownOntoMiddle, false},
     false},
    {"CeMAWChSTSLongVariant5",
     &CeMAWChannelSTSLong,
     {3, false, 1.0, false, 1, CeMAWRule::CloseUpThroughMiddle, CeMAWRule::CloseDownOntoMiddle, false},
     false},
    {"CeMAWChSTSLongVariant6",
     &CeMAWChannelSTSLong,
     {3, false, 1.0, false, 1, CeMAWRule::CloseDownThroughMiddle, CeMAWRule::CloseBackUpOntoMiddle, false},
     false},
};

bool holds(const QuintaroAnalysis& mf, const CeMAWTables& t, CeMAWRule rule, int x) {
    const std::vector<double>& c = mf.CloseK;
    const std::vector<double>& m = t.middle;
    const size_t i = size_t(x);
    switch (rule) {
    case CeMAWRule::LowUnderLower:
        return mf.LowK[i] < t.lower[i];
    case CeMAWRule::HighOverUpper:
        return mf.HighK[i] > t.upper[i];
    case CeMAWRule::CloseUnderLower:
        return c[i] < t.lower[i];
    case CeMAWRule::CloseOverUpper:
        return c[i] > t.upper[i];
    case CeMAWRule::CloseUpThroughMiddle:
        return crossesAbove(c, m, x);
    case CeMAWRule::CloseDownOntoMiddle:
        return c[i] <= m[i] && c[i - 1] > m[i - 1];
    case CeMAWRule::CloseDownThroughMiddle:
        return crossesBelow(c, m, x);
    case CeMAWRule::CloseBackUpOntoMiddle:
        return c[i] >= m[i] && c[i - 1] < m[i - 1];
    }
    return false;
}

// One past the furthest day a calculation over `span` days writes into its lines: the bands reach
// the root of the span past the last loaded day.
size_t ceMAWWriteEnd(const QuintaroAnalysis& mf, double span) {
    if (!(span >= 1 && span <= kSeriesSize - 1)) return 0; // refused: nothing written
    return size_t(periodsHeld(mf)) + size_t(std::ceil(std::sqrt(span))) + 2;
}

// The day a fractional position stands for: the nearest whole day, a half to the even one.
int dayOf(double position) {
    return static_cast<int>(std::nearbyint(position));
}

// The live system's days: the position comes from the trade conditions file every day, every entry
// and exit sets the file's state, and the run leaves the file with the state of its last trade.
// A held day's gain is (close - entry close) / (entry close / 100), the entry close's hundredth
// divided out once per entry close (the file's or an entry's); the one gain serves the profit stop
// and, while still long, the stop loss. An entry close of 0 measures no gain.
void liveRules(QuintaroAnalysis& mf, const CeMAWTables& t, const CeMAWSystemParameters& p, int first, int n) {
    channels::TradeConditionsFile file(mf);
    int16_t flag = 0;
    double entryClose = 0;
    const std::vector<double>& c = mf.CloseK;
    const auto exit = [&](int x) {
        writeSignal(mf, kClose, x);
        flag = 0;
        file.writeExit();
    };
    // The entry close whose hundredth is held (0: none; a close of 0 never asks for one).
    channels::EntryClose entry;
    for (int x = first; x <= n; ++x) {
        file.read(flag, entryClose);
        if (flag == 0 && holds(mf, t, p.Entry, x)) {
            writeSignal(mf, kOpen, x);
            flag = 1;
            entryClose = c[size_t(x)];
            file.writeEntry(entryClose);
        }
        if (holds(mf, t, p.Exit, x)) {
            if (flag != 1) continue; // a cross back while flat ends the day
            exit(x);
        }
        if (flag != 1 || entryClose == 0) continue;
        // Equal closes other than 0 have the same bits, and so the same hundredth.
        if (entryClose != entry.close) entry = channels::EntryClose(entryClose);
        const double g = entry.moveOf(c[size_t(x)]);
        if (g > 4.5 || g < -1.5) exit(x);
    }
    file.flush();
}

} // namespace

bool CeMAWChannel1Calculation(QuintaroAnalysis& mf, const CeMAWChannelArgs& a) {
    if (a.OnOff == 0) return false;
    mf.Message(keptText(mf, a.Name, u" calculation ..."));
    if (!(a.Span >= 1 && a.Span <= kSeriesSize - 1 && a.Span == std::floor(a.Span))) {
        refuse(mf, a.Name + QStringLiteral(" calculation: the time span must be a whole "
                                           "number of days from 1 to 25000."));
        return false;
    }
    const int span = static_cast<int>(a.Span);
    const double root = std::sqrt(a.Span);
    const int n = std::min({periodsHeld(mf), static_cast<int>(a.Upper.size()) - 1,
                            static_cast<int>(a.Middle.size()) - 1, static_cast<int>(a.Lower.size()) - 1});
    CeMAWTables& t = ceMAWTables(mf);

    // Weighted averages of the days span to N + root; the days past N take the newest close. The
    // table reaches past the price arrays when N is at their limit.
    const int last = n + static_cast<int>(std::floor(root));
    // Day 0 stays 0; the loop below writes every other day.
    t.extended.resize(size_t(last) + 1);
    t.extended[0] = 0;
    std::copy_n(mf.CloseK.begin() + 1, std::min(n, last), t.extended.begin() + 1);
    if (last > n) std::fill(t.extended.begin() + 1 + n, t.extended.end(), mf.CloseK[size_t(n)]);
    // The average writes days span to last: only the days below it start at 0.
    t.weighted.resize(size_t(last) + 1);
    std::fill(t.weighted.begin(), t.weighted.begin() + std::min(span, last + 1), 0.0);
    if (span <= last) (void)series::movingAverageWeighted(span, t.weighted, t.extended, last);

    // Centring: W(i) becomes the middle value of day i + 1 - root.
    const int middleSize = static_cast<int>(a.Middle.size());
    for (int i = span; i <= last; ++i) {
        const int k = dayOf(i + 1 - root);
        if (k >= 0 && k < middleSize) a.Middle[size_t(k)] = t.weighted[size_t(i)];
    }

    // Band distances over the positions span - root + 1, span - root + 2, ... up to N.
    double sdU = 0, sdL = 0;
    const double firstPosition = span - root + 1;
    if (n >= firstPosition) {
        const int from = dayOf(firstPosition);
        const int to = dayOf(firstPosition + std::floor(n - firstPosition));
        channels::pairedDeviations(mf, from, to, mf.CloseK, a.Middle, sdU, a.UpperSTD, sdL, a.LowerSTD);
    }

    // Bands over the positions span - root, ... up to N + root, parallel to the middle line.
    const double bandStart = span - root;
    const int bandSize =
        std::min({middleSize, static_cast<int>(a.Upper.size()), static_cast<int>(a.Lower.size())});
    for (double j = 0; bandStart + j <= n + root; j += 1) {
        const int k = dayOf(bandStart + j);
        if (k < 0 || k >= bandSize) continue;
        a.Upper[size_t(k)] = a.Middle[size_t(k)] + sdU;
        a.Lower[size_t(k)] = a.Middle[size_t(k)] - sdL;
    }

    const double from = span - root + 2;
    if (a.DrawUpper == 1) channels::paintPriceLine(mf, a.Upper, from, n, a.UpperColour);
    if (a.DrawMiddle == 1) channels::paintPriceLine(mf, a.Middle, from, n, a.MiddleColour);
    if (a.DrawLower == 1) channels::paintPriceLine(mf, a.Lower, from, n, a.LowerColour);
    // The risk tables serve only their drawing.
    if (a.RiskOnOff == 1 && a.DrawRisk == 1) t.risk.draw(mf, a.Upper, a.Lower, n, span);
    mf.Message(keptText(mf, a.Name, u" calculation, completed"));
    return true;
}

std::span<const double> ceMAWRiskUp(QuintaroAnalysis& mf) {
    return ceMAWTables(mf).risk.up;
}
std::span<const double> ceMAWRiskDown(QuintaroAnalysis& mf) {
    return ceMAWTables(mf).risk.down;
}

void CeMAWChannel1ChartIndicator(QuintaroAnalysis& mf) {
    if (mf.CeMAWChannel1ChartIndicatorOnOff == 0) return;
    CeMAWTables& t = ceMAWTables(mf);
    t.clearBelow(ceMAWWriteEnd(mf, mf.CeMAWChannel1TimeSpan));
    CeMAWChannelArgs a;
    a.OnOff = mf.CeMAWChannel1ChartIndicatorOnOff;
    a.RiskOnOff = 1;
    a.Name = keptText(mf, QLatin1StringView(kCalculationName));
    a.Span = mf.CeMAWChannel1TimeSpan;
    a.UpperSTD = mf.CeChannelWMAUpperSTD1;
    a.LowerSTD = mf.CeChannelWMALowerSTD1;
    a.DrawRisk = mf.DrawCeMAWRiskIndicatorOnOff;
    a.DrawUpper = mf.DrawCeMAWUpperChannelOnOff;
    a.DrawLower = mf.DrawCeMAWLowerChannelOnOff;
    a.DrawMiddle = mf.DrawCeMAWMiddleChannelOnOff;
    a.Upper = t.upper;
    a.Middle = t.middle;
    a.Lower = t.lower;
    CeMAWChannel1Calculation(mf, a);
}

const std::span<const CeMAWTradingSystem> ceMAWTradingSystems = kCeMAWSystems;

void CeMAWChannelSTSLong(QuintaroAnalysis& mf, const QString& SystemName, const CeMAWSystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        CeMAWTables& t = ceMAWTables(mf);
        CeMAWChannelArgs a;
        a.OnOff = 1;
        a.RiskOnOff = 1;
        a.Name = keptText(mf, QLatin1StringView(kCalculationName));
        a.Span = p.SpanFromSettings ? mf.CeMAWChannel1TimeSpan : p.Span;
        a.UpperSTD = p.MultipliersFromSettings ? mf.CeChannelWMAUpperSTD1 : p.Multiplier;
        a.LowerSTD = p.MultipliersFromSettings ? mf.CeChannelWMALowerSTD1 : p.Multiplier;
        a.DrawMiddle = p.DrawMiddle;
        a.Upper = t.upper;
        a.Middle = t.middle;
        a.Lower = t.lower;
        t.clearBelow(ceMAWWriteEnd(mf, a.Span));
        if (!CeMAWChannel1Calculation(mf, a)) return;
        const int n = periodsHeld(mf);
        // The chart's span setting opens every system's loop, whatever span the system uses; the
        // day before the first stays inside the series.
        const int first = std::max(spanDays(mf.CeMAWChannel1TimeSpan) + 1, 1);
        if (p.Live) {
            liveRules(mf, t, p, first, n);
            return;
        }
        walkLongPositions(
            mf, walkDays(first, n), {profitStopAbove(4.5), stopLossBelow(-1.5)},
            [&](int x) { return holds(mf, t, p.Entry, x); }, [&](int x) { return holds(mf, t, p.Exit, x); });
    });
}

} // namespace families

namespace families {

// Switches of the family's settings besides the row's own two. The second and third channel, which no step
// reads.
constexpr mainframe::FurtherSwitch ceMAWChannel1FurtherSwitches[] = {
    {&mainframe::MainframeVariables::ChannelWeightedOnOff2, mainframe::SwitchPart::Indicator},
    {&mainframe::MainframeVariables::ChannelWeightedOnOff3, mainframe::SwitchPart::Indicator},
};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry ceMAWChannel1Row{
    "CeMAWChannel1MainControl",
    "centred weighted moving-average channel family",
    "families/channels",
    &families::CeMAWChannel1ChartIndicator,
    &mainframe::MainframeVariables::CeMAWChannel1ChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::ceMAWTradingSystems>,
    &mainframe::MainframeVariables::CeMAWChannelStaticTradingSystemOnOff,
    ceMAWChannel1FurtherSwitches};

} // namespace families
