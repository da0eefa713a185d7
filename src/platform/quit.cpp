#include "platform/quit.h"
#include "platform/pumping.h"
#include <QApplication>
#include <QObject>
#include <QThread>
#include <QWidget>

namespace platform {
namespace {

bool gEndsWithTheLastWindow = false;

// A window the program lives for: shown, top-level and not closed with another window, as Qt counts
// the windows whose close may end the program.
bool windowShows() {
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->parentWidget() && w->testAttribute(Qt::WA_QuitOnClose)) return true;
    return false;
}

// The look for a window that still shows, carried out as a deferred deletion: Qt runs it once the
// handler that asked for it has returned to the event loop, never inside a pump of that handler.
class LastWindowCheck : public QObject {
public:
    ~LastWindowCheck() override {
        // Reached inside a pump, a wait or a box of some work: that work may still show a window.
        if (pumping()) {
            afterPumps([] { quitWhenNoWindowShows(); });
            return;
        }
        if (!windowShows()) quitProgram();
    }
};

} // namespace

void endWithTheLastWindow() {
    if (gEndsWithTheLastWindow) return;
    gEndsWithTheLastWindow = true;
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, [] { quitWhenNoWindowShows(); });
}

void quitWhenNoWindowShows() {
    if (!gEndsWithTheLastWindow || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    // Outside an event loop a quit does nothing; the program's loop has not begun or has ended.
    if (QThread::currentThread()->loopLevel() == 0) return;
    (new LastWindowCheck)->deleteLater();
}

} // namespace platform
