#include "platform/whole_on_screen.h"
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace platform {
namespace {

std::optional<QRect>& forcedArea() {
    static std::optional<QRect> area;
    return area;
}

// The window's frame as the window manager draws it. Before the manager has framed the window the
// platform may not know it yet: the style's title bar and border stand in for it, so that a title
// bar does not end up below the screen's edge.
QMargins frameMargins(const QWidget& window) {
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint)) return {};
    if (const QWindow* handle = window.windowHandle(); handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    const QStyle* style = window.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return {border, title + border, border, border};
}

class WholeOnScreen : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The show event comes before the window reaches the screen: placed now, it opens whole.
        if (event->type() == QEvent::Show && !event->spontaneous())
            if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow())
                placeWhole(*window);
        return false;
    }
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
    if (!window.isWindow() ||
        (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    const QRect area = availableArea(window);
    const QMargins margins = frameMargins(window);
    // A window's position is that of its frame's top left corner.
    QRect frame(window.pos(), window.size().grownBy(margins));
    // A window without a place of its own would be placed by the window manager, which may put it
    // partly off the screen: it opens in the middle of the free area. A dialog has been placed by
    // its own show already (over its parent).
    const bool placed = window.testAttribute(Qt::WA_Moved) || qobject_cast<const QDialog*>(&window);
    if (!placed && area.isValid()) frame.moveCenter(area.center());
    const QRect whole = wholeWithin(frame, area);
    if (whole.size() != frame.size()) {
        const QSize inner = whole.size().shrunkBy(margins);
        // A window whose smallest size is larger than the screen is squeezed to it all the same.
        window.setMinimumSize(window.minimumSize().boundedTo(inner));
        window.resize(inner);
    }
    if (!placed || whole.topLeft() != window.pos()) window.move(whole.topLeft());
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
