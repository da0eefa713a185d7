/*
 * Draws the next-day move overlay beside the price chart and holds three helper routines for
 * offset channel lines, channel touches and window highs. The main calculation turns each day's
 * open, high and low into rise and fall percents through a plain or AVX2 kernel, takes the
 * deviation results and the extreme percents over days 1..last, and projects two curves rightward
 * from the last close. It then paints the level lines and curves through PaintMultiLine on the
 * closes' scale. Its scratch series live in parts of the analysis workspace and are reused from
 * call to call.
 */
#include "analysis/chart/next_day_move.h"
#include "analysis/chart/series_painter.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include "analysis/run/vector_forms.h"
#include "common/central_calculation.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>
#include <immintrin.h>

namespace {

// The rise from open to high and the fall from open to low of days from..to in percent of the
// open, 0 on days opened at 0. Each day divides on its own, so the vector form, four days at a
// time, gives the bits of the plain loop.
void movePercentsPlain(const double* open, const double* high, const double* low, double* rise, double* fall,
                       int from, int to) {
    for (int i = from; i <= to; ++i) {
        if (open[i] == 0) {
            rise[i] = 0;
            fall[i] = 0;
            continue;
        }
        // Worked example: open 50, high 52 and low 49 give base 0.5, so the rise is 2 / 0.5 = 4
        // and the fall is 1 / 0.5 = 2. The vector form uses the same divide-by-base order.
        rise[i] = (high[i] - open[i]) / (open[i] / 100);
        fall[i] = (open[i] - low[i]) / (open[i] / 100);
    }
}

[[gnu::target("avx2")]] void movePercentsAvx2(const double* open, const double* high, const double* low,
                                              double* rise, double* fall, int from, int to) {
    const __m256d hundred = _mm256_set1_pd(100), zero = _mm256_setzero_pd();
    int i = from;
    // The loop runs only while a full group of four fits. With from 1 and to 10 it covers 1..4 and
    // 5..8, and the plain loop finishes days 9 and 10.
    for (; i + 3 <= to; i += 4) {
        const __m256d o = _mm256_loadu_pd(open + i);
        const __m256d base = _mm256_div_pd(o, hundred);
        const __m256d r = _mm256_div_pd(_mm256_sub_pd(_mm256_loadu_pd(high + i), o), base);
        const __m256d f = _mm256_div_pd(_mm256_sub_pd(o, _mm256_loadu_pd(low + i)), base);
        const __m256d opened = _mm256_cmp_pd(o, zero, _CMP_NEQ_UQ); // a NaN open divides, as plainly
        // The compare gives all ones in lanes whose open is nonzero and all zeros where the open
        // is 0. The AND therefore keeps the quotient there and writes +0 for a zero open, just as
        // the plain loop does.
        _mm256_storeu_pd(rise + i, _mm256_and_pd(r, opened));
        _mm256_storeu_pd(fall + i, _mm256_and_pd(f, opened));
    }
    movePercentsPlain(open, high, low, rise, fall, i, to);
}

void movePercents(const double* open, const double* high, const double* low, double* rise, double* fall,
                  int from, int to) {
    // Chooses between the two kernels by the active kernel version. Both write identical results.
    series::inVectorForm<&movePercentsPlain, &movePercentsAvx2>(series::activeKernelVersion(), open, high,
                                                                low, rise, fall, from, to);
}

// Every overlay line starts from the closes' scale arguments, so it lines up with the drawn
// prices.
PaintMultiLineArgs overlayLine(QuintaroAnalysis& mf, double scaleWidth, int colour) {
    PaintMultiLineArgs a = closesScaleArgs(mf, scaleWidth);
    a.RefColorNumber = colour;
    return a;
}

// A level line from (x1, v1) to (x2, v2).
void levelLine(QuintaroAnalysis& mf, double scaleWidth, double x1, double v1, double x2, double v2,
               int colour) {
    PaintMultiLineArgs a = overlayLine(mf, scaleWidth, colour);
    a.RefDrawFrom = x1;
    a.RefDrawTo = x2;
    a.RefFirstSeries = v1;
    a.RefSecondSeries = v2;
    a.RefLevelLineOnOff = -1;
    PaintMultiLine(mf, a);
}

// A series as a connected line over days from..to, each segment from day J - 1 to day J.
void seriesLine(QuintaroAnalysis& mf, double scaleWidth, std::span<const double> s, double from, double to,
                int colour) {
    PaintMultiLineArgs a = overlayLine(mf, scaleWidth, colour);
    a.RefDrawFrom = from;
    a.RefDrawTo = to;
    a.RefFirstSeries = s;
    a.RefSecondSeries = s;
    a.RefFirstOffset = -1;
    a.RefFirstXOffset = -1;
    PaintMultiLine(mf, a);
}

// The analysis object's percents and projections of the next day's move.
struct NextDayMoveSeries {
    // These series outlive each call. They are resized to the length of CloseK only when their
    // size differs.
    std::vector<double> risePercent, fallPercent, projectedHigh, projectedLow;
};

// The analysis object's marks of the window highs.
struct WindowHighMarks {
    std::vector<double> marks;
};

} // namespace

// The best and worst prices come back through locals that are not kept.
void StandartDeviationNextDayMoveMainControl(QuintaroAnalysis& mf) {
    double best = 0;
    double worst = 0;
    StandartDeviationNextDayMoveCalculation(
        mf, mf.StandartDeviationNextDayMoveOnOff, mf.OpenK, mf.HighK, mf.LowK, mf.NextDayUpSTD,
        mf.NextDayDwSTD, best, worst, mf.DrawNextDayUpSTDOnOff, mf.DrawNextDayDwSTDOnOff,
        mf.DrawBestHighestPriceOnOff, mf.DrawWorstLowestPriceOnOff,
        mf.DrawPredictionHighKIntoTheFuturePriceOnOff, mf.DrawPredictionLowKIntoTheFuturePriceOnOff);
}

void StandartDeviationNextDayMoveCalculation(
    QuintaroAnalysis& mf, int RefOnOff, std::span<const double> RefOpenK, std::span<const double> RefHighK,
    std::span<const double> RefLowK, double RefNextDayUpSTD, double RefNextDayDwSTD, double& BestHighestPrice,
    double& WorstLowestPrice, int DrawNextDayUpSTDOnOff, int DrawNextDayDwSTDOnOff,
    int DrawBestHighestPriceOnOff, int DrawWorstLowestPriceOnOff, int DrawPredictionHighKOnOff,
    int DrawPredictionLowKOnOff) {
    if (RefOnOff == 0) return;
    mf.Message("Standart Deviation Next Day Move calculation ...");
    const double n = mf.PeriodenCounter;
    // last is held to the days the analysis reports and to the days all three price spans hold.
    const int last = std::min({periodsHeld(mf), static_cast<int>(RefOpenK.size()) - 1,
                               static_cast<int>(RefHighK.size()) - 1, static_cast<int>(RefLowK.size()) - 1});
    const double w = ChartScaling::scaleWidth(n, mf.RightEdgeFreeSpace);

    double u = 0;
    double d = 0;
    mf.StandartDeviation(1, last, RefHighK, RefOpenK, u, RefNextDayUpSTD);
    mf.StandartDeviation(1, last, RefOpenK, RefLowK, d, RefNextDayDwSTD);
    const double lastClose = mf.CloseK[static_cast<size_t>(last)];
    // Taking abs keeps upLevel at or above the last close and downLevel at or below it, whatever
    // sign the deviation results carry.
    const double upLevel = lastClose + std::abs(u);
    const double downLevel = lastClose - std::abs(d);

    // Each array is read only where it is written below: the percents over days 1..last, the
    // projections from day last on.
    NextDayMoveSeries& series = mf.workspace().part<NextDayMoveSeries>();
    std::vector<double>& risePercent = series.risePercent;
    std::vector<double>& fallPercent = series.fallPercent;
    std::vector<double>& projectedHigh = series.projectedHigh;
    std::vector<double>& projectedLow = series.projectedLow;
    for (auto* v : {&risePercent, &fallPercent, &projectedHigh, &projectedLow})
        if (v->size() != mf.CloseK.size()) v->assign(mf.CloseK.size(), 0.0);
    movePercents(RefOpenK.data(), RefHighK.data(), RefLowK.data(), risePercent.data(), fallPercent.data(), 1,
                 last);
    double r = 0, f = 0, at = 0;
    mf.HighestLowestValueSearch(r, at, 1, last, risePercent, -1);
    mf.HighestLowestValueSearch(f, at, 1, last, fallPercent, -1);
    // With a last close of 50 and a largest rise of 4 percent, the best price is 50 / 100 × 104 =
    // 52. A largest fall of 3 gives a worst price of 48.5.
    BestHighestPrice = lastClose / 100 * (r + 100);
    WorstLowestPrice = lastClose / 100 * (100 - f);

    // The projection runs while the day is not past the right edge, and within the series.
    projectedHigh[static_cast<size_t>(last)] = lastClose;
    projectedLow[static_cast<size_t>(last)] = lastClose;
    // The range starts the day after last and is limited by the right edge w and by the series
    // length. A right edge at or beyond the series is reported as a chart error.
    const PeriodRange days = periodRange(last + 1, w, projectedHigh.size());
    if (std::isfinite(w) && w >= static_cast<double>(projectedHigh.size()))
        reportChartError(mf, QStringLiteral("StandartDeviationNextDayMoveCalculation"));
    double k = 0;
    // When the range is empty, lastProjected stays at last, so the curves below draw nothing.
    int lastProjected = last;
    for (int64_t i = days.first; i <= days.last; ++i) {
        // k is advanced by ADD before each day and divides u and d, so each step adds less. When
        // ADD steps k by one from a close of 100 with u = 2, the high runs 102, 103, 103.67.
        mf.calculation().ADD(k, 1);
        const auto day = static_cast<size_t>(i);
        projectedHigh[day] = projectedHigh[day - 1] + u / k;
        projectedLow[day] = projectedLow[day - 1] - d / k;
        lastProjected = static_cast<int>(i);
    }

    // Vertical lines at x = n + 2 run from the last close to the best and worst prices.
    if (DrawBestHighestPriceOnOff == 1) levelLine(mf, w, n + 2, lastClose, n + 2, BestHighestPrice, 11);
    if (DrawWorstLowestPriceOnOff == 1) levelLine(mf, w, n + 2, lastClose, n + 2, WorstLowestPrice, 13);
    if (DrawNextDayUpSTDOnOff == 1) {
        levelLine(mf, w, n + 1, lastClose, n + 1, upLevel, 3);
        // Each deviation level gets a vertical line at n + 1 and then a horizontal line from there
        // to the right edge w.
        levelLine(mf, w, n + 1, upLevel, w, upLevel, 3);
    }
    if (DrawNextDayDwSTDOnOff == 1) {
        levelLine(mf, w, n + 1, lastClose, n + 1, downLevel, 5);
        levelLine(mf, w, n + 1, downLevel, w, downLevel, 5);
    }
    if (DrawPredictionHighKOnOff == 1) seriesLine(mf, w, projectedHigh, last + 1, lastProjected, 10);
    if (DrawPredictionLowKOnOff == 1) seriesLine(mf, w, projectedLow, last + 1, lastProjected, 12);
    mf.Message("Standart Deviation Next Day Move calculation, completed");
}

void DrawOffsetChannelLines(QuintaroAnalysis& mf, double A, std::span<const double> S, double U, double P,
                            double L, double B, std::span<double> Upper, std::span<double> Lower) {
    const int n = std::min({periodsHeld(mf), static_cast<int>(S.size()) - 1,
                            static_cast<int>(Upper.size()) - 1, static_cast<int>(Lower.size()) - 1});
    PictureBox& screen = mf.ScreenMain;
    // The draw width is set for these lines and restored afterwards, so later drawing on
    // ScreenMain is not thickened.
    const int keptWidth = screen.drawWidth();
    screen.setDrawWidth(static_cast<int>(vb::roundHalfEven(mf.ChannelLinienStaerke)));
    for (int i = 1; i <= n; ++i) {
        // With S[i - 1] = 50, P = 80 and U = 10, the upper line is 50 + 20 × 10 / 100 = 52.
        Upper[i] = S[i - 1] + (100 - P) * U / 100;
        Lower[i] = S[i - 1] + (100 - P) * L / 100;
    }
    // The scale width comes from n, which is limited by the spans, not from PeriodenCounter.
    const double w = ChartScaling::scaleWidth(n, mf.RightEdgeFreeSpace);
    seriesLine(mf, w, Upper, A - B + 2, n, 10);
    seriesLine(mf, w, Lower, A - B + 2, n, 12);
    screen.setDrawWidth(keptWidth);
}

void ChannelLineTouchTest(const QuintaroAnalysis& mf, bool& LowerTouched, bool& UpperTouched,
                          std::span<const double> S, double V3, double V4, double P, double C,
                          std::span<const double> Q, std::span<const double> R, std::span<const double> T) {
    // Both flags start false and, once set, stay set for the rest of the scan.
    LowerTouched = false;
    UpperTouched = false;
    const int n = periodsHeld(mf);
    const size_t size = std::min({S.size(), Q.size(), R.size(), T.size()});
    const PeriodRange back = periodRange(0, C, static_cast<size_t>(n) + 1);
    for (int64_t c = back.first; c <= back.last; ++c) {
        // c counts back from the last held day, so days n, n - 1 and onward are tested, and any
        // day past the shortest span is skipped.
        const int64_t day = n - c;
        if (day >= static_cast<int64_t>(size)) continue;
        const auto i = static_cast<size_t>(day);
        // With S = 100, P = 50 and V4 = -10, the lower line is 100 + 50 × (-10) / 100 = 95.
        const double lower = S[i] + (100 - P) * V4 / 100;
        const double upper = S[i] + (100 - P) * V3 / 100;
        if (Q[i] <= lower || R[i] <= lower) LowerTouched = true;
        if (Q[i] >= upper || T[i] >= upper) UpperTouched = true;
    }
}

const std::vector<double>& MarkWindowHighs(QuintaroAnalysis& mf) {
    std::vector<double>& marks = mf.workspace().part<WindowHighMarks>().marks;
    // Every call starts from all zeros, and the result is written into the reused workspace part.
    marks.assign(mf.CloseK.size(), 0.0);
    const int n = periodsHeld(mf);
    bool firstMark = true;
    // Each window covers the 21 days i..i + 20, and windows start only from day 1 to day n - 21.
    for (int i = 1; i <= n - 21; ++i) {
        // Starting from 0 means only positive closes can become a running high.
        double high = 0;
        for (int day = i; day <= i + 20; ++day) {
            if (mf.CloseK[day] <= high) continue;
            high = mf.CloseK[day];
            // Each new running high after the very first mark clears the marks from the window
            // start through itself. Of days i..day, only the latest running high keeps its mark.
            if (!firstMark) std::fill(marks.begin() + i, marks.begin() + day + 1, 0.0);
            firstMark = false;
            marks[day] = mf.CloseK[day];
        }
    }
    const double d = mf.ZeichnungsAbstand;
    for (int i = 1; i <= n; ++i)
        if (marks[i] != 0) mf.ScreenMain.line(i * d, -mf.CloseK[i], i * d, -mf.CloseK[i] + 100, 2);
    // The returned reference points into the workspace part, and the next call overwrites it.
    return marks;
}
