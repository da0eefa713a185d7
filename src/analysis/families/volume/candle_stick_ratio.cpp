#include "analysis/families/volume/candle_stick_ratio.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/volume/indicator_result_file.h"
#include "analysis/families/volume/newest_day_averages.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include "analysis/run/vector_forms.h"
#include "common/refusal.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <array>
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

// The prices a day's ratios come from and the five series they go to.
struct CandleDays {
    const double *open, *high, *low, *close;
    double *up, *down, *body, *total, *opposite;
};

// The five ratios of day d, in plain arithmetic.
inline void ratioDay(const CandleDays& c, int d) {
    double range = c.high[d] - c.low[d];
    if (range == 0) range = 1;
    const double unit = range / 100;
    const double bodySize = std::abs(c.close[d] - c.open[d]);
    c.up[d] = (c.high[d] - c.open[d]) / unit;
    c.down[d] = (c.open[d] - c.low[d]) / unit;
    c.body[d] = bodySize / unit;
    c.total[d] = (range - bodySize) / unit;
    c.opposite[d] = c.close[d] > c.open[d] ? (c.open[d] - c.low[d]) / unit : (c.high[d] - c.open[d]) / unit;
}

// The ratios of days d to d + W - 1, one day to a lane: the same operations lane by lane, the
// divisions of W days in one instruction.
template <class V> [[gnu::always_inline]] inline void loadDays(V& v, const double* at) {
    __builtin_memcpy(&v, at, sizeof v);
}
template <class V> [[gnu::always_inline]] inline void storeDays(double* at, const V& v) {
    __builtin_memcpy(at, &v, sizeof v);
}
template <int W> struct DayLanes {
    typedef double V __attribute__((vector_size(W * sizeof(double))));
    typedef long long Bits __attribute__((vector_size(W * sizeof(long long))));
};
template <int W> [[gnu::always_inline]] inline void ratioBlock(const CandleDays& c, int d) {
    using V = typename DayLanes<W>::V;
    using Bits = typename DayLanes<W>::Bits;
    Bits magnitude; // every bit but the sign
    for (int w = 0; w < W; ++w)
        magnitude[w] = 0x7fffffffffffffffLL;
    V o, h, l, cl;
    loadDays(o, c.open + d);
    loadDays(h, c.high + d);
    loadDays(l, c.low + d);
    loadDays(cl, c.close + d);
    V range = h - l;
    range = range == 0 ? V{} + 1 : range;
    const V unit = range / 100;
    const V bodySize = __builtin_bit_cast(V, __builtin_bit_cast(Bits, cl - o) & magnitude); // std::abs
    const V upRatio = (h - o) / unit;
    const V downRatio = (o - l) / unit;
    storeDays(c.up + d, upRatio);
    storeDays(c.down + d, downRatio);
    storeDays(c.body + d, bodySize / unit);
    storeDays(c.total + d, (range - bodySize) / unit);
    storeDays(c.opposite + d, cl > o ? downRatio : upRatio);
}

// Days 3 to n in blocks of W days; the days left over are the last W days worked again as one
// block where there are W days from day 3 on (a day's lane gives the same bits in any block), else
// one by one.
template <int W> [[gnu::always_inline]] inline void ratioDaysOf(const CandleDays& c, int n) {
    int d = 3;
    for (; d + W - 1 <= n; d += W)
        ratioBlock<W>(c, d);
    if (d <= n && n - W + 1 >= 3) {
        ratioBlock<W>(c, n - W + 1);
        return;
    }
    for (; d <= n; ++d)
        ratioDay(c, d);
}

// Two days to a register in every x86-64 processor; elsewhere the compiler spells them out.
void ratioDaysPortable(const CandleDays& c, int n) {
    ratioDaysOf<2>(c, n);
}
[[gnu::target("avx2")]] void ratioDaysAvx2(const CandleDays& c, int n) {
    ratioDaysOf<4>(c, n);
}
[[gnu::target("avx512f")]] void ratioDaysAvx512(const CandleDays& c, int n) {
    ratioDaysOf<8>(c, n);
}

// The daily ratios of days 3 to n. The divisions are what the days wait on: the version follows
// the series routines' choice (the tests select each of those), the widest taking eight days at once.
void ratioDays(const CandleDays& c, int n) {
    series::inVectorForm<&ratioDaysPortable, &ratioDaysAvx2, &ratioDaysAvx512>(series::activeKernelVersion(),
                                                                               c, n);
}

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
    ratioDays(CandleDays{mf.OpenK.data(), mf.HighK.data(), mf.LowK.data(), mf.CloseK.data(), up, down, body,
                         total, opposite},
              n);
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

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry chandleStickRatioRow{
    "ChandleStickRatioMainControl",
    "candle-stick ratio study",
    "families/volume",
    &families::ChandleStickRatioChartPart,
    &mainframe::MainframeVariables::ChandleStickRatioChartIndicator,
    nullptr,
    nullptr};

} // namespace families
