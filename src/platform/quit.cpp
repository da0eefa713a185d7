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

// Whether a look for a window that still shows is queued; one covers every ask until it runs.
bool gLookQueued = false;

// The look itself, from the event loop once the work that asked has returned to it. Reached inside a
// pump, a wait or a box of some work, that work may still show a window: it is asked again after them.
void lookForAShownWindow() {
    gLookQueued = false;
    if (pumping()) {
        afterPumps([] { quitWhenNoWindowShows(); });
        return;
    }
    if (!windowShows()) quitProgram();
}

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
    if (gLookQueued) return;
    gLookQueued = true;
    // A queued call rather than a deferred deletion: a deletion asked for by a handler that pumps
    // afterwards is put back by that pump without waking the event loop, which then sleeps on it
    // until some other event happens to come. The look waits for the pumps itself.
    QMetaObject::invokeMethod(
        qApp, [] { lookForAShownWindow(); }, Qt::QueuedConnection);
}

void hideAsClose(QWidget* window) {
    if (!window || !window->isVisible()) return;
    window->hide();
    quitWhenNoWindowShows();
}

} // namespace platform
