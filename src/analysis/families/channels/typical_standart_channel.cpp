#include "analysis/families/channels/typical_standart_channel.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/channels/channel_common.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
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

struct TscTables {
    std::vector<double> extended; // the closes and `lag` days of the last close
    std::vector<double> average;
    std::vector<double> middle; // days 0 to N + lag
    std::vector<double> upper = std::vector<double>(kSeriesSize);
    std::vector<double> lower = std::vector<double>(kSeriesSize);
    // All-zero bands for a calculation over `periods` loaded days: only the days an earlier one may
    // have written are zeroed.
    void clearLines(double periods) { linesWritten.zero({&upper, &lower}, periods); }
    WrittenDays linesWritten;
    // The span and factors of the bands and middle line a calculation over the closes left, for a
    // system of the same settings in the same pass (the user-values system has the chart's).
    struct Key {
        double span = 0, upperFactor = 0, lowerFactor = 0;
        bool operator==(const Key&) const = default;
    };
    PassShared<Key> held;
};
TscTables& tscTables(QuintaroAnalysis& mf) {
    return mf.workspace().part<TscTables>();
}

constexpr TSCTradingSystem kTSCSystems[] = {
    {"ChannelTVCSTSLong1UserValues", &ChannelTVCSTSLong, {.UserValues = true}, true},
    {"ChannelTVCSTSLong2qTS13qSTD2q", &ChannelTVCSTSLong, {.TimeSpan = 13, .Factor = 2.0}, true},
    {"ChannelTVCSTSLong3qTS08qSTD2q", &ChannelTVCSTSLong, {.TimeSpan = 8, .Factor = 2.0}, true},
    // Built and tested, run by nothing.
    {"ChannelTVCSTSLong4", &ChannelTVCSTSLong, {.TimeSpan = 5, .Factor = 1.5}, false},
    {"ChannelTVCSTSLong5", &ChannelTVCSTSLong, {.TimeSpan = 21, .Factor = 1.0}, false},
};

} // namespace

int typicalStandartChannelLag(int span) {
    double w = 0;
    for (int k = 1; k <= span; ++k)
        w += k;
    return static_cast<int>(vb::roundHalfEven(w / span));
}

namespace {

void tscStartText(QuintaroAnalysis& mf, const QString& name) {
    mf.Message(keptText(mf, u"Typical Standart Channel calculation ...", name));
}
void tscCompletedText(QuintaroAnalysis& mf, const QString& name) {
    mf.Message(keptText(mf, u"Typical Standart Channel calculation, completed", name));
}

// The calculation; `bandsErased`: the caller's bands are all zero already (the family's own, zeroed
// over the days an earlier calculation wrote), else they are erased whole first. `sharable`, when
// given, says whether the calculation took one series on both sides and reported no failure: another
// of the same settings over the same closes gives the same lines and texts.
bool tscCalculation(QuintaroAnalysis& mf, const TypicalStandartChannelArgs& a, bool bandsErased,
                    bool* sharable = nullptr) {
    if (sharable) *sharable = false;
    if (a.OnOff == 0) return false;
    tscStartText(mf, a.Name);
    if (!(a.TimeSpan >= 1 && a.TimeSpan <= kSeriesSize - 1 && a.TimeSpan == std::floor(a.TimeSpan))) {
        refuse(mf, QStringLiteral("Typical Standart Channel calculation: the time span must "
                                  "be a whole number of days from 1 to 25000."));
        return false;
    }
    const int t = static_cast<int>(a.TimeSpan);
    const int n = periodsHeld(mf);
    const int lag = typicalStandartChannelLag(t);
    TscTables& tb = tscTables(mf);
    const size_t size = static_cast<size_t>(n + lag) + 1;
    // Day 0 stays 0; the loop below writes every other day.
    tb.extended.resize(size);
    tb.extended[0] = 0;
    for (int i = 1; i <= n + lag; ++i)
        tb.extended[static_cast<size_t>(i)] = mf.CloseK[static_cast<size_t>(std::min(i, n))];
    tb.average.resize(size);
    series::movingAverageSimple(t, n + lag, tb.average, tb.extended, 1);
    tb.middle.assign(size, 0.0);
    for (int x = t; x <= n + lag; ++x)
        tb.middle[static_cast<size_t>(x - lag)] = tb.average[static_cast<size_t>(x)];
    const int first = t - lag;
    double widthUp = 0, widthDown = 0;
    if (a.SeriesA.data() == a.SeriesB.data() && a.SeriesA.size() == a.SeriesB.size()) {
        // One series on both sides (every caller's closes): the lower distance's differences are the
        // upper's negated, so both come from one deviation.
        const bool clean = channels::pairedDeviations(mf, first, n, a.SeriesA, tb.middle, widthUp,
                                                      a.UpperFactor, widthDown, a.LowerFactor);
        if (sharable) *sharable = clean;
    } else {
        mf.StandartDeviation(first, n, a.SeriesA, tb.middle, widthUp, a.UpperFactor);
        mf.StandartDeviation(first, n, tb.middle, a.SeriesB, widthDown, a.LowerFactor);
    }
    if (!bandsErased) {
        std::fill(a.Upper.begin(), a.Upper.end(), 0.0);
        std::fill(a.Lower.begin(), a.Lower.end(), 0.0);
    }
    const int last =
        std::min({n, static_cast<int>(a.Upper.size()) - 1, static_cast<int>(a.Lower.size()) - 1});
    for (int d = first; d <= last; ++d) {
        a.Upper[static_cast<size_t>(d)] = tb.middle[static_cast<size_t>(d)] + widthUp;
        a.Lower[static_cast<size_t>(d)] = tb.middle[static_cast<size_t>(d)] - widthDown;
    }
    if (a.DrawUpper == 1) channels::paintPriceLine(mf, a.Upper, first + 1, n, a.Colour);
    if (a.DrawMiddle == 1) channels::paintPriceLine(mf, tb.middle, first + 1, n, a.Colour);
    if (a.DrawLower == 1) channels::paintPriceLine(mf, a.Lower, first + 1, n, a.Colour);
    tscCompletedText(mf, a.Name);
    return true;
}

} // namespace

bool TypicalStandartChannelCalculation(QuintaroAnalysis& mf, const TypicalStandartChannelArgs& a) {
    // The middle line is the family's own whoever computes.
    tscTables(mf).held.forget();
    return tscCalculation(mf, a, false);
}

std::span<const double> typicalStandartChannelMiddle(QuintaroAnalysis& mf) {
    return tscTables(mf).middle;
}

void TypicalStandartChannelChartIndicator(QuintaroAnalysis& mf) {
    if (mf.ChannelTVC1OnOff == 0) return;
    TscTables& t = tscTables(mf);
    TypicalStandartChannelArgs a;
    a.OnOff = mf.ChannelTVC1OnOff;
    a.Name = keptText(mf, StrChars(mf.TS1BMC));
    a.TimeSpan = mf.TS1BMC;
    a.UpperFactor = mf.CeChannelTVCUpperSTD;
    a.LowerFactor = mf.CeChannelTVCLowerSTD;
    a.Colour = 15;
    a.Upper = t.upper;
    a.Lower = t.lower;
    a.SeriesA = mf.CloseK;
    a.SeriesB = mf.CloseK;
    a.DrawUpper = mf.DrawCeChannelTVCUpperLineOnOff;
    a.DrawMiddle = mf.DrawCeChannelTVCMiddleLineOnOff;
    a.DrawLower = mf.DrawCeChannelTVCLowerLineOnOff;
    t.held.forget();
    t.clearLines(mf.PeriodenCounter);
    bool sharable = false;
    if (tscCalculation(mf, a, true, &sharable) && sharable)
        t.held.made(mf, {a.TimeSpan, a.UpperFactor, a.LowerFactor});
}

const std::span<const TSCTradingSystem> tscTradingSystems = kTSCSystems;

TSCUserValuesPosition& tscUserValuesPosition(QuintaroAnalysis& mf) {
    return mf.workspace().part<TSCUserValuesPosition>();
}

void ChannelTVCSTSLong(QuintaroAnalysis& mf, const QString& SystemName, const TSCSystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        TscTables& t = tscTables(mf);
        TypicalStandartChannelArgs a;
        a.OnOff = 1;
        a.Name = p.UserValues ? keptText(mf, StrChars(mf.TS1BMC)) : QStringLiteral("NNC");
        a.TimeSpan = p.UserValues ? mf.TS1BMC : p.TimeSpan;
        a.UpperFactor = p.UserValues ? mf.CeChannelTVCUpperSTD : p.Factor;
        a.LowerFactor = p.UserValues ? mf.CeChannelTVCLowerSTD : p.Factor;
        a.Upper = t.upper;
        a.Lower = t.lower;
        a.SeriesA = mf.CloseK;
        a.SeriesB = mf.CloseK;
        const TscTables::Key key{a.TimeSpan, a.UpperFactor, a.LowerFactor};
        if (t.held.holds(mf, key)) {
            // The channel of the same settings and closes: the calculation's texts, its lines as
            // they stand.
            tscStartText(mf, a.Name);
            tscCompletedText(mf, a.Name);
        } else {
            t.held.forget();
            t.clearLines(mf.PeriodenCounter);
            bool sharable = false;
            if (!tscCalculation(mf, a, true, &sharable)) return;
            if (sharable) t.held.made(mf, key);
        }
        // The user-values system keeps its position from run to run; the others start flat.
        TSCUserValuesPosition local;
        TSCUserValuesPosition& position = p.UserValues ? tscUserValuesPosition(mf) : local;
        const int n = periodsHeld(mf);
        const std::vector<double>& c = mf.CloseK;
        const std::vector<double>& upper = t.upper;
        const std::vector<double>& lower = t.lower;
        for (int d = static_cast<int>(a.TimeSpan) + 1; d <= n; ++d) {
            if (position.flag == 0 && crossesAbove(c, lower, d)) {
                writeSignal(mf, kOpen, d);
                position.flag = -1;
                position.entryPrice = c[static_cast<size_t>(d)];
            }
            if (position.flag == -1 && crossesBelow(c, lower, d)) {
                writeSignal(mf, kClose, d);
                position.flag = 0;
            }
            if (position.flag == -1 && crossesBelow(c, upper, d)) {
                writeSignal(mf, kClose, d);
                position.flag = 0;
            }
            // An entry price of 0 gives no percent move.
            if (position.flag == -1 && position.entryPrice != 0) {
                const double gain =
                    (c[static_cast<size_t>(d)] - position.entryPrice) / (position.entryPrice / 100);
                if (gain > 2.5 || gain < -1.5) {
                    position.flag = 0;
                    writeSignal(mf, kClose, d);
                }
            }
        }
    });
}

} // namespace families

namespace families {

// Switches of the family's settings besides the row's own two. The second and third channel, which no step
// reads.
constexpr mainframe::FurtherSwitch typicalStandartChannelFurtherSwitches[] = {
    {&mainframe::MainframeVariables::ChannelTVC2OnOff, mainframe::SwitchPart::Indicator},
    {&mainframe::MainframeVariables::ChannelTVC3OnOff, mainframe::SwitchPart::Indicator},
};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry typicalStandartChannelRow{
    "TypicalStandartChannelMainControl",
    "typical standard channel family",
    "families/channels",
    &families::TypicalStandartChannelChartIndicator,
    &mainframe::MainframeVariables::ChannelTVC1OnOff,
    &evaluation::runDispatchedTable<families::tscTradingSystems>,
    &mainframe::MainframeVariables::ChannelTVCStaticTradingSystemtOnOff,
    typicalStandartChannelFurtherSwitches};

} // namespace families
