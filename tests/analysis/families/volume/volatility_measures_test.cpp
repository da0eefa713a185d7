/*
 * Checks Wilders' true range and average true range and Chaikin volatility against plain reference
 * loops in the fixture. The true range of a day spans its high and low widened to the close of the
 * day before, starting on day 2. Chaikin averages high minus low over the moving-average span and
 * compares each average with the one rocSpan - 1 days earlier, in percent, or as 100 times the
 * plain difference when that base is 0. Further tests cover worked days, unusable spans, and the
 * main controls with their draw switches.
 */
#include "analysis/families/volume/volatility_measures.h"
#include "volume_strength_fixture.h"
#include <gtest/gtest.h>

namespace {

class VolatilityMeasures : public VolumeStrengthTest {
protected:
    std::vector<double> tr = std::vector<double>(families::kSeriesSize),
                        atr = std::vector<double>(families::kSeriesSize),
                        cv = std::vector<double>(families::kSeriesSize),
                        ss = std::vector<double>(families::kSeriesSize);
    void wilders(double span, int16_t drawTr = 0, int16_t drawAtr = 0) {
        families::WildersVolatilityCalculation(*mf, 1, 2, mf->PeriodenCounter, mf->HighK, mf->LowK,
                                               mf->CloseK, tr, span, atr, drawTr, drawAtr, mf->ScreenMain);
    }
    void chaikin(double maSpan, double rocSpan, int16_t drawCv = 0, int16_t drawSs = 0) {
        families::ChaikinVolatilityCalculation(*mf, 1, maSpan, rocSpan, cv, ss, drawCv, drawSs);
    }
    // Day 1 has no close before it, so its true range stays 0.
    std::vector<double> referenceTrueRange(int n) const {
        std::vector<double> out(size_t(n) + 1, 0.0);
        for (int i = 2; i <= n; ++i)
            out[size_t(i)] = std::max(mf->HighK[size_t(i)], mf->CloseK[size_t(i - 1)]) -
                             std::min(mf->LowK[size_t(i)], mf->CloseK[size_t(i - 1)]);
        return out;
    }
    std::vector<double> referenceChaikin(int n, int maSpan, int rocSpan) const {
        std::vector<double> range(size_t(n) + 1, 0.0), out(size_t(n) + 1, 0.0);
        for (int i = 1; i <= n; ++i)
            range[size_t(i)] = mf->HighK[size_t(i)] - mf->LowK[size_t(i)];
        const std::vector<double> avg = referenceSma(range, n, maSpan);
        // The first value falls on day maSpan + rocSpan; earlier days, and every day when that sum
        // exceeds n, stay 0.
        for (int x = maSpan + rocSpan; x <= n; ++x) {
            const double base = avg[size_t(x - rocSpan + 1)];
            // A base average of 0 would divide by zero, so the plain difference times 100 is taken
            // instead.
            out[size_t(x)] = base != 0 ? 100 * (avg[size_t(x)] - base) / base : 100 * (avg[size_t(x)] - base);
        }
        return out;
    }
};

TEST_F(VolatilityMeasures, TrueRangeWorkedDays) {
    setCloses(std::vector<double>(4, 0));
    setDay(1, 11, 9, 10, 1);
    setDay(2, 14, 12, 13, 1); // low above the previous close 10: 14 - 10
    setDay(3, 11, 9, 10, 1);  // high below the previous close 13: 13 - 9
    setDay(4, 12, 8, 11, 1);  // the range holds the previous close 10: 12 - 8
    wilders(2);
    expectSameDays(tr, std::vector<double>{0, 0, 4, 4, 4}, 4, "TR");
    EXPECT_EQ(atr[1], 0);
    // With span 2 the newest true range weighs 2 and the one before weighs 1: day 1's 0 and day
    // 2's 4 give 8 / 3.
    EXPECT_EQ(atr[2], (2 * 4 + 1 * 0) / 3.0);
    EXPECT_EQ(atr[4], (2 * 4 + 1 * 4) / 3.0);
    EXPECT_EQ(shown.first(), "Wilders Volatility Index / True Range calculation ...");
    EXPECT_EQ(shown.last(), "Wilders Volatility Index / True Range calculation, completed");
}

TEST_F(VolatilityMeasures, WildersAgreesWithThePlainLoops) {
    setWavyVolumeBars(120);
    for (int span : {1, 14, 130}) {
        SCOPED_TRACE(span);
        wilders(span);
        const std::vector<double> want = referenceTrueRange(120);
        expectSameDays(tr, want, 120, "TR");
        std::vector<double> avg(121, 0.0);
        // A span of 130 is longer than the 120 days, so the average true range is expected to stay
        // 0 on every day.
        if (span <= 120) avg = referenceWma(want, 120, span);
        expectSameDays(atr, avg, 120, "ATR");
    }
    shown.clear();
    wilders(-1);
    EXPECT_TRUE(shown.last().contains("AverageTrueRangeTimeSpan-1 is not a usable time span"));
}

TEST_F(VolatilityMeasures, ChaikinAgreesWithThePlainLoops) {
    setWavyVolumeBars(120);
    struct Case {
        int maSpan, rocSpan;
    };
    // The cases cover a moving-average span of 0 and a pair (60 + 70) longer than the file, where
    // the line stays 0.
    for (const Case c : {Case{10, 10}, Case{3, 1}, Case{0, 5}, Case{60, 70}}) {
        SCOPED_TRACE(c.maSpan * 1000 + c.rocSpan);
        chaikin(c.maSpan, c.rocSpan);
        const std::vector<double> want = referenceChaikin(120, c.maSpan, c.rocSpan);
        expectSameDays(cv, want, 120, "CV");
        expectSameDays(ss, referenceSmooth(want, 4, 120), 120, "SS");
    }
    // With the defaults CV starts at day 20 and compares the average of day 20 with that of day 11.
    chaikin(10, 10);
    EXPECT_EQ(cv[19], 0);
    EXPECT_NE(cv[20], 0);
    // A rate of change without a window is refused.
    shown.clear();
    // A rate-of-change span of 0 is refused; day 30 is checked at 0 afterwards, so the refused
    // call leaves no value there.
    chaikin(10, 0);
    EXPECT_TRUE(shown.last().contains("CVRateOfChange 0 is not a usable time span"));
    EXPECT_EQ(cv[30], 0);
}

TEST_F(VolatilityMeasures, ChaikinBaseOfZeroTakesTheDifference) {
    // Ten days without range, then ranges of 2: the averages of the flat days are 0.
    std::vector<double> closes(30, 50);
    setCloses(closes);
    for (int d = 11; d <= 30; ++d)
        setDay(d, 51, 49, 50, 1);
    chaikin(2, 3);
    EXPECT_EQ(cv[10], 0);
    // Day 12 averages 2 against day 10's 0, giving 200; day 13 averages 2 against day 11's 1,
    // giving 100.
    EXPECT_EQ(cv[11], 100 * (1 - 0)); // the average of day 11 is (0 + 2) / 2, the base day 9 is 0
    EXPECT_EQ(cv[12], 100 * (2 - 0));
    EXPECT_EQ(cv[13], 100 * (2 - 1) / 1.0);
    expectSameDays(cv, referenceChaikin(30, 2, 3), 30, "CV");
}

TEST_F(VolatilityMeasures, EntriesAndTheirSwitches) {
    setWavyVolumeBars(100);
    clearAllScreens();
    families::WildersVolatilityIndexMainControl(*mf);
    families::ChaikinVolatilityMainControl(*mf);
    // Both chart switches are off by default, so neither entry reports anything.
    EXPECT_TRUE(shown.isEmpty());
    // Wilders with both draw switches off draws nothing; the true range is drawn only when asked
    // (off by default).
    mf->WilderVolatilityChartIndicatorOnOff = 1;
    mf->DrawAverageTrueRangeOnOff = 0;
    families::WildersVolatilityIndexMainControl(*mf);
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    EXPECT_TRUE(blank(mf->ScreenMain)); // the screen argument is not drawn on
    mf->DrawAverageTrueRangeOnOff = 1;
    families::WildersVolatilityIndexMainControl(*mf);
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    expectSameDays(families::wildersTrueRange(*mf), referenceTrueRange(100), 100, "TR");
    // The stored lines use the default average span of 14.
    expectSameDays(families::wildersAverageTrueRange(*mf), referenceWma(referenceTrueRange(100), 100, 14),
                   100, "ATR");
    // Chaikin: its zero line is drawn with both draw switches off.
    clearAllScreens();
    mf->WilderVolatilityChartIndicatorOnOff = 0;
    mf->ChaikinVolatilityOnOff = 1;
    mf->DrawChaikinVolatilityOnOff = 0;
    mf->DrawChaikinVolatilitySpecialSmoothedOnOff = 0;
    families::ChaikinVolatilityMainControl(*mf);
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    const QImage zeroOnly = mf->ScreenIndicator.image();
    mf->DrawChaikinVolatilityOnOff = 1;
    mf->ScreenIndicator.cls();
    families::ChaikinVolatilityMainControl(*mf);
    EXPECT_NE(mf->ScreenIndicator.image(), zeroOnly);
    // The stored Chaikin line matches a moving-average span of 10 and a rate-of-change span of 10.
    expectSameDays(families::chaikinVolatilityLine(*mf), referenceChaikin(100, 10, 10), 100, "CV");
}

} // namespace
