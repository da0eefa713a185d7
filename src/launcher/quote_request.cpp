/*
 * Turns one symbol and the settings' date range into a request address for the active quote
 * server, runs that request with a bounded number of tries, and stores a received text as the raw
 * download file. BuildDownloadUrl first resolves and checks the server address through
 * serverAddress, then picks one of three query forms by server and joins it with queryString.
 * DownloadWithRetries refuses a second run while running_ is set and changes the time-out before
 * each try. It waits by pumping events, so stop() can set stopped_ and cancel the transfer during
 * the wait. quoteTransfer() gives the one QuoteTransfer the program keeps, and the progress
 * helpers only compute the caption of a run.
 */
#include "launcher/quote_request.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "launcher/last_download_view.h"
#include "launcher/launcher_host.h"
#include "launcher/launcher_settings.h"
#include "launcher/price_file.h"
#include "launcher/quote_rewriters.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QUrl>
#include <limits>

// Items are joined with '&' in the given order. Keys are always percent-encoded, and values only
// when not marked encoded, so {"Button", "Get+Quotes", true} stays Get+Quotes instead of becoming
// Get%2BQuotes. An empty list gives an empty text.
QString queryString(const std::vector<QueryItem>& items) {
    QString query;
    for (const QueryItem& item : items) {
        if (!query.isEmpty()) query += QLatin1Char('&');
        query += QString::fromLatin1(QUrl::toPercentEncoding(item.key));
        query += QLatin1Char('=');
        query += item.encoded ? item.value : QString::fromLatin1(QUrl::toPercentEncoding(item.value));
    }
    return query;
}

// Only spaces are removed, not tabs or other blanks: "BRK B" becomes "BRKB". A symbol of spaces
// alone becomes empty, which BuildDownloadUrl refuses.
QString requestSymbol(const QString& symbol) {
    QString s = symbol;
    s.remove(QLatin1Char(' '));
    return s;
}

namespace {
// Pads one-digit values with a leading zero: 7 gives "07", 12 gives "12".
QString twoDigits(int value) {
    return value <= 9 ? QLatin1Char('0') + QString::number(value) : QString::number(value);
}

// Form A: the whole range, then the symbol in lower case.
std::vector<QueryItem> formA(const QString& symbol, const LauncherSettings& s) {
    // Months go out one lower than stored (March, 3, is sent as 2), while days and years go out
    // unchanged.
    const auto n = [](int v) { return QString::number(v); };
    return {{"a", n(s.StartMonth - 1)}, {"b", n(s.StartDay)}, {"c", n(s.StartYear)},
            {"d", n(s.EndMonth - 1)},   {"e", n(s.EndDay)},   {"f", n(s.EndYear)},
            {"s", symbol.toLower()},    {"y", "0"},           {"g", "d"},
            {"ignore", ".csv"}};
}

// Form B: the symbol in upper case, the end, then the start.
std::vector<QueryItem> formB(const QString& symbol, const LauncherSettings& s) {
    // The same values as form A, with the symbol upper-cased, the end date ahead of the start, and
    // the last key spelled "Ignore".
    const auto n = [](int v) { return QString::number(v); };
    return {{"s", symbol.toUpper()},
            {"d", n(s.EndMonth - 1)},
            {"e", n(s.EndDay)},
            {"f", n(s.EndYear)},
            {"g", "d"},
            {"a", n(s.StartMonth - 1)},
            {"b", n(s.StartDay)},
            {"c", n(s.StartYear)},
            {"Ignore", ".csv"}};
}

// The historical-quotes page: dates as month/day/two-digit year, months not lowered by one.
std::vector<QueryItem> pageTemplate(const QString& symbol, const LauncherSettings& s) {
    // Month 3, day 5, year 2004 gives "03/05/04"; mid(2) keeps the year's digits after the first
    // two. The slashes are percent-encoded by queryString because these items are not marked
    // encoded.
    const auto date = [](int month, int day, int year) {
        return twoDigits(month) + "/" + twoDigits(day) + "/" + QString::number(year).mid(2);
    };
    return {{"template", "hisquote.htm"},
            {"Symbol", symbol.toUpper()},
            {"Button", "Get+Quotes", true},
            {"StartDate", date(s.StartMonth, s.StartDay, s.StartYear)},
            {"Type", "0"},
            {"EndDate", date(s.EndMonth, s.EndDay, s.EndYear)},
            {"Format", "0"}};
}
} // namespace

namespace {
// The address of the server that an active-server name names, without its query; none, with the
// reason, for an unknown name, a server without an address, or one that is no http or https
// address without a query.
std::optional<QUrl> serverAddress(const QString& serverName, const QuoteServerAddresses& addresses,
                                  QString& failure) {
    // Unknown names fail here, so the switch below only sees known servers.
    const std::optional<QuoteServer> server = quoteServerByName(serverName);
    if (!server) {
        failure = QStringLiteral("Unknown Download Server : ") + serverName;
        return std::nullopt;
    }
    QString base;
    QString serverCaption;
    switch (*server) {
    // Server5 uses Server I's address and Server4 uses Server III's, and failure messages name
    // that shared address.
    case QuoteServer::ServerI:
    case QuoteServer::Server5:
        base = addresses.ServerI;
        serverCaption = QStringLiteral("Server I");
        break;
    case QuoteServer::ServerII:
        base = addresses.ServerII;
        serverCaption = QStringLiteral("Server II");
        break;
    case QuoteServer::ServerIII:
    case QuoteServer::Server4:
        base = addresses.ServerIII;
        serverCaption = QStringLiteral("Server III");
        break;
    }
    base.remove(QLatin1Char(' '));
    if (base.endsWith(QLatin1Char('?'))) base.chop(1);
    if (base.isEmpty()) {
        failure = QStringLiteral("No Address Set For ") + serverCaption +
                  QStringLiteral(", Nothing Requested. Set The Quote Server Addresses First");
        return std::nullopt;
    }
    // The address is parsed in StrictMode and must be http or https with neither a query nor a
    // fragment, because BuildDownloadUrl appends its own '?' and query.
    const QUrl url(base, QUrl::StrictMode);
    if (!platform::isHttpAddress(base) || url.hasQuery() || url.hasFragment()) {
        failure = QStringLiteral("Address Of ") + serverCaption +
                  QStringLiteral(" Is No http Or https Address Without Query : ") + base;
        return std::nullopt;
    }
    return url;
}
} // namespace

// Runs the same check a request would and keeps only the reason; an empty result means a request
// could be built.
QString quoteServerProblem(const QString& serverName, const QuoteServerAddresses& addresses) {
    QString failure;
    serverAddress(serverName, addresses, failure);
    return failure;
}

QString quoteServerProblem(LauncherSettings& settings) {
    settings.selectActiveServer();
    return quoteServerProblem(settings.aDownLoadServer, readQuoteServerAddresses());
}

QuoteAddress BuildDownloadUrl(const QString& serverName, const QString& symbol,
                              const LauncherSettings& settings, const QuoteServerAddresses& addresses) {
    QuoteAddress result;
    // On failure, result.failure already holds serverAddress's reason and address stays empty, so
    // ok() is false.
    const std::optional<QUrl> url = serverAddress(serverName, addresses, result.failure);
    if (!url) return result;
    // Always holds a value here, because serverAddress succeeded only for a known name.
    const std::optional<QuoteServer> server = quoteServerByName(serverName);
    const QString sym = requestSymbol(symbol);
    if (sym.isEmpty()) {
        result.failure = QStringLiteral("No Symbol To Download");
        return result;
    }
    std::vector<QueryItem> query;
    switch (*server) {
    case QuoteServer::ServerI:
    case QuoteServer::ServerIII:
        query = formA(sym, settings);
        break;
    case QuoteServer::Server4:
    case QuoteServer::Server5:
        query = formB(sym, settings);
        break;
    case QuoteServer::ServerII:
        query = pageTemplate(sym, settings);
        break;
    }
    result.address = url->toString(QUrl::FullyEncoded) + QLatin1Char('?') + queryString(query);
    return result;
}

QuoteAddress BuildDownloadUrl(const QString& symbol, LauncherSettings& settings) {
    settings.selectActiveServer();
    return BuildDownloadUrl(settings.aDownLoadServer, symbol, settings, readQuoteServerAddresses());
}

// ---- transfer ----

QuoteTransfer& quoteTransfer() {
    // Created on the first call and kept for the rest of the program, so the time-out alternation
    // and running_ carry across symbols.
    static QuoteTransfer transfer;
    return transfer;
}

int QuoteTransfer::requestTimeoutMs(const LauncherSettings& settings) const {
    // A time-out of 0 or less would mean no time-out at all: a request must end.
    const int seconds = settings.TimeOutInSecounds < 1 ? 1 : settings.TimeOutInSecounds;
    // Multiplied as long long and capped at INT_MAX, so a large seconds value times a large
    // secondLengthMs cannot overflow int. For example, 30 seconds at 1000 ms gives 30000.
    const long long ms = static_cast<long long>(seconds) * secondLengthMs;
    return static_cast<int>(std::min<long long>(ms, std::numeric_limits<int>::max()));
}

void QuoteTransfer::ToggleRequestTimeout(LauncherSettings& settings, LauncherContext& ctx) {
    // Alternates between raising and lowering. With TimeOutToggle 0, a time-out of 30 becomes 31
    // and the toggle -1; the next call makes it 30 again and the toggle 0, so successive tries go
    // 31, 30, 31. The int16 limits are never passed.
    int16_t& seconds = settings.TimeOutInSecounds;
    if (TimeOutToggle == 0) {
        if (seconds < std::numeric_limits<int16_t>::max()) ++seconds;
        TimeOutToggle = -1;
    } else {
        if (seconds > std::numeric_limits<int16_t>::min()) --seconds;
        TimeOutToggle = 0;
    }
    ctx.window.showTimeOutInSecounds();
    // The transfer gets the new value at once; OpenDownloadUrl sets it again before its request.
    transfer_.setRequestTimeout(requestTimeoutMs(settings));
}

void QuoteTransfer::WaitForResponse(const QString& symbol, LauncherContext& ctx) {
    LauncherServices& services = ctx.services;
    services.UM(QStringLiteral("Downloading Data for : ") + symbol +
                QStringLiteral(" TimeIn and Waiting For Response"));
    double rounds = 0;
    bool busy = true;
    // A do-while, so events are pumped at least once. The pumping lets a click reach stop() during
    // the wait, and its cancel makes StillExecuting false.
    do {
        platform::pumpEvents();
        busy = transfer_.StillExecuting();
        ctx.cc.ADD(rounds, 1);
        services.UM(QStringLiteral("Waited for so many counts: ") + vb::str(rounds));
    } while (busy);
    // After a stop the "Response Received" line is not shown; DownloadWithRetries reports the stop
    // instead.
    if (stopped_) return;
    services.UM(QStringLiteral("Downloading Data for : ") + symbol +
                QStringLiteral(" TimeIn. Response Received"));
}

void QuoteTransfer::stop() {
    // stopped_ is set before the cancel, so the wait and the retry loop both see it once the
    // cancel ends the transfer.
    if (!running_) return;
    stopped_ = true;
    transfer_.cancel();
}

platform::InternetTransfer::Result QuoteTransfer::OpenDownloadUrl(const QString& address,
                                                                  const LauncherSettings& settings,
                                                                  const QString& symbol,
                                                                  LauncherContext& ctx) {
    transfer_.setRequestTimeout(requestTimeoutMs(settings));
    // When OpenURL does not start a request there is no wait, and the result read right after
    // carries that failure.
    if (transfer_.OpenURL(address)) WaitForResponse(symbol, ctx);
    return transfer_.result();
}

QuoteResponse QuoteTransfer::DownloadWithRetries(const QString& address, const QString& symbol,
                                                 LauncherSettings& settings, LauncherContext& ctx) {
    LauncherServices& services = ctx.services;
    QuoteResponse response;
    if (!platform::isHttpAddress(address)) {
        response.failure = QStringLiteral("No Quote Server Address, Nothing Requested For : ") + symbol;
        refuse(services, response.failure, services.ErrorBeepOnOff);
        return response;
    }
    // The earlier run is still inside its event pumping; a second run would share transfer_ and
    // its flags.
    if (running_) {
        response.failure = QStringLiteral("A Download Is Running, Not Started For : ") + symbol;
        refuse(services, response.failure, services.ErrorBeepOnOff);
        return response;
    }
    running_ = true;
    stopped_ = false;
    // The destructor clears running_ on every return below, including the stop and success paths.
    const struct Ended {
        bool& running;
        ~Ended() { running = false; }
    } ended{running_};
    services.UM(QStringLiteral("Downloading Data for : ") + symbol + QStringLiteral(" TimeIn"));
    double tries = 0;
    // The loop runs while tries is at most NumberOfRetries. A negative NumberOfRetries makes no
    // request at all and ends in the "No Request Made" refusal.
    while (tries <= settings.NumberOfRetries) {
        ToggleRequestTimeout(settings, ctx);
        const platform::InternetTransfer::Result result = OpenDownloadUrl(address, settings, symbol, ctx);
        ctx.cc.ADD(tries, 1);
        response.tries = static_cast<int>(tries);
        // The stop is checked before the result, so a cancelled transfer is reported as stopped
        // rather than as a failed try, and no further try follows.
        if (stopped_) {
            response.failure = QStringLiteral("Download Stopped");
            response.stopped = true;
            services.UM(QStringLiteral("Download Stopped For Symbol : ") + symbol);
            return response;
        }
        // A try counts only when the transfer succeeded and its body is not empty; an ok result
        // with an empty body falls through to the failure report.
        if (result.ok() && !result.body.isEmpty()) {
            response.ok = true;
            response.text = platform::fromFileBytes(result.body);
            response.failure.clear();
            ShowLastDownloadData(settings.ShowOriginal, settings.ShowSequenz, response.text, symbol,
                                 QStringLiteral("Original Data For : "), ctx);
            return response;
        }
        using Outcome = platform::InternetTransfer::Outcome;
        // Done and TimedOut both appear on the status line as a time-out without data. failure
        // keeps the transfer's own error for every outcome except Done.
        const bool noData = result.outcome == Outcome::Done || result.outcome == Outcome::TimedOut;
        response.failure =
            result.outcome == Outcome::Done ? QStringLiteral("No Data Downloaded") : result.error;
        services.UM(QStringLiteral("Downloading Data for ") + symbol + QStringLiteral(" NOT Completed. ") +
                    (noData ? QStringLiteral("Error TimeOut, No Data Downloaded")
                            : QStringLiteral("Error : ") + result.error) +
                    QStringLiteral(". This was Try Number ") + vb::str(tries));
        services.beepIfOn();
    }
    // Reached only when no try produced text; failure holds the reason of the last try, or is
    // empty when no request was made.
    refuse(services,
           QStringLiteral("Download Failed For Symbol : ") + symbol + QStringLiteral(", ") +
               (response.failure.isEmpty() ? QStringLiteral("No Request Made") : response.failure),
           services.ErrorBeepOnOff);
    return response;
}

// ---- raw file ----

bool WriteOriginalDownload(const QString& folder, const QString& symbol, const QString& extension,
                           const QString& text, LauncherContext& ctx) {
    LauncherServices& services = ctx.services;
    bool exists = false;
    // The folder is checked first, then the file name is built from symbol and extension. Either
    // failure is refused with its beep before the text is looked at.
    services.FolderExister(folder, exists);
    if (!exists) {
        refuse(services, folder + QStringLiteral(" Does Not Exist. Create And/Or Enter Correct Value"),
               services.BeepOnOff);
        return false;
    }
    QString why;
    const QString path = downloadFilePath(folder, symbol, extension, &why);
    if (path.isEmpty()) {
        refuse(services, why, services.ErrorBeepOnOff);
        return false;
    }
    // An empty text is a failed download: it must not replace a good earlier one.
    if (text.isEmpty()) return false;
    // The whole file is replaced in one atomic write: the text followed by CR LF.
    if (!platform::writeFileAtomic(path, platform::toFileBytes(text) + "\r\n")) {
        refuse(services,
               platform::writeFailureText(QStringLiteral("Could Not Write Downloaded Data : ") + path, path),
               services.ErrorBeepOnOff);
        return false;
    }
    return true;
}

// ---- progress ----

std::optional<double> progressPercent(int index, int entries) {
    // Index 5 of 20 entries gives 5 / 0.2 = 25. A count of 0 or less gives none instead of a
    // division by zero.
    if (entries <= 0) return std::nullopt;
    return index / (entries / 100.0);
}

QString progressCaption(double percent) {
    // roundHalfEven rounds 12.5 to 12 and 13.5 to 14.
    return QStringLiteral("Progress : ") + vb::str(vb::roundHalfEven(percent)) + QStringLiteral("%");
}
