/*
 * Tests the Williams accumulation distribution family: its line and weighted trigger average
 * against plain reference loops, the two long systems that trade the trigger crossings behind a
 * weighted close filter, and the main control's chart and system switches. A six-day worked
 * example pins the true-range rule by hand before wavy data is checked at several spans.
 */
#include "analysis/control/main_control.h"
#include "analysis/families/volume/williams_accumulation_distribution.h"
#include "volume_strength_fixture.h"
#include <gtest/gtest.h>

namespace {

class WilliamsAccumulationDistribution : public VolumeStrengthTest {
protected:
    // Both outputs are sized to the family's series length; compute writes the line into wad and
    // its trigger average into ma.
    std::vector<double> wad = std::vector<double>(families::kSeriesSize),
                        ma = std::vector<double>(families::kSeriesSize);
    // The day's value by the true-range rule, summed from day 2 on.
    std::vector<double> reference(int n) const {
        std::vector<double> ad(size_t(n) + 1, 0.0), sum(size_t(n) + 1, 0.0);
        const auto& c = mf->CloseK;
        // Day 1 has no previous close and keeps 0, as does any day whose close is unchanged.
        for (int i = 2; i <= n; ++i) {
            if (c[size_t(i)] > c[size_t(i - 1)])
                ad[size_t(i)] = c[size_t(i)] - std::min(mf->LowK[size_t(i)], c[size_t(i - 1)]);
            else if (c[size_t(i)] < c[size_t(i - 1)])
                ad[size_t(i)] = c[size_t(i)] - std::max(mf->HighK[size_t(i)], c[size_t(i - 1)]);
        }
        // The running total starts on day 2, and each later day adds its own value to it.
        sum[2] = n >= 2 ? ad[2] : 0;
        for (int i = 3; i <= n; ++i)
            sum[size_t(i)] = sum[size_t(i - 1)] + ad[size_t(i)];
        return sum;
    }
    void compute(double span, int16_t draw = 0) {
        families::WilliamsAccumulationDistributionCalculation(*mf, 1, wad, ma, span, draw);
    }
    // Evaluates the named entry of the family's system table on the current bars; opens() and
    // exits() then read the days it marked.
    void run(const char* name) { runRow(families::williamsAccumulationDistributionTradingSystems, name); }
};

TEST_F(WilliamsAccumulationDistribution, WorkedDays) {
    setCloses({10, 11, 10.5, 10.5, 12, 11});
    // high, low, close
    setDay(2, 11.5, 10.6, 11, 1);   // rising, low above the previous close: TRL = 10, +1
    setDay(3, 11.2, 10.2, 10.5, 1); // falling, high above the previous close: TRH = 11.2, -0.7
    setDay(4, 10.9, 10.1, 10.5, 1); // unchanged close: 0
    setDay(5, 12.5, 10.5, 12, 1);   // rising, low equal to the previous close: TRL = 10.5, +1.5
    setDay(6, 12, 10.8, 11, 1);     // falling, high equal to the previous close: TRH = 12, -1
    // Span 2 weights today twice and yesterday once, so the average is (2 * today + yesterday) /
    // 3.
    compute(2);
    EXPECT_EQ(wad[1], 0);
    EXPECT_EQ(wad[2], 1);
    // Day 3 falls: 10.5 - max(11.2, 11) = -0.7, added to day 2's 1 gives 0.3.
    EXPECT_DOUBLE_EQ(wad[3], 1 + (10.5 - 11.2));
    EXPECT_EQ(wad[4], wad[3]);
    EXPECT_EQ(wad[5], wad[4] + 1.5);
    EXPECT_EQ(wad[6], wad[5] - 1);
    EXPECT_EQ(ma[1], 0);
    // Day 1's line is 0, so day 2's average is (2 * 1 + 0) / 3 = 2/3.
    EXPECT_EQ(ma[2], (2 * wad[2] + 1 * wad[1]) / 3);
    EXPECT_EQ(ma[6], (2 * wad[6] + 1 * wad[5]) / 3);
}

TEST_F(WilliamsAccumulationDistribution, SeriesAgreeWithThePlainLoops) {
    setWavyVolumeBars(90);
    // Span 1 makes the average follow the line; spans 90 and 120 reach and pass the 90 days of
    // data.
    for (int span : {1, 8, 90, 120}) {
        SCOPED_TRACE(span);
        compute(span);
        const std::vector<double> want = reference(90);
        expectSameDays(wad, want, 90, "WAD");
        expectSameDays(ma, referenceWma(want, 90, span), 90, "MA");
    }
    EXPECT_EQ(shown.first(), "Williams Accumulation Distribution calculation ...");
    EXPECT_EQ(shown.last(), "Williams Accumulation Distribution calculation, completed");
    shown.clear();
    // A negative span is refused with a message naming the switch and its value.
    compute(-3);
    EXPECT_TRUE(shown.last().contains("WADMATriggerTimeSpan-3 is not a usable time span"));
}

TEST_F(WilliamsAccumulationDistribution, SystemsMarkTheCrossingsOfTheTriggerLine) {
    setWavyVolumeBars(500);
    const std::vector<double> w = reference(500);
    const auto& c = mf->CloseK;
    struct Case {
        int triggerSpan;
        int filterSpan;
    };
    // A filter span of 900 is longer than the 500 days, so the filter stays 0 and the filter test
    // only asks for a close above 0.
    for (const Case k : {Case{8, 55}, Case{5, 20}, Case{8, 900}}) {
        // Encodes both spans in one number, e.g. 8055 for trigger 8 and filter 55.
        SCOPED_TRACE(k.triggerSpan * 1000 + k.filterSpan);
        mf->WADMATriggerTimeSpan = k.triggerSpan;
        mf->WADSTSMAWFilterTimeSpan = k.filterSpan;
        const std::vector<double> m = referenceWma(w, 500, k.triggerSpan);
        std::vector<double> filter(501, 0.0); // beyond the data the filter stays 0
        if (k.filterSpan <= 500) filter = referenceWma(c, 500, k.filterSpan);
        std::vector<int> invOpens, invExits, plainOpens, plainExits;
        for (int i = k.triggerSpan + 1; i <= 500; ++i) {
            const bool pass = c[size_t(i)] > filter[size_t(i)];
            // The inverted system opens when the line drops from above the trigger to on or below
            // it with the close above the filter; it exits on the rise back above, and the filter
            // gates only its openings.
            if (w[size_t(i)] <= m[size_t(i)] && w[size_t(i - 1)] > m[size_t(i - 1)] && pass)
                invOpens.push_back(i);
            if (w[size_t(i)] > m[size_t(i)] && w[size_t(i - 1)] <= m[size_t(i - 1)]) invExits.push_back(i);
            // The plain system mirrors it: it opens when the line rises from below onto or above
            // the trigger and exits when it drops back below.
            if (w[size_t(i)] >= m[size_t(i)] && w[size_t(i - 1)] < m[size_t(i - 1)] && pass)
                plainOpens.push_back(i);
            if (w[size_t(i)] < m[size_t(i)] && w[size_t(i - 1)] >= m[size_t(i - 1)]) plainExits.push_back(i);
        }
        run("WilliamsAccumulationLong1SystemInverted");
        EXPECT_EQ(opens(), invOpens);
        EXPECT_EQ(exits(), invExits);
        run("WilliamsAccumulationLong1System");
        EXPECT_EQ(opens(), plainOpens);
        EXPECT_EQ(exits(), plainExits);
        // The lists must not be empty, so the equalities compare real signals rather than two
        // empty lists.
        EXPECT_FALSE(invOpens.empty());
        EXPECT_FALSE(plainOpens.empty());
    }
    EXPECT_FALSE(families::williamsAccumulationDistributionTradingSystems[1].dispatched);
}

TEST_F(WilliamsAccumulationDistribution, SwitchesOfTheEntry) {
    setWavyVolumeBars(150);
    clearAllScreens();
    mainframe::runFamily(*mf, "WilliamsAccumulationDistributionMainControl");
    // With every switch off, the main control shows nothing at all.
    EXPECT_TRUE(shown.isEmpty());
    // System on, chart off: nothing is drawn, the system gets its row.
    mf->WADStaticTradingSystemOnOff = 1;
    mainframe::runFamily(*mf, "WilliamsAccumulationDistributionMainControl");
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    EXPECT_EQ(systems(results()), QStringList({"WilliamsAccumulationLong1SystemInverted"}));
    EXPECT_EQ(shown.last(), "WilliamsAccumulationLong1SystemInverted calculation, completed");
    // A negative trigger span: the system reports it and writes nothing, and is still evaluated.
    mf->WADMATriggerTimeSpan = -2;
    // Evaluated directly, the system reports the unusable span under its own name and opens
    // nothing.
    run("WilliamsAccumulationLong1SystemInverted");
    EXPECT_TRUE(shown.contains(
        "WilliamsAccumulationLong1SystemInverted: WADMATriggerTimeSpan-2 is not a usable time span"));
    EXPECT_TRUE(opens().empty());
    // Chart on: both lines drawn.
    mf->WADMATriggerTimeSpan = 8;
    // The trigger span is set back to 8 and the system switched off, so only the chart part runs.
    mf->WADStaticTradingSystemOnOff = 0;
    mf->WilliamsAccumulationDistributionChartIndicatorOnOff = 1;
    mainframe::runFamily(*mf, "WilliamsAccumulationDistributionMainControl");
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    // The drawn line and trigger read back from the object match the reference loop and its span-8
    // weighted average over the 150 days.
    expectSameDays(families::williamsAccumulationDistributionLine(*mf), reference(150), 150, "WAD");
    expectSameDays(families::williamsAccumulationDistributionTrigger(*mf),
                   referenceWma(reference(150), 150, 8), 150, "MA");
}

} // namespace
