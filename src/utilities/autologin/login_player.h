#pragma once
// The auto-login player: plays a login profile file item by item against other programs' windows.
// It waits for the window named by a title item (with a time-out and a Stop), gives that window
// the keyboard focus before it types, and never types a password into any other window.
#include "platform/window_tasks.h"
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class CentralCalculation;

namespace autologin {

// The player's sense of time: a monotonic clock and a short wait that lets the program's events
// through without spinning the processor. Tests install one that only advances a counter.
class PlayerClock {
public:
    virtual ~PlayerClock() = default;
    virtual double seconds() = 0;
    virtual void waitStep() = 0;
};

// Waits in the event loop, a few hundredths of a second at a time.
class EventLoopClock : public PlayerClock {
public:
    EventLoopClock() { timer_.start(); }
    double seconds() override { return static_cast<double>(timer_.nsecsElapsed()) / 1e9; }
    void waitStep() override;

private:
    QElapsedTimer timer_;
};

// The clock in use: the event loop's unless a test installed another (not owned; nullptr restores).
PlayerClock& playerClock();
void setPlayerClock(PlayerClock* clock);

// What the player shows and touches in its window.
struct LoginPlayerHost {
    std::function<void(const QString&)> message; // the window's message box
    std::function<QString()> caption;
    std::function<void(const QString&)> setCaption;
    // Marks an entry of the components list; the list's click handling runs.
    std::function<void(int index)> markComponent;
    // Opens a web address or document; false when it was refused or could not be opened (the
    // opener has sounded its own error beep then).
    std::function<bool(const QString&)> startWebPage;
    std::function<void()> beep;
    // A play began or ended (the window's Stop button follows it).
    std::function<void()> playingChanged;
};

class LoginPlayer {
public:
    LoginPlayer(CentralCalculation& cc, WindowTasks& tasks, PlayerClock& clock, LoginPlayerHost host);

    static constexpr int kMaxItems = 32000;
    // How long a title item waits for its window before the play ends.
    int titleWaitSeconds = 120;
    // The launcher's own caption: a title item naming it never matches.
    QString launcherCaption = QStringLiteral("Pelmora");

    enum class Outcome { Completed, Missing, Busy, Stopped, TimedOut, Refused, SendFailed };
    Outcome PlayLoginProfileFile(const QString& path);
    Outcome playItems(const QStringList& items);
    // Ends a play at the next item or wait step.
    void stop() { stopRequested_ = true; }
    bool playing() const { return playing_; }

    // Messages of the endings a play can take.
    static QString missingFileMessage();
    static QString stoppedMessage();

private:
    bool PlayLoginComponent(const QString& item);
    bool waitForTitle(const QString& title);
    void PauseWithCountdown(int16_t showCountdown, int seconds, int16_t beepAtEnd);
    bool SendKeyComponent(const QString& item, const QString& component);
    // `opened`: false for a password that could not be decrypted, which is never typed.
    bool prepareTyping(bool password, bool opened);
    bool send(const QString& keys);
    bool end(Outcome outcome, const QString& text, bool withBeep = true);

    CentralCalculation& cc_;
    WindowTasks& tasks_;
    PlayerClock& clock_;
    LoginPlayerHost host_;
    bool playing_ = false;
    bool stopRequested_ = false;
    Outcome outcome_ = Outcome::Completed;
    std::optional<WindowTasks::WindowId> target_;
    QString targetTitle_;
};

} // namespace autologin
