// An SMTP server for the mailing benchmark, run as a program of its own as a user's mail server is:
// it listens on 127.0.0.1 (a free port, written as the first line of its output), answers the
// greeting and every command at once, and accepts every message. A line on its input asks for the
// number of messages accepted so far, written as one line; the end of its input ends it.
#include <QByteArray>
#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

struct Session {
    QByteArray buffer;
    bool inData = false;
};

void answer(QTcpSocket* socket, Session& s, long long& accepted) {
    s.buffer += socket->readAll();
    qsizetype start = 0;
    qsizetype end;
    while ((end = s.buffer.indexOf("\r\n", start)) >= 0) {
        const QByteArrayView line(s.buffer.constData() + start, end - start);
        start = end + 2;
        if (s.inData) {
            if (line == ".") {
                s.inData = false;
                ++accepted;
                socket->write("250 accepted\r\n");
            }
            continue;
        }
        if (line.startsWith("DATA")) {
            s.inData = true;
            socket->write("354 go on\r\n");
        } else if (line.startsWith("QUIT")) {
            socket->write("221 bye\r\n");
            socket->disconnectFromHost();
        } else {
            socket->write("250 ok\r\n");
        }
    }
    s.buffer.remove(0, start);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) return 1;
    long long accepted = 0;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, &accepted] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            auto session = std::make_shared<Session>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [socket, session, &accepted] { answer(socket, *session, accepted); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            socket->write("220 ready\r\n");
        }
    });

    std::printf("%u\n", static_cast<unsigned>(server.serverPort()));
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&accepted] {
        char bytes[256];
        const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got <= 0) {
            QCoreApplication::quit();
            return;
        }
        for (ssize_t i = 0; i < got; ++i)
            if (bytes[i] == '\n') std::printf("%lld\n", accepted);
        std::fflush(stdout);
    });
    return QCoreApplication::exec();
}
