// A mass mailing from the mailer window (shown, offscreen) to an SMTP server on 127.0.0.1 that
// answers every command at once: the whole run over n selected addresses. The counter
// longest_pause_ms is the longest time the window's event loop went without a turn during the run
// (a timer asks for one every 10 ms), that is how long the window could not answer.
#include "bench_support.h"
#include "utilities/mail/frm_pelmora_mailer.h"
#include "utilities/mail/mail_windows.h"
#include "utilities/mail/mailer.h"
#include "utilities/mail/smtp_exchange.h"
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// Answers the greeting and every command at once; counts the messages it accepted.
class QuickSmtpServer : public QObject {
public:
    QuickSmtpServer() {
        if (!server_.listen(QHostAddress::LocalHost, 0)) std::abort();
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                auto state = std::make_shared<Session>();
                connect(socket, &QTcpSocket::readyRead, socket,
                        [this, socket, state] { read(socket, *state); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                socket->write("220 ready\r\n");
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    int accepted = 0;

private:
    struct Session {
        QByteArray buffer;
        bool inData = false;
    };
    void read(QTcpSocket* socket, Session& s) {
        s.buffer += socket->readAll();
        qsizetype end;
        while ((end = s.buffer.indexOf("\r\n")) >= 0) {
            const QByteArray line = s.buffer.left(end);
            s.buffer.remove(0, end + 2);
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
            } else {
                socket->write("250 ok\r\n");
            }
        }
    }
    QTcpServer server_;
};

void BM_MassMailingFromTheWindow(benchmark::State& state) {
    const int recipients = static_cast<int>(state.range(0));
    QuickSmtpServer server;
    smtpExchange().port = server.port();
    mail::showMailer();
    frmPelmoraMailer& w = Forms::get<frmPelmoraMailer>();
    Mailer& m = mailer();
    m.lstEmailList.clear();
    for (int i = 0; i < recipients; ++i)
        m.lstEmailList.add(QStringLiteral("reader%1@example.com").arg(i));
    m.lstEmailList.selectAll(true);
    m.listsChanged();
    w.txtEmailHostSMTPName->setText("127.0.0.1");
    w.txtEmailFrom->setText("desk@example.com");
    w.txtEmailSubject->setText("Weekly letter");
    w.txtEmailMessageBody->setPlainText("The market this week.\r\nRegards");
    if (m.UseEmailListOnOff != 1) w.chkUseEmailList->click();

    double longestPauseMs = 0;
    for (auto _ : state) {
        server.accepted = 0;
        QElapsedTimer sinceTurn;
        sinceTurn.start();
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestPauseMs = std::max(longestPauseMs, static_cast<double>(sinceTurn.nsecsElapsed()) / 1e6);
            sinceTurn.restart();
        });
        ticks.start(10);
        // The number of recipients is confirmed.
        dynamic_cast<ScriptedDialogs&>(dialogs()).answer(MsgAnswer::Yes);
        w.cmdSendMail->click();
        ticks.stop();
        if (server.accepted != recipients) std::abort();
    }
    state.counters["longest_pause_ms"] = longestPauseMs;
    state.SetItemsProcessed(state.iterations() * recipients);
    smtpExchange().port = 25;
}
BENCHMARK(BM_MassMailingFromTheWindow)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return bench::runWindowBenchmarks(argc, argv);
}
