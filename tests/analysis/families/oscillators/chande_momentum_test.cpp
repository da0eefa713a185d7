#include "analysis/control/main_control.h"
#include "analysis/families/oscillators/chande_momentum.h"
#include "oscillator_fixture.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The oscillator as a plain loop over the closes (day 0 included).
double referenceCm(const std::vector<double>& c, int span, int i) {
    double up = 0, down = 0;
    for (int j = 0; j < span; ++j) {
        const double d = c[i - j] - c[i - j - 1];
        if (d > 0) up += d;
        if (d < 0) down -= d;
    }
    return up + down != 0 ? 100 * (up - down) / (up + down) : 0;
}

class CmFamily : public OscillatorTest {
protected:
    std::vector<double> cm = std::vector<double>(25001);
    std::vector<double> smoothed = std::vector<double>(25001);
    void calculate(double span) {
        families::ChandeMomentumCalculation(*mf, 1, 50, 0, -50, span, cm, smoothed, 0, 0);
    }
    void run(const char* name) {
        evaluation::runSystem(*mf, *evaluation::findSystem(families::chandeMomentumTradingSystems, name));
    }
};

TEST_F(CmFamily, WorkedCaseWithoutForcedValues) {
    setCloses({10, 11, 12, 11, 13});
    calculate(2);
    EXPECT_EQ(cm[1], 0);
    EXPECT_EQ(cm[2], 0);
    EXPECT_EQ(cm[3], 100);
    EXPECT_EQ(cm[4], 0);
    EXPECT_DOUBLE_EQ(cm[5], 100.0 / 3);
    EXPECT_DOUBLE_EQ(smoothed[5], (cm[5] + 2 * cm[4] + 2 * cm[3] + cm[2]) / 6);
    EXPECT_EQ(shown.first(), "Chande Momentum calculation ...");
    EXPECT_EQ(shown.last(), "Chande Momentum calculation, completed");
}

TEST_F(CmFamily, AgreesWithAPlainLoopAndItsBounds) {
    // Days are summed many side by side: spans shorter and longer than such a block, a block that
    // ends on the last day or leaves days over, and a flat stretch whose windows do not move.
    std::vector<double> c = {0};
    for (int d = 1; d <= 200; ++d)
        c.push_back(d >= 100 && d < 150 ? 31 : 30 + 4 * std::sin(d * 0.29) + (d % 4) * 0.25);
    withEveryKernelVersion([&] {
        for (int last : {200, 197}) {
            setCloses(std::vector<double>(c.begin() + 1, c.begin() + last + 1));
            for (double span : {1.0, 5.0, 14.0, 6.5, 40.0}) {
                calculate(span);
                const int s = static_cast<int>(std::nearbyint(span));
                for (int i = s + 1; i <= last; ++i)
                    ASSERT_EQ(cm[i], referenceCm(c, s, i)) << span << " day " << i << " of " << last;
            }
        }
    });
    struct Case {
        std::vector<double> closes;
        double value;
    } cases[] = {{{1, 2, 3, 4, 5, 6}, 100}, {{6, 5, 4, 3, 2, 1}, -100}, {{3, 3, 3, 3, 3, 3}, 0}};
    for (const Case& k : cases) {
        setCloses(k.closes);
        calculate(3);
        EXPECT_EQ(cm[6], k.value);
    }
}

TEST_F(CmFamily, NegativeSpanIsReportedAndComputesNothing) {
    setCloses({10, 11, 12, 11, 13});
    calculate(-1);
    EXPECT_TRUE(std::all_of(cm.begin(), cm.end(), [](double v) { return v == 0; }));
    EXPECT_EQ(shown.last(), "Chande Momentum calculation: span out of range");
    shown.clear();
    families::ChandeMomentumCalculation(*mf, 0, 50, 0, -50, 2, cm, smoothed, 1, 1);
    EXPECT_TRUE(shown.isEmpty());
}

// Span 1: a rise gives 100, a fall -100, an equal close 0. Closes 10 9 9 10 9 10 10 give
//   day: 2     3  4    5     6    7
//   CM:  -100  0  100  -100  100  0
TEST_F(CmFamily, SystemsAndTheirSwappedCrossings) {
    setCloses({10, 9, 9, 10, 9, 10, 10});
    mf->ChandeMomentumTimePerioden = 1;
    run("ChandeMomentumLong1System");
    // Day 6 jumps from -100 to 100: only the entry.
    EXPECT_EQ(opens(), std::vector<int>({3, 6}));
    EXPECT_EQ(closes(), std::vector<int>({5, 7}));
    run("ChandeMomentumLong1SystemInverted");
    // Day 6 jumps from -100 to 100: only the exit.
    EXPECT_EQ(opens(), std::vector<int>({2, 5}));
    EXPECT_EQ(closes(), std::vector<int>({4, 6}));
    ASSERT_EQ(results().rows(), 3);
}

TEST_F(CmFamily, ExactlyMinusFiftyIsACrossing) {
    mf->ChandeMomentumTimePerioden = 2;
    // Changes -4, +1, -3: -60 on day 3, exactly -50 on day 4.
    setCloses({100, 96, 97, 94});
    run("ChandeMomentumLong1System");
    EXPECT_EQ(opens(), std::vector<int>({4}));
    // The inverted system went in on the fall from 0 to -60 on day 3 and sees no new fall on day 4.
    run("ChandeMomentumLong1SystemInverted");
    EXPECT_EQ(opens(), std::vector<int>({3}));
    // Changes +9, -21, +7: -40 on day 3, exactly -50 on day 4.
    setCloses({100, 109, 88, 95});
    run("ChandeMomentumLong1SystemInverted");
    EXPECT_EQ(opens(), std::vector<int>({4}));
    run("ChandeMomentumLong1System");
    EXPECT_TRUE(opens().empty());
}

TEST_F(CmFamily, ChainEntryFollowsItsSwitches) {
    std::vector<double> c;
    for (int d = 1; d <= 60; ++d)
        c.push_back(50 + 5 * std::sin(d * 0.5));
    setCloses(c);
    mf->DrawStaticTradingSignalsOnOff = 0;
    mf->ScreenIndicator.cls();
    const QImage blank = mf->ScreenIndicator.image();
    mainframe::runFamily(*mf, "ChandeMomentumMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(results().rows(), 1);

    mf->CMStaticTradingSystemOnOff = 1;
    mainframe::runFamily(*mf, "ChandeMomentumMainControl");
    EXPECT_EQ(systems(results()),
              QStringList({"ChandeMomentumLong1System", "ChandeMomentumLong1SystemInverted"}));
    // The systems' calculations draw the three level lines without the chart switch.
    EXPECT_NE(mf->ScreenIndicator.image(), blank);

    mf->CMStaticTradingSystemOnOff = 0;
    mf->ChandeMomentumChartIndicatorOnOff = 1;
    mf->ScreenIndicator.cls();
    mainframe::runFamily(*mf, "ChandeMomentumMainControl");
    EXPECT_NE(mf->ScreenIndicator.image(), blank);
    EXPECT_DOUBLE_EQ(families::chandeMomentumOscillator(*mf)[10], referenceCm(
                                                                      [&] {
                                                                          std::vector<double> z = {0};
                                                                          z.insert(z.end(), c.begin(),
                                                                                   c.end());
                                                                          return z;
                                                                      }(),
                                                                      5, 10));
}

TEST_F(CmFamily, SpanAsLongAsTheDataDrawsNothing) {
    setCloses({10, 11, 12});
    mf->ScreenIndicator.cls();
    const QImage blank = mf->ScreenIndicator.image();
    families::ChandeMomentumCalculation(*mf, 1, 50, 0, -50, 3, cm, smoothed, 1, 1);
    EXPECT_EQ(mf->ScreenIndicator.image(), blank);
    EXPECT_EQ(shown.last(), "Chande Momentum calculation, completed");
}

} // namespace
