/*
 * Rewrites a downloaded quote table into price-file lines of the form SYMBOL,D,yyyymmdd followed
 * by open, high, low, close, volume and others, refusing the whole table at the first row it
 * cannot read. rewriteQuoteTable picks the reader by server name: the comma table of servers I,
 * III and 4, or the HTML rows of server II's page; server 5 and unknown names are refused. Each
 * reader checks every day with checkPriceDay and returns both the parsed days and the text lines.
 * The comma table is reversed from its listed order, while the page keeps page order.
 * TrimQuoteTableFile reads the downloaded file and runs the rewrite, then either replaces the file
 * with the lines or empties it on refusal before showing the result.
 */
#include "launcher/quote_rewriters.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "common/sequential_input.h"
#include "launcher/last_download_view.h"
#include "launcher/launcher_host.h"
#include "launcher/launcher_settings.h"
#include "launcher/symbol_list.h"
#include "platform/files.h"
#include "platform/vbtext.h"
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace {
// Upper bounds on the rows read. The comma table is refused above this many rows, and
// TrimQuoteTableFile derives its read size limit from it; the page is refused when a row would
// pass kMaxQuotePageRows.
constexpr int kMaxCommaTableDays = 32000;
constexpr int kMaxQuotePageRows = 22500;

// Server II's rows start with one of two markers that alternate by row class. The first odd-row
// marker starts the part read, and the first kRowAfterTable after it ends it.
constexpr std::string_view kOddRowStart = R"(<tr class="r1style"><td class="tdt" align="center">)";
constexpr std::string_view kEvenRowStart = R"(<tr class="r2style"><td class="tdt" align="center">)";
constexpr std::string_view kNumberCellStart = R"(<td class="tdt" align="right">)";
constexpr std::string_view kRowAfterTable = "<tr bgcolor=";

// A refusal carries its message and whether the error beep or the plain beep goes with it; days
// and lines stay empty.
QuoteTableResult refusedTable(const QString& message, bool errorBeep) {
    QuoteTableResult r;
    r.refused = true;
    r.message = message;
    r.errorBeep = errorBeep;
    return r;
}

QString serverSuffix(QuoteServer server) {
    switch (server) {
    case QuoteServer::ServerI:
        return QStringLiteral("Server I");
    case QuoteServer::ServerII:
        return QStringLiteral("SERVER II");
    case QuoteServer::ServerIII:
        return QStringLiteral("Server III");
    case QuoteServer::Server4:
        return QStringLiteral("Server 4");
    case QuoteServer::Server5:
        return QStringLiteral("Server 5");
    }
    return {};
}

QString trimmerError(QuoteServer server, const QString& fileSymbol) {
    switch (server) {
    case QuoteServer::ServerIII:
        return QStringLiteral("Error In DataTrimmer Module Server III, Process Stopped : ") + fileSymbol;
    case QuoteServer::Server4:
        return QStringLiteral("Error In DataTrimmer Module Server 4, Process Stopped : ") + fileSymbol;
    case QuoteServer::ServerII:
        return QStringLiteral("Error In DataTrimmer Module Server II, Process Stopped : ") + fileSymbol;
    default:
        return QStringLiteral("Error In DataTrimmer Module, Process Stopped : ") + fileSymbol;
    }
}

const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlankOrLineEnd(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Strips spaces, tabs, CR and LF from both ends only; blanks inside are kept.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlankOrLineEnd(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlankOrLineEnd(text.back()))
        text.remove_suffix(1);
    return text;
}

// Gives -1 when fewer than two characters remain at `at` or either is not a digit: ("a05", 1)
// gives 5, ("5", 0) gives -1.
int twoDigitValue(std::string_view text, size_t at) {
    if (at + 2 > text.size() || !isDigit(text[at]) || !isDigit(text[at + 1])) return -1;
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// 2004, 1, 2 gives 20040102. A day not in the calendar, such as February 30, gives 0, which every
// caller here treats as no date.
int yyyymmdd(int year, int month, int day) {
    return vb::isValidDate(year, month, day) ? year * 10000 + month * 100 + day : 0;
}

// "2-Jan-04" or "15-Mar-99" (a day of one or two digits, the English month abbreviation, a
// two-digit year) as yyyymmdd; 0 for any other text or no calendar day.
int commaTableDate(std::string_view text, int currentYear) {
    // Trace of "15-Mar-99": the dash at 2 gives day 15 from two digits, the length must be 2 + 7 =
    // 9, and the second dash sits at 6. "Mar" gives month 3, and the two digits at 7 give year 99.
    // The month match is case-sensitive.
    const size_t dash = text.find('-');
    if (dash != 1 && dash != 2) return 0;
    const int day = dash == 1 ? (isDigit(text[0]) ? text[0] - '0' : -1) : twoDigitValue(text, 0);
    if (day < 0 || text.size() != dash + 7 || text[dash + 4] != '-') return 0;
    int month = 0;
    for (int m = 0; m < 12 && month == 0; ++m)
        if (text.substr(dash + 1, 3) == kMonthNames[m]) month = m + 1;
    const int year = twoDigitValue(text, dash + 5);
    if (month == 0 || year < 0) return 0;
    return yyyymmdd(slidingCenturyYear(year, currentYear), month, day);
}

// "mmddyy" (the date cell with its "/" removed) as yyyymmdd; 0 when it is no calendar day.
int quotePageDate(std::string_view text, int currentYear) {
    // Needs exactly six digits: "030504" gives month 3, day 5 and year 04 before the century is
    // chosen.
    if (text.size() != 6) return 0;
    const int month = twoDigitValue(text, 0), day = twoDigitValue(text, 2), year = twoDigitValue(text, 4);
    if (month < 0 || day < 0 || year < 0) return 0;
    return yyyymmdd(slidingCenturyYear(year, currentYear), month, day);
}

// A number field read by the platform's rules; an empty field is no number here.
bool fieldNumber(std::string_view field, double& value) {
    // Empty fields fail before numberFromItem sees them.
    return !field.empty() && numberFromItem(field, value);
}

// The number-to-text form of a plain decimal text ("27.580", "-.5", "0044") made from its digits,
// which is what the value would give for up to 15 significant digits in the fixed range (0.0001
// up); other texts go through the value.
void appendNumberText(std::string& line, std::string_view field, double value) {
    // Trace of "27.580": whole is "27", fraction is "580" and nothing is left, so the text is
    // plain. The trailing zero is dropped and " 27.58" is appended. Likewise "-.5" gives "-.5",
    // "0044" gives " 44" and "0.000" gives " 0".
    std::string_view rest = field;
    bool negative = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    const auto digitRun = [](std::string_view text) {
        size_t n = 0;
        while (n < text.size() && isDigit(text[n]))
            ++n;
        return n;
    };
    std::string_view whole = rest.substr(0, digitRun(rest));
    rest.remove_prefix(whole.size());
    std::string_view fraction;
    if (!rest.empty() && rest.front() == '.') {
        rest.remove_prefix(1);
        fraction = rest.substr(0, digitRun(rest));
        rest.remove_prefix(fraction.size());
    }
    // plain needs the whole field consumed and at least one digit. A text like "1e5" or "12abc"
    // leaves rest non-empty and goes through the value.
    bool plain = rest.empty() && (!whole.empty() || !fraction.empty());
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    // Without whole digits, at most three zeros may lead the fraction: ".0005" stays plain, while
    // ".00005" goes through the value. With whole digits, the digit total must be at most 15.
    if (plain && whole.empty()) {
        const size_t leadingZeros = std::min(fraction.find_first_not_of('0'), fraction.size());
        plain = leadingZeros <= 3 && fraction.size() - leadingZeros <= 15;
    } else if (plain) {
        plain = whole.size() + fraction.size() <= 15;
    }
    if (!plain) {
        line += platform::toFileBytes(vb::str(value)).toStdString();
        return;
    }
    if (whole.empty() && fraction.empty()) {
        line += " 0";
        return;
    }
    // A non-negative number gets a leading space in place of the sign. A negative zero such as
    // "-0.0" has already become " 0" above.
    line += negative ? '-' : ' ';
    line += whole;
    if (!fraction.empty()) {
        line += '.';
        line += fraction;
    }
}

// True when five commas follow each other (one pass; a search for the five would restart at every
// comma of the table).
bool hasFiveCommas(std::string_view text) {
    // run counts consecutive commas and resets at any other character: "1,,,,,2" gives true,
    // ",,,,x," gives false.
    int run = 0;
    for (char c : text) {
        run = c == ',' ? run + 1 : 0;
        if (run == 5) return true;
    }
    return false;
}

// The fields of a row split at commas, when it has exactly `count` of them.
template <size_t N> bool splitFields(std::string_view row, std::array<std::string_view, N>& fields) {
    // f is checked before storing, so a row with more than N fields returns false at field N + 1
    // without writing past the array. An empty row is one empty field. With N of 7,
    // "a,b,c,d,e,f,g" fills all seven.
    size_t f = 0;
    while (true) {
        const size_t comma = row.find(',');
        if (f == N) return false;
        fields[f++] = row.substr(0, comma);
        if (comma == std::string_view::npos) break;
        row.remove_prefix(comma + 1);
    }
    return f == N;
}
} // namespace

// Exact, case-sensitive comparisons with the server name constants; any other text names no
// server.
std::optional<QuoteServer> quoteServerByName(const QString& name) {
    if (name == kServerNameI) return QuoteServer::ServerI;
    if (name == kServerNameII) return QuoteServer::ServerII;
    if (name == kServerNameIII) return QuoteServer::ServerIII;
    if (name == kServerName4) return QuoteServer::Server4;
    if (name == kServerName5) return QuoteServer::Server5;
    return std::nullopt;
}

// Each English abbreviation becomes its two-digit month, case-sensitively, so "2-Jan-04" becomes
// "2-01-04".
void ReplaceMonthNames(QString& text) {
    for (int m = 0; m < 12; ++m)
        text.replace(QLatin1String(kMonthNames[m]), QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0')));
}

// A two-digit year up to one past the current year's last two digits falls in the 2000s, and any
// later one in the 1900s. With a current year of 2030, 31 gives 2031 and 32 gives 1932.
int slidingCenturyYear(int twoDigitYear, int currentYear) {
    return twoDigitYear <= currentYear % 100 + 1 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

QuoteTableResult rewriteCommaTable(QuoteServer server, const QByteArray& text, const QString& symbol,
                                   int currentYear) {
    // The checks run in this order: a symbol usable in a price file, no web page, not empty, no
    // run of five commas. Each refusal returns before any row is read.
    const QString fileSymbol = priceFileSymbol(symbol);
    if (fileSymbol.isEmpty())
        return refusedTable(QStringLiteral("Symbol Not Usable In A Price File : ") + symbol, true);
    std::string_view table(text.constData(), static_cast<size_t>(text.size()));
    // The search for "<HTML>" is case-sensitive.
    if (table.find("<HTML>") != std::string_view::npos)
        return refusedTable(
            QStringLiteral("Downloaded Data Is A Web Page, Not A Quote Table : ") + fileSymbol, false);
    if (table.empty())
        return refusedTable(QStringLiteral("Downloaded File Empty, Check Settings, ") + serverSuffix(server),
                            false);
    if (hasFiveCommas(table))
        return refusedTable(QStringLiteral("Downloaded Table Has Empty Fields, Not Used : ") + fileSymbol,
                            false);
    if (server == QuoteServer::ServerIII || server == QuoteServer::Server4) {
        // The table ends at the comment; without one nothing of it is kept, and the symbol simply
        // has no new days.
        const size_t comment = table.find("<!--");
        // Not a refusal: the result has no days and no lines, and TrimQuoteTableFile shows the
        // notice after writing that empty list of lines.
        if (comment == std::string_view::npos) {
            QuoteTableResult none;
            none.notice = QStringLiteral("Downloaded Table Without End Marker, No Days Kept, ") +
                          serverSuffix(server) + " : " + fileSymbol;
            return none;
        }
        table = table.substr(0, comment);
    }
    // The row end of the last row leaves an empty (or blank) piece after it.
    const size_t lastEnd = table.rfind('\n');
    // Only a last piece that is blank after trimming is dropped, so a table ending in a line end
    // leaves no empty last row to refuse.
    if (lastEnd != std::string_view::npos && trimmed(table.substr(lastEnd + 1)).empty())
        table = table.substr(0, lastEnd);

    // The header is not read, but a first row of another shape is no quote table (a text page).
    const size_t headerEnd = table.find('\n');
    std::array<std::string_view, 7> fields;
    // The header must split into exactly seven fields; its text is otherwise not checked.
    if (!splitFields(table.substr(0, headerEnd), fields))
        return refusedTable(QStringLiteral("Downloaded Data Is No Quote Table : ") + fileSymbol, false);
    QuoteTableResult result;
    if (headerEnd == std::string_view::npos) return result; // the header alone: no days
    std::string_view rest = table.substr(headerEnd + 1);
    // Rows are counted as line ends plus one, so the limit check and the reserves come before any
    // row is parsed. More than kMaxCommaTableDays rows refuses the table.
    const auto rowCount = static_cast<size_t>(std::count(rest.begin(), rest.end(), '\n')) + 1;
    if (rowCount > static_cast<size_t>(kMaxCommaTableDays))
        return refusedTable(trimmerError(server, fileSymbol), true);
    result.days.reserve(rowCount);
    result.lines.reserve(static_cast<qsizetype>(rowCount));
    // Each line starts "SYMBOL,D," in the file's byte form. A row dated 20040102 with open 27.58
    // continues "20040102, 27.58,...", because appendNumberText puts a space before each
    // non-negative number.
    const std::string lineStart = platform::toFileBytes(fileSymbol + QLatin1String(",D,")).toStdString();
    // One buffer for every row's line, so it is allocated once.
    std::string line; // cppcheck-suppress variableScope
    QString why;
    while (true) {
        const size_t end = rest.find('\n');
        // Every row must have exactly seven fields. One bad row refuses the whole table, so no
        // partial list of days is ever returned.
        if (!splitFields(rest.substr(0, end), fields))
            return refusedTable(trimmerError(server, fileSymbol), true);
        PriceDay day;
        day.date = commaTableDate(trimmed(fields[0]), currentYear);
        double* values[] = {&day.open, &day.high, &day.low, &day.close, &day.volume, &day.others};
        bool ok = day.date != 0;
        for (size_t f = 0; ok && f < 6; ++f) {
            // The fields are trimmed in place, so appendNumberText below copies the same text that
            // was read as a number.
            fields[f + 1] = trimmed(fields[f + 1]);
            ok = fieldNumber(fields[f + 1], *values[f]);
        }
        // A day that checkPriceDay rejects refuses the table with the trimmer message; its own
        // reason in why is not shown.
        if (!ok || !checkPriceDay(day, why)) return refusedTable(trimmerError(server, fileSymbol), true);
        line = lineStart;
        line += std::to_string(day.date);
        for (size_t f = 0; f < 6; ++f) {
            line += ',';
            appendNumberText(line, fields[f + 1], *values[f]);
        }
        result.days.push_back(day);
        // fromLatin1 keeps one character per byte, matching the byte form the line was built in.
        result.lines << QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    // The table lists the newest day first.
    std::reverse(result.days.begin(), result.days.end());
    std::reverse(result.lines.begin(), result.lines.end());
    return result;
}

QuoteTableResult rewriteQuotePage(const QByteArray& text, const QString& symbol, int currentYear) {
    const QString fileSymbol = priceFileSymbol(symbol);
    if (fileSymbol.isEmpty())
        return refusedTable(QStringLiteral("Symbol Not Usable In A Price File : ") + symbol, true);
    if (text.isEmpty())
        return refusedTable(QStringLiteral("Failed Downloaded, File Empty, Check Settings, SERVER II"),
                            false);
    const std::string_view page(text.constData(), static_cast<size_t>(text.size()));
    // Only the part from the first odd-row marker to the first kRowAfterTable after it is read; a
    // page lacking either has no data.
    const size_t first = page.find(kOddRowStart);
    if (first == std::string_view::npos)
        return refusedTable(QStringLiteral("No Data in Downloaded File, SERVER II"), false);
    const size_t end = page.find(kRowAfterTable, first);
    if (end == std::string_view::npos)
        return refusedTable(QStringLiteral("No Data in Downloaded File, SERVER II"), false);
    std::string_view rows = page.substr(first, end - first);

    QuoteTableResult result;
    const std::string lineStart = platform::toFileBytes(fileSymbol + QLatin1String(",D,")).toStdString();
    std::string line;
    const QString bad = trimmerError(QuoteServer::ServerII, fileSymbol);
    QString why;
    std::string cell;
    while (true) {
        // Rows are split at "</tr>", and the piece after the last one is read too; a blank piece
        // is skipped.
        const size_t rowEnd = rows.find("</tr>");
        const std::string_view row = trimmed(rows.substr(0, rowEnd));
        if (!row.empty()) { // blanks and line ends between rows are passed over
            std::string_view cells;
            if (row.substr(0, kOddRowStart.size()) == kOddRowStart)
                cells = row.substr(kOddRowStart.size());
            else if (row.substr(0, kEvenRowStart.size()) == kEvenRowStart)
                cells = row.substr(kEvenRowStart.size());
            else
                return refusedTable(bad, true);
            // Checked before the day is added, so at most kMaxQuotePageRows days are kept and one
            // more row refuses the page.
            if (static_cast<int>(result.days.size()) >= kMaxQuotePageRows) return refusedTable(bad, true);
            PriceDay day;
            // The date cell has no value slot. Cells 1 to 5 fill open, high, low, close and
            // volume; others is not set here.
            double* values[] = {nullptr, &day.open, &day.high, &day.low, &day.close, &day.volume};
            line = lineStart;
            // Six cells, each ending at "</td>". The first is the date, right after the row
            // marker; the rest must start with the number-cell marker.
            for (int c = 0; c < 6; ++c) {
                const size_t cellEnd = cells.find("</td>");
                if (cellEnd == std::string_view::npos) return refusedTable(bad, true);
                std::string_view raw = trimmed(cells.substr(0, cellEnd));
                // 5 is the length of "</td>".
                cells.remove_prefix(cellEnd + 5);
                if (c > 0) {
                    if (raw.substr(0, kNumberCellStart.size()) != kNumberCellStart)
                        return refusedTable(bad, true);
                    raw.remove_prefix(kNumberCellStart.size());
                }
                // The cell text without its thousands commas and date slashes.
                cell.clear();
                // So "1,234,500" reads as 1234500 and "03/05/04" as the date "030504".
                for (char ch : raw)
                    if (ch != ',' && ch != '/') cell += ch;
                const std::string_view value = trimmed(cell);
                if (c == 0) {
                    day.date = quotePageDate(value, currentYear);
                    if (day.date == 0) return refusedTable(bad, true);
                    line += std::to_string(day.date);
                } else {
                    if (!fieldNumber(value, *values[c])) return refusedTable(bad, true);
                    line += ',';
                    // The cleaned cell text goes into the line as it is, not through
                    // appendNumberText, so no space is put before it.
                    line += value;
                }
            }
            // Anything but blanks after the sixth cell, or a day that checkPriceDay rejects,
            // refuses the page.
            if (!trimmed(cells).empty() || !checkPriceDay(day, why)) return refusedTable(bad, true);
            result.days.push_back(day);
            // The page gives no value for others, so every line ends in 0 for it. Lines stay in
            // page order and are not reversed as in the comma table.
            line += ",0";
            result.lines << QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
        }
        if (rowEnd == std::string_view::npos) break;
        rows.remove_prefix(rowEnd + 5);
    }
    return result;
}

QuoteTableResult rewriteQuoteTable(const QString& serverName, const QByteArray& text, const QString& symbol,
                                   int currentYear) {
    const std::optional<QuoteServer> server = quoteServerByName(serverName);
    // Server 5 has a request form but no rewriter, so its download is refused with the error beep,
    // like an unknown name.
    if (!server || *server == QuoteServer::Server5)
        return refusedTable(QStringLiteral("No Quote Table Rewriter For Server : ") + serverName, true);
    if (*server == QuoteServer::ServerII) return rewriteQuotePage(text, symbol, currentYear);
    return rewriteCommaTable(*server, text, symbol, currentYear);
}

void TrimQuoteTableFile(const QString& path, bool& failed, const QString& symbol, const QString& serverName,
                        const LauncherSettings& settings, LauncherContext& ctx) {
    // failed is reset first, so it reflects only this call.
    failed = false;
    LauncherServices& services = ctx.services;
    QuoteTableResult result;
    // A path naming the error log is never read or emptied; it is refused with the plain beep.
    if (path.contains(QLatin1String("errorlog.txt"))) {
        result = refusedTable(QStringLiteral("Error Log Is No Quote Table : ") + path, false);
    } else {
        QByteArray bytes;
        // The read is capped by a limit derived from kMaxCommaTableDays + 1 rows. A file past it
        // is refused with the read's own message.
        const platform::FileRead read =
            platform::readFileBytes(path, bytes, platform::tableFileLimit(kMaxCommaTableDays + 1));
        if (!read)
            result = refusedTable(
                read.tooLarge() ? read.refusal : QStringLiteral("Could Not Read Downloaded File : ") + path,
                true);
        else
            result = rewriteQuoteTable(serverName, joinedBytes(bytes), symbol, vb::year(vb::today()));
    }
    if (result.refused) {
        failed = true;
        // Nothing of a refused table may be taken for days later on.
        if (!path.contains(QLatin1String("errorlog.txt")) && QFileInfo(path).isFile())
            platform::writeFileAtomic(path, QByteArray());
        return refuse(services, result.message,
                      result.errorBeep ? services.ErrorBeepOnOff : services.BeepOnOff);
    }
    // The lines replace the file as a whole; the empty list from a table without its end marker is
    // written as well.
    if (!platform::writeLinesAtomic(path, result.lines)) {
        failed = true;
        return refuse(
            services,
            platform::writeFailureText(QStringLiteral("Could Not Write Modified File : ") + path, path),
            services.ErrorBeepOnOff);
    }
    // The notice goes to ctx.cc.CCMessage only after the file has been written.
    if (!result.notice.isEmpty()) ctx.cc.CCMessage(result.notice, 0, 0);
    QString shown;
    // The view shows the file as read back from disk under the upper-case symbol, not the lines
    // held in memory.
    ReadFileForDisplay(settings.ShowModified, settings.ShowSequenz, path, shown);
    ShowLastDownloadData(settings.ShowModified, settings.ShowSequenz, shown, symbolUpper(symbol),
                         QStringLiteral("Modifed Data For : "), ctx);
}
