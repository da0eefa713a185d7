#pragma once
// An FTP server on 127.0.0.1 for the tests: pyftpdlib run by /usr/bin/python3 on a free port, one
// account whose home is a temporary folder, stopped when the object goes.
#include "test_support.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

class LoopbackFtpServer {
public:
    LoopbackFtpServer(const QString& user = QStringLiteral("abc123"),
                      const QString& password = QStringLiteral("pw4Tests"))
        : user_(user), password_(password) {
        port_ = unusedLoopbackPort();
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"), QString::fromLatin1(kScript), QString::number(port_),
                        home_.path(), user_, password_});
        ready_ = process_.waitForStarted(10000) && waitUntilListening();
    }
    ~LoopbackFtpServer() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    LoopbackFtpServer(const LoopbackFtpServer&) = delete;
    LoopbackFtpServer& operator=(const LoopbackFtpServer&) = delete;

    // True once the server answers on its port.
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
    static constexpr const char* kScript = R"(import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
port, home, user, password = sys.argv[1:5]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, home, perm="elradfmw")
FTPHandler.authorizer = authorizer
FTPHandler.auth_failed_timeout = 0
FTPServer(("127.0.0.1", int(port)), FTPHandler).serve_forever()
)";

    // Polls the port until the server accepts a connection; at most ten seconds, and never past
    // the end of the process.
    bool waitUntilListening() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port_);
            if (probe.waitForConnected(500)) return true;
            // Waiting on the process paces the loop and notices a server that ended at start.
            if (process_.waitForFinished(50) || process_.state() == QProcess::NotRunning) return false;
        }
        return false;
    }

    QString user_;
    QString password_;
    QTemporaryDir home_;
    quint16 port_ = 0;
    QProcess process_;
    bool ready_ = false;
};
