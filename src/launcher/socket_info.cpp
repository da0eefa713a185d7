/*
 * Gathers the launcher's socket details and formats them for the monitor. Reading resets the
 * details and takes the host name and the first non-loopback IPv4 address. Formatting skips absent
 * values, and the number fields start as "0", so they count as absent unless something sets them.
 */
#include "launcher/socket_info.h"
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

bool readLocalSocketDetails(SocketDetails& details) {
    details = SocketDetails{};
    details.localHostName = QHostInfo::localHostName();
    // Without a host name the details stay at their defaults and false is returned. A machine with
    // no matching address still succeeds, with localIP left empty.
    if (details.localHostName.isEmpty()) return false;
    // The address the machine is reached by: its first IPv4 address that is not the loopback.
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
            details.localIP = address.toString();
            break;
        }
    }
    return true;
}

QString socketInfoText(const SocketDetails& d) {
    // This table sets the display order. Each value is a reference into d, so it lives only as
    // long as d does.
    const struct {
        const char* caption;
        const QString& value;
        bool number;
    } lines[] = {
        {"Local Host Name : ", d.localHostName, false}, {"Local IP Address : ", d.localIP, false},
        {"Local Port : ", d.localPort, true},           {"Remote Host IP Address : ", d.remoteHostIP, false},
        {"Remote Host : ", d.remoteHost, false},        {"Remote Port : ", d.remotePort, true},
        {"Bytes Received : ", d.bytesReceived, true},   {"Protocol : ", d.protocol, true},
    };
    QString text;
    for (const auto& line : lines) {
        // For example, a localPort of "0" is skipped, while "8080" gives "Local Port : 8080"
        // followed by a line break.
        const bool present =
            line.number ? line.value != QLatin1String("0") && !line.value.isEmpty() : !line.value.isEmpty();
        if (present) text += QString::fromLatin1(line.caption) + line.value + QLatin1Char('\n');
    }
    return text;
}
