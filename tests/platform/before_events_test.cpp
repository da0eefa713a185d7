// What runs before every event of the windows' thread: it runs once before each event the
// application delivers, but not for a window's title change nor for the notices of a child joining
// or leaving its parent, which the toolkit sends from the middle of its own work.
#include "platform/before_events.h"
#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QWidget>
#include <gtest/gtest.h>
#include <utility>

namespace {

TEST(BeforeEventsAction, RunsOnceBeforeEachEventButTitleChangesAndTheNoticesOfChildren) {
    QObject receiver;
    QWidget window;
    int runs = 0;
    const BeforeEvents before([&runs] { ++runs; });

    QEvent user(QEvent::User);
    QCoreApplication::sendEvent(&receiver, &user);
    EXPECT_EQ(runs, 1) << "a user event";
    QCoreApplication::sendEvent(&receiver, &user);
    EXPECT_EQ(runs, 2) << "a second user event";

    auto* child = new QObject(&receiver);
    EXPECT_EQ(runs, 2) << "a child joining its parent";
    QChildEvent polished(QEvent::ChildPolished, child);
    QCoreApplication::sendEvent(&receiver, &polished);
    EXPECT_EQ(runs, 2) << "a child polished";
    delete child;
    EXPECT_EQ(runs, 2) << "a child leaving its parent";

    window.setWindowTitle(QStringLiteral("Pelmora"));
    EXPECT_EQ(runs, 2) << "a title change";

    QCoreApplication::sendEvent(&window, &user);
    EXPECT_EQ(runs, 3) << "a user event after them";
}

// An action that shows a label inside a scroll area, as the analysis window's value labels are shown.
// A scroll area that went leaves the toolkit something to delete when the next event reaches a
// control inside another scroll area; the notices sent while it deletes that must not run the action,
// whose label, shown, would have the toolkit delete the same a second time from inside.
TEST(BeforeEventsAction, ShowsALabelInAScrollAreaSafelyAfterAnotherScrollAreaWent) {
    QWidget window;
    auto* area = new QScrollArea(&window);
    auto* contents = new QWidget;
    auto* label = new QLabel(QStringLiteral("value"), contents);
    label->hide();
    area->setWidget(contents);
    bool waiting = false;
    int shown = 0;
    const BeforeEvents before([&] {
        if (!std::exchange(waiting, false)) return;
        label->show();
        ++shown;
    });

    auto* gone = new QScrollArea(&window);
    QEvent user(QEvent::User);
    QCoreApplication::sendEvent(gone->viewport(), &user);
    delete gone;
    waiting = true;
    QCoreApplication::sendEvent(contents, &user);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(label->isHidden());
    EXPECT_FALSE(waiting);
}

} // namespace
