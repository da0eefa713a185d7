#include "analysis/control/main_control.h"
#include "analysis/families/volume/one_day_strength_with_volume.h"
#include "volume_strength_fixture.h"
#include <gtest/gtest.h>

namespace {

class OneDayStrength : public VolumeStrengthTest {
protected:
    std::vector<double> s = std::vector<double>(families::kSeriesSize),
                        ss = std::vector<double>(families::kSeriesSize),
                        vc = std::vector<double>(families::kSeriesSize);
    void compute(int16_t drawS = 0, int16_t drawSs = 0) {
        families::OneDayStrenghWithVolumeCalculation(*mf, 1, 80, 50, 20, s, ss, vc, drawS, drawSs);
    }
    // Cycles of five days whose strengths are 30, 80, 50, 20, 60 and whose closes go b, b + 3, b + 1,
    // b - 1, b - 3, the next cycle starting at b - 4: only the days at 30 are followed by a rise.
    std::vector<double> setCycles(int cycles) {
        const double strength[5] = {30, 80, 50, 20, 60};
        const double move[5] = {0, 3, 1, -1, -3};
        std::vector<double> closes;
        for (int k = 0; k < cycles; ++k)
            for (double m : move)
                closes.push_back(200 - 4 * k + m);
        setCloses(closes);
        std::vector<double> want(closes.size() + 1, 0.0);
        for (size_t d = 1; d <= closes.size(); ++d) {
            const double low = closes[d - 1] - strength[(d - 1) % 5] / 10;
            setDay(int(d), low + 10, low, closes[d - 1], 1000);
            if (d >= 2) want[d] = strength[(d - 1) % 5];
        }
        return want;
    }
};

TEST_F(OneDayStrength, WorkedDays) {
    setCloses(std::vector<double>(8, 0));
    struct Day {
        double high, low, close, volume, strength, volumeChange;
    };
    const Day days[] = {
        {11, 9, 10, 0, 0, 0},           // day 1: never computed
        {12, 10, 12, 500, 100, 0},      // close at the high; the day before had no volume
        {12, 10, 10, 500, 0, 0},        // close at the low; same volume
        {12, 8, 11, 1000, 75, 100},     // double the volume
        {10, 10, 10, 250, 0, -75},      // no range, close at the low
        {10, 10, 10.125, 250, 12, 0},   // no range, close above: 12.5 rounds to the even 12
        {10, 10, 10.375, 500, 38, 100}, // 37.5 rounds to 38
        {10, 10, 9.5, 0, -50, -100},    // no range, close below (inconsistent): -50
    };
    for (int d = 1; d <= 8; ++d)
        setDay(d, days[d - 1].high, days[d - 1].low, days[d - 1].close, days[d - 1].volume);
    compute();
    for (int d = 1; d <= 8; ++d) {
        EXPECT_EQ(s[size_t(d)], days[d - 1].strength) << d;
        EXPECT_EQ(vc[size_t(d)], days[d - 1].volumeChange) << d;
    }
    expectSameDays(ss, referenceSmooth(copy(s, 8), 4, 8), 8, "SS");
    EXPECT_EQ(shown.first(), "Tovrinscher One Day Strengh With Volume calculation ...");
    EXPECT_EQ(shown.last(), "Tovrinscher One Day Strengh With Volume calculation, completed");
}

TEST_F(OneDayStrength, WavySeriesAgreeWithThePlainLoop) {
    setWavyVolumeBars(60);
    compute();
    std::vector<double> want(61, 0.0), change(61, 0.0);
    for (int i = 2; i <= 60; ++i) {
        const double h = mf->HighK[size_t(i)], l = mf->LowK[size_t(i)], c = mf->CloseK[size_t(i)];
        want[size_t(i)] = (c - l) * 100 / (h - l);
        if (mf->VolumeK[size_t(i - 1)] != 0)
            change[size_t(i)] = mf->VolumeK[size_t(i)] / (mf->VolumeK[size_t(i - 1)] / 100) - 100;
    }
    expectSameDays(s, want, 60, "S");
    expectSameDays(vc, change, 60, "VC");
    expectSameDays(ss, referenceSmooth(want, 4, 60), 60, "SS");
    EXPECT_EQ(vc[12], 0); // day 11 has no volume
}

TEST_F(OneDayStrength, LevelLinesAlwaysDrawnTheLinesByTheirSwitches) {
    setWavyVolumeBars(80);
    clearAllScreens();
    mainframe::runFamily(*mf, "OneDayStrenghWithVolumeMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    mf->TovrinscherOneDayStrenghWithVolumeChartIndicatorOnOff = 1;
    mf->DrawTODSIWVOnOff = 0;
    mf->DrawTODSIWVSSOnOff = 0;
    mf->TODSWVStaticTradingSystemtOnOff = 1; // read by nothing
    mainframe::runFamily(*mf, "OneDayStrenghWithVolumeMainControl");
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    EXPECT_TRUE(blank(mf->ScreenVolume));
    EXPECT_TRUE(systems(results()).isEmpty()); // no system ran
    const QImage levelsOnly = mf->ScreenIndicator.image();
    mf->DrawTODSIWVOnOff = 1;
    clearAllScreens();
    mainframe::runFamily(*mf, "OneDayStrenghWithVolumeMainControl");
    EXPECT_FALSE(blank(mf->ScreenVolume));
    EXPECT_NE(mf->ScreenIndicator.image(), levelsOnly);
    EXPECT_EQ(families::oneDayStrengthLine(*mf)[5],
              (mf->CloseK[5] - mf->LowK[5]) * 100 / (mf->HighK[5] - mf->LowK[5]));
}

TEST_F(OneDayStrength, ResearchSystemBuysTheLevelMostOftenFollowedByARise) {
    const std::vector<double> strength = setCycles(10);
    const int n = 50;
    const auto entry = [&](int i) { return std::nearbyint(strength[size_t(i)]) == 30; };
    const auto none = [](int) { return false; };
    const ReferenceMarks want = referenceWalk(mf->CloseK, 3, n, entry, none, {{true, 1}, {false, -1}});
    ASSERT_FALSE(want.opens.empty());
    EXPECT_EQ(want.opens.front(), 6); // day 1 is never computed, so the first 30 counted is day 6
    runRow(families::oneDayStrengthTradingSystems, "TODSWVSTSLongBestLevelPSp1SLm1");
    EXPECT_EQ(opens(), want.opens);
    EXPECT_EQ(exits(), want.exits);
    EXPECT_EQ(systems(results()), QStringList({"TODSWVSTSLongBestLevelPSp1SLm1"}));
    EXPECT_EQ(shown.last(), "TODSWVSTSLongBestLevelPSp1SLm1 calculation, completed");
    EXPECT_FALSE(families::oneDayStrengthTradingSystems[0].dispatched);
}

TEST_F(OneDayStrength, ResearchSystemWithoutAQualifyingLevelStopsWithoutEvaluation) {
    // Four cycles give level 30 only four rising days, fewer than the five it needs.
    setCycles(4);
    runRow(families::oneDayStrengthTradingSystems, "TODSWVSTSLongBestLevelPSp1SLm1");
    EXPECT_EQ(shown, QStringList({"TODSWVSTSLongBestLevelPSp1SLm1 calculation ..."}));
    EXPECT_TRUE(systems(results()).isEmpty());
    EXPECT_TRUE(opens().empty());
}

} // namespace
