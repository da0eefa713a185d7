/*
 * Serves loopback connections for tests, listening either in the calling thread or in a thread of
 * its own. In the latter case the constructor moves a context object into the new thread and has
 * it listen there, waiting until it has. The destructor deletes the server in that thread before
 * stopping it.
 */
#include "loopback_server.h"
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <memory>

LoopbackServer::LoopbackServer(ConnectionHandler onConnection, Runs runs)
    : onConnection_(std::move(onConnection)) {
    if (runs == Runs::InTestThread) {
        listen(nullptr);
        return;
    }
    thread_ = std::make_unique<QThread>();
    // The server is made as this object's child, so its events are handled in the server's thread.
    context_ = new QObject;
    context_->moveToThread(thread_.get());
    thread_->start();
    // The call blocks, so port_ is already set when the constructor returns.
    QMetaObject::invokeMethod(
        context_, [this] { listen(context_); }, Qt::BlockingQueuedConnection);
}

LoopbackServer::~LoopbackServer() {
    if (!thread_) {
        delete server_;
        return;
    }
    // The server and its sockets live in the server's thread and end there.
    QMetaObject::invokeMethod(
        context_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
    // The thread quits only after the blocking delete, which needs its event loop still running.
    thread_->quit();
    thread_->wait();
    delete context_;
}

QString LoopbackServer::hostAndPort() const {
    return QStringLiteral("127.0.0.1:") + QString::number(port_);
}

void LoopbackServer::listen(QObject* parent) {
    server_ = new QTcpServer(parent);
    // Port 0 lets the system pick a free port; on failure port_ stays 0.
    if (!server_->listen(QHostAddress::LocalHost, 0)) return;
    port_ = server_->serverPort();
    QObject::connect(server_, &QTcpServer::newConnection, server_, [this] {
        while (QTcpSocket* socket = server_->nextPendingConnection())
            if (onConnection_) onConnection_(socket);
    });
}

void bufferArrivals(QTcpSocket* socket, std::function<void(QByteArray& pending)> arrived) {
    // The buffer is shared so that it lasts as long as the readyRead connection does.
    auto pending = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, pending, arrived = std::move(arrived)] {
        pending->append(socket->readAll());
        arrived(*pending);
    });
}
