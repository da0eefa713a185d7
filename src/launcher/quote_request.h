#pragma once
// The quote request of one symbol: the request address of the active server for the symbol and
// the download date range, the transfer with a bounded number of tries and the alternating
// time-out, and the raw download file. The received text is returned by value, so a response of
// one symbol can never be taken for another's.
#include "launcher/quote_servers.h"
#include "platform/internet_transfer.h"
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct LauncherContext;
struct LauncherSettings;

// One query item; its value is percent-encoded unless it is already in address form.
struct QueryItem {
    QString key;
    QString value;
    bool encoded = false;
};
QString queryString(const std::vector<QueryItem>& items);

// The symbol as a request takes it: every blank removed.
QString requestSymbol(const QString& symbol);

struct QuoteAddress {
    QString address; // empty when none could be built
    QString failure; // why, in words for the status line
    bool ok() const { return !address.isEmpty(); }
};

// Why no request can be made to the server that the active-server name names (an unknown name, a
// server without an address, an address that is not http or https); empty when one can.
QString quoteServerProblem(const QString& serverName, const QuoteServerAddresses& addresses);
// The same for the active server that the server boxes choose (SelectActiveServer runs first) and
// the addresses of the address file.
QString quoteServerProblem(LauncherSettings& settings);

// BuildDownloadUrl for the active-server name `serverName` (the caller runs SelectActiveServer
// first): the server's address from `addresses`, then the query of its form with the symbol and
// the start and end dates of `settings`. An unknown name, a server without an address, an address
// that is not http or https, or a symbol without characters gives no address.
QuoteAddress BuildDownloadUrl(const QString& serverName, const QString& symbol,
                              const LauncherSettings& settings, const QuoteServerAddresses& addresses);

// The same for the active server that the server boxes choose (SelectActiveServer runs first) and
// the addresses of the address file.
QuoteAddress BuildDownloadUrl(const QString& symbol, LauncherSettings& settings);

struct QuoteResponse {
    bool ok = false;
    QString text;         // the received text (one character per byte), empty unless ok
    QString failure;      // the reason of the last failed try
    int tries = 0;        // requests made
    bool stopped = false; // the request in hand was stopped (its window is closing)
};

// The downloader's transfer: one Internet transfer for every request, and the time-out
// alternation, which goes on across symbols and runs while the launcher is loaded.
class QuoteTransfer {
public:
    // 0: the next try raises the time-out by one second; -1: it lowers it by one.
    int16_t TimeOutToggle = 0;
    // The length of one second of TimeOutInSecounds, in milliseconds (tests shorten it).
    int secondLengthMs = 1000;

    // Up to NumberOfRetries + 1 requests; a try that ends without text (an empty answer, an error,
    // a time-out, an HTTP status outside 200 to 299) is reported and followed by the next. A
    // received text is handed to the last-download view. An address that is not http or https is
    // refused without a request, and so is a second download started (from a window that stays
    // usable while the first waits) before the first has ended.
    QuoteResponse DownloadWithRetries(const QString& address, const QString& symbol,
                                      LauncherSettings& settings, LauncherContext& ctx);
    // Ends the running download (from a click that its wait lets through): the request in progress
    // is aborted and no further try is made. Nothing when no download runs.
    void stop();
    // The time-out change before each try; the time-out box shows the new value.
    void ToggleRequestTimeout(LauncherSettings& settings, LauncherContext& ctx);
    // The request time-out of a try, in milliseconds: TimeOutInSecounds seconds, at least one.
    int requestTimeoutMs(const LauncherSettings& settings) const;

    platform::InternetTransfer& transfer() { return transfer_; }

private:
    platform::InternetTransfer::Result OpenDownloadUrl(const QString& address,
                                                       const LauncherSettings& settings,
                                                       const QString& symbol, LauncherContext& ctx);
    void WaitForResponse(const QString& symbol, LauncherContext& ctx);

    platform::InternetTransfer transfer_;
    bool running_ = false;
    bool stopped_ = false;
};

// The program's transfer (created with the first request).
QuoteTransfer& quoteTransfer();

// Stores a received text as folder + symbol + extension, followed by CR LF, replacing the file as a
// whole. Nothing is written (and false returned) for an empty text, a missing folder (reported with
// its beep), or a symbol or extension that would not make a plain file name in that folder.
bool WriteOriginalDownload(const QString& folder, const QString& symbol, const QString& extension,
                           const QString& text, LauncherContext& ctx);

// The progress of a run after the symbol at `index` of a list of `entries`: index / (entries / 100);
// none for an empty list.
std::optional<double> progressPercent(int index, int entries);
// "Progress : " and the percent rounded to a whole number in the number-to-text form, and "%".
QString progressCaption(double percent);
