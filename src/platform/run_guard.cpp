#include "platform/run_guard.h"
#include <QCloseEvent>
#include <QPointer>
#include <QWidget>
#include <map>

namespace platform {
namespace {
std::map<const QWidget*, RunGuard*>& guards() {
    static std::map<const QWidget*, RunGuard*> g;
    return g;
}
} // namespace

RunGuard::RunGuard(QWidget* window) : window_(window) {
    if (!window_) return;
    guards()[window_] = this;
    window_->installEventFilter(this);
}

RunGuard::~RunGuard() {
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
