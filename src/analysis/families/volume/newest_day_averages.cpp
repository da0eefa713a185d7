/*
 * Computes the shared simple and weighted moving averages for one day n by handing the series
 * kernels only the window of days n - T..n, with T the span in whole days. The simple average
 * writes into a scratch buffer kept in the workspace, reused on each call, and returns the value
 * at the window's last position. The weighted average writes into the caller's output at the
 * window's own days, and a failure there ends in the refusal.
 */
#include "analysis/families/volume/newest_day_averages.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/series_routines.h"
#include "common/refusal.h"
#include <vector>

namespace families {

namespace {

// The window's output, days 0 to T (the kernel erases it first).
struct NewestDayWindow {
    std::vector<double> buffer = std::vector<double>(kSeriesSize);
};
std::span<double> scratch(QuintaroAnalysis& mf, size_t size) {
    return std::span<double>(mf.workspace().part<NewestDayWindow>().buffer).first(size);
}

// The days from..n of a series, as the days 0..T of a window; empty when they are not all there.
std::span<const double> window(std::span<const double> in, int n, int span) {
    // A window that would start before day 0 or reach past the input's end is refused. Example: n
    // 20, span 10 gives days 10..20, 11 values, with day n at window position 10.
    if (span <= 0 || n < span || static_cast<size_t>(n) >= in.size()) return {};
    return in.subspan(static_cast<size_t>(n - span), static_cast<size_t>(span) + 1);
}

} // namespace

double newestSimpleAverage(QuintaroAnalysis& mf, double TimeSpan, int n, std::span<const double> in,
                           double factor) {
    const int span = spanDays(TimeSpan);
    const std::span<const double> days = window(in, n, span);
    if (days.empty()) return 0;
    const std::span<double> out = scratch(mf, days.size());
    series::movingAverageSimple(span, span, out, days, factor);
    return out[static_cast<size_t>(span)];
}

void newestWeightedAverage(QuintaroAnalysis& mf, double TimeSpan, std::span<double> out,
                           std::span<const double> in, int n) {
    mf.Message(QStringLiteral("Moving Average Weighted calculation ..."));
    const int span = spanDays(TimeSpan);
    bool ok = span > 0;
    const std::span<const double> days = window(in, n, span);
    if (ok && !days.empty() && static_cast<size_t>(n) < out.size())
        ok = series::movingAverageWeighted(span, out.subspan(static_cast<size_t>(n - span), days.size()),
                                           days, span) == series::SeriesStatus::Ok;
    if (!ok) {
        refuse(mf, QStringLiteral("Error in 'Private Sub MovingAverageWeightedCalculation'"));
        return;
    }
    mf.Message(QStringLiteral("Moving Average Weighted calculation, completed"));
}

} // namespace families
