/*
 * Gives each connection its own QTcpSocket and turns its signals into the callbacks. Every handler
 * compares its socket with socket_, so a socket that release() has let go of reports nothing more.
 * release() leaves a socket to finish sending and delete itself. waitForEvents runs a nested event
 * loop that every connect, data, failure or disconnect of any client quits through the shared
 * gWaitLoop.
 */
#include "platform/tcp_client.h"
#include "platform/pumping.h"
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace {
// The wait in progress, woken by connection events so that the waiting code sees them at once.
QEventLoop* gWaitLoop = nullptr;
// How long a released socket may take to deliver its last bytes before it is dropped.
constexpr int kLingerMilliseconds = 5000;
} // namespace

TcpClient::TcpClient(QObject* parent) : QObject(parent) {}

TcpClient::~TcpClient() {
    release();
}

void TcpClient::connectToHost(const QString& host, quint16 port) {
    // The old socket is let go first, so its late signals fail the socket_ checks.
    release();
    auto* socket = new QTcpSocket(this);
    socket_ = socket;
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        if (socket != socket_) return;
        if (onConnected) onConnected();
        wakeWaiter();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        if (socket == socket_) readyRead();
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
        if (socket == socket_) socketError();
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        if (socket == socket_) disconnected();
    });
    socket->connectToHost(host, port);
}

bool TcpClient::send(const QByteArray& bytes) {
    if (!isConnected()) return false;
    // A short or failed write counts as failure; write only queues the bytes, so true does not
    // mean they arrived.
    return socket_->write(bytes) == bytes.size();
}

void TcpClient::close() {
    release();
}

bool TcpClient::isConnected() const {
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

QString TcpClient::localAddress() const {
    if (!isConnected()) return {};
    QHostAddress address = socket_->localAddress();
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    // An IPv4-mapped IPv6 address, as a dual-stack socket reports, becomes the dotted form.
    if (isV4) address = QHostAddress(v4);
    return address.toString();
}

void TcpClient::readyRead() {
    const QByteArray bytes = socket_->readAll();
    if (!bytes.isEmpty() && onData) onData(bytes);
    wakeWaiter();
}

void TcpClient::socketError() {
    QTcpSocket* socket = socket_;
    // A peer's close is reported as onClosedByPeer, not as a failure.
    if (socket->error() == QAbstractSocket::RemoteHostClosedError) {
        disconnected();
        return;
    }
    // Whatever arrived before the failure is reported first.
    if (socket->bytesAvailable() > 0) readyRead();
    // onData may have closed or reconnected, replacing socket_; then this error belongs to a
    // released socket and nothing more is reported.
    if (socket != socket_) return;
    // Read before release(), which cuts this client off from the socket's signals.
    const QString why = socket->errorString();
    release();
    if (onFailed) onFailed(why);
    wakeWaiter();
}

void TcpClient::disconnected() {
    QTcpSocket* socket = socket_;
    if (socket->bytesAvailable() > 0) readyRead();
    if (socket != socket_) return;
    release();
    if (onClosedByPeer) onClosedByPeer();
    wakeWaiter();
}

void TcpClient::release() {
    QTcpSocket* socket = socket_;
    socket_ = nullptr;
    if (!socket) return;
    // From here no callback of this client hears from the socket.
    socket->disconnect(this);
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    // Disconnect or the 5000 ms timer, whichever comes first, deletes it; the timer belongs to the
    // socket and goes with it.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kLingerMilliseconds, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->disconnectFromHost();
}

void TcpClient::wakeWaiter() {
    if (gWaitLoop) gWaitLoop->quit();
}

void TcpClient::waitForEvents(int milliseconds) {
    QEventLoop loop;
    // Waits may nest: the outer loop is restored afterwards, and wakeWaiter quits only the
    // innermost.
    QEventLoop* outer = gWaitLoop;
    gWaitLoop = &loop;
    // A negative wait becomes zero, so the loop quits at its first turn.
    QTimer::singleShot(std::max(milliseconds, 0), &loop, &QEventLoop::quit);
    {
        // The wait lets events through inside the work that waits, as a pump does.
        const platform::LettingEventsThrough waiting;
        loop.exec();
    }
    gWaitLoop = outer;
}
