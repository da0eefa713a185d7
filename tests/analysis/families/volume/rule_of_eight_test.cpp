#include "../momentum/momentum_fixture.h"
#include "analysis/chart/series_painter.h"
#include "analysis/control/main_control.h"
#include "analysis/families/volume/rule_of_eight.h"
#include <gtest/gtest.h>

namespace {

class RuleOfEight : public MomentumTest {
protected:
    // 160 days around 50 with a high of 60 on `highDay` and a low of 40 on `lowDay`; an even higher
    // high and lower low on day 90, before the window of the last 64 days.
    void setSwing(int highDay, int lowDay) {
        std::vector<Bar> bars(160, Bar{50, 51, 49, 50});
        bars[89] = {50, 70, 30, 50};
        bars[size_t(highDay - 1)].high = 60;
        bars[size_t(lowDay - 1)].low = 40;
        setBars(bars);
        mf->RuleOfEightOnOff = 1;
        mf->RuleOfEightTimePeriode = 64;
    }
    // The expected picture drawn line by line from hand-worked corners.
    QImage expected(const std::vector<std::array<double, 4>>& lines) {
        mf->ScreenMain.cls();
        for (const auto& l : lines) {
            PaintMultiLineArgs a =
                closesScaleArgs(*mf, ChartScaling::scaleWidth(160, mf->RightEdgeFreeSpace));
            a.RefLevelLineOnOff = -1;
            a.RefColorNumber = 14;
            a.RefDrawFrom = l[0];
            a.RefFirstSeries = l[1];
            a.RefDrawTo = l[2];
            a.RefSecondSeries = l[3];
            PaintMultiLine(*mf, a);
        }
        const QImage image = mf->ScreenMain.image();
        mf->ScreenMain.cls();
        return image;
    }
};

TEST_F(RuleOfEight, AFallIsDividedIntoEighthsFromItsHigh) {
    setSwing(100, 140);
    std::vector<std::array<double, 4>> lines = {{100, 60, 140, 40}};
    for (int k = 0; k <= 8; ++k)
        lines.push_back({100.0 + 5 * k, 60 - 2.5 * k, 160, 60 - 2.5 * k});
    const QImage want = expected(lines);
    mainframe::runFamily(*mf, "RuleOfEightMainControl");
    const families::RuleOfEightSwing& s = families::ruleOfEightSwing(*mf);
    EXPECT_EQ(s.HighDay, 100);
    EXPECT_EQ(s.LowDay, 140);
    EXPECT_EQ(s.Step, -2.5);
    EXPECT_FALSE(blank(mf->ScreenMain));
    EXPECT_EQ(mf->ScreenMain.image(), want);
    EXPECT_EQ(shown,
              QStringList({"Rules Of Eight caclulation ...", "Rules Of Eight caclulation, completed"}));
}

TEST_F(RuleOfEight, ARiseStartsAtItsLowAndTheEarliestHighCounts) {
    setSwing(150, 110);
    mf->HighK[155] = 60; // a later equal high is not the swing's end
    std::vector<std::array<double, 4>> lines = {{150, 60, 110, 40}};
    for (int k = 0; k <= 8; ++k)
        lines.push_back({110.0 + 5 * k, 40 + 2.5 * k, 160, 40 + 2.5 * k});
    const QImage want = expected(lines);
    families::RuleOfEightCalculation(*mf);
    EXPECT_EQ(families::ruleOfEightSwing(*mf).HighDay, 150);
    EXPECT_FALSE(blank(mf->ScreenMain));
    EXPECT_EQ(mf->ScreenMain.image(), want);
}

TEST_F(RuleOfEight, ShortFileShortensTheSettingAndEdges) {
    setBars(wavyBars(40));
    mf->RuleOfEightTimePeriode = 64;
    families::RuleOfEightCalculation(*mf);
    EXPECT_EQ(mf->RuleOfEightTimePeriode, 40);
    // The window then starts at day 1 (40 - 40 = 0 is no day).
    double high = 0, low = 1e9;
    for (int d = 1; d <= 40; ++d) {
        high = std::max(high, mf->HighK[size_t(d)]);
        low = std::min(low, mf->LowK[size_t(d)]);
    }
    EXPECT_EQ(families::ruleOfEightSwing(*mf).High, high);
    EXPECT_EQ(families::ruleOfEightSwing(*mf).Low, low);
    // Period 0: one day holds both extremes; only the diagonal point, no swing lines.
    mf->RuleOfEightTimePeriode = 0;
    families::RuleOfEightCalculation(*mf);
    EXPECT_EQ(families::ruleOfEightSwing(*mf).HighDay, 40);
    EXPECT_FALSE(families::ruleOfEightSwing(*mf).directed);
    // A negative period is reported, nothing drawn.
    clearScreens();
    shown.clear();
    mf->RuleOfEightTimePeriode = -3;
    families::RuleOfEightCalculation(*mf);
    EXPECT_EQ(shown, QStringList(
                         {"Rules Of Eight caclulation: RuleOfEightTimePeriode-3 is not a usable time span"}));
    EXPECT_TRUE(blank(mf->ScreenMain));
    // Switched off: nothing at all.
    shown.clear();
    mf->RuleOfEightOnOff = 0;
    mf->RuleOfEightTimePeriode = 64;
    mainframe::runFamily(*mf, "RuleOfEightMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(mf->RuleOfEightTimePeriode, 64);
}

} // namespace
