/*
 * Tests the functions that turn a downloaded quote table into price-file lines. rewriteCommaTable
 * takes a server, the raw bytes, a symbol and the current year. It returns a QuoteTableResult that
 * is either refused, with a status message and no lines or days, or accepted, with one line and
 * one parsed day per row and possibly a notice. Parameterised cases feed the comma tables of
 * servers I, III and 4, and through rewriteQuoteTable the HTML page of server II. Further tests
 * cover the helpers for joining text, month names, two-digit years, symbol checks, row limits and
 * the number-to-text form the lines use.
 */
#include "launcher/launcher_settings.h"
#include "launcher/quote_rewriters.h"
#include "platform/vbtext.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {
// The current year the two-digit years are resolved against.
constexpr int kYear = 2026;
const QByteArray kHeader = "Date,Open,High,Low,Close,Volume,Adj Close\n";

// A case is accepted when refusal is null, and refused with that exact status text otherwise.
struct RewriteCase {
    const char* name;
    QuoteServer server;
    QByteArray table;
    QStringList lines;             // expected lines when accepted
    const char* refusal = nullptr; // expected status text when refused
};

// gtest prints a case by its name, not by its bytes.
void PrintTo(const RewriteCase& c, std::ostream* os) {
    *os << c.name;
}

class CommaTableTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(CommaTableTest, RewritesOrRefusesWhole) {
    const RewriteCase& c = GetParam();
    // The symbol is given in lower case, so accepted lines show it upper-cased as XYZ.
    const QuoteTableResult r = rewriteCommaTable(c.server, c.table, "xyz", kYear);
    if (c.refusal) {
        EXPECT_TRUE(r.refused);
        EXPECT_EQ(r.message, QString::fromLatin1(c.refusal));
        EXPECT_TRUE(r.days.empty());
        EXPECT_TRUE(r.lines.isEmpty());
    } else {
        EXPECT_FALSE(r.refused) << r.message.toStdString();
        EXPECT_EQ(r.lines, c.lines);
        // Each line has exactly one parsed day behind it.
        EXPECT_EQ(r.days.size(), static_cast<size_t>(c.lines.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommaTableTest,
    ::testing::Values(
        RewriteCase{"TwoDaysNewestFirstComeOutOldestFirst",
                    QuoteServer::ServerI,
                    kHeader + "2-Jan-04,27.58,27.77,27.33,27.45,44487700,27.45\n"
                              "31-Dec-03,27.1,27.5,27,27.2,1000,27.2\n",
                    {"XYZ,D,20031231, 27.1, 27.5, 27, 27.2, 1000, 27.2",
                     "XYZ,D,20040102, 27.58, 27.77, 27.33, 27.45, 44487700, 27.45"}},
        RewriteCase{"NumberForms",
                    QuoteServer::ServerI,
                    kHeader + "15-Mar-99,.5,1,-2,0.5,0,-1.25\n",
                    {"XYZ,D,19990315, .5, 1,-2, .5, 0,-1.25"}},
        RewriteCase{"LastRowWithoutLineEnd",
                    QuoteServer::ServerI,
                    kHeader + "5-May-10,1,2,1,2,3,2",
                    {"XYZ,D,20100505, 1, 2, 1, 2, 3, 2"}},
        RewriteCase{"SlidingCentury",
                    QuoteServer::ServerI,
                    kHeader + "1-Jan-28,1,1,1,1,1,1\n1-Jan-27,1,1,1,1,1,1\n1-Jan-20,1,1,1,1,1,1\n"
                              "1-Jan-19,1,1,1,1,1,1\n",
                    {"XYZ,D,20190101, 1, 1, 1, 1, 1, 1", "XYZ,D,20200101, 1, 1, 1, 1, 1, 1",
                     "XYZ,D,20270101, 1, 1, 1, 1, 1, 1", "XYZ,D,19280101, 1, 1, 1, 1, 1, 1"}},
        RewriteCase{"HeaderOnlyHasNoDays", QuoteServer::ServerI, kHeader, {}},
        RewriteCase{"ServerIIICutAtComment",
                    QuoteServer::ServerIII,
                    kHeader + "2-Jan-04,1,2,1,2,3,2\n<!-- t4.finance.example compressed -->\n",
                    {"XYZ,D,20040102, 1, 2, 1, 2, 3, 2"}},
        RewriteCase{"Server4CutAtComment",
                    QuoteServer::Server4,
                    kHeader + "2-Feb-04,1,2,1,2,3,2\n<!-- x -->",
                    {"XYZ,D,20040202, 1, 2, 1, 2, 3, 2"}},
        RewriteCase{"Empty", QuoteServer::ServerI, "", {}, "Downloaded File Empty, Check Settings, Server I"},
        RewriteCase{"EmptyServerIII",
                    QuoteServer::ServerIII,
                    "",
                    {},
                    "Downloaded File Empty, Check Settings, Server III"},
        RewriteCase{"ErrorPage",
                    QuoteServer::ServerI,
                    "<HTML><body>Not found</body></HTML>",
                    {},
                    "Downloaded Data Is A Web Page, Not A Quote Table : XYZ"},
        RewriteCase{"PlainTextErrorPage",
                    QuoteServer::ServerI,
                    "Sorry, the symbol is unknown.\n",
                    {},
                    "Downloaded Data Is No Quote Table : XYZ"},
        RewriteCase{"FiveCommas",
                    QuoteServer::ServerI,
                    kHeader + "2-Jan-04,,,,,,\n",
                    {},
                    "Downloaded Table Has Empty Fields, Not Used : XYZ"},

        RewriteCase{"TextInANumberRefusesTheWholeTable",
                    QuoteServer::ServerI,
                    kHeader + "2-Jan-04,1,2,1,2,3,2\n1-Jan-04,1,x,1,2,3,2\n",
                    {},
                    "Error In DataTrimmer Module, Process Stopped : XYZ"},
        RewriteCase{"EightFields",
                    QuoteServer::ServerI,
                    kHeader + "2-Jan-04,1,2,1,2,3,2,9\n",
                    {},
                    "Error In DataTrimmer Module, Process Stopped : XYZ"},
        RewriteCase{"NoCalendarDay",
                    QuoteServer::ServerI,
                    kHeader + "31-Feb-04,1,2,1,2,3,2\n",
                    {},
                    "Error In DataTrimmer Module, Process Stopped : XYZ"},
        RewriteCase{"MonthNameInLowerCase",
                    QuoteServer::ServerI,
                    kHeader + "2-jan-04,1,2,1,2,3,2\n",
                    {},
                    "Error In DataTrimmer Module, Process Stopped : XYZ"},
        RewriteCase{"HighBelowLow",
                    QuoteServer::Server4,
                    kHeader + "2-Jan-04,1,1,2,1,3,2\n<!--",
                    {},
                    "Error In DataTrimmer Module Server 4, Process Stopped : XYZ"},
        RewriteCase{"EmptyRowAfterTheLast",
                    QuoteServer::ServerIII,
                    kHeader + "2-Jan-04,1,2,1,2,3,2\n\n<!--",
                    {},
                    "Error In DataTrimmer Module Server III, Process Stopped : XYZ"},
        RewriteCase{"RowsEndingInCrLfJoinIntoOne",
                    QuoteServer::ServerI,
                    kHeader + "2-Jan-04,1,2,1,2,3,2" + "1-Jan-04,1,2,1,2,3,2\n",
                    {},
                    "Error In DataTrimmer Module, Process Stopped : XYZ"}),
    [](const ::testing::TestParamInfo<RewriteCase>& info) { return std::string(info.param.name); });

// A table of server III or 4 ends at its comment: without one, nothing of it is kept, and the
// symbol has no new days rather than a failure; the message log says why.
TEST(QuoteRewriters, TableWithoutItsEndMarkerHasNoDays) {
    // Each server is paired with the name that its notice uses.
    for (const auto& [server, suffix] :
         {std::pair{QuoteServer::ServerIII, "Server III"}, std::pair{QuoteServer::Server4, "Server 4"}}) {
        const QuoteTableResult r =
            rewriteCommaTable(server, kHeader + "2-Jan-04,1,2,1,2,3,2\n", "xyz", kYear);
        EXPECT_FALSE(r.refused) << suffix;
        EXPECT_TRUE(r.days.empty()) << suffix;
        EXPECT_TRUE(r.lines.isEmpty()) << suffix;
        EXPECT_EQ(r.notice,
                  QString("Downloaded Table Without End Marker, No Days Kept, ") + suffix + " : XYZ");
    }
    // Server I tables have no comment: theirs is no notice.
    EXPECT_TRUE(rewriteCommaTable(QuoteServer::ServerI, kHeader + "2-Jan-04,1,2,1,2,3,2\n", "xyz", kYear)
                    .notice.isEmpty());
}

TEST(QuoteRewriters, JoinedTextDropsCrAndCrLfAndKeepsLf) {
    // CR LF and a lone CR are removed, while LF stays.
    EXPECT_EQ(joinedText("a\r\nb\rc\nd\r\n"), "abc\nd");
    // A raw download is the table followed by CR LF: the joined text is the table as received.
    EXPECT_EQ(joinedBytes(kHeader + "x\n\r\n"), kHeader + "x\n");
}

TEST(QuoteRewriters, MonthNamesAndCentury) {
    QString date = "02-Jan-04 15-Dec-99 Mayday";
    // Month names are replaced as plain text wherever they appear, so "Mayday" becomes "05day".
    ReplaceMonthNames(date);
    EXPECT_EQ(date, "02-01-04 15-12-99 05day");
    // With the year 2026, 27 becomes 2027 and 28 becomes 1928.
    EXPECT_EQ(slidingCenturyYear(27, 2026), 2027);
    EXPECT_EQ(slidingCenturyYear(28, 2026), 1928);
    // In 2099 every two-digit year is one of the 2000s.
    EXPECT_EQ(slidingCenturyYear(0, 2099), 2000);
    EXPECT_EQ(slidingCenturyYear(99, 2099), 2099);
}

TEST(QuoteRewriters, ASymbolThatCannotBeAFieldIsRefused) {
    // An empty or blank symbol, or one holding a comma, a quote or a tab, would break the line's
    // first field.
    for (const char* symbol : {"", "  ", "A,B", "A\"B", "A\tB"}) {
        const QuoteTableResult r =
            rewriteCommaTable(QuoteServer::ServerI, kHeader + "2-Jan-04,1,2,1,2,3,2\n", symbol, kYear);
        EXPECT_TRUE(r.refused) << symbol;
    }
    EXPECT_EQ(
        rewriteCommaTable(QuoteServer::ServerI, kHeader + "2-Jan-04,1,2,1,2,3,2\n", "brk.b", kYear).lines,
        QStringList{"BRK.B,D,20040102, 1, 2, 1, 2, 3, 2"});
    // Blanks are dropped and the rest is upper-cased: "ab c" becomes ABC.
    EXPECT_EQ(
        rewriteCommaTable(QuoteServer::ServerI, kHeader + "2-Jan-04,1,2,1,2,3,2\n", "ab c", kYear).lines,
        QStringList{"ABC,D,20040102, 1, 2, 1, 2, 3, 2"});
}

TEST(QuoteRewriters, TooManyDaysAreRefused) {
    QByteArray table = kHeader;
    // 32001 rows, all with the same date.
    for (int i = 0; i < 32001; ++i)
        table += "2-Jan-04,1,2,1,2,3,2\n";
    EXPECT_TRUE(rewriteCommaTable(QuoteServer::ServerI, table, "X", kYear).refused);
}

// ---- server II ----

QByteArray pageRow(bool odd, const QByteArray& date, const QList<QByteArray>& numbers) {
    // The two row classes alternate as on the page: a centred date cell, then right-aligned number
    // cells.
    QByteArray row = odd ? R"(<tr class="r1style"><td class="tdt" align="center">)"
                         : R"(<tr class="r2style"><td class="tdt" align="center">)";
    row += date + "</td>";
    for (const QByteArray& n : numbers)
        row += R"(<td class="tdt" align="right">)" + n + "</td>";
    return row + "</tr>";
}
// The header row uses th cells and gives no day.
const QByteArray kPageHead = "<html><body><table><tr><th>Date</th><th>Open</th></tr>\n";
// This row closes the table; the NoRowAfterTheTable case shows that, without it, no rows are
// taken.
const QByteArray kPageTail = "<tr bgcolor=\"#ffffff\"><td colspan=6>Source</td></tr></table></body></html>";

class QuotePageTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(QuotePageTest, RewritesOrRefusesWhole) {
    const RewriteCase& c = GetParam();
    const QuoteTableResult r = rewriteQuoteTable(kServerNameII, c.table, "xyz", kYear);
    if (c.refusal) {
        EXPECT_TRUE(r.refused);
        EXPECT_EQ(r.message, QString::fromLatin1(c.refusal));
        EXPECT_TRUE(r.lines.isEmpty());
    } else {
        EXPECT_FALSE(r.refused) << r.message.toStdString();
        EXPECT_EQ(r.lines, c.lines);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuotePageTest,
    ::testing::Values(
        RewriteCase{
            "TwoRowsInPageOrder",
            QuoteServer::ServerII,
            kPageHead + pageRow(true, "01/02/04", {"27.58", "27.77", "27.33", "27.45", "1,234,500"}) +
                pageRow(false, "01/05/04", {"27.5", "28", "27.4", "27.9", "900"}) + kPageTail,
            {"XYZ,D,20040102,27.58,27.77,27.33,27.45,1234500,0", "XYZ,D,20040105,27.5,28,27.4,27.9,900,0"}},
        RewriteCase{"RowsOnLinesOfTheirOwn",
                    QuoteServer::ServerII,
                    kPageHead + pageRow(true, "12/31/99", {"1", "2", "1", "2", "3"}) + "\n  " +
                        pageRow(false, "01/03/00", {"1", "2", "1", "2", "3"}) + "\n" + kPageTail,
                    {"XYZ,D,19991231,1,2,1,2,3,0", "XYZ,D,20000103,1,2,1,2,3,0"}},
        RewriteCase{"Empty",
                    QuoteServer::ServerII,
                    "",
                    {},
                    "Failed Downloaded, File Empty, Check Settings, SERVER II"},
        RewriteCase{"NoRows",
                    QuoteServer::ServerII,
                    kPageHead + kPageTail,
                    {},
                    "No Data in Downloaded File, SERVER II"},
        RewriteCase{"NoRowAfterTheTable",
                    QuoteServer::ServerII,
                    kPageHead + pageRow(true, "01/02/04", {"1", "2", "1", "2", "3"}),
                    {},
                    "No Data in Downloaded File, SERVER II"},
        RewriteCase{"NotANumber",
                    QuoteServer::ServerII,
                    kPageHead + pageRow(true, "01/02/04", {"1", "N/A", "1", "2", "3"}) + kPageTail,
                    {},
                    "Error In DataTrimmer Module Server II, Process Stopped : XYZ"},
        RewriteCase{"MissingCell",
                    QuoteServer::ServerII,
                    kPageHead + pageRow(true, "01/02/04", {"1", "2", "1", "2"}) + kPageTail,
                    {},
                    "Error In DataTrimmer Module Server II, Process Stopped : XYZ"},
        RewriteCase{"NoCalendarDay",
                    QuoteServer::ServerII,
                    kPageHead + pageRow(true, "13/02/04", {"1", "2", "1", "2", "3"}) + kPageTail,
                    {},
                    "Error In DataTrimmer Module Server II, Process Stopped : XYZ"},
        RewriteCase{"ForeignRowInTheTable",
                    QuoteServer::ServerII,
                    kPageHead + pageRow(true, "01/02/04", {"1", "2", "1", "2", "3"}) +
                        "<tr><td>ad</td></tr>" + kPageTail,
                    {},
                    "Error In DataTrimmer Module Server II, Process Stopped : XYZ"}),
    [](const ::testing::TestParamInfo<RewriteCase>& info) { return std::string(info.param.name); });

// The name must match exactly; a lower-case spelling or an empty name finds no rewriter.
TEST(QuoteRewriters, ServerNamesWithoutARewriterAreRefused) {
    const QByteArray table = kHeader + "2-Jan-04,1,2,1,2,3,2\n";
    for (const QString& name :
         {QStringLiteral("SERVER NUMBER 5"), QStringLiteral("server number 1"), QString()}) {
        const QuoteTableResult r = rewriteQuoteTable(name, table, "X", kYear);
        EXPECT_TRUE(r.refused);
        EXPECT_EQ(r.message, "No Quote Table Rewriter For Server : " + name);
    }
    EXPECT_FALSE(rewriteQuoteTable(kServerNameI, table, "X", kYear).refused);
    // A server 4 table needs its end marker here to be accepted.
    EXPECT_FALSE(rewriteQuoteTable(kServerName4, table + "<!--", "X", kYear).refused);
}

// The numbers of a comma table reach the file in the number-to-text form whatever way the table
// writes them: leading and trailing zeros, signs, exponents, more digits than a double holds.
TEST(QuoteRewriters, ADayIsWrittenOnlyWhenEveryFieldReadsBack) {
    // Values at the top of the number range: the largest ones are written with 15 digits that round
    // above it, a text no reader takes as a number, so their table is refused.
    const struct {
        const char* row;
        bool refused;
    } cases[] = {
        {"2-Jan-04,1,1.7976931348623157E+308,1,1,0,1", true},
        {"2-Jan-04,-1.7976931348623157E+308,1,-1.7976931348623157E+308,1,0,1", true},
        {"2-Jan-04,1,2,1,1,1.7976931348623157E+308,1", true},
        {"2-Jan-04,1,2,1,1,0,1.7976931348623E+308", false},
        {"2-Jan-04,1,1E+308,1,1,0,1", false},
    };
    // An accepted row must give six number fields that read back as finite numbers.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const QuoteTableResult r =
            rewriteCommaTable(QuoteServer::ServerI, kHeader + c.row + "\n", "X", kYear);
        EXPECT_EQ(r.refused, c.refused);
        if (r.refused) {
            EXPECT_EQ(r.message, QString("Error In DataTrimmer Module, Process Stopped : X"));
            continue;
        }
        ASSERT_EQ(r.lines.size(), 1);
        const QStringList fields = r.lines[0].split(',');
        ASSERT_EQ(fields.size(), 9);
        // Fields 3 to 8 hold the six numbers after the symbol, the D and the date.
        for (int f = 3; f < 9; ++f) {
            bool ok = false;
            const double back = vb::toNumber(fields[f], &ok);
            EXPECT_TRUE(ok && std::isfinite(back)) << fields[f].toStdString();
        }
    }
}

TEST(QuoteRewriters, NumbersAreWrittenAsTheirValuesNumberToTextForm) {
    QStringList texts = {"27.580",
                         "0044",
                         "-.5",
                         "+3",
                         "0.0001",
                         "0.00001",
                         "-0",
                         "0.000",
                         "1.5E3",
                         "1.5e-7",
                         "123456789012345",
                         "1234567890123456",
                         "99999999999999.9",
                         "0.123456789012345678",
                         "-27.45",
                         "1000000000",
                         "3.",
                         "  12.5  ",
                         "-0.000123",
                         "7.0000000000000001"};
    for (int i = 0; i < 2000; ++i) // a sweep of prices as tables write them
        texts << QString::number(i * 0.37 - 100, 'f', i % 7);
    for (const QString& t : texts) {
        // The same text fills open, high, low, close and the last field, with volume 0, so a
        // single expected form covers five fields.
        const QByteArray table = kHeader + "2-Jan-04," + t.toLatin1() + "," + t.toLatin1() + "," +
                                 t.toLatin1() + "," + t.toLatin1() + ",0," + t.toLatin1() + "\n";
        const QuoteTableResult r = rewriteCommaTable(QuoteServer::ServerI, table, "X", kYear);
        ASSERT_FALSE(r.refused) << t.toStdString();
        // The expected text is the value of the input text, written back by the number-to-text
        // conversion the lines use.
        const QString n = vb::str(vb::toNumber(t));
        EXPECT_EQ(r.lines, QStringList{"X,D,20040102," + n + "," + n + "," + n + "," + n + ", 0," + n})
            << t.toStdString();
    }
}

} // namespace
