#pragma once
// The guard of a window that runs a long operation (a run, scan, conversion, copy, send, download,
// play). While it runs, a second start is refused; Cancel, Close All and the close box ask the
// operation to stop, and the window closes only after the operation has returned, so nothing the
// operation still uses is destroyed under it.
//
// A synchronous operation (one that pumps events inside its loop) holds a Scope and checks
// stopRequested() at each step. An operation driven by the event loop calls begin() at its start and
// end() when it has finished; onStop lets it end its transfer when a stop is asked.
#include "platform/window_release.h"
#include <QObject>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace platform {

class RunGuard : public QObject {
public:
    // `window` is the window whose operation this guards: its close box and its unloading wait for
    // the operation while one runs.
    explicit RunGuard(QWidget* window);
    ~RunGuard() override;
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

    bool running() const { return running_; }
    bool stopRequested() const { return stopRequested_; }

    // Starts an operation; false, with nothing changed, while one runs.
    bool begin();
    // The operation has returned: the closes asked for during it happen now, in the order asked.
    void end();
    // Asks the running operation to stop (nothing when none runs).
    void requestStop();
    // Runs `action` at once when no operation runs; otherwise asks the operation to stop and runs
    // `action` after it has returned.
    void whenIdle(std::function<void()> action);

    // Called once when a stop is asked during an operation.
    std::function<void()> onStop;

    // The guard of a window, or null when it has none.
    static RunGuard* of(const QWidget* window);

    // Holds the guard for the length of a synchronous operation.
    class Scope {
    public:
        explicit Scope(RunGuard& guard) : guard_(guard), held_(guard.begin()) {}
        ~Scope() {
            if (held_) guard_.end();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        // False when another operation was running and this one is refused.
        explicit operator bool() const { return held_; }

    private:
        RunGuard& guard_;
        bool held_;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    bool running_ = false;
    bool stopRequested_ = false;
    // The window's busy mark while an operation runs.
    std::optional<BusyWindow> busy_;
    std::vector<std::function<void()>> afterRun_;
};

} // namespace platform
