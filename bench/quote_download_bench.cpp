// The quote table rewriters over a table of 25,000 days, and one symbol's transfer from a quote
// server on loopback (a small blocking server in a thread of its own).
#include "bench_support.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "launcher/launcher_host.h"
#include "launcher/launcher_settings.h"
#include "launcher/quote_request.h"
#include "launcher/quote_rewriters.h"
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
// This is the row count of both the comma table and the transferred table; the rewriter check
// expects exactly this many lines, with the header not counted.
constexpr int kDays = 25000;

// Days run 1 to 28, the month advances every 28 rows, and the two-digit year counts down from 99
// every 336 rows. For example, i=0 gives 1-Jan-99, i=28 gives 1-Feb-99 and i=336 gives 1-Jan-98;
// row 24999 reaches year 25.
QString commaTable(int days) {
    QString table = QStringLiteral("Date,Open,High,Low,Close,Volume,Adj Close\n");
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < days; ++i) {
        const int day = 1 + i % 28, month = i / 28 % 12, year = 99 - i / (28 * 12) % 100;
        // %7 appears twice, so Adj Close repeats Close (21.5). Open steps 20 to 21.5 by 0.25, High
        // steps 22 to 24 by 0.5, and Volume is 100000+i.
        table += QStringLiteral("%1-%2-%3,%4,%5,%6,%7,%8,%7\n")
                     .arg(day)
                     .arg(QLatin1String(months[month]))
                     .arg(year, 2, 10, QLatin1Char('0'))
                     .arg(20 + i % 7 * 0.25)
                     .arg(22 + i % 5 * 0.5)
                     .arg(19.75)
                     .arg(21.5)
                     .arg(100000 + i);
    }
    return table;
}

// Rows alternate between the r1style and r2style classes, each with a date cell and five
// right-aligned cells whose volume has thousands separators. The table is closed by one row of a
// different form.
QString quotePage(int rows) {
    QString page = QStringLiteral("<html><table>");
    for (int i = 0; i < rows; ++i) {
        page += i % 2 == 0 ? QStringLiteral(R"(<tr class="r1style"><td class="tdt" align="center">)")
                           : QStringLiteral(R"(<tr class="r2style"><td class="tdt" align="center">)");
        // The date is written as mm/dd/yy: i=0 gives 01/01/00 and i=28 gives 02/01/00.
        page += QStringLiteral("%1/%2/%3</td>")
                    .arg(1 + i / 28 % 12, 2, 10, QLatin1Char('0'))
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                    .arg(i / (28 * 12) % 100, 2, 10, QLatin1Char('0'));
        for (const char* cell : {"27.58", "27.77", "27.33", "27.45", "1,234,500"})
            page += QStringLiteral(R"(<td class="tdt" align="right">)") + QLatin1String(cell) + "</td>";
        page += QStringLiteral("</tr>");
    }
    return page + QStringLiteral("<tr bgcolor=\"#ffffff\"><td>end</td></tr></table></html>");
}

void BM_CommaTableRewriter(benchmark::State& state) {
    // Because it is static, the table is built once, on the first run, outside the timed loop.
    static const QByteArray table = commaTable(kDays).toLatin1();
    for (auto _ : state) {
        const QuoteTableResult r = rewriteCommaTable(QuoteServer::ServerI, table, "XYZ", 2026);
        if (r.refused || r.lines.size() != kDays) state.SkipWithError("table refused");
        benchmark::DoNotOptimize(r.lines.constData());
    }
}
BENCHMARK(BM_CommaTableRewriter)->Unit(benchmark::kMillisecond);

void BM_QuotePageRewriter(benchmark::State& state) {
    static const QByteArray page = quotePage(22500).toLatin1();
    for (auto _ : state) {
        const QuoteTableResult r = rewriteQuotePage(page, "XYZ", 2026);
        if (r.refused || r.lines.size() != 22500) state.SkipWithError("page refused");
        benchmark::DoNotOptimize(r.lines.constData());
    }
}
BENCHMARK(BM_QuotePageRewriter)->Unit(benchmark::kMillisecond);

// Answers every connection on 127.0.0.1 with the same table.
class BlockingQuoteServer {
public:
    // The address is zeroed, so the port is 0 and the system picks a free port; getsockname then
    // reads that port back. The reply, with Content-Length and Connection: close, is built once,
    // and the thread is started last so serve() sees port_ and reply_ already set.
    explicit BlockingQuoteServer(QByteArray body) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        reply_ = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\n\r\n" + body;
        thread_ = std::thread([this] { serve(); });
    }
    // shutdown wakes the thread blocked in accept, so that it can see stop_ and leave its loop
    // before join.
    ~BlockingQuoteServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    int port() const { return port_; }

private:
    // A failed accept simply loops back to check stop_. The request is read only up to the end of
    // its headers (or until the peer closes) and is otherwise ignored. The reply is sent in as
    // many pieces as send needs, and MSG_NOSIGNAL stops a closed peer from raising SIGPIPE.
    void serve() {
        while (!stop_) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            QByteArray request;
            char buffer[4096];
            while (!request.contains("\r\n\r\n")) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, n);
            }
            qsizetype sent = 0;
            while (sent < reply_.size()) {
                const ssize_t n =
                    ::send(client, reply_.constData() + sent, reply_.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += n;
            }
            ::close(client);
        }
    }
    int listener_ = -1;
    int port_ = 0;
    QByteArray reply_;
    // This is atomic because the destructor writes it on one thread while serve() reads it on
    // another.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void BM_OneSymbolTransfer(benchmark::State& state) {
    // The static server is constructed on the first run, so building the table and starting the
    // server stay out of the timing.
    static BlockingQuoteServer server(commaTable(static_cast<int>(state.range(0))).toLatin1());
    const QString address = QStringLiteral("http://127.0.0.1:%1/table.csv?s=xyz").arg(server.port());
    CentralCalculation cc;
    LauncherServices services(cc);
    SilentLauncherHost host;
    LauncherContext ctx{cc, services, host};
    LauncherSettings settings;
    settings.ShowOriginal = 0;
    QuoteTransfer transfer;
    for (auto _ : state) {
        const QuoteResponse r = transfer.DownloadWithRetries(address, "XYZ", settings, ctx);
        if (!r.ok) state.SkipWithError("no answer");
        benchmark::DoNotOptimize(r.text.constData());
    }
}
// Arg(kDays) becomes state.range(0), the server table's row count.
BENCHMARK(BM_OneSymbolTransfer)->Arg(kDays)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    return bench::runWindowBenchmarks(argc, argv);
}
