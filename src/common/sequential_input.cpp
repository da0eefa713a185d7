/*
 * Out-of-line parts of item reading: the slow number path, the price-file header test, and reading
 * and writing auto-load items. The header test looks ahead only on copies and hands back a
 * position for the caller's resumeAt.
 */
#include "common/sequential_input.h"
#include "platform/files.h"
#include "platform/vbtext.h"

bool sequential_input::numberByPlatformRules(std::string_view item, double& value) {
    bool ok = false;
    const double v = vb::toNumber(itemText(item), &ok);
    if (ok) value = v;
    return ok;
}

const char* pastPriceFileHeader(const SequentialItemReader& reader,
                                const std::function<bool(std::string_view)>& dateReads) {
    using namespace sequential_input;
    const char* const p = reader.position();
    const char* const end = reader.end();
    const char* lineEnd = p;
    bool letters = false;
    while (lineEnd != end && *lineEnd != '\r' && *lineEnd != '\n') {
        const char c = *lineEnd++;
        // A digit anywhere on the first line rules out a header, so records start at p.
        if (isDigit(c)) return p;
        letters = letters || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }
    if (!letters) return p;
    // A copy reads nine items ahead, leaving the caller's reader where it stands.
    SequentialItemReader probe = reader;
    std::string_view item[9];
    bool record = true;
    for (std::string_view& it : item)
        record = record && probe.next(it);
    double value = 0;
    // Items 3 to 7 must read as numbers and item 2 as a date for the line to count as a record.
    for (int i = 3; record && i <= 7; ++i)
        record = numberFromItem(item[i], value);
    if (record && dateReads(item[2])) return p;
    if (lineEnd != end) {
        // CR LF counts as one line end, as in the reader.
        if (*lineEnd == '\r' && lineEnd + 1 != end && lineEnd[1] == '\n') ++lineEnd;
        ++lineEnd;
    }
    return lineEnd;
}

QString lastItemOfFile(const QString& path) {
    QByteArray bytes;
    // Read with the settings-file size limit; a refused or unreadable file gives an empty result.
    if (!platform::readFileBytes(path, bytes, platform::kSettingsFileLimit)) return {};
    SequentialItemReader reader(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    QString last;
    std::string_view item;
    while (reader.next(item))
        last = reader.text(item);
    return last;
}

QString autoLoadProfileLine(const QString& path) {
    return path.contains(QLatin1Char(',')) ? QLatin1Char('"') + path + QLatin1Char('"') : path;
}

bool itemForText(const QString& text, QString& item) {
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    const bool needsQuotes =
        text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('\r')) ||
        text.contains(QLatin1Char('\n')) ||
        (!text.isEmpty() && (blank(text.front()) || blank(text.back()) || text.front() == QLatin1Char('"')));
    if (!needsQuotes) {
        item = text;
        return true;
    }
    // A quote inside a quoted item would end it early, so such text has no item.
    if (text.contains(QLatin1Char('"'))) return false;
    item = QLatin1Char('"') + text + QLatin1Char('"');
    return true;
}
