#pragma once
// Runs an action before every event the application delivers on the windows' thread, from the
// moment it is made until it is destroyed: what a long run leaves waiting (a text, a label) is put
// right before anything can paint, be clicked or be read by a timer. A window's title change,
// which a caption set during a run sends at once and which shows nothing, does not run it.
// Nor does the notice of a child joining or leaving its parent: the toolkit sends it from the
// middle of its own work (an object being made or destroyed, the gestures of a scroll area that
// went being deleted one by one), which an action that shows, hides or sizes widgets would enter a
// second time from inside, and it paints nothing and takes no click.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <functional>
#include <utility>

class BeforeEvents : public QObject {
public:
    explicit BeforeEvents(std::function<void()> action) : action_(std::move(action)) {
        if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    }
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (runsAction(event->type())) action_();
        return false;
    }

private:
    static bool runsAction(QEvent::Type type) {
        switch (type) {
        case QEvent::WindowTitleChange:
        case QEvent::ChildAdded:
        case QEvent::ChildPolished:
        case QEvent::ChildRemoved:
            return false;
        default:
            return true;
        }
    }

    std::function<void()> action_;
};
