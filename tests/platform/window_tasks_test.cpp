#include "platform/window_tasks.h"
#include <QByteArray>
#include <gtest/gtest.h>

TEST(WindowTasksTest, KeyNamesOfTokens) {
    const std::pair<const char*, const char*> cases[] = {
        {"{TAB}", "Tab"},      {"{ENTER}", "Return"}, {"{BACKSPACE}", "BackSpace"},
        {"{BS}", "BackSpace"}, {"{ESC}", "Escape"},   {"{PGDN}", "Next"},
        {"{PGUP}", "Prior"},   {"{PRTSC}", "Print"},  {"{SCROLLOCK}", "Scroll_Lock"},
        {"{F1}", "F1"},        {"{F16}", "F16"},      {"TAB", "Tab"},
        {"{F17}", ""},         {"{F0}", ""},          {"{tab}", ""},
        {"{X}", ""},
    };
    for (const auto& [token, name] : cases)
        EXPECT_EQ(keyNameOfToken(QString::fromLatin1(token)), QString::fromLatin1(name)) << token;
}

TEST(WindowTasksTest, SendKeysNotation) {
    struct Case {
        const char* keys;
        QStringList sent;
    };
    const Case cases[] = {
        {"", {}},
        {"trader42", {"text:trader42"}},
        {"a b", {"text:a b"}},
        {"{TAB}", {"key:Tab"}},
        {"ab{TAB}cd", {"text:ab", "key:Tab", "text:cd"}},
        {"~", {"key:Return"}},
        {"x~", {"text:x", "key:Return"}},
        {"{ENTER}", {"key:Return"}},
        {"+a", {"key:a+Shift"}},
        {"^c", {"key:c+Control"}},
        {"%{F4}", {"key:F4+Alt"}},
        {"+{TAB}", {"key:Tab+Shift"}},
        {"^+a", {"key:a+Control+Shift"}},
        {"+ ", {"key:space+Shift"}},
        {"+(ab)c", {"key:a+Shift", "key:b+Shift", "text:c"}},
        {"{TAB 3}", {"key:Tab", "key:Tab", "key:Tab"}},
        {"{x 2}", {"text:xx"}},
        {"{+}{^}{%}{~}", {"text:+^%~"}},
        {"{{}{}}", {"text:{}"}},
        {"{(}x{)}", {"text:(x)"}},
        {"{TAB", {"text:{TAB"}}, // an unclosed brace is typed as it stands
        {"(ab)", {"text:(ab)"}}, // parentheses group only after a modifier
        {"{F17}", {"text:F17"}},
    };
    for (const Case& c : cases) {
        FakeWindowTasks tasks;
        EXPECT_TRUE(sendKeys(tasks, QString::fromLatin1(c.keys))) << c.keys;
        EXPECT_EQ(tasks.sent, c.sent) << c.keys << " gave " << tasks.sent.join(" | ").toStdString();
    }
}

TEST(WindowTasksTest, FakeFindsExactTitlesAndFollowsActivation) {
    FakeWindowTasks tasks;
    const auto a = tasks.addWindow("Broker Login");
    tasks.addWindow("broker login");
    const auto c = tasks.addWindow("Broker Login");
    EXPECT_EQ(tasks.windowsTitled("Broker Login"), (std::vector<WindowTasks::WindowId>{a, c}));
    EXPECT_TRUE(tasks.windowsTitled("Broker").empty());
    EXPECT_EQ(tasks.searches, 2);
    EXPECT_FALSE(tasks.focusedWindow());
    EXPECT_TRUE(tasks.activate(a));
    EXPECT_EQ(tasks.focusedWindow(), std::optional<WindowTasks::WindowId>(a));
    tasks.activateSucceeds = false;
    EXPECT_FALSE(tasks.activate(c));
    EXPECT_EQ(tasks.focusedWindow(), std::optional<WindowTasks::WindowId>(a));
}

TEST(WindowTasksTest, WithoutADisplayNothingIsSent) {
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    XdoWindowTasks tasks;
    if (!display.isEmpty()) qputenv("DISPLAY", display);
    EXPECT_FALSE(tasks.available());
    EXPECT_TRUE(tasks.windowsTitled("anything").empty());
    EXPECT_FALSE(tasks.activate(1));
    EXPECT_FALSE(tasks.focusedWindow());
    EXPECT_FALSE(tasks.typeText("abc"));
    EXPECT_FALSE(tasks.pressKey("Tab", WindowTasks::NoModifier));
    EXPECT_FALSE(sendKeys(tasks, "x{TAB}"));
    EXPECT_FALSE(tasks.hasTitle(1, "anything"));
    EXPECT_FALSE(tasks.requestClose(1));
    EXPECT_EQ(endTask(tasks, 1, "anything"), 0);
}

// EndTask ends a window only while it is the one its title found, and never one of this program's.
TEST(WindowTasksTest, EndTaskAsksOnlyTheWindowOfItsTitle) {
    FakeWindowTasks tasks;
    const auto broker = tasks.addWindow("Broker Login");
    const auto own = tasks.addWindow("pelmoraLogger", true);
    const auto stubborn = tasks.addWindow("No Close Box", false, false);
    const auto renamed = tasks.addWindow("Quotes");
    tasks.setTitle(renamed, "Editor - unsaved");
    struct Case {
        const char* name;
        WindowTasks::WindowId window;
        QString title;
        int32_t result;
    };
    const Case cases[] = {
        {"the window of its title", broker, "Broker Login", -1},
        {"a title in other case", broker, "broker login", 0},
        {"a part of the title", broker, "Broker", 0},
        {"no title", broker, "", 0},
        {"a handle that now names another window", renamed, "Quotes", 0},
        {"a window of this program", own, "pelmoraLogger", 0},
        {"a window that takes no close request", stubborn, "No Close Box", 0},
        {"a number that is no window", 4242, "Broker Login", 0},
    };
    for (const Case& c : cases) {
        tasks.sent.clear();
        EXPECT_EQ(endTask(tasks, c.window, c.title), c.result) << c.name;
        EXPECT_EQ(tasks.sent,
                  c.result == -1 ? QStringList{QStringLiteral("close:%1").arg(c.window)} : QStringList())
            << c.name;
    }
}
