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
    // The top-level windows whose whole title equals `title` (case-sensitive), hidden ones included.
    virtual std::vector<WindowId> windowsTitled(const QString& title) = 0;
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
    WindowId addWindow(const QString& title) {
        windows_.push_back({++lastId_, title});
        return lastId_;
    }
    void setFocus(std::optional<WindowId> w) { focus_ = w; }
    bool activateSucceeds = true;
    // What was sent, in order: "text:..." and "key:Name" with "+Shift" and the like.
    QStringList sent;
    int searches = 0;

    bool available() const override { return true; }
    std::vector<WindowId> windowsTitled(const QString& title) override;
    bool activate(WindowId window) override;
    std::optional<WindowId> focusedWindow() override { return focus_; }
    bool typeText(const QString& text) override;
    bool pressKey(const QString& keyName, unsigned modifiers) override;

private:
    struct Window {
        WindowId id;
        QString title;
    };
    std::vector<Window> windows_;
    WindowId lastId_ = 100;
    std::optional<WindowId> focus_;
};
