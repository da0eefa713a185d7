#pragma once
// The desktop's trash whose check fails for one file, as under another program's heavy mount
// activity: while the trash for that file is chosen, the deletion check reads its mount table from
// another file, one that is missing (the table cannot be read) or that lists none of this system's
// mounts (the table changes all the while it is read).
#include "common/deletion_guard.h"
#include "platform/trash.h"
#include <QByteArray>
#include <QFile>
#include <QString>
#include <array>

// A mount table of one mount that this system does not have.
inline constexpr char kForeignMountTable[] = "999999999 999999998 0:1 / / rw - none none rw\n";

// Reads the mount table from `file` for its lifetime.
class ScopedMountTable {
public:
    explicit ScopedMountTable(const QString& file) {
        deletion::testing::setMountTableFile(QFile::encodeName(file));
    }
    ~ScopedMountTable() { deletion::testing::setMountTableFile({}); }
    ScopedMountTable(const ScopedMountTable&) = delete;
    ScopedMountTable& operator=(const ScopedMountTable&) = delete;
};

// The desktop's trash, whose check for the file `name` reads the mount table from `table`.
inline deletion::Trash trashFailingItsCheckFor(const QByteArray& name, const QString& table) {
    return [name, table](const platform::TrashEntry& entry) {
        if (entry.name != name) return platform::moveToTrashAt(entry);
        const ScopedMountTable broken(table);
        return platform::moveToTrashAt(entry);
    };
}

// The two ways the check fails, each with the mount table that brings it and the reason the tools
// give: a table missing from `folder`, and a foreign one written there.
struct FailingTrashCheck {
    QString table;
    QString why;
};
inline std::array<FailingTrashCheck, 2> failingTrashChecks(const QString& folder) {
    QFile foreign(folder + "/foreign");
    if (foreign.open(QIODevice::WriteOnly)) foreign.write(kForeignMountTable);
    return {{{folder + "/missing", "Cannot Be Checked, The Mount Table Cannot Be Read"},
             {folder + "/foreign", "Cannot Be Checked, Its Mount Changed While It Was Checked"}}};
}
