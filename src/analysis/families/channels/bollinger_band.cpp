#include "analysis/families/channels/bollinger_band.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/families/channels/channel_common.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/family_pass.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

using channels::kClose;
using channels::kOpen;
using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;

// The span and factors of the bands in the lines. The chart part and the dispatched system take
// theirs from the same settings: within a pass of the family the system finds the chart's bands.
struct BandsKey {
    double timeSpan = 0;
    double upperFactor = 0;
    double lowerFactor = 0;
    bool operator==(const BandsKey&) const = default;
};

struct BollingerTables : channels::ChannelLines {
    std::vector<double> deviation = std::vector<double>(kSeriesSize);
    channels::DeviationRoom deviationRoom;
    PassShared<BandsKey> bands;
};
BollingerTables& bollingerTables(QuintaroAnalysis& mf) {
    return mf.workspace().part<BollingerTables>();
}

constexpr BollingerTradingSystem kBollingerSystems[] = {
    {"BollingerSTSLong2", &BollingerSTSLong2, {}, true},
    // Built and tested, run by nothing.
    {"BollingerSTSLongTS10",
     &BollingerSTSLongTS10,
     {.TimeSpan = 10, .UpperFactor = 2.0, .LowerFactor = 2.0},
     false},
};

// Whether the weighted average of the middle line completes (no beep, no error text) for a whole
// span t: it fails for a span below 1 and for loaded days beyond its arrays.
bool middleLineCompletes(const QuintaroAnalysis& mf, int t, size_t lineSize) {
    const double last = std::floor(mf.PeriodenCounter);
    const double valid = double(std::min(lineSize, mf.CloseK.size())) - 1;
    return t >= 1 && !(last > valid && last >= t);
}

// Computes the bands of `a` into the lines, or, when the pass's lines already hold the bands of the
// same span and factors, gives the calculation's texts and keeps them.
BandsKey keyOf(const BollingerBandArgs& a) {
    return {a.TimeSpan, a.UpperFactor, a.LowerFactor};
}

void bandsOnce(QuintaroAnalysis& mf, BollingerTables& t, const BollingerBandArgs& a) {
    const BandsKey key = keyOf(a);
    if (t.bands.holds(mf, key)) {
        mf.Message(keptText(mf, a.Name, u" calculation ..."));
        mf.MovingAverageWeightedTexts();
        mf.Message(keptText(mf, a.Name, u" calculation, completed"));
        return;
    }
    t.bands.forget();
    t.clear(mf.PeriodenCounter);
    if (BollingerBandCalculation(mf, a) &&
        middleLineCompletes(mf, static_cast<int>(a.TimeSpan), a.Middle.size()))
        t.bands.made(mf, key);
}

// The system's bands, computed without drawing; the rules then run from day 2 x BollingerTimeSpan
// (whatever span the bands use) to the last day.
template <class Rules>
void bollingerSystem(QuintaroAnalysis& mf, const QString& SystemName, const BollingerSystemParameters& p,
                     Rules&& rules) {
    runTradingSystemVariant(mf, SystemName, [&] {
        BollingerTables& t = bollingerTables(mf);
        BollingerBandArgs a;
        a.OnOff = 1;
        a.Name = QStringLiteral("Bollinger Band STS ");
        const bool fromSettings = p.TimeSpan == 0;
        a.TimeSpan = fromSettings ? mf.BollingerTimeSpan : p.TimeSpan;
        a.UpperFactor = fromSettings ? mf.UpperBollingerBandSTD : p.UpperFactor;
        a.LowerFactor = fromSettings ? mf.LowerBollingerBandSTD : p.LowerFactor;
        a.Upper = t.upper;
        a.Middle = t.middle;
        a.Lower = t.lower;
        bandsOnce(mf, t, a);
        const int n = periodsHeld(mf);
        int16_t flag = 0;
        double entryClose = 0;
        // A crossing needs the day before: day 1 is the earliest.
        for (int x = std::max(spanDays(2 * mf.BollingerTimeSpan), 1); x <= n; ++x)
            rules(t, x, flag, entryClose);
    });
}

} // namespace

bool BollingerBandCalculation(QuintaroAnalysis& mf, const BollingerBandArgs& a) {
    if (a.OnOff == 0) return false;
    mf.Message(keptText(mf, a.Name, u" calculation ..."));
    if (!(a.TimeSpan >= 0 && a.TimeSpan <= kSeriesSize - 1 && a.TimeSpan == std::floor(a.TimeSpan))) {
        refuse(mf, a.Name + QStringLiteral(" calculation: the time span must be a whole "
                                           "number of days from 0 to 25000."));
        return false;
    }
    const int t = static_cast<int>(a.TimeSpan);
    const int n = std::min({periodsHeld(mf), static_cast<int>(a.Upper.size()) - 1,
                            static_cast<int>(a.Middle.size()) - 1, static_cast<int>(a.Lower.size()) - 1});
    mf.MovingAverageWeightedCalculation(t, a.Middle, mf.CloseK, 0, mf.ScreenMain);
    BollingerTables& tables = bollingerTables(mf);
    std::vector<double>& deviation = tables.deviation;
    if (!channels::windowDeviations(mf.CloseK, a.Middle, t, n, t, deviation, tables.deviationRoom))
        return false;
    for (int x = t; x <= n; ++x) {
        const double s = deviation[static_cast<size_t>(x)];
        a.Upper[static_cast<size_t>(x)] = a.Middle[static_cast<size_t>(x)] + a.UpperFactor * s;
        a.Lower[static_cast<size_t>(x)] = a.Middle[static_cast<size_t>(x)] - a.LowerFactor * s;
    }
    if (a.DrawUpper == 1) channels::paintPriceLine(mf, a.Upper, 2 * t, n, a.UpperColour);
    if (a.DrawMiddle == 1) channels::paintPriceLine(mf, a.Middle, t + 1, n, a.MiddleColour);
    if (a.DrawLower == 1) channels::paintPriceLine(mf, a.Lower, 2 * t, n, a.LowerColour);
    mf.Message(keptText(mf, a.Name, u" calculation, completed"));
    return true;
}

void BollingerBandChartIndicator(QuintaroAnalysis& mf) {
    if (mf.BollingerBandChartIndicatorOnOff == 0) return;
    BollingerTables& t = bollingerTables(mf);
    BollingerBandArgs a;
    a.OnOff = mf.BollingerBandChartIndicatorOnOff;
    a.Name = QStringLiteral("Bollinger Band");
    a.TimeSpan = mf.BollingerTimeSpan;
    a.UpperFactor = mf.UpperBollingerBandSTD;
    a.LowerFactor = mf.LowerBollingerBandSTD;
    a.Upper = t.upper;
    a.Middle = t.middle;
    a.Lower = t.lower;
    a.DrawUpper = mf.BollingerDrawUpperBandOnOff;
    a.DrawMiddle = mf.BollingerDrawMiddleLineOnOff;
    a.DrawLower = mf.BollingerDrawLowerBandOnOff;
    a.UpperColour = 12;
    a.MiddleColour = 15;
    a.LowerColour = 10;
    // The chart draws its bands: it always computes them, and leaves them for the system.
    t.bands.forget();
    t.clear(mf.PeriodenCounter);
    if (BollingerBandCalculation(mf, a) &&
        middleLineCompletes(mf, static_cast<int>(a.TimeSpan), a.Middle.size()))
        t.bands.made(mf, keyOf(a));
}

const std::span<const BollingerTradingSystem> bollingerTradingSystems = kBollingerSystems;

void BollingerSTSLong2(QuintaroAnalysis& mf, const QString& SystemName, const BollingerSystemParameters& p) {
    bollingerSystem(
        mf, SystemName, p, [&](const BollingerTables& t, int x, int16_t& flag, double& entryClose) {
            const auto rises = [x](const std::vector<double>& v) { return v[size_t(x)] > v[size_t(x - 1)]; };
            // The three tests joined without short cuts: each is a coin toss from day to day.
            if (flag == 0 && (rises(t.upper) & rises(t.middle) & rises(t.lower))) {
                writeSignal(mf, kOpen, x);
                flag = -1;
                entryClose = mf.CloseK[size_t(x)];
            }
            if (flag == -1 && t.middle[size_t(x)] <= t.middle[size_t(x - 1)]) {
                writeSignal(mf, kClose, x);
                flag = 0;
            }
            channels::percentStops(mf, 3.0, true, -1.0, flag, entryClose, x);
        });
}

void BollingerSTSLongTS10(QuintaroAnalysis& mf, const QString& SystemName,
                          const BollingerSystemParameters& p) {
    bollingerSystem(mf, SystemName, p,
                    [&](const BollingerTables& t, int x, int16_t& flag, double& entryClose) {
                        const std::vector<double>& c = mf.CloseK;
                        const size_t i = size_t(x);
                        if (flag == 0 && c[i] > t.lower[i] && c[i - 1] < t.lower[i - 1]) {
                            writeSignal(mf, kOpen, x);
                            flag = -1;
                            entryClose = c[i];
                        }
                        if (flag == -1 && crossesBelow(c, t.middle, x)) {
                            writeSignal(mf, kClose, x);
                            flag = 0;
                        }
                        channels::percentStops(mf, 4.5, true, -2.5, flag, entryClose, x);
                    });
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry bollingerBandRow{
    "BollingerBandMainControl",
    "Bollinger band family",
    "families/channels",
    &families::BollingerBandChartIndicator,
    &mainframe::MainframeVariables::BollingerBandChartIndicatorOnOff,
    &evaluation::runDispatchedTable<families::bollingerTradingSystems>,
    &mainframe::MainframeVariables::BollingerBandSTSOnOff};

} // namespace families
