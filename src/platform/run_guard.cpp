#include "platform/run_guard.h"
#include "platform/quit.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <map>

namespace platform {
namespace {
std::map<const QWidget*, RunGuard*>& guards() {
    static std::map<const QWidget*, RunGuard*> g;
    return g;
}

// The operations running now, in every window.
int gRunning = 0;
// A quit asked while an operation ran, to be asked again once none runs.
bool gQuitWaiting = false;

void operationEnded() {
    if (--gRunning > 0 || !gQuitWaiting) return;
    gQuitWaiting = false;
    // From the event loop, after the closes and unloads the operation's end has asked for.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}
} // namespace

void quitProgram() {
    // Outside an event loop a quit does nothing, and nothing is left to ask it again later.
    if (gRunning > 0 && QThread::currentThread()->loopLevel() > 0) gQuitWaiting = true;
    QCoreApplication::quit();
}

RunGuard::RunGuard(QWidget* window) : window_(window) {
    if (!window_) return;
    guards()[window_] = this;
    window_->installEventFilter(this);
}

RunGuard::~RunGuard() {
    if (running_) --gRunning;
    if (!window_) return;
    auto it = guards().find(window_);
    if (it != guards().end() && it->second == this) guards().erase(it);
}

RunGuard* RunGuard::of(const QWidget* window) {
    auto it = guards().find(window);
    return it == guards().end() ? nullptr : it->second;
}

bool RunGuard::begin() {
    if (running_) return false;
    running_ = true;
    // Nothing frees the window while its operation is on the stack or waits for the event loop.
    if (window_) busy_.emplace(window_);
    ++gRunning;
    stopRequested_ = false;
    return true;
}

void RunGuard::end() {
    if (!running_) return;
    running_ = false;
    stopRequested_ = false;
    // An action may unload the window; the guard is then destroyed later, never here.
    auto actions = std::move(afterRun_);
    afterRun_.clear();
    for (auto& action : actions)
        if (action) action();
    // The window may go now, by the rule of every window (window_release.h).
    busy_.reset();
    operationEnded();
}

void RunGuard::requestStop() {
    if (!running_ || stopRequested_) return;
    stopRequested_ = true;
    if (onStop) onStop();
}

void RunGuard::whenIdle(std::function<void()> action) {
    if (!running_) {
        if (action) action();
        return;
    }
    afterRun_.push_back(std::move(action));
    requestStop();
}

bool RunGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Close && running_) {
        // The close box during an operation: stop it and close once it has returned.
        event->ignore();
        // The close comes from the event loop, never from inside this close, which would ignore it.
        QPointer<QWidget> window = window_;
        whenIdle([window] {
            if (window) QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
        });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
