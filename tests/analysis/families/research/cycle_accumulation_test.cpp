#include "analysis/families/research/cycle_accumulation.h"
#include "analysis/families/research/cycle_phase.h"
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace families::cycles;

TEST(CycleAccumulation, EveryDayGetsTheCountOfItsOwnLoop) {
    // Limited changes (1 to 60), unlimited ones that go negative and exceed 360 on a single day,
    // and a flat stretch that never completes a turn.
    std::vector<std::vector<double>> changes(3, std::vector<double>(300));
    for (size_t d = 0; d < 300; ++d) {
        changes[0][d] = 1 + 59 * (0.5 + 0.5 * std::sin(d * 0.7));
        changes[1][d] = d % 37 == 0 ? 400 : 80 * std::sin(d * 0.31) + 10;
        changes[2][d] = d < 150 ? 1 : 25;
    }
    struct Range {
        ptrdiff_t first, last;
        int limit;
    };
    // Every instruction-set version the processor runs; ranges whose days are not a whole number
    // of any version's blocks.
    for (const series::KernelVersion version : series::supportedKernelVersions()) {
        for (const std::vector<double>& dp : changes) {
            for (const Range r : {Range{0, 299, 50},
                                  {41, 299, 40},
                                  {7, 9, 50},
                                  {298, 299, 3},
                                  {5, 5, 0},
                                  {45, 274, 40},
                                  {60, 66, 12}}) {
                std::vector<double> counts(300, -1.0);
                ASSERT_TRUE(fullTurnCounts(version, dp.data(), r.first, r.last, r.limit, counts.data()));
                for (ptrdiff_t d = 0; d < 300; ++d) {
                    const double expected =
                        d >= r.first && d <= r.last ? fullTurnCount(dp.data(), d, r.limit) : -1;
                    ASSERT_EQ(counts[size_t(d)], expected)
                        << "version " << int(version) << " day " << d << " limit " << r.limit;
                }
            }
        }
    }
    // The counts are not all alike: the table checks something.
    std::vector<double> counts(300);
    fullTurnCounts(changes[0].data(), 0, 299, 50, counts.data());
    EXPECT_NE(counts[100], counts[0]);
}

} // namespace
