#pragma once
// The monitor box's socket details: what the launcher's socket reports about the local machine and
// the remote end. The launcher never connects its socket, so in practice only the local host name
// and address are there.
#include <QString>

struct SocketDetails {
    QString localHostName;
    QString localIP;
    QString localPort = QStringLiteral("0");
    QString remoteHostIP;
    QString remoteHost;
    QString remotePort = QStringLiteral("0");
    QString bytesReceived = QStringLiteral("0");
    QString protocol = QStringLiteral("0");
};

// The details of the launcher's unconnected socket; none when the local host cannot be read.
bool readLocalSocketDetails(SocketDetails& details);

// The monitor text: one line per present value (a text that is not empty, a number that is not
// "0"), each followed by a line break.
QString socketInfoText(const SocketDetails& details);

inline const QString kSocketInfoFailure =
    QStringLiteral("Could Not Get Socket Data (Example: Local IP Address etc.)");
