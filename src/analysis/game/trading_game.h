#pragma once
// The trading game: the price file of the ticker box replayed day by day. Each game day is one
// complete analysis run of the file cut at the game's day (end chart date), followed by the game's
// step at the end of that run: orders given while the previous day was shown are executed at this
// day's open, the open position's result is worked out at the close, the reminder lines are drawn
// and the game waits for the pause or for the user before it moves to the next day.
//
// The days run as a flat loop on the event loop: the step never starts the next run itself, it only
// says that one is due; tick() (a timer while a game is on, or a test's loop) starts it after the
// current run has returned, so a game of thousands of days never nests runs. While a game is on it
// holds the analysis object's run guard, so "GO ..." buttons and "OK and apply" are refused.
//
// The game has no window: the analysis window shows its buttons' states and its label text, and
// passes the game buttons' clicks to the handlers below.
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QuintaroAnalysis;

namespace mainframe {
struct LastRun;
}

namespace game {

enum class GameButton : uint8_t { Start, GoLong, GoShort, ClosePosition, Next, Stop, Reset, Count };

class TradingGame : public QObject {
public:
    explicit TradingGame(QuintaroAnalysis& mf);
    ~TradingGame() override;

    // ---- what the view joins ----
    // The game buttons' states or the label text changed.
    std::function<void()> viewChanged;
    // The Tool Board shows tab `index` (1 "Infos", 2 "Game").
    std::function<void(int index)> showToolBoardTab;
    // "GO ... for one" for the ticker box's ticker (default: the reporter's goForOne).
    std::function<void()> goForOne;
    // "End Chart Date On Off" of Settings 1 is checked (1) or unchecked (0); the box's handler sets
    // ManualPredictionDateOnOff (default: the settings window).
    std::function<void(int)> setEndChartDate;
    // Seconds of a monotonic clock (default: a steady clock of this game).
    std::function<double()> clockSeconds;

    // ---- buttons ----
    void cmdGameStart_Click();
    void cmdGameGoLong_Click();
    void cmdGameGoShort_Click();
    void cmdGameClosePosition_Click();
    void cmdGameNext_Click();
    void cmdGameStop_Click();
    void cmdGameReset_Click();
    bool buttonEnabled(GameButton b) const { return buttons_[static_cast<size_t>(b)]; }

    // The label text of the wait ("Game Equity Points : 000000000" until the first wait).
    const QString& equityText() const { return equityText_; }
    // What the game last had to tell the trader (a refusal, an order it could not carry out), kept
    // on the "Game" tab until its next note; a new game starts without one.
    const QString& noteText() const { return gameNote_; }
    // The game's help: a message box with an OK button when the switch is not 0. Nothing in the
    // program asks for it.
    static QString helpText();
    static void ShowTradingGameHelp(int16_t OnOff);

    // ---- the flow ----
    // The game's step at the end of an analysis run (the chain's trading game stage). Inside "GO ...
    // for all" no game starts: the step says so (refusedInBatchText) and the batch goes on. Only the
    // game's own runs play a day: a game under way continued by another run shows its last day
    // again in a run of its own, and a game's day whose run ends early ends the game with a note.
    void TradingGameCalculation();
    static QString refusedInBatchText();
    // One pass of the event loop: starts the run that is due, or checks the wait. Does nothing while
    // another run is in progress.
    void tick();
    // A game is on: it holds the run guard until it ends.
    bool active() const { return phase_ != Phase::Idle; }
    // The step waits between two days.
    bool waiting() const { return phase_ == Phase::Waiting; }

    // The start-up state of the buttons (Start enabled, the others disabled).
    void resetButtons();

private:
    enum class Phase : uint8_t { Idle, RunDue, Running, Waiting };

    void setButtons(std::array<int8_t, 7> states); // 1 enable, 0 disable, -1 unchanged
    void setButton(GameButton b, bool enabled);
    void changed();
    void activate();
    void finish();
    // Ends the game with a status text: the game switches off and only Reset stays enabled.
    void endGame(const QString& why);
    // A text the trader must read while the game waits: shown at once, kept on the "Game" tab, and
    // shown again on the status line once the run is over, since the run's own texts follow it there.
    void note(const QString& text);
    void showNote();
    // A note given inside a run the game did not start (Start's own run): the timer shows it once
    // that run has returned.
    void showNoteAfterRun();
    // The game cuts the chart at its day: it ticks "End Chart Date On Off" and moves the date. What
    // the trader had set is kept and given back when the game ends (Stop, Reset, the file's last
    // day), so later runs and saved settings are not cut at the game's last day.
    void holdEndChartDate(bool tickAlways);
    void giveBackEndChartDate();
    // Stop's last run at the game's day, then the end chart date given back.
    void stopRun();
    bool initialise();
    // No position and no order: a new game, or a game that Reset ended.
    void flatten();
    // The game's day and its index go back to the last day the game showed (none before its first).
    void backToShownDay();
    // The note of a game's day whose run ended before the game's step.
    QString leftOutText(const mainframe::LastRun& run) const;
    void openPosition(bool longSide);
    void closeSide(bool longSide);
    void currentProfitLoss();
    void drawReminder(int16_t drawSwitch, double level, int color);
    void drawReminderLines();
    void updateEquityText(double elapsed);
    bool waitDone(double elapsed) const;
    // The day is shown: the game waits for the pause or the trader.
    void wait();
    void nextDay();
    void runNext();

    QuintaroAnalysis& mf_;
    std::weak_ptr<const void> alive_;
    std::array<bool, static_cast<size_t>(GameButton::Count)> buttons_{};
    QString equityText_ = "Game Equity Points : 000000000";
    Phase phase_ = Phase::Idle;
    bool holdsGuard_ = false;
    bool stopRunDue_ = false;
    double waitStart_ = 0;
    // The game's file and day (a date): its runs load that file cut at that day.
    QString gameFile_;
    double gameDay_ = 0;
    // The next run shows the game's day again (a game continued by a run it did not start).
    bool replayDay_ = false;
    // The last day the game showed (0 before its first), and its index in the file.
    double shownDay_ = 0;
    double shownPeriode_ = 0;
    QString note_;
    QString gameNote_;
    // The next note replaces the one kept on the tab (set at each step).
    bool noteReplaces_ = true;
    struct HeldEndChartDate {
        bool held = false;
        int16_t onOff = 0;
        double value = 0;
    } endChartDate_;
    QTimer timer_;
};

// The game of an analysis object (made on first use).
TradingGame& tradingGameOf(QuintaroAnalysis& mf);

// Joins the game of `mf` to its main control chain (the analysis window does, for its object).
void joinTradingGame(QuintaroAnalysis& mf);

} // namespace game
