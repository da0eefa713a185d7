#pragma once
// The dial-up connection of the machine, as the after-download automation ends it. The system
// owns its connections; this layer asks it to end one connection by name and never ends a
// connection it was not given.
#include <QString>

namespace platform {

struct HangUpResult {
    bool ended = false; // a connection was ended
    QString message;    // what happened, in words for the status line
};

class DialUp {
public:
    virtual ~DialUp() = default;
    // Ends the dial-up connection `connectionName`; an empty name ends nothing.
    virtual HangUpResult hangUp(const QString& connectionName) = 0;
};

// On this system the network manager of the desktop keeps the connections: the hang-up ends
// nothing and says so, so a download run never drops a link the user did not name to it.
class SystemDialUp final : public DialUp {
public:
    HangUpResult hangUp(const QString& connectionName) override;
};

// The dial-up in use: the system's unless a test installed another.
DialUp& dialUp();
// Installs `d` (not owned) until it is replaced; nullptr restores the system's.
void setDialUp(DialUp* d);

} // namespace platform
