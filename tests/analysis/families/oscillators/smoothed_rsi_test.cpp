#include "analysis/control/main_control.h"
#include "analysis/families/oscillators/smoothed_rsi.h"
#include "oscillator_fixture.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The index as a plain loop: the 1-2-2-1 smoothing of the input from day `span` on (0 below), then
// the rises of the smoothed close in percent of all its movement, rounded half to even; days whose
// window does not move stay 0.
std::vector<double> referenceSrsi(const std::vector<double>& in, int span, int last) {
    std::vector<double> m(in.size()), out(in.size());
    for (int i = span; i <= last; ++i) {
        m[i] = (in[i] + 2 * in[i - 1] + 2 * in[i - 2] + in[i - 3]) / 6;
        double up = 0, down = 0;
        for (int j = 0; j < span; ++j) {
            const double d = m[i - j] - m[i - j - 1];
            if (d > 0) up += d;
            if (d < 0) down -= d;
        }
        if (up + down != 0) out[i] = std::nearbyint(100 * up / (up + down));
    }
    out[1] = 100;
    out[2] = 0;
    return out;
}

// An input (days 0..) whose smoothed values are `m` from day 3 on: days 0 to 2 hold `start`, and each
// further day is what makes the 1-2-2-1 average come out at its target.
std::vector<double> inputForSmoothed(double start, const std::vector<double>& m) {
    std::vector<double> in = {start, start, start};
    for (double target : m) {
        const size_t i = in.size();
        in.push_back(6 * target - 2 * in[i - 1] - 2 * in[i - 2] - in[i - 3]);
    }
    return in;
}

// Smoothed values from day 3 on: 1000 and then the given day-to-day changes.
std::vector<double> smoothedFromChanges(const std::vector<double>& changes) {
    std::vector<double> m = {1000};
    for (double d : changes)
        m.push_back(m.back() + d);
    return m;
}

class SrsiFamily : public OscillatorTest {
protected:
    std::vector<double> out = std::vector<double>(25001);
    // Days 0..n of the closes from `in`.
    void setInput(const std::vector<double>& in) {
        setCloses(std::vector<double>(in.begin() + 1, in.end()));
        mf->CloseK[0] = in[0];
    }
};

// Days are summed many side by side: spans shorter and longer than such a block, a block that ends
// on the last day or leaves days over, and a flat stretch whose windows do not move (those days keep
// what the output held).
TEST_F(SrsiFamily, AgreesWithAPlainLoop) {
    std::vector<double> in = {0};
    for (int d = 1; d <= 200; ++d)
        in.push_back(d >= 100 && d < 150 ? 41 : 40 + 6 * std::sin(d * 0.41) + 0.5 * (d % 5));
    withEveryKernelVersion([&] {
        for (int last : {200, 195}) {
            setInput(std::vector<double>(in.begin(), in.begin() + last + 1));
            for (int span : {3, 5, 10, 17, 40}) {
                std::fill(out.begin(), out.end(), 0);
                families::SmoothedRSICalculation(*mf, 1, out, mf->CloseK, span, 20, 50, 80, 0);
                const std::vector<double> expected = referenceSrsi(in, span, last);
                for (int i = 0; i <= 200; ++i)
                    ASSERT_EQ(out[i], expected[i]) << span << " day " << i << " of " << last;
            }
        }
    });
}

TEST_F(SrsiFamily, HalvesRoundToEven) {
    struct Case {
        std::vector<double> changes;
        double value;
    } cases[] = {
        {{5, -3, 0}, 62},    // 100 x 5 / 8 = 62.5
        {{127, -73, 0}, 64}, // 100 x 127 / 200 = 63.5
        {{1, 1, -1}, 67},    // 66.67
        {{0, 0, 0}, 0},      // no movement: the day keeps its 0
    };
    for (const Case& c : cases) {
        const std::vector<double> in = inputForSmoothed(0, smoothedFromChanges(c.changes));
        std::fill(out.begin(), out.end(), 0);
        mf->PeriodenCounter = 6;
        families::SmoothedRSICalculation(*mf, 1, out, in, 3, 20, 50, 80, 0);
        EXPECT_EQ(out[6], c.value);
    }
}

TEST_F(SrsiFamily, DefaultsFirstValueAndRisingCloses) {
    std::vector<double> c;
    for (int d = 1; d <= 250; ++d)
        c.push_back(20 + d * 0.5);
    setCloses(c);
    families::SmoothedRSICalculation(*mf, 1, out, mf->CloseK, mf->SRSITimeSpan, 20, 50, 80, 0);
    EXPECT_EQ(out[9], 0);
    for (int i = 10; i <= 250; ++i)
        ASSERT_EQ(out[i], 100) << i;
    EXPECT_TRUE(shown.contains("SRSI  10 of  250"));
    EXPECT_TRUE(shown.contains("SRSI  250 of  250"));
    EXPECT_EQ(shown.last(), "Smoothed RSI calculation, completed");
    // The day texts come as their parts, formed only by whoever reads them.
    EXPECT_EQ(reporter.counted, 241);
}

TEST_F(SrsiFamily, SpanBelowThreeIsReportedAndComputesNothing) {
    setCloses({10, 11, 12, 11, 13, 14});
    for (int span : {2, 0, -4}) {
        shown.clear();
        families::SmoothedRSICalculation(*mf, 1, out, mf->CloseK, span, 20, 50, 80, 1);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](double v) { return v == 0; })) << span;
        EXPECT_EQ(shown.last(), "Smoothed RSI calculation: span out of range");
    }
}

TEST_F(SrsiFamily, SwitchesAndTheLongSpan) {
    setCloses({10, 11, 12, 11, 13, 14});
    families::SmoothedRSICalculation(*mf, 0, out, mf->CloseK, 3, 20, 50, 80, 1);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(out[1], 0);
    // A span beyond the data: no value, but the level lines with Draw 1.
    mf->ScreenIndicator.cls();
    const QImage blank = mf->ScreenIndicator.image();
    families::SmoothedRSICalculation(*mf, 1, out, mf->CloseK, 40, 20, 50, 80, 0);
    EXPECT_EQ(mf->ScreenIndicator.image(), blank);
    EXPECT_EQ(out[5], 0);
    families::SmoothedRSICalculation(*mf, 1, out, mf->CloseK, 40, 20, 50, 80, 1);
    EXPECT_NE(mf->ScreenIndicator.image(), blank);
}

// Span 3 on smoothed closes with the changes below (day 4 on). Days 3 to 5 still meet the zeros
// below day 3 and are 100; then:
//   day:   6  7  8   9   10   11   12  13  14 15 16 17
//   value: 0  0  20  60  100  100  80  50  0  0  0  100
const std::vector<double> kChanges = {-2, -2, -2, -2, 1, 2, 2, 2, -1, -1, 0, 0, 0, 1};

TEST_F(SrsiFamily, SystemCrossingsWithTheFilterOff) {
    setInput(inputForSmoothed(1000, smoothedFromChanges(kChanges)));
    mf->SRSITimeSpan = 3;
    mf->SRSIOverBoughtLevel = 20;
    mf->SRSIOverSoldLevel = 80;
    // The weighted average starts beyond the data: it is 0 on every day, so every close passes.
    mf->SRSISTSMAWFilterTimeSpan = 100;
    evaluation::runSystem(*mf, families::srsiTradingSystems[0]);
    // Entry on the rise to exactly 20 (day 8) and to 100 (day 17); exits on the fall from 100 to 0
    // (day 6) and to exactly 80 (day 12).
    EXPECT_EQ(opens(), std::vector<int>({8, 17}));
    EXPECT_EQ(closes(), std::vector<int>({6, 12}));
    ASSERT_EQ(results().rows(), 2);
    EXPECT_EQ(cell(results(), 1, "SystemName"), "SRSILong1System");
}

TEST_F(SrsiFamily, SystemFilterAgreesWithAPlainWeightedAverage) {
    std::vector<double> in = {0};
    for (int d = 1; d <= 300; ++d)
        in.push_back(60 + 8 * std::sin(d * 0.23) + 3 * std::sin(d * 1.7));
    setInput(in);
    mf->SRSIStaticTradingSystemOnOff = 1;
    mf->SRSISTSMAWFilterTimeSpan = 21;
    mainframe::runFamilySystems(*mf, "SmoothedRSIMainControl");
    const std::vector<double> r = referenceSrsi(in, 10, 300);
    std::vector<int> expectedOpens, expectedCloses;
    for (int t = 11; t <= 300; ++t) {
        double average = 0;
        if (t >= 21) {
            double sum = 0, weights = 0;
            for (int i = 0; i < 21; ++i) {
                sum += (21 - i) * in[t - i];
                weights += 21 - i;
            }
            average = sum / weights;
        }
        if (r[t] >= 20 && r[t - 1] < 20 && in[t] > average) expectedOpens.push_back(t);
        if (r[t] <= 80 && r[t - 1] > 80) expectedCloses.push_back(t);
    }
    EXPECT_FALSE(expectedOpens.empty());
    EXPECT_FALSE(expectedCloses.empty());
    EXPECT_EQ(opens(), expectedOpens);
    EXPECT_EQ(closes(), expectedCloses);
}

TEST_F(SrsiFamily, ChainEntryFollowsItsSwitches) {
    std::vector<double> c;
    for (int d = 1; d <= 80; ++d)
        c.push_back(50 + 5 * std::sin(d * 0.5));
    setCloses(c);
    mf->ScreenIndicator.cls();
    const QImage blank = mf->ScreenIndicator.image();
    mf->SmoothedRelativeStrengthIndexOnOff = 0;
    mf->SRSIStaticTradingSystemOnOff = 1;
    mainframe::runFamily(*mf, "SmoothedRSIMainControl");
    EXPECT_EQ(systems(results()), QStringList({"SRSILong1System"}));
    EXPECT_TRUE(shown.contains("SRSI  80 of  80"));
    mf->SRSIStaticTradingSystemOnOff = 0;
    mf->SmoothedRelativeStrengthIndexOnOff = 1;
    mf->ScreenIndicator.cls();
    mainframe::runFamily(*mf, "SmoothedRSIMainControl");
    EXPECT_EQ(results().rows(), 2);
    EXPECT_NE(mf->ScreenIndicator.image(), blank);
}

} // namespace
