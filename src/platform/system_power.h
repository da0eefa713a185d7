#pragma once
// Shutting the machine down after unattended work. The question before it belongs here too, as
// a countdown the user can cancel: an unattended shut-down must still leave the user a way out.
#include <QString>

namespace platform {

class SystemPower {
public:
    virtual ~SystemPower() = default;
    // Shows `text` with the seconds left, counting down; true when the countdown ran out or the
    // user chose to go on at once, false when the user cancelled.
    virtual bool confirmWithCountdown(const QString& text, int seconds) = 0;
    // Asks the system to shut down; `force` also closes programs that hold the shut-down back.
    // False when the request could not be made.
    virtual bool shutDown(bool force) = 0;
};

// systemctl poweroff (with --ignore-inhibitors when forced), falling back to shutdown -h now;
// both started as programs with argument lists, never through a shell.
class SystemPowerLinux final : public SystemPower {
public:
    bool confirmWithCountdown(const QString& text, int seconds) override;
    bool shutDown(bool force) override;
};

// The power control in use: the system's unless a test installed another.
SystemPower& systemPower();
// Installs `p` (not owned) until it is replaced; nullptr restores the system's.
void setSystemPower(SystemPower* p);

} // namespace platform
