// The analysis window's own controls around a run: the chart-range scroll bars only record what the
// user chose, the back test's end-value labels show on ScreenIndicator2, a profile load restacks
// the screens as soon as it has read their heights, and the screens stay left of the scroll bar of
// contents higher than the window.
#include "analysis/control/go_control.h"
#include "analysis/profile/profile_writer.h"
#include "analysis/run/screen_backgrounds.h"
#include "analysis/settings/frm_zz_filter_after_load_price_data.h"
#include "analysis/settings/frm_zz_settings1.h"
#include "analysis/window/quick_view_list.h"
#include "platform/qb_color.h"
#include "platform/twips.h"
#include "platform/vbtext.h"
#include "weekday_price_file.h"
#include "window_fixture.h"
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <utility>

namespace {

using ChartRangeAndScreens = WindowTest;

// A short file loaded after a long one cuts the bars' maximum below the user's values: the settings
// they recorded stay, so the end-date filter still leaves out the file that lacks the chosen day.
TEST_F(ChartRangeAndScreens, AShortFileAfterALongOneKeepsTheChosenChartRange) {
    addPriceFile("A_LONG.csv", wavyPriceFile(500, 0));
    addPriceFile("B_SHORT.csv", wavyPriceFile(100, 1));
    frmZZMainframe& mf = load();
    usePriceFolder(mf);
    mf.PeriodenToAnalyseOnOff = 0;
    mf.aFileName = "A_LONG.csv";
    mainframe::GoForOneMainControl(mf, price("A_LONG.csv"));
    ASSERT_EQ(mf.HScroll2->maximum(), 500);

    // The user's choice: the last 400 days, up to day 450 of the long file.
    mf.HScroll1->setValue(400);
    mf.HScroll2->setValue(450);
    ASSERT_EQ(mf.PeriodenToAnalyseOnOff, 1);
    ASSERT_EQ(mf.ManualPredictionDateOnOff, 1);
    const vb::DateSerial chosenDay = mf.ManualPredictionDateValue;
    const QString periodCaption = mf.lblChartPeriodes->text();
    const QString dateCaption = mf.lblChartDate->text();

    shown.clear();
    mainframe::GoForAllMainControl(mf);

    EXPECT_EQ(mf.HScroll2->maximum(), 100) << "the short file still sets the range";
    EXPECT_EQ(mf.PeriodenToAnalyse, 400);
    EXPECT_EQ(mf.ManualPredictionDateValue, chosenDay);
    EXPECT_EQ(mf.lblChartPeriodes->text(), periodCaption);
    EXPECT_EQ(mf.lblChartDate->text(), dateCaption);
    // Only the long file holds the chosen day; the short one is left out by the filter.
    EXPECT_EQ(shown.count("Main Control calculation, Completed.\r\nSystem Ready."), 1);
    EXPECT_EQ(shown.count("Manual Prediction Date calculation, completed"), 1);
}

TEST_F(ChartRangeAndScreens, TheBackTestsEndValuesShowOnTheWindow) {
    addPriceFile("SYM.csv", wavyPriceFile(300, 0));
    frmZZMainframe& mf = load();
    usePriceFolder(mf);
    EXPECT_TRUE(mf.lblScreen3Lbl1->isHidden());
    EXPECT_TRUE(mf.lblScreen3Lbl2->isHidden());
    EXPECT_EQ(mf.lblScreen3Lbl1->parentWidget(), mf.ScreenIndicator2Widget);

    mf.SMAStaticTradingSystemOnOff = 1;
    mf.DrawEquityLineOnOff = 1;
    mf.aFileName = "SYM.csv";
    mainframe::GoForOneMainControl(mf, price("SYM.csv"));

    EXPECT_FALSE(mf.lblScreen3Lbl1->isHidden());
    EXPECT_FALSE(mf.lblScreen3Lbl2->isHidden());
    EXPECT_EQ(mf.lblScreen3Lbl1->text(), mf.valueLabel(ValueLabel::Screen3Label1).text);
    EXPECT_TRUE(mf.lblScreen3Lbl1->text().startsWith("Long Gain / Loss end value : "));
    EXPECT_TRUE(mf.lblScreen3Lbl2->text().startsWith("Buy and Hold Performance : "));
    EXPECT_TRUE(mf.lblScreen3Lbl2->text().endsWith("%"));
    EXPECT_GE(mf.lblScreen3Lbl2->width(), mf.lblScreen3Lbl2->sizeHint().width()) << "the text is not cut";
}

// The reader restacks the screens right after the heights, before the settings windows refresh
// (whose screen-height boxes would otherwise be the first to put them in order).
TEST_F(ChartRangeAndScreens, AProfileLoadRestacksTheScreensAfterReadingTheirHeights) {
    frmZZMainframe& mf = load();
    mf.completeStartUp(); // joins the settings windows to the activation chain
    const QString profilePath = file("screens.csv");
    ASSERT_TRUE(writeAnalysisProfile(mf, profilePath));

    // Screens out of their stack, as a height change without a restack would leave them.
    mf.ScreenVolumeWidget->move(mf.ScreenVolumeWidget->x(), 0);
    mf.ScreenIndicator2Widget->move(mf.ScreenIndicator2Widget->x(), 3);
    bool checked = false;
    QObject::connect(&mf, &frmZZMainframe::messageShown, [&](const QString& t) {
        if (t != "Settings Activation in SettingQuintaroMainFrameMainControl calculation ...") return;
        checked = true;
        const int top = mf.ScreenMainWidget->y();
        EXPECT_EQ(mf.ScreenVolumeWidget->y(), top + mf.ScreenMainWidget->height());
        EXPECT_EQ(mf.ScreenIndicatorWidget->y(),
                  mf.ScreenVolumeWidget->y() + mf.ScreenVolumeWidget->height());
        EXPECT_EQ(mf.ScreenIndicator2Widget->y(),
                  mf.ScreenIndicatorWidget->y() + mf.ScreenIndicatorWidget->height());
        EXPECT_EQ(mf.freTools->y(), mf.ScreenIndicator2Widget->y() + mf.ScreenIndicator2Widget->height());
    });

    dialogs.clear();
    dialogs.answer(profilePath);
    mf.cmdLoadSettings->click();
    EXPECT_TRUE(checked) << "the profile was not loaded";
    EXPECT_TRUE(shown.contains("Load settings, completed"));
}

// Contents higher than the window show the vertical scroll bar at its right edge: the chart screens
// (and the tool board) then take the width left of it, 100 twips less, so that the price and volume
// scales at their right edge are seen whole; once the bar has gone they take the window's width
// again. A hidden window's screens are as wide as the window.
TEST_F(ChartRangeAndScreens, TheScreensStayLeftOfTheVerticalScrollBar) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>(); // the settings windows' analysis window
    mf.show();
    auto* view = qobject_cast<QScrollArea*>(mf.centralWidget());
    ASSERT_NE(view, nullptr);
    const QScrollBar* bar = view->verticalScrollBar();
    const auto laidOutTo = [](int widthPx) { return (widthPx * kTwipsPerPixel - 100) / kTwipsPerPixel; };
    const auto expectScreens = [&mf](int widthPx) {
        for (PictureBoxWidget* screen : {mf.ScreenMainWidget, mf.ScreenVolumeWidget, mf.ScreenIndicatorWidget,
                                         mf.ScreenIndicator2Widget}) {
            SCOPED_TRACE(screen->objectName().toStdString());
            EXPECT_EQ(screen->width(), widthPx);
            EXPECT_EQ(screen->box().widthPx(), widthPx);
        }
        EXPECT_EQ(mf.freTools->width(), widthPx);
    };
    QCoreApplication::processEvents();
    ASSERT_FALSE(bar->isVisible()) << "the window opens higher than its contents";
    expectScreens(laidOutTo(mf.width()));

    // The main screen made higher in Settings 1, as a trader types it: the contents outgrow the window.
    frmZZSettings1& settings = Forms::get<frmZZSettings1>();
    settings.show();
    const auto typeHeight = [&settings](const char* twips) {
        settings.txtScreen1Hight->selectAll();
        QTest::keyClicks(settings.txtScreen1Hight, QString::fromLatin1(twips));
    };
    const int designHeight = mf.ScreenMainWidget->height();
    typeHeight("9000");
    ASSERT_GT(mf.ScreenMainWidget->height(), designHeight);
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }));
    const int seen = view->viewport()->width();
    ASSERT_LT(seen, mf.width());
    // The screens are laid out again once the bar has come, and the contents fit the window's width.
    EXPECT_TRUE(QTest::qWaitFor([&] { return mf.ScreenMainWidget->width() == laidOutTo(seen); }));
    expectScreens(laidOutTo(seen));
    EXPECT_TRUE(QTest::qWaitFor([view] { return !view->horizontalScrollBar()->isVisible(); }));

    // Back to the design height: the bar goes, the screens are as wide as the window again.
    typeHeight(QByteArray::number(designHeight * kTwipsPerPixel).constData());
    ASSERT_TRUE(QTest::qWaitFor([bar] { return !bar->isVisible(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return mf.ScreenMainWidget->width() == laidOutTo(mf.width()); }));
    expectScreens(laidOutTo(mf.width()));

    // Hidden, with contents higher than the window: no bar stands over the screens.
    typeHeight("9000");
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }));
    mf.hide();
    mf.LayoutScreensToFormWidth();
    expectScreens(laidOutTo(mf.width()));
}

} // namespace

namespace {

// The window's dialog remembers the profile saved last; the picture dialog must not offer it, or
// Enter would write the picture over the profile.
TEST_F(ChartRangeAndScreens, ThePictureDialogStartsWithoutTheProfilesName) {
    frmZZMainframe& mf = load();
    const QString profilePath = file("mine.csv");
    dialogs.answer(profilePath);
    mf.cmdSaveSettings->click();
    ASSERT_TRUE(QFile::exists(profilePath));
    const QByteArray profile = readAll(profilePath);
    ASSERT_EQ(mf.dlgCommonDialog1.FileName, profilePath);

    dialogs.clear();
    dialogs.answer(file("chart"));
    mf.mSaveMainScreenAsPicture->trigger();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogAt(dialogs, 0).kind, "save");
    EXPECT_EQ(dialogAt(dialogs, 0).fileName, "") << "no name proposed";
    // A name without an extension becomes a bitmap file, not a "csv".
    EXPECT_TRUE(readAll(file("chart.bmp")).startsWith("BM"));
    EXPECT_FALSE(QFile::exists(file("chart.csv")));
    EXPECT_EQ(readAll(profilePath), profile);
    EXPECT_EQ(mf.dlgCommonDialog1.FileName, profilePath) << "the profile dialog keeps its name";

    // The next picture starts without a name again.
    dialogs.clear();
    dialogs.cancel();
    mf.mSaveMainScreenAsPicture->trigger();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogAt(dialogs, 0).fileName, "");
}

// The dialog asks about the name as typed; the file written with the added extension is asked about
// before it replaces an existing one.
TEST_F(ChartRangeAndScreens, APictureReplacesAnExistingFileOnlyAfterTheQuestion) {
    frmZZMainframe& mf = load();
    writeAll(file("chart.bmp"), "old picture");
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        dialogs.clear();
        dialogs.answer(file("chart")).answer(answer);
        shown.clear();
        mf.mSaveMainScreenAsPicture->trigger();
        ASSERT_EQ(dialogs.calls().size(), 2u);
        EXPECT_EQ(dialogAt(dialogs, 1).kind, "message");
        EXPECT_EQ(dialogAt(dialogs, 1).buttons, MsgButtons::YesNo);
        EXPECT_TRUE(dialogAt(dialogs, 1).text.startsWith(file("chart.bmp") + " already exists."));
        if (answer == MsgAnswer::No) {
            EXPECT_EQ(readAll(file("chart.bmp")), "old picture");
            EXPECT_EQ(shown, QStringList({"Save Main Screen ...", "Settings Not Saved"}));
        } else {
            EXPECT_TRUE(readAll(file("chart.bmp")).startsWith("BM"));
            EXPECT_EQ(shown.last(), "Save Main Screen, completed");
        }
    }
}

} // namespace

namespace {

// "GO ... for all" names the file in work and how many there are; after Stop the last word says
// the batch was stopped, not the last run's "Completed".
TEST_F(ChartRangeAndScreens, GoForAllShowsWhichFileOfHowManyAndAStop) {
    for (const char* name : {"AAA.csv", "BBB.csv", "CCC.csv"})
        addPriceFile(name, wavyPriceFile(60, 0));
    frmZZMainframe& mf = load();
    usePriceFolder(mf);
    QStringList inWork;
    bool stopDuringSecond = false;
    QObject::connect(&mf, &frmZZMainframe::messageShown, [&](const QString& t) {
        if (t != "Main Control calculation ...") return;
        inWork << mf.pbGoForAll->format();
        if (stopDuringSecond && mf.aFileName == "BBB.csv") mf.cmdStopProcess->click();
    });

    mf.cmdGoForAll->click();
    EXPECT_EQ(inWork, QStringList({"File 1 of 3: AAA.csv", "File 2 of 3: BBB.csv", "File 3 of 3: CCC.csv"}));
    EXPECT_EQ(mf.pbGoForAll->format(), "3 of 3 files analysed");
    EXPECT_EQ(mf.pbGoForAll->value(), mf.pbGoForAll->maximum());
    EXPECT_EQ(shown.last(), "Main Control calculation, Completed.\r\nSystem Ready.");

    inWork.clear();
    shown.clear();
    stopDuringSecond = true;
    mf.cmdGoForAll->click();
    EXPECT_EQ(inWork, QStringList({"File 1 of 3: AAA.csv", "File 2 of 3: BBB.csv"}));
    EXPECT_TRUE(shown.contains("Process Aborted"));
    EXPECT_EQ(shown.last(), "Go For All stopped after file 2 of 3");
    EXPECT_EQ(mf.lblMessage->text(), "Go For All stopped after file 2 of 3");
    EXPECT_EQ(mf.pbGoForAll->format(), "Go For All stopped after file 2 of 3");
    EXPECT_EQ(mf.pbGoForAll->value(), 2);
    EXPECT_EQ(mf.StopProcessFlag, 0);
}

} // namespace

namespace {

// The walk-forward day loop of the program's analysis window, which the settings windows show,
// shows each run's day in the after-load filter window's newest-date box (and the Settings 1
// end-date box), the window loaded hidden for it.
TEST_F(ChartRangeAndScreens, TheWalkForwardDayLoopShowsEachDayInTheNewestDateBox) {
    addPriceFile("DIA.csv", wavyPriceFile(30, 0)); // weekdays from Monday 4 January 2010
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    mf.completeStartUp(); // joins the settings windows' date boxes
    usePriceFolder(mf);
    mf.RWFTRealWalkForwardTestOnOff = 1;
    mf.RWFTStartDay = "8";
    mf.RWFTStartMonth = "1";
    mf.RWFTStartYear = "2010";
    mf.RWFTEndDay = "12";
    mf.RWFTEndMonth = "1";
    mf.RWFTEndYear = "2010";
    mf.RollBackTestStartDate = vb::dateSerial(2010, 1, 8); // a Friday
    mf.RollBackTestEndDate = vb::dateSerial(2010, 1, 12);
    QStringList newestDates;
    QObject::connect(&mf, &frmZZMainframe::messageShown, [&](const QString& t) {
        if (t != "Main Control calculation ..." || !Forms::isLoaded<frmZZFilterAfterLoadPriceData>()) return;
        newestDates << Forms::get<frmZZFilterAfterLoadPriceData>().text(
            "txtALPDNewestDataDateValidationFilterValue");
    });
    mf.txtTickerName->setText("DIA");
    mf.cmdGoForOne->click();
    EXPECT_EQ(newestDates, QStringList({vb::dateText(vb::dateSerial(2010, 1, 8)),
                                        vb::dateText(vb::dateSerial(2010, 1, 11)),
                                        vb::dateText(vb::dateSerial(2010, 1, 12))}));
    EXPECT_TRUE(Forms::get<frmZZFilterAfterLoadPriceData>().isHidden());
}

// The screens as the window shows them, without a test's own back colour: lines in bright white
// (the typical standard channel over the prices, the RSI's middle level) can be seen, a cleared
// screen shows its own back colour and a line of every palette colour keeps its colour on it.
TEST_F(ChartRangeAndScreens, EveryPaletteColourIsSeenOnTheScreens) {
    addPriceFile("SYM.csv", wavyPriceFile(300, 0));
    frmZZMainframe& mf = load();
    usePriceFolder(mf);
    const auto pixelsOf = [](const PictureBox& screen, int colour) {
        const QImage& image = screen.image();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFFu) == (qbColorRgb(colour) & 0xFFFFFFu) ? 1 : 0;
        return n;
    };
    mf.aFileName = "SYM.csv";
    mainframe::GoForOneMainControl(mf, price("SYM.csv"));
    const int mainWhite = pixelsOf(mf.ScreenMain, 15);
    const int indicatorWhite = pixelsOf(mf.ScreenIndicator, 15);
    mf.ChannelTVC1OnOff = 1;
    mf.RelativeStrenghIndexChartIndicatorOnOff = 1;
    mainframe::GoForOneMainControl(mf, price("SYM.csv"));
    EXPECT_GT(pixelsOf(mf.ScreenMain, 15), mainWhite + 300) << "the channel lines";
    EXPECT_GT(pixelsOf(mf.ScreenIndicator, 15), indicatorWhite + 300) << "the RSI's middle level";

    // How well each colour reads on its screen is the back colours' own test
    // (screen_backgrounds_test.cpp).
    const std::pair<PictureBox*, ChartScreen> screens[] = {{&mf.ScreenMain, ChartScreen::Main},
                                                           {&mf.ScreenVolume, ChartScreen::Volume},
                                                           {&mf.ScreenIndicator, ChartScreen::Indicator},
                                                           {&mf.ScreenIndicator2, ChartScreen::Indicator2}};
    for (const auto& [screen, which] : screens) {
        screen->cls();
        const QImage& cleared = screen->image();
        EXPECT_EQ(cleared.pixel(0, 0) & 0xFFFFFFu, screenBackground(which) & 0xFFFFFFu);
        EXPECT_EQ(cleared.pixel(cleared.width() - 1, cleared.height() - 1) & 0xFFFFFFu,
                  screenBackground(which) & 0xFFFFFFu);
        for (int colour = 0; colour < 16; ++colour) {
            screen->line(0, screen->scaleHeight() / 2, screen->scaleWidth(), screen->scaleHeight() / 2,
                         colour);
            const QPointF at = screen->toPixels(screen->scaleWidth() / 2, screen->scaleHeight() / 2);
            const QRgb drawn = screen->image().pixel(int(at.x()), int(at.y()));
            EXPECT_EQ(drawn & 0xFFFFFFu, qbColorRgb(colour) & 0xFFFFFFu) << colour;
        }
    }
}

} // namespace

namespace {

// The newest-date filter after loading, on at `day`.
void filterNewestDate(frmZZMainframe& mf, vb::DateSerial day) {
    mf.ALPDNewestDataDateValidationFilterOnOff = 1;
    mf.ALPDNewestDataDateValidationFilterValue = day;
}

// wavyPriceFile's newest day of a file of `days` days.
vb::DateSerial newestWavyDay(int days) {
    return nthWeekday(vb::dateSerial(2010, 1, 4), days);
}

// A file that a filter after loading leaves out goes from view as a file that fails to load does:
// the value labels and the quick view list of the file before it go with the screens, and the
// filter's reason stands last on the status line.
TEST_F(ChartRangeAndScreens, AFileLeftOutAfterLoadingLeavesNothingOfTheFileBefore) {
    addPriceFile("AAA.csv", wavyPriceFile(60, 0));
    addPriceFile("BBB.csv", wavyPriceFile(61, 1));
    frmZZMainframe& mf = load();
    usePriceFolder(mf);
    mf.show();
    mf.RAVIChartIndicatorOnOff = 1;
    mf.txtTickerName->setText("BBB");
    mf.cmdGoForOne->click();
    ASSERT_EQ(mf.lstData->count(), 61);
    ASSERT_TRUE(mf.lblIndicatorValue2->isVisible());
    ASSERT_TRUE(mf.lblIndicatorValue2->text().startsWith("Stronger Trend counts : "))
        << mf.lblIndicatorValue2->text().toStdString();

    filterNewestDate(mf, newestWavyDay(61));
    mf.txtTickerName->setText("AAA");
    shown.clear();
    mf.cmdGoForOne->click();
    const QString reason = "Newest Date Data does not match the filter value. " + price("AAA.csv");
    ASSERT_TRUE(shown.contains("After Load Price Data Newest Data Date Valiation calculation, completed"));
    EXPECT_EQ(shown.last(), reason);
    EXPECT_EQ(mf.lblMessage->text(), reason);
    EXPECT_EQ(mf.lstData->count(), 0);
    for (const QWidget* label :
         {mf.lblIndicatorValue1, mf.lblIndicatorValue2, mf.lblIndicatorValue3, mf.lblIndicatorValue4,
          mf.lblIndicatorValue5, mf.lblScreen3Lbl1, mf.lblScreen3Lbl2})
        EXPECT_FALSE(label->isVisible()) << label->objectName().toStdString();

    // The file the filter lets through shows its own again.
    mf.txtTickerName->setText("BBB");
    mf.cmdGoForOne->click();
    EXPECT_EQ(mf.lstData->count(), 61);
    EXPECT_TRUE(mf.lblIndicatorValue2->isVisible());
}

// "GO ... for all" counts the files the filters left out apart from those it analysed; with none
// left out its closing text is the one it always was.
TEST_F(ChartRangeAndScreens, GoForAllCountsTheFilesLeftOutApart) {
    addPriceFile("AAA.csv", wavyPriceFile(60, 0));
    addPriceFile("BBB.csv", wavyPriceFile(61, 1));
    addPriceFile("CCC.csv", wavyPriceFile(62, 2));
    frmZZMainframe& mf = load();
    usePriceFolder(mf);
    const struct {
        const char* name;
        int newestDays; // the filter's day is the newest day of the file of this many days; 0: off
        const char* done;
    } cases[] = {{"two of three left out", 61, "1 of 3 files analysed, 2 skipped"},
                 {"all three left out", 63, "0 of 3 files analysed, 3 skipped"},
                 {"none left out", 0, "3 of 3 files analysed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        filterNewestDate(mf, newestWavyDay(c.newestDays));
        mf.ALPDNewestDataDateValidationFilterOnOff = c.newestDays > 0 ? 1 : 0;
        shown.clear();
        mf.cmdGoForAll->click();
        EXPECT_EQ(mf.pbGoForAll->format(), c.done);
        EXPECT_EQ(mf.pbGoForAll->value(), mf.pbGoForAll->maximum());
        EXPECT_EQ(shown.count("Main Control calculation ..."), 3);
    }
}

} // namespace
