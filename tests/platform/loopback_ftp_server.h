#pragma once
// An FTP server on 127.0.0.1 for the tests: pyftpdlib run by /usr/bin/python3 on a port the system
// gives it, one account whose home is a temporary folder, stopped when the object goes. The server
// tells its port once it listens; the test waits for that, however slowly a loaded machine starts it.
#include "test_support.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

class LoopbackFtpServer {
public:
    LoopbackFtpServer(const QString& user = QStringLiteral("abc123"),
                      const QString& password = QStringLiteral("pw4Tests"))
        : user_(user), password_(password) {
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"), QString::fromLatin1(kScript), home_.path(), user_, password_});
        ready_ = waitUntilListening();
    }
    ~LoopbackFtpServer() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    LoopbackFtpServer(const LoopbackFtpServer&) = delete;
    LoopbackFtpServer& operator=(const LoopbackFtpServer&) = delete;

    // True once the server listens on its port.
    bool ready() const { return ready_; }
    quint16 port() const { return port_; }
    // The server as the settings name it: "127.0.0.1:port".
    QString server() const { return QStringLiteral("127.0.0.1:") + QString::number(port_); }
    const QString& user() const { return user_; }
    const QString& password() const { return password_; }
    // The account's home folder and a path inside it.
    QString home() const { return home_.path(); }
    QString path(const QString& relative) const { return home_.path() + "/" + relative; }
    bool makeFolder(const QString& relative) const { return QDir(home_.path()).mkpath(relative); }
    QStringList files(const QString& folder) const {
        return QDir(path(folder)).entryList(QDir::Files, QDir::Name);
    }
    QByteArray content(const QString& relative) const {
        QFile f(path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    // Listens before it tells its port: a connection made once the port is known is taken. It ends
    // with the test program too (its input closes), so a crashed test leaves no server behind.
    static constexpr const char* kScript = R"(import os, sys, threading
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
home, user, password = sys.argv[1:4]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, home, perm="elradfmw")
FTPHandler.authorizer = authorizer
FTPHandler.auth_failed_timeout = 0
def end_with_parent():
    sys.stdin.buffer.read()
    os._exit(0)
threading.Thread(target=end_with_parent, daemon=True).start()
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
)";

    // Only a server that cannot start at all (no pyftpdlib, no Python) takes this long: it ends
    // first, and the wait with it.
    static constexpr int kStartBoundMs = 300000;

    // Waits for the line with the port; false when the server ended or said nothing in time.
    bool waitUntilListening() {
        if (!process_.waitForStarted(kStartBoundMs)) return false;
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(kStartBoundMs)) return false;
        bool isNumber = false;
        const uint port = process_.readLine().trimmed().toUInt(&isNumber);
        if (!isNumber || port == 0 || port > 65535) return false;
        port_ = static_cast<quint16>(port);
        return true;
    }

    QString user_;
    QString password_;
    QTemporaryDir home_;
    quint16 port_ = 0;
    QProcess process_;
    bool ready_ = false;
};
