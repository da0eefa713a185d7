#pragma once
// The quote table rewriters: each turns the table one quote server sends into price-file lines.
// Servers I, III and 4 send comma tables (newest day first; III and 4 end the table with an HTML
// comment), server II sends an HTML page with the quotes in a table. Every row is read into a
// typed day and checked; a table with one unreadable row is refused whole, so that nothing of it
// can reach a historic file.
#include "launcher/price_file.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct LauncherContext;
struct LauncherSettings;

enum class QuoteServer { ServerI, ServerII, ServerIII, Server4, Server5 };

// The server of an active-server name, compared exactly; none for another name.
std::optional<QuoteServer> quoteServerByName(const QString& name);

struct QuoteTableResult {
    bool refused = false;
    QString message;            // the status text of a refusal
    QString notice;             // a table taken without days, and why: a line for the message log
    bool errorBeep = false;     // a refusal after an error (ErrorBeepOnOff) or a notice (BeepOnOff)
    std::vector<PriceDay> days; // oldest first
    QStringList lines;          // the price-file lines of the days, oldest first
};

// "Jan" to "01" ... "Dec" to "12", each at every place, case-sensitive.
void ReplaceMonthNames(QString& text);
// A two-digit year: up to the current year's last two digits plus one it is 20xx, otherwise 19xx.
int slidingCenturyYear(int twoDigitYear, int currentYear);

// The rewriters, pure: the joined text of the table (joinedBytes(), one byte per character), the
// symbol as the list holds it, and the current year for two-digit years.
QuoteTableResult rewriteCommaTable(QuoteServer server, const QByteArray& text, const QString& symbol,
                                   int currentYear);
QuoteTableResult rewriteQuotePage(const QByteArray& text, const QString& symbol, int currentYear);
// The rewriter of the active-server name; a name without a rewriter refuses the table.
QuoteTableResult rewriteQuoteTable(const QString& serverName, const QByteArray& text, const QString& symbol,
                                   int currentYear);

// Rewrites the modified file of a symbol in place by the rewriter of the active server. On success
// the file holds the price-file lines (none for a table without days) and the modified stage is
// shown in the last-download view; a table taken without days says why in the message log. A
// refused table leaves the file empty, reports on the status
// line with its beep, and sets `failed`.
void TrimQuoteTableFile(const QString& path, bool& failed, const QString& symbol, const QString& serverName,
                        const LauncherSettings& settings, LauncherContext& ctx);
