/*
 * Tests the Linux power and dial-up services. Starting programs goes through a replaceable
 * handler, so a shut-down can be recorded instead of run. A hang-up reports its outcome as a
 * result with a message. The countdown box is answered by a timer that clicks one of its buttons
 * once the modal loop turns.
 */
#include "platform/dial_up.h"
#include "platform/system.h"
#include "platform/system_power.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

// The shut-down is asked of systemctl, then of shutdown, each as a program with an argument list.
TEST(SystemPowerLinux, ShutDownStartsTheSystemsCommandsWithoutAShell) {
    QStringList started;
    bool systemctlWorks = true;
    // The handler records each start as one line and fails only systemctl, and only once
    // systemctlWorks is cleared, so the fallback becomes visible.
    platform::setStartProgramHandler([&](const QString& path, const QStringList& args) {
        started << path + " " + args.join(' ');
        return path != "systemctl" || systemctlWorks;
    });
    platform::SystemPowerLinux power;
    EXPECT_TRUE(power.shutDown(false));
    EXPECT_TRUE(power.shutDown(true));
    systemctlWorks = false;
    // systemctl now fails, so this call records a second forced systemctl attempt, then shutdown,
    // and still reports success.
    EXPECT_TRUE(power.shutDown(true));
    // An empty handler replaces this lambda, whose captured locals end with the test.
    platform::setStartProgramHandler({});
    EXPECT_EQ(started, (QStringList{"systemctl poweroff", "systemctl poweroff --ignore-inhibitors",
                                    "systemctl poweroff --ignore-inhibitors", "shutdown -h now"}));
}

TEST(SystemDialUp, EndsNoConnectionAndSaysWhich) {
    platform::SystemDialUp dialUp;
    const platform::HangUpResult none = dialUp.hangUp(QString());
    EXPECT_FALSE(none.ended);
    EXPECT_EQ(none.message, "Hang Up: No Dial-Up Connection Named, No Connection Ended");
    const platform::HangUpResult named = dialUp.hangUp("isp");
    EXPECT_FALSE(named.ended);
    EXPECT_TRUE(named.message.endsWith(": isp"));
    // An installed replacement is used until nullptr restores the system's.
    platform::SystemDialUp other;
    platform::setDialUp(&other);
    EXPECT_EQ(&platform::dialUp(), &other);
    platform::setDialUp(nullptr);
    EXPECT_NE(&platform::dialUp(), &other);
}

namespace {
// Clicks the button of the modal box that shows `caption` as soon as the box is up.
void clickWhenShown(const QString& caption) {
    // A zero-time single shot runs only when the event loop next turns, which is inside the modal
    // loop of confirmWithCountdown.
    QTimer::singleShot(0, [caption] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().contains("Shut down in 30 seconds")) << box->text().toStdString();
        // Button texts are compared with their mnemonic ampersands removed.
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove('&') == caption) b->click();
    });
}
} // namespace

TEST(SystemPowerLinux, CountdownCanBeCancelledOrCutShort) {
    platform::SystemPowerLinux power;
    clickWhenShown("Cancel");
    EXPECT_FALSE(power.confirmWithCountdown("Going down.", 30));
    clickWhenShown("Shut Down Now");
    EXPECT_TRUE(power.confirmWithCountdown("Going down.", 30));
}
