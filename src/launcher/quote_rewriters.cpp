#include "launcher/quote_rewriters.h"
#include "common/launcher_services.h"
#include "launcher/last_download_view.h"
#include "launcher/launcher_host.h"
#include "launcher/launcher_settings.h"
#include "launcher/symbol_list.h"
#include "platform/files.h"
#include "platform/vbtext.h"
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {
constexpr int kMaxCommaTableDays = 32000;
constexpr int kMaxQuotePageRows = 22500;

const QString kOddRowStart = QStringLiteral(R"(<tr class="r1style"><td class="tdt" align="center">)");
const QString kEvenRowStart = QStringLiteral(R"(<tr class="r2style"><td class="tdt" align="center">)");
const QString kNumberCellStart = QStringLiteral(R"(<td class="tdt" align="right">)");
const QString kRowAfterTable = QStringLiteral("<tr bgcolor=");

QuoteTableResult refuse(const QString& message, bool errorBeep) {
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

bool allDigits(const QString& text) {
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// "2-Jan-04" or "15-Mar-99" as yyyymmdd; 0 when it is not of that form or no calendar day.
int commaTableDate(QString text, int currentYear) {
    if (text.size() == 8) text.prepend(QLatin1Char('0'));
    ReplaceMonthNames(text);
    if (text.size() != 8 || text[2] != QLatin1Char('-') || text[5] != QLatin1Char('-')) return 0;
    const QString dd = text.mid(0, 2), mm = text.mid(3, 2), yy = text.mid(6, 2);
    if (!allDigits(dd) || !allDigits(mm) || !allDigits(yy)) return 0;
    const int year = slidingCenturyYear(yy.toInt(), currentYear);
    if (!vb::isValidDate(year, mm.toInt(), dd.toInt())) return 0;
    return year * 10000 + mm.toInt() * 100 + dd.toInt();
}

// "mmddyy" (the date cell with its "/" removed) as yyyymmdd; 0 when it is no calendar day.
int quotePageDate(const QString& text, int currentYear) {
    if (text.size() != 6 || !allDigits(text)) return 0;
    const int month = text.mid(0, 2).toInt(), day = text.mid(2, 2).toInt();
    const int year = slidingCenturyYear(text.mid(4, 2).toInt(), currentYear);
    if (!vb::isValidDate(year, month, day)) return 0;
    return year * 10000 + month * 100 + day;
}
} // namespace

std::optional<QuoteServer> quoteServerByName(const QString& name) {
    if (name == kServerNameI) return QuoteServer::ServerI;
    if (name == kServerNameII) return QuoteServer::ServerII;
    if (name == kServerNameIII) return QuoteServer::ServerIII;
    if (name == kServerName4) return QuoteServer::Server4;
    if (name == kServerName5) return QuoteServer::Server5;
    return std::nullopt;
}

void ReplaceMonthNames(QString& text) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 0; m < 12; ++m)
        text.replace(QLatin1String(kMonths[m]), QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0')));
}

int slidingCenturyYear(int twoDigitYear, int currentYear) {
    return twoDigitYear <= currentYear % 100 + 1 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

QuoteTableResult rewriteCommaTable(QuoteServer server, const QString& text, const QString& symbol,
                                   int currentYear) {
    const QString fileSymbol = priceFileSymbol(symbol);
    if (fileSymbol.isEmpty()) return refuse(QStringLiteral("Symbol Not Usable In A Price File : ") + symbol, true);
    if (text.contains(QLatin1String("<HTML>")))
        return refuse(QStringLiteral("Downloaded Data Is A Web Page, Not A Quote Table : ") + fileSymbol, false);
    if (text.isEmpty())
        return refuse(QStringLiteral("Downloaded File Empty, Check Settings, ") + serverSuffix(server), false);
    if (text.contains(QLatin1String(",,,,,")))
        return refuse(QStringLiteral("Downloaded Table Has Empty Fields, Not Used : ") + fileSymbol, false);

    QString table = text;
    if (server == QuoteServer::ServerIII || server == QuoteServer::Server4) {
        const qsizetype comment = table.indexOf(QLatin1String("<!--"));
        if (comment < 0)
            return refuse(QStringLiteral("Downloaded Table Not Complete, No End Marker, ") + serverSuffix(server) +
                              " : " + fileSymbol,
                          false);
        table.truncate(comment);
    }
    QStringList rows = table.split(QLatin1Char('\n'));
    if (!rows.isEmpty() && rows.last().trimmed().isEmpty()) rows.removeLast(); // the row end of the last row
    // The header is not read, but a first row of another shape is no quote table (a text page).
    if (rows.isEmpty() || rows[0].split(QLatin1Char(',')).size() != 7)
        return refuse(QStringLiteral("Downloaded Data Is No Quote Table : ") + fileSymbol, false);
    QuoteTableResult result;
    if (rows.size() == 1) return result; // the header alone: no days
    if (rows.size() - 1 > kMaxCommaTableDays) return refuse(trimmerError(server, fileSymbol), true);
    result.days.reserve(static_cast<size_t>(rows.size() - 1));
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList fields = rows[r].split(QLatin1Char(','));
        if (fields.size() != 7) return refuse(trimmerError(server, fileSymbol), true);
        PriceDay day;
        day.date = commaTableDate(fields[0].trimmed(), currentYear);
        double* values[] = {&day.open, &day.high, &day.low, &day.close, &day.volume, &day.others};
        bool ok = day.date != 0;
        for (int f = 0; ok && f < 6; ++f)
            *values[f] = vb::toNumber(fields[f + 1], &ok);
        QString why;
        if (!ok || !checkPriceDay(day, why)) return refuse(trimmerError(server, fileSymbol), true);
        result.days.push_back(day);
    }
    std::reverse(result.days.begin(), result.days.end()); // the table lists the newest day first
    result.lines.reserve(static_cast<qsizetype>(result.days.size()));
    for (const PriceDay& day : result.days)
        result.lines << priceFileLine(fileSymbol, day);
    return result;
}

QuoteTableResult rewriteQuotePage(const QString& text, const QString& symbol, int currentYear) {
    const QString fileSymbol = priceFileSymbol(symbol);
    if (fileSymbol.isEmpty()) return refuse(QStringLiteral("Symbol Not Usable In A Price File : ") + symbol, true);
    if (text.isEmpty()) return refuse(QStringLiteral("Failed Downloaded, File Empty, Check Settings, SERVER II"), false);
    const qsizetype first = text.indexOf(kOddRowStart);
    if (first < 0) return refuse(QStringLiteral("No Data in Downloaded File, SERVER II"), false);
    const qsizetype end = text.indexOf(kRowAfterTable, first);
    if (end < 0) return refuse(QStringLiteral("No Data in Downloaded File, SERVER II"), false);
    const QStringList rows = text.mid(first, end - first).split(QLatin1String("</tr>"));

    QuoteTableResult result;
    QString why;
    for (const QString& rawRow : rows) {
        const QString row = rawRow.trimmed();
        if (row.isEmpty()) continue; // blanks and line ends between rows
        QString cells;
        if (row.startsWith(kOddRowStart))
            cells = row.mid(kOddRowStart.size());
        else if (row.startsWith(kEvenRowStart))
            cells = row.mid(kEvenRowStart.size());
        else
            return refuse(trimmerError(QuoteServer::ServerII, fileSymbol), true);
        QStringList parts = cells.split(QLatin1String("</td>"));
        if (parts.size() != 7 || !parts[6].trimmed().isEmpty())
            return refuse(trimmerError(QuoteServer::ServerII, fileSymbol), true);
        if (static_cast<int>(result.days.size()) >= kMaxQuotePageRows)
            return refuse(trimmerError(QuoteServer::ServerII, fileSymbol), true);
        const auto cellText = [](QString cell) {
            cell.remove(QLatin1Char(','));
            cell.remove(QLatin1Char('/'));
            return cell.trimmed();
        };
        PriceDay day;
        day.date = quotePageDate(cellText(parts[0]), currentYear);
        QString line = fileSymbol + QLatin1String(",D,") + QString::number(day.date);
        double* values[] = {&day.open, &day.high, &day.low, &day.close, &day.volume};
        bool ok = day.date != 0;
        for (int f = 0; ok && f < 5; ++f) {
            const QString cell = parts[f + 1].trimmed();
            ok = cell.startsWith(kNumberCellStart);
            if (!ok) break;
            const QString number = cellText(cell.mid(kNumberCellStart.size()));
            *values[f] = vb::toNumber(number, &ok);
            line += QLatin1Char(',') + number;
        }
        if (!ok || !checkPriceDay(day, why)) return refuse(trimmerError(QuoteServer::ServerII, fileSymbol), true);
        result.days.push_back(day);
        result.lines << line + QLatin1String(",0");
    }
    return result;
}

QuoteTableResult rewriteQuoteTable(const QString& serverName, const QString& text, const QString& symbol,
                                   int currentYear) {
    const std::optional<QuoteServer> server = quoteServerByName(serverName);
    if (!server || *server == QuoteServer::Server5)
        return refuse(QStringLiteral("No Quote Table Rewriter For Server : ") + serverName, true);
    if (*server == QuoteServer::ServerII) return rewriteQuotePage(text, symbol, currentYear);
    return rewriteCommaTable(*server, text, symbol, currentYear);
}

void TrimQuoteTableFile(const QString& path, bool& failed, const QString& symbol, const QString& serverName,
                        const LauncherSettings& settings, LauncherContext& ctx) {
    failed = false;
    LauncherServices& services = ctx.services;
    QuoteTableResult result;
    if (path.contains(QLatin1String("errorlog.txt"))) {
        result = refuse(QStringLiteral("Error Log Is No Quote Table : ") + path, false);
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            result = refuse(QStringLiteral("Could Not Read Downloaded File : ") + path, true);
        else
            result = rewriteQuoteTable(serverName, joinedText(file.readAll()), symbol, vb::year(vb::today()));
    }
    if (result.refused) {
        failed = true;
        // Nothing of a refused table may be taken for days later on.
        if (!path.contains(QLatin1String("errorlog.txt")) && QFileInfo(path).isFile())
            platform::writeFileAtomic(path, QByteArray());
        services.UM(result.message);
        if (result.errorBeep)
            services.errorBeep();
        else
            services.beepIfOn();
        return;
    }
    if (!platform::writeLinesAtomic(path, result.lines)) {
        failed = true;
        services.UM(QStringLiteral("Could Not Write Modified File : ") + path);
        services.errorBeep();
        return;
    }
    QString shown;
    ReadFileForDisplay(settings.ShowModified, settings.ShowSequenz, path, shown);
    ShowLastDownloadData(settings.ShowModified, settings.ShowSequenz, shown, symbolUpper(symbol),
                         QStringLiteral("Modifed Data For : "), ctx);
}
