#pragma once
// A TCP connection driven by events on the user-interface thread. Each connection gets its own
// socket: a closed connection reports nothing more, and what was sent before close() is still
// delivered to the peer.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QTcpSocket;

class TcpClient : public QObject {
    Q_OBJECT
public:
    explicit TcpClient(QObject* parent = nullptr);
    ~TcpClient() override;

    // Starts connecting (the host is looked up first when it is a name); an earlier connection
    // is closed. The outcome arrives through onConnected or onFailed.
    void connectToHost(const QString& host, quint16 port);
    // Hands the bytes to the connection; false when it is not connected.
    bool send(const QByteArray& bytes);
    // Ends the connection after the bytes already sent have gone out; no callback follows.
    void close();
    // Neither connected nor connecting.
    bool isClosed() const { return socket_.isNull(); }
    bool isConnected() const;
    // The local end's address in its text form (dotted for IPv4); empty when not connected.
    QString localAddress() const;

    std::function<void()> onConnected;
    std::function<void(const QByteArray&)> onData;
    // The peer ended the connection. Data that came before is reported first.
    std::function<void()> onClosedByPeer;
    // The connection could not be made or broke; the text says why.
    std::function<void(const QString&)> onFailed;

    // Lets the windows and the connections work for at most `milliseconds`, sleeping in the event
    // loop meanwhile; returns early when a connection of any TcpClient reported something.
    static void waitForEvents(int milliseconds);

private:
    void readyRead();
    void socketError();
    void disconnected();
    // Detaches the socket: it finishes sending on its own and then goes away.
    void release();
    static void wakeWaiter();

    QPointer<QTcpSocket> socket_;
};
