/*
 * Tests BuildFundamentalsUrl, which makes a page address from a service address and a symbol, and
 * RunFundamentalsDownload, which fetches the page of each ticked symbol and saves it in the
 * fundamentals folder. The run tests answer from a LoopbackQuoteServer, whose handler gets each
 * request target and returns a QuoteAnswer. The fixture sets retries and time-out, writes the
 * symbol list and the service address, and runs the download while recording a trace. Statuses,
 * progress, server requests and saved files are checked afterwards. In these cases the returned
 * number equals the number of symbols reported as failed.
 */
#include "launcher/fundamentals_download.h"
#include "launcher/quote_request.h"
#include "launcher/quote_servers.h"
#include "launcher_logic_fixture.h"
#include "loopback_quote_server.h"
#include "platform/files.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <atomic>

namespace {

// Builds a QuoteAnswer with the given HTTP status and body.
QuoteAnswer answer(int status, const QByteArray& body) {
    QuoteAnswer a;
    a.status = status;
    a.body = body;
    return a;
}

TEST(FundamentalsAddress, PagePathFromTheSymbol) {
    struct Case {
        QString service;
        QString symbol;
        QString expected;
    };
    // A trailing "/" or a final "/p" on the service is not doubled. Blanks are trimmed from the
    // service and removed from the symbol. The folder is the symbol's first character in upper
    // case, and the file name is the lower-cased symbol. For "../X" the dot is encoded as the
    // folder but left as-is in the file name, and "%" becomes %25, so "A%2F" cannot pass through
    // as an encoded slash.
    const Case cases[] = {
        {"http://info.example", "ABC", "http://info.example/p/A/abc.html"},
        {"http://info.example/", "ABC", "http://info.example/p/A/abc.html"},
        {"http://info.example/p", "ABC", "http://info.example/p/A/abc.html"},
        {"https://info.example:8443/funds/p/", "MSFT", "https://info.example:8443/funds/p/M/msft.html"},
        {" http://info.example ", "AB C", "http://info.example/p/A/abc.html"},
        // Everything of a symbol that is not a plain letter, digit or mark is percent-encoded.
        {"http://info.example", "^GSPC", "http://info.example/p/%5E/%5Egspc.html"},
        {"http://info.example", "NT.TO", "http://info.example/p/N/nt.to.html"},
        {"http://info.example", "../X", "http://info.example/p/%2E/..%2Fx.html"},
        {"http://info.example", "A?B#C", "http://info.example/p/A/a%3Fb%23c.html"},
        {"http://info.example", "A%2F", "http://info.example/p/A/a%252f.html"},
    };
    for (const Case& c : cases) {
        // A QuoteAddress carries either an address or a failure text, and ok() tells which.
        const QuoteAddress a = BuildFundamentalsUrl(c.service, c.symbol);
        EXPECT_TRUE(a.ok()) << c.symbol.toStdString() << " " << a.failure.toStdString();
        EXPECT_EQ(a.address, c.expected) << c.symbol.toStdString();
    }
}

TEST(FundamentalsAddress, NoAddressWithoutAUsableServiceOrSymbol) {
    // Rejected are an empty service, a scheme other than http or https, a service with a query
    // string, and a symbol that is only blanks; each must give a failure text.
    const std::pair<QString, QString> cases[] = {
        {"", "ABC"},
        {"ftp://info.example", "ABC"},
        {"file:///etc", "ABC"},
        {"http://info.example/?x=1", "ABC"},
        {"http://info.example", "  "},
    };
    for (const auto& [service, symbol] : cases) {
        const QuoteAddress a = BuildFundamentalsUrl(service, symbol);
        EXPECT_FALSE(a.ok()) << service.toStdString();
        EXPECT_FALSE(a.failure.isEmpty());
    }
}

// The run against a fundamentals service on loopback. Its answers are never left to the time-out,
// however loaded the machine: one second of the time-out setting lasts a minute here.
class FundamentalsRunTest : public LauncherLogicTest {
protected:
    // secondLengthMs belongs to the shared quoteTransfer(), so it is saved here and restored in
    // the destructor. With a 2-second time-out a request may wait two minutes, far longer than any
    // loopback answer. One retry gives each symbol two tries.
    FundamentalsRunTest() : savedSecond_(quoteTransfer().secondLengthMs) {
        s.TimeOutInSecounds = 2;
        s.NumberOfRetries = 1;
        quoteTransfer().secondLengthMs = 60000;
    }
    ~FundamentalsRunTest() override { quoteTransfer().secondLengthMs = savedSecond_; }
    // Writes the symbols as CRLF lines, reads them through ReadSymbolList, then ticks them by
    // index.
    void listOf(const QStringList& symbols, const QList<bool>& ticks) {
        QString text;
        for (const QString& symbol : symbols)
            text += symbol + "\r\n";
        writeAll(file("List.csv"), text.toLatin1());
        launcherState().symbols.ReadSymbolList(file("List.csv"), ctx);
        for (int i = 0; i < ticks.size(); ++i)
            launcherState().symbols.setTicked(i, ticks[i]);
    }
    // The stored addresses are read, changed and written back, so the quote servers' addresses are
    // kept.
    void serviceAt(const QString& address) {
        QuoteServerAddresses a = readQuoteServerAddresses();
        a.Fundamentals = address;
        ASSERT_TRUE(writeQuoteServerAddresses(a));
    }
    // The trace is cleared for each run; the callback records when the run disables and enables
    // the controls, and stopped is the check the run polls.
    int run(const std::function<bool()>& stopped = {}) {
        trace.clear();
        return RunFundamentalsDownload(
            s, launcherState(), ctx,
            [this](bool on) { trace << QString(on ? "controls enabled" : "controls disabled"); }, stopped);
    }
    // fundamentalsFolder() ends with "/", and the page file is named after the symbol as given.
    QString page(const QString& symbol) const { return fundamentalsFolder() + symbol + ".csv"; }

    LauncherSettings& s = launcherSettings();

private:
    int savedSecond_;
};

TEST_F(FundamentalsRunTest, EachTickedSymbolGetsItsOwnPageFile) {
    // The handler echoes the target into the body, so each file shows which address it was fetched
    // from.
    LoopbackQuoteServer server([](const QByteArray& target, int) {
        QuoteAnswer a;
        a.body = "<html>" + target + "</html>";
        return a;
    });
    serviceAt(server.address(""));
    listOf({"ABC", "SKIP", "AB C", "msft"}, {true, false, true, true});

    EXPECT_EQ(run(), 0);
    // "AB C" asks for the same page as ABC because the blank is removed, the unticked SKIP is
    // never requested, and "msft" gives /p/M/.
    EXPECT_EQ(server.targets(), QList<QByteArray>({"/p/A/abc.html", "/p/A/abc.html", "/p/M/msft.html"}));
    // Each saved page gets CRLF appended to the body.
    EXPECT_EQ(readAll(page("ABC")), "<html>/p/A/abc.html</html>\r\n");
    EXPECT_EQ(readAll(page("AB C")), "<html>/p/A/abc.html</html>\r\n"); // the file keeps the blank
    EXPECT_EQ(readAll(page("MSFT")), "<html>/p/M/msft.html</html>\r\n");
    EXPECT_FALSE(QFileInfo::exists(page("SKIP")));
    EXPECT_TRUE(fundamentalsFolder().startsWith(folder.path() + "/"));

    EXPECT_EQ(statuses().first(), "Downloading Fundamental Data For All Selected Symbols ...");
    EXPECT_EQ(lastStatus(),
              "Downloading Fundamental Data For All Selected Symbols, Completed - System Ready");
    EXPECT_EQ(trace.first(), "UM: Downloading Fundamental Data For All Selected Symbols ...");
    EXPECT_LT(indexOf("controls disabled"), indexOf("controls enabled"));
    EXPECT_EQ(withPrefix("Progress : ").last(), " 100%");
    // lastDownloadText holds the last page's body without the appended CRLF.
    EXPECT_EQ(launcherState().lastDownloadText, "<html>/p/M/msft.html</html>");
}

TEST_F(FundamentalsRunTest, NothingTickedRequestsNothingAndShowsFullProgress) {
    LoopbackQuoteServer server([](const QByteArray&, int) { return answer(200, "page"); });
    serviceAt(server.address(""));
    listOf({"ABC", "DEF"}, {false, false});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(server.requests(), 0);
    // With nothing ticked, progress is reported once, at 100%.
    EXPECT_EQ(withPrefix("Progress : "), QStringList{" 100%"});
    EXPECT_TRUE(trace.contains("controls enabled"));
}

TEST_F(FundamentalsRunTest, WithoutAServiceAddressNothingIsRequested) {
    listOf({"ABC"}, {true});
    // With no address and no server, the ticked symbol is counted as failed.
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(statuses().contains(
        "No Address Set For The Fundamentals Service, Nothing Requested. Set Its Address First"));
    EXPECT_EQ(lastStatus(), "Downloading Fundamental Data For All Selected Symbols, Completed. FAILED For : "
                            "ABC - System Ready");
    EXPECT_FALSE(QFileInfo::exists(page("ABC")));
}

TEST_F(FundamentalsRunTest, FailedDownloadIsReportedAndKeepsTheEarlierPage) {
    LoopbackQuoteServer server([](const QByteArray& target, int) {
        return target.contains("bad") ? answer(404, "missing") : answer(200, "good page");
    });
    // The address is given with a trailing "/", which the page path does not double.
    serviceAt(server.address("/"));
    listOf({"BAD", "OK"}, {true, true});
    // An earlier page is written first, so the run must show that a failed download leaves it
    // untouched.
    QDir().mkpath(fundamentalsFolder());
    writeAll(page("BAD"), "earlier page\r\n");

    EXPECT_EQ(run(), 1);
    EXPECT_EQ(server.requests(), 3); // two tries for BAD, one for OK
    EXPECT_EQ(readAll(page("BAD")), "earlier page\r\n");
    EXPECT_EQ(readAll(page("OK")), "good page\r\n");
    const QStringList st = statuses();
    EXPECT_TRUE(std::any_of(st.begin(), st.end(), [](const QString& t) {
        return t.startsWith("Download Failed For Symbol : BAD");
    }));
    EXPECT_EQ(lastStatus(), "Downloading Fundamental Data For All Selected Symbols, Completed. FAILED For : "
                            "BAD - System Ready");
}

// A run stopped (its window closing) names the stop: the symbol whose request was stopped is no
// failure and gets no file, the ticked symbols after it are named as never tried, a failure before
// the stop is still named, and the bar does not reach 100.
TEST_F(FundamentalsRunTest, AStoppedRunNamesTheStopAndTheSymbolsNeverTried) {
    const struct {
        const char* name;
        const char* stopAt;  // the page whose request brings the stop
        bool stopTheRequest; // the request in hand is stopped too, or only the run after it
        int failed;
        QStringList pages;
        const char* status;
    } cases[] = {
        {"during a request",
         "slow",
         true,
         1,
         {"ABC.csv"},
         "Downloading Fundamental Data For All Selected Symbols, Process Stopped - System Ready. Failed "
         "Symbols : BAD. Stopped Symbol : SLOW. Symbols Not Tried : XYZ"},
        {"between two symbols",
         "abc",
         false,
         0,
         {"ABC.csv"},
         "Downloading Fundamental Data For All Selected Symbols, Process Stopped - System Ready. Symbols "
         "Not Tried : BAD, SLOW, XYZ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied for each case, so the listing shows only this run's files.
        QDir(fundamentalsFolder()).removeRecursively();
        // The handler sets it and the run's stop check reads it.
        std::atomic<bool> stop{false};
        LoopbackQuoteServer server([&](const QByteArray& target, int) {
            // The target is matched on "/slow.html" or "/abc.html", as chosen by the case.
            if (target.contains(QByteArray("/") + c.stopAt + ".html")) {
                stop = true;
                if (c.stopTheRequest) {
                    // The stop is queued onto the application's event loop, so it runs while the
                    // run is waiting for this request. The answer marked never is not sent, so
                    // only the stop can end the request.
                    QMetaObject::invokeMethod(
                        qApp, [] { quoteTransfer().stop(); }, Qt::QueuedConnection);
                    QuoteAnswer silent;
                    silent.never = true;
                    return silent;
                }
            }
            return target.contains("bad") ? answer(404, "missing") : answer(200, "page");
        });
        serviceAt(server.address(""));
        // OFF is unticked, so it appears in neither the failed list nor the not-tried list.
        listOf({"ABC", "BAD", "OFF", "SLOW", "XYZ"}, {true, true, false, true, true});

        // In the first case ABC is saved, BAD fails, SLOW is stopped and XYZ is never tried, which
        // gives 1 failure. In the second case ABC's answer comes through, and the run sees the
        // stop before BAD, which gives 0 failures.
        EXPECT_EQ(run([&stop] { return stop.load(); }), c.failed);
        EXPECT_EQ(lastStatus(), c.status);
        EXPECT_FALSE(statuses().join('\n').contains("Selected Symbols, Completed"))
            << statuses().join('\n').toStdString();
        EXPECT_FALSE(withPrefix("Progress : ").contains(" 100%"));
        EXPECT_EQ(QDir(fundamentalsFolder()).entryList(QDir::Files), c.pages);
        EXPECT_TRUE(trace.contains("controls enabled"));
    }
}

TEST_F(FundamentalsRunTest, AFolderThatCannotBeMadeIsReportedPerSymbol) {
    LoopbackQuoteServer server([](const QByteArray&, int) { return answer(200, "page"); });
    serviceAt(server.address(""));
    listOf({"ABC"}, {true});
    // The trailing "/" is chopped so that a plain file can take the folder's place; the folder
    // then cannot be made, and the symbol is counted as failed.
    QString folderPath = fundamentalsFolder();
    folderPath.chop(1);
    writeAll(folderPath, "a file where the folder belongs");
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(
        statuses().contains(fundamentalsFolder() + " Does Not Exist. Create And/Or Enter Correct Value"));
}

} // namespace
