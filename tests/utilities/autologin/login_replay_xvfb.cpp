// A recorded login played for real: through libxdo on an X display (Xvfb, started by the test
// command) into a small Qt window of this program, whose fields must end up holding what was typed.
#include "autologin_fakes.h"
#include "common/central_calculation.h"
#include "platform/files.h"
#include "utilities/autologin/login_player.h"
#include "utilities/autologin/login_profile_file.h"
#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

extern "C" {
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
}

using autologin::LoginPlayer;

TEST(LoginReplayOnX, RecordedLoginArrivesInTheFieldsOfItsWindow) {
    // This test is the one run on a real display: it fails, never skips, without one.
    ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb")
        << "run under xvfb-run with QT_QPA_PLATFORM=xcb";
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    platform::setProgramFolder(folder.path());

    QWidget window;
    const QString title = QStringLiteral("Pelmora Replay (Börse) - Login 1.0");
    window.setWindowTitle(title);
    auto* name = new QLineEdit(&window);
    auto* password = new QLineEdit(&window);
    password->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout(&window);
    form->addRow(QStringLiteral("Login"), name);
    form->addRow(QStringLiteral("Password"), password);
    bool submitted = false;
    QObject::connect(password, &QLineEdit::returnPressed, [&] { submitted = true; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    name->setFocus();

    const QString path = folder.filePath(QStringLiteral("broker.lgp"));
    ASSERT_EQ(
        autologin::writeLoginProfileFile(
            path, {QStringLiteral("APPLICATION-TITLE-NAME=") + title, QStringLiteral("LOGINNAME=trader42"),
                   QStringLiteral("{TAB}"), QStringLiteral("PASSWORD=S3cret!Pw"), QStringLiteral("{ENTER}")}),
        QString());

    CentralCalculation cc;
    XdoWindowTasks tasks;
    ASSERT_TRUE(tasks.available());
    autologin::EventLoopClock clock;
    QStringList messages;
    LoginPlayer player(cc, tasks, clock, messageHost(messages));
    player.titleWaitSeconds = 20;
    EXPECT_EQ(player.PlayLoginProfileFile(path), LoginPlayer::Outcome::Completed)
        << messages.join("\n").toStdString();

    // The keys wait in the display's queue until this program's event loop takes them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return submitted; }, 20000));
    EXPECT_EQ(name->text(), QStringLiteral("trader42"));
    EXPECT_EQ(password->text(), QStringLiteral("S3cret!Pw"));
}

namespace {
// A window of another X client (a display connection of its own): no pattern, no toolkit, only
// the title properties it is given, so what the player sees is what a foreign program sets.
class ForeignWindow {
public:
    enum Titles { WmNameOnly, NetWmNameOnly, Both };
    ForeignWindow(const QByteArray& title, Titles titles, bool takesClose = true)
        : display_(XOpenDisplay(nullptr)) {
        if (!display_) return;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 80, 40, 0, 0, 0);
        if (titles != NetWmNameOnly) {
            // WM_NAME in Latin-1, as the ICCCM's STRING type has it.
            const QByteArray latin1 = QString::fromUtf8(title).toLatin1();
            XChangeProperty(display_, window_, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(latin1.constData()),
                            static_cast<int>(latin1.size()));
        }
        if (titles != WmNameOnly)
            XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_NAME", False),
                            XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(title.constData()),
                            static_cast<int>(title.size()));
        if (takesClose) {
            Atom deleteWindow = XInternAtom(display_, "WM_DELETE_WINDOW", False);
            XSetWMProtocols(display_, window_, &deleteWindow, 1);
        }
        XSync(display_, False);
    }
    ~ForeignWindow() {
        if (!display_) return;
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;
    Window id() const { return window_; }
    // True when a close request (WM_DELETE_WINDOW) arrived within a few seconds.
    bool closeRequested() {
        const Atom deleteWindow = XInternAtom(display_, "WM_DELETE_WINDOW", False);
        return QTest::qWaitFor(
            [&] {
                XEvent event;
                while (XCheckTypedWindowEvent(display_, window_, ClientMessage, &event))
                    if (static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) return true;
                return false;
            },
            5000);
    }

private:
    Display* display_ = nullptr;
    Window window_ = 0;
};

bool found(XdoWindowTasks& tasks, const QString& title, Window window) {
    const std::vector<WindowTasks::WindowId> windows = tasks.windowsTitled(title);
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}
} // namespace

// Titles are compared as they stand, in either title property, whatever characters they hold.
TEST(WindowTitlesOnX, ExactTitlesWithAnyCharactersInEitherProperty) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
    XdoWindowTasks tasks;
    ASSERT_TRUE(tasks.available());
    const struct {
        const char* title;
        ForeignWindow::Titles titles;
    } cases[] = {
        {"Broker's Login", ForeignWindow::Both},
        {"<Quotes> - `Desk`", ForeignWindow::Both},
        {"a.b*c [x] (y) ^$ \\ |z", ForeignWindow::Both},
        {"Old Tool 'WM_NAME' only", ForeignWindow::WmNameOnly},
        {"B\xc3\xb6rse <Login> only _NET_WM_NAME", ForeignWindow::NetWmNameOnly},
        {"\xc3\x84mter <Login> in WM_NAME", ForeignWindow::WmNameOnly},
    };
    for (const auto& c : cases) {
        const QByteArray utf8(c.title);
        ForeignWindow window(utf8, c.titles);
        const QString title = QString::fromUtf8(utf8);
        EXPECT_TRUE(found(tasks, title, window.id())) << c.title;
        EXPECT_TRUE(tasks.hasTitle(window.id(), title)) << c.title;
        // Only the whole title, case and all.
        EXPECT_FALSE(found(tasks, title.left(title.size() - 1), window.id())) << c.title;
        EXPECT_FALSE(found(tasks, title.toUpper(), window.id())) << c.title;
    }
}

// EndTask sends the close request of the window found by its title, and never ends this program's.
TEST(WindowTitlesOnX, EndTaskClosesOnlyAForeignWindowOfItsTitle) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
    XdoWindowTasks tasks;
    ASSERT_TRUE(tasks.available());

    const QString title = QStringLiteral("Pelmora EndTask 'Target'");
    ForeignWindow target(title.toUtf8(), ForeignWindow::Both);
    EXPECT_EQ(endTask(tasks, target.id(), QStringLiteral("Pelmora EndTask")), 0);
    EXPECT_EQ(endTask(tasks, target.id(), title), -1);
    EXPECT_TRUE(target.closeRequested());

    ForeignWindow stubborn("Pelmora No Close Request", ForeignWindow::Both, false);
    EXPECT_EQ(endTask(tasks, stubborn.id(), QStringLiteral("Pelmora No Close Request")), 0);

    QWidget own;
    own.setWindowTitle(QStringLiteral("Pelmora Own Window"));
    own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));
    const auto ownId = static_cast<WindowTasks::WindowId>(own.winId());
    EXPECT_TRUE(found(tasks, QStringLiteral("Pelmora Own Window"), ownId));
    EXPECT_EQ(endTask(tasks, ownId, QStringLiteral("Pelmora Own Window")), 0);
    QTest::qWait(50);
    EXPECT_TRUE(own.isVisible());
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
