/*
 * Tests TcpClient against a loopback server. The client reports through callback members, which
 * are set before connecting. Each test pumps events with the client's own wait until the expected
 * callback or peer state appears. It covers an exchange ending in a close by the peer, a local
 * close that still delivers pending bytes without reporting, a refused connection, and the wait's
 * timeout.
 */
#include "platform/tcp_client.h"
#include "test_support.h"
#include <QElapsedTimer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// Runs the event loop until `done` holds; the bound is reached only when it never does, however
// loaded the machine.
template <class F> bool waitUntil(F done) {
    QElapsedTimer t;
    t.start();
    // The loop ends as soon as done() holds; done() is tested once more afterwards, so a condition
    // met on the last turn still counts.
    while (!done() && t.elapsed() < 120000)
        TcpClient::waitForEvents(20);
    return done();
}

TEST(TcpClient, ExchangesBytesAndReportsThePeersClose) {
    QTcpSocket* peer = nullptr;
    LoopbackServer server([&](QTcpSocket* socket) { peer = socket; });
    ASSERT_TRUE(server.listening());

    TcpClient client;
    bool connected = false;
    bool closed = false;
    QByteArray received;
    client.onConnected = [&] { connected = true; };
    client.onData = [&](const QByteArray& b) { received += b; };
    client.onClosedByPeer = [&] { closed = true; };
    // This connection is expected to work, so any failure report fails the test.
    client.onFailed = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
    // Before connectToHost there is no connection, so send refuses.
    EXPECT_FALSE(client.send("too early"));
    client.connectToHost("127.0.0.1", server.port());
    ASSERT_TRUE(waitUntil([&] { return connected && peer; }));
    EXPECT_EQ(client.localAddress(), "127.0.0.1");

    ASSERT_TRUE(client.send("hello\r\n"));
    QByteArray atPeer;
    // peer exists only once the server's callback has run, so reading at the peer is hooked up
    // after the wait above.
    QObject::connect(peer, &QTcpSocket::readyRead, [&] { atPeer += peer->readAll(); });
    ASSERT_TRUE(waitUntil([&] { return atPeer == "hello\r\n"; }));

    peer->write("last words");
    peer->disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    EXPECT_EQ(received, "last words");
    EXPECT_TRUE(client.isClosed());
    // Once the peer has closed, the client counts as closed and refuses to send.
    EXPECT_FALSE(client.send("after"));
}

TEST(TcpClient, ClosingDeliversWhatWasSentAndReportsNothing) {
    QTcpSocket* peer = nullptr;
    QByteArray atPeer;
    bool peerGone = false;
    LoopbackServer server([&](QTcpSocket* socket) {
        peer = socket;
        QObject::connect(peer, &QTcpSocket::readyRead, [&] { atPeer += peer->readAll(); });
        QObject::connect(peer, &QTcpSocket::disconnected, [&] { peerGone = true; });
    });
    ASSERT_TRUE(server.listening());
    TcpClient client;
    bool connected = false;
    int reports = 0;
    client.onConnected = [&] { connected = true; };
    client.onClosedByPeer = [&] { ++reports; };
    client.onFailed = [&](const QString&) { ++reports; };
    client.connectToHost("127.0.0.1", server.port());
    ASSERT_TRUE(waitUntil([&] { return connected; }));
    ASSERT_TRUE(client.send("QUIT\r\n"));
    client.close();
    EXPECT_TRUE(client.isClosed());
    ASSERT_TRUE(waitUntil([&] { return peerGone; }));
    // Bytes that came in with the disconnect may not yet have passed through the readyRead
    // handler, so they are drained here.
    if (peer->bytesAvailable() > 0) atPeer += peer->readAll();
    EXPECT_EQ(atPeer, "QUIT\r\n");
    // A close asked for by the client itself triggers neither onClosedByPeer nor onFailed.
    EXPECT_EQ(reports, 0);
}

TEST(TcpClient, ARefusedConnectionIsReported) {
    const quint16 port = unusedLoopbackPort();
    ASSERT_NE(port, 0);

    TcpClient client;
    QString failure;
    client.onFailed = [&](const QString& why) { failure = why; };
    client.onConnected = [] { ADD_FAILURE() << "connected to a closed port"; };
    client.connectToHost("127.0.0.1", port);
    ASSERT_TRUE(waitUntil([&] { return !failure.isEmpty(); }));
    EXPECT_TRUE(client.isClosed());
}

TEST(TcpClient, TheWaitEndsWhenItsTimeIsUp) {
    QElapsedTimer t;
    t.start();
    TcpClient::waitForEvents(30);
    // Only a lower bound is checked, with 5 ms of slack below the 30 asked for.
    EXPECT_GE(t.elapsed(), 25);
}

} // namespace
