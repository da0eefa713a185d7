#pragma once
// A small SMTP server on 127.0.0.1 for the tests: it answers from a script, records every byte it
// receives per connection and reassembles the messages sent after DATA.
#include "loopback_server.h"
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <memory>

class SmtpTestServer : public QObject {
public:
    struct Session {
        QByteArray received;
        QList<QByteArray> commands; // lines outside the message text, without CR LF
        QList<QByteArray> messages; // message texts as received, up to the line holding "."
    };

    // The reply to the greeting and to each command, by its first word; "" means no answer at all.
    QByteArray greeting = "220 test server ready\r\n";
    QMap<QByteArray, QByteArray> replies = {{"HELO", "250 hello\r\n"},
                                            {"MAIL", "250 sender ok\r\n"},
                                            {"RCPT", "250 recipient ok\r\n"},
                                            {"DATA", "354 end with <CRLF>.<CRLF>\r\n"},
                                            {"QUIT", "221 bye\r\n"}};
    QByteArray messageReply = "250 message accepted\r\n";
    // A reply to a command line that equals the key exactly (for one refused recipient).
    QMap<QByteArray, QByteArray> lineReplies;
    // A greeting sent in pieces, one every 20 ms of the event loop, in place of `greeting`.
    QList<QByteArray> greetingPieces;
    bool closeAfterGreeting = false;
    // Called when a connection arrives, before the greeting.
    std::function<void()> onConnection;

    quint16 port() const { return server_.port(); }
    const QList<std::shared_ptr<Session>>& sessions() const { return sessions_; }
    QList<QByteArray> allMessages() const {
        QList<QByteArray> all;
        for (const auto& s : sessions_)
            all += s->messages;
        return all;
    }

private:
    struct Connection {
        QPointer<QTcpSocket> socket;
        std::shared_ptr<Session> session;
        QByteArray buffer;
        bool inData = false;
        QByteArray message;
    };

    void accept(QTcpSocket* socket) {
        auto c = std::make_shared<Connection>();
        c->socket = socket;
        c->session = std::make_shared<Session>();
        sessions_ << c->session;
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, c] { read(*c); });
        if (onConnection) onConnection();
        if (!greeting.isEmpty() && greetingPieces.isEmpty()) socket->write(greeting);
        for (int i = 0; i < greetingPieces.size(); ++i) {
            const QByteArray piece = greetingPieces[i];
            QTimer::singleShot(20 * i, socket, [socket, piece] {
                socket->write(piece);
                socket->flush();
            });
        }
        if (closeAfterGreeting) socket->disconnectFromHost();
    }

    void read(Connection& c) {
        const QByteArray bytes = c.socket->readAll();
        c.session->received += bytes;
        c.buffer += bytes;
        qsizetype end;
        while ((end = c.buffer.indexOf("\r\n")) >= 0) {
            const QByteArray line = c.buffer.left(end);
            c.buffer.remove(0, end + 2);
            if (c.inData) {
                if (line == ".") {
                    c.inData = false;
                    c.session->messages << c.message;
                    c.message.clear();
                    reply(c, messageReply);
                } else {
                    c.message += line + "\r\n";
                }
                continue;
            }
            c.session->commands << line;
            if (lineReplies.contains(line)) {
                reply(c, lineReplies[line]);
                continue;
            }
            const QByteArray word = line.split(' ').first().toUpper();
            const QByteArray answer = replies.value(word, "500 unknown command\r\n");
            if (word == "DATA" && answer.startsWith("354")) c.inData = true;
            reply(c, answer);
        }
    }

    void reply(Connection& c, const QByteArray& answer) {
        if (!answer.isEmpty() && c.socket) c.socket->write(answer);
    }

    QList<std::shared_ptr<Session>> sessions_;
    LoopbackServer server_{[this](QTcpSocket* socket) { accept(socket); }}; // last: it ends first
};
