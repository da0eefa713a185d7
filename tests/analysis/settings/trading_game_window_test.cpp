/*
 * Tests the trading game settings window against the analysis window mf from the fixture. The
 * tests cover the frame and control counts the dialog table builds and the placement of the date
 * headers. They check each bound control's round trip to mf, how the day, month and year combos
 * assemble the game dates, and the order in which a refresh runs the handlers. They also check how
 * the game switch affects the end chart date, and play a whole game over three days of DIA prices
 * on the analysis window's Game tab.
 */
#include "analysis/game/trading_game.h"
#include "analysis/run/run_scope.h"
#include "analysis/settings/frm_zz_settings1.h"
#include "analysis/settings/frm_zz_trading_game.h"
#include "analysis/settings/settings_windows.h"
#include "bound_rows_check.h"
#include "platform/vbtext.h"
#include "settings_fixture.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <array>

namespace {

class TradingGameWindow : public SettingsTest {
protected:
    // The fixture's destructor calls Forms::destroyAll, so the window returned here does not
    // outlive its test.
    frmZZTradingGame& window() { return Forms::get<frmZZTradingGame>(); }
};

TEST_F(TradingGameWindow, TheWindowAsTheTableBuildsIt) {
    frmZZTradingGame& w = window();
    bound_rows::expectWindowFrame(
        w, "Trading Game",
        {"Game Setup 1 ", "Game Setup 2", "Game Time Window Setup 3", "Game Setup 4", "Special"},
        {"cmdSettingsOKGame", "cmdOKandApplySettingGame", "cmdSaveSettingGame"});
    EXPECT_TRUE(settings::tableProblems(frmZZTradingGame::dialogSpec()).isEmpty());
    EXPECT_TRUE(w.unhandledSpecials().isEmpty());
    EXPECT_EQ(w.okAndApplyButton->toolTip(), "Accepts and applies settings to current loaded data");
    const bound_rows::Counts c = bound_rows::countBound(frmZZTradingGame::dialogSpec());
    EXPECT_EQ(c.checkBoxes, 11);
    EXPECT_EQ(c.textBoxes, 11);
    EXPECT_EQ(c.comboBoxes, 6);
    auto* days = w.control<QComboBox>("txtGameStartDay");
    auto* years = w.control<QComboBox>("txtGameEndYear");
    // The year combo starts at 1901, which the end-year test below relies on: index 2010 - 1901 =
    // 109 selects "2010".
    EXPECT_EQ(days->count(), 31);
    EXPECT_EQ(years->itemText(0), "1901");
    EXPECT_EQ(years->itemText(years->count() - 1), "2100");
    // The unbound controls keep their design and write nothing.
    EXPECT_EQ(w.control<QCheckBox>("Check1")->text(), "Automatic Random Player On Off");
    // A change of tab beeps.
    const uint64_t before = beeps();
    // The fixture sets BeepOnOff to 1 and resets the counter, so a single tab change must add
    // exactly one beep.
    w.SSTab1->setCurrentIndex(2);
    EXPECT_EQ(beeps(), before + 1);
}

TEST_F(TradingGameWindow, EachDateHeaderStandsOverItsBoxes) {
    frmZZTradingGame& w = window();
    // The date boxes are on tab 2; the window is shown and its events processed so that the
    // layouts give real positions.
    w.SSTab1->setCurrentIndex(2);
    w.show();
    QCoreApplication::processEvents();
    // Takes a control's left edge in window coordinates, so controls with different parents can be
    // compared.
    const auto left = [&w](const char* name) {
        QWidget* c = w.control(QString::fromLatin1(name));
        return c->mapTo(&w, QPoint(0, 0)).x();
    };
    const std::array<const char*, 3> headers = {"lblDay", "lblMonth", "lblYear"};
    const std::array<const char*, 3> starts = {"txtGameStartDay", "txtGameStartMonth", "txtGameStartYear"};
    const std::array<const char*, 3> ends = {"txtGameEndDay", "txtGameEndMonth", "txtGameEndYear"};
    for (size_t i = 0; i < headers.size(); ++i) {
        SCOPED_TRACE(headers[i]);
        EXPECT_EQ(left(headers[i]), left(starts[i]));
        EXPECT_EQ(left(headers[i]), left(ends[i]));
        EXPECT_LT(w.control(QString::fromLatin1(headers[i]))->mapTo(&w, QPoint(0, 0)).y(),
                  w.control(QString::fromLatin1(starts[i]))->mapTo(&w, QPoint(0, 0)).y());
    }
    // The row caption must stand to the left of the first column header.
    EXPECT_LT(left("lblGameStart"), left("lblDay"));
}

TEST_F(TradingGameWindow, EveryStandardControlShowsAndWritesItsOwnSetting) {
    frmZZTradingGame& w = window();
    bound_rows::checkEveryBoundRow(w, mf, [&w] { w.SettingQuintaroGameMainControl(); });
    // The capital is read after "abc", so the check below asks only that the partly numeric "12a"
    // leaves the stored value unchanged.
    w.setText("txtGameStartCapital", "abc");
    const double capital = mf.GameStartCapital;
    w.setText("txtGameStartCapital", "12a");
    EXPECT_EQ(mf.GameStartCapital, capital);
    w.setText("txtGameStartCapital", "12000");
    EXPECT_EQ(mf.GameStartCapital, 12000);
}

TEST_F(TradingGameWindow, TheDateCombosMakeTheDatesYearFirst) {
    frmZZTradingGame& w = window();
    // The default start date is 3 January 1995; setting the month combo to 2 rebuilds it year
    // first as dateSerial(1995, 2, 3).
    EXPECT_EQ(mf.GameStartDate, vb::dateSerial(1995, 1, 3));
    w.setText("txtGameStartMonth", "2");
    EXPECT_EQ(mf.GameStartDate, vb::dateSerial(1995, 2, 3));
    w.setText("txtGameStartDay", "31"); // 31 February is no date
    // The day text is stored even though no date can be built from it, and the start date keeps
    // its last valid value.
    EXPECT_EQ(mf.GameStartDay, "31");
    EXPECT_EQ(mf.GameStartDate, vb::dateSerial(1995, 2, 3));
    w.control<QComboBox>("txtGameEndYear")->setCurrentIndex(2010 - 1901); // chosen from the list
    EXPECT_EQ(mf.GameEndYear, "2010");
    // Only the year changes, so the end date keeps its month 6 and day 1.
    EXPECT_EQ(mf.GameEndDate, vb::dateSerial(2010, 6, 1));
    // The refresh rebuilds the dates from the texts, which win over another stored date.
    mf.GameStartDay = "4";
    mf.GameStartMonth = "1";
    mf.GameStartDate = vb::dateSerial(2000, 1, 1);
    // The refresh takes day "4" and month "1" together with the year text, which is still 1995,
    // and so replaces the stored 2000-01-01 with 1995-01-04.
    w.SettingQuintaroGameMainControl();
    EXPECT_EQ(mf.GameStartDate, vb::dateSerial(1995, 1, 4));
}

TEST_F(TradingGameWindow, TheRefreshRunsInItsOrderAndPutsTheTickerIntoTheAnalysisWindow) {
    mf.GameTickerToPlay = "QQQ";
    frmZZTradingGame& w = window();
    // Opening the window already writes the ticker into the analysis window, setting both the
    // ticker box and the file name QQQ.csv.
    EXPECT_EQ(mf.txtTickerName->text(), "QQQ");
    EXPECT_EQ(mf.aFileName, "QQQ.csv");

    HandlerLog log;
    record(w, log);
    mf.GameShortPositionStopLossValue = -3;
    mf.GameDrawLongPositionProfitStopOnOff = 0;
    mf.GameAutoExecuteLongPosProfitStopOnOff = 1;
    mf.GameEndDay = "2";
    mf.GameStartCapital = 5000;
    mf.GameTickerToPlay = "SPY";
    // Only the six controls whose variables changed log a handler run, in the refresh's own order
    // rather than the order in which they were assigned above.
    w.SettingQuintaroGameMainControl();
    EXPECT_EQ(log.names,
              QStringList({"txtGameTickerToPlay", "txtGameEndDay", "txtGameStartCapital",
                           "txtGameShortPositionStopLossValue", "chkGameAutoExecuteLongPosProfitStopOnOff",
                           "chkGameDrawLongPositionProfitStopOnOff"}));
    EXPECT_EQ(mf.txtTickerName->text(), "SPY");
    // End day "2" with the end year and month still at 2005 and 6 gives 2 June 2005.
    EXPECT_EQ(mf.GameEndDate, vb::dateSerial(2005, 6, 2));
}

TEST_F(TradingGameWindow, GameOnOffSwitchesTheEndChartDateOffButNotDuringAGame) {
    frmZZTradingGame& w = window();
    // The end chart date is switched on first, so that the game switch's effect on it can be seen.
    settings::setEndChartDateOnOff(1);
    ASSERT_EQ(mf.ManualPredictionDateOnOff, 1);
    // The tool board starts on tab 0, so the later move to tab 2 is visible.
    mf.ToolBoardSSTab1->setCurrentIndex(0);
    {
        // A game in progress holds the run guard: its cut of the chart stays.
        const mainframe::RunScope game(mf);
        // While the RunScope is alive, GameOnOff is still stored but the end chart date stays on.
        w.setValue("chkGameOnOff", 1);
        EXPECT_EQ(mf.GameOnOff, 1);
        EXPECT_EQ(mf.ManualPredictionDateOnOff, 1);
        w.setValue("chkGameOnOff", 0);
        EXPECT_EQ(mf.GameOnOff, 0);
    }
    // With no run in progress, switching the game on turns the end chart date off both in mf and
    // in the Settings1 window, and brings tool board tab 2 to the front.
    w.setValue("chkGameOnOff", 1);
    EXPECT_EQ(mf.GameOnOff, 1);
    EXPECT_EQ(mf.ManualPredictionDateOnOff, 0);
    EXPECT_EQ(Forms::get<frmZZSettings1>().value("chkManualPredictionDateOnOff"), 0);
    EXPECT_EQ(mf.ToolBoardSSTab1->currentIndex(), 2);
    // Switching the game off does not turn the end chart date back on.
    w.setValue("chkGameOnOff", 0);
    EXPECT_EQ(mf.GameOnOff, 0);
    EXPECT_EQ(mf.ManualPredictionDateOnOff, 0);
}

TEST_F(TradingGameWindow, TheMenuEntryOpensTheWindow) {
    mf.mTradingGame->trigger();
    ASSERT_TRUE(Forms::isLoaded<frmZZTradingGame>());
    EXPECT_TRUE(window().isVisible());
}

} // namespace

namespace {

// The "Game" tab of the analysis window plays a game over a real price file; the test drives the
// event loop's passes itself.
TEST_F(TradingGameWindow, TheGameTabPlaysAPriceFileToItsEnd) {
    useDiaPrices();
    // The start date is the price file's first day, so the game begins at its first row.
    mf.GameStartDate = vb::dateSerial(2005, 1, 3);
    // With the pause off, each tick runs a period without waiting out a delay.
    mf.GamePauseInSecoundsBetweenDataPeriodesOnOff = 0;
    game::TradingGame& g = game::tradingGameOf(mf);
    ASSERT_TRUE(mf.cmdGameStart->isEnabled());
    mf.cmdGameStart->click();
    g.tick(); // the start day's run
    // After the start day's run, the game waits for the player with one period counted.
    ASSERT_TRUE(g.waiting());
    EXPECT_EQ(mf.PeriodenCounter, 1);
    EXPECT_FALSE(mf.cmdGameStart->isEnabled());
    EXPECT_TRUE(mf.cmdGameGoLong->isEnabled());
    EXPECT_TRUE(mf.cmdGameStop->isEnabled());
    EXPECT_TRUE(mf.lblGameEquityPoints->text().startsWith("Game Trading Capital :  10000\r\n"));
    // GO is refused while the game runs.
    shown.clear();
    // The refusal arrives through messageShown, which the fixture collects in shown.
    mf.cmdGoForOne->click();
    EXPECT_TRUE(shown.contains(mainframe::runRefusedText()));

    mf.cmdGameGoLong->click();
    EXPECT_FALSE(mf.cmdGameGoLong->isEnabled());
    g.tick(); // day 2: long at 10.5 plus 0.1 %
    EXPECT_EQ(mf.PeriodenCounter, 2);
    EXPECT_EQ(mf.game.GameCurrentPosition, "Open Long Position");
    // With the 0.1 % added, the entry price is 10.5 × 1.001 = 10.5105, and 10000 / 10.5105 =
    // 951.4, which gives 951 shares.
    EXPECT_EQ(mf.game.GamePositionSize, 951); // 10000 / 10.5 = 952.4
    EXPECT_TRUE(mf.cmdGameClosePosition->isEnabled());
    EXPECT_TRUE(mf.lblGameEquityPoints->text().contains("Game Current Position : Open Long Position"));
    g.tick(); // day 3, the file's last
    // One tick past the file's last day ends the game: it is no longer active, GameOnOff returns
    // to 0, Reset is enabled and Stop is disabled.
    g.tick();
    EXPECT_FALSE(g.active());
    EXPECT_EQ(mf.PeriodenCounter, 3);
    EXPECT_EQ(mf.GameOnOff, 0);
    EXPECT_TRUE(mf.cmdGameReset->isEnabled());
    EXPECT_FALSE(mf.cmdGameStop->isEnabled());
    // Reset brings the Start button back.
    mf.cmdGameReset->click();
    EXPECT_TRUE(mf.cmdGameStart->isEnabled());
}

} // namespace
