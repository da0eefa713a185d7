#pragma once
// The desktop's trash, reached from a folder that is already open: an entry is moved there by its
// name in that folder, so no path met on the way, nor a folder swapped for a link since the folder
// was opened, can send another folder's file (or a folder) to the trash.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace platform {

// What a check says of a folder as a place for a trash.
enum class TrashHold {
    Allowed,
    Refused,   // it holds files that must not be touched: no trash is made or used there
    Unchecked, // it could not be checked now
};

// One entry on its way to the trash.
struct TrashEntry {
    int folder = -1;     // the folder it lies in, open
    QByteArray name;     // its name in that folder
    uint64_t device = 0; // the entry as it was checked: only that entry moves
    uint64_t inode = 0;
    QString path; // where it lies, kept in the trash's record so it can be put back
    // Whether a trash may be made or used in an open folder; the reason goes to `why` when that
    // could not be checked. Every folder is allowed when unset.
    std::function<TrashHold(int folder, QString& why)> mayHoldTrash = {};
    // Gets the reason when the result is Unchecked.
    QString* why = nullptr;
};

enum class TrashResult {
    Moved,   // in the trash
    NoTrash, // no trash can be used for it: no per-user data folder, none on its disk, a trash
             // (or its "files" or "info") that is a link or no folder, another user's, or one
             // in a folder that may hold none
    // Whether a trash may be used for it could not be checked (a folder's check could not be made,
    // the top of its disk could not be reached): nothing moved, nor may the entry go for good.
    Unchecked,
    Changed, // the entry is no longer the one checked, or is a folder: nothing moved
    Failed,  // the entry could not be moved (no right to change its folder)
};

// Moves the entry (a link itself, never what it names; never a folder) to the user's trash, or to
// the trash at the top of its own disk when it lies on another disk than the user's data folder.
TrashResult moveToTrashAt(const TrashEntry& entry);

} // namespace platform
