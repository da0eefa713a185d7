#pragma once
// A TCP server on 127.0.0.1, on a free port, for the tests' stand-ins of the servers the suite talks
// to. Every connection it accepts goes to the test's handler; without one, connections are taken
// and never answered. It runs in the test's thread, or in a thread of its own where the code under
// test waits without running the event loop.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class QObject;
class QTcpServer;
class QTcpSocket;
class QThread;

class LoopbackServer {
public:
    // Gets each new connection, in the server's thread. The socket is the server's: it goes with the
    // server at the latest.
    using ConnectionHandler = std::function<void(QTcpSocket* socket)>;
    enum class Runs { InTestThread, InOwnThread };

    explicit LoopbackServer(ConnectionHandler onConnection = {}, Runs runs = Runs::InTestThread);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool listening() const { return port_ != 0; }
    quint16 port() const { return port_; }
    // The server as the settings name one: "127.0.0.1:port".
    QString hostAndPort() const;

private:
    void listen(QObject* parent);

    ConnectionHandler onConnection_;
    std::unique_ptr<QThread> thread_;
    QObject* context_ = nullptr;
    QTcpServer* server_ = nullptr;
    quint16 port_ = 0;
};

// Keeps what arrives on `socket` in a buffer of its own and hands that buffer to `arrived` after each
// arrival; what `arrived` leaves in it waits for the next. The socket is deleted once its peer has
// closed.
void bufferArrivals(QTcpSocket* socket, std::function<void(QByteArray& pending)> arrived);
