#pragma once
// The table of company descriptions: thirteen text fields per record, records 1 to count, kept in
// one comma-separated file without header or quoting.
#include "platform/files.h"
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class DescriptionTable {
public:
    static constexpr int kFields = 13;
    static constexpr int kSlots = 40000; // records 1 to 40000
    using Record = std::array<QString, kFields>;

    int count() const { return static_cast<int>(records_.size()) - 1; }
    // Record i (1..count); an empty record outside.
    const Record& record(int i) const;
    // Replaces record i (1..count); false outside.
    bool setRecord(int i, const Record& r);
    // Appends an empty record; false when every slot is taken.
    bool addRecord();
    void clear() { records_.assign(1, Record{}); }

    // Reads the file item by item, thirteen items a record (a last record with fewer items keeps
    // the rest empty); at most kSlots records. False when the file cannot be read or is larger than
    // kSlots records can be; `truncated` tells whether records beyond the last slot were left out.
    platform::FileRead load(const QString& path, bool* truncated = nullptr);
    // The first record whose ticker (field 2) equals `ticker` in upper case; -1 when none does.
    int find(const QString& ticker) const;
    // One line per record, every comma removed from every field, the fields joined by ",". The file
    // is replaced whole; false when it cannot be written.
    bool save(const QString& path) const;
    static QString lineOf(const Record& r);

private:
    std::vector<Record> records_ = std::vector<Record>(1);
};
