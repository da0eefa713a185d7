/*
 * Tests how a quote request is formed and how what comes back is stored. BuildDownloadUrl turns a
 * server name, a symbol, the settings' download range and the three configured addresses into
 * either an address or a failure text. The first tests pin each server's query layout and check
 * that odd symbols stay one encoded query value. The QuoteFilesTest cases run in the fixture's
 * scratch folder and cover the address file, the raw download file, appending price lines,
 * rewriting a downloaded table in place, the last-download view and the alternating request
 * time-out. A last test covers the progress percent and its caption.
 */
#include "launcher/last_download_view.h"
#include "launcher/launcher_state.h"
#include "launcher/price_file.h"
#include "launcher/quote_request.h"
#include "launcher/quote_rewriters.h"
#include "launcher/quote_servers.h"
#include "launcher_logic_fixture.h"
#include "platform/files.h"
#include <QDir>
#include <QUrlQuery>

namespace {
// Server I's, server II's and server III's addresses in that order; the third has https and a port
// so the tests can see both carried over.
const QuoteServerAddresses kAddresses{"http://quotes.example/table.csv", "http://kestravin.example/hist",
                                      "https://three.example:8443/data/table.csv"};

LauncherSettings rangeSettings() {
    LauncherSettings s;
    // The arguments are day, month and year for the start, then for the end: 1 Jan 2000 to 9 May
    // 2004. In the query, a=0 and d=4 show that months are sent counted from zero.
    setDownloadRange(s, 1, 1, 2000, 9, 5, 2004);
    return s;
}
} // namespace

TEST(QuoteAddress, FormsOfEachServer) {
    const LauncherSettings s = rangeSettings();
    struct Case {
        QString server;
        QString expected;
    };
    const Case cases[] = {
        {kServerNameI,
         "http://quotes.example/table.csv?a=0&b=1&c=2000&d=4&e=9&f=2004&s=abc&y=0&g=d&ignore=.csv"},
        {kServerNameIII,
         "https://three.example:8443/data/table.csv?a=0&b=1&c=2000&d=4&e=9&f=2004&s=abc&y=0&g=d&ignore=.csv"},
        {kServerName4,
         "https://three.example:8443/data/table.csv?s=ABC&d=4&e=9&f=2004&g=d&a=0&b=1&c=2000&Ignore=.csv"},
        {kServerName5, "http://quotes.example/table.csv?s=ABC&d=4&e=9&f=2004&g=d&a=0&b=1&c=2000&Ignore=.csv"},
    };
    for (const Case& c : cases) {
        const QuoteAddress a = BuildDownloadUrl(c.server, "ABC", s, kAddresses);
        EXPECT_TRUE(a.ok()) << a.failure.toStdString();
        EXPECT_EQ(a.address, c.expected) << c.server.toStdString();
    }
}

// Server II fills a page template instead, with month/day/two-digit-year dates. For example, 5
// March 2004 becomes 03/05/04, sent with its slashes encoded as %2F.
TEST(QuoteAddress, PageTemplateWithTwoDigitDates) {
    LauncherSettings s = rangeSettings();
    setDownloadRange(s, 5, 3, 2004, 9, 11, 2004);
    EXPECT_EQ(BuildDownloadUrl(kServerNameII, "abc", s, kAddresses).address,
              "http://kestravin.example/hist?template=hisquote.htm&Symbol=ABC&Button=Get+Quotes"
              "&StartDate=03%2F05%2F04&Type=0&EndDate=11%2F09%2F04&Format=0");
}

// Symbols holding separators, escapes, paths, non-ASCII letters or control characters.
TEST(QuoteAddress, HostileSymbolsStayOneQueryValue) {
    const LauncherSettings s = rangeSettings();
    const QString hostile[] = {"AB C", "A&B=C", "X#Y?Z", "BRK+B", "%41", "../../etc/passwd",
                               "Ü\tÖ", "A;B\nC"};
    for (const QString& symbol : hostile) {
        for (const QString& server : {kServerNameI, kServerName4, kServerNameII}) {
            const QuoteAddress a = BuildDownloadUrl(server, symbol, s, kAddresses);
            ASSERT_TRUE(a.ok()) << symbol.toStdString();
            const QUrl url(a.address, QUrl::StrictMode);
            ASSERT_TRUE(url.isValid()) << a.address.toStdString();
            // The symbol must never change the host.
            EXPECT_EQ(url.host(), server == kServerNameII  ? "kestravin.example"
                                  : server == kServerNameI ? "quotes.example"
                                                           : "three.example");
            // A '#' in the symbol must not start a fragment.
            EXPECT_FALSE(url.hasFragment());
            const QUrlQuery query(url);
            const QString key = server == kServerNameII ? "Symbol" : "s";
            // The decoded value must be the symbol after requestSymbol, in the case the server
            // uses.
            QString expected = requestSymbol(symbol);
            expected = server == kServerNameI ? expected.toLower() : expected.toUpper();
            EXPECT_EQ(query.queryItemValue(key, QUrl::FullyDecoded), expected) << a.address.toStdString();
            EXPECT_EQ(query.queryItems().size(), server == kServerNameI   ? 10
                                                 : server == kServerName4 ? 9
                                                                          : 7);
        }
    }
    // The value "abc" shows that the blank in "AB C" is not sent.
    EXPECT_EQ(BuildDownloadUrl(kServerNameI, "AB C", s, kAddresses).address.count("s=abc&"), 1);
}

TEST(QuoteAddress, NoAddressNoRequest) {
    const LauncherSettings s = rangeSettings();
    // With no address set there is a failure text and no address.
    QuoteAddress a = BuildDownloadUrl(kServerNameI, "ABC", s, QuoteServerAddresses{});
    EXPECT_FALSE(a.ok());
    EXPECT_EQ(a.failure,
              "No Address Set For Server I, Nothing Requested. Set The Quote Server Addresses First");
    // Server 4 has no address of its own here: an empty third address fails under server III's
    // name.
    a = BuildDownloadUrl(kServerName4, "ABC", s, QuoteServerAddresses{"http://one.example/t.csv", "", ""});
    EXPECT_EQ(a.failure,
              "No Address Set For Server III, Nothing Requested. Set The Quote Server Addresses First");
    // Refused forms: another scheme, a file path, no scheme, an address that already has a query,
    // and no host.
    for (const QString& bad : {QStringLiteral("ftp://quotes.example/t.csv"),
                               QStringLiteral("file:///etc/passwd"), QStringLiteral("quotes.example/t.csv"),
                               QStringLiteral("http://q.example/t?x=1"), QStringLiteral("http:///nohost")}) {
        a = BuildDownloadUrl(kServerNameI, "ABC", s, QuoteServerAddresses{bad, "", ""});
        EXPECT_FALSE(a.ok()) << bad.toStdString();
        EXPECT_TRUE(a.failure.startsWith("Address Of Server I Is No http Or https Address"))
            << bad.toStdString();
    }
    // A server name outside the known ones is refused with its name in the text.
    EXPECT_EQ(BuildDownloadUrl("SERVER NUMBER 9", "ABC", s, kAddresses).failure,
              "Unknown Download Server : SERVER NUMBER 9");
    // A symbol of blanks only counts as none.
    EXPECT_EQ(BuildDownloadUrl(kServerNameI, "   ", s, kAddresses).failure, "No Symbol To Download");
    // The address may be written with the "?" that precedes the query.
    EXPECT_TRUE(
        BuildDownloadUrl(kServerNameI, "A", s, QuoteServerAddresses{"http://q.example/t.csv?", "", ""})
            .address.startsWith("http://q.example/t.csv?a=0&"));
}

// ---- files ----

class QuoteFilesTest : public LauncherLogicTest {};

TEST_F(QuoteFilesTest, AddressFileRoundTripAndDefaults) {
    // The address file lives in the program folder.
    EXPECT_EQ(quoteServerAddressFile(), file("QuoteServerAddresses.txt"));
    // Before any file is written, all three addresses read as empty.
    const QuoteServerAddresses none = readQuoteServerAddresses();
    EXPECT_TRUE(none.ServerI.isEmpty() && none.ServerII.isEmpty() && none.ServerIII.isEmpty());
    // The line break inside the third address is removed on reading back, so that entry still
    // reads as one address.
    ASSERT_TRUE(writeQuoteServerAddresses({"http://a.example/t.csv", "", "http://c.example/x\r\ny"}));
    const QuoteServerAddresses back = readQuoteServerAddresses();
    EXPECT_EQ(back.ServerI, "http://a.example/t.csv");
    EXPECT_EQ(back.ServerII, "");
    EXPECT_EQ(back.ServerIII, "http://c.example/xy");
}

TEST_F(QuoteFilesTest, RawDownloadIsWrittenWholeOrNotAtAll) {
    const QString orig = folder.path() + "/orig/";
    QDir().mkpath(orig);
    // The file is written under the symbol as given, with CR LF added after the data.
    ASSERT_TRUE(WriteOriginalDownload(orig, "AB C", ".csv", "h\nrow\n", ctx));
    EXPECT_EQ(readAll(orig + "AB C.csv"), "h\nrow\n\r\n"); // the name keeps the blank
    // A failed download leaves the earlier one in place.
    EXPECT_FALSE(WriteOriginalDownload(orig, "AB C", ".csv", "", ctx));
    EXPECT_EQ(readAll(orig + "AB C.csv"), "h\nrow\n\r\n");
    // Names that would leave the folder, and extensions that are no plain extension.
    for (const auto& [symbol, extension] :
         std::initializer_list<std::pair<QString, QString>>{{"../evil", ".csv"},
                                                            {"a/b", ".csv"},
                                                            {"c:x", ".csv"},
                                                            {"A\x01", ".csv"},
                                                            {"ok", "csv"},
                                                            {"ok", ".c/v"},
                                                            {"ok", ".toolong"},
                                                            {"ok", "."}}) {
        trace.clear();
        EXPECT_FALSE(WriteOriginalDownload(orig, symbol, extension, "data", ctx)) << symbol.toStdString();
        // Each refusal leaves a status text.
        EXPECT_FALSE(lastStatus().isEmpty());
    }
    // After all the refusals, the folder still holds only the one good file.
    EXPECT_EQ(QDir(orig).entryList(QDir::Files), QStringList{"AB C.csv"});
    EXPECT_FALSE(QFileInfo::exists(folder.path() + "/evil.csv"));

    trace.clear();
    // A missing target folder is refused with a status that names it.
    EXPECT_FALSE(WriteOriginalDownload(folder.path() + "/missing/", "ABC", ".csv", "data", ctx));
    EXPECT_EQ(lastStatus(), folder.path() + "/missing/ Does Not Exist. Create And/Or Enter Correct Value");
}

TEST_F(QuoteFilesTest, PriceLinesAreAppendedThroughANewFile) {
    const QString path = file("ABC.csv");
    ASSERT_TRUE(appendPriceLines(path, {"ABC,D,20040102, 1, 2, 1, 2, 3, 2"}));
    // Append to the file without a final line end.
    writeAll(path, readAll(path) + "ABC,D,20040105, 1, 2, 1, 2, 3, 2"); // a last line without its end
    // The next append must end the unterminated line first, or the two days would merge into one
    // line.
    ASSERT_TRUE(appendPriceLines(path, {"ABC,D,20040106, 1, 2, 1, 2, 3, 2"}));
    EXPECT_EQ(readAll(path), "ABC,D,20040102, 1, 2, 1, 2, 3, 2\r\nABC,D,20040105, 1, 2, 1, 2, 3, 2\r\n"
                             "ABC,D,20040106, 1, 2, 1, 2, 3, 2\r\n");
    // A path in a missing folder makes appending fail.
    EXPECT_FALSE(appendPriceLines(file("no/such/folder.csv"), {"x"}));
}

TEST_F(QuoteFilesTest, ModifiedFileIsRewrittenOrEmptied) {
    LauncherSettings s;
    // Only the modified-data view is switched on, so the view is shown just once.
    s.ShowModified = 1;
    s.ShowOriginal = 0;
    const QString path = file("XYZ.csv");
    writeAll(path,
             "Date,Open,High,Low,Close,Volume,Adj Close\n2-Jan-04,1,2,1,2,3,2\n31-Dec-03,1,2,1,2,0,2\n\r\n");
    bool failed = true;
    TrimQuoteTableFile(path, failed, "xyz", kServerNameI, s, ctx);
    EXPECT_FALSE(failed);
    // The newest-first rows come out oldest first in the price-line form, the symbol upper-cased,
    // and the trailing CR LF of the raw download dropped.
    EXPECT_EQ(readAll(path), "XYZ,D,20031231, 1, 2, 1, 2, 0, 2\r\nXYZ,D,20040102, 1, 2, 1, 2, 3, 2\r\n");
    // The view text is the lines joined without their CR LF.
    EXPECT_EQ(launcherState().lastDownloadText,
              "XYZ,D,20031231, 1, 2, 1, 2, 0, 2XYZ,D,20040102, 1, 2, 1, 2, 3, 2");
    EXPECT_EQ(lastStatus(), "Modifed Data For : XYZ Completed. TimeOut");
    EXPECT_EQ(count("view Modifed Data For : XYZ"), 1);

    writeAll(path, "<HTML>gone</HTML>\r\n");
    // A web page instead of a table fails and empties the file.
    TrimQuoteTableFile(path, failed, "xyz", kServerNameI, s, ctx);
    EXPECT_TRUE(failed);
    EXPECT_EQ(readAll(path), "");
    EXPECT_EQ(lastStatus(), "Downloaded Data Is A Web Page, Not A Quote Table : XYZ");

    writeAll(path, "Date,Open,High,Low,Close,Volume,Adj Close\n2-Jan-04,1,2,1,2,3,2\n\r\n");
    // Under server 5 this same table fails and the file is emptied.
    TrimQuoteTableFile(path, failed, "xyz", kServerName5, s, ctx);
    EXPECT_TRUE(failed);
    EXPECT_EQ(readAll(path), "");

    // A missing file fails and is not created.
    TrimQuoteTableFile(file("missing.csv"), failed, "xyz", kServerNameI, s, ctx);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(QFileInfo::exists(file("missing.csv")));
}

TEST_F(QuoteFilesTest, TableWithoutItsEndMarkerLeavesNoDaysAndSaysSoInTheLog) {
    LauncherSettings s;
    const QString path = file("XYZ.csv");
    writeAll(path, "Date,Open,High,Low,Close,Volume,Adj Close\n2-Jan-04,1,2,1,2,3,2\n\r\n");
    bool failed = true;
    // A server III table without its end marker is no failure, but the file is emptied and the
    // message log says why.
    TrimQuoteTableFile(path, failed, "xyz", kServerNameIII, s, ctx);
    EXPECT_FALSE(failed);
    EXPECT_EQ(readAll(path), "");
    EXPECT_TRUE(ccMessages().contains("Downloaded Table Without End Marker, No Days Kept, Server III : XYZ"))
        << ccMessages().join("|").toStdString();
}

TEST_F(QuoteFilesTest, LastDownloadViewFollowsItsOptions) {
    writeAll(file("h.csv"), "A,D,20040102, 1, 2, 1, 2, 3, 2\r\nA,D,20040105, 1, 2, 1, 2, 3, 2\r\n");
    QString text = "unchanged";
    // The two flags choose whether the file is read into the text: with both off the text stays as
    // it was, and with the second one on it gets the file's lines joined.
    ReadFileForDisplay(0, 0, file("h.csv"), text);
    EXPECT_EQ(text, "unchanged");
    ReadFileForDisplay(0, 1, file("h.csv"), text);
    EXPECT_EQ(text, "A,D,20040102, 1, 2, 1, 2, 3, 2A,D,20040105, 1, 2, 1, 2, 3, 2");

    services.BeepOnOff = 1;
    const uint64_t beeps = platform::beepCount();
    // With both flags off, nothing is shown and nothing is traced.
    ShowLastDownloadData(0, 0, "x", "A", "Historical Data for : ", ctx);
    EXPECT_TRUE(trace.isEmpty());
    // The first flag shows the received text as it is and sets a status, with one beep since
    // BeepOnOff is on.
    ShowLastDownloadData(1, 0, "received\ntext", "A", "Original Data For : ", ctx);
    EXPECT_EQ(trace,
              QStringList({"view Original Data For : A", "UM: Original Data For : A Completed. TimeOut"}));
    EXPECT_EQ(launcherState().lastDownloadText, "received\ntext");
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    ShowLastDownloadData(0, 1, "received\ntext", "A", "Original Data For : ", ctx); // same text: no beep
    EXPECT_EQ(platform::beepCount(), beeps + 1);
}

TEST_F(QuoteFilesTest, TimeOutAlternatesAcrossTries) {
    LauncherSettings& s = launcherSettings(); // the box shows the program's setting
    s.TimeOutInSecounds = 3;
    // Each toggle moves the setting by one, in alternating directions: 3, 4, 3, 4. The box shows
    // each new value, and the request time-out is set in milliseconds.
    QuoteTransfer transfer;
    for (int i = 0; i < 3; ++i)
        transfer.ToggleRequestTimeout(s, ctx);
    EXPECT_EQ(trace, QStringList({"time-out box 4", "time-out box 3", "time-out box 4"}));
    EXPECT_EQ(s.TimeOutInSecounds, 4);
    // After three toggles the direction is -1, so the next toggle lowers the setting.
    EXPECT_EQ(transfer.TimeOutToggle, -1);
    EXPECT_EQ(transfer.transfer().requestTimeout(), 4000);
    // Reaching 0 or less still leaves the request a time-out of its own.
    s.TimeOutInSecounds = 1;
    // With the direction at -1, 1 goes down to 0, but the request still gets 1000 ms.
    transfer.ToggleRequestTimeout(s, ctx);
    EXPECT_EQ(s.TimeOutInSecounds, 0);
    EXPECT_EQ(transfer.requestTimeoutMs(s), 1000);
    s.TimeOutInSecounds = 32767;
    // The direction is now upward, yet 32767 stays 32767: the setting never goes above it.
    transfer.ToggleRequestTimeout(s, ctx);
    EXPECT_EQ(s.TimeOutInSecounds, 32767);
}

TEST(QuoteProgress, PercentOfTheList) {
    // An empty list has no percent, so there is no division by zero.
    EXPECT_FALSE(progressPercent(0, 0).has_value());
    EXPECT_DOUBLE_EQ(*progressPercent(1, 4), 25.0);
    EXPECT_DOUBLE_EQ(*progressPercent(4, 4), 100.0);
    EXPECT_EQ(progressCaption(25), "Progress :  25%");
    EXPECT_EQ(progressCaption(100.0 / 3), "Progress :  33%");
    // 12.5 shows as 12; the value is padded after the colon.
    EXPECT_EQ(progressCaption(12.5), "Progress :  12%");
}
