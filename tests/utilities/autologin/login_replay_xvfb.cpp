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
#include <gtest/gtest.h>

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

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
