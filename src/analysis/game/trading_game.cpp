#include "analysis/game/trading_game.h"
#include "analysis/chart/series_painter.h"
#include "analysis/control/file_list_access.h"
#include "analysis/control/go_control.h"
#include "analysis/control/main_control.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/settings/settings_windows.h"
#include "platform/dialogs.h"
#include "platform/vbtext.h"
#include <QElapsedTimer>
#include <cmath>
#include <memory>
#include <tuple>
#include <utility>

namespace game {

using mainframe::TradingGameState;

namespace {

constexpr int kInfosTab = 1;
constexpr int kTickMilliseconds = 50;

const QString kNoPosition = QStringLiteral("No Position");
const QString kStartUpEquityText = QStringLiteral("Game Equity Points : 000000000");
const QString kLongPosition = QStringLiteral("Open Long Position");
const QString kShortPosition = QStringLiteral("Open Short Position");

// Button rows: Start, Open Long, Open Short, Close Position, Next, Stop, Reset.
constexpr std::array<int8_t, 7> kStartUpRow = {1, 0, 0, 0, 0, 0, 0};
constexpr std::array<int8_t, 7> kInitialisedRow = {0, 1, 1, 0, 1, 1, 0};
constexpr std::array<int8_t, 7> kStoppedRow = {0, 0, 0, 0, 0, 0, 1};

double at(const std::vector<double>& series, double day) {
    const auto i = static_cast<size_t>(std::max<int64_t>(0, vb::toWhole(day)));
    return i < series.size() ? series[i] : 0;
}

QString dayText(double date) {
    return vb::formatDate(date, "yyyy/mm/dd");
}

} // namespace

TradingGame::TradingGame(QuintaroAnalysis& mf) : mf_(mf), alive_(mf.lifetime()) {
    resetButtons();
    goForOne = [this] { mainframe::goForOneOfCurrentSymbol(mf_); };
    setEndChartDate = [](int value) { settings::setEndChartDateOnOff(value); };
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    clockSeconds = [clock] { return static_cast<double>(clock->elapsed()) / 1000.0; };
    timer_.setInterval(kTickMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
}

TradingGame::~TradingGame() {
    // Freed with the analysis object's workspace: the object itself is still whole here.
    if (holdsGuard_ && !alive_.expired()) --mf_.runDepth;
}

QString TradingGame::helpText() {
    return "Trading Game Help\r\nClick 'Go For One' Button in the 'Tool Board'.\r\n"
           "The program will automaticly start to load your selected ticker \r\n"
           "and display it. Use 'Open Long' and Open 'Open Short' buttons \r\n"
           "to open position. To close the position, click 'Close Position'";
}

void TradingGame::ShowTradingGameHelp(int16_t OnOff) {
    if (OnOff != 0) dialogs().messageBox(helpText(), MsgButtons::OkOnly);
}

// ---- buttons ----

void TradingGame::resetButtons() {
    setButtons(kStartUpRow);
}

void TradingGame::setButtons(std::array<int8_t, 7> states) {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i] >= 0) buttons_[i] = states[i] == 1;
    changed();
}

void TradingGame::setButton(GameButton b, bool enabled) {
    buttons_[static_cast<size_t>(b)] = enabled;
    changed();
}

void TradingGame::changed() {
    if (viewChanged) viewChanged();
}

void TradingGame::cmdGameStart_Click() {
    mf_.GameOnOff = 1;
    goForOne();
}

void TradingGame::cmdGameGoLong_Click() {
    mf_.game.GameOpenLongRequest = -1;
    mf_.game.GameNextPeriodeRequest = -1;
    setButtons({-1, 0, 0, -1, -1, -1, -1});
}

void TradingGame::cmdGameGoShort_Click() {
    mf_.game.GameOpenShortRequest = -1;
    mf_.game.GameNextPeriodeRequest = -1;
    setButtons({-1, 0, 0, -1, -1, -1, -1});
}

void TradingGame::cmdGameClosePosition_Click() {
    mf_.game.GameClosePositionRequest = -1;
    setButton(GameButton::ClosePosition, false);
}

void TradingGame::cmdGameNext_Click() {
    mf_.game.GameNextPeriodeRequest = -1;
}

void TradingGame::cmdGameStop_Click() {
    mf_.GameOnOff = 0;
    setButtons(kStoppedRow);
    // The chart stays at the day on which Stop was clicked: the game does not move on.
    const double day = phase_ == Phase::Waiting ? at(mf_.DatumK, mf_.PeriodenCounter) : gameDay_;
    holdEndChartDate(true);
    if (day != 0) mf_.ManualPredictionDateValue = day;
    if (mf_.runDepth > (holdsGuard_ ? 1 : 0)) {
        // A run is in progress: its game stage returns at once, and the last run follows it.
        stopRunDue_ = true;
        return;
    }
    stopRun();
}

void TradingGame::stopRun() {
    stopRunDue_ = false;
    // The stopped day's notes stay on the tab; the last run's texts follow them on the status line.
    note_.clear();
    finish();
    goForOne();
    giveBackEndChartDate();
}

void TradingGame::cmdGameReset_Click() {
    mf_.GameResetFlag = true;
    // The stopped game is over: the next one starts flat, and the tab shows no game until then
    // rather than the stopped game's position and notes.
    flatten();
    equityText_ = kStartUpEquityText;
    gameNote_.clear();
    setButtons(kStartUpRow);
    giveBackEndChartDate();
}

void TradingGame::flatten() {
    TradingGameState& g = mf_.game;
    g.GamePositionSize = 0;
    g.GameEntryLevelPrice = 0;
    g.GamePositionPeriodeCounter = 0;
    g.GameCurrentProfitLossInProcent = 0;
    g.GameLongPositionValue = 0;
    g.GameShortPositionValue = 0;
    g.GameCurrentPosition = kNoPosition;
    g.GameOpenLongRequest = 0;
    g.GameOpenShortRequest = 0;
    g.GameClosePositionRequest = 0;
    g.GameNextPeriodeRequest = 0;
}

void TradingGame::holdEndChartDate(bool tickAlways) {
    if (!endChartDate_.held)
        endChartDate_ = {true, mf_.ManualPredictionDateOnOff, mf_.ManualPredictionDateValue};
    if (tickAlways || mf_.ManualPredictionDateOnOff != 1) {
        setEndChartDate(1);
        mf_.ManualPredictionDateOnOff = 1;
    }
}

void TradingGame::giveBackEndChartDate() {
    if (!std::exchange(endChartDate_.held, false)) return;
    setEndChartDate(endChartDate_.onOff);
    mf_.ManualPredictionDateOnOff = endChartDate_.onOff;
    mf_.ManualPredictionDateValue = endChartDate_.value;
    mainframe::ChainRun none;
    mainframe::runChainHook(mf_, none, mainframe::ChainHookId::txtManualPredictionDateValue);
    // The box shows the date as a text, which need not hold the time of day.
    mf_.ManualPredictionDateValue = endChartDate_.value;
}

// ---- the flow ----

void TradingGame::activate() {
    if (!holdsGuard_) {
        ++mf_.runDepth;
        holdsGuard_ = true;
    }
    if (!timer_.isActive()) timer_.start();
}

void TradingGame::finish() {
    phase_ = Phase::Idle;
    timer_.stop();
    if (holdsGuard_) {
        --mf_.runDepth;
        holdsGuard_ = false;
    }
    changed();
}

void TradingGame::endGame(const QString& why) {
    mf_.GameOnOff = 0;
    setButtons(kStoppedRow);
    if (showToolBoardTab) showToolBoardTab(kInfosTab);
    // As every refusal: the reason is shown first, then the beep.
    note(why);
    mf_.beep();
    finish();
    giveBackEndChartDate();
    showNoteAfterRun();
}

void TradingGame::tick() {
    if (alive_.expired()) {
        timer_.stop();
        return;
    }
    if (mf_.runDepth > (holdsGuard_ ? 1 : 0)) return;
    if (stopRunDue_) return stopRun();
    if (phase_ == Phase::Idle) {
        // The run in which the game refused to start has returned: its reason stands last.
        timer_.stop();
        return showNote();
    }
    if (phase_ == Phase::RunDue) return runNext();
    if (phase_ != Phase::Waiting) return;
    const double elapsed = clockSeconds() - waitStart_;
    updateEquityText(elapsed);
    if (waitDone(elapsed) || mf_.game.GameNextPeriodeRequest == -1 || mf_.GameOnOff == 0) nextDay();
}

void TradingGame::runNext() {
    phase_ = Phase::Running;
    // The game plays its own file, whatever the ticker box was given meanwhile.
    if (!gameFile_.isEmpty()) mainframe::setRunFile(mf_, gameFile_);
    mainframe::MainControl(mf_);
    // A run whose game stage did not play the day (left out, the game switched off, Stop clicked
    // before the stage) leaves the game at the last day it showed: the orders given then are still
    // to be carried out at the next day's open, and a game switched on again goes on from there.
    const bool dayNotPlayed = phase_ == Phase::Running;
    if (stopRunDue_) {
        if (dayNotPlayed) backToShownDay();
        return stopRun();
    }
    if (dayNotPlayed) {
        // The game's day was left out: no later run may play the game on another day.
        if (mf_.GameOnOff != 0) {
            const QString why = leftOutText(mainframe::lastRun(mf_));
            backToShownDay();
            return endGame(why);
        }
        // The stage found the game switched off: the chain ends.
        backToShownDay();
        finish();
        giveBackEndChartDate();
    }
    showNote();
}

void TradingGame::backToShownDay() {
    if (shownDay_ == 0) return;
    mf_.game.GameBufferPeriode = shownPeriode_;
    gameDay_ = shownDay_;
}

QString TradingGame::leftOutText(const mainframe::LastRun& run) const {
    const QString day = dayText(gameDay_);
    QString text = run.end == mainframe::RunEnd::NotLoaded
                       ? "Trading Game: the price file was not loaded for the game's day " + day +
                             ". The game has ended."
                       : "Trading Game: a filter left the game's day " + day + " out. The game has ended.";
    if (!run.why.isEmpty()) text += "\r\n" + run.why;
    return text;
}

void TradingGame::note(const QString& text) {
    mf_.Message(text);
    note_ += (note_.isEmpty() ? "" : "\r\n") + text;
    if (std::exchange(noteReplaces_, false)) gameNote_.clear();
    gameNote_ += (gameNote_.isEmpty() ? "" : "\r\n") + text;
    changed();
}

void TradingGame::showNoteAfterRun() {
    if (note_.isEmpty()) return;
    // With no run around it the note stands last already.
    if (mf_.runDepth == 0) {
        note_.clear();
        return;
    }
    timer_.start();
}

void TradingGame::showNote() {
    if (note_.isEmpty()) return;
    const QString text = std::exchange(note_, QString());
    mf_.Message(text);
}

void TradingGame::nextDay() {
    TradingGameState& g = mf_.game;
    g.GameNextPeriodeRequest = 0;
    noteReplaces_ = true;
    if (g.GameBufferPeriode >= mf_.BufferAllPeriodenCounter) {
        endGame("Trading Game: the last day of the file is reached (" +
                dayText(at(mf_.BufferAllDatumK, g.GameBufferPeriode)) + "). The game has ended.");
        return;
    }
    g.GameBufferPeriode += 1;
    gameDay_ = at(mf_.BufferAllDatumK, g.GameBufferPeriode);
    // A profile loaded during the wait may have switched the end chart date off: the game's day
    // stays the end of the chart.
    holdEndChartDate(false);
    mf_.ManualPredictionDateValue = gameDay_;
    mf_.Message("Trading Game calculation, completed");
    runNext();
}

bool TradingGame::initialise() {
    TradingGameState& g = mf_.game;
    mf_.Message("Trading Game Initalisation ...");
    if (mf_.GameStartCapital == 0) {
        endGame("Trading Game: a start capital of 0 cannot be played. Enter a start capital.");
        resetButtons();
        return false;
    }
    const double startDay = std::trunc(mf_.GameStartDate);
    double found = 0;
    for (int64_t i = 1; i <= vb::toWhole(mf_.BufferAllPeriodenCounter); ++i) {
        if (std::trunc(at(mf_.BufferAllDatumK, static_cast<double>(i))) == startDay) {
            found = static_cast<double>(i);
            break;
        }
    }
    if (found == 0) {
        if (showToolBoardTab) showToolBoardTab(kInfosTab);
        note("Game start Date not found. Choose an other start date.");
        showNoteAfterRun();
        return false;
    }
    g.GameBufferPeriode = found;
    gameFile_ = mf_.aFileName;
    gameDay_ = at(mf_.BufferAllDatumK, found);
    replayDay_ = false;
    shownDay_ = 0;
    holdEndChartDate(true);
    g.GameTradingCapital = mf_.GameStartCapital;
    // A new game starts flat: a position left open by an earlier game belongs to that game, and
    // no order of it is carried into this one.
    flatten();
    mf_.ManualPredictionDateValue = gameDay_;
    setButtons(kInitialisedRow);
    mf_.GameResetFlag = false;
    gameNote_.clear();
    changed();
    // A stop loss at or above the entry would close a position at once: the automatic close does not
    // act in the step that opens a position, and the trader is told before the first day. Only an
    // automatic stop loss acts on its value; a drawn one is a line.
    for (const auto& [side, autoClose, stopLoss] :
         {std::tuple{"long", mf_.GameAutoExecuteLongPosStopLossOnOff, mf_.GameLongPositionStopLossValue},
          std::tuple{"short", mf_.GameAutoExecuteShortPosStopLossOnOff,
                     mf_.GameShortPositionStopLossValue}}) {
        if (autoClose == 1 && stopLoss >= 0)
            note(QString("Trading Game: the ") + side + " stop loss" + vb::str(stopLoss) +
                 " % is not below the entry (a loss is negative, for example -2).");
    }
    mf_.Message("Trading Game Initalisation, completed");
    return true;
}

void TradingGame::openPosition(bool longSide) {
    TradingGameState& g = mf_.game;
    const double open = at(mf_.OpenK, mf_.PeriodenCounter);
    if (open == 0) {
        // No order on a day without an open price; the game goes on and the trader may order again.
        note("Trading Game: the open price of " + dayText(at(mf_.DatumK, mf_.PeriodenCounter)) +
             " is 0, no position opened.");
        mf_.beep();
        if (g.GameCurrentPosition == kNoPosition) setButtons({-1, 1, 1, -1, -1, -1, -1});
        return;
    }
    const double size = vb::roundHalfEven(g.GameTradingCapital / open) - 1;
    if (size <= 0) {
        note("Trading Game: the capital of" + vb::str(vb::roundHalfEven(g.GameTradingCapital, 2)) +
             " buys no share at the open of" + vb::str(open) + ". No position opened.");
        mf_.beep();
        if (g.GameCurrentPosition == kNoPosition) setButtons({-1, 1, 1, -1, -1, -1, -1});
        return;
    }
    const double slippage = mf_.GameNegativeOpenPositionSlippageInProcent;
    const double entry = longSide ? open / 100 * (100 + slippage) : open / 100 * (100 - slippage);
    g.GamePositionSize = size;
    (longSide ? g.GameLongPositionValue : g.GameShortPositionValue) = entry * size;
    g.GameCurrentPosition = longSide ? kLongPosition : kShortPosition;
    setButton(GameButton::ClosePosition, true);
    g.GameEntryLevelPrice = entry;
    g.GameEntryLevelColor = longSide ? 2 : 4;
}

void TradingGame::closeSide(bool longSide) {
    TradingGameState& g = mf_.game;
    mf_.Message("Game Close Long Position calculation ...");
    if (g.GameCurrentPosition == kNoPosition) return;
    double& value = longSide ? g.GameLongPositionValue : g.GameShortPositionValue;
    if (value == 0 && g.GameClosePositionRequest == -1 &&
        g.GameCurrentPosition == (longSide ? kLongPosition : kShortPosition)) {
        // A position entered at a price of 0 (an open slippage of the whole price) is worth 0: there
        // is nothing to close, and the trader is told instead of waiting for a close that never comes.
        g.GameClosePositionRequest = 0;
        note(QStringLiteral("Trading Game: the position has an entry level of 0 and a value of 0, it "
                            "cannot be closed. Stop and Reset end it."));
        mf_.beep();
    }
    if (value != 0 && g.GameClosePositionRequest == -1) {
        g.GameClosePositionRequest = 0;
        const double open = at(mf_.OpenK, mf_.PeriodenCounter);
        if (open == 0) {
            // As on opening: no fill at a price of 0. The position stays open and may be closed
            // again; an automatic close asks anew after the next day.
            note("Trading Game: the open price of " + dayText(at(mf_.DatumK, mf_.PeriodenCounter)) +
                 " is 0, the position is not closed.");
            mf_.beep();
            setButton(GameButton::ClosePosition, true);
            mf_.Message("Game Close Long Position calculation, completed");
            return;
        }
        const double commissions =
            mf_.GameTradeComissionInPointsToOpenPosition + mf_.GameTradeComissionInPointsToClosePosition;
        const double exit =
            open / 100 * (100 - mf_.GameNegativeClosePositionSlippageInProcent) * g.GamePositionSize;
        g.GameTradingCapital += longSide ? exit - value - commissions : value - exit - commissions;
        g.GameEntryLevelPrice = 0;
        g.GamePositionPeriodeCounter = 0;
        value = 0;
        g.GamePositionSize = 0;
        g.GameCurrentPosition = kNoPosition;
        setButtons({-1, 1, 1, 0, -1, -1, -1});
    }
    mf_.Message("Game Close Long Position calculation, completed");
}

void TradingGame::currentProfitLoss() {
    TradingGameState& g = mf_.game;
    const double close = at(mf_.CloseK, mf_.PeriodenCounter);
    g.GameCurrentProfitLossInProcent = 0;
    mf_.Message("Game Current Profit Loss calculation ...");
    if (g.GameCurrentPosition == kNoPosition) return;
    if (g.GameEntryLevelPrice == 0) {
        // No percent of a zero entry: the result stays 0 and the game goes on.
        note("Trading Game: the open position has an entry level of 0, its result is shown as 0.");
        mf_.Message("Game Current Profit Loss calculation, completed");
        return;
    }
    const double gain = g.GameCurrentPosition == kLongPosition ? close - g.GameEntryLevelPrice
                                                               : g.GameEntryLevelPrice - close;
    g.GameCurrentProfitLossInProcent = vb::roundHalfEven(gain / (g.GameEntryLevelPrice / 100), 2);
    mf_.Message("Game Current Profit Loss calculation, completed");
}

void TradingGame::drawReminder(int16_t drawSwitch, double level, int color) {
    mf_.Message("Draw Game Horicontal Reminder Price Level on Chart calculation ...");
    if (drawSwitch == 1) {
        const double n = mf_.PeriodenCounter;
        PaintMultiLineArgs a =
            closesScaleArgs(mf_, ChartScaling::scaleWidth(n, mf_.RightEdgeFreeSpace, mf_.ZeichnungsAbstand));
        a.RefDrawFrom = n - mf_.game.GamePositionPeriodeCounter + 1;
        a.RefDrawTo = n + 100 + n / 100 * mf_.RightEdgeFreeSpace;
        a.RefDrawStep = 1;
        a.RefFirstSeries = level;
        a.RefSecondSeries = level;
        a.RefColorNumber = color;
        a.RefXMultiplier = mf_.ZeichnungsAbstand;
        a.RefLevelLineOnOff = -1;
        PaintMultiLine(mf_, a);
    }
    mf_.Message("Draw Game Horicontal Reminder Price Level on Chart calculation, completed");
}

void TradingGame::drawReminderLines() {
    const TradingGameState& g = mf_.game;
    const double e = g.GameEntryLevelPrice;
    drawReminder(mf_.GameDrawEntryLevelPriceOnOff, e, g.GameEntryLevelColor);
    if (g.GameCurrentPosition == kLongPosition) {
        drawReminder(mf_.GameDrawLongPositionProfitStopOnOff,
                     e / 100 * (100 + mf_.GameLongPositionProfitStopValue), 10);
        drawReminder(mf_.GameDrawLongPositionStopLossOnOff,
                     e / 100 * (100 + mf_.GameLongPositionStopLossValue), 12);
    }
    if (g.GameCurrentPosition == kShortPosition) {
        drawReminder(mf_.GameDrawShortPositionProfitStopOnOff,
                     e / 100 * (100 - mf_.GameShortPositionProfitStopValue), 10);
        drawReminder(mf_.GameDrawShortPositionStopLossOnOff,
                     e / 100 * (100 - mf_.GameShortPositionStopLossValue), 12);
    }
}

bool TradingGame::waitDone(double elapsed) const {
    if (mf_.GamePauseInSecoundsBetweenDataPeriodesOnOff == 1)
        return std::floor(elapsed) >= mf_.GamePauseInSecoundsBetweenDataPeriodesValue;
    return mf_.GamePauseInSecoundsBetweenDataPeriodesOnOff == 0;
}

void TradingGame::updateEquityText(double elapsed) {
    const TradingGameState& g = mf_.game;
    const double start = mf_.GameStartCapital;
    const double performance = start == 0 ? 0 : (g.GameTradingCapital - start) / (start / 100);
    equityText_ = "Game Trading Capital : " + vb::str(vb::roundHalfEven(g.GameTradingCapital, 2)) + "\r\n" +
                  "Game Performance : " + vb::str(vb::roundHalfEven(performance, 2)) + "%" + "\r\n" +
                  "Game Current Position : " + g.GameCurrentPosition + "\r\n" +
                  "Game Current Gross Profit / Loss : " + vb::str(g.GameCurrentProfitLossInProcent) + "%" +
                  "\r\n" + "Time to think : " +
                  vb::str(vb::roundHalfEven(mf_.GamePauseInSecoundsBetweenDataPeriodesValue - elapsed, 1)) +
                  " Secounds";
    changed();
}

QString TradingGame::refusedInBatchText() {
    return QStringLiteral(
        "Trading Game: not played during GO ... for all. Start it with Start or GO ... for one.");
}

void TradingGame::TradingGameCalculation() {
    if (mf_.GameOnOff == 0) return;
    TradingGameState& g = mf_.game;
    noteReplaces_ = true;
    mf_.Message("Trading Game calculation ...");
    // A game plays one file day by day; a batch would move on to its next file under it.
    if (mf_.batchRunning && !active()) {
        if (showToolBoardTab) showToolBoardTab(kInfosTab);
        mf_.Message(refusedInBatchText());
        return;
    }
    // A game this object never started has no day to go on from: it starts anew.
    if (g.GameTradingCapital == 0 || mf_.GameResetFlag || gameDay_ == 0) {
        if (!initialise()) return;
        activate();
        // The start day's run follows once this run has returned.
        phase_ = Phase::RunDue;
        return;
    }
    if (phase_ == Phase::Idle) {
        // A run the game did not start (a game switched on again and continued): its chart need not
        // end at the game's day, nor load the game's file. The game shows its day again instead,
        // with no order carried out, and goes on from there.
        holdEndChartDate(true);
        mf_.ManualPredictionDateValue = gameDay_;
        replayDay_ = true;
        activate();
        phase_ = Phase::RunDue;
        // The buttons of a game under way: a new order unless one is waiting for its day.
        const bool flat = g.GameCurrentPosition == kNoPosition;
        const bool opening = g.GameOpenLongRequest == -1 || g.GameOpenShortRequest == -1;
        const auto enabled = [](bool on) { return static_cast<int8_t>(on ? 1 : 0); };
        setButtons({0, enabled(flat && !opening), enabled(flat && !opening),
                    enabled(!flat && g.GameClosePositionRequest != -1), 1, 1, 0});
        return;
    }
    activate();

    if (std::exchange(replayDay_, false)) {
        // The day shown again: its orders were carried out when it was first shown.
        currentProfitLoss();
        drawReminderLines();
        return wait();
    }

    const bool wasFlat = g.GameCurrentPosition == kNoPosition;
    if (g.GameOpenLongRequest == -1) {
        g.GameOpenLongRequest = 0;
        openPosition(true);
        if (!active()) return;
    }
    if (g.GameOpenShortRequest == -1) {
        g.GameOpenShortRequest = 0;
        openPosition(false);
        if (!active()) return;
    }
    const bool openedNow = wasFlat && g.GameCurrentPosition != kNoPosition;

    // The result of the previous day decides the automatic close; a position opened in this step
    // still has the flat day's 0 and is not closed by it.
    const double result = g.GameCurrentProfitLossInProcent;
    const auto autoClose = [&](const QString& side, int16_t profitOn, double profitStop, int16_t lossOn,
                               double stopLoss) {
        if (openedNow || g.GameCurrentPosition != side) return;
        if ((profitOn == 1 && result >= profitStop) || (lossOn == 1 && result <= stopLoss)) {
            g.GameClosePositionRequest = -1;
            setButton(GameButton::ClosePosition, false);
        }
    };
    autoClose(kLongPosition, mf_.GameAutoExecuteLongPosProfitStopOnOff, mf_.GameLongPositionProfitStopValue,
              mf_.GameAutoExecuteLongPosStopLossOnOff, mf_.GameLongPositionStopLossValue);
    closeSide(true);
    autoClose(kShortPosition, mf_.GameAutoExecuteShortPosProfitStopOnOff,
              mf_.GameShortPositionProfitStopValue, mf_.GameAutoExecuteShortPosStopLossOnOff,
              mf_.GameShortPositionStopLossValue);
    closeSide(false);

    currentProfitLoss();
    if (g.GameEntryLevelPrice != 0) g.GamePositionPeriodeCounter += 1;
    drawReminderLines();
    wait();
}

void TradingGame::wait() {
    shownPeriode_ = mf_.game.GameBufferPeriode;
    shownDay_ = gameDay_;
    phase_ = Phase::Waiting;
    waitStart_ = clockSeconds();
    updateEquityText(0);
}

// ---- the game of an analysis object ----

namespace {

// The object's game, made on first use and freed with the object.
struct GameOfObject {
    std::unique_ptr<TradingGame> game;
};

} // namespace

TradingGame& tradingGameOf(QuintaroAnalysis& mf) {
    std::unique_ptr<TradingGame>& game = mf.workspace().part<GameOfObject>().game;
    if (!game) game = std::make_unique<TradingGame>(mf);
    return *game;
}

void joinTradingGame(QuintaroAnalysis& mf) {
    mainframe::joinDateBoxWriter(
        mf, mainframe::ChainHookId::TradingGameMainControl,
        [](QuintaroAnalysis& analysis) { tradingGameOf(analysis).TradingGameCalculation(); });
}

} // namespace game
