/*
 * Computes the Keltner channel lines and their width into tables kept in mf's workspace, draws the
 * lines whose switches are on, and runs the family's long systems over them. The chart step and
 * each system both go through KeltnerChannelsCalculation. settingsArgs first prepares the upper
 * and lower tables and fills in the span and multiplier from the chart's settings. The calculation
 * then either refuses a bad span or writes days 1 to n. The systems read the upper and lower
 * tables that the calculation has just written, so the calculation must run before any day is
 * walked.
 */
#include "analysis/families/channels/keltner_channels.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/channels/channel_common.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

using evaluation::runTradingSystemVariant;

// These are the tables that the chart step and the systems share through mf's workspace, each as
// long as the price arrays. The calculation writes upper and lower through the args' spans, and
// writes the other five directly.
struct KeltnerTables {
    std::vector<double> upper = std::vector<double>(kSeriesSize);
    std::vector<double> lower = std::vector<double>(kSeriesSize);
    std::vector<double> typical = std::vector<double>(kSeriesSize);
    std::vector<double> range = std::vector<double>(kSeriesSize);
    std::vector<double> typicalAverage = std::vector<double>(kSeriesSize);
    std::vector<double> rangeAverage = std::vector<double>(kSeriesSize);
    std::vector<double> difference = std::vector<double>(kSeriesSize);
    WrittenDays linesWritten; // upper and lower
    WrittenDays workWritten;  // the other five
};
KeltnerTables& keltnerTables(QuintaroAnalysis& mf) {
    return mf.workspace().part<KeltnerTables>();
}

constexpr KeltnerTradingSystem kKeltnerSystems[] = {
    // Built and tested, run by nothing: the family's systems slot is empty.
    {"KeltnerChannelsSTSLongBreakout", &KeltnerChannelsSTSLong, {KeltnerVariant::Breakout}, false},
    {"KeltnerChannelsSTSLongInverted", &KeltnerChannelsSTSLong, {KeltnerVariant::Inverted}, false},
};

} // namespace

bool KeltnerChannelsCalculation(QuintaroAnalysis& mf, const KeltnerChannelsArgs& a) {
    mf.Message(QStringLiteral("Keltner Channels calculation ..."));
    // The test is written so that a span that is not a number also fails, because every comparison
    // with NaN is false; a span of 2.5 fails the whole-number test.
    if (!(a.Span >= 1 && a.Span <= kSeriesSize - 1 && a.Span == std::floor(a.Span))) {
        refuse(mf, QStringLiteral("Keltner Channels calculation: the time span must be a "
                                  "whole number of days from 1 to 25000."));
        return false;
    }
    // n stops at the last index of the shorter output span, so no day written below runs past the
    // end of Upper or Lower.
    const int n = std::min(
        {periodsHeld(mf), static_cast<int>(a.Upper.size()) - 1, static_cast<int>(a.Lower.size()) - 1});
    KeltnerTables& t = keltnerTables(mf);
    // The five work tables are handled through workWritten with the loaded period count before
    // days 1 to n are filled again.
    t.workWritten.zero({&t.typical, &t.range, &t.typicalAverage, &t.rangeAverage, &t.difference},
                       mf.PeriodenCounter);
    // Day 0 is never written. For example, a high of 12, a low of 9 and a close of 10.5 give a
    // typical price of 10.5, and with a multiplier of 2 a range of 3 x 2 = 6.
    for (int x = 1; x <= n; ++x) {
        const size_t i = size_t(x);
        t.typical[i] = (mf.HighK[i] + mf.LowK[i] + mf.CloseK[i]) / 3;
        t.range[i] = (mf.HighK[i] - mf.LowK[i]) * a.Multiplier;
    }
    // Both averages use the same span, so the band distance and the middle line are taken over the
    // same days.
    mf.MovingAverageWeightedCalculation(a.Span, t.typicalAverage, t.typical, 0, mf.ScreenMain);
    mf.MovingAverageWeightedCalculation(a.Span, t.rangeAverage, t.range, 0, mf.ScreenMain);
    // If the example's averages equal that day's values, upper is 10.5 + 6 = 16.5, lower is 10.5 -
    // 6 = 4.5, and the difference is 12, which is twice the range average.
    for (int x = 1; x <= n; ++x) {
        const size_t i = size_t(x);
        a.Upper[i] = t.typicalAverage[i] + t.rangeAverage[i];
        a.Lower[i] = t.typicalAverage[i] - t.rangeAverage[i];
        t.difference[i] = a.Upper[i] - a.Lower[i];
    }
    // Drawing starts on the day after the first full span. Upper is drawn in colour 12 and lower
    // in colour 10.
    const double from = a.Span + 1;
    if (a.DrawUpper == 1) channels::paintPriceLine(mf, a.Upper, from, n, 12);
    if (a.DrawLower == 1) channels::paintPriceLine(mf, a.Lower, from, n, 10);
    if (a.DrawDifference == 1) {
        // Scaled on its own values from day span on, drawn from day span + 1.
        channels::paintOwnScaleLine(mf, mf.ScreenIndicator, t.difference, from, n, 14, a.Span);
    }
    mf.Message(QStringLiteral("Keltner Channels calculation, completed"));
    return true;
}

std::span<const double> keltnerDifference(QuintaroAnalysis& mf) {
    return keltnerTables(mf).difference;
}

namespace {

// Fresh channel arrays and the chart's span and multiplier; nothing drawn.
KeltnerChannelsArgs settingsArgs(QuintaroAnalysis& mf, KeltnerTables& t) {
    t.linesWritten.zero({&t.upper, &t.lower}, mf.PeriodenCounter);
    KeltnerChannelsArgs a;
    a.Upper = t.upper;
    a.Lower = t.lower;
    a.Span = mf.KeltnerMAWSpan;
    // The multiplier is read from KeltnerChannelSTD. The Draw fields stay 0, so a system's
    // calculation paints nothing.
    a.Multiplier = mf.KeltnerChannelSTD;
    return a;
}

} // namespace

void KeltnerChannelsChartIndicator(QuintaroAnalysis& mf) {
    if (mf.KeltnerChannelOnOff == 0) return;
    // The draw switches are set after settingsArgs. The calculation's result is not checked,
    // because a refused span has already been reported on the status line.
    KeltnerChannelsArgs a = settingsArgs(mf, keltnerTables(mf));
    a.DrawUpper = mf.DrawUpperKeltnerChannel;
    a.DrawLower = mf.DrawLowerKeltnerChannel;
    a.DrawDifference = mf.KeltnerDifferencOscilatorOnOff;
    KeltnerChannelsCalculation(mf, a);
}

const std::span<const KeltnerTradingSystem> keltnerTradingSystems = kKeltnerSystems;

void KeltnerChannelsSTSLong(QuintaroAnalysis& mf, const QString& SystemName,
                            const KeltnerSystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        KeltnerTables& t = keltnerTables(mf);
        // If the calculation refuses the span, the variant returns before any day is walked and no
        // mark is written.
        if (!KeltnerChannelsCalculation(mf, settingsArgs(mf, t))) return;
        const int n = periodsHeld(mf);
        const std::vector<double>& c = mf.CloseK;
        const bool breakout = p.Variant == KeltnerVariant::Breakout;
        // Walking starts at spanDays(KeltnerMAWSpan) + 1, and both rules read day x - 1 as well as
        // day x.
        walkLongMarks(
            mf, walkDays(spanDays(mf.KeltnerMAWSpan) + 1, n),
            [&](int x) {
                const size_t i = size_t(x);
                // An inverted entry is a close back below the upper line after a close at or above
                // it, for example 17 against 16.5 yesterday and 16 against 16.5 today.
                return breakout ? crossesAbove(c, t.upper, x)
                                : c[i] < t.upper[i] && c[i - 1] >= t.upper[i - 1];
            },
            [&](int x) {
                const size_t i = size_t(x);
                // A breakout exit is a close falling to or below the lower line from above it. An
                // inverted exit is a close rising to or above the lower line from below it.
                return breakout ? c[i] <= t.lower[i] && c[i - 1] > t.lower[i - 1]
                                : c[i] >= t.lower[i] && c[i - 1] < t.lower[i - 1];
            });
    });
}

} // namespace families

namespace families {

// Switches of the family's settings besides the row's own two. The difference oscillator, which the chart
// step reads itself, and its systems switch, which nothing reads: the run trades none of its systems.
constexpr mainframe::FurtherSwitch keltnerChannelsFurtherSwitches[] = {
    {&mainframe::MainframeVariables::KeltnerDifferencOscilatorOnOff, mainframe::SwitchPart::Indicator},
    {&mainframe::MainframeVariables::KCStaticTradingSystemOnOff, mainframe::SwitchPart::Systems},
};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry keltnerChannelsRow{
    "KeltnerChannelsMainControl",
    "Keltner channel family",
    "families/channels",
    &families::KeltnerChannelsChartIndicator,
    &mainframe::MainframeVariables::KeltnerChannelOnOff,
    nullptr,
    nullptr,
    keltnerChannelsFurtherSwitches};

} // namespace families
