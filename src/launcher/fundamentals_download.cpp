/*
 * Builds the address of a symbol's fundamentals page, fetches the page through the shared quote
 * transfer with retries, and writes it unchanged into the fundamentals folder.
 * RunFundamentalsDownload repeats that for every ticked symbol of the list. It holds a
 * DownloadScope for the whole run, so any other download is refused meanwhile. After each entry it
 * pumps events and asks the stop callback. Failed symbols, the symbol stopped in hand and the
 * ticked symbols never tried are gathered in three lists and reported together in one final status
 * line.
 */
#include "launcher/fundamentals_download.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "launcher/launcher_host.h"
#include "launcher/launcher_operation.h"
#include "launcher/launcher_settings.h"
#include "launcher/launcher_state.h"
#include "launcher/quote_servers.h"
#include "platform/files.h"
#include "platform/internet_transfer.h"
#include "platform/system.h"
#include <QDir>
#include <QUrl>
#include <algorithm>

namespace {
// Percent-encodes every character outside the unreserved set (letters, digits, '-', '.', '_',
// '~'), plus any character listed in alsoEncode; with "." in alsoEncode, "." becomes "%2E".
QString pathSegment(const QString& text, const QByteArray& alsoEncode = {}) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArray(), alsoEncode));
}

// The bar and its caption are updated only when progressPercent yields a value for this index;
// both use that same percent.
void showProgressAt(int index, int entries, LauncherContext& ctx) {
    if (const std::optional<double> percent = progressPercent(index, entries))
        ctx.window.showProgress(progressCaption(*percent), *percent);
}
} // namespace

QString fundamentalsFolder() {
    return platform::programPath(QStringLiteral("c:\\windows\\desktop\\pelmoradata\\fundamental\\")) +
           QLatin1Char('/');
}

QuoteAddress BuildFundamentalsUrl(const QString& serviceAddress, const QString& symbol) {
    QuoteAddress result;
    QString base = serviceAddress;
    base.remove(QLatin1Char(' '));
    // Blanks are removed before the check, so an address made only of spaces counts as unset.
    if (base.isEmpty()) {
        result.failure = QStringLiteral(
            "No Address Set For The Fundamentals Service, Nothing Requested. Set Its Address First");
        return result;
    }
    const QUrl url(base, QUrl::StrictMode);
    // A query or fragment would sit between the path and the appended symbol, so such an address
    // is refused rather than extended.
    if (!platform::isHttpAddress(base) || url.hasQuery() || url.hasFragment()) {
        result.failure =
            QStringLiteral(
                "Address Of The Fundamentals Service Is No http Or https Address Without Query : ") +
            base;
        return result;
    }
    QString sym = symbol;
    sym.remove(QLatin1Char(' '));
    if (sym.isEmpty()) {
        result.failure = QStringLiteral("No Symbol To Download");
        return result;
    }
    QString address = url.toString(QUrl::FullyEncoded);
    if (address.endsWith(QLatin1String("/p"))) address += QLatin1Char('/');
    if (!address.endsWith(QLatin1String("/p/"))) {
        if (!address.endsWith(QLatin1Char('/'))) address += QLatin1Char('/');
        address += QLatin1String("p/");
    }
    // A lone "." would be a path step of its own, so the first character is encoded even then.
    result.address = address + pathSegment(sym.left(1), ".") + QLatin1Char('/') + pathSegment(sym.toLower()) +
                     QLatin1String(".html");
    return result;
}

// The address comes from the saved quote-server addresses on every call. A refused address is
// shown on the status line, with the error beep when that switch is on.
SymbolOutcome DownloadFundamentals(const QString& symbol, LauncherSettings& settings, LauncherContext& ctx) {
    const QuoteAddress address = BuildFundamentalsUrl(readQuoteServerAddresses().Fundamentals, symbol);
    if (!address.ok()) {
        refuse(ctx.services, address.failure, ctx.services.ErrorBeepOnOff);
        return SymbolOutcome::Failed;
    }
    const QuoteResponse response =
        quoteTransfer().DownloadWithRetries(address.address, symbol, settings, ctx);
    // Stopped is checked before ok, so a stopped request is never counted as a failure.
    if (response.stopped) return SymbolOutcome::Stopped;
    if (!response.ok) return SymbolOutcome::Failed;
    // Only an ok response is written; a false answer from WriteOriginalDownload makes the symbol
    // Failed.
    return WriteOriginalDownload(fundamentalsFolder(), symbol, settings.FileExtension, response.text, ctx)
               ? SymbolOutcome::Completed
               : SymbolOutcome::Failed;
}

int RunFundamentalsDownload(LauncherSettings& settings, LauncherState& state, LauncherContext& ctx,
                            const std::function<void(bool)>& enableControls,
                            const std::function<bool()>& stopped) {
    LauncherServices& services = ctx.services;
    // A second download would enable the controls again while the first one still waits.
    if (refuseWhileDownloading(services)) return -1;
    // Held until the function returns, so downloadInProgress() stays true for the whole loop,
    // including while pumpEvents lets other clicks through.
    const DownloadScope running;
    services.UM(QStringLiteral("Downloading Fundamental Data For All Selected Symbols ..."));
    if (enableControls) enableControls(false);
    // mkpath also creates missing parent folders; its result is not checked here.
    QDir().mkpath(fundamentalsFolder());

    SymbolList& list = state.symbols;
    // The count is taken once, at the start. The i < list.count() check below skips indexes that
    // no longer exist after the list shrank.
    const int count = list.count();
    QStringList failed;
    QStringList stoppedInHand;
    QStringList notTried;
    bool runStopped = false;
    for (int i = 0; i < count; ++i) {
        // The list stays editable while the run waits: an entry deleted meanwhile is not there.
        if (i < list.count() && list.ticked(i)) {
            list.setCurrentIndex(i);
            ctx.window.symbolListChanged();
            const QString symbol = list.text(i);
            const SymbolOutcome outcome = DownloadFundamentals(symbol, settings, ctx);
            if (outcome == SymbolOutcome::Failed) failed << symbol;
            if (outcome == SymbolOutcome::Stopped) stoppedInHand << symbol;
            // The progress reflects the index within the starting count, so unticked entries
            // advance the bar as well.
            showProgressAt(i, count, ctx);
        }
        // Events are pumped after every entry, ticked or not, so a stop or close request is
        // processed before stopped() is asked.
        platform::pumpEvents();
        if (stopped && stopped()) {
            runStopped = true;
            // Only entries still present are listed: the bound is the smaller of the starting
            // count and the current count. With a starting count of 10, a list now of 8 and a stop
            // at i = 3, j runs from 4 to 7.
            for (int j = i + 1; j < std::min(count, list.count()); ++j)
                if (list.ticked(j)) notTried << list.text(j);
            break;
        }
    }
    // A stopped run did not reach the end of the list: the bar does not say it did.
    if (!runStopped) showProgressAt(count, count, ctx);
    if (enableControls) enableControls(true);
    // Any stop, of the whole run or of one request, gives the summary form that names all three
    // lists. Without a stop, the run shows the plain completion when nothing failed, and otherwise
    // a refusal naming the failed symbols.
    if (runStopped || !stoppedInHand.isEmpty()) {
        const QLatin1String separator(", ");
        QString done = runStopped ? QStringLiteral("Downloading Fundamental Data For All Selected Symbols, "
                                                   "Process Stopped - System Ready")
                                  : QStringLiteral("Downloading Fundamental Data For All Selected Symbols, "
                                                   "Completed - System Ready");
        if (!failed.isEmpty()) done += QStringLiteral(". Failed Symbols : ") + failed.join(separator);
        if (!stoppedInHand.isEmpty())
            done += QStringLiteral(". Stopped Symbol : ") + stoppedInHand.join(separator);
        if (!notTried.isEmpty()) done += QStringLiteral(". Symbols Not Tried : ") + notTried.join(separator);
        services.UM(done);
    } else if (failed.isEmpty()) {
        services.UM(QStringLiteral(
            "Downloading Fundamental Data For All Selected Symbols, Completed - System Ready"));
    } else {
        refuse(services,
               QStringLiteral(
                   "Downloading Fundamental Data For All Selected Symbols, Completed. FAILED For : ") +
                   failed.join(QStringLiteral(", ")) + QStringLiteral(" - System Ready"),
               services.ErrorBeepOnOff);
    }
    // Stopped and untried symbols are not counted.
    return static_cast<int>(failed.size());
}
