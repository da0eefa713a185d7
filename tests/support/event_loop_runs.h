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
