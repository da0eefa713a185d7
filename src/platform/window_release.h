#pragma once
// When an unloaded window is freed. One rule for every window: it is freed once nothing of it can be
// on the stack, that is
//   - the handler that unloaded it has returned to the event loop (Qt's deferred deletion, asked
//     through an object of its own: Qt drops a second deferred deletion of an object while it holds
//     the first, and the window's own may have been used up);
//   - its operation has returned (its busy marks: its run guard holds one while an operation runs);
//   - no pump, wait or modal box of the windows' work lets events through (platform::pumping()):
//     they may belong to the window's own work, or be a stack object that is its child, as a message
//     box is, which its freeing would free twice.
// A window asked to be freed while any of them holds waits, and goes as soon as none does.
#include <QPointer>

class QWidget;

namespace platform {

// Marks `window` busy for the lifetime of the mark: nothing frees it meanwhile. Marks nest.
class BusyWindow {
public:
    explicit BusyWindow(QWidget* window);
    ~BusyWindow();
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    QPointer<QWidget> window_;
};

// True while a busy mark of `window` lives.
bool windowBusy(const QWidget* window);

// Frees `window` (an unloaded window, hidden) by the rule above.
void freeWindow(QWidget* window);
// Frees `window` now when it waits to be freed and nothing holds it; else it goes by the rule. For
// work that unloads windows one after another inside one handler (a mailing's send windows).
void freeWindowNowIfIdle(QWidget* window);
// Frees at once every window that waits to be freed (the end of the program and of a test).
void freeWaitingWindowsNow();

} // namespace platform
