/*
 * Tests DownloadRun against MarketServer, a loopback quote server holding a list of weekdays for
 * each symbol and answering with a price table built from each date. The fixture points every
 * download folder into a temporary folder, uses only server I, and turns on updating the historic
 * files. The period length is 100 days, the end date 7 Jan 2005 and today 8 Jan 2005.
 * RecordingRunWindow writes the window's calls into the shared trace. startsRequested() shows
 * which start dates went to the server, and datesOf() shows which dates a file ended up holding.
 * Together with the per-symbol outcomes and status messages, they let each test check the
 * decision, the request and the stored result.
 */
#include "launcher/download_run.h"
#include "launcher/historic_update.h"
#include "launcher/launcher_startup.h"
#include "launcher/quote_request.h"
#include "launcher/quote_servers.h"
#include "launcher/symbol_list.h"
#include "launcher_logic_fixture.h"
#include "loopback_quote_server.h"
#include "platform/files.h"
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QUrlQuery>
#include <map>
#include <mutex>

namespace {
// yyyymmdd of a date.
int ymd(int y, int m, int d) {
    // For example, ymd(2005, 1, 7) gives 20050107.
    return y * 10000 + m * 100 + d;
}

// The working days of a small market, each with its own prices.
std::vector<int> weekdays(int fromYmd, int toYmd) {
    std::vector<int> out;
    // Splits the yyyymmdd value into year, month and day, then steps one day at a time until the
    // date passes toYmd. Days whose weekday number is 1 or 7 are left out.
    for (vb::DateSerial d = vb::dateSerial(fromYmd / 10000, fromYmd / 100 % 100, fromYmd % 100);; d += 1) {
        const int n = ymd(vb::year(d), vb::month(d), vb::day(d));
        if (n > toYmd) break;
        if (vb::weekday(d) != 1 && vb::weekday(d) != 7) out.push_back(n);
    }
    return out;
}

// One row of a server I table for the day: "d-Mon-yy,open,high,low,close,volume,adj".
QByteArray tableRow(int date) {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The price is 10 plus the day of the month. So 1 Dec 2004 gives
    // "1-Dec-04,11,12,10,11.5,1000,11.5", which matches the stored line expected in the first
    // test.
    const int day = date % 100;
    const double price = 10 + day;
    // The year is cut to two digits and zero-padded: 2005 gives "05".
    return QByteArray::number(day) + "-" + months[date / 100 % 100 - 1] + "-" +
           QByteArray::number(date / 10000 % 100).rightJustified(2, '0') + "," + QByteArray::number(price) +
           "," + QByteArray::number(price + 1) + "," + QByteArray::number(price - 1) + "," +
           QByteArray::number(price + 0.5) + ",1000," + QByteArray::number(price + 0.5) + "\n";
}

// A quote server I on loopback: answers the days of its market between the start and the end of
// the request (newest first), or every day up to the end when told to ignore the start. A symbol
// it does not know gets 404.
class MarketServer {
public:
    // The server calls answer() for each request, so markets_ is shared with the test thread and
    // guarded by mutex_.
    MarketServer() : server_([this](const QByteArray& target, int) { return answer(target); }) {}

    void setMarket(const QString& symbol, std::vector<int> days) {
        std::lock_guard lock(mutex_);
        // The key is lower-cased because answer() looks up the s value of the request exactly as
        // it arrives, and the tests see lower-case symbols there, such as "abc".
        markets_[symbol.toLower()] = std::move(days);
    }
    void ignoreStart(bool on) { ignoreStart_ = on; }
    LoopbackQuoteServer& server() { return server_; }
    // The start of the last request for the symbol as yyyymmdd.
    QList<int> startsRequested() const {
        QList<int> starts;
        for (const QByteArray& target : server_.targets()) {
            // Months in the query are zero-based, hence the +1. For example c=2004, a=8, b=30
            // gives 20040930.
            const QUrlQuery q(QString::fromLatin1(target.mid(target.indexOf('?') + 1)));
            starts << ymd(q.queryItemValue("c").toInt(), q.queryItemValue("a").toInt() + 1,
                          q.queryItemValue("b").toInt());
        }
        return starts;
    }

private:
    QuoteAnswer answer(const QByteArray& target) {
        const QUrlQuery q(QString::fromLatin1(target.mid(target.indexOf('?') + 1)));
        const int start = ymd(q.queryItemValue("c").toInt(), q.queryItemValue("a").toInt() + 1,
                              q.queryItemValue("b").toInt());
        const int end = ymd(q.queryItemValue("f").toInt(), q.queryItemValue("d").toInt() + 1,
                            q.queryItemValue("e").toInt());
        std::lock_guard lock(mutex_);
        // A symbol with no market, such as BAD, gets 404 and so fails.
        const auto market = markets_.find(q.queryItemValue("s"));
        QuoteAnswer a;
        if (market == markets_.end()) {
            a.status = 404;
            return a;
        }
        a.body = "Date,Open,High,Low,Close,Volume,Adj Close\n";
        // The days are stored oldest first, so iterating in reverse gives the newest-first order
        // of a real table.
        for (auto it = market->second.rbegin(); it != market->second.rend(); ++it)
            if ((ignoreStart_ || *it >= start) && *it <= end) a.body += tableRow(*it);
        return a;
    }

    mutable std::mutex mutex_;
    std::map<QString, std::vector<int>> markets_;
    // Atomic because the test sets the flag while the server may be answering.
    std::atomic<bool> ignoreStart_{false};
    LoopbackQuoteServer server_;
};

class RecordingRunWindow : public DownloadRunWindow {
public:
    explicit RecordingRunWindow(QStringList& trace) : trace_(trace) {}
    void EnableDownloadControls(bool enabled) override { trace_ << (enabled ? "enable" : "disable"); }
    void showCurrentSymbol(int index) override { trace_ << "current " + QString::number(index); }
    // The settings are read when the run calls this, so the trace shows the start date the run
    // worked out, such as "start 8.1.2005".
    void showStartDate() override {
        const LauncherSettings& s = launcherSettings();
        trace_ << QString("start %1.%2.%3").arg(s.StartDay).arg(s.StartMonth).arg(s.StartYear);
    }
    void showEndDay() override { trace_ << "end day " + QString::number(launcherSettings().EndDay); }
    void showActiveServer() override { trace_ << "server " + launcherSettings().aDownLoadServer; }
    void showSocketInfo() override { trace_ << "socket"; }

private:
    QStringList& trace_;
};

// Download runs over a temporary program folder against a quote server on loopback.
class DownloadRunTest : public LauncherLogicTest {
protected:
    DownloadRunTest() {
        useDownloadFolders(s, folder.path());
        s.ServerI = 1;
        s.ServerII = s.ServerIII = s.Server4 = 0;
        s.UpDateHistoricDataFolderOnOff = 1;
        s.FilterOutOfUseSymboles = 0;
        // 100 days before today, 8 Jan 2005, is 30 Sep 2004. That is the start the first download
        // requests.
        s.HistoricPeriodeLenght = 100;
        // A time-out of one second with no retries; since secondLengthMs is 60000, that second
        // lasts a minute.
        s.TimeOutInSecounds = 1;
        s.NumberOfRetries = 0;
        s.ShowOriginal = 1;
        s.ShowModified = s.ShowHistoric = s.ShowSequenz = 0;
        // The market's answers are never left to the time-out, however loaded the machine.
        transfer.secondLengthMs = 60000;
        // Both markets begin on 1 Dec 2004, so a request from 30 Sep 2004 gets days from 1 Dec
        // onward only.
        market.setMarket("ABC", weekdays(ymd(2004, 12, 1), ymd(2005, 3, 31)));
        market.setMarket("XYZ", weekdays(ymd(2004, 12, 1), ymd(2005, 3, 31)));
        EXPECT_TRUE(writeQuoteServerAddresses({market.server().address("/table.csv"), "", ""}));
        setEnd(7, 1, 2005);
    }
    void setEnd(int16_t day, int16_t month, int16_t year) {
        s.EndDay = day;
        s.EndMonth = month;
        s.EndYear = year;
    }
    // Adds each symbol and then ticks or unticks the entry just added, the last one in the list.
    SymbolList list(std::initializer_list<std::pair<const char*, bool>> entries) {
        SymbolList l;
        for (const auto& [symbol, ticked] : entries) {
            l.addSymbol(symbol);
            l.setTicked(l.count() - 1, ticked);
        }
        return l;
    }
    // Each call gives a new run over the same settings, window, transfer and today.
    DownloadRun run() { return DownloadRun(ctx, runWindow, s, transfer, today); }
    QString historic(const QString& symbol) const { return s.HistoricDataFolder + symbol + ".csv"; }
    // The dates of a price file's lines, in file order.
    QList<int> datesOf(const QString& path) const {
        QList<int> dates;
        for (const QByteArray& line : readAll(path).split('\n'))
            if (const std::optional<int> d = priceLineDate(line.trimmed())) dates << *d;
        return dates;
    }
    static QList<int> range(int from, int to) {
        const std::vector<int> days = weekdays(from, to);
        return QList<int>(days.begin(), days.end());
    }
    void writeHistoric(const QString& symbol, const QList<int>& dates) {
        QByteArray bytes;
        for (int d : dates)
            bytes += symbol.toLatin1() + ",D," + QByteArray::number(d) + ", 1, 2, 1, 2, 3, 0\r\n";
        writeAll(historic(symbol), bytes);
    }

    LauncherSettings& s = launcherSettings();
    QuoteTransfer transfer;
    MarketServer market;
    RecordingRunWindow runWindow{trace};
    vb::DateSerial today = vb::dateSerial(2005, 1, 8);
};

TEST_F(DownloadRunTest, FirstDownloadFillsAndLaterRunsAppendOnlyNewDays) {
    SymbolList symbols = list({{"ABC", true}, {"QQQ", false}, {"XYZ", true}});

    // First run: no history yet; the request starts HistoricPeriodeLenght days before today.
    DownloadRunResult first = run().downloadAllSelectedSymbols(symbols);
    // QQQ is not ticked, so it gets no result and no file.
    ASSERT_EQ(first.symbols.size(), 2u);
    for (const SymbolResult& r : first.symbols)
        EXPECT_EQ(r.outcome, SymbolOutcome::Completed) << r.symbol.toStdString() << r.reason.toStdString();
    EXPECT_EQ(market.startsRequested(), (QList<int>{ymd(2004, 9, 30), ymd(2004, 9, 30)}));
    EXPECT_EQ(datesOf(historic("ABC")), range(ymd(2004, 12, 1), ymd(2005, 1, 7)));
    EXPECT_EQ(datesOf(historic("XYZ")), range(ymd(2004, 12, 1), ymd(2005, 1, 7)));
    EXPECT_FALSE(QFile::exists(historic("QQQ")));
    EXPECT_TRUE(readAll(historic("ABC")).startsWith("ABC,D,20041201, 11, 12, 10, 11.5, 1000, 11.5\r\n"));
    EXPECT_TRUE(statuses().contains("Downloading Data for : ABC, Completed"));
    EXPECT_EQ(lastStatus(), "Downloading All Selected Symbols, Process Completed - System Ready");
    EXPECT_TRUE(first.anyCompleted());
    // The list shows each selected entry as it comes, the progress follows it and ends at 100 %.
    EXPECT_EQ(trace.filter(QRegularExpression("^(current|Progress|enable|disable)")),
              (QStringList{"disable", "current 0", "Progress :  0%", "current 2", "Progress :  67%",
                           "Progress :  100%", "enable"}));

    // A week later: only the days after the last stored one are requested and appended.
    setEnd(14, 1, 2005);
    trace.clear();
    const DownloadRunResult second = run().downloadAllSelectedSymbols(symbols);
    EXPECT_TRUE(second.anyCompleted());
    // mid(2) skips the first run's two requests. The new start is 8 Jan, the day after the last
    // stored date, 7 Jan.
    EXPECT_EQ(market.startsRequested().mid(2), (QList<int>{ymd(2005, 1, 8), ymd(2005, 1, 8)}));
    // Five weekdays are appended, 10 to 14 Jan 2005.
    EXPECT_EQ(second.symbols[0].appended, 5);
    EXPECT_EQ(datesOf(historic("ABC")), range(ymd(2004, 12, 1), ymd(2005, 1, 14)));
    EXPECT_TRUE(trace.contains("start 8.1.2005"));

    // Again with the same end date: everything is up to date, nothing is requested.
    trace.clear();
    const DownloadRunResult third = run().downloadAllSelectedSymbols(symbols);
    // The request count stays at the four from the two runs before.
    EXPECT_EQ(market.server().requests(), 4);
    EXPECT_FALSE(third.anyCompleted());
    EXPECT_EQ(third.symbols[0].outcome, SymbolOutcome::UpToDate);
    EXPECT_TRUE(statuses().contains("Last Date In Historic Data Base is Up To Date or Better. No Reason To "
                                    "Proceed With Symbol XYZ"));
    EXPECT_FALSE(statuses().contains("Downloading Data for : XYZ, Completed"));
}

// A run stopped (its window closing) says so: the symbol whose request was stopped is named as
// stopped, not failed, and the ticked symbols after it as never tried; the bar does not reach 100.
// The stopped symbol is left as it was: a history made empty for its request goes again, one that
// was there before stays.
TEST_F(DownloadRunTest, AStoppedRunNamesTheStopAndTheSymbolsNeverTried) {
    // stopAt picks the symbol whose request makes the server raise the stop. stopTheRequest
    // decides whether that request itself is also stopped in flight.
    const struct {
        const char* name;
        const char* stopAt;  // the symbol whose request brings the stop
        bool stopTheRequest; // the request in hand is stopped too, or only the run after it
        bool slowHadHistory; // SLOW has an empty history file before the run
        QStringList asked;
        const char* status;
        const char* log;
    } cases[] = {
        {"during a request",
         "slow",
         true,
         false,
         {"abc", "slow"},
         "Downloading All Selected Symbols, Process Stopped - System Ready. Stopped Symbol : SLOW. Symbols "
         "Not Tried : XYZ, BAD",
         "Download stopped, not tried : XYZ, BAD"},
        {"during a request, with an empty history",
         "slow",
         true,
         true,
         {"abc", "slow"},
         "Downloading All Selected Symbols, Process Stopped - System Ready. Stopped Symbol : SLOW. Symbols "
         "Not Tried : XYZ, BAD",
         "Download stopped, not tried : XYZ, BAD"},
        {"between two symbols",
         "abc",
         false,
         false,
         {"abc"},
         "Downloading All Selected Symbols, Process Stopped - System Ready. Symbols Not Tried : SLOW, XYZ, "
         "BAD",
         "Download stopped, not tried : SLOW, XYZ, BAD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, named after it, so one case sees no history left by
        // another.
        useDownloadFolders(s, QDir(folder.path()).filePath(c.name)); // no history of the case before
        if (c.slowHadHistory) writeAll(historic("SLOW"), QByteArray());
        std::atomic<bool> stop{false};
        // When stopAt is requested, stop is set at once. With stopTheRequest, transfer.stop() is
        // queued on the application's event loop and the request is never answered, so it ends by
        // the stop rather than by the minute-long time-out.
        LoopbackQuoteServer server([&](const QByteArray& target, int) {
            QuoteAnswer a;
            if (target.contains(QByteArray("s=") + c.stopAt)) {
                stop = true;
                if (c.stopTheRequest) {
                    QMetaObject::invokeMethod(
                        qApp, [this] { transfer.stop(); }, Qt::QueuedConnection);
                    a.never = true;
                    return a;
                }
            }
            a.body = "Date,Open,High,Low,Close,Volume,Adj Close\n7-Jan-05,2,3,1,2,100,2\n";
            return a;
        });
        ASSERT_TRUE(writeQuoteServerAddresses({server.address("/table.csv"), "", ""}));
        SymbolList symbols =
            list({{"ABC", true}, {"SLOW", true}, {"OFF", false}, {"XYZ", true}, {"BAD", true}});
        trace.clear();
        DownloadRun r = run();
        // The run asks this between symbols, so after the stopAt symbol no further symbol is
        // requested.
        r.stopped = [&stop] { return stop.load(); };
        const DownloadRunResult result = r.downloadAllSelectedSymbols(symbols);
        QStringList asked;
        for (const QByteArray& target : server.targets())
            asked << QUrlQuery(QString::fromLatin1(target.mid(target.indexOf('?') + 1))).queryItemValue("s");
        EXPECT_EQ(asked, c.asked);
        EXPECT_TRUE(result.stopped);
        // Neither the stopped symbol nor the symbols never tried count as failed.
        EXPECT_TRUE(result.failed().isEmpty());
        EXPECT_EQ(result.stoppedInHand(), c.stopTheRequest ? QStringList{"SLOW"} : QStringList{});
        EXPECT_EQ(lastStatus(), c.status);
        EXPECT_TRUE(ccMessages().contains(c.log)) << ccMessages().join('\n').toStdString();
        EXPECT_FALSE(statuses().join('\n').contains("Process Completed"));
        EXPECT_FALSE(trace.contains(progressCaption(100))) << trace.join('\n').toStdString();
        // A SLOW.csv that existed before the run is kept. One created empty for the stopped
        // request is removed again.
        EXPECT_EQ(QDir(s.HistoricDataFolder).entryList(QDir::Files),
                  c.slowHadHistory ? QStringList({"ABC.csv", "SLOW.csv"}) : QStringList{"ABC.csv"});
        EXPECT_EQ(readAll(historic("SLOW")), QByteArray());
    }
}

// BAD has no market, so its 404 marks it failed while ABC and XYZ still complete.
TEST_F(DownloadRunTest, FailingSymbolIsReportedAndTheRunGoesOn) {
    SymbolList symbols = list({{"ABC", true}, {"BAD", true}, {"XYZ", true}});
    const DownloadRunResult result = run().downloadAllSelectedSymbols(symbols);
    ASSERT_EQ(result.symbols.size(), 3u);
    EXPECT_EQ(result.symbols[0].outcome, SymbolOutcome::Completed);
    EXPECT_EQ(result.symbols[1].outcome, SymbolOutcome::Failed);
    EXPECT_EQ(result.symbols[2].outcome, SymbolOutcome::Completed);
    EXPECT_EQ(result.failed(), QStringList{"BAD"});
    EXPECT_EQ(datesOf(historic("XYZ")), range(ymd(2004, 12, 1), ymd(2005, 1, 7)));
    // The failed symbol's history stays empty and is never called completed.
    EXPECT_EQ(readAll(historic("BAD")), QByteArray());
    EXPECT_FALSE(statuses().contains("Downloading Data for : BAD, Completed"));
    EXPECT_EQ(lastStatus(),
              "Downloading All Selected Symbols, Process Completed - System Ready. Failed Symbols : BAD");
    EXPECT_TRUE(ccMessages().contains("Download failed for : BAD"));
}

TEST_F(DownloadRunTest, RepeatedDaysOfAnOverlappingTableAreNotStoredTwice) {
    // The history runs to 7 Jan. The server then sends every day up to 14 Jan. The 28 weekdays
    // from 1 Dec 2004 to 7 Jan 2005 are already stored and skipped, and the 5 new ones are
    // appended.
    writeHistoric("ABC", range(ymd(2004, 12, 1), ymd(2005, 1, 7)));
    market.ignoreStart(true);
    setEnd(14, 1, 2005);
    const SymbolResult r = run().DownloadSymbol("ABC");
    EXPECT_EQ(r.outcome, SymbolOutcome::Completed) << r.reason.toStdString();
    EXPECT_EQ(r.appended, 5);
    EXPECT_EQ(datesOf(historic("ABC")), range(ymd(2004, 12, 1), ymd(2005, 1, 14)));
    EXPECT_TRUE(ccMessages().contains("Days already stored, not appended again for ABC : 28"))
        << ccMessages().join("|").toStdString();
}

// The check asks for no download, which is why no request reaches the server. The out-of-use count
// runs from the start, the day after the last stored date, to the end date 31 Mar. From 1 Mar that
// is 30 days and reaches the limit of 30; from 2 Mar it is 29, and the symbol is requested.
TEST_F(DownloadRunTest, UpdateDecisionSkipsUpToDateAndOutOfUseSymbols) {
    s.FilterOutOfUseSymboles = 1;
    s.OutOfUseSymbolesPeriodes = 30;
    setEnd(31, 3, 2005);
    struct Case {
        int lastDate;
        bool skip;
        SymbolOutcome outcome;
        QString start;
    };
    const Case cases[] = {
        {ymd(2005, 2, 28), true, SymbolOutcome::OutOfUse, "start 1.3.2005"}, // 30 days: out of use
        {ymd(2005, 3, 1), false, SymbolOutcome::Failed, "start 2.3.2005"},   // 29 days: requested
        {ymd(2005, 3, 31), true, SymbolOutcome::UpToDate, ""},               // the end date is stored
        {ymd(2005, 4, 2), true, SymbolOutcome::UpToDate, ""},                // later than the end
    };
    for (const Case& c : cases) {
        trace.clear();
        // Each case rewrites the history, so only its own last date counts.
        writeHistoric("ABC", {ymd(2005, 1, 3), c.lastDate});
        SymbolResult result;
        EXPECT_EQ(run().CheckHistoricDataForUpdate("ABC", result), c.skip) << c.lastDate;
        if (c.skip) {
            EXPECT_EQ(result.outcome, c.outcome) << c.lastDate;
        }
        if (c.outcome == SymbolOutcome::OutOfUse) {
            EXPECT_EQ(lastStatus(),
                      "Skiped, No Date For More Then 30 Periodes. Check Symbol; Probably Out Of Use");
        }
        if (!c.start.isEmpty()) {
            EXPECT_TRUE(trace.contains(c.start)) << c.lastDate;
        }
    }
    EXPECT_EQ(market.server().requests(), 0);
}

// A missing file is created empty, and the start is today minus 100 days, 30 Sep 2004. An empty
// file gives the same start, overwriting any StartDay left from before. Without a historic folder,
// the check returns true with Failed and creates nothing.
TEST_F(DownloadRunTest, MissingOrEmptyHistoryStartsFromThePeriodLength) {
    SymbolResult result;
    // Missing: created empty.
    EXPECT_FALSE(run().CheckHistoricDataForUpdate("ABC", result));
    EXPECT_TRUE(QFileInfo(historic("ABC")).isFile());
    EXPECT_TRUE(trace.contains("start 30.9.2004"));
    EXPECT_TRUE(statuses().contains(
        historic("ABC") + " Folder And, Or File Does Not Exist. Enter Correct Values - System Ready"));
    // Empty: kept empty, same start.
    s.StartDay = 1;
    EXPECT_FALSE(run().CheckHistoricDataForUpdate("ABC", result));
    EXPECT_EQ(s.StartDay, 30);
    EXPECT_TRUE(statuses().contains("File Exists, but no Data in it, Check Symbol"));
    // No historic folder: nothing is created elsewhere and the symbol fails.
    s.HistoricDataFolder = folder.path() + "/nowhere/";
    EXPECT_TRUE(run().CheckHistoricDataForUpdate("ABC", result));
    EXPECT_EQ(result.outcome, SymbolOutcome::Failed);
    EXPECT_FALSE(QDir(folder.path() + "/nowhere").exists());
}

TEST_F(DownloadRunTest, WithoutHistoricUpdateTheBoxesDateIsUsedAndNothingIsKept) {
    // With historic updating off, the start comes from the date range set here, 3 Jan 2005, and no
    // history file is written.
    s.UpDateHistoricDataFolderOnOff = 0;
    setDownloadRange(s, 3, 1, 2005, 5, 1, 2005);
    const SymbolResult r = run().downloadSingleSymbol("abc");
    EXPECT_EQ(r.outcome, SymbolOutcome::Completed) << r.reason.toStdString();
    EXPECT_EQ(market.startsRequested(), QList<int>{ymd(2005, 1, 3)});
    EXPECT_FALSE(QFile::exists(historic("ABC")));
    EXPECT_FALSE(QFile::exists(historic("abc")));
    // The symbol keeps its case as typed in the file names; the lines hold it upper-cased.
    EXPECT_EQ(datesOf(s.ModifedOriginalDownloadPath + "abc.csv"), range(ymd(2005, 1, 3), ymd(2005, 1, 5)));
    EXPECT_TRUE(QFile::exists(s.OriginalDownLoadPath + "abc.csv"));
    EXPECT_EQ(statuses().first(), "Process Started: Downloading Single Symbol ...");
    EXPECT_EQ(lastStatus(), "Downloading Single Symbols, Process Completed - System Ready");
    // A single-symbol download shows no list position and no progress.
    EXPECT_EQ(trace.filter(QRegularExpression("^(Progress|current)")), QStringList());
}

// Only the first weekday after the last stored date is checked against the first day received. 6
// Jan is a Thursday, so its absence is a gap. Saturday 8 Jan is followed by Monday 10 Jan, with
// only the weekend between.
TEST_F(DownloadRunTest, MissingWeekdayBeforeTheFirstReceivedDayIsReportedAsGap) {
    struct Case {
        int lastStored;
        std::vector<int> market;
        bool gap;
    };
    const Case cases[] = {
        // Stored to Wednesday 5 Jan, the server has nothing for Thursday 6 Jan: a gap.
        {ymd(2005, 1, 5), {ymd(2005, 1, 7), ymd(2005, 1, 10)}, true},
        // Stored to Friday 7 Jan, first received Monday 10 Jan: only a weekend between.
        {ymd(2005, 1, 7), {ymd(2005, 1, 10), ymd(2005, 1, 11)}, false},
    };
    setEnd(12, 1, 2005);
    for (const Case& c : cases) {
        trace.clear();
        writeHistoric("ABC", {c.lastStored});
        market.setMarket("ABC", c.market);
        EXPECT_EQ(run().DownloadSymbol("ABC").outcome, SymbolOutcome::Completed);
        const bool reported = !statuses().filter("Gap In Data For ABC").isEmpty();
        EXPECT_EQ(reported, c.gap) << c.lastStored;
        if (c.gap) {
            EXPECT_TRUE(ccMessages().contains(
                "Gap In Data For ABC: Requested From 20050106, First Day Received 20050107"));
        }
    }
}

// With entries but none ticked, nothing is requested, yet progress still reports 100 % once. An
// empty list reports no progress at all.
TEST_F(DownloadRunTest, NothingSelectedRequestsNothingAndCompletesNoSymbol) {
    SymbolList none = list({{"ABC", false}, {"XYZ", false}});
    const DownloadRunResult r = run().downloadAllSelectedSymbols(none);
    EXPECT_TRUE(r.symbols.empty());
    EXPECT_FALSE(r.anyCompleted());
    EXPECT_EQ(market.server().requests(), 0);
    EXPECT_EQ(trace.filter("Progress"), QStringList{"Progress :  100%"});

    SymbolList empty;
    trace.clear();
    run().downloadAllSelectedSymbols(empty);
    EXPECT_EQ(trace.filter("Progress"), QStringList());
}

TEST_F(DownloadRunTest, QuickListIsResetAndUpdatedPerSymbol) {
    // The quick list is a header line followed by symbol,yyyymmdd lines with CRLF endings.
    writeAll(quickUpdateListPath(), "QSymbole,QLastUpdate\r\nABC,20050101\r\n");
    s.QuickSucessDownloadListOnOff = 1;
    setEnd(7, 1, 2005);
    // An existing entry gets the end date, 20050107. A symbol not yet listed is appended with the
    // same date, and a reset leaves the file empty.
    run().UpdateQuickSuccessList("ABC");
    EXPECT_EQ(readAll(quickUpdateListPath()), "QSymbole,QLastUpdate\r\nABC,20050107\r\n");
    run().UpdateQuickSuccessList("XYZ");
    EXPECT_EQ(readAll(quickUpdateListPath()), "QSymbole,QLastUpdate\r\nABC,20050107\r\nXYZ,20050107\r\n");
    run().ResetQuickSuccessList();
    EXPECT_EQ(readAll(quickUpdateListPath()), QByteArray());
    EXPECT_EQ(lastStatus(), "Quick Succesfull Download List as been Reseted");
}

} // namespace
