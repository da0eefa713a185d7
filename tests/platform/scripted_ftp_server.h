#pragma once
// The control connection of an FTP server on 127.0.0.1, in a thread of its own, answering from a
// script and recording every command line it receives: enough to see what a client sends before
// and instead of a login. AUTH (the request for TLS) is refused, or agreed to when `offerTls` is
// set - the connection then ends, since no TLS is spoken here.
#include "loopback_server.h"
#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QTcpSocket>
#include <atomic>

class ScriptedFtpServer {
public:
    ScriptedFtpServer()
        : server_([this](QTcpSocket* socket) { serve(socket); }, LoopbackServer::Runs::InOwnThread) {}
    ScriptedFtpServer(const ScriptedFtpServer&) = delete;
    ScriptedFtpServer& operator=(const ScriptedFtpServer&) = delete;

    // The server as the settings name it: "127.0.0.1:port".
    QString server() const { return server_.hostAndPort(); }
    std::atomic<bool> offerTls{false};
    // Every command line received, over all connections, without its line end.
    QList<QByteArray> commands() const {
        QMutexLocker lock(&mutex_);
        return commands_;
    }
    // The commands that begin with `word` (such as "USER" or "PASS").
    int count(const QByteArray& word) const {
        int n = 0;
        for (const QByteArray& c : commands())
            if (c.startsWith(word)) ++n;
        return n;
    }

private:
    void serve(QTcpSocket* socket) {
        bufferArrivals(socket, [this, socket](QByteArray& buffer) {
            qsizetype end;
            while ((end = buffer.indexOf("\r\n")) >= 0) {
                const QByteArray line = buffer.left(end);
                buffer.remove(0, end + 2);
                {
                    QMutexLocker lock(&mutex_);
                    commands_ << line;
                }
                answer(socket, line);
            }
        });
        socket->write("220 scripted server ready\r\n");
    }
    void answer(QTcpSocket* socket, const QByteArray& line) {
        if (line.startsWith("AUTH")) {
            if (!offerTls) {
                socket->write("502 TLS is not available\r\n");
                return;
            }
            socket->write("234 go ahead\r\n");
            socket->disconnectFromHost();
        } else if (line.startsWith("USER")) {
            socket->write("331 password please\r\n");
        } else if (line.startsWith("PASS")) {
            socket->write("230 logged in\r\n");
        } else {
            socket->write("502 not here\r\n");
        }
    }

    mutable QMutex mutex_;
    QList<QByteArray> commands_;
    LoopbackServer server_; // last: it ends first, before what its connections use
};
