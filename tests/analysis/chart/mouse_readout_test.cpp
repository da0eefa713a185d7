/*
 * Tests the chart's mouse handling: the readout text for a cursor position, the quick view list
 * and quick data window, the crosshair drawn in invert mode, the date marker, and crop mode, which
 * reloads a shortened copy of the price file. MouseTest builds ten bars and sizes every screen.
 * CropTest also writes a real CSV file and loads it through MainControl, so clicks act on a loaded
 * file. Every message sent through messageShown is collected in `shown`, which lets the tests
 * check the sequence of status lines.
 */
#include "analysis/chart/chart_screens.h"
#include "analysis/control/main_control.h"
#include "analysis/window/frm_quick_data.h"
#include "analysis/window/mouse_readout.h"
#include "analysis/window/quick_view_list.h"
#include "chart_fixture.h"
#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

// Ten bars with closes 101..110 from Monday 6 January 2020 on; ScreenMain 240 x 100 with period i on
// column 20 i.
class MouseTest : public ChartTest {
protected:
    // Every screen is resized and cleared first, so pixel checks such as blank() and rowsOf()
    // start from a white screen of a known size.
    MouseTest() {
        for (PictureBox* s : screens()) {
            s->resize(240, 100);
            s->cls();
        }
        std::vector<Bar> bars;
        for (int i = 1; i <= 10; ++i)
            bars.push_back({100.0 + i - 0.5, 100.0 + i + 1, 100.0 + i - 1, 100.0 + i, 1000});
        setBars(bars);
        // A spacing of 1 puts bar i at x = i in chart units;
        // InCandleSpacingTheBarIsXDividedByTheSpacing changes it to 5.
        mf->ZeichnungsAbstand = 1;
        mf->RightEdgeFreeSpace = 20;
        mf->TOPedgeFREEspace = 5;
        mf->QuickViewDataListFormat = "#.00";
        // Each message is appended, so a test can check both the order and the last entry.
        QObject::connect(mf, &frmZZMainframe::messageShown, [this](const QString& t) { shown << t; });
    }
    // Expected dates are built with the same dateText call on the loaded DatumK, so they match the
    // readout's own formatting.
    QString date(int bar) const { return vb::dateText(mf->DatumK[bar]); }
    QStringList shown;
};

// A folder of price files for the crop mode.
class CropTest : public MouseTest {
protected:
    CropTest() {
        dataFolder = folder.path() + "/data";
        QDir().mkpath(dataFolder);
        QByteArray bytes;
        for (int i = 1; i <= 10; ++i) {
            // For i = 1..10 this gives 6 to 15 January 2020.
            const vb::DateSerial d = vb::dateSerial(2020, 1, 5 + i);
            // Fields are symbol, D, date yyyymmdd, open 100 + i, high 101 + i, low 99 + i, close
            // 100.5 + i, volume 1000 and 0, with CRLF endings. File day 4 therefore closes at
            // 104.5, as the crop test expects.
            bytes += "SYM,D," + vb::formatDate(d, "yyyymmdd").toLatin1() + "," +
                     vb::cstr(100 + i).toLatin1() + "," + vb::cstr(101 + i).toLatin1() + "," +
                     vb::cstr(99 + i).toLatin1() + "," + vb::cstr(100.5 + i).toLatin1() + ",1000,0\r\n";
        }
        // The bytes are kept so a test can check that cropping leaves SYM.csv byte for byte
        // unchanged.
        original = bytes;
        writeAll(dataFolder + "/SYM.csv", bytes);
        mf->HistoricDataFolderVSQT = dataFolder + "/";
        mf->aFileName = "SYM.csv";
        mf->CurrentPriceFilePath = dataFolder + "/SYM.csv";
        // Loading here gives every crop test ten bars (checked as PeriodenCounter 10) before the
        // first click.
        mainframe::MainControl(*mf);
        // Crop mode is switched on only after the load. OtherButtonsAndCropModeOffDoNothing
        // switches it off again to check that the click is gated on it.
        mf->CropModeEnabledOnOff = 1;
    }
    // Sorted by name so the list comparison does not depend on directory order.
    QStringList dataFiles() const { return QDir(dataFolder).entryList(QDir::Files, QDir::Name); }
    QString dataFolder;
    QByteArray original;
};

// Column 2 of each case is the cursor position in chart units. For y = 15.5 the level is 115.5 -
// 15.5 = 100, and (100 - 110) / 110 gives -9.09%. For y = 5.5 the level is 110, which gives 0%.
TEST_F(MouseTest, TheReadOutNamesTheBarThePriceLevelAndTheDistances) {
    struct Case {
        const char* what;
        double x, y;
        QString text;
    };
    // The price level under the cursor: 110 x 1.05 - y.
    const Case cases[] = {
        {"on bar 5", 5, 15.5,
         "Date : " + date(5) +
             "  Close :  105\r\nY% from last CloseK : -9.09%\r\nY Value :  100"
             "\r\nPeriodes from last CloseK :  5\r\nPeriodes from first CloseK :  5"},
        {"between bars", 5.4, 5.5,
         "Date : " + date(5) +
             "  Close :  105\r\nY% from last CloseK :  0%\r\nY Value :  110"
             "\r\nPeriodes from last CloseK :  5\r\nPeriodes from first CloseK :  5"},
        {"on the last bar", 10, 15.5,
         "Date : " + date(10) + "  Close :  110\r\nY% from last CloseK : -9.09%\r\nY Value :  100"},
        {"right of the last bar", 12.4, 15.5,
         "\r\nY% from last CloseK : -9.09%\r\nY Value :  100\r\nPeriodes from last CloseK into the future :  "
         "2"},
    };
    // On the last bar the readout drops both period lines. Right of it (x = 12.4), the date and
    // close are dropped and 2 periods into the future are reported instead.
    for (const Case& c : cases)
        EXPECT_EQ(mouseReadoutText(*mf, c.x, c.y), c.text) << c.what;

    // Setting the last close to 0 makes the percentage undefined, and the readout omits that line.
    mf->CloseK[10] = 0;
    EXPECT_EQ(mouseReadoutText(*mf, 12, 15.5),
              "\r\nY Value :  100\r\nPeriodes from last CloseK into the future :  2")
        << "a last close of 0 leaves out the percentage";
}

TEST_F(MouseTest, InCandleSpacingTheBarIsXDividedByTheSpacing) {
    // With spacing 5, x = 25 maps to bar 25 / 5 = 5.
    mf->ZeichnungsAbstand = 5;
    EXPECT_TRUE(mouseReadoutText(*mf, 25, 15.5).startsWith("Date : " + date(5) + "  Close :  105"));
}

TEST_F(MouseTest, WithoutBarsTheMouseOnlyReportsThatNothingIsLoaded) {
    // An empty bar set is the case where MouseMove only posts the "no data" message.
    setBars({});
    ScreenMain_MouseMove(*mf, 0, 0, 5, 5);
    EXPECT_EQ(shown, QStringList{"No Data Loaded - System Ready"});
}

TEST_F(MouseTest, TheQuickViewListHoldsOneLinePerBarAndFollowsTheCursor) {
    // The open is changed after loading to show that the list reads the current OpenK array. The
    // line's fields are date, open, high, low, close and volume.
    mf->OpenK[1] = 12.5;
    QuickViewDataListCalculation(*mf, 1, "#.00");
    QuickViewList& list = *mf->lstData;
    ASSERT_EQ(list.count(), 10);
    EXPECT_EQ(list.line(0), date(1) + "  12.5  102  100  101  1000");
    EXPECT_EQ(list.currentRow(), 9) << "the last line is selected";
    EXPECT_EQ(shown, (QStringList{"Quick View Data List calculation ...",
                                  "Quick View Data List calculation, completed"}));

    // x = 5.4 selects bar 5, which is zero-based row 4.
    SelectQuickViewListRow(*mf, 5.4, 10);
    EXPECT_EQ(list.currentRow(), 4);
    SelectQuickViewListRow(*mf, 1.9, 10); // bar 1 is never selected by the mouse
    EXPECT_EQ(list.currentRow(), 4);
    // x = 10 leaves the selection at row 4 as well.
    SelectQuickViewListRow(*mf, 10, 10);
    EXPECT_EQ(list.currentRow(), 4);

    // One new bar, then a calculation with the switch at 0: the list is not rebuilt, so it still
    // shows the ten old lines.
    setBars({{1, 1, 1, 1, 1}});
    QuickViewDataListCalculation(*mf, 0, "#.00");
    EXPECT_EQ(list.count(), 10) << "switched off, the list keeps its lines";
    EXPECT_EQ(list.line(0), date(1) + "  12.5  102  100  101  1000") << "as they were written";
    // With the list cleared, the row for bar 5 is missing, and the selection beeps exactly once.
    list.clear();
    platform::resetBeepCount();
    SelectQuickViewListRow(*mf, 5, 10);
    EXPECT_EQ(platform::beepCount(), 1u) << "a line the list does not hold";
}

TEST_F(MouseTest, TheQuickDataWindowShowsTheBarWhileItIsLoaded) {
    double p = 5;
    // The window is not open yet, and the readout only writes to it when it is already loaded.
    QuickDataBarReadout(*mf, p);
    EXPECT_FALSE(Forms::isLoaded<frmQuickData>()) << "nothing creates the window";

    frmQuickData& q = Forms::get<frmQuickData>();
    // A negative position is made positive in place (-5.2 becomes 5.2) and then read as bar 5.
    p = -5.2;
    QuickDataBarReadout(*mf, p);
    EXPECT_DOUBLE_EQ(p, 5.2);
    EXPECT_EQ(q.lblDate->text(), "Date : " + date(5));
    EXPECT_EQ(q.lblOpen->text(), "Open :  104.5");
    EXPECT_EQ(q.lblHigh->text(), "High :  106");
    EXPECT_EQ(q.lblLow->text(), "Low :  104");
    EXPECT_EQ(q.lblClose->text(), "Close :  105");
    EXPECT_EQ(q.lblVolume->text(), "Volume :  1000");
    // Change from bar 4 in percent of bar 5's own close: 1 / 1.05.
    EXPECT_EQ(q.lblChangeInProcentFromLastClose->text(), "Change :  .95%");
    // The point change is close 105 minus the previous close 104.
    EXPECT_EQ(q.lblRelativeDifferenceFromLastClose->text(), "Change :  1 Pts");
    EXPECT_EQ(q.lblValue->text(), "Value : 000'000'000'000");

    // Bar 1 has no previous bar, so the labels keep bar 5's values.
    p = 1.5;
    QuickDataBarReadout(*mf, p);
    EXPECT_EQ(q.lblDate->text(), "Date : " + date(5)) << "bar 1 is never shown";
}

// Positions are stored in twips, 15 per pixel here: 150 / 15 = 10 and 660 / 15 = 44. Fixing the
// window at (20, 30) stores 300 and 450.
TEST_F(MouseTest, TheQuickDataWindowKeepsItsPositionInTwips) {
    mf->QuickLeft = 150;
    mf->QuickTop = 660;
    frmQuickData& q = Forms::get<frmQuickData>();
    EXPECT_EQ(q.pos(), QPoint(10, 44));
    EXPECT_EQ(q.windowTitle(), "QuickData");
    q.move(20, 30);
    q.cmdFixForm->click();
    EXPECT_DOUBLE_EQ(mf->QuickLeft, 300);
    EXPECT_DOUBLE_EQ(mf->QuickTop, 450);
}

TEST_F(MouseTest, TheCrosshairIsDrawnAndErasedInInvertMode) {
    // The crosshair is drawn only with the analysis flag at -1 and the crosshair switch at 1.
    mf->AnalysisCompleteFlag = -1;
    mf->FadenKreuzOnOff = 1;
    // A scale 12 wide on 240 columns puts x = 5 on column 100 and x = 8 on column 160. A scale 100
    // high on 100 rows makes y equal the row.
    for (PictureBox* s : screens())
        s->setScale(0, 0, 12, 100);
    std::vector<QImage> before;
    for (PictureBox* s : screens())
        before.push_back(s->image());

    DrawCrosshair(*mf, 5, 40);
    for (PictureBox* s : {&mf->ScreenVolume, &mf->ScreenIndicator, &mf->ScreenIndicator2})
        EXPECT_EQ(rowsOf(*s, 100, 0).size(), 100u) << "white inverted to black";
    // The main screen also gets the horizontal line. The crossing pixel is inverted twice and
    // turns back to white, which leaves 99 black rows.
    EXPECT_EQ(rowsOf(mf->ScreenMain, 100, 0).size(), 99u) << "where both lines cross, inverted twice";
    EXPECT_EQ(rowsOf(mf->ScreenMain, 30, 0), std::vector<int>{40});
    EXPECT_DOUBLE_EQ(mf->CrosshairLastX, 5);
    EXPECT_DOUBLE_EQ(mf->CrosshairLastY, 40);

    // The second call inverts the lines at CrosshairLastX/Y again to erase them, then draws the
    // new ones.
    DrawCrosshair(*mf, 8, 60);
    // The expected image is drawn independently: one inverted vertical line at x = 8 on a blank
    // box with the same scale.
    EXPECT_EQ(mf->ScreenVolume.image(), [&] {
        PictureBox expected(240, 100);
        expected.setScale(0, 0, 12, 100);
        expected.setDrawMode(PictureBox::DrawMode::Invert);
        expected.line(8, 0, 8, 100);
        return expected.image();
    }()) << "only the new vertical line remains";
    EXPECT_TRUE(rowsOf(mf->ScreenMain, 30, 0) == std::vector<int>{60});
    // Each screen must be left in Copy mode, so later drawing is not inverted.
    for (PictureBox* s : screens())
        EXPECT_EQ(s->drawMode(), PictureBox::DrawMode::Copy);
}

TEST_F(MouseTest, ACrosshairAtZeroIsNotErasedAndNoneIsDrawnDuringARun) {
    mf->FadenKreuzOnOff = 1;
    // Flag 0 stands for a run in progress; nothing may be drawn.
    mf->AnalysisCompleteFlag = 0;
    DrawCrosshair(*mf, 5, 40);
    for (PictureBox* s : screens())
        EXPECT_TRUE(blank(*s));

    mf->AnalysisCompleteFlag = -1;
    mf->FadenKreuzOnOff = 0;
    DrawCrosshair(*mf, 5, 40);
    EXPECT_TRUE(blank(mf->ScreenMain));

    mf->FadenKreuzOnOff = 1;
    mf->ScreenMain.setScale(0, 0, 12, 100);
    // A crosshair at x = 0 is not erased by the next call, so its vertical line stays. The new
    // horizontal line at row 50 crosses it, which leaves 99 black rows.
    DrawCrosshair(*mf, 0, 40);
    DrawCrosshair(*mf, 5, 50);
    EXPECT_EQ(rowsOf(mf->ScreenMain, 0, 0).size(), 99u) << "the line at x = 0 stays (crossed by the new one)";
}

TEST_F(MouseTest, AMouseMoveShowsTheReadOutAndDrawsTheCrosshair) {
    mf->AnalysisCompleteFlag = -1;
    mf->FadenKreuzOnOff = 1;
    mf->ScreenMain.setScale(0, 0, 12, 100);
    // The screen's own mouse event must post the same text as mouseReadoutText and draw the
    // crosshair.
    mf->ScreenMain.onMouseMove(0, 0, 5, 15.5);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.back(), mouseReadoutText(*mf, 5, 15.5));
    EXPECT_EQ(rowsOf(mf->ScreenVolume, 100, 0).size(), 100u);
}

TEST_F(MouseTest, MarkDataPeriodeDrawsALineUnderTheFirstBarOfTheDate) {
    // Bars 5 and 6 get the same date, so only the first bar of that date may be marked.
    mf->DatumK[6] = mf->DatumK[5];
    MarkDataPeriodeDrawing(*mf, 1, mf->DatumK[5] + 0.75); // the time of day does not count
    // Scale of the closes 101..110 with 5 percent free space: low 104 at y = 115.5 - 104.
    const int top = static_cast<int>(std::floor((115.5 - 104) * 100 / (115.5 - 95.95)));
    // Bar 5 sits on column 100. The expected top is floor(11.5 x 100 / 19.55) = 58, and the line
    // must run from there down to the bottom row.
    const std::vector<int> rows = rowsOf(mf->ScreenMain, 100, 13);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), top);
    EXPECT_EQ(rows.back(), 99);
    EXPECT_TRUE(rowsOf(mf->ScreenMain, 120, 13).empty()) << "only the first bar of the date";
    EXPECT_EQ(shown, QStringList{"Mark Data Periode ..."});

    mf->ScreenMain.cls();
    // Switch 0 draws nothing.
    MarkDataPeriodeDrawing(*mf, 0, mf->DatumK[5]);
    EXPECT_TRUE(blank(mf->ScreenMain));
}

TEST_F(CropTest, TheLeftButtonAnalysesTheBarsFromTheClickToTheLast) {
    ASSERT_EQ(mf->PeriodenCounter, 10);
    shown.clear();
    // A left click at x = 4.4 keeps bars 4 to 10, so 7 bars remain. Bar 1 is now file day 4, with
    // close 100.5 + 4.
    ScreenMain_MouseDown(*mf, PictureBox::LeftButton, 0, 4.4, 0);
    EXPECT_EQ(mf->PeriodenCounter, 7);
    EXPECT_DOUBLE_EQ(mf->CloseK[1], 104.5) << "day 4 of the file";
    EXPECT_EQ(mf->XStartPointForCalculation, 4);
    EXPECT_EQ(mf->aFileName, "TEMPSYM.csv");
    EXPECT_EQ(mf->CropSourceFileName, "SYM.csv");
    // The crop is loaded from a TEMP-prefixed copy of the file, which is deleted after loading.
    // Only the source name is kept.
    EXPECT_EQ(dataFiles(), QStringList{"SYM.csv"}) << "the crop file is gone again";
    EXPECT_EQ(readAll(dataFolder + "/SYM.csv"), original);
    EXPECT_TRUE(shown.contains("Main Control calculation, Completed.\r\nSystem Ready."));
    EXPECT_EQ(shown.back(), "Crop History to Current x finished. System Ready");

    // The right button keeps bars 1 to the click of what is loaded now, under one more "TEMP".
    ScreenMain_MouseDown(*mf, PictureBox::RightButton, 0, 3, 0);
    // From the 7 loaded bars (closes 104.5 upward), x = 3 keeps the first three, the last of which
    // closes at 106.5.
    EXPECT_EQ(mf->PeriodenCounter, 3);
    EXPECT_DOUBLE_EQ(mf->CloseK[3], 106.5);
    EXPECT_EQ(mf->aFileName, "TEMPTEMPSYM.csv");
    EXPECT_EQ(mf->CropSourceFileName, "SYM.csv");
    EXPECT_EQ(shown.back(), "Crop Today to current x finished. System Ready");
    EXPECT_EQ(dataFiles(), QStringList{"SYM.csv"});
}

TEST_F(CropTest, AFileOfTheTemporaryNameIsNeitherOverwrittenNorDeleted) {
    // A file that already holds the temporary name makes the crop choose TEMP2SYM.csv instead. x =
    // 8 keeps bars 8 to 10.
    writeAll(dataFolder + "/TEMPSYM.csv", "the user's own file");
    ScreenMain_MouseDown(*mf, PictureBox::LeftButton, 0, 8, 0);
    EXPECT_EQ(mf->PeriodenCounter, 3);
    EXPECT_EQ(mf->aFileName, "TEMP2SYM.csv");
    EXPECT_EQ(readAll(dataFolder + "/TEMPSYM.csv"), "the user's own file");
    EXPECT_EQ(dataFiles(), (QStringList{"SYM.csv", "TEMPSYM.csv"}));
}

TEST_F(CropTest, AClickOutsideTheBarsIsTakenAtTheNearestEndAndReported) {
    platform::resetBeepCount();
    // The one-day run would add the Trix histogram's own drawing error (a scale of no height).
    mf->TrixChartIndicatorOnOff = 0;
    // x = 50 lies past bar 10 and is clamped to it. The clamp is logged as an error with the file
    // path, and the program beeps.
    ScreenMain_MouseDown(*mf, PictureBox::LeftButton, 0, 50, 0);
    EXPECT_EQ(mf->PeriodenCounter, 1) << "the last bar alone";
    EXPECT_EQ(errorLines(),
              QStringList{"Error in Sub 'ScreenMain_MouseDown' with File : " + dataFolder + "/SYM.csv"});
    EXPECT_GE(platform::beepCount(), 1u);
}

TEST_F(CropTest, OtherButtonsAndCropModeOffDoNothing) {
    // The middle button is ignored, and with crop mode off the left button is ignored too.
    ScreenMain_MouseDown(*mf, PictureBox::MiddleButton, 0, 4, 0);
    mf->CropModeEnabledOnOff = 0;
    ScreenMain_MouseDown(*mf, PictureBox::LeftButton, 0, 4, 0);
    EXPECT_EQ(mf->PeriodenCounter, 10);
    EXPECT_EQ(mf->aFileName, "SYM.csv");
    EXPECT_TRUE(mf->CropSourceFileName.isEmpty());
}

TEST_F(CropTest, AFolderThatIsNoFolderCreatesNoFile) {
    // "Specify" is not a folder path. The crop shows one message and writes no file under the
    // joined name.
    mf->HistoricDataFolderVSQT = "Specify";
    ScreenMain_MouseDown(*mf, PictureBox::LeftButton, 0, 4, 0);
    EXPECT_EQ(mf->aFileName, "SYM.csv");
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_FALSE(QFileInfo::exists("SpecifyTEMPSYM.csv"));
}

} // namespace
