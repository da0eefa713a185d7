#include "tools/cleaner/cleaner_lists.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "common/sequential_input.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QFile>

void TickList::removeAt(int i) {
    if (i < 0 || i >= count()) return;
    entries.removeAt(i);
    ticks.erase(ticks.begin() + i);
    if (current >= count()) current = count() - 1;
}

bool readListBoxFile(const QString& path, QStringList& entries) {
    QByteArray bytes;
    if (!platform::readFileBytes(path, bytes)) return false; // only a regular file
    SequentialItemReader reader(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    std::string_view item;
    entries.clear();
    while (reader.next(item)) entries << reader.text(item);
    return true;
}

QStringList listBoxFileLines(const TickList& list) {
    QStringList lines;
    for (const QString& e : list.entries)
        if (!e.isEmpty()) lines << e;
    return lines;
}

bool ReadDateFromFileIntoListBoxMainControl(CentralCalculation& cc, const QString& path, TickList& list,
                                            const ListLoadTexts& texts,
                                            const std::function<void(const QString&)>& message) {
    message(texts.start);
    int16_t exists = 0;
    cc.FileExister(path, exists);
    if (exists != -1) {
        message(texts.missing);
        platform::beep();
        return false;
    }
    QStringList entries;
    const bool ok = readListBoxFile(path, entries);
    list.clear();
    double count = 0;
    for (const QString& e : entries) {
        list.append(e);
        cc.ADD(count, 1);
        message(texts.inProcess + vb::str(count));
        platform::pumpEvents();
    }
    if (!ok) {
        launcherServices().errorBeep();
        message(texts.error);
        return false;
    }
    message(texts.loadOk);
    return true;
}
