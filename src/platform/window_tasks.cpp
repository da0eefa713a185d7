#include "platform/window_tasks.h"
#include <QGuiApplication>
#include <QRegularExpression>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <iterator>

extern "C" {
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xdo.h>
}

namespace {
WindowTasks* installed = nullptr;

struct KeyToken {
    const char* token;
    const char* name;
};
const KeyToken kKeyTokens[] = {
    {"BACKSPACE", "BackSpace"},
    {"BS", "BackSpace"},
    {"BKSP", "BackSpace"},
    {"BREAK", "Break"},
    {"CAPSLOCK", "Caps_Lock"},
    {"DELETE", "Delete"},
    {"DEL", "Delete"},
    {"DOWN", "Down"},
    {"END", "End"},
    {"ENTER", "Return"},
    {"ESC", "Escape"},
    {"HELP", "Help"},
    {"HOME", "Home"},
    {"INSERT", "Insert"},
    {"INS", "Insert"},
    {"LEFT", "Left"},
    {"NUMLOCK", "Num_Lock"},
    {"PGDN", "Next"},
    {"PGUP", "Prior"},
    {"PRTSC", "Print"},
    {"RIGHT", "Right"},
    {"SCROLLOCK", "Scroll_Lock"},
    {"TAB", "Tab"},
    {"UP", "Up"},
};

// Microseconds between typed characters: slow enough for any window to keep up.
constexpr useconds_t kKeyDelay = 12000;
} // namespace

WindowTasks& windowTasks() {
    static XdoWindowTasks xdo;
    return installed ? *installed : xdo;
}

void setWindowTasks(WindowTasks* tasks) {
    installed = tasks;
}

QString keyNameOfToken(const QString& token) {
    QString t = token;
    if (t.startsWith('{') && t.endsWith('}')) t = t.mid(1, t.size() - 2);
    for (const KeyToken& k : kKeyTokens)
        if (t == QLatin1String(k.token)) return QString::fromLatin1(k.name);
    static const QRegularExpression function(QStringLiteral("^F([1-9]|1[0-6])$"));
    if (function.match(t).hasMatch()) return t;
    return {};
}

bool sendKeys(WindowTasks& tasks, const QString& keys) {
    QString pendingText;
    auto flush = [&] {
        if (pendingText.isEmpty()) return true;
        const bool ok = tasks.typeText(pendingText);
        pendingText.clear();
        return ok;
    };
    auto keyOfChar = [](QChar c) { return c == ' ' ? QStringLiteral("space") : QString(c); };
    unsigned modifiers = WindowTasks::NoModifier;
    bool ok = true;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys[i];
        if (c == '+' || c == '^' || c == '%') {
            modifiers |= c == '+' ? WindowTasks::Shift : c == '^' ? WindowTasks::Control : WindowTasks::Alt;
            continue;
        }
        if (c == '(' && modifiers != WindowTasks::NoModifier) {
            const qsizetype close = keys.indexOf(')', i + 1);
            const QString group = keys.mid(i + 1, (close < 0 ? keys.size() : close) - i - 1);
            ok = flush() && ok;
            for (QChar g : group)
                ok = tasks.pressKey(keyOfChar(g), modifiers) && ok;
            modifiers = WindowTasks::NoModifier;
            i = close < 0 ? keys.size() : close;
            continue;
        }
        QString key;
        int repeat = 1;
        if (c == '~') {
            key = QStringLiteral("Return");
        } else if (c == '{') {
            // "{}}" is a closing brace; otherwise the token runs to the next "}".
            qsizetype close = keys.indexOf('}', i + 2);
            if (i + 2 < keys.size() && keys[i + 1] == '}' && keys[i + 2] == '}') close = i + 2;
            if (close < 0) {
                pendingText += keys.mid(i);
                break;
            }
            QString inner = keys.mid(i + 1, close - i - 1);
            i = close;
            const qsizetype blank = inner.lastIndexOf(' ');
            if (blank > 0) {
                bool numeric = false;
                const int n = inner.mid(blank + 1).toInt(&numeric);
                if (numeric && n >= 0) {
                    repeat = n;
                    inner = inner.left(blank);
                }
            }
            key = keyNameOfToken(inner);
            if (key.isEmpty()) {
                if (modifiers == WindowTasks::NoModifier) {
                    pendingText += inner.repeated(repeat);
                    continue;
                }
                key = inner.size() == 1 ? keyOfChar(inner[0]) : inner;
            }
        } else if (modifiers == WindowTasks::NoModifier) {
            pendingText += c;
            continue;
        } else {
            key = keyOfChar(c);
        }
        ok = flush() && ok;
        for (int r = 0; r < repeat; ++r)
            ok = tasks.pressKey(key, modifiers) && ok;
        modifiers = WindowTasks::NoModifier;
    }
    return flush() && ok;
}

// ---- X display through libxdo ----

struct XdoWindowTasks::Impl {
    xdo_t* xdo = nullptr;
};

XdoWindowTasks::XdoWindowTasks() : impl_(std::make_unique<Impl>()) {
    if (std::getenv("DISPLAY")) impl_->xdo = xdo_new(nullptr);
    if (impl_->xdo) impl_->xdo->quiet = 1;
}

XdoWindowTasks::~XdoWindowTasks() {
    if (impl_->xdo) xdo_free(impl_->xdo);
}

bool XdoWindowTasks::available() const {
    return impl_->xdo != nullptr;
}

namespace {
// Windows can go away while they are looked at; the errors that follow are expected and must not
// end the program (Xlib's own handler would). The handler is the process's only while the trap lives.
bool gXErrorSeen = false;
int noteXError(Display*, XErrorEvent*) {
    gXErrorSeen = true;
    return 0;
}

class XErrorTrap {
public:
    explicit XErrorTrap(Display* display) : display_(display) {
        XSync(display_, False);
        gXErrorSeen = false;
        previous_ = XSetErrorHandler(noteXError);
    }
    ~XErrorTrap() {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;
    // True when a request since the trap was set failed.
    bool failed() const {
        XSync(display_, False);
        return gXErrorSeen;
    }

private:
    Display* display_;
    XErrorHandler previous_ = nullptr;
};

// Longer titles are not read whole (in 32-bit units of the property).
constexpr long kMostTitleUnits = 16384;
// Windows nest deeper than this only in a broken tree.
constexpr int kDeepestWindow = 64;

// The two titles of a window: the UTF-8 _NET_WM_NAME and WM_NAME in whatever encoding it is stored.
QStringList windowTitles(Display* display, Window window) {
    QStringList titles;
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, netName, 0, kMostTitleUnits, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        if (type == utf8 && format == 8)
            titles << QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
        XFree(data);
    }
    XTextProperty text{};
    if (XGetWMName(display, window, &text) && text.value) {
        char** list = nullptr;
        int items = 0;
        if (Xutf8TextPropertyToTextList(display, &text, &list, &items) >= Success && list) {
            QString title;
            for (int i = 0; i < items; ++i)
                title += QString::fromUtf8(list[i]);
            titles << title;
            XFreeStringList(list);
        }
        XFree(text.value);
    }
    return titles;
}

// Every window below `window`, each followed by its own, children in stacking order (lowest first).
void collectWindows(Display* display, Window window, int depth, std::vector<Window>& out) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) {
        out.push_back(children[i]);
        if (depth + 1 < kDeepestWindow) collectWindows(display, children[i], depth + 1, out);
    }
    if (children) XFree(children);
}

std::vector<Window> allWindows(Display* display) {
    std::vector<Window> out;
    for (int screen = 0; screen < ScreenCount(display); ++screen)
        collectWindows(display, RootWindow(display, screen), 0, out);
    return out;
}
} // namespace

std::vector<WindowTasks::WindowId> XdoWindowTasks::windowsTitled(const QString& title) {
    std::vector<WindowId> out;
    if (!impl_->xdo || title.isEmpty()) return out;
    Display* display = impl_->xdo->xdpy;
    const XErrorTrap trap(display);
    // Titles are compared as they stand: a title is no pattern, whatever characters it holds.
    const std::vector<Window> windows = allWindows(display);
    std::copy_if(windows.begin(), windows.end(), std::back_inserter(out),
                 [&](Window window) { return windowTitles(display, window).contains(title); });
    return out;
}

bool XdoWindowTasks::hasTitle(WindowId window, const QString& title) {
    if (!impl_->xdo || title.isEmpty() || window == 0) return false;
    Display* display = impl_->xdo->xdpy;
    const XErrorTrap trap(display);
    const QStringList titles = windowTitles(display, window);
    return !trap.failed() && titles.contains(title);
}

bool XdoWindowTasks::isOwnWindow(WindowId window) {
    const QWindowList windows = QGuiApplication::allWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [window](const QWindow* w) { return w->handle() && w->winId() == window; });
}

bool XdoWindowTasks::requestClose(WindowId window) {
    if (!impl_->xdo || window == 0) return false;
    Display* display = impl_->xdo->xdpy;
    const XErrorTrap trap(display);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Atom* offered = nullptr;
    int count = 0;
    bool takesClose = false;
    if (XGetWMProtocols(display, window, &offered, &count) && offered) {
        for (int i = 0; i < count; ++i)
            takesClose = takesClose || offered[i] == deleteWindow;
        XFree(offered);
    }
    // A window that takes no close request is left alone: destroying it or its program would lose
    // whatever it holds.
    if (!takesClose) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    return !trap.failed();
}

bool XdoWindowTasks::activate(WindowId window) {
    if (!impl_->xdo) return false;
    // Without a window manager there is no active window to ask for: the focus alone will do.
    xdo_activate_window(impl_->xdo, window);
    if (xdo_focus_window(impl_->xdo, window) != XDO_SUCCESS) return false;
    XSync(impl_->xdo->xdpy, False);
    return true;
}

std::optional<WindowTasks::WindowId> XdoWindowTasks::focusedWindow() {
    if (!impl_->xdo) return std::nullopt;
    Window w = 0;
    if (xdo_get_focused_window_sane(impl_->xdo, &w) != XDO_SUCCESS || w == 0) return std::nullopt;
    return w;
}

bool XdoWindowTasks::typeText(const QString& text) {
    if (!impl_->xdo) return false;
    if (text.isEmpty()) return true;
    const QByteArray utf8 = text.toUtf8();
    const bool ok =
        xdo_enter_text_window(impl_->xdo, CURRENTWINDOW, utf8.constData(), kKeyDelay) == XDO_SUCCESS;
    XSync(impl_->xdo->xdpy, False);
    return ok;
}

bool XdoWindowTasks::pressKey(const QString& keyName, unsigned modifiers) {
    if (!impl_->xdo) return false;
    QString sequence;
    if (modifiers & Control) sequence += QStringLiteral("ctrl+");
    if (modifiers & Alt) sequence += QStringLiteral("alt+");
    if (modifiers & Shift) sequence += QStringLiteral("shift+");
    sequence += keyName;
    const QByteArray seq = sequence.toUtf8();
    const bool ok =
        xdo_send_keysequence_window(impl_->xdo, CURRENTWINDOW, seq.constData(), kKeyDelay) == XDO_SUCCESS;
    XSync(impl_->xdo->xdpy, False);
    return ok;
}

int32_t endTask(WindowTasks& tasks, WindowTasks::WindowId window, const QString& title) {
    // The handle alone could by now name another window; the program's own windows are never ended.
    if (title.isEmpty() || !tasks.hasTitle(window, title) || tasks.isOwnWindow(window)) return 0;
    return tasks.requestClose(window) ? -1 : 0;
}

// ---- fake ----

const FakeWindowTasks::Window* FakeWindowTasks::find(WindowId window) const {
    const auto found =
        std::find_if(windows_.begin(), windows_.end(), [window](const Window& w) { return w.id == window; });
    return found == windows_.end() ? nullptr : &*found;
}

void FakeWindowTasks::setTitle(WindowId window, const QString& title) {
    for (Window& w : windows_)
        if (w.id == window) w.title = title;
}

bool FakeWindowTasks::hasTitle(WindowId window, const QString& title) {
    const Window* w = find(window);
    return w && w->title == title;
}

bool FakeWindowTasks::isOwnWindow(WindowId window) {
    const Window* w = find(window);
    return w && w->own;
}

bool FakeWindowTasks::requestClose(WindowId window) {
    const Window* w = find(window);
    if (!w || !w->takesClose) return false;
    sent << QStringLiteral("close:%1").arg(window);
    return true;
}

std::vector<WindowTasks::WindowId> FakeWindowTasks::windowsTitled(const QString& title) {
    ++searches;
    std::vector<WindowId> out;
    for (const Window& w : windows_)
        if (w.title == title) out.push_back(w.id);
    return out;
}

bool FakeWindowTasks::activate(WindowId window) {
    sent << QStringLiteral("activate:%1").arg(window);
    if (activateSucceeds) focus_ = window;
    return activateSucceeds;
}

bool FakeWindowTasks::typeText(const QString& text) {
    sent << QStringLiteral("text:") + text;
    return true;
}

bool FakeWindowTasks::pressKey(const QString& keyName, unsigned modifiers) {
    QString entry = QStringLiteral("key:") + keyName;
    if (modifiers & Control) entry += QStringLiteral("+Control");
    if (modifiers & Alt) entry += QStringLiteral("+Alt");
    if (modifiers & Shift) entry += QStringLiteral("+Shift");
    sent << entry;
    return true;
}
