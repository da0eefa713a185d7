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

namespace {
QString pathSegment(const QString& text, const QByteArray& alsoEncode = {}) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArray(), alsoEncode));
}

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
    if (base.isEmpty()) {
        result.failure = QStringLiteral(
            "No Address Set For The Fundamentals Service, Nothing Requested. Set Its Address First");
        return result;
    }
    const QUrl url(base, QUrl::StrictMode);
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

bool DownloadFundamentals(const QString& symbol, LauncherSettings& settings, LauncherContext& ctx) {
    const QuoteAddress address = BuildFundamentalsUrl(readQuoteServerAddresses().Fundamentals, symbol);
    if (!address.ok()) {
        refuse(ctx.services, address.failure, ctx.services.ErrorBeepOnOff);
        return false;
    }
    const QuoteResponse response =
        quoteTransfer().DownloadWithRetries(address.address, symbol, settings, ctx);
    if (!response.ok) return false;
    return WriteOriginalDownload(fundamentalsFolder(), symbol, settings.FileExtension, response.text, ctx);
}

int RunFundamentalsDownload(LauncherSettings& settings, LauncherState& state, LauncherContext& ctx,
                            const std::function<void(bool)>& enableControls,
                            const std::function<bool()>& stopped) {
    LauncherServices& services = ctx.services;
    // A second download would enable the controls again while the first one still waits.
    if (refuseWhileDownloading(services)) return -1;
    const DownloadScope running;
    services.UM(QStringLiteral("Downloading Fundamental Data For All Selected Symbols ..."));
    if (enableControls) enableControls(false);
    QDir().mkpath(fundamentalsFolder());

    SymbolList& list = state.symbols;
    const int count = list.count();
    QStringList failed;
    for (int i = 0; i < count; ++i) {
        // The list stays editable while the run waits: an entry deleted meanwhile is not there.
        if (i < list.count() && list.ticked(i)) {
            list.setCurrentIndex(i);
            ctx.window.symbolListChanged();
            const QString symbol = list.text(i);
            if (!DownloadFundamentals(symbol, settings, ctx)) failed << symbol;
            showProgressAt(i, count, ctx);
        }
        platform::pumpEvents();
        if (stopped && stopped()) break;
    }
    showProgressAt(count, count, ctx);
    if (enableControls) enableControls(true);
    if (failed.isEmpty()) {
        services.UM(QStringLiteral(
            "Downloading Fundamental Data For All Selected Symbols, Completed - System Ready"));
    } else {
        refuse(services,
               QStringLiteral(
                   "Downloading Fundamental Data For All Selected Symbols, Completed. FAILED For : ") +
                   failed.join(QStringLiteral(", ")) + QStringLiteral(" - System Ready"),
               services.ErrorBeepOnOff);
    }
    return static_cast<int>(failed.size());
}
