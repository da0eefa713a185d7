/*
 * Builds, checks and appends the lines of a symbol's price file, and builds the paths of the
 * downloader's files. checkPriceDay refuses days a reader could not use, priceFileSymbol turns a
 * symbol into the first field, and priceFileLine formats a whole line. joinedBytes flattens a
 * file's lines for the rewriters. appendPriceLines reads the old file within the price limit, adds
 * the lines and writes the whole file atomically.
 */
#include "launcher/price_file.h"
#include "common/sequential_input.h"
#include "launcher/symbol_list.h"
#include "platform/files.h"
#include "platform/vbtext.h"
#include <QFile>
#include <QFileInfo>
#include <cmath>

bool checkPriceDay(const PriceDay& day, QString& why) {
    // The yyyymmdd number is split by integer division: 12340506 gives year 1234, month 5 and day
    // 6.
    const int y = day.date / 10000, m = day.date / 100 % 100, d = day.date % 100;
    // Negative numbers are refused outright, along with any combination that is not a calendar
    // day.
    if (day.date < 0 || !vb::isValidDate(y, m, d)) {
        why = QStringLiteral("no calendar date: ") + QString::number(day.date);
        return false;
    }
    // NaN and infinity are refused before the text round-trip below is tried.
    for (double v : {day.open, day.high, day.low, day.close, day.volume, day.others}) {
        if (!std::isfinite(v)) {
            why = QStringLiteral("a value is not a finite number");
            return false;
        }
    }
    // A value within rounding of the largest number is written with 15 digits that round above it:
    // no reader could take that text as a number again.
    for (double v : {day.open, day.high, day.low, day.close, day.volume, day.others}) {
        // Each value is formatted as it will be written, then parsed back with the same item
        // parser a reader uses.
        const QByteArray text = vb::str(v).toLatin1();
        double back = 0;
        if (!numberFromItem(std::string_view(text.constData(), static_cast<size_t>(text.size())), back) ||
            !std::isfinite(back)) {
            why = QStringLiteral("a value has no text a reader can read back: ") + vb::str(v);
            return false;
        }
    }
    // A high equal to the low passes.
    if (day.high < day.low) {
        why = QStringLiteral("high below low");
        return false;
    }
    return true;
}

QString priceFileSymbol(const QString& symbol) {
    // Blanks go, as they go from the request: a field holds none.
    QString upper = symbolUpper(symbol);
    upper.remove(QLatin1Char(' '));
    if (upper.isEmpty()) return {};
    for (QChar c : upper) {
        const char16_t u = c.unicode();
        // Spaces were removed above, so any code of 0x20 or below here is a control character. A
        // comma would split the field and a double quote would open a quoted item. For example,
        // "ab c" becomes "ABC", while "A,B" gives an empty result.
        if (u <= 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || u > 0xFF || c == QLatin1Char(',') ||
            c == QLatin1Char('"'))
            return {};
    }
    return upper;
}

// For symbol ABC the line starts "ABC,D," and the date, followed by six numbers, each after a
// comma, in the vb::str form.
QString priceFileLine(const QString& fileSymbol, const PriceDay& day) {
    QString line = fileSymbol;
    line += QLatin1String(",D,");
    line += QString::number(day.date);
    for (double v : {day.open, day.high, day.low, day.close, day.volume, day.others}) {
        line += QLatin1Char(',');
        line += vb::str(v);
    }
    return line;
}

bool isDownloadFileExtension(const QString& extension) {
    // The length 2 to 6 allows a dot plus 1 to 5 ASCII letters or digits: ".csv" passes, while
    // ".tar.gz" and "." fail.
    if (extension.size() < 2 || extension.size() > 6 || extension[0] != QLatin1Char('.')) return false;
    for (qsizetype i = 1; i < extension.size(); ++i) {
        const char16_t u = extension[i].unicode();
        const bool letterOrDigit = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (!letterOrDigit) return false;
    }
    return true;
}

QString downloadFilePath(const QString& folder, const QString& symbol, const QString& extension,
                         QString* why) {
    const auto refuse = [why](const QString& reason) {
        if (why) *why = reason;
        return QString();
    };
    // The checks run in this order, and the first failure gives the reason. The parts are joined
    // with nothing between them, so the folder must already end with its separator.
    if (folder.isEmpty()) return refuse(QStringLiteral("No Folder Set"));
    if (symbol.isEmpty() || !isBareSymbolName(symbol))
        return refuse(QStringLiteral("Symbol Not Usable As File Name : ") + symbol);
    if (!isDownloadFileExtension(extension))
        return refuse(QStringLiteral("File Extension Not Usable : ") + extension);
    return folder + symbol + extension;
}

// Example: the bytes "a\r\nb\rc\nd" become "abc\nd". The CR and the LF after it go, the lone CR
// goes, and the lone LF stays.
QByteArray joinedBytes(const QByteArray& fileBytes) {
    QByteArray joined;
    joined.reserve(fileBytes.size());
    const qsizetype n = fileBytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = fileBytes[i];
        if (c == '\r') continue; // a CR, alone or before an LF, ends a line; an LF after it goes too
        // The `i > 0` test keeps an LF at the start of the file from reading before the buffer.
        if (c == '\n' && i > 0 && fileBytes[i - 1] == '\r') continue;
        joined.append(c);
    }
    return joined;
}

QString joinedText(const QByteArray& fileBytes) {
    return platform::fromFileBytes(joinedBytes(fileBytes));
}

platform::FileRead appendPriceLines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    platform::FileRead read;
    // The status starts as Read, so a missing file counts as read with no bytes and is created by
    // the write below.
    read.status = platform::FileRead::Status::Read;
    if (QFileInfo::exists(path)) {
        read = platform::readFileBytes(path, bytes, kLauncherPriceFileLimit);
        // A file that cannot be read, or is over kLauncherPriceFileLimit, returns that result
        // before any write.
        if (!read) return read;
        // A last line without its line end would run into the first appended one.
        if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r')) bytes += "\r\n";
    }
    for (const QString& line : lines) {
        bytes += platform::toFileBytes(line);
        bytes += "\r\n";
    }
    // A failed write is reported through the Unreadable status. Otherwise the result is the read
    // of the old file.
    if (!platform::writeFileAtomic(path, bytes)) read.status = platform::FileRead::Status::Unreadable;
    return read;
}
