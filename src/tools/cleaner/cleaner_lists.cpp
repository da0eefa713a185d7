#include "tools/cleaner/cleaner_lists.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "common/sequential_input.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text_encoding.h"
#include "platform/vbtext.h"
#include <QFile>

void TickList::removeAt(int i) {
    if (i < 0 || i >= count()) return;
    entries.removeAt(i);
    ticks.erase(ticks.begin() + i);
    if (current >= count()) current = count() - 1;
}

namespace {
using sequential_input::endsItem;
using sequential_input::isBlank;

// The items of a list file: an item ends at a comma or a line end, blanks before it are dropped
// and so are blanks after an unquoted one; a quoted item runs to its closing quote, a doubled
// quote inside it standing for one quote, and what follows the closing quote up to the item's end
// is dropped.
QList<QByteArray> listItems(const char* p, const char* end) {
    QList<QByteArray> items;
    while (true) {
        while (p != end && isBlank(*p))
            ++p;
        if (p == end) break;
        QByteArray item;
        if (*p == '"') {
            for (++p; p != end; ++p) {
                if (*p != '"') {
                    item += *p;
                } else if (p + 1 != end && p[1] == '"') {
                    item += '"';
                    ++p;
                } else {
                    ++p;
                    break;
                }
            }
            while (p != end && !endsItem(*p))
                ++p;
        } else {
            const char* begin = p;
            while (p != end && !endsItem(*p))
                ++p;
            const char* stop = p;
            while (stop != begin && isBlank(stop[-1]))
                --stop;
            item = QByteArray(begin, stop - begin);
        }
        if (p != end) {
            if (*p == '\r' && p + 1 != end && p[1] == '\n') ++p;
            ++p;
        }
        items << item;
    }
    return items;
}

// The line an entry is written as: in quotes, with its quotes doubled, when it holds a comma or a
// quote or begins or ends with a blank, so that the reader gives it back whole.
QString listLine(const QString& entry) {
    const bool quoted = entry.contains(',') || entry.contains('"') || entry.startsWith(' ') ||
                        entry.startsWith('\t') || entry.endsWith(' ') || entry.endsWith('\t');
    if (!quoted) return entry;
    QString inner = entry;
    inner.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}
} // namespace

platform::FileRead readListBoxFile(const QString& path, QStringList& entries) {
    QByteArray bytes;
    const platform::FileRead read = platform::readFileBytes(path, bytes, platform::kListFileLimit);
    if (!read) return read; // only a regular file, and no larger than a list
    entries.clear();
    const bool utf8 = platform::startsWithByteOrderMark(bytes);
    const char* p = bytes.constData() + (utf8 ? 3 : 0);
    for (const QByteArray& item : listItems(p, bytes.constData() + bytes.size()))
        entries << platform::decodeText(item.constData(), item.size(), utf8);
    return read;
}

QStringList listBoxFileLines(const TickList& list) {
    QStringList lines;
    for (const QString& e : list.entries)
        if (!e.isEmpty()) lines << listLine(e);
    return lines;
}

bool ReadDateFromFileIntoListBoxMainControl(CentralCalculation& cc, const QString& path, TickList& list,
                                            const ListLoadTexts& texts,
                                            const std::function<void(const QString&)>& message) {
    message(texts.start);
    int16_t exists = 0;
    cc.FileExister(path, exists);
    if (exists != -1) {
        refuse(message, texts.missing);
        return false;
    }
    QStringList entries;
    const platform::FileRead read = readListBoxFile(path, entries);
    const bool ok = static_cast<bool>(read);
    list.clear();
    double count = 0;
    for (const QString& e : entries) {
        list.append(e);
        cc.ADD(count, 1);
        message(texts.inProcess + vb::str(count));
        platform::pumpEvents();
    }
    if (!ok) {
        refuse(message, read.tooLarge() ? read.refusal : texts.error, launcherServices().ErrorBeepOnOff);
        return false;
    }
    message(texts.loadOk);
    return true;
}
