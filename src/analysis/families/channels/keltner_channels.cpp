#include "analysis/families/channels/keltner_channels.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/channels/channel_common.h"
#include "analysis/run/quintaro_analysis.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

using channels::kClose;
using channels::kOpen;
using evaluation::runTradingSystemVariant;
using evaluation::writeSignal;

struct KeltnerTables {
    std::vector<double> upper = std::vector<double>(kSeriesSize);
    std::vector<double> lower = std::vector<double>(kSeriesSize);
    std::vector<double> typical = std::vector<double>(kSeriesSize);
    std::vector<double> range = std::vector<double>(kSeriesSize);
    std::vector<double> typicalAverage = std::vector<double>(kSeriesSize);
    std::vector<double> rangeAverage = std::vector<double>(kSeriesSize);
    std::vector<double> difference = std::vector<double>(kSeriesSize);
};
KeltnerTables& tables() {
    static KeltnerTables t;
    return t;
}

constexpr KeltnerTradingSystem kSystems[] = {
    // Built and tested, run by nothing: the family's systems slot is empty.
    {"KeltnerChannelsSTSLongBreakout", &KeltnerChannelsSTSLong, {KeltnerVariant::Breakout}, false},
    {"KeltnerChannelsSTSLongInverted", &KeltnerChannelsSTSLong, {KeltnerVariant::Inverted}, false},
};

void zero(std::vector<double>& v) {
    std::fill(v.begin(), v.end(), 0.0);
}

} // namespace

bool KeltnerChannelsCalculation(QuintaroAnalysis& mf, const KeltnerChannelsArgs& a) {
    mf.Message(QStringLiteral("Keltner Channels calculation ..."));
    if (!(a.Span >= 1 && a.Span <= kSeriesSize - 1 && a.Span == std::floor(a.Span))) {
        channels::reportSettingError(mf, QStringLiteral("Keltner Channels calculation: the time span must be a "
                                                        "whole number of days from 1 to 25000."));
        return false;
    }
    const int n = std::min({periodsHeld(mf), static_cast<int>(a.Upper.size()) - 1,
                            static_cast<int>(a.Lower.size()) - 1});
    KeltnerTables& t = tables();
    for (std::vector<double>* v : {&t.typical, &t.range, &t.typicalAverage, &t.rangeAverage, &t.difference})
        zero(*v);
    for (int x = 1; x <= n; ++x) {
        const size_t i = size_t(x);
        t.typical[i] = (mf.HighK[i] + mf.LowK[i] + mf.CloseK[i]) / 3;
        t.range[i] = (mf.HighK[i] - mf.LowK[i]) * a.Multiplier;
    }
    mf.MovingAverageWeightedCalculation(a.Span, t.typicalAverage, t.typical, 0, mf.ScreenMain);
    mf.MovingAverageWeightedCalculation(a.Span, t.rangeAverage, t.range, 0, mf.ScreenMain);
    for (int x = 1; x <= n; ++x) {
        const size_t i = size_t(x);
        a.Upper[i] = t.typicalAverage[i] + t.rangeAverage[i];
        a.Lower[i] = t.typicalAverage[i] - t.rangeAverage[i];
        t.difference[i] = a.Upper[i] - a.Lower[i];
    }
    const double from = a.Span + 1;
    if (a.DrawUpper == 1) channels::paintPriceLine(mf, a.Upper, from, n, 12);
    if (a.DrawLower == 1) channels::paintPriceLine(mf, a.Lower, from, n, 10);
    if (a.DrawDifference == 1) {
        // Scaled on its own values from day span on, drawn from day span + 1.
        PaintMultiLineArgs p;
        p.RefScreen = &mf.ScreenIndicator;
        p.RefScaleWidth = ChartScaling::scaleWidth(mf.PeriodenCounter, mf.RightEdgeFreeSpace);
        p.RefScaleArray = t.difference;
        p.RefScaleFrom = a.Span;
        p.RefScaleTo = n;
        p.RefDrawFrom = from;
        p.RefDrawTo = n;
        p.RefFirstSeries = std::span<const double>(t.difference);
        p.RefSecondSeries = std::span<const double>(t.difference);
        p.RefColorNumber = 14;
        p.RefFirstOffset = -1;
        p.RefFirstXOffset = -1;
        PaintMultiLine(mf, p);
    }
    mf.Message(QStringLiteral("Keltner Channels calculation, completed"));
    return true;
}

std::span<const double> keltnerDifference() {
    return tables().difference;
}

void KeltnerChannelsChartIndicator(QuintaroAnalysis& mf) {
    if (mf.KeltnerChannelOnOff == 0) return;
    KeltnerTables& t = tables();
    zero(t.upper);
    zero(t.lower);
    KeltnerChannelsArgs a;
    a.Upper = t.upper;
    a.Lower = t.lower;
    a.Span = mf.KeltnerMAWSpan;
    a.Multiplier = mf.KeltnerChannelSTD;
    a.DrawUpper = mf.DrawUpperKeltnerChannel;
    a.DrawLower = mf.DrawLowerKeltnerChannel;
    a.DrawDifference = mf.KeltnerDifferencOscilatorOnOff;
    KeltnerChannelsCalculation(mf, a);
}

void KeltnerChannelsMainControl(QuintaroAnalysis& mf) {
    KeltnerChannelsChartIndicator(mf);
    mf.EmptyProcedure();
}

std::span<const KeltnerTradingSystem> keltnerTradingSystems() {
    return kSystems;
}

void KeltnerChannelsSTSLong(QuintaroAnalysis& mf, const QString& SystemName, const KeltnerSystemParameters& p) {
    runTradingSystemVariant(mf, SystemName, [&] {
        KeltnerTables& t = tables();
        zero(t.upper);
        zero(t.lower);
        KeltnerChannelsArgs a;
        a.Upper = t.upper;
        a.Lower = t.lower;
        a.Span = mf.KeltnerMAWSpan;
        a.Multiplier = mf.KeltnerChannelSTD;
        if (!KeltnerChannelsCalculation(mf, a)) return;
        const int n = periodsHeld(mf);
        const std::vector<double>& c = mf.CloseK;
        const bool breakout = p.Variant == KeltnerVariant::Breakout;
        for (int x = std::max(spanDays(mf.KeltnerMAWSpan) + 1, 1); x <= n; ++x) {
            const size_t i = size_t(x);
            const bool entry = breakout ? crossesAbove(c, t.upper, x)
                                        : c[i] < t.upper[i] && c[i - 1] >= t.upper[i - 1];
            const bool exit = breakout ? c[i] <= t.lower[i] && c[i - 1] > t.lower[i - 1]
                                       : c[i] >= t.lower[i] && c[i - 1] < t.lower[i - 1];
            if (entry) writeSignal(mf, kOpen, x);
            if (exit) writeSignal(mf, kClose, x);
        }
    });
}

} // namespace families
