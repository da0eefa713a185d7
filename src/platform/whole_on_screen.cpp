#include "platform/whole_on_screen.h"
#include "platform/window_frame_x11.h"
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <map>
#include <utility>

namespace platform {
namespace {

std::optional<QRect>& forcedArea() {
    static std::optional<QRect> area;
    return area;
}

// The frames the window manager drew last, by kind of window: a window that it has not framed yet
// will most likely get the same.
std::map<Qt::WindowType, QMargins>& framesSeen() {
    static std::map<Qt::WindowType, QMargins> frames;
    return frames;
}

// The window's frame as the window manager draws it, and whether the manager has told it. Before
// the manager has framed the window the frame is not known: the frame it drew around the last
// window of the kind, else the style's title bar and border, stand in for it, so that a title bar
// does not end up off the screen.
std::pair<QMargins, bool> frameMargins(const QWidget& window) {
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint)) return {{}, true};
    if (const std::optional<QMargins> frame = windowManagerFrame(window)) {
        framesSeen()[window.windowType()] = *frame;
        return {*frame, true};
    }
    // Qt's own idea of the frame, where no X11 window manager tells it (on X11 Qt reads it from the
    // windows' tree, which tells nonsense while the manager frames the window).
    const QWindow* handle = window.windowHandle();
    if (!onX11Display() && handle && !handle->frameMargins().isNull()) return {handle->frameMargins(), true};
    if (auto seen = framesSeen().find(window.windowType()); seen != framesSeen().end())
        return {seen->second, false};
    const QStyle* style = window.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return {{border, title + border, border, border}, false};
}

// Places the window of `size` whole by the frame `margins` around it, the frame's top left corner at
// `at`, or in the middle of the free area where the window `centre`s; moves its client area, which
// stands inside the frame wherever Qt has not learnt the frame yet. Answers where the frame was
// placed.
QPoint place(QWidget& window, const QMargins& margins, QPoint at, QSize size, bool centre) {
    const QRect area = availableArea(window);
    QRect frame(at, size.grownBy(margins));
    if (centre && area.isValid()) frame.moveCenter(area.center());
    const QRect whole = wholeWithin(frame, area);
    const QSize inner = whole.size().shrunkBy(margins);
    if (whole.size() != frame.size())
        // A window whose smallest size is larger than the screen is squeezed to it all the same.
        window.setMinimumSize(window.minimumSize().boundedTo(inner));
    const QRect client(whole.topLeft() + QPoint(margins.left(), margins.top()), inner);
    if (centre || client != window.geometry()) {
        // Set as the client area's place, which Qt passes on as it is: a move would go by the frame
        // Qt knows of, which may be none yet. A window keeps being sized by its contents where it
        // was before.
        const bool sized = window.testAttribute(Qt::WA_Resized);
        const bool sameSize = inner == window.size();
        window.setGeometry(client);
        if (sameSize) window.setAttribute(Qt::WA_Resized, sized);
    }
    return whole.topLeft();
}

bool hasNoState(const QWidget& window) {
    return window.isWindow() &&
           !(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// A window without a place of its own would be placed by the window manager, which may put it partly
// off the screen: it opens in the middle of the free area. A dialog has been placed by its own show
// already (over its parent).
bool opensInTheMiddle(const QWidget& window) {
    return !window.testAttribute(Qt::WA_Moved) && !qobject_cast<const QDialog*>(&window);
}

// Places each window whole as it is shown, by the frame it will get; again once the window manager
// has framed it, by the frame it got and the size the program gave it last (a window whose contents
// grow as it opens is placed by its grown size); and after each size change that the program makes
// while it is shown.
class WholeOnScreen : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The placing's own moves and resizes place nothing.
        if (placing_) return false;
        const QEvent::Type type = event->type();
        auto* window = qobject_cast<QWidget*>(watched);
        if (type == QEvent::Show && window && !event->spontaneous()) {
            // The show event comes before the window reaches the screen: placed now, it opens whole.
            opened(*window);
            return false;
        }
        if (type == QEvent::Hide && window) {
            opening_.remove(window->windowHandle());
            return false;
        }
        if (window ? type != QEvent::Move && type != QEvent::Resize : type != QEvent::Expose) return false;
        // The window manager's changes come to the window, its exposure to the window's handle.
        const auto it = opening_.find(window ? window->windowHandle() : watched);
        if (it != opening_.end() && type == QEvent::Move && !event->spontaneous()) {
            // Moved by the program as it opens: it opens there.
            const QMargins margins = frameMargins(*window).first;
            it->at = window->geometry().topLeft() - QPoint(margins.left(), margins.top());
            it->centre = false;
        } else if (it != opening_.end() && type == QEvent::Resize && !event->spontaneous()) {
            // Sized by the program as it opens (its contents asked for more room): placed by that size.
            it->size = window->size();
            framed(it, false);
        } else if (it != opening_.end()) {
            // The window manager's reports may still tell of an earlier size: the window is placed
            // by the size the program gave it last.
            framed(it, type == QEvent::Expose);
        } else if (type == QEvent::Resize && window && window->isWindow() && !event->spontaneous() &&
                   window->isVisible() && hasNoState(*window)) {
            // A window that grew while shown (its contents asked for more room) stays whole; one
            // that the user sized is left as it is.
            const QMargins margins = frameMargins(*window).first;
            placeNow(*window, margins, window->geometry().topLeft() - QPoint(margins.left(), margins.top()),
                     window->size(), false);
        }
        return false;
    }

private:
    struct Opening {
        QPointer<QWidget> window;
        QPoint at;
        QSize size;
        bool centre = false;
        // Exposed, but the manager had not told its frame yet.
        bool exposed = false;
    };

    void opened(QWidget& window) {
        if (!window.isWindow() || !hasNoState(window)) return;
        const bool centre = opensInTheMiddle(window);
        const auto [margins, known] = frameMargins(window);
        const QPoint at = placeNow(window, margins, window.pos(), window.size(), centre);
        QWindow* handle = window.windowHandle();
        if (known || !handle) return;
        // Until the manager has framed it, the window is placed again at each change it reports.
        opening_[handle] = {&window, at, window.size(), centre};
        handle->installEventFilter(this);
    }

    void framed(QHash<QObject*, Opening>::iterator it, bool exposed) {
        const Opening opening = *it;
        QWidget* window = opening.window;
        if (!window || !window->isVisible() || !hasNoState(*window)) {
            opening_.erase(it);
            return;
        }
        const auto [margins, known] = frameMargins(*window);
        // A manager tells the frame as it shows the window, or with the report that follows; one that
        // tells none by then draws none.
        if (known || opening.exposed)
            opening_.erase(it);
        else if (exposed)
            it->exposed = true;
        // Placed where it was meant to open, by the size the program gave it last.
        const QPoint at = placeNow(*window, margins, opening.at, opening.size, opening.centre);
        if (auto still = opening_.find(window->windowHandle()); still != opening_.end()) {
            still->size = window->size();
            if (!opening.centre) still->at = at;
        }
    }

    QPoint placeNow(QWidget& window, const QMargins& margins, QPoint at, QSize size, bool centre) {
        placing_ = true;
        const QPoint placed = place(window, margins, at, size, centre);
        placing_ = false;
        return placed;
    }

    QHash<QObject*, Opening> opening_;
    bool placing_ = false;
};

} // namespace

QRect wholeWithin(const QRect& frame, const QRect& area) {
    if (!area.isValid()) return frame;
    QRect whole(frame.topLeft(), frame.size().boundedTo(area.size()));
    whole.moveLeft(std::clamp(whole.left(), area.left(), area.right() - whole.width() + 1));
    whole.moveTop(std::clamp(whole.top(), area.top(), area.bottom() - whole.height() + 1));
    return whole;
}

QRect availableArea(const QWidget& window) {
    if (forcedArea()) return *forcedArea();
    QScreen* screen = QGuiApplication::screenAt(window.geometry().center());
    if (!screen) screen = window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void placeWhole(QWidget& window) {
    if (!hasNoState(window)) return;
    place(window, frameMargins(window).first, window.pos(), window.size(), opensInTheMiddle(window));
}

QObject& wholeOnScreenFilter() {
    static QPointer<WholeOnScreen> filter;
    if (!filter) {
        filter = new WholeOnScreen;
        if (qApp) filter->setParent(qApp);
    }
    return *filter;
}

namespace testing {
std::optional<QRect> forceAvailableArea(std::optional<QRect> area) {
    return std::exchange(forcedArea(), area);
}
} // namespace testing

} // namespace platform
