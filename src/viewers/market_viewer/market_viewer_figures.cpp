/*
 * Computes the numbers of one market-viewer row from a file's series at indexes 1..n and adds that
 * file to the run's breadth totals. computeMarketViewerFigures first clears the work series up to
 * n. It then derives the day's changes, a 50-record average volume and the advancer or decliner
 * class, and recomputes the bullish and bearish factors from the running totals. It goes on to the
 * six-month gain over 130 records, the extremes of up to 261 closes, a 14-record smoothed RSI, and
 * a 14-record average true range compared with its highest value over the last 261 records. An
 * index outside a series, a period below 3, or a value that cannot become a 16-bit figure throws
 * FigureError, and the caller gets no figures. MarketBreadthSummary keeps counting across files,
 * and text() formats it for the monitor.
 */
#include "viewers/market_viewer/market_viewer_figures.h"
#include "platform/vbtext.h"
#include <algorithm>

namespace {

// Start values of the extreme search: an entry replaces the value only when strictly beyond it, so
// a range with no such entry keeps the start value.
constexpr double kHighestStart = -999999999;
constexpr double kLowestStart = 999999999;

double round2(double v) {
    return vb::roundHalfEven(v, 2);
}

// A Double stored in a 16-bit whole-number figure: rounded half to even, refused when out of range.
int16_t toInteger16(double v) {
    const double r = vb::roundHalfEven(v, 0);
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused as
    // well.
    if (!(r >= -32768 && r <= 32767)) throw FigureError{};
    return static_cast<int16_t>(r);
}

void clearUpTo(std::vector<double>& v, int lastIndex) {
    // Zeroes indexes 0..lastIndex, clamped to the vector's size; a negative lastIndex still clears
    // index 0, and an empty vector is left alone.
    const auto end = std::min<size_t>(static_cast<size_t>(std::max(lastIndex, 0)) + 1, v.size());
    std::fill(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(end), 0.0);
}

void requireIndex(const std::vector<double>& v, int index) {
    if (index < 0 || static_cast<size_t>(index) >= v.size()) throw FigureError{};
}

QString counterLine(const char* title, double value) {
    // Each counter line is its title, the value as vb::str formats it, and CR LF.
    return QLatin1String(title) + vb::str(value) + QLatin1String("\r\n");
}

} // namespace

QString MarketBreadthSummary::text() const {
    QString t;
    t += counterLine("Advancer : ", Advancer);
    t += counterLine("Decliner : ", Decliner);
    t += counterLine("No Mover : ", NoMover);
    t += QLatin1String("\r\n");
    t += counterLine("Bad File Counter : ", BadFileCounter);
    t += QLatin1String("\r\n");
    t += counterLine("Advancer Above Average Vol : ", AdvancerAboveAverageVol);
    t += counterLine("Advancer Below Average Vol : ", AdvancerBelowAverageVol);
    t += counterLine("Decliner Above Average Vol : ", DeclinerAboveAverageVol);
    t += counterLine("Decliner Below Average Vol : ", DeclinerBelowAverageVol);
    t += QLatin1String("Bullish Factor : ") + vb::str(BullishFactor) + QLatin1String("%\r\n");
    t += QLatin1String("Bearish Factor : ") + vb::str(BearishFactor) + QLatin1String("%\r\n");
    return t;
}

void MovingAverageSimpleVMV(int span, int lastIndex, std::vector<double>& output,
                            const std::vector<double>& input, double factor) {
    // Both vectors are checked before anything is cleared, so a bad lastIndex throws with the
    // output untouched.
    requireIndex(output, lastIndex);
    requireIndex(input, lastIndex);
    clearUpTo(output, lastIndex);
    // Indexes below span stay zero from the clearing, and a span beyond lastIndex leaves the whole
    // output zero.
    if (span <= 0) return;
    // A factor of 1 gives a plain mean. Example: span 3 makes out[3] = (in[1] + in[2] + in[3]) /
    // 3; index 0 never enters a sum.
    const double divisor = span / factor;
    const double* in = input.data();
    double* out = output.data();
    for (int i = span; i <= lastIndex; ++i) {
        // Summed oldest first, as the average is defined, so every value is exact to its definition.
        double sum = 0;
        for (int k = i - span + 1; k <= i; ++k)
            sum += in[k];
        out[i] = sum / divisor;
    }
}

void HighestLowestValueSearchVMV(double& value, int& index, int first, int last, const double* series,
                                 bool highest) {
    // When first > last, value ends at its start value and index keeps whatever the caller passed.
    if (highest) {
        value = kHighestStart;
        for (int i = first; i <= last; ++i)
            if (series[i] > value) {
                value = series[i];
                index = i;
            }
    } else {
        value = kLowestStart;
        for (int i = first; i <= last; ++i)
            if (series[i] < value) {
                value = series[i];
                index = i;
            }
    }
}

void SmoothedRSICalculation(std::vector<double>& output, std::vector<double>& smoothedClose,
                            const std::vector<double>& close, int period, int lastIndex,
                            const ScanMessage& message) {
    if (message) message(QStringLiteral("Smoothed RSI Calculation..."));
    requireIndex(output, lastIndex);
    requireIndex(smoothedClose, lastIndex);
    requireIndex(close, lastIndex);
    // The smoothing reads c[i - 3] with i starting at period, so period 3 reaches c[0].
    if (period < 3) throw FigureError{}; // the smoothing reaches three days back
    const double* c = close.data();
    double* s = smoothedClose.data();
    double* out = output.data();
    for (int i = period; i <= lastIndex; ++i) {
        // Weights 1, 2, 2, 1 over six. Example: closes 10, 11, 12, 13 (oldest first) give (13 + 24
        // + 22 + 10) / 6 = 11.5.
        s[i] = (c[i] + 2 * c[i - 1] + 2 * c[i - 2] + c[i - 3]) / 6;
        double up = 0, down = 0;
        // The comparisons reach back to s[i - period]. Entries below index period are never set
        // here and hold what the caller left, which is zero after computeMarketViewerFigures
        // clears them.
        for (int k = 0; k < period; ++k) {
            const double now = s[i - k], before = s[i - k - 1];
            if (now > before)
                up += now - before;
            else if (now < before)
                down += before - now;
        }
        // Up 3 and down 1 gives 75. A flat stretch, where up + down is 0, leaves out[i] at its
        // earlier value.
        if (up + down != 0) out[i] = vb::roundHalfEven(up / (up + down) * 100, 0);
    }
    // The per-day progress text is only seen once events run, after the file: the last one is kept.
    if (message && lastIndex >= period)
        message(QLatin1String("SRSI ") + vb::cstr(lastIndex) + QLatin1String(" of ") + vb::cstr(lastIndex));
}

void WildersVolatilityCalculation(int onOff, int first, int last, const std::vector<double>& high,
                                  const std::vector<double>& low, const std::vector<double>& close,
                                  std::vector<double>& trueRange, std::vector<double>& output, int span,
                                  int lastAverageIndex, const ScanMessage& message) {
    // An onOff of 0 skips everything, the start message included.
    if (onOff == 0) return;
    if (message) message(QStringLiteral("Wilders Volatility - Calculation Process Started ..."));
    // The index checks run only for a non-empty range; first must be at least 1, because each day
    // reads the close before it.
    if (last >= first) {
        requireIndex(high, last);
        requireIndex(low, last);
        requireIndex(close, last);
        requireIndex(trueRange, last);
        requireIndex(close, first - 1);
    }
    for (int i = first; i <= last; ++i) {
        // Example: high 12, low 10, previous close 13 gives terms 2, -1 and -3, so the true range
        // is 2.
        const double terms[3] = {high[i] - low[i], high[i] - close[i - 1], low[i] - close[i - 1]};
        double value = 0;
        int at = 0;
        HighestLowestValueSearchVMV(value, at, 0, 2, terms, true);
        trueRange[i] = value;
    }
    MovingAverageSimpleVMV(span, lastAverageIndex, output, trueRange, 1);
    if (message) message(QStringLiteral("Wilders Volatility - Calculation Process Completed"));
}

void BullishBearishFactorCalculation(double& bullish, double& bearish, double advancerAbove,
                                     double declinerBelow, double advancerBelow, double declinerAbove) {
    const double bullishSum = advancerAbove + declinerBelow;
    const double bearishSum = advancerBelow + declinerAbove;
    const double total = bullishSum + bearishSum;
    // With all four classes empty, both factors keep their earlier values.
    if (total == 0) return;
    // Example: 5 advancers above and 1 decliner below against 1 and 1 gives bullish 6 and bearish
    // 2 of 8, so the factors are 75 and 25.
    bullish = vb::roundHalfEven(bullishSum / (total / 100), 0);
    bearish = vb::roundHalfEven(bearishSum / (total / 100), 0);
}

MarketViewerFigures computeMarketViewerFigures(const ScanPriceSeries& series, int n, ScanWorkSeries& work,
                                               MarketBreadthSummary& summary, const ScanMessage& message,
                                               const std::function<void()>& notEnoughData) {
    // Checked before any series is read; with n = 1 the previous close comes from index 0.
    if (n < 1 || n > kScanSeriesUpperBound) throw FigureError{};
    const std::vector<double>& C = series.close;
    const std::vector<double>& V = series.volume;
    MarketViewerFigures f;

    f.open = series.open[n];
    f.high = series.high[n];
    f.low = series.low[n];
    f.close = C[n];
    f.volume = V[n];

    // The change is taken relative to today's close. Example: 100 then 110 gives 10 / 1.1 = 9.09.
    if (C[n] != 0 && n >= 2) f.percentChange = round2((C[n] - C[n - 1]) / (C[n] / 100));
    if (n >= 2) f.pointChange = round2(C[n] - C[n - 1]);

    // The average volume and average true range are cleared by MovingAverageSimpleVMV itself.
    clearUpTo(work.smoothedClose, n);
    clearUpTo(work.smoothedRsi, n);
    clearUpTo(work.trueRange, n);
    // With fewer than 50 records the average is 0, so the plus-minus figure stays 0 and any
    // positive volume counts as above average.
    MovingAverageSimpleVMV(50, n, work.averageVolume, V, 1);
    f.averageVolume = round2(work.averageVolume[n]);
    if (f.averageVolume != 0) f.plusMinusAverageVolume = round2(V[n] / f.averageVolume * 100 - 100);

    f.previousClose = C[n - 1];

    // The classes compare with the rounded average; a volume equal to it counts in neither class.
    if (C[n] > f.previousClose) {
        summary.Advancer += 1;
        if (V[n] > f.averageVolume) summary.AdvancerAboveAverageVol += 1;
        if (V[n] < f.averageVolume) summary.AdvancerBelowAverageVol += 1;
    } else if (C[n] < f.previousClose) {
        summary.Decliner += 1;
        if (V[n] > f.averageVolume) summary.DeclinerAboveAverageVol += 1;
        if (V[n] < f.averageVolume) summary.DeclinerBelowAverageVol += 1;
    } else {
        summary.NoMover += 1;
    }
    // Recomputed from the running totals after every file, so the factors always describe the run
    // so far.
    BullishBearishFactorCalculation(summary.BullishFactor, summary.BearishFactor,
                                    summary.AdvancerAboveAverageVol, summary.DeclinerBelowAverageVol,
                                    summary.AdvancerBelowAverageVol, summary.DeclinerAboveAverageVol);

    // Needs at least 131 records.
    if (n - 130 > 0 && C[n - 130] != 0) f.sixMonthGain = round2((C[n] - C[n - 130]) / (C[n - 130] / 100));

    // For n = 300 the search covers indexes 40..300, and a file with fewer records starts at index
    // 1.
    const int start = std::max(n - 260, 1);
    int at = 0;
    HighestLowestValueSearchVMV(f.weekHigh52, at, start, n, C.data(), true);
    HighestLowestValueSearchVMV(f.weekLow52, at, start, n, C.data(), false);

    SmoothedRSICalculation(work.smoothedRsi, work.smoothedClose, C, 14, n, message);
    // Stays 0 while n is below 14, since no RSI day is computed.
    f.srsi = toInteger16(work.smoothedRsi[n]);

    // First day 2, so the earliest previous close read is index 1; with n = 1 the true-range loop
    // does nothing.
    WildersVolatilityCalculation(1, 2, n, series.high, series.low, C, work.trueRange, work.averageTrueRange,
                                 14, n, message);
    if (n - 260 > 0) {
        double highest = 0;
        HighestLowestValueSearchVMV(highest, at, n - 260, n, work.averageTrueRange.data(), true);
        // Example: an average true range of 1.5 today against a highest of 3 gives 50.
        if (highest != 0) f.wildersPart = toInteger16(work.averageTrueRange[n] / (highest / 100));
    } else {
        // Reached for every file of 260 records or fewer.
        if (message) message(QStringLiteral("Not enough data periodes to calculate Wilders Volatility"));
        if (notEnoughData) notEnoughData();
    }
    return f;
}
