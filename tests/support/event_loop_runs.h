#pragma once
// Event loops as the program runs them: the application's own loop, which a quit ends, and the
// pumps of a long loop, each letting the events through that came meanwhile.
#include "platform/system.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Runs the application's event loop, as main() does, until a quit ends it; -1 when nothing has
// ended it within `bound` (a program that never ends).
inline int runApplicationLoop(std::chrono::milliseconds bound = std::chrono::seconds(60)) {
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&watchdog, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(-1);
    });
    watchdog.start(bound);
    const int rc = QCoreApplication::exec();
    return timedOut ? -1 : rc;
}

// Pumps as a long loop does (platform::pumpEvents, or `pump`) until `done` holds; false, with the
// test failed, when it has not held within 30 s.
inline bool pumpUntil(const std::function<bool()>& done, void (*pump)() = platform::pumpEvents) {
    QElapsedTimer since;
    since.start();
    while (!done()) {
        if (since.elapsed() > 30000) {
            ADD_FAILURE() << "the pumps did not bring what the test waited for within 30 s";
            return false;
        }
        pump();
    }
    return true;
}

// Pumps until every event posted before the call has gone through (one whole pump has run).
inline bool pumpOnce(void (*pump)() = platform::pumpEvents) {
    // Shared: a marker left behind by a failed wait comes through later.
    const auto through = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [through] { *through = true; }, Qt::QueuedConnection);
    return pumpUntil([through] { return *through; }, pump);
}

// Queues a user's action into the long loop of a window's work, as the window system queues a click
// that comes meanwhile: at the loop's first pump `action` is queued; the loop's pumps let it
// through and then every event once more, and `then` runs (at a pump, inside the work). Until then
// the loop is held back a little at each of its pumps, which let events through at most every 15 ms,
// so that they do whatever the speed of the loop.
class QueuedIntoWork {
public:
    explicit QueuedIntoWork(std::function<void()> action, std::function<void()> then = {})
        : action_(std::move(action)), then_(std::move(then)) {
        platform::setPumpHook([this] { atPump(); });
    }
    ~QueuedIntoWork() { platform::setPumpHook({}); }
    QueuedIntoWork(const QueuedIntoWork&) = delete;
    QueuedIntoWork& operator=(const QueuedIntoWork&) = delete;

    // The action went through a pump of the work, and a whole pump after it.
    bool done() const { return stage_ == Stage::Done; }

private:
    enum class Stage { Queue, Deliver, PumpAgain, Done };

    void queueMarker() {
        *marker_ = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [marker = marker_] { *marker = true; }, Qt::QueuedConnection);
    }

    void atPump() {
        switch (stage_) {
        case Stage::Queue:
            QMetaObject::invokeMethod(QCoreApplication::instance(), action_, Qt::QueuedConnection);
            queueMarker(); // it comes through after the action
            stage_ = Stage::Deliver;
            break;
        case Stage::Deliver:
            if (*marker_) {
                queueMarker();
                stage_ = Stage::PumpAgain;
            }
            break;
        case Stage::PumpAgain:
            if (*marker_) {
                stage_ = Stage::Done;
                if (then_) then_();
                return;
            }
            break;
        case Stage::Done:
            return;
        }
        // Held back a millisecond, without sleeping: the work goes on at its next pump.
        QElapsedTimer held;
        held.start();
        while (!held.hasExpired(1)) {
        }
    }

    std::function<void()> action_;
    std::function<void()> then_;
    std::shared_ptr<bool> marker_ = std::make_shared<bool>(false);
    Stage stage_ = Stage::Queue;
};
