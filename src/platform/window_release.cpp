#include "platform/window_release.h"
#include "platform/pumping.h"
#include <QCoreApplication>
#include <QObject>
#include <QWidget>
#include <algorithm>
#include <map>
#include <vector>

namespace platform {
namespace {

// The busy marks of each window. A window's entry stays, at a count of 0 between its operations,
// until the window goes: a steady run marks its window again and again without allocating.
struct Marks {
    int count = 0;
};
std::map<const QWidget*, Marks>& busyMarks() {
    static std::map<const QWidget*, Marks> marks;
    return marks;
}

// A window that waits to be freed, and whether its freeing is asked of the event loop now.
struct Waiting {
    QPointer<QWidget> window;
    bool asked = false;
};
std::vector<Waiting>& waiting() {
    static std::vector<Waiting> w;
    return w;
}
// Whether the waiting windows are asked for again once the pumps have returned.
bool gAskedAfterPumps = false;

Waiting* waitingEntry(const QWidget* window) {
    for (Waiting& w : waiting())
        if (w.window == window) return &w;
    return nullptr;
}

void forget(const QWidget* window) {
    auto& all = waiting();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [window](const Waiting& w) { return !w.window || w.window == window; }),
              all.end());
}

void ask(QWidget* window);

void askAllAfterPumps() {
    if (gAskedAfterPumps) return;
    gAskedAfterPumps = true;
    afterPumps([] {
        gAskedAfterPumps = false;
        std::vector<QPointer<QWidget>> windows;
        for (const Waiting& w : waiting())
            windows.push_back(w.window);
        for (const QPointer<QWidget>& w : windows)
            if (w) ask(w);
    });
}

// The deferred deletion of a window through an object of its own: Qt carries it out once the work
// that asked for it has returned to the event loop, and the rule is checked again then.
class Freeing : public QObject {
public:
    explicit Freeing(QWidget* window) : window_(window) {}
    ~Freeing() override {
        Waiting* entry = waitingEntry(window_);
        if (!window_ || !entry) return;
        entry->asked = false;
        if (windowBusy(window_) || pumping()) {
            // Reached by a pump, a wait or a box that began after it was asked: asked again after them.
            ask(window_);
            return;
        }
        QWidget* window = window_.data();
        forget(window);
        delete window;
    }

private:
    QPointer<QWidget> window_;
};

void ask(QWidget* window) {
    Waiting* entry = waitingEntry(window);
    if (!entry || entry->asked || windowBusy(window)) return; // the last busy mark asks again
    if (pumping()) {
        askAllAfterPumps();
        return;
    }
    entry->asked = true;
    (new Freeing(window))->deleteLater();
}

} // namespace

BusyWindow::BusyWindow(QWidget* window) : window_(window) {
    if (!window) return;
    auto [it, made] = busyMarks().try_emplace(window);
    if (made) QObject::connect(window, &QObject::destroyed, [window] { busyMarks().erase(window); });
    ++it->second.count;
}

BusyWindow::~BusyWindow() {
    // A window destroyed meanwhile (at the end of a test) took its marks with it.
    if (!window_) return;
    auto it = busyMarks().find(window_.data());
    if (it == busyMarks().end() || --it->second.count > 0) return;
    ask(window_.data());
}

bool windowBusy(const QWidget* window) {
    const auto it = busyMarks().find(window);
    return it != busyMarks().end() && it->second.count > 0;
}

void freeWindow(QWidget* window) {
    if (!window) return;
    if (!waitingEntry(window)) waiting().push_back({window, false});
    ask(window);
}

void freeWindowNowIfIdle(QWidget* window) {
    if (!window || !waitingEntry(window) || windowBusy(window) || pumping()) return;
    forget(window);
    delete window;
}

void freeWaitingWindowsNow() {
    auto all = std::move(waiting());
    waiting().clear();
    for (const Waiting& w : all)
        delete w.window.data();
}

} // namespace platform
