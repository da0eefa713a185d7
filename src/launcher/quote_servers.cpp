/*
 * Reads and writes the quote server address file as alternating key and value lines. Reading looks
 * up each of the four fixed keys and takes the trimmed line that follows it. Writing puts all four
 * pairs out in one fixed order and replaces the file as a whole.
 */
#include "launcher/quote_servers.h"
#include "platform/files.h"
#include <QStringList>

namespace {
const QString kKeyI = QStringLiteral("QuoteServerI");
const QString kKeyII = QStringLiteral("QuoteServerII");
const QString kKeyIII = QStringLiteral("QuoteServerIII");
const QString kKeyFundamentals = QStringLiteral("FundamentalsServer");

// indexOf matches whole lines exactly, and the first match wins. A key that is missing, or that
// stands on the last line with no value after it, gives an empty string.
QString valueOf(const QStringList& lines, const QString& key) {
    const qsizetype at = lines.indexOf(key);
    return at >= 0 && at + 1 < lines.size() ? lines[at + 1].trimmed() : QString();
}
} // namespace

QString quoteServerAddressFile() {
    return platform::programPath(QStringLiteral("\\QuoteServerAddresses.txt"));
}

QuoteServerAddresses readQuoteServerAddresses() {
    QStringList lines;
    // When the file cannot be read, every address comes back empty.
    if (!platform::readLines(quoteServerAddressFile(), lines, platform::kSettingsFileLimit)) return {};
    return {valueOf(lines, kKeyI), valueOf(lines, kKeyII), valueOf(lines, kKeyIII),
            valueOf(lines, kKeyFundamentals)};
}

bool writeQuoteServerAddresses(const QuoteServerAddresses& addresses) {
    // An address is one line: line ends typed into a box would split it.
    const auto oneLine = [](QString text) {
        // Line ends are removed anywhere in the text, not just at its ends, so "a\r\nb" is stored
        // as "ab".
        return text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).trimmed();
    };
    return platform::writeLinesAtomic(quoteServerAddressFile(),
                                      {kKeyI, oneLine(addresses.ServerI), kKeyII, oneLine(addresses.ServerII),
                                       kKeyIII, oneLine(addresses.ServerIII), kKeyFundamentals,
                                       oneLine(addresses.Fundamentals)});
}
