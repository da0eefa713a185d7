/*
 * Asks before shutting down with a modal box that counts down once a second and accepts itself
 * when the count reaches zero, then requests the shut-down by starting systemctl, or shutdown when
 * that cannot start. systemPower returns a replacement installed through setSystemPower, otherwise
 * one static Linux instance.
 */
#include "platform/system_power.h"
#include "platform/pumping.h"
#include "platform/system.h"
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace platform {

bool SystemPowerLinux::confirmWithCountdown(const QString& text, int seconds) {
    // With 1, the first tick brings left to 0 and ends the box as accepted.
    if (seconds < 1) seconds = 1;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Shut Down"), QString());
    QPushButton* now = box.addButton(QStringLiteral("Shut Down Now"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    int left = seconds;
    const auto show = [&] {
        box.setText(text + QStringLiteral("\n\nShut down in ") + QString::number(left) +
                    QStringLiteral(" seconds. Cancel keeps the computer running."));
    };
    show();
    bool ranOut = false;
    QTimer tick;
    tick.setInterval(1000);
    // Example: seconds 3 shows 3, then 2, then 1; the third tick makes left 0, sets ranOut and
    // closes the box.
    QObject::connect(&tick, &QTimer::timeout, &box, [&] {
        if (--left > 0) {
            show();
            return;
        }
        ranOut = true;
        box.done(QDialog::Accepted);
    });
    tick.start();
    {
        // The box's loop lets events through inside the work that asks, as a pump does.
        const LettingEventsThrough modal;
        box.exec();
    }
    tick.stop();
    // Cancel or Escape leaves ranOut false and the clicked button not `now`, so false.
    return ranOut || box.clickedButton() == now;
}

bool SystemPowerLinux::shutDown(bool force) {
    QStringList args{QStringLiteral("poweroff")};
    if (force) args << QStringLiteral("--ignore-inhibitors");
    // Only when systemctl cannot be started is shutdown tried; `force` has no form there.
    if (startProgram(QStringLiteral("systemctl"), args)) return true;
    return startProgram(QStringLiteral("shutdown"), {QStringLiteral("-h"), QStringLiteral("now")});
}

namespace {
SystemPower* installed = nullptr;
} // namespace

SystemPower& systemPower() {
    static SystemPowerLinux system;
    return installed ? *installed : system;
}

void setSystemPower(SystemPower* p) {
    installed = p;
}

} // namespace platform
