/*
 * Checks that the newest-day averages give exactly the same bits at day n as the moving averages
 * computed over the whole series. Each kernel version and whole, fractional and oversized spans
 * are covered. Spans that are of no use give 0, or the weighted average's error.
 */
#include "analysis/families/volume/newest_day_averages.h"
#include "analysis/run/series_routines.h"
#include "index_studies_fixture.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class NewestDayAverages : public IndexStudiesTest {
protected:
    // Values with many digits, so that any other order of the additions shows in the last bits.
    static std::vector<double> digits(int n) {
        std::vector<double> v(families::kSeriesSize, 0.0);
        for (int i = 1; i <= n; ++i)
            v[size_t(i)] = 1000 / 3.0 + std::sin(i * 0.77) * 97.1 + i / 7.0;
        return v;
    }
};

TEST_F(NewestDayAverages, TheNewestDayHasTheBitsOfTheWholeSeries) {
    const std::vector<double> in = digits(300);
    const series::KernelVersion active = series::activeKernelVersion();
    // Each supported kernel version is selected in turn and the active one restored afterwards,
    // since both routes must agree under every version.
    for (series::KernelVersion version : series::supportedKernelVersions()) {
        ASSERT_TRUE(series::selectKernelVersion(version));
        for (int n : {1, 17, 300}) {
            // A span of 100 exceeds n for n = 1 and n = 17, where nothing may be written.
            for (double span : {1.0, 2.0, 7.0, 16.0, 17.0, 100.0, 16.5, 17.5}) {
                mf->PeriodenCounter = n;
                std::vector<double> whole(families::kSeriesSize), newest(families::kSeriesSize);
                mf->MovingAverageSimple(span, n, whole, in, 1.5);
                EXPECT_EQ(families::newestSimpleAverage(*mf, span, n, in, 1.5), whole[size_t(n)])
                    << n << " " << span;
                mf->MovingAverageWeightedCalculation(span, whole, in, 0, mf->ScreenIndicator);
                families::newestWeightedAverage(*mf, span, newest, in, n);
                EXPECT_EQ(newest[size_t(n)], whole[size_t(n)]) << n << " " << span;
                // Only day n is written, and only when the span fits into the n days.
                const long written = families::spanDays(span) <= n ? 1 : 0;
                EXPECT_EQ(std::count(newest.begin(), newest.end(), 0.0), families::kSeriesSize - written)
                    << n << " " << span;
            }
        }
    }
    series::selectKernelVersion(active);
    // No span: 0, and the weighted average's error with a beep.
    std::vector<double> out(families::kSeriesSize);
    for (double span : {0.0, -3.0, 0.4}) {
        EXPECT_EQ(families::newestSimpleAverage(*mf, span, 300, in, 1), 0) << span;
        shown.clear();
        families::newestWeightedAverage(*mf, span, out, in, 300);
        EXPECT_EQ(shown, QStringList({"Moving Average Weighted calculation ...",
                                      "Error in 'Private Sub MovingAverageWeightedCalculation'"}))
            << span;
    }
    // One beep for each of the three unusable spans.
    EXPECT_EQ(beeps(), 3u);
}

} // namespace
