#include "analysis/families/volume/candle_stick_ratio.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/momentum/indicator_lines.h"
#include "analysis/families/momentum/long_system_walk.h"
#include "analysis/families/volume/indicator_result_file.h"
#include "analysis/families/volume/newest_day_averages.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

namespace families {

namespace {

constexpr size_t kRatios = static_cast<size_t>(CandleRatio::Count);

struct CandleSeries {
    std::array<std::vector<double>, kRatios> daily;
    std::array<std::vector<double>, kRatios> average;
    CandleSeries() {
        for (std::vector<double>& v : daily)
            v.assign(kSeriesSize, 0.0);
        for (std::vector<double>& v : average)
            v.assign(kSeriesSize, 0.0);
    }
};
CandleSeries& candleSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<CandleSeries>();
}

struct RatioLook {
    int color;
    const char* label;
    ValueLabel valueLabel;
};
constexpr std::array<RatioLook, kRatios> kLooks = {{
    {2, "Up Chandle Ratio = ", ValueLabel::IndicatorValue1},
    {4, "Down Chandle Ratio = ", ValueLabel::IndicatorValue2},
    {1, "Body Ratio = ", ValueLabel::IndicatorValue3},
    {14, "Total Stick Ratio = ", ValueLabel::IndicatorValue4},
    {7, "Opposite Day Stick Ratio = ", ValueLabel::IndicatorValue5},
}};

} // namespace

void ChandleStickRatioChartPart(QuintaroAnalysis& mf) {
    ChandleStickRatioCalculation(mf, mf.ChandleStickRatioChartIndicator, mf.CSRRatiosMATimeSpan,
                                 mf.DrawCSRUpChandleRatioOnOff, mf.DrawCSRDwChandleRatioOnOff,
                                 mf.DrawCSRBodyRatioOnOff, mf.DrawCSRTotalStickRatioOnOff,
                                 mf.DrawCSROppositeDayStickRatioOnOff, mf.ChandleStickRatioOutputFile,
                                 mf.ChandleStickRatioFileDataDeliminator);
}

void ChandleStickRatioCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan, int16_t DrawUp,
                                  int16_t DrawDown, int16_t DrawBody, int16_t DrawTotal, int16_t DrawOpposite,
                                  const QString& ResultFile, QString& Delimiter) {
    if (OnOff == 0) return;
    // A negative span would start the lines before day 1.
    if (!usableChartSpan(mf, QStringLiteral("Chandle Stick Ratio calculation"), "CSRRatiosMATimeSpan",
                         TimeSpan, 0))
        return;
    mf.Message(QStringLiteral("Chandle Stick Ratio calculation ..."));
    const int n = lastDay(mf.PeriodenCounter);
    CandleSeries& s = candleSeries(mf);
    const int16_t draws[kRatios] = {DrawUp, DrawDown, DrawBody, DrawTotal, DrawOpposite};
    // Zero on every day the calculation, the drawing and the labels read and nothing writes: the
    // daily ratios are written from day 3; a drawn average from its span's day when that lies in
    // 1..n (otherwise on no day); an average that is not drawn on the newest day at most. Days 1 and
    // 2 are the scale points.
    const int span = spanDays(TimeSpan);
    for (size_t r = 0; r < kRatios; ++r) {
        clearDays(s.daily[r], 2);
        if (draws[r] != 1) {
            clearDays(s.average[r], 2);
            s.average[r][size_t(n)] = 0;
        } else if (span >= 1 && span <= n) {
            clearDays(s.average[r], std::max(span - 1, 2));
        } else {
            clearDays(s.average[r], std::max(n, 2));
        }
    }
    double* up = s.daily[0].data();
    double* down = s.daily[1].data();
    double* body = s.daily[2].data();
    double* total = s.daily[3].data();
    double* opposite = s.daily[4].data();
    const double *open = mf.OpenK.data(), *high = mf.HighK.data(), *low = mf.LowK.data(),
                 *close = mf.CloseK.data();
    // Two days side by side: the same operations lane by lane, the divisions of two days in one.
    using Pair = double __attribute__((vector_size(16)));
    using Bits = long long __attribute__((vector_size(16)));
    const Bits magnitude = Bits{} + 0x7fffffffffffffffLL; // every bit but the sign
    const auto load = [](const double* at) {
        Pair v;
        __builtin_memcpy(&v, at, sizeof v);
        return v;
    };
    const auto store = [](double* at, Pair v) { __builtin_memcpy(at, &v, sizeof v); };
    int d = 3;
    for (; d + 1 <= n; d += 2) {
        const Pair o = load(open + d), h = load(high + d), l = load(low + d), c = load(close + d);
        Pair range = h - l;
        range = range == 0 ? Pair{1, 1} : range;
        const Pair unit = range / 100;
        const Pair bodySize = std::bit_cast<Pair>(std::bit_cast<Bits>(c - o) & magnitude); // std::abs
        const Pair upRatio = (h - o) / unit;
        const Pair downRatio = (o - l) / unit;
        store(up + d, upRatio);
        store(down + d, downRatio);
        store(body + d, bodySize / unit);
        store(total + d, (range - bodySize) / unit);
        store(opposite + d, c > o ? downRatio : upRatio);
    }
    for (; d <= n; ++d) {
        double range = high[d] - low[d];
        if (range == 0) range = 1;
        const double unit = range / 100;
        const double bodySize = std::abs(close[d] - open[d]);
        up[d] = (high[d] - open[d]) / unit;
        down[d] = (open[d] - low[d]) / unit;
        body[d] = bodySize / unit;
        total[d] = (range - bodySize) / unit;
        opposite[d] = close[d] > open[d] ? (open[d] - low[d]) / unit : (high[d] - open[d]) / unit;
    }
    for (size_t r = 0; r < kRatios; ++r) {
        if (draws[r] == 1)
            mf.MovingAverageWeightedCalculation(TimeSpan, s.average[r], s.daily[r], 0, mf.ScreenIndicator);
        else
            newestWeightedAverage(mf, TimeSpan, s.average[r], s.daily[r], n);
    }

    const auto newest = [&](CandleRatio r) {
        return s.average[static_cast<size_t>(r)][static_cast<size_t>(n)];
    };
    bool written = true;
    if (ResultFile.isEmpty()) {
        refuse(mf, QStringLiteral("No Result File specifyed. Select an output file."));
    } else {
        mapResultFileDelimiter(Delimiter);
        QString& line = resultLineBuffer(mf);
        line += resultLineFileName(mf.aFileName);
        for (CandleRatio r :
             {CandleRatio::Up, CandleRatio::Down, CandleRatio::Body, CandleRatio::TotalStick}) {
            line += Delimiter;
            line += StrChars(vb::roundHalfEven(newest(r), 2)).view();
        }
        line += Delimiter;
        line += StrChars(newest(CandleRatio::OppositeDay)).view();
        written = appendResultLine(mf, ResultFile, line);
    }

    // Every average spans at least 0 to 100, so lines within that range share one scale.
    for (std::vector<double>& average : s.average) {
        average[1] = 0;
        average[2] = 100;
    }
    const double pc = mf.PeriodenCounter;
    const double from = spanDays(TimeSpan) + 1.0;
    for (size_t r = 0; r < kRatios; ++r)
        if (draws[r] == 1)
            paintConnectedLine(mf, mf.ScreenIndicator, LineScale{s.average[r], 1, pc}, s.average[r], from, pc,
                               kLooks[r].color);
    for (size_t r = 0; r < kRatios; ++r)
        mf.showValueLabel(kLooks[r].valueLabel,
                          ValueText(QLatin1StringView(kLooks[r].label),
                                    LabelNumber(s.average[r][static_cast<size_t>(n)], 2), u"%"));
    if (written) mf.Message(QStringLiteral("Chandle Stick Ratio calculation, completed"));
}

std::span<const double> candleStickRatioAverage(QuintaroAnalysis& mf, CandleRatio ratio) {
    return candleSeries(mf).average[static_cast<size_t>(ratio)];
}

} // namespace families
