// The trading game played headless over a short hand-made price file: every day is a real analysis
// run of the file cut at the game's day, the waits run on a test clock, and the loop is driven by
// calling tick() as the event loop would.
#include "../evaluation/walk_forward_fixture.h"
#include "analysis/control/go_control.h"
#include "analysis/game/trading_game.h"
#include "analysis/run/run_scope.h"
#include "headless_analysis.h"
#include "platform/dialogs.h"
#include "platform/vbtext.h"
#include "test_support.h"
#include <QDir>
#include <vector>

namespace {

using Day = walk_forward_test::PriceDay;
using walk_forward_test::weekday;

// The status text that stood when each beep sounded.
struct GameReporter : RecordingReporter {
    void beep() override { beepedAt << (shown.isEmpty() ? QString() : shown.last()); }
    QStringList beepedAt;
};

const std::vector<Day> kDays = {{100, 101}, {101, 102}, {100, 99}, {80, 82},
                                {90, 88},   {85, 84},   {70, 72},  {75, 76}};

class TradingGameTest : public ProgramFolderTest {
protected:
    TradingGameTest() : mf(headlessAnalysis(reporter)) {
        writePrices(kDays);
        game::joinTradingGame(*mf);
        g = &game::tradingGameOf(*mf);
        g->goForOne = [this] { mainframe::cmdGoForOne_Click(*mf, "SYM"); };
        g->setEndChartDate = [this](int v) { mf->ManualPredictionDateOnOff = v; };
        g->clockSeconds = [this] { return now; };
        mf->GameStartDate = weekday(3);
        mf->GamePauseInSecoundsBetweenDataPeriodesOnOff = 0;
    }

    void writePrices(const std::vector<Day>& days) {
        const QString data = folder.path() + "/data";
        QDir().mkpath(data);
        writeAll(data + "/SYM.csv", walk_forward_test::priceFileOf(days));
        mf->HistoricDataFolderVSQT = data + "/";
        mf->fileListerBox.setPath(data);
        mf->aFileName = "SYM.csv";
    }

    // Start, then the start day's run: the game waits on its start day.
    void start() {
        g->cmdGameStart_Click();
        ASSERT_TRUE(g->active());
        g->tick();
        ASSERT_TRUE(g->waiting());
    }
    // One event-loop pass that moves the game on by one day.
    void nextDay() {
        ASSERT_TRUE(g->waiting());
        g->tick();
    }
    int count(const QString& text) const { return static_cast<int>(reporter.shown.count(text)); }
    bool shownContaining(const QString& part) const {
        for (const QString& s : reporter.shown)
            if (s.contains(part)) return true;
        return false;
    }
    std::vector<bool> buttons() const {
        std::vector<bool> b;
        for (int i = 0; i < static_cast<int>(game::GameButton::Count); ++i)
            b.push_back(g->buttonEnabled(static_cast<game::GameButton>(i)));
        return b;
    }

    GameReporter reporter;
    std::unique_ptr<QuintaroAnalysis> mf;
    game::TradingGame* g = nullptr;
    double now = 0;
};

TEST_F(TradingGameTest, StartShowsTheStartDayAndHoldsTheRunGuard) {
    EXPECT_EQ(buttons(), (std::vector<bool>{true, false, false, false, false, false, false}));
    start();
    EXPECT_EQ(mf->PeriodenCounter, 3);
    EXPECT_EQ(mf->ManualPredictionDateOnOff, 1);
    EXPECT_EQ(mf->game.GameTradingCapital, 10000);
    EXPECT_EQ(mf->game.GameBufferPeriode, 3);
    EXPECT_EQ(buttons(), (std::vector<bool>{false, true, true, false, true, true, false}));
    // Two runs so far (the one Start began and the start day's), never one inside the other.
    EXPECT_EQ(count("Main Control calculation ..."), 2);
    EXPECT_EQ(count("Trading Game Initalisation, completed"), 1);
    // GO is refused while the game is on.
    reporter.shown.clear();
    mainframe::cmdGoForOne_Click(*mf, "SYM");
    EXPECT_EQ(reporter.shown, QStringList{mainframe::runRefusedText()});
    EXPECT_TRUE(g->equityText().startsWith("Game Trading Capital :  10000\r\nGame Performance :  0%\r\n"
                                           "Game Current Position : No Position\r\n"));
}

TEST_F(TradingGameTest, LongPositionOpensAndClosesAtTheNextOpensWithCommissionsAndSlippage) {
    start();
    g->cmdGameGoLong_Click();
    EXPECT_FALSE(g->buttonEnabled(game::GameButton::GoLong));
    nextDay(); // day 4, open 80: 10000 / 80 = 125 shares, one less
    EXPECT_EQ(mf->PeriodenCounter, 4);
    EXPECT_EQ(mf->game.GameCurrentPosition, "Open Long Position");
    EXPECT_EQ(mf->game.GamePositionSize, 124);
    EXPECT_DOUBLE_EQ(mf->game.GameEntryLevelPrice, 80 * 1.001);
    EXPECT_DOUBLE_EQ(mf->game.GameLongPositionValue, 80 * 1.001 * 124);
    EXPECT_EQ(mf->game.GameCurrentProfitLossInProcent, vb::roundHalfEven((82 - 80.08) / 0.8008, 2));
    EXPECT_EQ(mf->game.GamePositionPeriodeCounter, 1);
    EXPECT_TRUE(g->buttonEnabled(game::GameButton::ClosePosition));

    g->cmdGameClosePosition_Click();
    EXPECT_TRUE(g->waiting()); // Close Position does not end the wait
    nextDay();                 // day 5: closed at the open 90 less the slippage
    EXPECT_EQ(mf->game.GameCurrentPosition, "No Position");
    EXPECT_NEAR(mf->game.GameTradingCapital, 10000 + 90 * 0.999 * 124 - 80.08 * 124 - 22, 1e-9);
    EXPECT_EQ(mf->game.GamePositionSize, 0);
    EXPECT_EQ(mf->game.GameEntryLevelPrice, 0);
    EXPECT_EQ(mf->game.GameCurrentProfitLossInProcent, 0);
    EXPECT_EQ(buttons(), (std::vector<bool>{false, true, true, false, true, true, false}));
    EXPECT_TRUE(g->equityText().contains("Game Trading Capital :  11196.92\r\nGame Performance :  11.97%"));
}

TEST_F(TradingGameTest, ShortPositionGainsWhenThePriceFalls) {
    start();
    g->cmdGameGoShort_Click();
    nextDay(); // day 4: short at 80 less 0.1 %
    const double entry = 80 * 0.999;
    EXPECT_EQ(mf->game.GameCurrentPosition, "Open Short Position");
    EXPECT_EQ(mf->game.GameEntryLevelColor, 4);
    EXPECT_EQ(mf->game.GameCurrentProfitLossInProcent, vb::roundHalfEven((entry - 82) / (entry / 100), 2));
    nextDay(); // day 5, close 88
    EXPECT_EQ(mf->game.GameCurrentProfitLossInProcent, vb::roundHalfEven((entry - 88) / (entry / 100), 2));
    g->cmdGameClosePosition_Click();
    nextDay(); // day 6: bought back at the open 85 plus nothing (close slippage is taken from the open)
    EXPECT_NEAR(mf->game.GameTradingCapital, 10000 + entry * 124 - 85 * 0.999 * 124 - 22, 1e-9);
}

TEST_F(TradingGameTest, AutomaticProfitStopClosesAtTheOpenAfterTheDayThatReachedIt) {
    mf->GameAutoExecuteLongPosProfitStopOnOff = 1;
    start();
    g->cmdGameGoLong_Click();
    nextDay(); // day 4 closes 2.4 % above the entry
    EXPECT_EQ(mf->game.GameCurrentPosition, "Open Long Position");
    nextDay(); // day 5: closed at its open
    EXPECT_EQ(mf->game.GameCurrentPosition, "No Position");
    EXPECT_NEAR(mf->game.GameTradingCapital, 10000 + 90 * 0.999 * 124 - 80.08 * 124 - 22, 1e-9);
}

TEST_F(TradingGameTest, AStopLossAboveTheEntryIsReportedAndDoesNotCloseTheOpeningDay) {
    mf->GameAutoExecuteLongPosStopLossOnOff = 1; // with the default stop loss of 1 %
    start();
    EXPECT_TRUE(shownContaining("long stop loss 1 % is not below the entry"));
    g->cmdGameGoLong_Click();
    nextDay();
    EXPECT_EQ(mf->game.GameCurrentPosition, "Open Long Position");
    EXPECT_EQ(mf->game.GamePositionPeriodeCounter, 1);
}

TEST_F(TradingGameTest, TheWaitCountsDownOnTheClockAndNextEndsItAtOnce) {
    mf->GamePauseInSecoundsBetweenDataPeriodesOnOff = 1;
    mf->GamePauseInSecoundsBetweenDataPeriodesValue = 7;
    start();
    now = 6.9;
    g->tick();
    EXPECT_TRUE(g->waiting());
    EXPECT_EQ(mf->PeriodenCounter, 3);
    EXPECT_TRUE(g->equityText().endsWith("Time to think :  .1 Secounds"));
    now = 7.0;
    g->tick();
    EXPECT_EQ(mf->PeriodenCounter, 4);
    EXPECT_TRUE(g->waiting());
    g->cmdGameNext_Click();
    g->tick();
    EXPECT_EQ(mf->PeriodenCounter, 5);
    g->cmdGameClosePosition_Click(); // without a position and before the pause: still waiting
    g->tick();
    EXPECT_EQ(mf->PeriodenCounter, 5);
    // A pause switch other than 0 and 1: only a button ends the wait.
    mf->GamePauseInSecoundsBetweenDataPeriodesOnOff = 2;
    now = 1000;
    g->tick();
    EXPECT_EQ(mf->PeriodenCounter, 5);
}

TEST_F(TradingGameTest, AnEndChartDateSwitchedOffDuringTheWaitDoesNotUndoTheGamesCut) {
    start();
    mf->ManualPredictionDateOnOff = 0; // as a profile load in the wait would leave it
    nextDay();
    EXPECT_EQ(mf->ManualPredictionDateOnOff, 1);
    EXPECT_EQ(mf->PeriodenCounter, 4);
    EXPECT_EQ(mf->BufferAllPeriodenCounter, 8);
}

TEST_F(TradingGameTest, TheGameEndsCleanlyAtTheLastDayOfTheFile) {
    const double endChartDate = mf->ManualPredictionDateValue;
    start();
    for (int i = 0; i < 20 && g->active(); ++i)
        g->tick();
    EXPECT_FALSE(g->active());
    EXPECT_EQ(mf->game.GameBufferPeriode, 8);
    EXPECT_EQ(mf->PeriodenCounter, 8);
    // The chart stays at the last day; the end chart date the game moved is given back.
    EXPECT_EQ(mf->ManualPredictionDateValue, endChartDate);
    EXPECT_EQ(mf->ManualPredictionDateOnOff, 0);
    EXPECT_EQ(mf->GameOnOff, 0);
    EXPECT_TRUE(shownContaining("the last day of the file is reached"));
    EXPECT_EQ(count("Main Control calculation ..."), 1 + 6); // Start's run and days 3 to 8
    EXPECT_EQ(mf->runDepth, 0);
    EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false, false, false, false, true}));
}

TEST_F(TradingGameTest, StopEndsAtOnceWithTheChartAtTheDayItWasClicked) {
    mf->GamePauseInSecoundsBetweenDataPeriodesOnOff = 1;
    mf->ManualPredictionDateValue = weekday(6);
    start();
    g->cmdGameNext_Click();
    g->tick(); // day 4
    g->cmdGameStop_Click();
    EXPECT_FALSE(g->active());
    EXPECT_EQ(mf->GameOnOff, 0);
    EXPECT_EQ(mf->PeriodenCounter, 4);
    // Once Stop's run has shown day 4, the end chart date is the trader's own again.
    EXPECT_EQ(mf->ManualPredictionDateOnOff, 0);
    EXPECT_EQ(mf->ManualPredictionDateValue, weekday(6));
    EXPECT_EQ(mf->runDepth, 0);
    EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false, false, false, false, true}));
    g->tick();
    EXPECT_EQ(mf->PeriodenCounter, 4);

    // Reset and Start: the start day again with the start capital.
    g->cmdGameReset_Click();
    EXPECT_TRUE(mf->GameResetFlag);
    EXPECT_EQ(buttons(), (std::vector<bool>{true, false, false, false, false, false, false}));
    start();
    EXPECT_EQ(mf->PeriodenCounter, 3);
    EXPECT_FALSE(mf->GameResetFlag);
}

TEST_F(TradingGameTest, RefusedZeroCasesReportAndNeverDivide) {
    {
        SCOPED_TRACE("start capital 0");
        mf->GameStartCapital = 0;
        g->cmdGameStart_Click();
        EXPECT_FALSE(g->active());
        EXPECT_EQ(mf->GameOnOff, 0);
        EXPECT_TRUE(shownContaining("a start capital of 0 cannot be played"));
        EXPECT_TRUE(g->buttonEnabled(game::GameButton::Start));
        EXPECT_EQ(mf->runDepth, 0);
    }
    {
        SCOPED_TRACE("a capital that buys no share");
        mf->GameStartCapital = 100; // 100 / 80 rounds to 1 share, one less is 0
        start();
        g->cmdGameGoLong_Click();
        nextDay();
        EXPECT_EQ(mf->game.GameCurrentPosition, "No Position");
        EXPECT_EQ(mf->game.GamePositionSize, 0);
        EXPECT_TRUE(shownContaining("buys no share"));
        EXPECT_TRUE(g->buttonEnabled(game::GameButton::GoLong));
        EXPECT_TRUE(g->waiting());
        g->cmdGameStop_Click();
    }
}

TEST_F(TradingGameTest, AZeroOpenOnTheOpeningDayPlacesNoOrderAndTheGameGoesOn) {
    std::vector<Day> days = kDays;
    days[3].open = 0;
    writePrices(days);
    start();
    g->cmdGameGoLong_Click();
    nextDay();
    EXPECT_TRUE(g->active());
    EXPECT_TRUE(g->waiting());
    EXPECT_EQ(mf->game.GameCurrentPosition, "No Position");
    EXPECT_EQ(mf->game.GamePositionSize, 0);
    EXPECT_EQ(mf->game.GameTradingCapital, 10000);
    EXPECT_TRUE(shownContaining("is 0, no position opened"));
    // The day's run ends with its own texts: the reason stands last on the status line while the
    // game waits.
    const QString why = "Trading Game: the open price of " + vb::formatDate(weekday(4), "yyyy/mm/dd") +
                        " is 0, no position opened.";
    EXPECT_EQ(reporter.shown.last(), why);
    EXPECT_TRUE(reporter.beepedAt.contains(why));
    EXPECT_TRUE(g->buttonEnabled(game::GameButton::GoLong));
    EXPECT_TRUE(g->buttonEnabled(game::GameButton::GoShort));

    // The next day has an open: the order of that day is carried out.
    g->cmdGameGoLong_Click();
    nextDay();
    EXPECT_EQ(mf->game.GameCurrentPosition, "Open Long Position");
    EXPECT_EQ(mf->PeriodenCounter, 5);
    g->cmdGameStop_Click();
}

// A close, asked for by the button or by an automatic stop, that falls on a day whose open is 0 is
// not filled: the position stays open, the trader hears a beep and reads why, and the close is
// carried out at the next day's open when it is asked for again.
TEST_F(TradingGameTest, AZeroOpenOnTheClosingDayKeepsThePositionOpen) {
    struct Case {
        const char* name;
        bool shortSide;
        bool automatic; // the long profit stop closes instead of the button
    };
    const Case cases[] = {{"Close Position on a long", false, false},
                          {"Close Position on a short", true, false},
                          {"automatic profit stop", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.shown.clear();
        mf->GameAutoExecuteLongPosProfitStopOnOff = c.automatic ? 1 : 0;
        std::vector<Day> days = kDays;
        days[4].open = 0; // day 5
        writePrices(days);
        g->cmdGameReset_Click(); // after the case before: its start day and capital again
        start();
        if (c.shortSide)
            g->cmdGameGoShort_Click();
        else
            g->cmdGameGoLong_Click();
        nextDay(); // day 4, open 80: the position opens
        const QString side = c.shortSide ? "Open Short Position" : "Open Long Position";
        ASSERT_EQ(mf->game.GameCurrentPosition, side);
        const double entry = c.shortSide ? 80 * 0.999 : 80 * 1.001;
        // Day 4 closed 2.4 % up: the automatic stop asks itself.
        if (!c.automatic) g->cmdGameClosePosition_Click();

        reporter.beepedAt.clear();
        nextDay(); // day 5, open 0
        EXPECT_TRUE(g->waiting());
        EXPECT_EQ(mf->game.GameCurrentPosition, side);
        EXPECT_EQ(mf->game.GameTradingCapital, 10000);
        EXPECT_EQ(mf->game.GamePositionSize, 124);
        EXPECT_DOUBLE_EQ(mf->game.GameEntryLevelPrice, entry);
        EXPECT_EQ(mf->game.GamePositionPeriodeCounter, 2);
        const QString why = "Trading Game: the open price of " + vb::formatDate(weekday(5), "yyyy/mm/dd") +
                            " is 0, the position is not closed.";
        EXPECT_EQ(reporter.shown.last(), why);
        EXPECT_TRUE(reporter.beepedAt.contains(why));
        EXPECT_TRUE(g->buttonEnabled(game::GameButton::ClosePosition));
        EXPECT_FALSE(g->buttonEnabled(game::GameButton::GoLong));

        if (!c.automatic) g->cmdGameClosePosition_Click(); // day 5 closed 9.9 % up: the stop asks again
        nextDay();                                         // day 6: closed at the open 85 less the slippage
        EXPECT_EQ(mf->game.GameCurrentPosition, "No Position");
        const double exit = 85 * 0.999 * 124;
        EXPECT_NEAR(mf->game.GameTradingCapital,
                    10000 + (c.shortSide ? entry * 124 - exit : exit - entry * 124) - 22, 1e-9);
        g->cmdGameStop_Click();
    }
}

// An entry level of 0 (the open slippage of a short takes the whole price) has no result in
// percent: the result shows 0 and the game goes on.
TEST_F(TradingGameTest, AZeroEntryLevelKeepsTheGameRunning) {
    mf->GameNegativeOpenPositionSlippageInProcent = 100;
    start();
    g->cmdGameGoShort_Click();
    nextDay();
    EXPECT_TRUE(g->active());
    EXPECT_TRUE(g->waiting());
    EXPECT_EQ(mf->GameOnOff, 1);
    EXPECT_EQ(mf->game.GameCurrentPosition, "Open Short Position");
    EXPECT_EQ(mf->game.GameEntryLevelPrice, 0);
    EXPECT_EQ(mf->game.GameCurrentProfitLossInProcent, 0);
    EXPECT_EQ(reporter.shown.last(),
              "Trading Game: the open position has an entry level of 0, its result is shown as 0.");
    nextDay();
    EXPECT_EQ(mf->PeriodenCounter, 5);
    EXPECT_TRUE(g->waiting());
    g->cmdGameStop_Click();
}

TEST_F(TradingGameTest, GoForAllStartsNoGameAndAnalysesEveryFileOnce) {
    const QString data = folder.path() + "/data";
    writeAll(data + "/TWO.csv", readAll(data + "/SYM.csv"));
    mf->fileListerBox.setPath(data);
    mf->GameOnOff = 1;
    mainframe::GoForAllMainControl(*mf);
    EXPECT_EQ(count("Main Control calculation ..."), 2);
    EXPECT_EQ(count(game::TradingGame::refusedInBatchText()), 2);
    EXPECT_FALSE(g->active());
    EXPECT_EQ(mf->game.GameTradingCapital, 0);
    EXPECT_EQ(mf->runDepth, 0);
    EXPECT_FALSE(mf->batchRunning);
    // Nothing is left due that would run later on the last file.
    g->tick();
    EXPECT_EQ(count("Main Control calculation ..."), 2);

    // Outside a batch the game starts as ever.
    start();
    EXPECT_EQ(mf->game.GameTradingCapital, 10000);
    g->cmdGameStop_Click();
}

TEST_F(TradingGameTest, AStartDayMissingFromTheFileIsReported) {
    mf->GameStartDate = vb::dateSerial(2021, 1, 9); // a Saturday
    g->cmdGameStart_Click();
    EXPECT_FALSE(g->active());
    EXPECT_EQ(count("Game start Date not found. Choose an other start date."), 1);
    EXPECT_EQ(mf->GameOnOff, 1);
    EXPECT_EQ(mf->game.GameTradingCapital, 0);
    // The run's completion text followed it: the next pass shows it again, and on the game's tab.
    EXPECT_EQ(reporter.shown.last(), "Main Control calculation, Completed.\r\nSystem Ready.");
    g->tick();
    EXPECT_EQ(reporter.shown.last(), "Game start Date not found. Choose an other start date.");
    EXPECT_EQ(g->noteText(), "Game start Date not found. Choose an other start date.");
}

// Stop while a day's run is in progress: the last run follows it, and then the end chart date the
// game held is given back, as after a Stop between two days.
TEST_F(TradingGameTest, AStopDuringADaysRunGivesTheEndChartDateBackAfterTheLastRun) {
    mf->ManualPredictionDateValue = weekday(7);
    start();
    int stopsClicked = 0;
    reporter.onMessage = [&](const QString& text) {
        if (text == "Trading Game calculation ..." && stopsClicked++ == 0) g->cmdGameStop_Click();
    };
    g->cmdGameNext_Click();
    g->tick(); // day 4's run; Stop is clicked in its game stage
    reporter.onMessage = nullptr;
    EXPECT_FALSE(g->active());
    EXPECT_EQ(mf->PeriodenCounter, 4);
    EXPECT_EQ(mf->ManualPredictionDateOnOff, 0);
    EXPECT_EQ(mf->ManualPredictionDateValue, weekday(7));
    EXPECT_EQ(mf->runDepth, 0);
}

TEST_F(TradingGameTest, TheHelpBoxShowsOnlyWhenAskedFor) {
    ScopedScriptedDialogs dialogs;
    game::TradingGame::ShowTradingGameHelp(0);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    game::TradingGame::ShowTradingGameHelp(-1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(
        "Trading Game Help\r\nClick 'Go For One' Button in the 'Tool Board'."));
    EXPECT_TRUE(dialogs.messages()[0].endsWith("To close the position, click 'Close Position'"));
}

TEST_F(TradingGameTest, EachAnalysisObjectHasAGameOfItsOwnThatGoesWithIt) {
    RecordingReporter otherReporter;
    std::unique_ptr<QuintaroAnalysis> other = headlessAnalysis(otherReporter);
    game::TradingGame* otherGame = &game::tradingGameOf(*other);
    EXPECT_NE(otherGame, g);
    EXPECT_EQ(&game::tradingGameOf(*mf), g);
    bool otherGone = false;
    QObject::connect(otherGame, &QObject::destroyed, [&] { otherGone = true; });
    other.reset();
    EXPECT_TRUE(otherGone) << "the game stays after its analysis object";
    EXPECT_EQ(&game::tradingGameOf(*mf), g);

    // A game that holds the run guard goes with its object as well.
    start();
    bool gone = false;
    QObject::connect(g, &QObject::destroyed, [&] { gone = true; });
    mf.reset();
    EXPECT_TRUE(gone);
}

} // namespace
