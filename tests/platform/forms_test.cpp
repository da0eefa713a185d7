// The forms registry while a window is made: a load that lets events through may meet an unload
// of the window (Close All in another window); the registry holds nothing of the making meanwhile.
#include "event_loop_runs.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "test_support.h"
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace {

// A window whose load lets events through, as the status texts of a window's load do.
class PumpingLoadWindow : public QWidget {
public:
    PumpingLoadWindow() {
        beingMade = this;
        platform::pumpEvents();
    }
    static inline QPointer<PumpingLoadWindow> beingMade;
};

class NeighbourWindow : public QWidget {};

class FormsMaking : public ::testing::Test {
protected:
    void TearDown() override { Forms::destroyAll(); }
};

struct UnloadDuringMaking {
    const char* name;
    std::function<void()> unload;
    bool cuts;          // the window being made goes
    bool neighbourGoes; // the window loaded before goes
};

const UnloadDuringMaking kUnloads[] = {
    {"Close All", [] { Forms::unloadAll(); }, true, true},
    {"unload of the window", [] { Forms::unload<PumpingLoadWindow>(); }, true, false},
    {"unload of another window", [] { Forms::unload<NeighbourWindow>(); }, false, true},
};

TEST_F(FormsMaking, AWindowUnloadedWhileItIsMadeIsDestroyedAndNotHandedOut) {
    for (const UnloadDuringMaking& c : kUnloads) {
        SCOPED_TRACE(c.name);
        // A window loaded earlier, whose registry entry the unload may remove during the making.
        QPointer<NeighbourWindow> neighbour = &Forms::get<NeighbourWindow>();
        QPointer<PumpingLoadWindow> cut;
        PumpingLoadWindow* loaded = nullptr;
        {
            const ActAtPump unload(1, [&] {
                cut = PumpingLoadWindow::beingMade;
                c.unload();
                eventLoopPass();
            });
            loaded = Forms::load<PumpingLoadWindow>();
            ASSERT_TRUE(unload.done());
        }
        eventLoopPass();
        EXPECT_EQ(neighbour.isNull(), c.neighbourGoes);
        if (c.cuts) {
            EXPECT_EQ(loaded, nullptr);
            EXPECT_TRUE(cut.isNull()) << "the window made during the unload lives on";
            EXPECT_FALSE(Forms::isLoaded<PumpingLoadWindow>());
        } else {
            ASSERT_FALSE(cut.isNull());
            EXPECT_EQ(loaded, cut.data());
            EXPECT_TRUE(Forms::isLoaded<PumpingLoadWindow>());
        }
        Forms::destroyAll();
    }
}

// get() answers a whole window: one unloaded while it was made is made once more.
TEST_F(FormsMaking, GetMakesAWindowCutInItsMakingOnceMore) {
    QPointer<NeighbourWindow> neighbour = &Forms::get<NeighbourWindow>();
    QPointer<PumpingLoadWindow> cut;
    PumpingLoadWindow* got = nullptr;
    {
        const ActAtPump closeAll(1, [&] {
            cut = PumpingLoadWindow::beingMade;
            Forms::unloadAll();
            eventLoopPass();
        });
        got = &Forms::get<PumpingLoadWindow>();
        ASSERT_TRUE(closeAll.done());
        EXPECT_EQ(closeAll.pumps(), 2) << "made twice";
    }
    EXPECT_TRUE(cut.isNull()) << "the window made during Close All lives on";
    EXPECT_TRUE(neighbour.isNull());
    ASSERT_TRUE(Forms::isLoaded<PumpingLoadWindow>());
    EXPECT_EQ(&Forms::get<PumpingLoadWindow>(), got);
}

} // namespace

// A window unloaded by an event that a pump let through (Close All clicked in another window during
// a save): the unload comes from inside some window's work, perhaps the window's own, and the work
// goes on pumping after it.
namespace {

class WorkingWindow : public QWidget {};

struct PumpKind {
    const char* name;
    void (*pump)();
};

const PumpKind kPumps[] = {
    {"the pump of a long loop", platform::pumpEvents},
    {"the pump of a wait for another writer", platform::pumpEventsWithoutInput},
};

struct QueuedUnload {
    const char* name;
    void (*unload)();
};

const QueuedUnload kQueuedUnloads[] = {
    {"Close All", [] { Forms::unloadAll(); }},
    {"unload of the working window", [] { Forms::unload<WorkingWindow>(); }},
};

TEST_F(FormsMaking, AWindowUnloadedDuringItsWorkLivesUntilTheWorkHasReturned) {
    for (const PumpKind& p : kPumps)
        for (const QueuedUnload& u : kQueuedUnloads) {
            SCOPED_TRACE(std::string(p.name) + ", " + u.name);
            QPointer<WorkingWindow> window = &Forms::get<WorkingWindow>();
            QPointer<NeighbourWindow> neighbour = &Forms::get<NeighbourWindow>();
            window->show();
            // The window's work: the unload comes through one of its pumps, and it pumps on.
            [&] {
                QMetaObject::invokeMethod(QCoreApplication::instance(), u.unload, Qt::QueuedConnection);
                ASSERT_TRUE(pumpUntil([&] { return !Forms::isLoaded<WorkingWindow>(); }, p.pump));
                EXPECT_FALSE(window->isVisible()) << "an unloaded window is hidden at once";
                for (int i = 0; i < 3; ++i) {
                    ASSERT_TRUE(pumpOnce(p.pump));
                    ASSERT_TRUE(window) << "deleted by a pump of its own work";
                }
                // The work reads its window to the end.
                window->setWindowTitle("saved");
            }();
            eventLoopPass();
            EXPECT_FALSE(window) << "the window outlives its work";
            if (u.unload == kQueuedUnloads[0].unload) {
                EXPECT_FALSE(neighbour);
            }
            Forms::destroyAll();
            EXPECT_FALSE(neighbour);
        }
}

// A pump inside the work of an event that another pump let through: the window goes once the
// outermost work has returned.
TEST_F(FormsMaking, AnUnloadInsideNestedWorkWaitsForTheOutermostWork) {
    QPointer<WorkingWindow> window = &Forms::get<WorkingWindow>();
    bool innerWorkDone = false;
    // The inner work (a click let through by the outer pump) unloads the window and pumps on.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { Forms::unloadAll(); }, Qt::QueuedConnection);
            pumpUntil([] { return !Forms::isLoaded<WorkingWindow>(); });
            pumpOnce();
            EXPECT_TRUE(window);
            innerWorkDone = true;
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(pumpUntil([&] { return innerWorkDone; }));
    ASSERT_TRUE(pumpOnce());
    EXPECT_TRUE(window) << "deleted under the outer work";
    eventLoopPass();
    EXPECT_FALSE(window);
}

// Without a pump in progress an unload deletes the window at the next return to the event loop.
TEST_F(FormsMaking, AnUnloadOutsideAnyPumpDeletesAtTheNextEventLoopPass) {
    QPointer<WorkingWindow> window = &Forms::get<WorkingWindow>();
    Forms::unload<WorkingWindow>();
    EXPECT_TRUE(window);
    eventLoopPass();
    EXPECT_FALSE(window);
}

} // namespace
