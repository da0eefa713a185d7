#pragma once
// Other programs' windows: finding a top-level window by its exact title, giving it the keyboard
// focus, and typing text and keys into the focused window. XdoWindowTasks works on the X display
// through libxdo; FakeWindowTasks records what it was asked to do, for tests.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class WindowTasks {
public:
    using WindowId = unsigned long;
    enum Modifier : unsigned { NoModifier = 0, Shift = 1, Control = 2, Alt = 4 };

    virtual ~WindowTasks() = default;
    // False when no display can be reached.
    virtual bool available() const = 0;
    // The windows whose whole title equals `title` (case-sensitive, no pattern), hidden ones
    // included; a window's title is either of its two title properties.
    virtual std::vector<WindowId> windowsTitled(const QString& title) = 0;
    // True while `window` is a window whose title (either property) equals `title` exactly.
    virtual bool hasTitle(WindowId window, const QString& title) = 0;
    // True for a window of this program.
    virtual bool isOwnWindow(WindowId window) = 0;
    // Asks the window to close, as its close box does; false when it takes no such request.
    virtual bool requestClose(WindowId window) = 0;
    // Brings the window to the front and gives it the keyboard focus; false when that failed.
    virtual bool activate(WindowId window) = 0;
    virtual std::optional<WindowId> focusedWindow() = 0;
    // Types the text into the focused window and waits until it is processed.
    virtual bool typeText(const QString& text) = 0;
    // Presses one key by its X key name ("Tab", "Return", "F5", "a") with modifiers.
    virtual bool pressKey(const QString& keyName, unsigned modifiers = NoModifier) = 0;
};

// The window tasks in use: libxdo on the X display unless a test installed others.
WindowTasks& windowTasks();
void setWindowTasks(WindowTasks* tasks); // not owned; nullptr restores the X display's

// EndTask: asks another program's window to close, but only a window that is still titled exactly
// `title` (the title it was found by) and is none of this program's own: -1 when the request was
// sent, 0 when there was no such window or it takes no close request.
int32_t endTask(WindowTasks& tasks, WindowTasks::WindowId window, const QString& title);

// The key name of a key token of the send-keys notation ("{TAB}" -> "Tab"); empty when unknown.
QString keyNameOfToken(const QString& token);

// Sends a text in the send-keys notation: "+", "^" and "%" hold Shift, Control and Alt for the
// next character or "( ... )" group, "~" is Enter, "{TAB}" and the like are keys, "{+}" and the
// like are the character itself, "{TAB 3}" repeats; everything else is typed as it stands.
// False when a key could not be sent.
bool sendKeys(WindowTasks& tasks, const QString& keys);

class XdoWindowTasks : public WindowTasks {
public:
    XdoWindowTasks();
    ~XdoWindowTasks() override;
    bool available() const override;
    std::vector<WindowId> windowsTitled(const QString& title) override;
    bool hasTitle(WindowId window, const QString& title) override;
    bool isOwnWindow(WindowId window) override;
    bool requestClose(WindowId window) override;
    bool activate(WindowId window) override;
    std::optional<WindowId> focusedWindow() override;
    bool typeText(const QString& text) override;
    bool pressKey(const QString& keyName, unsigned modifiers) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Records every call; windows are registered with a title, and the focus follows activate().
class FakeWindowTasks : public WindowTasks {
public:
    WindowId addWindow(const QString& title, bool own = false, bool takesClose = true) {
        windows_.push_back({++lastId_, title, own, takesClose});
        return lastId_;
    }
    void setTitle(WindowId window, const QString& title);
    void setFocus(std::optional<WindowId> w) { focus_ = w; }
    bool activateSucceeds = true;
    // What was sent, in order: "text:..." and "key:Name" with "+Shift" and the like.
    QStringList sent;
    int searches = 0;

    bool available() const override { return true; }
    std::vector<WindowId> windowsTitled(const QString& title) override;
    bool hasTitle(WindowId window, const QString& title) override;
    bool isOwnWindow(WindowId window) override;
    // Records "close:id".
    bool requestClose(WindowId window) override;
    bool activate(WindowId window) override;
    std::optional<WindowId> focusedWindow() override { return focus_; }
    bool typeText(const QString& text) override;
    bool pressKey(const QString& keyName, unsigned modifiers) override;

private:
    struct Window {
        WindowId id;
        QString title;
        bool own;
        bool takesClose;
    };
    const Window* find(WindowId window) const;
    std::vector<Window> windows_;
    WindowId lastId_ = 100;
    std::optional<WindowId> focus_;
};
