#include "platform/window_tasks.h"
#include <QRegularExpression>
#include <cstdlib>

extern "C" {
#include <X11/Xlib.h>
#include <xdo.h>
}

namespace {
WindowTasks* installed = nullptr;

struct KeyToken {
    const char* token;
    const char* name;
};
const KeyToken kKeyTokens[] = {
    {"BACKSPACE", "BackSpace"}, {"BS", "BackSpace"},   {"BKSP", "BackSpace"}, {"BREAK", "Break"},
    {"CAPSLOCK", "Caps_Lock"},  {"DELETE", "Delete"},  {"DEL", "Delete"},     {"DOWN", "Down"},
    {"END", "End"},             {"ENTER", "Return"},   {"ESC", "Escape"},     {"HELP", "Help"},
    {"HOME", "Home"},           {"INSERT", "Insert"},  {"INS", "Insert"},     {"LEFT", "Left"},
    {"NUMLOCK", "Num_Lock"},    {"PGDN", "Next"},      {"PGUP", "Prior"},     {"PRTSC", "Print"},
    {"RIGHT", "Right"},         {"SCROLLOCK", "Scroll_Lock"}, {"TAB", "Tab"}, {"UP", "Up"},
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
            for (QChar g : group) ok = tasks.pressKey(keyOfChar(g), modifiers) && ok;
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
        for (int r = 0; r < repeat; ++r) ok = tasks.pressKey(key, modifiers) && ok;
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

std::vector<WindowTasks::WindowId> XdoWindowTasks::windowsTitled(const QString& title) {
    std::vector<WindowId> out;
    if (!impl_->xdo || title.isEmpty()) return out;
    // The search matches a pattern without regard to case; the exact title is compared here.
    const QByteArray pattern = ("^" + QRegularExpression::escape(title) + "$").toUtf8();
    xdo_search_t search{};
    search.winname = pattern.constData();
    search.searchmask = SEARCH_NAME;
    search.require = xdo_search_t::SEARCH_ALL;
    search.max_depth = -1;
    Window* found = nullptr;
    unsigned int count = 0;
    if (xdo_search_windows(impl_->xdo, &search, &found, &count) != XDO_SUCCESS) return out;
    for (unsigned int i = 0; i < count; ++i) {
        unsigned char* name = nullptr;
        int length = 0;
        int type = 0;
        if (xdo_get_window_name(impl_->xdo, found[i], &name, &length, &type) == XDO_SUCCESS && name) {
            if (QString::fromUtf8(reinterpret_cast<const char*>(name), length) == title) out.push_back(found[i]);
            XFree(name);
        }
    }
    if (found) free(found);
    return out;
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
    const bool ok = xdo_enter_text_window(impl_->xdo, CURRENTWINDOW, utf8.constData(), kKeyDelay) == XDO_SUCCESS;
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
    const bool ok = xdo_send_keysequence_window(impl_->xdo, CURRENTWINDOW, seq.constData(), kKeyDelay) == XDO_SUCCESS;
    XSync(impl_->xdo->xdpy, False);
    return ok;
}

// ---- fake ----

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
