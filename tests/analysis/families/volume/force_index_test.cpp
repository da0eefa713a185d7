/*
 * Tests the Force Index study, which multiplies each day's close change by that day's volume over
 * a divider and also builds a smoothed series, and the trading systems built on the two series.
 * Each test fills the fixture's bars, runs the calculation directly, through `runRow` or through
 * the family's main control, and compares the results with plain loops (`reference`,
 * `referenceSmooth` with span 6, `referenceWma`, `referenceWalk`). Screens and the `shown` message
 * list are cleared before a check that depends on what a run drew or reported.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/volume/force_index.h"
#include "volume_strength_fixture.h"
#include <gtest/gtest.h>

namespace {

class ForceIndex : public VolumeStrengthTest {
protected:
    std::vector<double> fi = std::vector<double>(families::kSeriesSize),
                        ss = std::vector<double>(families::kSeriesSize);
    // Day 1 has no previous close and stays 0. For example, a close going from 10 to 12 on volume
    // 2000 with divider 1000 gives 2 x 2 = 4.
    std::vector<double> reference(int n, double divider) const {
        std::vector<double> out(size_t(n) + 1, 0.0);
        for (int i = 2; i <= n; ++i)
            out[size_t(i)] =
                (mf->CloseK[size_t(i)] - mf->CloseK[size_t(i - 1)]) * (mf->VolumeK[size_t(i)] / divider);
        return out;
    }
    // `drawFi` and `drawSs` default to 0, so plain calls compute the series without asking for
    // them to be drawn.
    void compute(double divider, int16_t drawFi = 0, int16_t drawSs = 0) {
        families::ForceIndexCalculation(*mf, 1, divider, fi, ss, drawFi, drawSs);
    }
    void run(const char* name) { runRow(families::forceIndexTradingSystems, name); }
};

TEST_F(ForceIndex, WorkedDays) {
    setCloses({10, 12, 12, 9, 11, 11.5});
    for (int d = 1; d <= 6; ++d)
        mf->VolumeK[size_t(d)] = 1000 * d;
    // Day 5 still has a close change (9 to 11), but with zero volume its value is 0.
    mf->VolumeK[5] = 0;
    compute(1000);
    // Day 2: +2 x 2; day 3: unchanged close; day 4: -3 x 4; day 5: no volume; day 6: +0.5 x 6.
    const std::vector<double> want{0, 0, 4, 0, -12, 0, 3};
    expectSameDays(fi, want, 6, "FI");
    for (int d = 0; d <= 5; ++d)
        EXPECT_EQ(ss[size_t(d)], 0) << d;
    // Only day 6 has a smoothed value, since days 0 to 5 stay 0: (3 + 0 - 24 + 0) / 6 = -3.5.
    EXPECT_EQ(ss[6], (3 + 2 * 0 + 2 * -12 + 0) / 6.0);
}

TEST_F(ForceIndex, SeriesAgreeWithThePlainLoops) {
    setWavyVolumeBars(80);
    // A fractional divider scales the values up, and a negative divider flips their sign. Both
    // series must follow each case.
    for (double divider : {1000.0, 1.0, 0.5, -250.0}) {
        SCOPED_TRACE(divider);
        compute(divider);
        const std::vector<double> want = reference(80, divider);
        expectSameDays(fi, want, 80, "FI");
        expectSameDays(ss, referenceSmooth(want, 6, 80), 80, "SS");
    }
    EXPECT_EQ(shown.first(), "Force Index calculation ...");
    EXPECT_EQ(shown.last(), "Force Index calculation, completed");
}

TEST_F(ForceIndex, ADividerOfZeroIsReportedAndNothingComputed) {
    setWavyVolumeBars(40);
    // `fi` is prefilled with 3, so reading 0 afterwards shows the zero divider resets the series
    // rather than leaving them untouched.
    fi.assign(fi.size(), 3);
    const uint64_t before = beeps();
    clearAllScreens();
    // Both draw switches are on, yet the indicator screen must stay blank.
    compute(0, 1, 1);
    EXPECT_GT(beeps(), before);
    EXPECT_EQ(shown.last(),
              "Force Index calculation: ForceIndexVolumeDivider 0 is not a usable volume divider");
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    for (int x = 0; x <= 40; ++x)
        EXPECT_EQ(fi[size_t(x)] + ss[size_t(x)], 0) << x;
    // The system still gets its row, without marks.
    mf->ForceIndexVolumeDivider = 0;
    run("ForceIndexLongSystem2");
    EXPECT_TRUE(opens().empty());
    EXPECT_EQ(systems(results()), QStringList({"ForceIndexLongSystem2"}));
}

TEST_F(ForceIndex, LiveSystemTurnsOfTheSmoothedLineFilteredByTheWeightedClose) {
    setWavyVolumeBars(500);
    const std::vector<double> f = reference(500, 1000);
    const std::vector<double> s = referenceSmooth(f, 6, 500);
    const auto& c = mf->CloseK;
    // The open pattern asks for three smoothed days above 0, then one at or below 0, with the raw
    // value under the smoothed one and the close above the weighted average. Exits mirror this
    // around 0.
    for (int wmaSpan : {13, 600}) { // 600: the filter is 0 everywhere, any positive close passes
        SCOPED_TRACE(wmaSpan);
        mf->ForceIndexSTSMATimeSpan = wmaSpan;
        std::vector<double> w(501, 0.0);
        // A span longer than the 500 days leaves `w` at 0, so every positive close passes the
        // filter.
        if (wmaSpan <= 500) w = referenceWma(c, 500, wmaSpan);
        std::vector<int> wantOpens, wantExits, unfiltered;
        for (int i = 5; i <= 500; ++i) {
            const auto at = [&](int d) { return s[size_t(d)]; };
            const bool down =
                at(i) <= 0 && at(i - 1) > 0 && at(i - 2) > 0 && at(i - 3) > 0 && f[size_t(i)] < at(i);
            if (down) unfiltered.push_back(i);
            if (down && c[size_t(i)] > w[size_t(i)]) wantOpens.push_back(i);
            if (at(i) >= 0 && at(i - 1) < 0 && at(i - 2) < 0 && at(i - 3) < 0 && f[size_t(i)] > at(i))
                wantExits.push_back(i);
        }
        run("ForceIndexLongSystem2");
        EXPECT_EQ(opens(), wantOpens);
        EXPECT_EQ(exits(), wantExits);
        EXPECT_FALSE(wantOpens.empty());
        EXPECT_FALSE(wantExits.empty());
        if (wmaSpan == 13) {
            EXPECT_LT(wantOpens.size(), unfiltered.size()); // the filter bites
        }
        if (wmaSpan == 600) {
            EXPECT_EQ(wantOpens, unfiltered);
        }
    }
}

TEST_F(ForceIndex, UndispatchedSystemCrossesZeroWithStops) {
    setWavyVolumeBars(500);
    const std::vector<double> s = referenceSmooth(reference(500, 1000), 6, 500);
    const auto up = [&](int i) { return s[size_t(i)] > 0 && s[size_t(i - 1)] <= 0; };
    const auto down = [&](int i) { return s[size_t(i)] < 0 && s[size_t(i - 1)] >= 0; };
    // `{true, 2}` and `{false, -2}` are the profit stop and the stop loss, in percent, for the
    // walk over the zero crossings of the smoothed line.
    const ReferenceMarks want = referenceWalk(mf->CloseK, 5, 500, up, down, {{true, 2}, {false, -2}});
    run("ForceIndexLongSSCrossPSp2SLm2");
    EXPECT_EQ(opens(), want.opens);
    EXPECT_EQ(exits(), want.exits);
    EXPECT_FALSE(want.opens.empty());
    // Entry 1 of the system table is not dispatched, so only the direct `runRow` call marks it.
    EXPECT_FALSE(families::forceIndexTradingSystems[1].dispatched);
}

TEST_F(ForceIndex, ShortHistoryAndSwitches) {
    // Before day 9 neither pattern can hold: no marks, still a row.
    setWavyVolumeBars(8);
    mf->ForceIndexStaticTradingSystemOnOff = 1;
    mainframe::runFamily(*mf, "ForceIndexMainControl");
    EXPECT_TRUE(opens().empty() && exits().empty());
    EXPECT_EQ(systems(results()), QStringList({"ForceIndexLongSystem2"}));

    setWavyVolumeBars(120);
    // With both switches off the entry posts no message and draws nothing.
    mf->ForceIndexStaticTradingSystemOnOff = 0;
    clearAllScreens();
    shown.clear();
    mainframe::runFamily(*mf, "ForceIndexMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    // System on, chart off: the white zero line only (the evaluation's position bands, which
    // clear the indicator screens, are off).
    mf->DrawStaticTradingSignalsOnOff = 0;
    // With only the system on, its calculation message comes before the study's own message, and
    // the run ends with the system's completion message.
    mf->ForceIndexStaticTradingSystemOnOff = 1;
    mainframe::runFamily(*mf, "ForceIndexMainControl");
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    EXPECT_LT(shown.indexOf("ForceIndexLongSystem2 calculation ..."),
              shown.indexOf("Force Index calculation ..."));
    EXPECT_EQ(shown.last(), "ForceIndexLongSystem2 calculation, completed");
    EXPECT_EQ(families::forceIndexLine(*mf)[60], 0);
    // Chart on: the chart part's series with the divider setting.
    mf->ForceIndexStaticTradingSystemOnOff = 0;
    mf->ForceIndexChartIndicatorOnOff = 1;
    // The chart part reads the divider from this setting, so the expected series use 10.
    mf->ForceIndexVolumeDivider = 10;
    mainframe::runFamily(*mf, "ForceIndexMainControl");
    expectSameDays(families::forceIndexLine(*mf), reference(120, 10), 120, "FI");
    expectSameDays(families::forceIndexSmoothed(*mf), referenceSmooth(reference(120, 10), 6, 120), 120, "SS");
}

} // namespace
