#include "form1_fixture.h"
#include "launcher/download_run.h"
#include "launcher/fundamentals_download.h"
#include "launcher/launcher_operation.h"
#include "launcher/quote_request.h"
#include "launcher/quote_servers.h"
#include "launcher/symbol_list.h"
#include "launcher_logic_fixture.h"
#include "loopback_quote_server.h"
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <atomic>
#include <functional>

namespace {
const QByteArray kTable = "Date,Open,High,Low,Close,Volume,Adj Close\n7-Jan-05,2,3,1,2,100,2\n";

// The files of a folder, by name.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}
} // namespace

// The download buttons of the launcher window against a quote server on loopback.
class DownloadStartTest : public Form1Test {
protected:
    DownloadStartTest() {
        useDownloadFolders(launcherSettings(), folder.path());
        launcherSettings().NumberOfRetries = 0;
        writeAll(file("Symbols.csv"), "abc,xyz\r\n");
        launcher().ReadSymbolList(file("Symbols.csv"));
    }
    ~DownloadStartTest() override { launcherServices().setUserMessageListener({}); }
    // Runs `during` once, at the first status text that starts with `trigger`, inside the run.
    void whenStatus(const QString& trigger, std::function<void()> during) {
        launcherServices().setUserMessageListener(
            [this, trigger, during, done = false](const QString& text) mutable {
                statusTexts << text;
                if (!done && text.startsWith(trigger)) {
                    done = true;
                    during();
                }
            });
    }
    QStringList statusTexts;
};

TEST_F(DownloadStartTest, FundamentalsDuringARunningDownloadAreRefusedAndTheControlsStay) {
    std::atomic<int> pages{0};
    LoopbackQuoteServer server([&pages](const QByteArray& target, int) {
        QuoteAnswer a;
        if (target.startsWith("/p/")) ++pages;
        a.body = kTable;
        return a;
    });
    ASSERT_TRUE(writeQuoteServerAddresses({server.address("/q.csv"), "", "", server.address("/p/")}));
    Form1& w = launcher();
    bool downloadEnabledAfter = true;
    bool singleEnabledAfter = true;
    bool loadListEnabledAfter = true;
    bool enabledAfterSecondRun = true;
    whenStatus("Downloading Data for : ABC TimeIn", [&] {
        w.cmdDownloadFundamentals->click();
        downloadEnabledAfter = w.cmdDownLoadAllSelectedSymbols->isEnabled();
        singleEnabledAfter = w.cmdDownloadSingleSymbole->isEnabled();
        loadListEnabledAfter = w.cmdLoadSymboleList->isEnabled();
        EXPECT_EQ(status(), downloadBusyText());
        // The same for a second price download started from code while the first waits.
        w.cmdDownLoadAllSelectedSymbols_Click();
        enabledAfterSecondRun = w.cmdDownLoadAllSelectedSymbols->isEnabled();
    });
    w.cmdDownLoadAllSelectedSymbols->click();

    EXPECT_FALSE(downloadEnabledAfter);
    EXPECT_FALSE(singleEnabledAfter);
    EXPECT_FALSE(loadListEnabledAfter);
    EXPECT_FALSE(enabledAfterSecondRun);
    EXPECT_EQ(statusTexts.count(downloadBusyText()), 1);
    EXPECT_EQ(pages.load(), 0);
    EXPECT_EQ(server.requests(), 2); // ABC and XYZ of the first run only
    // The first run went on to its end and gave the controls back.
    EXPECT_EQ(status(), "Downloading All Selected Symbols, Process Completed - System Ready");
    EXPECT_TRUE(w.cmdDownLoadAllSelectedSymbols->isEnabled());
    EXPECT_TRUE(w.cmdDownloadSingleSymbole->isEnabled());
    EXPECT_FALSE(downloadInProgress());
    EXPECT_EQ(filesIn(launcherSettings().HistoricDataFolder), (QStringList{"ABC.csv", "XYZ.csv"}));

    // With nothing running, the fundamentals run as before.
    w.cmdDownloadFundamentals->click();
    EXPECT_EQ(pages.load(), 2);
    EXPECT_TRUE(w.cmdDownLoadAllSelectedSymbols->isEnabled());
}

// "Bye Bye", the close box and another window's Close All while a symbol of a download (prices,
// one symbol, fundamentals) waits for a server that never answers, with a time-out of 20 s and
// tries left: the request in hand ends at once, no further try and no later symbol is asked for,
// and the window goes (or hides, for the close box) as soon as the run has returned. The stop is a
// click that the wait's own event pump dispatches, posted when the server has the request.
TEST_F(DownloadStartTest, AStopEndsTheRequestInHandAndTheWindowGoes) {
    struct Case {
        const char* name;
        QString control; // as endWindowBy names it, empty for the close box; or "Close All"
        QPushButton* Form1::*start;
        QString symbol; // the symbol whose request is stopped
    };
    const Case cases[] = {
        {"Bye Bye", "cmdEndPLM", &Form1::cmdDownLoadAllSelectedSymbols, "ABC"},
        {"close box", "", &Form1::cmdDownLoadAllSelectedSymbols, "ABC"},
        {"Close All of another window", "Close All", &Form1::cmdDownLoadAllSelectedSymbols, "ABC"},
        {"close box during a single symbol", "", &Form1::cmdDownloadSingleSymbole, "abc"},
        {"Close All during fundamentals", "Close All", &Form1::cmdDownloadFundamentals, "ABC"},
        {"Bye Bye during fundamentals", "cmdEndPLM", &Form1::cmdDownloadFundamentals, "ABC"},
    };
    LauncherSettings& s = launcherSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.TimeOutInSecounds = 20;
        s.NumberOfRetries = 1;
        Form1& w = launcher();
        w.show();
        const QPointer<Form1> alive(&w);
        const auto stop = [&w, &c] {
            if (c.control == "Close All")
                launcherServices().UnloadAllForms();
            else
                ASSERT_TRUE(endWindowBy(&w, c.control));
        };
        LoopbackQuoteServer server([&stop](const QByteArray&, int n) {
            if (n == 1) QMetaObject::invokeMethod(qApp, stop, Qt::QueuedConnection);
            QuoteAnswer silent;
            silent.never = true;
            return silent;
        });
        ASSERT_TRUE(writeQuoteServerAddresses({server.address("/q.csv"), "", "", server.address("/p/")}));
        statusTexts.clear();
        launcherServices().setUserMessageListener([this](const QString& text) { statusTexts << text; });
        w.txtAddDeleteSymbole->setText("abc");
        (w.*c.start)->click();

        EXPECT_EQ(server.requests(), 1);
        EXPECT_TRUE(statusTexts.contains("Download Stopped For Symbol : " + c.symbol));
        // The run's last word names the stop, not a completion.
        if (c.start == &Form1::cmdDownloadSingleSymbole) {
            EXPECT_TRUE(statusTexts.contains("Downloading Single Symbol, Process Stopped - System Ready"));
        }
        if (c.start == &Form1::cmdDownLoadAllSelectedSymbols) {
            EXPECT_EQ(statusTexts
                          .filter("Downloading All Selected Symbols, Process Stopped - System Ready. Stopped "
                                  "Symbol : " +
                                  c.symbol)
                          .size(),
                      1)
                << statusTexts.join('\n').toStdString();
        }
        if (c.start == &Form1::cmdDownloadFundamentals) {
            EXPECT_EQ(
                statusTexts.filter("Downloading Fundamental Data For All Selected Symbols, ").join('\n'),
                "Downloading Fundamental Data For All Selected Symbols, Process Stopped - System Ready. "
                "Stopped Symbol : ABC. Symbols Not Tried : XYZ");
        }
        EXPECT_FALSE(std::any_of(statusTexts.begin(), statusTexts.end(), [](const QString& t) {
            return t.contains("NOT Completed") || t.contains("FAILED");
        })) << statusTexts.join('\n').toStdString();
        // The symbol had no history: the stop leaves none behind.
        EXPECT_EQ(filesIn(s.HistoricDataFolder), QStringList{});
        EXPECT_FALSE(downloadInProgress());
        expectEndedAfterRun(alive, c.control);
        Forms::destroyAll();
    }
}

TEST_F(DownloadStartTest, WithoutAQuoteServerAddressNothingIsCreatedAndTheReasonStays) {
    ASSERT_TRUE(writeQuoteServerAddresses({"", "", ""}));
    Form1& w = launcher();
    LauncherSettings& s = launcherSettings();
    s.AutoShutDownOnOff = 1; // the after-download chain would say it did not run
    const QString reason =
        "No Address Set For Server I, Nothing Requested. Set The Quote Server Addresses First";

    w.cmdDownLoadAllSelectedSymbols->click();
    EXPECT_EQ(status(), reason);
    EXPECT_TRUE(filesIn(s.HistoricDataFolder).isEmpty());
    EXPECT_TRUE(filesIn(s.OriginalDownLoadPath).isEmpty());
    EXPECT_TRUE(w.cmdDownLoadAllSelectedSymbols->isEnabled());

    w.txtAddDeleteSymbole->setText("new");
    w.cmdDownloadSingleSymbole->click();
    EXPECT_EQ(status(), reason);
    EXPECT_TRUE(filesIn(s.HistoricDataFolder).isEmpty());

    // An address that is no web address is no server to ask either.
    ASSERT_TRUE(writeQuoteServerAddresses({"ftp://quotes.example/table.csv", "", ""}));
    w.cmdDownLoadAllSelectedSymbols->click();
    EXPECT_EQ(
        status(),
        "Address Of Server I Is No http Or https Address Without Query : ftp://quotes.example/table.csv");
    EXPECT_TRUE(filesIn(s.HistoricDataFolder).isEmpty());
}

// The run without its window: a symbol reached by the loop checks the server again, so an address
// cleared while the run waited creates nothing either.
class DownloadWithoutServerTest : public LauncherLogicTest {};

TEST_F(DownloadWithoutServerTest, TheRunEndsBeforeTheSymbolLoop) {
    LauncherSettings& s = launcherSettings();
    useDownloadFolders(s, folder.path());
    s.ServerI = 1;
    s.UpDateHistoricDataFolderOnOff = 1;
    ASSERT_TRUE(writeQuoteServerAddresses({"", "", ""}));
    QuoteTransfer transfer;
    struct Window : DownloadRunWindow {
        QStringList& trace;
        explicit Window(QStringList& t) : trace(t) {}
        void EnableDownloadControls(bool on) override { trace << (on ? "enable" : "disable"); }
        void showCurrentSymbol(int i) override { trace << "current " + QString::number(i); }
        void showStartDate() override {}
        void showEndDay() override {}
        void showActiveServer() override {}
        void showSocketInfo() override {}
    } runWindow{trace};
    SymbolList symbols;
    for (const char* symbol : {"ABC", "XYZ"}) {
        symbols.addSymbol(symbol);
        symbols.setTicked(symbols.count() - 1, true);
    }
    DownloadRun run(ctx, runWindow, s, transfer, vb::dateSerial(2005, 1, 8));
    const DownloadRunResult result = run.downloadAllSelectedSymbols(symbols);

    EXPECT_TRUE(result.symbols.empty());
    EXPECT_EQ(result.notStarted,
              "No Address Set For Server I, Nothing Requested. Set The Quote Server Addresses First");
    EXPECT_EQ(statuses(),
              (QStringList{"Process Started: Downloading All Selected Symbols ...", result.notStarted}));
    EXPECT_FALSE(trace.contains("disable"));
    EXPECT_FALSE(trace.contains("current 0"));
    EXPECT_TRUE(filesIn(s.HistoricDataFolder).isEmpty());

    const SymbolResult one = run.DownloadSymbol("ABC");
    EXPECT_EQ(one.outcome, SymbolOutcome::Failed);
    EXPECT_FALSE(QFile::exists(s.HistoricDataFolder + "ABC.csv"));
}
