/*
 * Keeps the description records in a vector whose slot 0 is a placeholder, so record numbers
 * 1..count index it directly, and moves them between memory and one comma-separated file. load
 * reads the whole file under a size limit and splits it with SequentialItemReader; save joins each
 * record with lineOf and writes all lines in one call.
 */
#include "viewers/stock_info/description_table.h"
#include "common/sequential_input.h"
#include "platform/files.h"
#include <QFile>

const DescriptionTable::Record& DescriptionTable::record(int i) const {
    // Numbers outside 1..count, 0 included, return one shared empty record instead of failing.
    static const Record empty{};
    if (i < 1 || i > count()) return empty;
    return records_[static_cast<size_t>(i)];
}

bool DescriptionTable::setRecord(int i, const Record& r) {
    if (i < 1 || i > count()) return false;
    records_[static_cast<size_t>(i)] = r;
    return true;
}

bool DescriptionTable::addRecord() {
    // count can reach kSlots at most, because slot 0 is not counted.
    if (count() >= kSlots) return false;
    records_.emplace_back();
    return true;
}

platform::FileRead DescriptionTable::load(const QString& path, bool* truncated) {
    clear();
    if (truncated) *truncated = false;
    QByteArray bytes;
    // Reading is refused above the size kSlots records may take; on any failure the table stays
    // cleared.
    const platform::FileRead read = platform::readFileBytes(path, bytes, platform::tableFileLimit(kSlots));
    if (!read) return read;
    SequentialItemReader reader(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    while (!reader.atEnd()) {
        if (count() >= kSlots) {
            if (truncated) *truncated = true;
            break;
        }
        Record r;
        std::string_view item;
        for (QString& field : r) {
            // A reader running dry in the middle of a record leaves that record's remaining fields
            // empty.
            if (!reader.next(item)) break;
            field = reader.text(item);
        }
        records_.push_back(std::move(r));
    }
    return read;
}

int DescriptionTable::find(const QString& ticker) const {
    const QString wanted = ticker.toUpper();
    for (int i = 1; i <= count(); ++i)
        if (records_[static_cast<size_t>(i)][1].toUpper() == wanted) return i;
    return -1;
}

QString DescriptionTable::lineOf(const Record& r) {
    QStringList fields;
    for (const QString& f : r) {
        QString clean = f;
        // Commas are dropped rather than quoted, so each line splits back into the same thirteen
        // fields: "Acme, Inc" is written as "Acme Inc".
        clean.remove(QLatin1Char(','));
        fields << clean;
    }
    return fields.join(QLatin1Char(','));
}

bool DescriptionTable::save(const QString& path) const {
    QStringList lines;
    for (int i = 1; i <= count(); ++i)
        lines << lineOf(records_[static_cast<size_t>(i)]);
    return platform::writeLinesAtomic(path, lines);
}
