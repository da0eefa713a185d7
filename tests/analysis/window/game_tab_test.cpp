// The trading game played on the program's analysis window over a short price file: the test clicks
// the "Game" tab's buttons and drives the event loop's passes itself (tick), as the game's timer
// would; what the trader sees is read from the window's own controls.
#include "analysis/game/trading_game.h"
#include "analysis/settings/frm_zz_filter_after_load_price_data.h"
#include "analysis/settings/frm_zz_settings1.h"
#include "analysis/settings/frm_zz_trading_game.h"
#include "analysis/settings/settings_windows.h"
#include "analysis/window/quick_view_list.h"
#include "event_loop_runs.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include "weekday_price_file.h"
#include "window_fixture.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

const vb::DateSerial kMonday = vb::dateSerial(2021, 3, 1);
constexpr int kDays = 10;
constexpr int kGameTab = 2;

class GameTab : public WindowTest {
protected:
    GameTab() : mf(Forms::get<frmZZMainframe>()), g(game::tradingGameOf(mf)) {
        QObject::connect(&mf, &frmZZMainframe::messageShown, [this](const QString& t) { shown << t; });
        addPrices("SYM");
        usePriceFolder(mf);
        mf.txtTickerName->setText("SYM");
        mf.GameStartDate = day(2);
        mf.GamePauseInSecoundsBetweenDataPeriodesOnOff = 2; // only a button ends the wait
        // Stop losses below the entry: a game starts without a note of its own.
        mf.GameLongPositionStopLossValue = -1;
        mf.GameShortPositionStopLossValue = -1;
        mf.show();
        mf.ToolBoardSSTab1->setCurrentIndex(kGameTab);
    }

    static vb::DateSerial day(int n) { return nthWeekday(kMonday, n); }
    static QString dayText(int n) { return vb::formatDate(day(n), "yyyy/mm/dd"); }
    static double openOf(int n) { return 100.0 + n; }

    // Ten weekdays from kMonday: day n opens at 100 + n and closes at 101 + n, but for the days
    // given an open of 0.
    void addPrices(const char* symbol, std::vector<int> zeroOpens = {}) {
        addPriceFile(QString::fromLatin1(symbol) + ".csv",
                     weekdayPriceFile(symbol, weekdaysFrom(kMonday, kDays), [zeroOpens](int d) {
                         const bool zero =
                             std::find(zeroOpens.begin(), zeroOpens.end(), d) != zeroOpens.end();
                         return PriceBar{zero ? 0.0 : openOf(d), 105.0 + d, 95.0 + d, 101.0 + d, 1000};
                     }));
    }

    // Start, then the start day's run: the game waits on its start day.
    void start() {
        ASSERT_TRUE(mf.cmdGameStart->isEnabled());
        mf.cmdGameStart->click();
        g.tick();
        ASSERT_TRUE(g.waiting());
    }
    // An order button that ends the wait, then the next day's run.
    void clickAndMoveOn(QPushButton* button) {
        ASSERT_TRUE(g.waiting());
        ASSERT_TRUE(button->isEnabled());
        button->click();
        g.tick();
    }
    void next() { clickAndMoveOn(mf.cmdGameNext); }
    void stopAndReset() {
        mf.cmdGameStop->click();
        ASSERT_FALSE(g.active());
        mf.cmdGameReset->click();
    }

    // Start, Open Long, Open Short, Close Position, Next, Stop, Reset.
    std::vector<bool> buttons() const {
        std::vector<bool> b;
        for (const QPushButton* button :
             {mf.cmdGameStart, mf.cmdGameGoLong, mf.cmdGameGoShort, mf.cmdGameClosePosition, mf.cmdGameNext,
              mf.cmdGameStop, mf.cmdGameReset})
            b.push_back(button->isEnabled());
        return b;
    }
    int endChartDateBox() const { return Forms::get<frmZZSettings1>().value("chkManualPredictionDateOnOff"); }

    frmZZMainframe& mf;
    game::TradingGame& g;
};

// A note of the game stands whole in the box below the buttons, without scrolling: the text as the
// label lays it out lies within the part of the box that shows, on the "Game" tab the trader looks at.
void expectNoteSeenWithoutScrolling(frmZZMainframe& mf) {
    mf.ToolBoardSSTab1->setCurrentIndex(kGameTab);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QLabel* note = mf.lblGameNote;
    ASSERT_FALSE(note->text().isEmpty());
    auto* area = qobject_cast<QScrollArea*>(note->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->isVisible());
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << "the note has to be scrolled";
    const QRect text(note->mapTo(&mf, QPoint(0, 0)),
                     QSize(note->width(), note->heightForWidth(note->width())));
    const QRect box(area->viewport()->mapTo(&mf, QPoint(0, 0)), area->viewport()->size());
    const QWidget* page = area->parentWidget();
    EXPECT_TRUE(box.contains(text)) << "text " << text.height() << " px high, box " << box.height() << " px";
    EXPECT_TRUE(QRect(page->mapTo(&mf, QPoint(0, 0)), page->size()).contains(box));
}

// A position left open when a game was stopped belongs to that game: Reset and Start begin a new
// game without it, and its orders are the new game's own.
TEST_F(GameTab, ANewGameStartsWithoutThePositionOfTheGameBefore) {
    start();
    clickAndMoveOn(mf.cmdGameGoLong); // day 3
    ASSERT_EQ(mf.game.GameCurrentPosition, "Open Long Position");
    next();
    mf.cmdGameStop->click();
    ASSERT_FALSE(g.active());
    ASSERT_EQ(mf.game.GameCurrentPosition, "Open Long Position"); // Stop leaves it as it is
    mf.cmdGameReset->click();

    start();
    EXPECT_EQ(mf.PeriodenCounter, 2);
    EXPECT_EQ(mf.game.GameCurrentPosition, "No Position");
    EXPECT_EQ(mf.game.GameEntryLevelPrice, 0);
    EXPECT_EQ(mf.game.GamePositionSize, 0);
    EXPECT_EQ(mf.game.GameLongPositionValue, 0);
    EXPECT_EQ(mf.game.GamePositionPeriodeCounter, 0);
    EXPECT_EQ(buttons(), (std::vector<bool>{false, true, true, false, true, true, false}));
    EXPECT_TRUE(mf.lblGameEquityPoints->text().startsWith(
        "Game Trading Capital :  10000\r\nGame Performance :  0%\r\nGame Current Position : No Position\r\n"
        "Game Current Gross Profit / Loss :  0%\r\n"))
        << mf.lblGameEquityPoints->text().toStdString();

    // The new game's own order: long at day 3's open of 103 with the whole start capital.
    clickAndMoveOn(mf.cmdGameGoLong);
    EXPECT_EQ(mf.game.GameCurrentPosition, "Open Long Position");
    EXPECT_EQ(mf.game.GamePositionSize, 96); // 10000 / 103 = 97.1, one share less
    EXPECT_DOUBLE_EQ(mf.game.GameEntryLevelPrice, 103 * 1.001);
    EXPECT_EQ(mf.game.GamePositionPeriodeCounter, 1);
    EXPECT_TRUE(mf.cmdGameClosePosition->isEnabled());
    mf.cmdGameStop->click();
}

// An open slippage of the whole price enters a position at 0: it is worth 0 and cannot be closed.
// Close Position says so on the tab, and Stop and Reset still end the game.
TEST_F(GameTab, APositionEnteredAtZeroSaysWhyItCannotBeClosed) {
    const struct {
        const char* name;
        double slippage;
        QPushButton* open;
        const char* position;
    } cases[] = {{"long, slippage -100 %", -100, mf.cmdGameGoLong, "Open Long Position"},
                 {"short, slippage 100 %", 100, mf.cmdGameGoShort, "Open Short Position"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mf.GameNegativeOpenPositionSlippageInProcent = c.slippage;
        start();
        clickAndMoveOn(c.open); // day 3
        ASSERT_EQ(mf.game.GameCurrentPosition, c.position);
        ASSERT_EQ(mf.game.GameEntryLevelPrice, 0);
        mf.cmdGameClosePosition->click();
        EXPECT_FALSE(mf.cmdGameClosePosition->isEnabled());
        const uint64_t beeps = platform::beepCount();
        next(); // day 4: the close is asked for at its open
        EXPECT_TRUE(g.waiting());
        EXPECT_EQ(mf.game.GameCurrentPosition, c.position);
        EXPECT_EQ(mf.game.GameClosePositionRequest, 0);
        EXPECT_TRUE(mf.lblGameNote->text().contains(
            "Trading Game: the position has an entry level of 0 and a value of 0, it cannot be closed. "
            "Stop and Reset end it."))
            << mf.lblGameNote->text().toStdString();
        expectNoteSeenWithoutScrolling(mf);
        EXPECT_GT(platform::beepCount(), beeps);
        EXPECT_EQ(mf.ToolBoardSSTab1->currentIndex(), kGameTab);
        EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false, false, true, true, false}));

        mf.cmdGameStop->click();
        EXPECT_FALSE(g.active());
        EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false, false, false, false, true}));
        mf.cmdGameReset->click();
        mf.GameNegativeOpenPositionSlippageInProcent = 0.1;
        start();
        EXPECT_EQ(mf.game.GameCurrentPosition, "No Position");
        EXPECT_TRUE(mf.cmdGameGoLong->isEnabled());
        stopAndReset();
    }
}

// A game that refuses to start says why last, after the run in which it refused, on the status line
// and on the tab.
TEST_F(GameTab, ARefusedStartStaysReadableAfterItsRun) {
    const struct {
        const char* name;
        double capital;
        vb::DateSerial startDay;
        const char* why;
    } cases[] = {{"start capital 0", 0, day(2),
                  "Trading Game: a start capital of 0 cannot be played. Enter a start capital."},
                 {"start day not in the file", 10000, vb::dateSerial(2021, 3, 6), // a Saturday
                  "Game start Date not found. Choose an other start date."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mf.GameStartCapital = c.capital;
        mf.GameStartDate = c.startDay;
        mf.ToolBoardSSTab1->setCurrentIndex(kGameTab);
        shown.clear();
        mf.cmdGameStart->click();
        ASSERT_TRUE(shown.contains(c.why));
        EXPECT_EQ(shown.last(), "Main Control calculation, Completed.\r\nSystem Ready.");
        g.tick(); // the event loop after Start's run
        EXPECT_EQ(shown.last(), c.why);
        EXPECT_EQ(mf.lblMessage->text(), c.why);
        EXPECT_EQ(mf.lblGameNote->text(), c.why);
        EXPECT_EQ(mf.ToolBoardSSTab1->currentIndex(), 1); // the status line's tab
        EXPECT_FALSE(g.active());
        EXPECT_TRUE(mf.cmdGameStart->isEnabled());
        // Nothing more is shown on later passes.
        const qsizetype count = shown.size();
        g.tick();
        EXPECT_EQ(shown.size(), count);
        expectNoteSeenWithoutScrolling(mf);
        mf.GameOnOff = 0;
    }
    // A game that starts drops the refusal from the tab.
    mf.GameStartCapital = 10000;
    mf.GameStartDate = day(2);
    start();
    EXPECT_EQ(mf.lblGameNote->text(), "");
    mf.cmdGameStop->click();
}

// An order the game cannot carry out is told on the "Game" tab, where the trader looks while playing,
// and stays there from day to day until the game's next note.
TEST_F(GameTab, AnOrderNotCarriedOutIsToldOnTheGameTabUntilTheNextNote) {
    addPrices("ZRO", {3, 5});
    mf.txtTickerName->setText("ZRO");
    start();
    clickAndMoveOn(mf.cmdGameGoLong); // day 3 opens at 0
    const QString day3 = "Trading Game: the open price of " + dayText(3) + " is 0, no position opened.";
    EXPECT_EQ(mf.lblGameNote->text(), day3);
    EXPECT_EQ(mf.lblMessage->text(), day3);
    EXPECT_EQ(mf.ToolBoardSSTab1->currentIndex(), kGameTab);
    expectNoteSeenWithoutScrolling(mf);
    EXPECT_TRUE(mf.cmdGameGoLong->isEnabled());
    next(); // day 4: no note
    EXPECT_EQ(mf.lblGameNote->text(), day3);
    EXPECT_NE(mf.lblMessage->text(), day3);
    clickAndMoveOn(mf.cmdGameGoShort); // day 5 opens at 0 as well: the next note replaces it
    EXPECT_EQ(mf.lblGameNote->text(),
              "Trading Game: the open price of " + dayText(5) + " is 0, no position opened.");
    stopAndReset();
    start();
    EXPECT_EQ(mf.lblGameNote->text(), "");
    mf.cmdGameStop->click();
}

// The game ticks "End Chart Date On Off" to show the chart at its day; once it ends (Stop, or the
// file's last day) the trader's own end chart date is back, and the next "GO ... for one" of the
// file is not cut at the game's last day.
TEST_F(GameTab, TheEndChartDateIsGivenBackWhenTheGameEnds) {
    const struct {
        const char* name;
        int onOff;
        int dateDay;
        bool toTheLastDay; // played to the file's last day instead of stopped
        int goForOneDays;  // what a later "GO ... for one" shows
    } cases[] = {{"off, stopped", 0, 7, false, kDays},
                 {"on at day 9, stopped", 1, 9, false, 9},
                 {"off, played to the last day", 0, 7, true, kDays}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings::setEndChartDateOnOff(c.onOff);
        mf.ManualPredictionDateOnOff = static_cast<int16_t>(c.onOff);
        mf.ManualPredictionDateValue = day(c.dateDay);
        mf.GameStartDate = day(c.toTheLastDay ? 9 : 2);
        start();
        EXPECT_EQ(mf.ManualPredictionDateOnOff, 1);
        EXPECT_EQ(endChartDateBox(), 1);
        next();
        if (c.toTheLastDay) {
            next(); // past day 10: the game ends there
            EXPECT_TRUE(mf.lblGameNote->text().contains("the last day of the file is reached"));
        } else {
            mf.cmdGameStop->click();
        }
        ASSERT_FALSE(g.active());
        EXPECT_EQ(mf.PeriodenCounter, c.toTheLastDay ? kDays : 3); // the chart stays at the game's day
        EXPECT_EQ(mf.ManualPredictionDateOnOff, c.onOff);
        EXPECT_EQ(endChartDateBox(), c.onOff);
        EXPECT_EQ(mf.ManualPredictionDateValue, day(c.dateDay));

        mf.cmdGameReset->click();
        EXPECT_EQ(mf.ManualPredictionDateOnOff, c.onOff);
        mf.GameOnOff = 0;
        mf.cmdGoForOne->click();
        EXPECT_EQ(mf.PeriodenCounter, c.goForOneDays);
        EXPECT_EQ(mf.ManualPredictionDateValue, day(c.dateDay));
    }
}

// The progress bar tells of the run in work or of the last one: a later run starts it empty.
TEST_F(GameTab, AProgressTextDoesNotOutliveItsRun) {
    addPrices("TWO");
    mf.fileListerBox.setPath(priceFolder);
    mf.txtTickerName->setText("SYM");
    mf.RWFTRealWalkForwardTestOnOff = 1;
    mf.RWFTStartDay = "8";
    mf.RWFTStartMonth = "3";
    mf.RWFTStartYear = "2021";
    mf.RWFTEndDay = "10";
    mf.RWFTEndMonth = "3";
    mf.RWFTEndYear = "2021";
    mf.RollBackTestStartDate = vb::dateSerial(2021, 3, 8);
    mf.RollBackTestEndDate = vb::dateSerial(2021, 3, 10);
    mf.ManualPredictionDateOnOff = 1;
    mf.cmdGoForOne->click();
    EXPECT_EQ(mf.pbGoForAll->format(), "3 of 3 walk forward days analysed");

    mf.RWFTRealWalkForwardTestOnOff = 0;
    mf.ManualPredictionDateOnOff = 0;
    mf.cmdGoForOne->click();
    EXPECT_EQ(mf.pbGoForAll->format(), "");
    EXPECT_EQ(mf.pbGoForAll->value(), 0);

    mf.cmdGoForAll->click();
    EXPECT_EQ(mf.pbGoForAll->format(), "2 of 2 files analysed");
    mf.txtTickerName->setText("SYM");
    start(); // a game's runs are runs as well
    EXPECT_EQ(mf.pbGoForAll->format(), "");
    mf.cmdGameStop->click();
}

// A file that cannot be loaded leaves nothing of the file before it: the screens, the quick view
// list and the value labels over the screens are cleared alike.
TEST_F(GameTab, AFailedLoadClearsTheQuickViewListAndTheValueLabels) {
    mf.GapVariableIndexChartIndicatorOnOff = 1; // shows its counters over ScreenIndicator
    mf.cmdGoForOne->click();
    ASSERT_EQ(mf.lstData->count(), kDays);
    ASSERT_TRUE(mf.lblIndicatorValue1->isVisible());

    mf.txtTickerName->setText("NONE");
    mf.cmdGoForOne->click();
    ASSERT_TRUE(shown.last().startsWith("Price file not loaded: NONE.csv")) << shown.last().toStdString();
    EXPECT_EQ(mf.lstData->count(), 0);
    for (const QWidget* label :
         {mf.lblIndicatorValue1, mf.lblIndicatorValue2, mf.lblIndicatorValue3, mf.lblIndicatorValue4,
          mf.lblIndicatorValue5, mf.lblScreen3Lbl1, mf.lblScreen3Lbl2})
        EXPECT_FALSE(label->isVisible()) << label->objectName().toStdString();

    // The next file shows its own.
    mf.txtTickerName->setText("SYM");
    mf.cmdGoForOne->click();
    EXPECT_EQ(mf.lstData->count(), kDays);
    EXPECT_TRUE(mf.lblIndicatorValue1->isVisible());
}

// A filter after loading that leaves the game's file out on a later day ends the game there and says
// why. The order given for that day is carried out on no other day: not by the next analysis run,
// and not when the game is switched on again, which shows the game's last day again before it
// goes on to the next.
TEST_F(GameTab, AGameDayLeftOutEndsTheGameAndNoOtherDayIsPlayed) {
    start(); // day 2
    frmZZFilterAfterLoadPriceData& filter = Forms::get<frmZZFilterAfterLoadPriceData>();
    filter.setValue("chkALPDNewestDataDateValidationFilterOnOff", 1);
    filter.setText("txtALPDNewestDataDateValidationFilterValue", vb::dateText(day(2)));
    ASSERT_EQ(mf.ALPDNewestDataDateValidationFilterValue, day(2));
    clickAndMoveOn(mf.cmdGameGoLong); // day 3's run is left out
    const QString why = "Trading Game: a filter left the game's day " + dayText(3) +
                        " out. The game has ended.\r\nNewest Date Data does not match the filter value. " +
                        price("SYM.csv");
    EXPECT_FALSE(g.active());
    EXPECT_EQ(mf.GameOnOff, 0);
    EXPECT_EQ(mf.lblGameNote->text(), why);
    EXPECT_EQ(mf.lblMessage->text(), why);
    EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false, false, false, false, true}));
    EXPECT_EQ(mf.game.GameCurrentPosition, "No Position");
    EXPECT_EQ(mf.ManualPredictionDateOnOff, 0); // the trader's own again
    EXPECT_EQ(endChartDateBox(), 0);

    // The next run is the trader's: the whole file, and no game step on its last day.
    filter.setValue("chkALPDNewestDataDateValidationFilterOnOff", 0);
    mf.cmdGoForOne->click();
    EXPECT_EQ(mf.PeriodenCounter, kDays);
    EXPECT_FALSE(g.active());
    EXPECT_EQ(mf.game.GameCurrentPosition, "No Position");

    // "Game On Off" ticked again: a run the game did not start plays nothing; the game shows its
    // last day again, and the order waiting since then is carried out at day 3's open.
    mf.GameTickerToPlay = "SYM"; // the dialog puts it into the ticker box
    Forms::get<frmZZTradingGame>().setValue("chkGameOnOff", 1);
    ASSERT_EQ(mf.GameOnOff, 1);
    mf.cmdGoForOne->click();
    EXPECT_EQ(mf.game.GameCurrentPosition, "No Position");
    EXPECT_TRUE(g.active());
    g.tick();
    ASSERT_TRUE(g.waiting());
    EXPECT_EQ(mf.PeriodenCounter, 2);
    EXPECT_EQ(mf.game.GameCurrentPosition, "No Position");
    EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false, false, true, true, false}));
    next(); // day 3
    EXPECT_EQ(mf.PeriodenCounter, 3);
    EXPECT_EQ(mf.game.GameCurrentPosition, "Open Long Position");
    EXPECT_DOUBLE_EQ(mf.game.GameEntryLevelPrice, 103 * 1.001);
    EXPECT_EQ(mf.game.GamePositionPeriodeCounter, 1);
    mf.cmdGameStop->click();
}

// The game plays its own file: another ticker typed while it waits is the file of the trader's next
// run, not of the game's next day; a game's file that is gone by its next day ends the game with
// the loader's word.
TEST_F(GameTab, TheGamesDaysAreDaysOfItsOwnFile) {
    addPrices("OTH");
    start(); // day 2
    mf.txtTickerName->setText("OTH");
    next();
    EXPECT_EQ(mf.PeriodenCounter, 3);
    EXPECT_EQ(mf.aFileName, "SYM.csv");
    EXPECT_TRUE(g.waiting());

    QFile::remove(price("SYM.csv"));
    next(); // day 4
    EXPECT_FALSE(g.active());
    EXPECT_EQ(mf.GameOnOff, 0);
    const QString why = "Trading Game: the price file was not loaded for the game's day " + dayText(4) +
                        ". The game has ended.\r\nPrice file not loaded: SYM.csv";
    EXPECT_TRUE(mf.lblGameNote->text().startsWith(why)) << mf.lblGameNote->text().toStdString();
    EXPECT_EQ(mf.lblMessage->text(), mf.lblGameNote->text());
    EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false, false, false, false, true}));
}

// The note on the "Game" tab shows every line of a note: what the tab's room does not hold can be
// scrolled to.
void expectNoteWhole(frmZZMainframe& mf) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QLabel* note = mf.lblGameNote;
    auto* area = qobject_cast<QScrollArea*>(note->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->isVisible());
    EXPECT_GE(area->viewport()->height(), note->fontMetrics().lineSpacing()) << "no line of it shows";
    EXPECT_GE(note->height(), note->heightForWidth(note->width())) << "a line of the note is cut";
    EXPECT_LE(note->width(), area->viewport()->width()) << "the note is cut at its side";
    EXPECT_EQ(area->verticalScrollBar()->maximum(), std::max(0, note->height() - area->viewport()->height()));
}

// The two Start warnings of automatic stop losses set as a trader does, in the game's settings, are
// read whole below the game's buttons without scrolling, at the window's default size; the buttons
// stay where they were.
TEST_F(GameTab, BothStopLossWarningsAreSeenWholeWithoutScrolling) {
    ASSERT_EQ(mf.width(), 1024); // as the window opens
    frmZZTradingGame& settings = Forms::get<frmZZTradingGame>();
    settings.show();
    // Typed into a box as a trader does: its text replaced.
    const auto type = [&settings](const char* name, const char* text) {
        auto* box = settings.control<QLineEdit>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
    };
    type("txtGameTickerToPlay", "SYM"); // the game's ticker goes into the ticker box
    // The start day chosen from the lists of days, months and years.
    const vb::DateSerial startDay = day(2);
    const std::pair<const char*, int> dateChoices[] = {{"txtGameStartDay", vb::day(startDay) - 1},
                                                       {"txtGameStartMonth", vb::month(startDay) - 1},
                                                       {"txtGameStartYear", vb::year(startDay) - 1901}};
    for (const auto& [name, index] : dateChoices) {
        auto* list = settings.control<QComboBox>(QString::fromLatin1(name));
        ASSERT_NE(list, nullptr) << name;
        list->setCurrentIndex(index);
    }
    settings.SSTab1->setCurrentIndex(1); // "Game Setup 2"
    type("txtGameLongPositionStopLossValue", "1");
    type("txtGameShortPositionStopLossValue", "1");
    for (const char* name :
         {"chkGameAutoExecuteLongPosStopLossOnOff", "chkGameAutoExecuteShortPosStopLossOnOff"}) {
        auto* box = settings.control<QCheckBox>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        ASSERT_FALSE(box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(box->isChecked()) << name;
    }
    QTest::mouseClick(settings.settingsOkButton, Qt::LeftButton);
    ASSERT_EQ(mf.GameAutoExecuteLongPosStopLossOnOff, 1);
    ASSERT_EQ(mf.GameAutoExecuteShortPosStopLossOnOff, 1);
    ASSERT_EQ(mf.GameLongPositionStopLossValue, 1);
    ASSERT_EQ(mf.GameShortPositionStopLossValue, 1);
    ASSERT_EQ(mf.txtTickerName->text(), "SYM");
    ASSERT_EQ(mf.GameStartDate, startDay);

    mf.ToolBoardSSTab1->setCurrentIndex(kGameTab);
    QCoreApplication::processEvents();
    // Where the buttons stand on the tab (the run's profile may restack the screens above the board).
    const auto places = [this] {
        std::vector<QRect> at;
        for (const QPushButton* b :
             {mf.cmdGameStart, mf.cmdGameGoLong, mf.cmdGameGoShort, mf.cmdGameClosePosition, mf.cmdGameNext,
              mf.cmdGameStop, mf.cmdGameReset})
            at.push_back(QRect(b->mapTo(mf.ToolBoardSSTab1, QPoint(0, 0)), b->size()));
        return at;
    };
    const std::vector<QRect> before = places();
    QTest::mouseClick(mf.cmdGameStart, Qt::LeftButton);
    g.tick();
    ASSERT_TRUE(g.waiting());
    ASSERT_TRUE(mf.lblGameNote->text().contains("the long stop loss 1 %"));
    ASSERT_TRUE(mf.lblGameNote->text().contains("the short stop loss 1 %"));
    expectNoteSeenWithoutScrolling(mf);
    EXPECT_EQ(places(), before);
    mf.cmdGameStop->click();
}

// With the game's own defaults Start says nothing about the stop losses: a stop-loss value acts only
// with its automatic close on, and only then is it warned about. A note of two lines is shown whole.
TEST_F(GameTab, AStopLossIsWarnedAboutOnlyWhereItActsAndTheNoteIsShownWhole) {
    mf.GameLongPositionStopLossValue = 1; // the defaults
    mf.GameShortPositionStopLossValue = 1;
    const QString longNote =
        "Trading Game: the long stop loss 1 % is not below the entry (a loss is negative, for example -2).";
    const QString shortNote =
        "Trading Game: the short stop loss 1 % is not below the entry (a loss is negative, for example -2).";
    const struct {
        const char* name;
        int16_t longAuto, shortAuto;
        QString note;
    } cases[] = {{"the defaults: no automatic close", 0, 0, ""},
                 {"long automatic stop loss", 1, 0, longNote},
                 {"short automatic stop loss", 0, 1, shortNote},
                 {"both", 1, 1, longNote + "\r\n" + shortNote}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mf.GameAutoExecuteLongPosStopLossOnOff = c.longAuto;
        mf.GameAutoExecuteShortPosStopLossOnOff = c.shortAuto;
        shown.clear();
        start();
        EXPECT_EQ(mf.lblGameNote->text(), c.note);
        EXPECT_EQ(shown.filter("stop loss").isEmpty(), c.note.isEmpty());
        expectNoteWhole(mf);
        if (!c.note.isEmpty()) expectNoteSeenWithoutScrolling(mf);
        stopAndReset();
    }
    // A note longer than the tab's room.
    mf.GameAutoExecuteLongPosStopLossOnOff = 1;
    mf.GameAutoExecuteShortPosStopLossOnOff = 1;
    mf.GameLongPositionStopLossValue = 123456789;
    mf.GameShortPositionStopLossValue = 123456789;
    mf.resize(700, mf.height());
    start();
    ASSERT_TRUE(mf.lblGameNote->text().contains("the short stop loss 123456789 %"));
    expectNoteWhole(mf);
    mf.cmdGameStop->click();
}

// Reset ends the stopped game: the tab shows no game, not the stopped game's position or notes.
TEST_F(GameTab, ResetShowsTheGameFlat) {
    mf.GameAutoExecuteLongPosStopLossOnOff = 1;
    mf.GameLongPositionStopLossValue = 1; // gives a note
    start();
    clickAndMoveOn(mf.cmdGameGoLong); // day 3
    ASSERT_TRUE(mf.lblGameEquityPoints->text().contains("Game Current Position : Open Long Position"));
    ASSERT_FALSE(mf.lblGameNote->text().isEmpty());
    mf.cmdGameStop->click();
    EXPECT_TRUE(mf.lblGameEquityPoints->text().contains("Game Current Position : Open Long Position"));

    mf.cmdGameReset->click();
    EXPECT_EQ(mf.lblGameEquityPoints->text(), "Game Equity Points : 000000000");
    EXPECT_EQ(mf.lblGameNote->text(), "");
    EXPECT_EQ(mf.game.GameCurrentPosition, "No Position");
    EXPECT_EQ(mf.game.GamePositionSize, 0);
    EXPECT_EQ(mf.game.GameEntryLevelPrice, 0);
    EXPECT_EQ(buttons(), (std::vector<bool>{true, false, false, false, false, false, false}));
}

// A click where the user clicks a check box: on its box, wherever the style places it.
void clickCheckBox(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    QTest::mouseClick(box, Qt::LeftButton, {},
                      box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
}

// A game paused and switched on again without Reset, played with real clicks; the game's own timer
// moves it on, and the test waits until it waits for the trader again.
class PausedGame : public GameTab {
protected:
    // The settings window puts its ticker into the ticker box.
    PausedGame() { mf.GameTickerToPlay = "SYM"; }

    void waitForTheTrader() {
        ASSERT_TRUE(pumpUntil([this] { return g.waiting() && mf.game.GameNextPeriodeRequest == 0; }));
    }
    void clickAndWait(QPushButton* button) {
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        waitForTheTrader();
    }
    QCheckBox* gameOnOffBox() {
        mf.mTradingGame->trigger();
        return Forms::get<frmZZTradingGame>().findChild<QCheckBox*>("chkGameOnOff");
    }
    // "Game On Off" cleared in the settings window while the game waits: the wait ends, the next
    // day's run goes without the game, and the game is over.
    void clearGameOnOff() {
        QCheckBox* box = gameOnOffBox();
        ASSERT_TRUE(box->isChecked());
        clickCheckBox(box);
        ASSERT_EQ(mf.GameOnOff, 0);
        ASSERT_TRUE(pumpUntil([this] { return !g.active(); }));
    }
    // Stop clicked while the next day's run is in progress, before that run reached the game.
    void stopDuringTheNextDaysRun() {
        if (mf.game.GameNextPeriodeRequest != -1) QTest::mouseClick(mf.cmdGameNext, Qt::LeftButton);
        const ActAtPump stop([this] { return g.active() && !g.waiting() && mf.runDepth > 1; },
                             [this] { QTest::mouseClick(mf.cmdGameStop, Qt::LeftButton); });
        ASSERT_TRUE(pumpUntil([this] { return !g.active(); }));
        ASSERT_TRUE(stop.done());
    }
    // "Game On Off" ticked in the settings window, the window closed, then GO ... for one.
    void switchOnAndGo() {
        QCheckBox* box = gameOnOffBox();
        ASSERT_FALSE(box->isChecked());
        clickCheckBox(box);
        ASSERT_EQ(mf.GameOnOff, 1);
        QTest::mouseClick(Forms::get<frmZZTradingGame>().findChild<QPushButton*>("cmdSettingsOKGame"),
                          Qt::LeftButton);
        QTest::mouseClick(mf.cmdGoForOne, Qt::LeftButton);
        waitForTheTrader();
    }
    // Paused and switched on again: the game shows its last day again.
    void pauseAndGoOn(const std::function<void()>& pause, int lastShown) {
        ASSERT_NO_FATAL_FAILURE(pause());
        ASSERT_NO_FATAL_FAILURE(switchOnAndGo());
        ASSERT_EQ(mf.PeriodenCounter, lastShown);
    }

    // Open Long on day 2, a pause, Close Position on day 4, a pause, and a pause between them
    // without an order: each order is carried out at the open of the day after the one shown when
    // it was given, and the position counts each of its days once.
    void playWithPauses(const std::function<void()>& pause) {
        ASSERT_NO_FATAL_FAILURE(clickAndWait(mf.cmdGameStart));
        ASSERT_EQ(mf.PeriodenCounter, 2);

        QTest::mouseClick(mf.cmdGameGoLong, Qt::LeftButton);
        ASSERT_NO_FATAL_FAILURE(pauseAndGoOn(pause, 2));
        EXPECT_EQ(mf.game.GameCurrentPosition, "No Position");
        EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false, false, true, true, false}));
        ASSERT_NO_FATAL_FAILURE(clickAndWait(mf.cmdGameNext));
        ASSERT_EQ(mf.PeriodenCounter, 3); // bought at day 3's open
        const double size = vb::roundHalfEven(mf.GameStartCapital / openOf(3)) - 1;
        const double entry = openOf(3) / 100 * (100 + mf.GameNegativeOpenPositionSlippageInProcent);
        EXPECT_EQ(mf.game.GameCurrentPosition, "Open Long Position");
        EXPECT_EQ(mf.game.GamePositionSize, size);
        EXPECT_DOUBLE_EQ(mf.game.GameEntryLevelPrice, entry);
        EXPECT_EQ(mf.game.GamePositionPeriodeCounter, 1);

        ASSERT_NO_FATAL_FAILURE(pauseAndGoOn(pause, 3));
        EXPECT_EQ(mf.game.GamePositionPeriodeCounter, 1);
        ASSERT_NO_FATAL_FAILURE(clickAndWait(mf.cmdGameNext));
        ASSERT_EQ(mf.PeriodenCounter, 4);
        EXPECT_EQ(mf.game.GamePositionPeriodeCounter, 2);

        QTest::mouseClick(mf.cmdGameClosePosition, Qt::LeftButton);
        ASSERT_NO_FATAL_FAILURE(pauseAndGoOn(pause, 4));
        EXPECT_EQ(mf.game.GameCurrentPosition, "Open Long Position");
        EXPECT_EQ(mf.game.GamePositionPeriodeCounter, 2);
        EXPECT_FALSE(mf.cmdGameClosePosition->isEnabled()); // the close still waits
        ASSERT_NO_FATAL_FAILURE(clickAndWait(mf.cmdGameNext));
        ASSERT_EQ(mf.PeriodenCounter, 5); // sold at day 5's open
        const double exit = openOf(5) / 100 * (100 - mf.GameNegativeClosePositionSlippageInProcent) * size;
        const double commissions =
            mf.GameTradeComissionInPointsToOpenPosition + mf.GameTradeComissionInPointsToClosePosition;
        const double capital = mf.GameStartCapital + (exit - entry * size - commissions);
        EXPECT_EQ(mf.game.GameCurrentPosition, "No Position");
        EXPECT_EQ(mf.game.GamePositionPeriodeCounter, 0);
        EXPECT_DOUBLE_EQ(mf.game.GameTradingCapital, capital);
        const double performance = (capital - mf.GameStartCapital) / (mf.GameStartCapital / 100);
        EXPECT_TRUE(mf.lblGameEquityPoints->text().startsWith(
            "Game Trading Capital : " + vb::str(vb::roundHalfEven(capital, 2)) +
            "\r\nGame Performance : " + vb::str(vb::roundHalfEven(performance, 2)) + "%\r\n"))
            << mf.lblGameEquityPoints->text().toStdString();
        QTest::mouseClick(mf.cmdGameStop, Qt::LeftButton);
        EXPECT_FALSE(g.active());
    }
};

TEST_F(PausedGame, GameOnOffClearedAndTickedAgainFillsAnOrderAtTheNextShownDaysOpen) {
    playWithPauses([this] { clearGameOnOff(); });
}

TEST_F(PausedGame, StopDuringADaysRunFillsAnOrderAtTheNextShownDaysOpen) {
    playWithPauses([this] { stopDuringTheNextDaysRun(); });
}

} // namespace
