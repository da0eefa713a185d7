/*
 * Plays a login profile, a list of text items read from a file, in which each item opens a web
 * page, waits for a window by title, pauses, or types keys into the window found last.
 * PlayLoginProfileFile checks and reads the file, then playItems runs the items in order through
 * PlayLoginComponent until one returns false. Any step that ends the play calls end, which records
 * the outcome and reports it through the host callbacks. Waits go through a PlayerClock whose
 * event loop lets events through, so a stop request made meanwhile is seen at the next check.
 * playing_ is held for the whole play and refuses a second one.
 */
#include "utilities/autologin/login_player.h"
#include "common/central_calculation.h"
#include "platform/pumping.h"
#include "platform/vbtext.h"
#include "utilities/autologin/login_profile_file.h"
#include <QEventLoop>
#include <QTimer>
#include <cmath>

namespace autologin {
namespace {
// Each wait step lasts 40 ms, so title polling and the countdown run about 25 times a second.
constexpr int kWaitStepMs = 40;
const QLatin1String kStart("START:WWW-ADDRESS-COM=");
const QLatin1String kTitle("APPLICATION-TITLE-NAME=");
const QLatin1String kPause("PAUSEPROCESS=");
const QLatin1String kTyped[3] = {QLatin1String("LOGINNAME="), QLatin1String("PASSWORD="),
                                 QLatin1String("USERSTRING=")};
const QLatin1String kStopped(" - Play stopped - System ready.");
} // namespace

namespace {
PlayerClock* installedClock = nullptr;
} // namespace

// The installed clock wins while set; setPlayerClock(nullptr) returns to the shared event-loop
// clock.
PlayerClock& playerClock() {
    static EventLoopClock eventLoop;
    if (installedClock) return *installedClock;
    return eventLoop;
}

void setPlayerClock(PlayerClock* clock) {
    installedClock = clock;
}

void EventLoopClock::waitStep() {
    QEventLoop loop;
    QTimer::singleShot(kWaitStepMs, &loop, &QEventLoop::quit);
    // The wait lets events through inside the work that waits, as a pump does.
    const platform::LettingEventsThrough waiting;
    loop.exec();
}

LoginPlayer::LoginPlayer(CentralCalculation& cc, WindowTasks& tasks, PlayerClock& clock, LoginPlayerHost host)
    : cc_(cc), tasks_(tasks), clock_(clock), host_(std::move(host)) {}

QString LoginPlayer::missingFileMessage() {
    return QStringLiteral("Error: Profile file does not exist - System ready.");
}

QString LoginPlayer::stoppedMessage() {
    return QStringLiteral("Login play stopped - System ready.");
}

// Returns false so a bool step can end the play with "return end(...)"; outcome_ set here is what
// playItems returns.
bool LoginPlayer::end(Outcome outcome, const QString& text, bool withBeep) {
    outcome_ = outcome;
    if (host_.message) host_.message(text);
    if (withBeep && host_.beep) host_.beep();
    return false;
}

LoginPlayer::Outcome LoginPlayer::PlayLoginProfileFile(const QString& path) {
    // A second play would mix its keys into the first one's.
    if (playing_) {
        if (host_.message)
            host_.message(QStringLiteral("A login is playing already: Stop it first - System ready."));
        if (host_.beep) host_.beep();
        return Outcome::Busy;
    }
    int16_t exists = 0;
    cc_.FileExister(path, exists);
    // Only -1 counts as present; 0 or any other value reports the file missing.
    if (exists != -1) {
        end(Outcome::Missing, missingFileMessage());
        return Outcome::Missing;
    }
    const LoginProfileRead read = readLoginProfileFile(path, kMaxItems);
    if (!read.read) {
        // The reader's own refusal text is shown when it has one; an empty one falls back to the
        // generic message.
        end(Outcome::Missing, read.refusal.isEmpty() ? missingFileMessage() : read.refusal);
        return Outcome::Missing;
    }
    return playItems(read.items);
}

LoginPlayer::Outcome LoginPlayer::playItems(const QStringList& items) {
    if (playing_) return Outcome::Busy;
    playing_ = true;
    if (host_.playingChanged) host_.playingChanged();
    stopRequested_ = false;
    // The outcome stays Completed unless some step calls end, and target_ is cleared so no window
    // from a previous play gets typed into.
    outcome_ = Outcome::Completed;
    target_.reset();
    targetTitle_.clear();
    for (const QString& item : items) {
        // Stop is checked before each item; an item that returns false has already set its
        // outcome.
        if (stopRequested_) {
            end(Outcome::Stopped, stoppedMessage());
            break;
        }
        if (!PlayLoginComponent(item)) break;
    }
    playing_ = false;
    stopRequested_ = false;
    if (host_.playingChanged) host_.playingChanged();
    return outcome_;
}

bool LoginPlayer::PlayLoginComponent(const QString& item) {
    if (item.startsWith(kStart)) {
        // Whatever follows waits for the page's window or types into it: without the page the
        // play cannot go on.
        const QString target = item.mid(kStart.size());
        if (host_.startWebPage && !host_.startWebPage(target))
            return end(Outcome::Refused,
                       QStringLiteral("Error: '") + target +
                           QStringLiteral("' was not opened. A web address begins with http:// or https://") +
                           kStopped,
                       false);
        return true;
    }
    if (item.startsWith(kTitle)) return waitForTitle(item.mid(kTitle.size()));
    if (item.startsWith(kPause)) {
        // The number is read, then rounded half to even, so "2.5" waits 2 seconds and "3.5" waits
        // 4.
        const double seconds = vb::roundHalfEven(vb::val(item.mid(kPause.size())));
        // The count is a 16-bit one: a larger value waits the largest it can hold.
        PauseWithCountdown(1, static_cast<int>(std::clamp(seconds, -32768.0, 32767.0)), 1);
        if (stopRequested_) return end(Outcome::Stopped, stoppedMessage());
        return true;
    }
    // The password token is the second entry; its value may fail to open, which prepareTyping
    // turns into a refusal.
    for (const QLatin1String& token : kTyped) {
        if (!item.startsWith(token)) continue;
        const bool password = token == kTyped[1];
        // A password the profile holds sealed is opened only to be typed.
        const std::optional<QString> value =
            password ? openedPassword(item) : std::optional<QString>(item.mid(token.size()));
        if (!prepareTyping(password, value.has_value())) return false;
        return send(*value);
    }
    // Each builder component is marked in turn; an item equal to one is typed as itself.
    const QStringList& components = builderComponents();
    for (int i = 0; i < components.size(); ++i) {
        if (host_.markComponent) host_.markComponent(i);
        if (SendKeyComponent(item, components[i])) {
            if (!prepareTyping(false, true)) return false;
            return send(item);
        }
    }
    return true; // an item that names no component is passed over
}

bool LoginPlayer::SendKeyComponent(const QString& item, const QString& component) {
    return item == component;
}

bool LoginPlayer::waitForTitle(const QString& title) {
    const double start = clock_.seconds();
    for (;;) {
        // A title equal to launcherCaption never matches, so that wait runs until stop or timeout.
        if (title != launcherCaption) {
            const std::vector<WindowTasks::WindowId> found = tasks_.windowsTitled(title);
            if (!found.empty()) {
                // Of several windows so titled the last one found counts.
                target_ = found.back();
                targetTitle_ = title;
                tasks_.activate(*target_);
                return true;
            }
        }
        if (stopRequested_) return end(Outcome::Stopped, stoppedMessage());
        // At least one search happens before the timeout is checked; with titleWaitSeconds at 10
        // the search runs about 250 steps.
        if (clock_.seconds() - start >= titleWaitSeconds)
            return end(Outcome::TimedOut,
                       QStringLiteral("Window '") + title + QStringLiteral("' did not come up within") +
                           vb::str(titleWaitSeconds) + QStringLiteral(" seconds") + kStopped);
        clock_.waitStep();
    }
}

bool LoginPlayer::prepareTyping(bool password, bool opened) {
    if (target_) {
        const std::optional<WindowTasks::WindowId> focused = tasks_.focusedWindow();
        // Every typed item first brings the target back to the front if another window has the
        // focus.
        if (!focused || *focused != *target_) tasks_.activate(*target_);
    }
    if (!password) return true;
    if (!opened)
        return end(
            Outcome::Refused,
            QStringLiteral("Password not typed: it could not be decrypted with the key of this program "
                           "folder") +
                kStopped);
    if (!target_)
        return end(Outcome::Refused,
                   QStringLiteral("Password not typed: no APPLICATION-TITLE-NAME= item names the "
                                  "window to type it into") +
                       kStopped);
    // Focus is asked again after activating, as activation may not take; a password is typed only
    // into the named window.
    const std::optional<WindowTasks::WindowId> focused = tasks_.focusedWindow();
    if (!focused || *focused != *target_)
        return end(Outcome::Refused, QStringLiteral("Password not typed: the window '") + targetTitle_ +
                                         QStringLiteral("' does not have the keyboard focus") + kStopped);
    return true;
}

bool LoginPlayer::send(const QString& keys) {
    if (sendKeys(tasks_, keys)) return true;
    return end(Outcome::SendFailed,
               QStringLiteral("Error: the keys could not be sent (no X display?)") + kStopped);
}

void LoginPlayer::PauseWithCountdown(int16_t showCountdown, int seconds, int16_t beepAtEnd) {
    const double start = clock_.seconds();
    const QString caption = host_.caption ? host_.caption() : QString();
    double elapsed = 0;
    // A do-while, so even zero or negative seconds wait one step. With seconds 3 the loop ends
    // once elapsed reaches 3.0; the first shown value is 3 minus 0.04, which rounds to 3.
    do {
        clock_.waitStep();
        elapsed = clock_.seconds() - start;
        if (showCountdown == 1) {
            const QString text = QStringLiteral("Wait : ") +
                                 vb::str(vb::roundHalfEven(seconds - elapsed, 1)) +
                                 QStringLiteral(" Secounds");
            if (host_.message) host_.message(text);
            if (host_.setCaption) host_.setCaption(text);
        }
    } while (std::floor(elapsed) < seconds && !stopRequested_);
    // The caption saved before the countdown is put back whether the pause ran out or was stopped.
    if (host_.setCaption) host_.setCaption(caption);
    if (beepAtEnd == 1 && !stopRequested_ && host_.beep) host_.beep();
}

} // namespace autologin
