/*
 * Checks the four binary pattern indices: each day from 4 on gets 2 when its pattern is met and 1
 * when not, and days 1 to 3 carry fixed marks. The fixture turns bars with volume into the shared
 * day series, and compute zeroes the index and runs the calculation for one pattern. The tests
 * then read the result, the status texts and the screen drawn on, and check which main-control
 * entries draw only with their switch on.
 */
#include "../momentum/momentum_fixture.h"
#include "analysis/control/main_control.h"
#include "analysis/families/volume/binary_pattern_indices.h"
#include <gtest/gtest.h>

using families::BinaryPattern;

namespace {

struct VolumeBar {
    double open, high, low, close, volume;
};

class BinaryPatternIndices : public MomentumTest {
protected:
    // Reused by every compute call, which zeroes it first.
    std::vector<double> index = std::vector<double>(families::kSeriesSize);
    // Days count from 1: bar i goes to day i + 1, its volume included.
    void setVolumeBars(const std::vector<VolumeBar>& bars) {
        std::vector<Bar> b;
        for (const VolumeBar& v : bars)
            b.push_back({v.open, v.high, v.low, v.close});
        setBars(b);
        for (size_t d = 1; d <= bars.size(); ++d)
            mf->VolumeK[d] = bars[d - 1].volume;
    }
    std::vector<double> compute(BinaryPattern p) {
        index.assign(index.size(), 0);
        families::BinaryPatternIndexCalculation(*mf, p, 1, index);
        // Returns days 0 to the day count, so got[4] is day 4.
        return std::vector<double>(index.begin(), index.begin() + int(mf->PeriodenCounter) + 1);
    }
};

// Day 4 of each fixture completes (or just misses) the pattern; days 1..3 hold the marks.
struct PatternCase {
    const char* what;
    BinaryPattern pattern;
    std::vector<VolumeBar> bars;
    double day4;
    double day5;
};

TEST_F(BinaryPatternIndices, WorkedCases) {
    // Gap up: on day 4, the open 11.5 and the low 11.2 are both above day 3's high of 11, giving
    // 2. The next two cases put the low, then the open, exactly at 11 and get 1. Day 5 of the
    // second case opens and stays above 13 but closes under its open and gets 1, while the third
    // case's day 5 closes above its open and gets 2.
    const std::vector<PatternCase> cases = {
        {"gap up",
         BinaryPattern::GapUp,
         {{10, 11, 9, 10, 1},
          {10, 11, 9, 10, 1},
          {10, 11, 9, 10, 1},
          {11.5, 13, 11.2, 12.5, 1},
          {12, 13, 11, 11, 1}},
         2,
         1},
        {"gap up: low equals the previous high",
         BinaryPattern::GapUp,
         {{10, 11, 9, 10, 1},
          {10, 11, 9, 10, 1},
          {10, 11, 9, 10, 1},
          {11.5, 13, 11, 12.5, 1},
          {13.5, 14, 13.2, 13.2, 1}},
         1,
         1},
        {"gap up: opens at the previous high",
         BinaryPattern::GapUp,
         {{10, 11, 9, 10, 1},
          {10, 11, 9, 10, 1},
          {10, 11, 9, 10, 1},
          {11, 13, 11.2, 12.5, 1},
          {13.5, 14, 13.2, 13.8, 1}},
         1,
         2},
        {"inside day",
         BinaryPattern::InsideDay,
         {{10, 11, 9, 10, 1},
          {10, 12, 8, 10, 1},
          {10, 11, 9, 10, 1},
          {10.5, 12, 10, 11, 1},
          {11, 12, 10, 11, 1}},
         2,
         1},
        {"inside day: equal highs",
         BinaryPattern::InsideDay,
         {{10, 11, 9, 10, 1},
          {10, 12, 8, 10, 1},
          {10, 12, 9, 10, 1},
          {10.5, 12, 10, 11, 1},
          {11, 12, 10, 11, 1}},
         1,
         1},
        {"inside day: flat candle",
         BinaryPattern::InsideDay,
         {{10, 11, 9, 10, 1},
          {10, 12, 8, 10, 1},
          {10, 11, 9, 10, 1},
          {10.5, 12, 10, 10.5, 1},
          {11, 12, 10, 11, 1}},
         1,
         1},
        {"volume pattern",
         BinaryPattern::VolumeDown,
         {{10, 10, 10, 10, 900}, {9, 9, 9, 9, 800}, {8, 8, 8, 8, 700}, {7, 7, 7, 7, 600}, {6, 6, 6, 6, 600}},
         2,
         1},
        {"volume pattern: equal closes",
         BinaryPattern::VolumeDown,
         {{10, 10, 10, 10, 900}, {9, 9, 9, 9, 800}, {9, 9, 9, 9, 700}, {7, 7, 7, 7, 600}, {6, 6, 6, 6, 500}},
         1,
         1},
        {"up springer",
         BinaryPattern::UpSpringer,
         {{10, 11, 9, 10, 1},
          {10, 11, 9, 10, 1},
          {10, 11, 9, 9.5, 500},
          {11, 12, 10, 10.5, 400},
          {11, 12, 10, 11, 400}},
         2,
         1},
        {"up springer: equal volume",
         BinaryPattern::UpSpringer,
         {{10, 11, 9, 10, 1},
          {10, 11, 9, 10, 1},
          {10, 11, 9, 9.5, 500},
          {11, 12, 10, 10.5, 500},
          {11, 12, 10, 11, 400}},
         1,
         1},
    };
    // Inside day: day 3's range 9 to 11 lies within day 2's 8 to 12, and day 4 closes above its
    // open, giving 2; equal highs or a close at the open give 1. Falling closes with falling
    // volume give 2, and an equal close or volume gives 1. Up springer gets 1 when day 4's volume
    // equals day 3's 500.
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.what);
        setVolumeBars(c.bars);
        const std::vector<double> got = compute(c.pattern);
        EXPECT_EQ(got[4], c.day4);
        EXPECT_EQ(got[5], c.day5);
    }
}

// Runs each pattern on 40 wavy bars. Days 1 to 3 must hold that pattern's marks and every later
// day must be 1 or 2. The status must show the start text and the completed text as printed, and
// the pattern's own screen must be drawn.
TEST_F(BinaryPatternIndices, MarksTextsAndScreens) {
    struct Member {
        BinaryPattern pattern;
        std::vector<double> marks;
        const char* text;
        PictureBox QuintaroAnalysis::*screen;
    };
    const Member members[] = {
        {BinaryPattern::GapUp,
         {0, 2, 1},
         "Gap Up Binary Index calculation",
         &QuintaroAnalysis::ScreenIndicator},
        {BinaryPattern::InsideDay,
         {0, 1, 2},
         "Inside Day Binary Index calculation",
         &QuintaroAnalysis::ScreenIndicator},
        {BinaryPattern::VolumeDown,
         {0, 2, 1},
         "Volume Pattern 1 calculation",
         &QuintaroAnalysis::ScreenIndicator2},
        {BinaryPattern::UpSpringer,
         {0, 2, 1},
         "Pattern Up Springer caclulation",
         &QuintaroAnalysis::ScreenIndicator},
    };
    for (const Member& m : members) {
        setBars(wavyBars(40));
        clearScreens();
        shown.clear();
        const std::vector<double> got = compute(m.pattern);
        EXPECT_EQ(std::vector<double>(got.begin() + 1, got.begin() + 4), m.marks);
        for (int i = 4; i <= 40; ++i)
            EXPECT_TRUE(got[size_t(i)] == 1 || got[size_t(i)] == 2) << i;
        EXPECT_EQ(shown, QStringList({QString(m.text) + " ...", QString(m.text) + ", completed"}));
        EXPECT_FALSE(blank((*mf).*m.screen));
        // Three days or fewer: only the marks.
        setBars(wavyBars(3));
        const std::vector<double> shortFile = compute(m.pattern);
        EXPECT_EQ(std::vector<double>(shortFile.begin() + 1, shortFile.end()), m.marks);
        // compute zeroed the whole index, so day 4 staying 0 shows the calculation wrote nothing
        // past day 3.
        EXPECT_EQ(index[4], 0);
    }
}

// Without switches, the four entries show no text and draw nothing.
TEST_F(BinaryPatternIndices, EntriesFollowTheirSwitches) {
    setBars(wavyBars(60));
    clearScreens();
    mainframe::runFamily(*mf, "GapUpBinaryIndexMainControl");
    mainframe::runFamily(*mf, "InsideDayBinaryIndexMainControl");
    mainframe::runFamily(*mf, "VolumePatternMainControl");
    mainframe::runFamily(*mf, "PatternUpSpringerMainControl");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(blank(mf->ScreenIndicator) && blank(mf->ScreenIndicator2));
    mf->Pattern3xUVol3xDChartIndicatorOnOff = 1;
    // With its switch on, the volume pattern draws on ScreenIndicator2 alone, and its line holds
    // mark 2 on day 2.
    mainframe::runFamily(*mf, "VolumePatternMainControl");
    EXPECT_FALSE(blank(mf->ScreenIndicator2));
    EXPECT_TRUE(blank(mf->ScreenIndicator));
    EXPECT_EQ(families::binaryPatternIndexLine(*mf, BinaryPattern::VolumeDown)[2], 2);
    // The up springer entry is switched by UpJumpBinaryIndexChartIndicatorOnOff.
    for (int16_t* on :
         {&mf->GapUpBinaryIndexChartIndicatorOnOff, &mf->InsideDayBinaryIndexChartIndicatorOnOff,
          &mf->UpJumpBinaryIndexChartIndicatorOnOff})
        *on = 1;
    mainframe::runFamily(*mf, "GapUpBinaryIndexMainControl");
    mainframe::runFamily(*mf, "InsideDayBinaryIndexMainControl");
    mainframe::runFamily(*mf, "PatternUpSpringerMainControl");
    EXPECT_FALSE(blank(mf->ScreenIndicator));
    // Day 3 holds the inside day's mark 2, as in the marks table above.
    EXPECT_EQ(families::binaryPatternIndexLine(*mf, BinaryPattern::InsideDay)[3], 2);
}

} // namespace
