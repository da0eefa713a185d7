#pragma once
// Runs an action before every event the application delivers on the windows' thread, from the
// moment it is made until it is destroyed: what a long run leaves waiting (a text, a label) is put
// right before anything can paint, be clicked or be read by a timer. A window's title change,
// which a caption set during a run sends at once and which shows nothing, does not run it.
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
        if (event->type() != QEvent::WindowTitleChange) action_();
        return false;
    }

private:
    std::function<void()> action_;
};
