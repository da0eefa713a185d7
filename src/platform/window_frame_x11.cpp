#include "platform/window_frame_x11.h"
#include <QGuiApplication>
#include <QWidget>
#include <utility>

// Xlib's names (Expose, None, Bool) stay in this file: it is compiled apart from the others.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {

namespace {
Display* x11Display() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}
bool reparented(Display* display, Window window) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    return parent != root;
}
} // namespace

bool onX11Display() {
    return x11Display() != nullptr;
}

std::optional<QMargins> windowManagerFrame(const QWidget& window) {
    Display* display = x11Display();
    if (!display || !window.isWindow() || !window.testAttribute(Qt::WA_WState_Created)) return std::nullopt;
    // Left, right, top and bottom, set by the manager as it frames the window.
    static Display* known = nullptr;
    static Atom extents = 0;
    if (std::exchange(known, display) != display) extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::optional<QMargins> frame;
    if (XGetWindowProperty(display, static_cast<Window>(window.winId()), extents, 0, 4, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data && type == XA_CARDINAL && format == 32 && count == 4) {
        const auto* value = reinterpret_cast<const unsigned long*>(data);
        frame = QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
    }
    if (data) XFree(data);
    // A manager clears the frame it told as it lets the window go, and may tell none yet while it
    // frames the window: a frame is known once the manager has put the window into a frame of its
    // own and told its size.
    if (frame && (frame->isNull() || !reparented(display, static_cast<Window>(window.winId()))))
        return std::nullopt;
    return frame;
}

} // namespace platform
