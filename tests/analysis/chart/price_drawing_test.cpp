/*
 * Checks the price and volume drawing routines on a fixture form. Each test sets switches on mf,
 * loads bars with setBars, and calls PriceDrawing, VolumeDrawing or KurseUndVolumenZeichnen. It
 * then reads pixel rows, colours and counts back from ScreenMain or ScreenVolume, and checks the
 * error log lines and messageShown signals. The fixture fixes the screen size and edge spaces so
 * that expected rows follow straight from the prices. The automatic draw mode test shows that
 * PriceDrawing rewrites the mode switches on mf, so that loop sets every switch again in each
 * round.
 */
#include "analysis/chart/price_drawing.h"
#include "chart_fixture.h"
#include <QRegularExpression>

namespace {

// Ten bars on a 120 x 100 screen. With 20 percent free space on the right and no free space above
// and below, the closes run from 100 (bottom edge) to 200 (top edge): price v lies on pixel row
// 200 - v, and period i on pixel column 10 i (with spacing 5: x = 5 i on a scale of 60).
class PriceDrawingTest : public ChartTest {
protected:
    // Every screen is resized and cleared first, so each test starts from blank 120 x 100
    // pictures. High-low lines and volume start switched off, so a test sees only what it turns
    // on.
    PriceDrawingTest() {
        for (PictureBox* s : screens()) {
            s->resize(120, 100);
            s->cls();
        }
        mf->RightEdgeFreeSpace = 20;
        mf->TOPedgeFREEspace = 0;
        mf->LOWedgeFREEspace = 0;
        mf->PaintHighLowLines = 0;
        mf->DrawVolumeOnOff = 0;
        // Each bar is open, high, low, close, volume. The closes reach from 100 to 200, which
        // gives the scale described in the class comment.
        setBars({
            {110, 120, 100, 100, 10}, // falls: open above close
            {150, 200, 140, 200, 10}, // rises
            {150, 160, 130, 140, 10},
            {140, 150, 130, 150, 10}, // open = close below: up colour
            {150, 170, 140, 160, 10},
            {160, 170, 150, 150, 10},
            {150, 160, 140, 155, 10},
            {155, 165, 150, 160, 10},
            {160, 170, 150, 165, 10},
            {165, 175, 160, 170, 10},
        });
    }
    const PictureBox& main() const { return mf->ScreenMain; }
    // Builds the inclusive run of rows from..to. It is empty when to is below from.
    static std::vector<int> span(int from, int to) {
        std::vector<int> v;
        for (int r = from; r <= to; ++r)
            v.push_back(r);
        return v;
    }
};

// Colour 10 is the up colour and 12 the down colour (QBColor green and red, as the helper test
// shows).
TEST_F(PriceDrawingTest, HighLowLinesStandAtTheirPeriodsInTheCandlesColour) {
    mf->PaintHighLowLines = 1;
    PriceDrawing(*mf);
    // High 120 lies on row 200 - 120 = 80. Low 100 lies on row 100, one past the last row, so the
    // line stops at 99.
    EXPECT_EQ(rowsOf(main(), 10, 12), span(80, 99)) << "falling bar 1 from 120 down to 100 (the bottom edge)";
    EXPECT_EQ(rowsOf(main(), 20, 10), span(0, 60)) << "rising bar 2 from 200 to 140";
    EXPECT_EQ(rowsOf(main(), 30, 12), span(40, 70));
    EXPECT_EQ(rowsOf(main(), 40, 10), span(50, 70));
    // Column 15 lies halfway between periods 1 and 2 and is checked in both colours.
    EXPECT_TRUE(rowsOf(main(), 15, 10).empty() && rowsOf(main(), 15, 12).empty()) << "nothing between bars";
    EXPECT_TRUE(errorLines().isEmpty());
}

// Spacing 5 on a scale of 60 gives 2 pixels per unit. Bar 2 sits on column 20, and its body
// reaches one unit to each side.
TEST_F(PriceDrawingTest, CandleSticksDrawBodiesThenWicks) {
    mf->ChandleStick = 1;
    mf->ZeichnungsAbstand = 5;
    PriceDrawing(*mf);
    // Bar 2 rises from 150 to 200: body from column 18 to 22 between rows 0 and 50, wick 0..60.
    EXPECT_EQ(rowsOf(main(), 18, 10), span(0, 50));
    EXPECT_EQ(rowsOf(main(), 22, 10), span(0, 50));
    // Inside the body only the top and bottom edges are set, so the body is an outline. The wick
    // runs down column 20 alone.
    EXPECT_EQ(rowsOf(main(), 19, 10), (std::vector<int>{0, 50}));
    EXPECT_EQ(rowsOf(main(), 20, 10), span(0, 60));
    // Bar 3 falls from 150 to 140: a red body between rows 50 and 60, wick from 160 to 130.
    EXPECT_EQ(rowsOf(main(), 29, 12), (std::vector<int>{50, 60}));
    EXPECT_EQ(rowsOf(main(), 30, 12), span(40, 70));
}

TEST_F(PriceDrawingTest, HolcBarsHaveTheOpenTickLeftAndTheCloseTickRight) {
    mf->HOLC = 1;
    mf->ZeichnungsAbstand = 5;
    PriceDrawing(*mf);
    // Bar 5: open 150 (row 50), close 160 (row 40), high 170, low 140.
    EXPECT_EQ(rowsOf(main(), 50, 10), span(30, 60));
    // The open tick lies one unit, two pixels, left of the period's column. The close tick lies
    // the same distance to the right.
    EXPECT_EQ(rowsOf(main(), 48, 10), std::vector<int>{50});
    EXPECT_EQ(rowsOf(main(), 52, 10), std::vector<int>{40});
    // Bar 6 falls: open 160 (row 40), close 150 (row 50), all red.
    EXPECT_EQ(rowsOf(main(), 58, 12), std::vector<int>{40});
    EXPECT_EQ(rowsOf(main(), 62, 12), std::vector<int>{50});
}

TEST_F(PriceDrawingTest, LineStylesAreColouredByDirection) {
    mf->DrawCloseKLineInPointsOnOff = 1;
    PriceDrawing(*mf);
    // Bar 1 to 2: close 100 -> 200 rises; bar 2 to 3: 200 -> 140 falls.
    EXPECT_EQ(colourAt(main(), 15, 50), 10);
    // Column 25 row 30 is close 170, halfway from 200 down to 140, so the segment is in the down
    // colour.
    EXPECT_EQ(colourAt(main(), 25, 30), 12);

    // The screen is cleared and the close line switched off, so the counts below see only the
    // typical price line.
    mf->ScreenMain.cls();
    mf->DrawCloseKLineInPointsOnOff = 0;
    mf->DrawTypicalPriceLineOnOff = 1;
    PriceDrawing(*mf);
    EXPECT_GT(countOf(main(), 14), 0);
    EXPECT_EQ(countOf(main(), 10) + countOf(main(), 12), 0) << "the typical price has one colour";
}

TEST_F(PriceDrawingTest, PolygonsBeginAtPeriodTwo) {
    mf->TovrinschePolygone = 1;
    mf->ZeichnungsAbstand = 4;
    // Column 10, period 1, stays empty in both colours, so no polygon is drawn for the first
    // period.
    PriceDrawing(*mf);
    // Spacing 4 on a scale of 48: x = 4 i at pixel 10 i, the vertices one unit (2.5 pixels) apart.
    for (int x = 0; x <= 14; ++x)
        EXPECT_TRUE(rowsOf(main(), x, 12).empty() && rowsOf(main(), x, 10).empty()) << x;
    EXPECT_EQ(colourAt(main(), 20, 0), 10) << "bar 2's high";
    EXPECT_EQ(colourAt(main(), 20, 60), 10) << "bar 2's low";
}

TEST_F(PriceDrawingTest, AutomaticDrawModeSwitchesToTheCloseLineAboveEightyFivePercent) {
    struct Case {
        int flat; // of 100 bars, open = high = low = close
        bool closeLine;
    };
    mf->TOPedgeFREEspace = 5; // a flat close series needs free space to have a scale height
    mf->LOWedgeFREEspace = 5;
    // 85 percent stays below the threshold and 86 passes it, so the switch needs strictly more
    // than 85 percent. The round with no flat bars shows that the non-switch branch also applies
    // to ordinary data.
    for (const Case c : {Case{90, true}, Case{85, false}, Case{86, true}, Case{0, false}}) {
        std::vector<Bar> bars;
        for (int i = 0; i < 100; ++i)
            bars.push_back(i < c.flat ? Bar{150, 150, 150, 150, 1} : Bar{150, 160, 140, 155, 1});
        setBars(bars);
        // The log is removed in each round so that the error line checks below see only this
        // round's output.
        QFile::remove(file("errors.log"));
        // All switches are set again because the previous round's PriceDrawing may have rewritten
        // them.
        mf->AutoDrawModeOnOff = 1;
        mf->ChandleStick = 1;
        mf->HOLC = 1;
        mf->TovrinschePolygone = 1;
        mf->PaintHighLowLines = 0;
        mf->DrawCloseKLineInPointsOnOff = 0;
        mf->DrawOpenKLineInPointsOnOff = 1;
        PriceDrawing(*mf);
        EXPECT_EQ(mf->DrawCloseKLineInPointsOnOff, c.closeLine ? 1 : 0) << c.flat;
        // Without a switch to the close line, the high-low lines come on in place of the three bar
        // styles.
        EXPECT_EQ(mf->PaintHighLowLines, c.closeLine ? 0 : 1) << c.flat;
        // Candles, HOLC bars and polygons end switched off in every round, whichever way the mode
        // went.
        EXPECT_EQ(mf->ChandleStick + mf->HOLC + mf->TovrinschePolygone, 0) << c.flat;
        EXPECT_EQ(mf->DrawOpenKLineInPointsOnOff, 1) << "the other line switches are kept";
        if (c.closeLine)
            EXPECT_EQ(errorLines(), QStringList{QString("Switched Automaticly to Course Paint Mode : "
                                                        "DrawCloseKLineInPointsOnOff. Because  %1% of the "
                                                        "Data Rows where the same.")
                                                    .arg(c.flat)});
        else
            EXPECT_TRUE(errorLines().isEmpty()) << c.flat;
    }
}

// With no bars there is nothing to count, so the candle switch keeps its value and no switch is
// logged.
TEST_F(PriceDrawingTest, AutomaticDrawModeWithoutBarsChangesNothing) {
    setBars({});
    mf->AutoDrawModeOnOff = 1;
    mf->ChandleStick = 1;
    PriceDrawing(*mf);
    EXPECT_EQ(mf->ChandleStick, 1);
    EXPECT_FALSE(errorLines().contains(QRegularExpression("^Switched")));
}

TEST_F(PriceDrawingTest, PriceDrawingReportsStartAndEnd) {
    QSignalSpy spy(mf, &frmZZMainframe::messageShown);
    PriceDrawing(*mf);
    // Exactly one message at the start and one at the end.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), "Price drawing ...");
    EXPECT_EQ(spy.at(1).at(0).toString(), "Price drawing, completed");
}

TEST_F(PriceDrawingTest, VolumeBarsAreScaledToOneAndThreeQuartersOfTheMean) {
    // Volumes 1, 1, 1, 4: mean 1.75, so bars of volume 1 fill 1 / 3.0625 of the screen and the last
    // reaches the top. Period i at column 25 i, a volume unit is 25 rows.
    setBars({{1, 1, 1, 1, 1}, {2, 2, 2, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 2, 4}});
    mf->ZeichnungsAbstand = 1;
    QSignalSpy spy(mf, &frmZZMainframe::messageShown);
    // The second argument switches drawing on (0 in the switched-off test). The bar count here is
    // 4 and matches the loaded bars.
    VolumeDrawing(*mf, 1, 4, mf->ScreenVolume, mf->VolumeK);
    const PictureBox& volume = mf->ScreenVolume;
    // Volume 1 fills 4 / 3.0625 = 1.306 of the 4 units of height. (4 - 1.306) x 25 = 67.35 floors
    // to row 67, so the bar covers rows 67..99.
    const int top = static_cast<int>(std::floor((4 - 4.0 / 3.0625) * 25));
    EXPECT_EQ(rowsOf(volume, 25, 10), span(top, 99));
    EXPECT_EQ(rowsOf(volume, 50, 12), span(top, 99)) << "closes below its open";
    // Volume 4 is above the scale's top of 3.0625, so period 4 at column 100 fills every row.
    EXPECT_EQ(rowsOf(volume, 100, 10), span(0, 99));
    EXPECT_DOUBLE_EQ(mf->ColorValue, 65280) << "the last bar's colour, QBColor 10 as a palette value";
    ASSERT_GE(spy.count(), 1);
    EXPECT_EQ(spy.back().at(0).toString(), "Drawing RefVolumeK, completed");
}

TEST_F(PriceDrawingTest, VolumeFailuresEndTheDrawingWithTheirMessage) {
    struct Case {
        const char* what;
        std::vector<Bar> bars;
        double highestVolume;
    };
    // Both bars have volume 0. HighestVolumeK of 0 or 5 takes the two failure paths, and both must
    // end in the same way.
    const Case cases[] = {
        {"no highest volume", {{1, 1, 1, 1, 0}, {1, 1, 1, 1, 0}}, 0},
        {"mean volume 0", {{1, 1, 1, 1, 0}, {1, 1, 1, 1, 0}}, 5},
    };
    for (const Case& c : cases) {
        setBars(c.bars);
        mf->HighestVolumeK = c.highestVolume;
        mf->ScreenVolume.cls();
        // The beep count is reset so that the check of one beep counts this round only.
        platform::resetBeepCount();
        QSignalSpy spy(mf, &frmZZMainframe::messageShown);
        VolumeDrawing(*mf, 1, 2, mf->ScreenVolume, mf->VolumeK);
        EXPECT_EQ(platform::beepCount(), 1u) << c.what;
        ASSERT_EQ(spy.count(), 1) << c.what;
        EXPECT_EQ(spy.at(0).at(0).toString(), "Uncontrolled Error. sub Draw Volume Calculation");
        EXPECT_TRUE(blank(mf->ScreenVolume)) << c.what;
    }
}

TEST_F(PriceDrawingTest, VolumeSwitchedOffLeavesTheScreenAndShowsNothing) {
    // A line is drawn first, so an unchanged image shows that the call neither cleared the screen
    // nor drew anything.
    mf->ScreenVolume.line(0, 0, 10, 10, 3);
    const QImage before = mf->ScreenVolume.image();
    QSignalSpy spy(mf, &frmZZMainframe::messageShown);
    VolumeDrawing(*mf, 0, 10, mf->ScreenVolume, mf->VolumeK);
    EXPECT_EQ(mf->ScreenVolume.image(), before);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(PriceDrawingTest, KurseUndVolumenZeichnenDrawsPricesThenVolume) {
    mf->PaintHighLowLines = 1;
    mf->DrawVolumeOnOff = 1;
    KurseUndVolumenZeichnen(*mf);
    EXPECT_FALSE(blank(mf->ScreenMain));
    EXPECT_FALSE(blank(mf->ScreenVolume));
}

TEST(PriceDrawingHelpers, ColourByComparisonAndAverage) {
    // The form comes from Forms rather than the fixture and is destroyed before the average
    // checks.
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    // A first value above the second gives the down colour. Equal values give the up colour.
    SelectColorByComparison(mf, 5, 4);
    EXPECT_DOUBLE_EQ(mf.ColorValue, 255) << "QBColor 12, red";
    SelectColorByComparison(mf, 4, 4);
    EXPECT_DOUBLE_EQ(mf.ColorValue, 65280) << "QBColor 10, green";
    Forms::destroyAll();

    const std::vector<double> s = {9, 1, 2, 3, 6};
    double result = -1;
    // Sums s[1..4] = 1 + 2 + 3 + 6 = 12 and divides by 4. s[0] = 9 falls outside every range used
    // here.
    AverageOverRange(1, 4, s, result);
    EXPECT_DOUBLE_EQ(result, 3);
    AverageOverRange(2, 4, s, result);
    EXPECT_DOUBLE_EQ(result, 11.0 / 4) << "divided by To, not by the count";
    result = 7;
    // A range ending at 0 leaves the result at its earlier value of 7.
    AverageOverRange(1, 0, s, result);
    EXPECT_DOUBLE_EQ(result, 7);
}

} // namespace
