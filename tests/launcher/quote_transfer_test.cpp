/*
 * Tests QuoteTransfer::DownloadWithRetries against a LoopbackQuoteServer, whose handler gets each
 * request's target and its running number and returns a QuoteAnswer: a status, a body, headers, a
 * delay, or no answer at all. Each test checks the QuoteResponse fields ok, text, tries and
 * failure, the server's request count and the status lines the fixture records. The fixture sets a
 * one-second time-out and one retry, so a download that keeps failing makes two requests. Later
 * tests cover redirects, the environment's proxy, the body cap of platform::InternetTransfer, and
 * the whole path from the address file through BuildDownloadUrl, WriteOriginalDownload and
 * TrimQuoteTableFile.
 */
#include "launcher/price_file.h"
#include "launcher/quote_request.h"
#include "launcher/quote_rewriters.h"
#include "launcher/quote_servers.h"
#include "launcher_logic_fixture.h"
#include "loopback_quote_server.h"
#include "platform/files.h"
#include <QCoreApplication>
#include <QDir>
#include <QUrlQuery>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
// A header and two days of quotes, newest first; the expected modified files in the last test list
// the same rows oldest first.
const QByteArray kTable = "Date,Open,High,Low,Close,Volume,Adj Close\n"
                          "2-Jan-04,27.58,27.77,27.33,27.45,44487700,27.45\n"
                          "31-Dec-03,27.1,27.5,27,27.2,1000,27.2\n";

// Only status and body are set; delay, headers and the never flag keep their defaults, so the
// server answers at once.
QuoteAnswer answer(int status, const QByteArray& body = {}) {
    QuoteAnswer a;
    a.status = status;
    a.body = body;
    return a;
}
} // namespace

// Requests against a quote server on loopback. A server that answers is never left to the time-out,
// however loaded the machine: one second of the time-out setting lasts a minute here. The tests of
// the time-out shorten it, with a server that never answers.
class QuoteTransferTest : public LauncherLogicTest {
protected:
    QuoteTransferTest() {
        s.TimeOutInSecounds = 1;
        s.NumberOfRetries = 1;
        s.ShowOriginal = 1;
        s.ShowSequenz = 0;
        // With 60000 ms per second, the one-second time-out lasts a minute; the tests of the
        // time-out and of a stop lower this again.
        transfer.secondLengthMs = kAnswerBoundMs;
    }
    static constexpr int kAnswerBoundMs = 60000;
    // The symbol goes into the address's query, so the server's targets show which download made
    // each request.
    QuoteResponse download(const LoopbackQuoteServer& server, const QString& symbol = "ABC") {
        return transfer.DownloadWithRetries(server.address("/table.csv?s=" + symbol), symbol, s, ctx);
    }
    // A reference to the fixture's settings, so a test's change to s reaches every later download
    // call in that test.
    LauncherSettings& s = launcherSettings();
    QuoteTransfer transfer;
};

TEST_F(QuoteTransferTest, FirstAnswerIsTakenAndShown) {
    LoopbackQuoteServer server([](const QByteArray&, int) { return answer(200, kTable); });
    const QuoteResponse r = download(server);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.text, QString::fromLatin1(kTable));
    EXPECT_EQ(r.tries, 1);
    EXPECT_EQ(server.requests(), 1);
    // Makes sure first() and last() below have lines to read.
    const QStringList st = statuses();
    ASSERT_GE(st.size(), 5);
    EXPECT_EQ(st.first(), "Downloading Data for : ABC TimeIn");
    EXPECT_TRUE(st.contains("Downloading Data for : ABC TimeIn and Waiting For Response"));
    EXPECT_TRUE(st.contains("Waited for so many counts:  1"));
    EXPECT_TRUE(st.contains("Downloading Data for : ABC TimeIn. Response Received"));
    EXPECT_EQ(st.last(), "Original Data For : ABC Completed. TimeOut");
    EXPECT_FALSE(
        std::any_of(st.begin(), st.end(), [](const QString& t) { return t.contains("NOT Completed"); }));
    EXPECT_EQ(launcherState().lastDownloadText, r.text);
}

TEST_F(QuoteTransferTest, EmptyAnswerIsRetried) {
    // Request 1 gets status 200 with an empty body, which counts as a failed try; request 2, the
    // one retry, gets the table.
    LoopbackQuoteServer server([](const QByteArray&, int n) { return answer(200, n == 1 ? "" : kTable); });
    const QuoteResponse r = download(server);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.tries, 2);
    EXPECT_EQ(server.requests(), 2);
    EXPECT_TRUE(statuses().contains(
        "Downloading Data for ABC NOT Completed. Error TimeOut, No Data Downloaded. This was Try Number  1"));
}

TEST_F(QuoteTransferTest, NumberOfRetriesBoundsTheRequests) {
    LoopbackQuoteServer server([](const QByteArray&, int) { return answer(200); });
    struct Case {
        int16_t retries;
        int requests;
    };
    int total = 0;
    // Requests made are retries plus one (0 gives 1, 2 gives 3), but -1 makes none and still
    // reports a failed download; total keeps adding because the server's count is never reset
    // between cases.
    for (const Case c : {Case{0, 1}, Case{2, 3}, Case{-1, 0}}) {
        s.NumberOfRetries = c.retries;
        const QuoteResponse r = download(server);
        total += c.requests;
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.text.isEmpty());
        EXPECT_EQ(r.tries, c.requests);
        EXPECT_EQ(server.requests(), total) << c.retries;
        EXPECT_TRUE(lastStatus().startsWith("Download Failed For Symbol : ABC, "))
            << lastStatus().toStdString();
    }
}

TEST_F(QuoteTransferTest, HttpErrorsAreRetriedAndReported) {
    for (const int status : {404, 500}) {
        // A fresh server per status, so its request count starts again at zero.
        LoopbackQuoteServer server([status](const QByteArray&, int) { return answer(status, kTable); });
        // Keeps only this round's status lines, so the contains and lastStatus checks cannot match
        // the previous status's lines.
        trace.clear();
        const QuoteResponse r = download(server);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.text.isEmpty()) << "the body of an error answer is no table";
        EXPECT_EQ(server.requests(), 2);
        EXPECT_EQ(r.failure, "HTTP status " + QString::number(status));
        EXPECT_TRUE(statuses().contains("Downloading Data for ABC NOT Completed. Error : HTTP status " +
                                        QString::number(status) + ". This was Try Number  2"));
        EXPECT_EQ(lastStatus(), "Download Failed For Symbol : ABC, HTTP status " + QString::number(status));
    }
    // An error answer followed by a good one.
    LoopbackQuoteServer flaky(
        [](const QByteArray&, int n) { return n == 1 ? answer(503) : answer(200, kTable); });
    // 503 on request 1, then the table, so the single retry turns the error into a success.
    EXPECT_TRUE(download(flaky).ok);
}

TEST_F(QuoteTransferTest, SilentServerTimesOutOnEveryTry) {
    // A time-out of 1 second alternates between 500 and 250 ms.
    transfer.secondLengthMs = 250;
    // The request is received but never answered, so every try can only end by the time-out.
    LoopbackQuoteServer server([](const QByteArray&, int) {
        QuoteAnswer a;
        a.never = true;
        return a;
    });
    const QuoteResponse r = download(server);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.tries, 2);
    EXPECT_EQ(server.requests(), 2);
    // The failure names the last try's time-out: 250 ms, the lower of the two lengths a one-second
    // time-out alternates between.
    EXPECT_TRUE(r.failure.startsWith("Time-out after 250 ms")) << r.failure.toStdString();
    EXPECT_TRUE(statuses().contains(
        "Downloading Data for ABC NOT Completed. Error TimeOut, No Data Downloaded. This was Try Number  1"));
    // Two tries: the time-out went up and down again.
    EXPECT_EQ(s.TimeOutInSecounds, 1);
    // After two tries the setting is back at 1, and "time-out box 2" is counted exactly once.
    EXPECT_EQ(count("time-out box 2"), 1);
}

// A stop while a try waits for a server that never answers: the request in hand ends at once and
// none of the tries left is made. The stop is a click that the wait's own event pump dispatches,
// posted when the server has the request. A stop while nothing runs changes nothing, and the next
// download is not stopped by an earlier one's stop.
TEST_F(QuoteTransferTest, AStopEndsTheTryInHandAndLeavesTheNextDownloadAlone) {
    // Twenty seconds of 1000 ms each, and up to four tries: the stop must end the first try long
    // before its time-out, and no other try may follow it.
    s.TimeOutInSecounds = 20;
    s.NumberOfRetries = 3;
    transfer.secondLengthMs = 1000;
    // Request 1 queues transfer.stop() on the application object and never answers, so the stop
    // runs only when the waiting download pumps events; any later request gets the table.
    LoopbackQuoteServer server([this](const QByteArray&, int n) {
        if (n > 1) return answer(200, kTable);
        QMetaObject::invokeMethod(
            qApp, [this] { transfer.stop(); }, Qt::QueuedConnection);
        QuoteAnswer silent;
        silent.never = true;
        return silent;
    });
    const QuoteResponse stopped = download(server);
    EXPECT_FALSE(stopped.ok);
    EXPECT_EQ(stopped.tries, 1);
    EXPECT_EQ(stopped.failure, "Download Stopped");
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(lastStatus(), "Download Stopped For Symbol : ABC");
    const QStringList st = statuses();
    // A stopped try reports neither a time-out, nor an answer, nor a failed download.
    EXPECT_FALSE(std::any_of(st.begin(), st.end(), [](const QString& t) {
        return t.contains("NOT Completed") || t.contains("Response Received") ||
               t.startsWith("Download Failed");
    })) << st.join('\n').toStdString();

    // A stop while no download runs; the next download still succeeds at its first try, with one
    // new request.
    transfer.stop();
    const QuoteResponse next = download(server);
    EXPECT_TRUE(next.ok);
    EXPECT_EQ(next.tries, 1);
    EXPECT_EQ(server.requests(), 2);
}

TEST_F(QuoteTransferTest, SlowAnswerWithinTheTimeOutArrives) {
    LoopbackQuoteServer server([](const QByteArray&, int) {
        QuoteAnswer a = answer(200, kTable);
        // 150 ms is far inside the one-minute second, yet long enough for the wait to count a
        // second round.
        a.delayMs = 150;
        return a;
    });
    const QuoteResponse r = download(server);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.tries, 1);
    // The wait pumped and counted more than one round meanwhile.
    EXPECT_TRUE(statuses().contains("Waited for so many counts:  2"));
}

TEST_F(QuoteTransferTest, RefusedConnectionAndMissingAddress) {
    // Nothing listens on this port, so the connection is refused on both tries.
    const quint16 port = unusedLoopbackPort();
    const QuoteResponse r = transfer.DownloadWithRetries(
        "http://127.0.0.1:" + QString::number(port) + "/table.csv", "ABC", s, ctx);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.tries, 2);
    EXPECT_FALSE(r.failure.isEmpty());
    EXPECT_TRUE(lastStatus().startsWith("Download Failed For Symbol : ABC, "));

    // An empty address and a file: address are both refused before any request: no tries and a
    // single status line.
    for (const QString& address : {QString(), QStringLiteral("file:///etc/passwd")}) {
        trace.clear();
        const QuoteResponse none = transfer.DownloadWithRetries(address, "ABC", s, ctx);
        EXPECT_FALSE(none.ok);
        EXPECT_EQ(none.tries, 0);
        EXPECT_EQ(statuses(), QStringList{"No Quote Server Address, Nothing Requested For : ABC"});
    }
}

TEST_F(QuoteTransferTest, SecondDownloadWhileOneWaitsIsRefused) {
    // The first request is answered only once the click has come, so the first download waits,
    // pumping events, however slowly the machine runs.
    std::mutex lock;
    std::condition_variable clickCame;
    bool clicked = false;
    // Request 1 blocks the server's handler for up to two minutes until the click has run, so the
    // outer download is surely still waiting when the click comes.
    LoopbackQuoteServer server([&](const QByteArray&, int number) {
        if (number == 1) {
            std::unique_lock<std::mutex> held(lock);
            clickCame.wait_for(held, std::chrono::minutes(2), [&] { return clicked; });
        }
        return answer(200, kTable);
    });
    QuoteResponse inner;
    {
        // A click during the wait: at the first pump after the request has reached the server.
        const ActAtPump click([&] { return server.requests() == 1; },
                              [&] {
                                  // This nested download starts inside the outer one's wait and
                                  // must be refused at once; only afterwards is the server
                                  // released.
                                  inner = download(server, "XYZ");
                                  const std::lock_guard<std::mutex> held(lock);
                                  clicked = true;
                                  clickCame.notify_all();
                              });
        const QuoteResponse outer = download(server);
        // Proves the click ran during the outer download's wait and did not stay pending.
        ASSERT_TRUE(click.done());
        EXPECT_TRUE(outer.ok);
        EXPECT_EQ(outer.tries, 1);
    }
    EXPECT_FALSE(inner.ok);
    EXPECT_EQ(inner.tries, 0);
    EXPECT_EQ(inner.failure, "A Download Is Running, Not Started For : XYZ");
    // Still one request: the refused download never reached the server.
    EXPECT_EQ(server.requests(), 1);
    EXPECT_TRUE(download(server).ok); // the transfer is free again
}

TEST_F(QuoteTransferTest, RedirectsOnlyToWebAddresses) {
    LoopbackQuoteServer server([](const QByteArray& target, int) {
        // "/web" is sent on to "/moved", a relative web address, and gets the table; "/local" is
        // sent on to a file: address, which must not be followed.
        if (target.startsWith("/moved")) return answer(200, kTable);
        QuoteAnswer a = answer(302);
        a.headers = target.startsWith("/web") ? QByteArray("Location: /moved\r\n")
                                              : QByteArray("Location: file:///etc/passwd\r\n");
        return a;
    });
    EXPECT_TRUE(transfer.DownloadWithRetries(server.address("/web"), "ABC", s, ctx).ok);
    // No retries, so the refused redirect fails after a single try.
    s.NumberOfRetries = 0;
    const QuoteResponse r = transfer.DownloadWithRetries(server.address("/local"), "ABC", s, ctx);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.text.isEmpty());
}

TEST_F(QuoteTransferTest, ProxyOfTheEnvironmentIsNotUsed) {
    LoopbackQuoteServer server([](const QByteArray&, int) { return answer(200, kTable); });
    const QByteArray saved = qgetenv("http_proxy");
    // A proxy on a port nobody listens on; a transfer that used it could not reach the server.
    qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(unusedLoopbackPort()));
    const QuoteResponse r = download(server);
    // Restores the variable before the check, so a failed expectation leaves the environment as it
    // was.
    if (saved.isEmpty())
        qunsetenv("http_proxy");
    else
        qputenv("http_proxy", saved);
    EXPECT_TRUE(r.ok) << r.failure.toStdString();
}

TEST_F(QuoteTransferTest, OversizedAnswerIsDropped) {
    LoopbackQuoteServer server([](const QByteArray&, int) { return answer(200, QByteArray(4096, 'x')); });
    platform::InternetTransfer direct;
    // The 4096-byte body is over this 1000-byte cap, so the fetch reports TooLarge and keeps no
    // body.
    direct.setMaxBodySize(1000);
    direct.setRequestTimeout(2000);
    const platform::InternetTransfer::Result r = direct.fetch(server.address("/big"));
    EXPECT_EQ(r.outcome, platform::InternetTransfer::Outcome::TooLarge);
    EXPECT_TRUE(r.body.isEmpty());
    // 1 << 20 is 1048576 bytes, enough for all 4096 bytes to come through.
    direct.setMaxBodySize(1 << 20);
    EXPECT_EQ(direct.fetch(server.address("/big")).body.size(), 4096);
}

// The whole road of one symbol: address from the address file, request, raw file, modified file.
TEST_F(QuoteTransferTest, SymbolTableBecomesItsPriceFiles) {
    // An HTML quote page with one data row, 01/02/04 with a volume of 1,234,500, closed by a row
    // with a bgcolor attribute.
    const QByteArray page =
        "<html><table>"
        R"(<tr class="r1style"><td class="tdt" align="center">01/02/04</td>)"
        R"(<td class="tdt" align="right">27.58</td><td class="tdt" align="right">27.77</td>)"
        R"(<td class="tdt" align="right">27.33</td><td class="tdt" align="right">27.45</td>)"
        R"(<td class="tdt" align="right">1,234,500</td></tr>)"
        "<tr bgcolor=\"#eeeeee\"><td>end</td></tr></table></html>";
    // Routes by path prefix: two CSV tables (the "/three" one ending in an HTML comment line), the
    // HTML page, and 404 for anything else.
    LoopbackQuoteServer server([&page](const QByteArray& target, int) {
        if (target.startsWith("/one/table.csv")) return answer(200, kTable);
        if (target.startsWith("/three/table.csv")) return answer(200, kTable + "<!-- served -->\n");
        if (target.startsWith("/two/hist")) return answer(200, page);
        return answer(404);
    });
    // Writes the three server addresses into the address file, which readQuoteServerAddresses
    // reads back for BuildDownloadUrl.
    ASSERT_TRUE(writeQuoteServerAddresses(
        {server.address("/one/table.csv"), server.address("/two/hist"), server.address("/three/table.csv")}));
    const QString original = folder.path() + "/original/";
    const QString modified = folder.path() + "/modified/";
    QDir().mkpath(original);
    QDir().mkpath(modified);
    // From 31 December 2003 to 2 January 2004. In the first query this gives a=11 (month 12 less
    // one), b=31, c=2003, d=0 (month 1 less one), e=2 and f=2004; the third writes the dates as
    // 12/31/03 and 01/02/04, percent-encoded.
    setDownloadRange(s, 31, 12, 2003, 2, 1, 2004);

    struct Case {
        QString serverName;
        QString symbol;
        QByteArray modifiedFile;
        QByteArray query; // what the server received after the path
    };
    // The symbol "a&b c" shows in the query as s=a%26bc, its space dropped and its & encoded, and
    // in the modified file upper-cased as "A&BC"; the third case's volume loses its commas and its
    // last field is 0.
    const Case cases[] = {
        {kServerNameI, "a&b c",
         "A&BC,D,20031231, 27.1, 27.5, 27, 27.2, 1000, 27.2\r\nA&BC,D,20040102, 27.58, 27.77, 27.33, 27.45, "
         "44487700, 27.45\r\n",
         "a=11&b=31&c=2003&d=0&e=2&f=2004&s=a%26bc&y=0&g=d&ignore=.csv"},
        {kServerName4, "XYZ",
         "XYZ,D,20031231, 27.1, 27.5, 27, 27.2, 1000, 27.2\r\nXYZ,D,20040102, 27.58, 27.77, 27.33, 27.45, "
         "44487700, 27.45\r\n",
         "s=XYZ&d=0&e=2&f=2004&g=d&a=11&b=31&c=2003&Ignore=.csv"},
        {kServerNameII, "XYZ", "XYZ,D,20040102,27.58,27.77,27.33,27.45,1234500,0\r\n",
         "template=hisquote.htm&Symbol=XYZ&Button=Get+Quotes&StartDate=12%2F31%2F03&Type=0&EndDate=01%2F02%"
         "2F04"
         "&Format=0"},
    };
    for (const Case& c : cases) {
        const QuoteAddress address = BuildDownloadUrl(c.serverName, c.symbol, s, readQuoteServerAddresses());
        ASSERT_TRUE(address.ok()) << address.failure.toStdString();
        const QuoteResponse response = transfer.DownloadWithRetries(address.address, c.symbol, s, ctx);
        ASSERT_TRUE(response.ok) << response.failure.toStdString();
        // Only the latest request's target is checked; it must end with this case's whole query.
        EXPECT_TRUE(server.targets().last().endsWith("?" + c.query)) << server.targets().last().toStdString();
        ASSERT_TRUE(WriteOriginalDownload(original, c.symbol, ".csv", response.text, ctx));
        const QString raw = original + c.symbol + ".csv";
        // The raw file holds the response in file bytes followed by one CRLF.
        EXPECT_EQ(readAll(raw), platform::toFileBytes(response.text) + "\r\n");
        services.CopySingleFile(raw, modified, true);
        // Starts true, so the check below sees that TrimQuoteTableFile cleared it.
        bool failed = true;
        TrimQuoteTableFile(modified + c.symbol + ".csv", failed, c.symbol, c.serverName, s, ctx);
        EXPECT_FALSE(failed) << lastStatus().toStdString();
        EXPECT_EQ(readAll(modified + c.symbol + ".csv"), c.modifiedFile) << c.serverName.toStdString();
    }
}
