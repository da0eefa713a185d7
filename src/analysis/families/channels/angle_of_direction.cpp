#include "analysis/families/channels/angle_of_direction.h"
#include "analysis/chart/series_painter.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/channels/channel_common.h"
#include "analysis/families/common/day_count_text.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/written_days.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include "analysis/run/vector_forms.h"
#include "common/refusal.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace families {

namespace {

// The whole angles tried, -89 to 89 degrees.
constexpr int kFirstAngle = -89;
constexpr int kAngles = 179;

struct AngleTables {
    std::vector<double> typical = std::vector<double>(kSeriesSize);
    std::vector<double> angle = std::vector<double>(kSeriesSize);
    WrittenDays written; // of both series: zeroed and written together
    double rise = 0;
    // The slope of every angle, made with the pi of slopesPi (its bits) when slopesMade.
    std::array<double, kAngles> slopes{};
    double slopesPi = 0;
    bool slopesMade = false;
};
AngleTables& angleTables(QuintaroAnalysis& mf) {
    return mf.workspace().part<AngleTables>();
}

bool whole(double v) {
    return v == std::floor(v) && std::abs(v) <= 1e9;
}

// For every angle, how many of the days p - span..p lie inside the band around the line through
// day p's typical price at that angle. Day p lies on every line and counts without a test (in
// floating point the band around a price need not hold the price itself). With a precision of 0
// the band is the line itself: a day counts when its price equals the line's value, which the
// band's percent products could miss. The angles are independent: each keeps its own line height,
// grown by its slope day after day exactly as when the angles are tried one at a time, so the
// counts are the same whichever way the angles are grouped into vector registers.
template <bool OnTheLine>
[[gnu::always_inline]] inline void bandCountsOf(const double* typical, int p, int span, const double* slopes,
                                                double upperBand, double lowerBand, double* counts) {
    double height[kAngles];
    for (int a = 0; a < kAngles; ++a) {
        counts[a] = 1;
        height[a] = slopes[a];
    }
    const double base = typical[p];
    for (int q = p - 1; q >= p - span; --q) {
        const double tp = typical[q];
        for (int a = 0; a < kAngles; ++a) {
            const double value = base + height[a];
            if constexpr (OnTheLine) {
                counts[a] += tp == value ? 1.0 : 0.0;
            } else {
                const double line = value / 100;
                counts[a] += ((tp <= line * upperBand) & (tp >= line * lowerBand)) ? 1.0 : 0.0;
            }
            height[a] += slopes[a];
        }
    }
}

// Every vector version runs the one kernel above: a band that is the line itself (a precision of
// 0, or one too small to widen it) counts the days on the line.
[[gnu::always_inline]] inline void bandCountsEither(const double* typical, int p, int span,
                                                    const double* slopes, double upperBand, double lowerBand,
                                                    double* counts) {
    if (upperBand == 100 && lowerBand == 100)
        bandCountsOf<true>(typical, p, span, slopes, upperBand, lowerBand, counts);
    else
        bandCountsOf<false>(typical, p, span, slopes, upperBand, lowerBand, counts);
}

void bandCountsPortable(const double* typical, int p, int span, const double* slopes, double upperBand,
                        double lowerBand, double* counts) {
    bandCountsEither(typical, p, span, slopes, upperBand, lowerBand, counts);
}

[[gnu::target("avx2")]] void bandCountsAvx2(const double* typical, int p, int span, const double* slopes,
                                            double upperBand, double lowerBand, double* counts) {
    bandCountsEither(typical, p, span, slopes, upperBand, lowerBand, counts);
}
[[gnu::target("avx512f")]] void bandCountsAvx512(const double* typical, int p, int span, const double* slopes,
                                                 double upperBand, double lowerBand, double* counts) {
    bandCountsEither(typical, p, span, slopes, upperBand, lowerBand, counts);
}

// The version follows the series routines' choice, so that the tests that select each of those
// run each of these too.
void bandCounts(const double* typical, int p, int span, const double* slopes, double upperBand,
                double lowerBand, double* counts) {
    series::inVectorForm<&bandCountsPortable, &bandCountsAvx2, &bandCountsAvx512>(
        series::activeKernelVersion(), typical, p, span, slopes, upperBand, lowerBand, counts);
}

} // namespace

bool TovrinscherAngleOfDirectionCalculation(QuintaroAnalysis& mf, const AngleOfDirectionArgs& a) {
    if (a.OnOff == 0) return false;
    const QString title = QStringLiteral("Tovrinscher Angle of Direction calculation ...");
    mf.Message(title);
    if (!whole(a.TimeSpan) || a.TimeSpan < 0 || a.TimeSpan > kSeriesSize - 1 || !whole(a.OscillatorPeriods)) {
        refuse(mf, QStringLiteral("Tovrinscher Angle of Direction calculation: the time span "
                                  "and the oscillator days must be whole numbers, the span "
                                  "from 0 to 25000."));
        return false;
    }
    AngleTables& t = angleTables(mf);
    t.written.zero({&t.typical, &t.angle}, mf.PeriodenCounter);
    t.rise = 0;
    const int n = std::min({periodsHeld(mf), static_cast<int>(a.High.size()) - 1,
                            static_cast<int>(a.Low.size()) - 1, static_cast<int>(a.Close.size()) - 1});
    const int span = static_cast<int>(a.TimeSpan);
    for (int i = 1; i <= n; ++i)
        t.typical[static_cast<size_t>(i)] = (a.High[static_cast<size_t>(i)] + a.Low[static_cast<size_t>(i)] +
                                             a.Close[static_cast<size_t>(i)]) /
                                            3;
    const double firstDay = std::max(double(n) - a.OscillatorPeriods, double(span) + 1);
    const double pi = mf.Pi;
    const double upperBand = a.Precision + 100;
    const double lowerBand = 100 - a.Precision;
    const int from = static_cast<int>(std::min(firstDay, double(n) + 1));
    // The slopes depend on pi alone: those of the last calculation with the same pi are taken again.
    const double* slopes = t.slopes.data();
    if (from <= n && !(t.slopesMade && std::bit_cast<uint64_t>(t.slopesPi) == std::bit_cast<uint64_t>(pi))) {
        for (int i = 0; i < kAngles; ++i)
            t.slopes[size_t(i)] = std::tan((kFirstAngle + i) * pi / 180);
        t.slopesPi = pi;
        t.slopesMade = true;
    }
    DayCountText tracker(
        QStringLiteral("Tovrinscher Angle of Direction calculation ...\r\nTime Window Tracker : "), n);
    for (int p = from; p <= n; ++p) {
        double counts[kAngles];
        bandCounts(t.typical.data(), p, span, slopes, upperBand, lowerBand, counts);
        // The first angle with the most days in its band wins.
        double best = 0;
        for (int i = 0; i < kAngles; ++i) {
            if (counts[i] > best) {
                best = counts[i];
                t.angle[static_cast<size_t>(p)] = kFirstAngle + i;
                t.rise = slopes[i] * a.TimeSpan;
            }
        }
        mf.Message(tracker.of(p));
    }
    if (n >= 1) {
        const double width = ChartScaling::scaleWidth(mf.PeriodenCounter, mf.RightEdgeFreeSpace);
        PaintMultiLineArgs line = closesScaleArgs(mf, width);
        line.RefDrawFrom = n + a.FuturePeriods;
        line.RefDrawTo = n - a.TimeSpan;
        line.RefFirstSeries = t.typical[static_cast<size_t>(n)];
        line.RefSecondSeries = t.typical[static_cast<size_t>(n)] + t.rise;
        line.RefColorNumber = 13;
        line.RefLevelLineOnOff = -1;
        PaintMultiLine(mf, line);
        if (a.DrawOscillator == 1) {
            PaintMultiLineArgs osc;
            osc.RefScreen = &mf.ScreenIndicator;
            osc.RefScaleWidth = width;
            osc.RefScaleArray = t.angle;
            osc.RefScaleFrom = 1;
            osc.RefScaleTo = n;
            osc.RefDrawFrom = 1;
            osc.RefDrawTo = n;
            osc.RefFirstSeries = std::span<const double>(t.angle);
            osc.RefSecondSeries = std::span<const double>(t.angle);
            osc.RefColorNumber = 13;
            osc.RefFirstOffset = -1;
            osc.RefFirstXOffset = -1;
            PaintMultiLine(mf, osc);
        }
    }
    mf.Message(QStringLiteral("Tovrinscher Angle of Direction calculation, completed"));
    return true;
}

std::span<const double> angleOfDirectionAngles(QuintaroAnalysis& mf) {
    return angleTables(mf).angle;
}

double angleOfDirectionRise(QuintaroAnalysis& mf) {
    return angleTables(mf).rise;
}

void TovrinscherAngleOfDirectionChartIndicator(QuintaroAnalysis& mf) {
    AngleOfDirectionArgs a;
    a.OnOff = mf.TovrinscherAngleOfDirectionChartIndicatorOnOff;
    a.High = mf.HighK;
    a.Low = mf.LowK;
    a.Close = mf.CloseK;
    a.TimeSpan = mf.TADTimeSpan;
    a.Precision = mf.TADPrecision;
    a.FuturePeriods = mf.TADDrawIntoTheFuturePeriodes;
    a.OscillatorPeriods = mf.TADOscilatorCalculationPeriodes;
    a.DrawOscillator = mf.DrawTADOscilatorOnOff;
    TovrinscherAngleOfDirectionCalculation(mf, a);
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry tovrinscherAngleOfDirectionRow{
    "TovrinscherAngleOfDirectionMainControl",
    "angle-of-direction family",
    "families/channels",
    &families::TovrinscherAngleOfDirectionChartIndicator,
    &mainframe::MainframeVariables::TovrinscherAngleOfDirectionChartIndicatorOnOff,
    nullptr,
    nullptr};

} // namespace families
