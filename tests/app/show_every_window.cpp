// Shows every window of the suite on the X display it is started on, where a window manager frames
// them, and writes where the window system put each one. The placement test starts it on a virtual
// display of its own and checks what it writes, one line each:
//   screen <width> <height>
//   window <name> <pass> frame <x> <y> <width> <height> client <x> <y> <width> <height> [frameless]
//   control <name> <x> <y> <width> <height> seen <x> <y> <width> <height>
//       in <x> <y> <width> <height> contents <width> <height> reach <width> <height>
//   chart <name> <x> <y> <width> <height> seen <x> <y> <width> <height>
//   note <x> <y> <width> <height> seen <x> <y> <width> <height> scroll <range>
//   problem <text>
//   end
// A window is shown as its show path does ("opened"), and again after it was placed near the
// screen's bottom right corner ("again"); windows that showing it opened besides are written as
// "beside". Frames are read from the window system (the window manager's frame window, title bar
// included), not from Qt. Each control of the analysis window's tool board is brought into view as a user
// would (its tab chosen, its window scrolled to it) and written with the part of the screen it is seen in,
// with its place in the contents that the window scrolls ("in"), their size and how far scrolling
// reaches (the viewport's size plus the scroll range). The analysis window's chart screens are written
// as it opens, unscrolled, with the part of the screen they are seen in; then a game on a demo price file
// starts with both automatic stop losses on, and its note's text is written with the part of the note
// box seen once the tool board is scrolled to, and the range the box would have to be scrolled by.
#include "analysis/game/trading_game.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "every_window.h"
#include "launcher/about/about_boxes.h"
#include "launcher/demo_price_data.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "suite_wiring.h"
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <poll.h>
#include <string>

namespace {

// Every wait is bounded: a window the manager never frames is written as a problem.
constexpr int kWaitMs = 60'000;

void line(const std::string& text) {
    std::fputs((text + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string rectText(const QRect& r) {
    return std::to_string(r.x()) + " " + std::to_string(r.y()) + " " + std::to_string(r.width()) + " " +
           std::to_string(r.height());
}

// A connection of its own to the display, to read what the window system holds.
class WindowSystem {
public:
    explicit WindowSystem(Display* qtDisplay) : qt_(qtDisplay), display_(XOpenDisplay(nullptr)) {
        if (!display_) return;
        root_ = DefaultRootWindow(display_);
        requestExtents_ = XInternAtom(display_, "_NET_REQUEST_FRAME_EXTENTS", False);
        frameExtents_ = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
        // A window the manager never shows: asking for its frame extents is a round trip through the
        // manager, which answers after everything asked of it before.
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        probe_ = XCreateWindow(display_, root_, 0, 0, 1, 1, 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWEventMask, &attributes);
        XSync(display_, False);
    }
    ~WindowSystem() {
        if (!display_) return;
        XDestroyWindow(display_, probe_);
        XCloseDisplay(display_);
    }
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    bool open() const { return display_ != nullptr; }

    QSize screen() const {
        XWindowAttributes a{};
        XGetWindowAttributes(display_, root_, &a);
        return {a.width, a.height};
    }

    // The window's outermost ancestor below the root: the manager's frame, or the window itself
    // before the manager has framed it.
    Window frameOf(Window window) const {
        for (;;) {
            Window root = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return window;
            if (children) XFree(children);
            if (parent == root || parent == 0) return window;
            window = parent;
        }
    }
    bool framed(Window window) const { return frameOf(window) != window; }

    bool viewable(Window window) const {
        XWindowAttributes a{};
        return XGetWindowAttributes(display_, window, &a) && a.map_state == IsViewable;
    }

    // Where the window stands on the screen, its border included.
    QRect rectOf(Window window) const {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(display_, window, &a)) return {};
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(display_, window, root_, -a.border_width, -a.border_width, &x, &y, &child);
        return {x, y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
    }

    // Returns once the window manager has handled every request made before, Qt's included.
    bool roundTrip(const QDeadlineTimer& deadline) {
        XSync(qt_, False);
        XDeleteProperty(display_, probe_, frameExtents_);
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = probe_;
        request.xclient.message_type = requestExtents_;
        request.xclient.format = 32;
        XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
        XFlush(display_);
        for (;;) {
            while (XPending(display_)) {
                XEvent event{};
                XNextEvent(display_, &event);
                if (event.type == PropertyNotify && event.xproperty.window == probe_ &&
                    event.xproperty.atom == frameExtents_ && event.xproperty.state == PropertyNewValue) {
                    XSync(qt_, False);
                    return true;
                }
            }
            if (deadline.hasExpired()) return false;
            pollfd wait{ConnectionNumber(display_), POLLIN, 0};
            poll(&wait, 1, static_cast<int>(std::min<qint64>(deadline.remainingTime(), 1000)));
        }
    }

private:
    Display* qt_;
    Display* display_;
    Window root_ = 0;
    Window probe_ = 0;
    Atom requestExtents_ = 0;
    Atom frameExtents_ = 0;
};

// Runs Qt's events at least every few milliseconds while a wait for the window system lasts.
void pump() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

class Shower {
public:
    explicit Shower(WindowSystem& ws) : ws_(ws) { wake_.start(10); }

    // Waits until the window stands on the screen as the manager framed it and nothing moves any
    // more: two round trips through the manager that changed nothing, with Qt's own idea of its
    // frame the window system's.
    bool settle(QWidget& w, const char* what) {
        const QDeadlineTimer deadline(kWaitMs);
        const Window id = static_cast<Window>(w.winId());
        while (!(w.windowHandle() && w.windowHandle()->isExposed() && ws_.framed(id) && ws_.viewable(id))) {
            if (deadline.hasExpired()) return fail(w, what, "was not framed and shown");
            pump();
        }
        QRect before[2];
        for (int same = 0; same < 2;) {
            if (!ws_.roundTrip(deadline)) return fail(w, what, "got no answer from the window manager");
            pump();
            const QRect now[2] = {ws_.rectOf(ws_.frameOf(id)), ws_.rectOf(id)};
            const bool agreed = now[1] == w.geometry();
            same = agreed && now[0] == before[0] && now[1] == before[1] ? same + 1 : 0;
            before[0] = now[0];
            before[1] = now[1];
            if (deadline.hasExpired()) return fail(w, what, "did not come to rest");
        }
        return true;
    }

    bool settleHidden(QWidget& w) {
        const QDeadlineTimer deadline(kWaitMs);
        const Window id = static_cast<Window>(w.winId());
        while (ws_.framed(id) || ws_.viewable(id)) {
            if (deadline.hasExpired()) return fail(w, "hidden", "was not released by the window manager");
            pump();
        }
        return true;
    }

    void write(QWidget& w, const char* pass) {
        const Window id = static_cast<Window>(w.winId());
        const bool frameless = w.windowFlags().testFlag(Qt::FramelessWindowHint);
        line("window " + w.objectName().toStdString() + " " + pass + " frame " +
             rectText(ws_.rectOf(ws_.frameOf(id))) + " client " + rectText(ws_.rectOf(id)) +
             (frameless ? " frameless" : ""));
    }

    // Each named control of the window, brought into view as a user would: its tab chosen and its
    // window scrolled to it.
    void writeControls(QWidget& window, QWidget& under) {
        const QRect screen(QPoint(0, 0), ws_.screen());
        const Window id = static_cast<Window>(window.winId());
        for (QWidget* control : under.findChildren<QWidget*>()) {
            if (control->objectName().isEmpty() || control->objectName().startsWith("qt_") ||
                control->isHidden())
                continue;
            for (QWidget* page = control; page && page != &window; page = page->parentWidget())
                if (auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget()))
                    if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                        tabs->setCurrentWidget(page);
            for (QWidget* p = control->parentWidget(); p; p = p->parentWidget())
                if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(control, 0, 0);
            if (!settle(window, "scrolled")) continue;
            // The part of the control that its parents and the screen leave to be seen.
            QRect seen = ws_.rectOf(id) & screen;
            for (QWidget* p = control; p && p != &window; p = p->parentWidget())
                seen &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
            const QRect whole(control->mapToGlobal(QPoint(0, 0)), control->size());
            line("control " + control->objectName().toStdString() + " " + rectText(whole) + " seen " +
                 rectText(control->isVisible() ? seen : QRect()) + " " + reachText(window, *control));
        }
    }

    // Each chart screen of the analysis window and the part of the screen it is seen in: the window's
    // scroll view, the window and the screen.
    void writeCharts(frmZZMainframe& window) {
        const QRect screen(QPoint(0, 0), ws_.screen());
        const QRect client = ws_.rectOf(static_cast<Window>(window.winId()));
        auto* view = qobject_cast<QScrollArea*>(window.centralWidget());
        if (!view) return line("problem the analysis window has no scroll view");
        const QRect seen =
            QRect(view->viewport()->mapToGlobal(QPoint(0, 0)), view->viewport()->size()) & client & screen;
        for (QWidget* chart :
             std::initializer_list<QWidget*>{window.ScreenMainWidget, window.ScreenVolumeWidget,
                                             window.ScreenIndicatorWidget, window.ScreenIndicator2Widget}) {
            line("chart " + chart->objectName().toStdString() + " " +
                 rectText(QRect(chart->mapToGlobal(QPoint(0, 0)), chart->size())) + " seen " +
                 rectText(seen));
        }
    }

    // The game's two Start warnings (both automatic stop losses on, at 1 %) on a demo price file, once
    // the trader has scrolled to the tool board: where the note's text stands and what of its box is seen.
    void writeGameNote(frmZZMainframe& window) {
        const QString data = platform::programFolder() + "/game/";
        const vb::DateSerial lastDay = vb::dateSerial(2026, 12, 11);
        const QString symbol = demoSymbols().front();
        if (!QDir().mkpath(data) || !writeDemoPriceFiles(data, lastDay, 30))
            return line("problem the game's price files were not written");
        const QString first = demoPriceLines(symbol, lastDay, 30).front().section(',', 2, 2);
        window.HistoricDataFolderVSQT = data;
        window.fileListerBox.setPath(data);
        window.txtTickerName->setText(symbol);
        window.GameStartDate =
            vb::dateSerial(first.left(4).toInt(), first.mid(4, 2).toInt(), first.right(2).toInt());
        window.GamePauseInSecoundsBetweenDataPeriodesOnOff = 2; // the game waits for a button
        window.GameAutoExecuteLongPosStopLossOnOff = 1;
        window.GameAutoExecuteShortPosStopLossOnOff = 1;
        window.GameLongPositionStopLossValue = 1;
        window.GameShortPositionStopLossValue = 1;
        window.ToolBoardSSTab1->setCurrentIndex(2);
        window.cmdGameStart->click();
        game::TradingGame& game = game::tradingGameOf(window);
        const QDeadlineTimer deadline(kWaitMs);
        while (!game.waiting()) {
            if (deadline.hasExpired()) return line("problem the game did not start");
            pump();
        }
        window.ToolBoardSSTab1->setCurrentIndex(2);
        QLabel* note = window.lblGameNote;
        auto* box = qobject_cast<QScrollArea*>(note->parentWidget()->parentWidget());
        auto* view = qobject_cast<QScrollArea*>(window.centralWidget());
        if (!box || !view) return line("problem the note box or the window's view is missing");
        view->ensureWidgetVisible(box, 0, 0);
        if (settle(window, "game")) {
            const QRect screen(QPoint(0, 0), ws_.screen());
            const QRect seen = QRect(box->viewport()->mapToGlobal(QPoint(0, 0)), box->viewport()->size()) &
                               QRect(view->viewport()->mapToGlobal(QPoint(0, 0)), view->viewport()->size()) &
                               ws_.rectOf(static_cast<Window>(window.winId())) & screen;
            const QRect text(note->mapToGlobal(QPoint(0, 0)),
                             QSize(note->width(), note->heightForWidth(note->width())));
            line("note " + rectText(text) + " seen " + rectText(seen) + " scroll " +
                 std::to_string(box->verticalScrollBar()->maximum()));
        }
        window.cmdGameStop->click();
    }

    template <class W> void show() {
        W* w = Forms::load<W>();
        if (!w) return line("problem " + std::string(typeid(W).name()) + " was not made");
        w->show();
        w->raise();
        if (settle(*w, "opened")) {
            write(*w, "opened");
            writeBeside(*w);
            if (auto* analysis = dynamic_cast<frmZZMainframe*>(static_cast<QWidget*>(w))) {
                writeCharts(*analysis);
                writeControls(*analysis, *analysis->freTools);
                writeGameNote(*analysis);
            }
        }
        w->hide();
        if (!settleHidden(*w)) return;
        // Placed near the screen's bottom right corner and shown again.
        const QSize screen = ws_.screen();
        w->move(screen.width() - 100, screen.height() - 50);
        w->show();
        if (settle(*w, "again")) write(*w, "again");
        w->hide();
        settleHidden(*w);
    }
    template <class... W> void showEach(WindowList<W...>) { (show<W>(), ...); }

private:
    // Windows that showing this one opened as well.
    void writeBeside(QWidget& w) {
        for (QWidget* other : QApplication::topLevelWidgets())
            if (other != &w && other->isVisible() && other->windowHandle() && settle(*other, "beside"))
                write(*other, "beside");
    }

    // Where the control stands in the contents that the window's view scrolls, their size, and how far
    // the view reaches into them: its viewport's size plus its scroll range.
    static std::string reachText(QWidget& window, QWidget& control) {
        auto* main = qobject_cast<QMainWindow*>(&window);
        auto* view = main ? qobject_cast<QScrollArea*>(main->centralWidget()) : nullptr;
        if (!view || !view->widget()) return "in 0 0 0 0 contents 0 0 reach 0 0";
        QWidget& contents = *view->widget();
        const QRect in(control.mapTo(&contents, QPoint(0, 0)), control.size());
        const QSize reach(view->viewport()->width() + view->horizontalScrollBar()->maximum(),
                          view->viewport()->height() + view->verticalScrollBar()->maximum());
        return "in " + rectText(in) + " contents " + std::to_string(contents.width()) + " " +
               std::to_string(contents.height()) + " reach " + std::to_string(reach.width()) + " " +
               std::to_string(reach.height());
    }

    bool fail(QWidget& w, const char* what, const char* problem) {
        line("problem " + w.objectName().toStdString() + " " + what + " " + problem);
        return false;
    }

    WindowSystem& ws_;
    QTimer wake_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pelmora");
    QTemporaryDir programFolder;
    if (!programFolder.isValid()) return 1;
    platform::setProgramFolder(programFolder.path());
    ScriptedDialogs dialogs;
    setDialogs(&dialogs);
    auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) {
        line("problem not on an X display");
        return 1;
    }
    WindowSystem ws(x11->display());
    if (!ws.open()) {
        line("problem the display cannot be opened");
        return 1;
    }
    wireSuite();
    // The launcher's first start shows the about box modally: it is closed at once.
    setAboutModalRunner([](QDialog& box) { box.reject(); });
    const QSize screen = ws.screen();
    line("screen " + std::to_string(screen.width()) + " " + std::to_string(screen.height()));
    Shower shower(ws);
    shower.showEach(EveryWindow{});
    Forms::destroyAll();
    setDialogs(nullptr);
    line("end");
    return 0;
}
