// A mass mailing from the mailer window (shown, offscreen) to an SMTP server in a program of its
// own on 127.0.0.1 (smtp_sink_server, which answers every command at once), as a user's mail
// server is: the whole run over n selected addresses. Counters: longest_pause_ms, the longest time
// the window's event loop went without a turn during the run (a timer asks for one every 10 ms),
// that is how long the window could not answer; peak_rss_mb, the most memory the program held
// during the run; start_rss_mb, what it held when the run began.
#include "bench_support.h"
#include "utilities/mail/frm_pelmora_mailer.h"
#include "utilities/mail/mail_windows.h"
#include "utilities/mail/mailer.h"
#include "utilities/mail/smtp_exchange.h"
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "mail_mass_send_bench: %s\n", why);
    std::abort();
}

// The mail server program, started for the benchmark and ended with it.
class SinkServer {
public:
    SinkServer() {
        process_.setProgram(QStringLiteral(PELMORA_SMTP_SINK_SERVER));
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        if (!process_.waitForStarted()) fail("the mail server did not start");
        bool ok = false;
        port_ = static_cast<quint16>(readLine().toUInt(&ok));
        if (!ok || port_ == 0) fail("the mail server named no port");
    }
    ~SinkServer() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) process_.kill();
    }
    SinkServer(const SinkServer&) = delete;
    SinkServer& operator=(const SinkServer&) = delete;

    quint16 port() const { return port_; }
    // The messages the server has accepted since it started.
    long long accepted() {
        process_.write("\n");
        bool ok = false;
        const long long count = readLine().toLongLong(&ok);
        if (!ok) fail("the mail server gave no count");
        return count;
    }

private:
    QByteArray readLine() {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(10000)) fail("the mail server does not answer");
        return process_.readLine().trimmed();
    }
    QProcess process_;
    quint16 port_ = 0;
};

// A field of /proc/self/status in MiB ("VmRSS", "VmHWM").
double statusMiB(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> lines = status.readAll().split('\n');
    const QByteArray key = field + ':';
    const auto line =
        std::find_if(lines.begin(), lines.end(), [&key](const QByteArray& l) { return l.startsWith(key); });
    if (line == lines.end()) return 0;
    return line->mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
}

// The kernel forgets the peak so far: VmHWM starts again from what the program holds now.
bool resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

void BM_MassMailingFromTheWindow(benchmark::State& state) {
    const int recipients = static_cast<int>(state.range(0));
    SinkServer server;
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
    double startRss = 0;
    double peakRss = 0;
    for (auto _ : state) {
        const long long before = server.accepted();
        startRss = statusMiB("VmRSS");
        const bool peakReset = resetPeakMemory();
        QElapsedTimer sinceTurn;
        sinceTurn.start();
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestPauseMs = std::max(longestPauseMs, static_cast<double>(sinceTurn.nsecsElapsed()) / 1e6);
            sinceTurn.restart();
            // Without a resettable peak the peak is sampled.
            if (!peakReset) peakRss = std::max(peakRss, statusMiB("VmRSS"));
        });
        ticks.start(10);
        // The number of recipients is confirmed.
        dynamic_cast<ScriptedDialogs&>(dialogs()).answer(MsgAnswer::Yes);
        // The click comes from the event loop, as the user's does: the run is inside its handler.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            w.cmdSendMail->click();
            loop.quit();
        });
        loop.exec();
        ticks.stop();
        peakRss = std::max(peakRss, peakReset ? statusMiB("VmHWM") : statusMiB("VmRSS"));
        if (server.accepted() - before != recipients) fail("not every message was accepted");
    }
    state.counters["longest_pause_ms"] = longestPauseMs;
    state.counters["start_rss_mb"] = startRss;
    state.counters["peak_rss_mb"] = peakRss;
    state.SetItemsProcessed(state.iterations() * recipients);
    smtpExchange().port = 25;
    // The next size starts without this run's windows.
    Forms::destroyAll();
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
