/*
 * Checks the guide-line drawing functions on a fixture chart: target and reference lines, the
 * dotted chart grid, Fibonacci time zones, and the rounding of a series range. The fixture builds
 * 100 bars on a 240 x 100 main screen and switches off all four target and reference lines. Each
 * test then switches on only what it checks and calls one drawing function. It reads back pixel
 * colours, signalled messages and error lines, and uses rowOf to turn a price into the row it is
 * drawn on.
 */
#include "analysis/chart/guide_lines.h"
#include "chart_fixture.h"

namespace {

// 100 bars on a 240 x 100 screen, last close 100, closes between 90 and 110: with 5 percent free
// space the price scale runs from 85.5 to 115.5 (30 units on 100 rows), and with 20 percent free
// space on the right period i lies on column 2 i.
class GuideLinesTest : public ChartTest {
protected:
    GuideLinesTest() {
        mf->ScreenMain.resize(240, 100);
        mf->ScreenMain.cls();
        mf->RightEdgeFreeSpace = 20;
        mf->ZeichnungsAbstand = 1;
        std::vector<Bar> bars;
        for (int i = 1; i <= 100; ++i) {
            // Odd periods close at 90 and even ones at 110, so period 99 closes at 90 and period
            // 98 at 110; only period 100 breaks the pattern, with 100.
            const double c = i == 100 ? 100 : (i % 2 ? 90 : 110);
            // Each bar's high is its close plus 1 and its low its close minus 1, so highs and lows
            // stay within one unit of the closes.
            bars.push_back({c, c + 1, c - 1, c, 1});
        }
        setBars(bars);
        // All four switches start at 0, so the SwitchedOff test can rely on a blank screen and no
        // messages.
        for (auto* v : {&mf->DrawCloseKPlusUpperTargetLineInProcentOnOff,
                        &mf->DrawCloseKPlusLowerTargetLineInProcentOnOff,
                        &mf->DrawUpperReferenceLineInPointsOnOff, &mf->DrawLowerReferenceLineInPointsOnOff})
            *v = 0;
    }
    // Counts rows down from 115.5 at 100 rows per 30 units. For example, 105 gives floor(10.5 x
    // 100 / 30) = 35, 95 gives floor(68.3) = 68, and 112 gives floor(11.7) = 11.
    static int rowOf(double v) { return static_cast<int>(std::floor((115.5 - v) * 100 / 30)); }
    const PictureBox& main() const { return mf->ScreenMain; }
};

TEST_F(GuideLinesTest, TargetLinesRunFromTheLastPeriodPastTheRightEdge) {
    mf->DrawCloseKPlusUpperTargetLineInProcentOnOff = 1;
    mf->DrawCloseKPlusLowerTargetLineInProcentOnOff = 1;
    mf->CloseKPlusUpperTargetLineInProcent = 5;
    mf->CloseKPlusLowerTargetLineInProcent = -5;
    DrawTargetAndReferenceLines(*mf);
    // The last period, 100, lies on column 200, so columns 200 to 239 are the right edge's free
    // space.
    for (int x : {200, 220, 239}) {
        EXPECT_EQ(colourAt(main(), x, rowOf(105)), 2) << x;
        EXPECT_EQ(colourAt(main(), x, rowOf(95)), 4) << x;
    }
    // Colour 15 is the blank background, so column 199 shows the lines start at the last period.
    EXPECT_EQ(colourAt(main(), 199, rowOf(105)), 15) << "nothing left of the last period";
    // One row of colour 2 across columns 200 to 239 gives 40 pixels.
    EXPECT_EQ(countOf(main(), 2), 40);
    EXPECT_TRUE(errorLines().isEmpty());
}

TEST_F(GuideLinesTest, ReferenceLinesStandAtTheirPriceToTheRightEdge) {
    mf->DrawUpperReferenceLineInPointsOnOff = 1;
    mf->UpperReferenceLineInPoints = 112;
    mf->DrawLowerReferenceLineInPointsOnOff = 1;
    mf->LowerReferenceLineInPoints = 50; // below the scale: drawn off the screen
    QSignalSpy spy(mf, &frmZZMainframe::messageShown);
    DrawTargetAndReferenceLines(*mf);
    // Only row 11 holds colour 3 at column 230. A price of 50 would fall on row floor(65.5 x 100 /
    // 30) = 218, which is past the 100 rows.
    EXPECT_EQ(rowsOf(main(), 230, 3), std::vector<int>{rowOf(112)});
    EXPECT_EQ(countOf(main(), 3), 40);
    // Exactly four messages are required, though only the first two texts are checked.
    ASSERT_EQ(spy.count(), 4);
    EXPECT_EQ(spy.at(0).at(0).toString(), "Reference Line In Points calculation ...");
    EXPECT_EQ(spy.at(1).at(0).toString(), "Reference Line In Points calculation, completed");
}

TEST_F(GuideLinesTest, SwitchedOffLinesShowAndDrawNothing) {
    QSignalSpy spy(mf, &frmZZMainframe::messageShown);
    DrawTargetAndReferenceLines(*mf);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(blank(main()));
}

TEST_F(GuideLinesTest, GridHasAboutGridLineNumbersDottedGreyLinesEachWay) {
    // Closes 90..110 without free space: height 20; width 120 periods on 240 pixels.
    mf->GridLineNumbers = 20;
    mf->ScreenMain.setDrawStyle(PictureBox::DrawStyle::Solid);
    DrawChartGrid(*mf, 1);
    EXPECT_EQ(main().drawStyle(), PictureBox::DrawStyle::Solid) << "the draw style is restored";
    EXPECT_DOUBLE_EQ(main().scaleHeight(), 20);
    EXPECT_DOUBLE_EQ(main().scaleWidth(), 120);
    // Horizontal lines at y = 1, 2, ..., 20 (steps of 1): rows 5, 10, ... 95 hold grey dots.
    std::vector<int> rows;
    for (int y = 0; y < 100; ++y) {
        int grey = 0;
        for (int x = 0; x < 240; ++x)
            grey += colourAt(main(), x, y) == 8;
        // A grid row holds far more than 60 grey dots out of 240 columns, so rows with only stray
        // grey pixels stay out.
        if (grey > 60) rows.push_back(y);
    }
    std::vector<int> expected;
    for (int y = 1; y < 20; ++y)
        expected.push_back(5 * y);
    EXPECT_EQ(rows, expected);
    int dotted = 0;
    for (int x = 0; x < 240; ++x)
        dotted += colourAt(main(), x, 50) == 8;
    // A solid line would colour all 240 pixels of row 50.
    EXPECT_LT(dotted, 200) << "the lines are dotted, not solid";
}

TEST_F(GuideLinesTest, GridIsSkippedWithoutAnyStepAndWhenSwitchedOff) {
    DrawChartGrid(*mf, 0);
    EXPECT_TRUE(blank(main()));
    mf->GridLineNumbers = 0;
    DrawChartGrid(*mf, 1);
    EXPECT_TRUE(blank(main()));
    mf->GridLineNumbers = 20;
    // Two bars with the same close give a height of 0, so there is no step to draw lines at.
    setBars({{5, 5, 5, 5, 1}, {5, 5, 5, 5, 1}}); // closes all equal: no height
    DrawChartGrid(*mf, 1);
    EXPECT_TRUE(blank(main()));
}

TEST_F(GuideLinesTest, GridWithoutAStepOrWithANegativeCountIsReportedNotLooped) {
    struct Case {
        const char* name;
        double low, high;
        int lines;
    };
    // Each case gives a grid step of 0, a step too small to change the position, or a negative
    // line count. Each one must end with the message instead of looping.
    const Case cases[] = {{"range underflows to a step of 0", 0, 4.9E-324, 20},
                          {"range too small to move the position", 1, 1 + 1E-15, 20},
                          {"count -1", 90, 110, -1},
                          {"count -32768", 90, 110, -32768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mf->ScreenMain.cls();
        setBars({{c.low, c.low, c.low, c.low, 1},
                 {c.high, c.high, c.high, c.high, 1},
                 {c.low, c.low, c.low, c.low, 1}});
        // The count is stored as int16_t, which still holds -32768 unchanged.
        mf->GridLineNumbers = static_cast<int16_t>(c.lines);
        QSignalSpy spy(mf, &frmZZMainframe::messageShown);
        DrawChartGrid(*mf, 1);
        EXPECT_TRUE(blank(main()));
        // Exactly one message per case shows the grid was refused once, not retried.
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toString(), gridNotDrawnText());
    }
}

TEST_F(GuideLinesTest, FibonacciZonesStandAfterTheFirstHighestHighAndLowestLow) {
    // Highs 5, 9, 9, 7, 8 and lows 4, 6, 6, 2, 8 over periods 1..5 of six; the last period, with the
    // highest high and the lowest low, is not searched.
    setBars({{5, 5, 4, 5, 1},
             {9, 9, 6, 9, 1},
             {9, 9, 6, 9, 1},
             {7, 7, 2, 7, 1},
             {8, 8, 8, 8, 1},
             {50, 60, 1, 9, 1}});
    mf->FibonacciTimeZonesOnOff = 1;
    mf->FibonacciTimeZoneSpan = 5;
    mf->HighestCloseK = 9;
    // The resize below changes the screen to 1000 columns.
    mf->ScreenMain.setScale(0, 0, 1000, 9); // one pixel column per 1000 / 240 periods
    mf->ScreenMain.resize(1000, 90);
    mf->ScreenMain.cls();
    FibonacciTimeZonesCalculation(*mf);
    // Each zone lies this many periods after its anchor.
    const std::vector<int> fib = {8, 13, 21, 34, 55, 89, 144, 233, 377, 610};
    for (int f : fib) {
        // A full column of 90 rows means a zone line from top to bottom. Colour 5 is drawn from
        // the first highest high (period 2, not 3), and colour 6 from the lowest low (period 4).
        EXPECT_EQ(rowsOf(main(), 2 + f, 5).size(), 90u) << "high anchor at period 2, zone " << f;
        EXPECT_EQ(rowsOf(main(), 4 + f, 6).size(), 90u) << "low anchor at period 4, zone " << f;
    }
    // A span of 5 back from period 6 reaches period 1, so the span is left as it is.
    EXPECT_EQ(mf->FibonacciTimeZoneSpan, 5);
}

TEST_F(GuideLinesTest, FibonacciSpanReachingBeforeTheFirstPeriodIsLoweredForGood) {
    std::vector<Bar> bars(30, Bar{1, 1, 1, 1, 1});
    setBars(bars);
    mf->FibonacciTimeZonesOnOff = 1;
    mf->FibonacciTimeZoneSpan = 55;
    FibonacciTimeZonesCalculation(*mf);
    // With 30 bars, at most 29 periods lie before the last one, so a span of 55 is cut to 29 and
    // stays there.
    EXPECT_EQ(mf->FibonacciTimeZoneSpan, 29);

    // A span of 0 searches nothing: both anchors stay 0 and the zones stand at 8, 13, ...
    mf->FibonacciTimeZoneSpan = 0;
    mf->ScreenMain.resize(1000, 10);
    mf->ScreenMain.setScale(0, 0, 1000, 1);
    mf->ScreenMain.cls();
    QSignalSpy spy(mf, &frmZZMainframe::messageShown);
    FibonacciTimeZonesCalculation(*mf);
    // With both anchors at 0, the zones fall on columns 8 and 610 of the 1000-period scale.
    EXPECT_FALSE(rowsOf(main(), 8, 6).empty());
    EXPECT_FALSE(rowsOf(main(), 610, 6).empty());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "Fibonacci Time Zones");
}

TEST(RoundArrayRangeRule, RoundsTheRangeHalfToEven) {
    std::vector<double> s = {1.005, 2.345, 2.355, -1.125, 7.777};
    // Rounds indexes 1 to 3 of the series to 2 decimal places and leaves the others as they are.
    RoundArrayRange(1, 3, s, 2);
    EXPECT_DOUBLE_EQ(s[0], 1.005) << "outside the range";
    EXPECT_DOUBLE_EQ(s[1], 2.35) << "2.345 is stored as 2.34500000000000019984";
    EXPECT_DOUBLE_EQ(s[2], 2.35) << "2.355 is stored as 2.35499999999999998224";
    EXPECT_DOUBLE_EQ(s[3], -1.12) << "an exact half goes to the even digit";
    EXPECT_DOUBLE_EQ(s[4], 7.777);
    // The range runs to 99 on a series of five. Rounding to 0 places takes 7.777 to 8.
    RoundArrayRange(0, 99, s, 0); // indexes beyond the series are passed over
    EXPECT_DOUBLE_EQ(s[4], 8);
}

} // namespace
