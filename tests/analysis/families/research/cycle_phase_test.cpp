#include "analysis/families/research/cycle_phase.h"
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace families::cycles;

TEST(CyclePhase, AngleOfTheVectorInEachQuadrant) {
    // |Q| = |I| gives 45 degrees; the quadrant then places it.
    struct Case {
        double i, q, expected;
    };
    const Case cases[] = {
        {2, 2, 45},
        {-2, 2, 135},
        {-2, -2, 225},
        {2, -2, 315},
        {0, 2, 0},  // no in-phase part: the angle stays 0, and 0 corrects nothing
        {-2, 0, 0}, // a quadrature of exactly 0 makes no correction
        {1, std::sqrt(3.0), 60},
    };
    for (const Case& c : cases) {
        const double phase = quadrantCorrectedPhase(phaseOfSums(c.q, c.i), c.i, c.q);
        EXPECT_NEAR(phase, c.expected, 1e-12) << c.i << " " << c.q;
    }
    EXPECT_DOUBLE_EQ(piValue(), M_PI);
    EXPECT_EQ(arctangentDegrees(1.0), std::atan(1.0) * 180 / (4 * std::atan(1.0)));
}

TEST(CyclePhase, PhaseChangeLimits) {
    EXPECT_EQ(limitedDeltaPhase(-5), 1);
    EXPECT_EQ(limitedDeltaPhase(0.999), 1);
    EXPECT_EQ(limitedDeltaPhase(20), 20);
    EXPECT_EQ(limitedDeltaPhase(60.5), 60);
    EXPECT_EQ(limitedDeltaPhase(340), 60);
}

TEST(CyclePhase, FullTurnCountIsTheFirstCountPastThreeHundredSixty) {
    // A steady change of 20 degrees passes 360 at the 19th change: count 18.
    std::vector<double> delta(100, 20.0);
    EXPECT_EQ(fullTurnCount(delta.data(), 99, 50), 18);
    // Exactly 360 is not past it.
    std::vector<double> ninety(10, 90.0);
    EXPECT_EQ(fullTurnCount(ninety.data(), 9, 3), 0);
    EXPECT_EQ(fullTurnCount(ninety.data(), 9, 4), 4);
    // Near day 0 the days before the series add nothing instead of being read.
    EXPECT_EQ(fullTurnCount(delta.data(), 5, 50), 0);
    EXPECT_EQ(fullTurnCount(delta.data(), 18, 50), 18);
}

} // namespace
