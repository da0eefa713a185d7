// The forms registry while a window is made: a load that lets events through may meet an unload
// of the window (Close All in another window); the registry holds nothing of the making meanwhile.
#include "platform/forms.h"
#include "platform/system.h"
#include "test_support.h"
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
