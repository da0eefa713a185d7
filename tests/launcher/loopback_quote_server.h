#pragma once
// A small HTTP server on 127.0.0.1 (a free port) that stands in for the quote servers in tests. It
// runs in a thread of its own, so it answers whatever the test's own thread is doing; each request
// is answered by the test's handler: a status and a body, after a delay, or never.
#include "loopback_server.h"
#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>
#include <atomic>
#include <functional>

struct QuoteAnswer {
    int status = 200;
    QByteArray body;
    int delayMs = 0;    // the answer starts this long after the request
    bool never = false; // the request is read and never answered
    QByteArray headers; // further header lines, each ending in CR LF
};

class LoopbackQuoteServer {
public:
    // The handler gets the request target (path and query, as sent) and the request's number from 1.
    using Handler = std::function<QuoteAnswer(const QByteArray& target, int number)>;

    explicit LoopbackQuoteServer(Handler handler)
        : handler_(std::move(handler)),
          server_([this](QTcpSocket* socket) { serve(socket); }, LoopbackServer::Runs::InOwnThread) {}
    LoopbackQuoteServer(const LoopbackQuoteServer&) = delete;
    LoopbackQuoteServer& operator=(const LoopbackQuoteServer&) = delete;

    quint16 port() const { return server_.port(); }
    // http://127.0.0.1:port followed by `path`.
    QString address(const QString& path) const {
        return QStringLiteral("http://") + server_.hostAndPort() + path;
    }
    int requests() const { return requests_.load(); }
    QList<QByteArray> targets() const {
        QMutexLocker lock(&mutex_);
        return targets_;
    }

private:
    void serve(QTcpSocket* socket) {
        bufferArrivals(socket, [this, socket](QByteArray& buffer) {
            const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
            if (headerEnd < 0 || buffer.isEmpty()) return;
            const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
            buffer.clear();
            const QByteArray target = requestLine.size() >= 2 ? requestLine[1] : QByteArray();
            const int number = ++requests_;
            {
                QMutexLocker lock(&mutex_);
                targets_ << target;
            }
            const QuoteAnswer answer = handler_(target, number);
            if (answer.never) return;
            QTimer::singleShot(answer.delayMs, socket, [socket, answer] {
                QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\n";
                reply += "Content-Type: text/plain\r\nConnection: close\r\n" + answer.headers;
                reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n";
                reply += answer.body;
                socket->write(reply);
                socket->disconnectFromHost();
            });
        });
    }

    Handler handler_;
    std::atomic<int> requests_{0};
    mutable QMutex mutex_;
    QList<QByteArray> targets_;
    LoopbackServer server_; // last: it ends first, before what its connections use
};
