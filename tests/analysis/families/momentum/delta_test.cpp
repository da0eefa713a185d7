/*
 * Checks the Delta family of the momentum analysis against plain loops written here.
 * referenceDelta recomputes the day-to-day percent change of the close, and the shared fixture's
 * referenceWma and referenceSmooth average it. DeltaCalculation fills the three member buffers,
 * which are then compared day by day. Further tests cover the on/off switches of the chart and the
 * dispatcher, zero-crossing trades for every row of deltaTradingSystems, and the report for a time
 * span below one.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/momentum/delta.h"
#include "momentum_fixture.h"
#include <gtest/gtest.h>

using families::DeltaTradingSystem;

namespace {

class Delta : public MomentumTest {
protected:
    // Output buffers for DeltaCalculation, sized to the full series so that any day index used
    // here stays in range.
    std::vector<double> line = std::vector<double>(families::kSeriesSize),
                        wma = std::vector<double>(families::kSeriesSize),
                        smoothed = std::vector<double>(families::kSeriesSize);
    // Day x holds 100 * (close x - close x-1) / close x-1. Day 0, day 1 and any day after a zero
    // close stay 0.
    std::vector<double> referenceDelta(int n) {
        std::vector<double> d(size_t(n) + 1, 0.0);
        for (int x = 2; x <= n; ++x)
            if (mf->CloseK[size_t(x - 1)] != 0)
                d[size_t(x)] =
                    (mf->CloseK[size_t(x)] - mf->CloseK[size_t(x - 1)]) / (mf->CloseK[size_t(x - 1)] / 100);
        return d;
    }
    void run(const char* name) { runRow(families::deltaTradingSystems, name); }
};

TEST_F(Delta, LinesAgreeWithThePlainLoops) {
    std::vector<double> closes = wavyCloses(50);
    // closes[19] is day 20, so day 20 falls to -100 %, since (0 - c) / (c / 100) = -100.
    closes[19] = 0; // day 21 keeps 0: no division by the zero close of day 20
    setCloses(closes);
    families::DeltaCalculation(*mf, 1, mf->CloseK, line, 1, 5, wma, 1, smoothed, 0);
    const std::vector<double> d = referenceDelta(50);
    const std::vector<double> w = referenceWma(d, 50, 5);
    // The smoothed line smooths the delta line itself, from day span + 4.
    const std::vector<double> s = referenceSmooth(d, 9, 50);
    for (int x = 0; x <= 50; ++x) {
        EXPECT_EQ(line[size_t(x)], d[size_t(x)]) << x;
        EXPECT_EQ(wma[size_t(x)], w[size_t(x)]) << x;
        EXPECT_EQ(smoothed[size_t(x)], s[size_t(x)]) << x;
    }
    EXPECT_EQ(line[21], 0);
    EXPECT_EQ(line[20], -100);
    EXPECT_EQ(shown.first(), "Delta caclulation ...");
    EXPECT_EQ(shown.last(), "Delta caclulation, completed");
}

TEST_F(Delta, SwitchValuesOtherThanOne) {
    setCloses(wavyCloses(40));
    // 2 computes the smoothed line; 2 neither computes nor draws the average.
    families::DeltaCalculation(*mf, 1, mf->CloseK, line, 2, 5, wma, 2, smoothed, 0);
    EXPECT_NE(smoothed[20], 0);
    EXPECT_EQ(wma[20], 0);
    // Drawing: the optional lines at 2 draw what the defaults draw (zero line and histogram).
    clearScreens();
    mf->DeltaOnOff = 1;
    families::DeltaChartIndicator(*mf);
    const QImage defaults = mf->ScreenIndicator.image();
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    mf->ScreenIndicator.cls();
    mf->DeltaWMAOnOff = 2;
    mf->DeltaWMASpecialSmoothedOnOff = 2;
    families::DeltaChartIndicator(*mf);
    // With both optional lines at 2, the image matches the default drawing pixel for pixel.
    EXPECT_EQ(mf->ScreenIndicator.image(), defaults);
    mf->ScreenIndicator.cls();
    mf->DeltaWMAOnOff = 1;
    families::DeltaChartIndicator(*mf);
    // Switch 1 adds the average line, so the image differs.
    EXPECT_NE(mf->ScreenIndicator.image(), defaults);
}

TEST_F(Delta, SwitchesOfTheEntry) {
    setCloses(wavyCloses(60));
    clearScreens();
    mainframe::runFamily(*mf, "DeltaMainControl");
    // With every switch at its default, the entry shows no text and draws nothing.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    mf->DeltaSTSOnOff = 1;
    mainframe::runFamily(*mf, "DeltaMainControl");
    // The four systems run in table order.
    EXPECT_EQ(systems(results()), QStringList({"DeltaSTSLong1", "DeltaSTSLong1Inverted", "DeltaSTSLong2",
                                               "DeltaSTSLong2Inverted"}));
    EXPECT_TRUE(blank(mf->ScreenIndicator)); // the systems draw nothing
}

TEST_F(Delta, EverySystemTradesTheZeroCrossingsWithItsStops) {
    setCloses(wavyCloses(200));
    mf->DeltaWMATimeSpan = 4;
    const std::vector<double> d = referenceDelta(200);
    for (const DeltaTradingSystem& row : families::deltaTradingSystems) {
        SCOPED_TRACE(row.SystemName);
        // Each row trades its own line: the smoothed line with window 8 (span 4 + 4), or else the
        // weighted average over 4 days.
        const std::vector<double> l =
            row.parameters.smoothed ? referenceSmooth(d, 8, 200) : referenceWma(d, 200, 4);
        const bool inv = row.parameters.inverted;
        const auto entry = [&](int x) {
            // The plain rows enter on an upward crossing of zero and the inverted rows on a
            // downward one. The exit lambda is the mirror case.
            return inv ? l[size_t(x)] <= 0 && l[size_t(x - 1)] > 0
                       : l[size_t(x)] >= 0 && l[size_t(x - 1)] < 0;
        };
        const auto exit = [&](int x) {
            return inv ? l[size_t(x)] > 0 && l[size_t(x - 1)] <= 0
                       : l[size_t(x)] < 0 && l[size_t(x - 1)] >= 0;
        };
        // The expected marks come from an independent walk from day 5 to day 200, using the same
        // two stop pairs as the system.
        const ReferenceMarks want =
            referenceWalk(mf->CloseK, 5, 200, entry, exit, {{true, 2}, {false, -0.5}});
        run(row.SystemName);
        EXPECT_EQ(opens(), want.opens);
        EXPECT_EQ(exits(), want.exits);
        EXPECT_FALSE(want.opens.empty());
        if (row.parameters.smoothed) {
            // The smoothed line is 0 up to day 7. Day 8 cannot cross, because day 7 is neither
            // below nor above 0, so the earliest open is day 9.
            EXPECT_GE(want.opens.front(), 9); // smoothed line 0 up to span + 3
        }
    }
}

TEST_F(Delta, SpanBelowOneIsReportedAndWritesNothing) {
    setCloses(wavyCloses(40));
    mf->DeltaWMATimeSpan = -1;
    run("DeltaSTSLong1");
    EXPECT_TRUE(opens().empty() && exits().empty());
    EXPECT_TRUE(shown.contains("DeltaSTSLong1: DeltaWMATimeSpan-1 is not a usable time span"));
    // A bad span still produces one result row, with no marks.
    EXPECT_EQ(systems(results()), QStringList({"DeltaSTSLong1"}));
    // The chart with the average on would draw from before day 1: reported, nothing computed.
    shown.clear();
    line.assign(line.size(), 0);
    families::DeltaCalculation(*mf, 1, mf->CloseK, line, 1, -6, wma, 0, smoothed, 1);
    EXPECT_EQ(shown.last(), "Delta caclulation: DeltaWMATimeSpan-6 is not a usable time span");
    // Day 10 stays at the 0 written above, which shows the delta line was not computed.
    EXPECT_EQ(line[10], 0);
}

} // namespace
