/*
 * Tests platform::RunGuard, which lets one operation at a time run for a window. begin or a Scope
 * claims the guard and end releases it. requestStop asks a running operation to stop through
 * onStop, once per operation. whenIdle queues actions until the operation ends. Closing the
 * window, Forms::unloadAll and platform::quitProgram are held off while an operation runs and
 * carried out after it returns. RunGuard::of finds a widget's guard only while that guard lives.
 */
#include "event_loop_runs.h"
#include "platform/forms.h"
#include "platform/quit.h"
#include "platform/run_guard.h"
#include "test_support.h"
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Two distinct window types, so that Forms::get gives two separate windows, each with its own
// guard.
class GuardedWindow : public QWidget {
public:
    platform::RunGuard guard{this};
};

class SecondGuardedWindow : public QWidget {
public:
    platform::RunGuard guard{this};
};

class RunGuardTest : public ::testing::Test {
protected:
    // Destroys every window Forms made, so no test starts with another test's windows.
    void TearDown() override { Forms::destroyAll(); }
};

TEST_F(RunGuardTest, OneOperationAtATimeAndStopsAskedOnce) {
    QWidget window;
    platform::RunGuard guard(&window);
    EXPECT_EQ(platform::RunGuard::of(&window), &guard);
    int stops = 0;
    guard.onStop = [&] { ++stops; };
    guard.requestStop(); // nothing runs: nothing to stop
    EXPECT_EQ(stops, 0);
    {
        const platform::RunGuard::Scope first(guard);
        ASSERT_TRUE(first);
        const platform::RunGuard::Scope second(guard);
        EXPECT_FALSE(second);
        EXPECT_TRUE(guard.running());
        guard.requestStop();
        // The second request does not call onStop again: stops stays 1.
        guard.requestStop();
        EXPECT_TRUE(guard.stopRequested());
        EXPECT_EQ(stops, 1);
    }
    EXPECT_FALSE(guard.running());
    EXPECT_FALSE(guard.stopRequested()) << "a stop belongs to the operation it was asked of";
}

TEST_F(RunGuardTest, WhenIdleRunsAtOnceOrAfterTheOperationInOrder) {
    QWidget window;
    platform::RunGuard guard(&window);
    QStringList done;
    guard.whenIdle([&] { done << "now"; });
    EXPECT_EQ(done, QStringList{"now"});
    // whenIdle with nothing running ran its action at once. While the operation runs, it asks for
    // a stop and queues its actions in order.
    ASSERT_TRUE(guard.begin());
    guard.whenIdle([&] { done << "first"; });
    guard.whenIdle([&] { done << "second"; });
    EXPECT_TRUE(guard.stopRequested());
    EXPECT_EQ(done, QStringList{"now"});
    guard.end();
    EXPECT_EQ(done, (QStringList{"now", "first", "second"}));
    guard.end(); // a second end does nothing
    EXPECT_EQ(done.size(), 3);
}

TEST_F(RunGuardTest, AnOperationThatEndsWhenAskedToStopRunsTheActionsThen) {
    QWidget window;
    platform::RunGuard guard(&window);
    guard.onStop = [&] { guard.end(); }; // an operation driven by the event loop ends its transfer
    bool closed = false;
    ASSERT_TRUE(guard.begin());
    // whenIdle asks for a stop, and onStop ends the operation at once, so the queued action has
    // run before whenIdle returns.
    guard.whenIdle([&] { closed = true; });
    EXPECT_TRUE(closed);
    EXPECT_FALSE(guard.running());
}

TEST_F(RunGuardTest, TheCloseBoxWaitsForTheOperation) {
    QWidget window;
    platform::RunGuard guard(&window);
    window.show();
    ASSERT_TRUE(guard.begin());
    // The refused close asks for a stop and is carried out through the event loop once end has
    // been called.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(guard.stopRequested());
    eventLoopPass();
    EXPECT_TRUE(window.isVisible());
    guard.end();
    eventLoopPass();
    EXPECT_FALSE(window.isVisible());
    // Without an operation the close box closes at once.
    window.show();
    EXPECT_TRUE(window.close());
}

TEST_F(RunGuardTest, UnloadingWaitsForTheOperationOfItsWindow) {
    GuardedWindow& w = Forms::get<GuardedWindow>();
    QPointer<GuardedWindow> alive = &w;
    ASSERT_TRUE(w.guard.begin());
    Forms::unloadAll();
    eventLoopPass();
    ASSERT_TRUE(alive);
    EXPECT_TRUE(Forms::isLoaded<GuardedWindow>());
    EXPECT_TRUE(w.guard.stopRequested());
    w.guard.end();
    // end completes the held unload at once, but the window is deleted only on the next event loop
    // pass.
    EXPECT_FALSE(Forms::isLoaded<GuardedWindow>());
    eventLoopPass();
    EXPECT_FALSE(alive);
}

TEST_F(RunGuardTest, AGuardGoneIsNoLongerFound) {
    QWidget window;
    {
        platform::RunGuard guard(&window);
        ASSERT_NE(platform::RunGuard::of(&window), nullptr);
    }
    // The guard's destruction unhooks it from the window.
    EXPECT_EQ(platform::RunGuard::of(&window), nullptr);
}

// Close All during an operation: the quit is dropped while the running window refuses to close, and
// the program ends once the last operation has returned, whether its stop or its own end ended it.
struct QuitDuringOperations {
    const char* name;
    // False replaces onStop with one that does nothing, so only the explicit end ends the
    // operation.
    bool endsByItsStop;
    // True also runs an operation in a second window, which ends one loop turn after the first.
    bool twoWindows;
};

const QuitDuringOperations kQuits[] = {
    {"the operation ends when asked to stop", true, false},
    {"the operation ends on its own", false, false},
    {"two windows' operations, the second ends later", true, true},
};

TEST_F(RunGuardTest, AQuitDroppedDuringAnOperationIsAskedAgainWhenTheLastHasReturned) {
    for (const QuitDuringOperations& c : kQuits) {
        SCOPED_TRACE(c.name);
        QPointer<GuardedWindow> first = &Forms::get<GuardedWindow>();
        QPointer<SecondGuardedWindow> second = &Forms::get<SecondGuardedWindow>();
        first->show();
        if (c.twoWindows) second->show();
        // Operations driven by the event loop, as a download is.
        if (!c.endsByItsStop) first->guard.onStop = [] {};
        bool stillRunningAfterQuit = false;
        // The operations begin inside the running event loop, as they would in the program.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(first->guard.begin());
            if (c.twoWindows) {
                ASSERT_TRUE(second->guard.begin());
            }
            // Close All.
            Forms::unloadAll();
            platform::quitProgram();
            QTimer::singleShot(0, [&] {
                // The quit was dropped: the windows still run their operations.
                stillRunningAfterQuit = true;
                EXPECT_TRUE(first && first->isVisible());
                if (c.endsByItsStop) {
                    EXPECT_TRUE(first->guard.stopRequested());
                }
                first->guard.end();
                // The second operation ends a turn later, so the quit must wait for the last one
                // to return, not the first.
                if (c.twoWindows) QTimer::singleShot(0, [&] { second->guard.end(); });
            });
        });
        // The loop returns only if the dropped quit was asked again after the last operation
        // ended.
        EXPECT_EQ(runApplicationLoop(), 0) << "the program did not end";
        EXPECT_TRUE(stillRunningAfterQuit);
        eventLoopPass();
        EXPECT_FALSE(first);
        EXPECT_FALSE(second);
        first = nullptr;
        // Fresh windows for the next case, since Forms::get would otherwise reuse what is left.
        Forms::destroyAll();
    }
}

} // namespace
