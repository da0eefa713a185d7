#pragma once
// Deleting files only inside folders the user chose. One check says which folders no tool may
// clean or empty, comparing a folder and every folder above it with the kept folders by their
// identity on the disk as well as by path, so that a second mount of a price folder is that price
// folder. A folder is opened once, before it is checked, and the check, the listing and every
// removal are made on what was opened: a path swapped for a link afterwards changes nothing.
// Each removal is judged again from the folder as it is open at that moment: its real ancestry,
// read upward through "..", and where it lies on its disk, read from the mount table then, so a
// folder moved or exchanged into a kept folder, or a kept folder shown by another mount, is known.
// Each kept folder, and every folder in it, is also known by the identity it had when it was last
// taken, so a kept folder exchanged with another one is still known.
#include "platform/trash.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace deletion {

// The folders of the user's price data that the suite knows (every folder setting of kind
// PriceFolder in its settings tables); the program installs the source.
void setPriceDataFolders(std::function<QStringList()> source);
QStringList priceDataFolders();

// True when the path is written in the Windows form: a drive letter and a colon, or a leading
// double backslash.
bool isWindowsForm(const QString& path);
// The path as this system names it: in the Windows form "\" separates as "/" does; elsewhere it
// is a character of a name.
QString localPath(const QString& path);
// True when a list that reads every "\" as a separator would read this path otherwise.
bool holdsBackslashInAName(const QString& path);

// A path as the file system names it: links resolved, no trailing separator; empty when nothing
// is there.
QString canonicalPath(const QString& path);

// True when the text holds CR, LF or another control character (C0, DEL, C1, the line and paragraph
// separators): one such name would become several lines of the files that keep folders and files.
bool holdsControlCharacters(const QString& text);

// True when the path, read as this system names it, is a full path.
bool isFullPath(const QString& path);

// True when a name on the path stands, as this program reads names, for an entry whose name on the
// disk is no valid UTF-8 (such a name reads with U+FFFD and would be written back as another name).
bool namesAnUndecodableEntry(const QString& path);

struct Identity {
    uint64_t device = 0;
    uint64_t inode = 0;
    friend bool operator==(const Identity&, const Identity&) = default;
};

// One entry of an opened folder.
struct Entry {
    QString name;
    struct stat own {};    // the entry itself: a link as a link
    bool leads = true;     // false for a link that leads nowhere
    struct stat target {}; // what a link leads to; the entry itself otherwise
    // The name on the disk is no valid UTF-8: `name` would name another entry, so it is never
    // worked on by that name.
    bool undecodable = false;
    bool isFolder() const { return S_ISDIR(own.st_mode); }
    bool leadsToFolder() const { return leads && S_ISDIR(target.st_mode); }
};

class Protection;
struct KnownFolder;

// A folder opened for deleting in. It is reached from the file-system root one folder at a time
// without following a link (links in the path given are resolved first), so that the folder and
// every folder above it are known by identity. Copies share the open folder.
class Folder {
public:
    Folder() = default;
    explicit Folder(const QString& path);

    bool isOpen() const { return state_ != nullptr; }
    // The folder's path when it was opened, links resolved.
    QString path() const;
    Identity identity() const;
    // The identities of the root, every folder below it on the way, and the folder itself.
    std::vector<Identity> chain() const;
    int descriptor() const;

    // The entries of the folder, without "." and "..", in the order the disk gives them.
    std::vector<Entry> entries() const;
    // One entry; nothing when it is missing.
    std::optional<Entry> entry(const QString& name) const;
    // The folder `name` of this one, opened without following a link; closed when it is none.
    Folder sub(const QString& name) const;

    // The kept folders this folder was checked against (see checkFolder); null before a check.
    const Protection* checkedAgainst() const;

private:
    struct State;
    std::shared_ptr<State> state_;
    friend QString checkFolder(const QString& folder, Folder& opened);
    friend class Walk;
};

// One mount of the mount table: which part of which disk is shown at which path.
struct Mount {
    uint64_t id = 0;
    uint64_t parent = 0; // the mount it is shown on
    uint64_t device = 0; // its disk, as the mount table names it
    QByteArray root;     // the folder of its disk shown, as a path from the disk's top
    QByteArray point;    // where it is shown
};

// Where a folder lies on its disk, whatever mount shows it.
struct Place {
    uint64_t device = 0; // as the mount table names the disk
    QByteArray onDisk;   // a path from the disk's top
};

// Takes the home, program and price-data folders again as they are now: their paths may lead to
// other folders than before (a disk plugged in again, a folder made again, a link pointed
// elsewhere). The folders they were before stay known. Done when the settings are installed, when
// a path first appears among them, and when the user starts a run that deletes.
void takeKeptFoldersAgain();

// The folders no tool may clean or empty, taken at one moment: the file-system root, the home
// folder and every folder above it, the program folder and the price-data folders with every
// folder inside them and every folder holding them, wherever a mount shows them.
class Protection {
public:
    Protection();
    // Why the files of the opened folder may not be deleted; empty when they may.
    QString refusal(const Folder& folder) const;
    // True when the folder is one of the kept folders themselves.
    bool isKept(const Identity& folder) const;
    // Why the files of the open folder may not be deleted now: the root or the home folder itself,
    // a folder lying in the program folder or a price-data folder by its ancestry as it is now or
    // by where it lies on its disk, one a mount whose point lies in such a folder shows, or one
    // whose place cannot be read. Empty when they may.
    QString standing(int fd) const;
    // False when a trash may not be made or used in the open folder: it lies in the program
    // folder or a price-data folder, or that cannot be checked.
    bool mayHoldTrash(int fd) const;
    // The same, telling the two apart: Refused when it lies in such a folder, Unchecked (with the
    // reason in `why`) when that cannot be checked now.
    platform::TrashHold trashHold(int fd, QString& why) const;

private:
    enum class Kind { Home, Program, Price };
    struct Kept {
        Kind kind = Kind::Price;
        QString path;
        std::vector<Identity> chain; // the kept folder last; empty when it is missing
        // The identity the folder had when it was last taken; unset while it was missing.
        std::optional<Identity> taken;
        // Sorted: the folder, and each folder in it, as they were when taken.
        std::shared_ptr<const std::vector<KnownFolder>> known;
        bool exchanged = false;     // its path leads to another folder now
        std::optional<Place> place; // where it lies on its disk; unset when it is missing
        bool unreadable = false;    // it is there, but where it lies could not be read
    };
    Kept keep(const QString& path, Kind kind) const;
    bool meetsByIdentity(const Kept& k, const std::vector<Identity>& chain) const;
    // Why a folder lying in a kept folder may not be emptied; `where` gets its place.
    QString liesIn(int fd, std::optional<Place>* where) const;
    // The text for a folder lying at `place`, or shown by a mount of `table` lying, in a kept folder.
    // `above`: the place is that of a folder above it, whose path could be read.
    QString placeRefusal(const Place& place, uint64_t mount,
                         const std::shared_ptr<const std::vector<Mount>>& table, bool above) const;

    // The parts of disks that lie in a kept folder under one mount table, worked out once a table.
    struct Region {
        Place place;
        bool price = false; // a price-data folder's; the program folder's otherwise
    };
    mutable std::mutex regionsMutex_;
    mutable std::shared_ptr<const std::vector<Mount>> regionsTable_;
    mutable std::vector<Region> regions_;

    Identity root_;
    bool unchecked_ = false; // the mount table or a kept folder's place could not be read
    Kept home_;
    Kept program_;
    std::vector<Kept> prices_;
};

// Opens the folder and checks it. Refused: a name holding control characters, a path that is not a
// full path, and every folder Protection refuses. A folder that does not exist is refused only for
// its name, and `opened` stays closed; a refused folder is closed again.
QString checkFolder(const QString& folder, Folder& opened);
// Why the files of this folder may not be deleted; empty when they may.
QString folderRefusal(const QString& folder);
inline bool isProtectedFolder(const QString& folder) {
    return !folderRefusal(folder).isEmpty();
}

// Opens the folder of a file entry and checks it as a folder is checked; `name` is the entry's
// name in it. The answer is a whole phrase ("It Is Not A Full Path", "Its Folder Is, Holds Or Lies
// In A Price-Data Folder"); empty when the file may go. A missing folder leaves `folder` closed.
QString checkFile(const QString& file, Folder& folder, QString& name);
QString fileRefusal(const QString& file);

enum class Removal { Trashed, Removed, Refused, Missing, Failed };
// Which entries a removal takes: every entry but a folder, or only a file or a link.
enum class Takes { AnyButFolder, FileOrLink };
using Trash = std::function<platform::TrashResult(const platform::TrashEntry&)>;

// Removes the entry `relative` ("name" or "sub/name", "/" between the parts) of the opened folder.
// Every folder on the way is opened from it without following links and must be none of the kept
// folders it was checked against, and the folder the entry lies in, when it was checked, is judged
// again as it is at that moment (Protection::standing); the entry must be no folder, and a link is
// removed itself, never what it names; otherwise nothing is removed (Refused). `trash` moves the entry to the
// desktop's trash from the folder opened on the way; when it has no trash there the entry is unlinked from
// that folder. When whether it has one could not be checked, the entry stays (Refused) and `why`, when
// given, gets the reason as a whole phrase ("The Desktop's Trash For It Cannot Be Checked, ..."); it is
// empty after every other removal. Missing: no entry of that name. Failed: the entry could not be removed.
Removal removeInside(const Folder& folder, const QString& relative, const Trash& trash,
                     Takes takes = Takes::AnyButFolder, QString* why = nullptr);
// The entry as removeInside would reach it; nothing when it is missing or the way to it from the
// open folder is refused (then `wayRefused` is set).
std::optional<Entry> entryInside(const Folder& folder, const QString& relative, bool* wayRefused = nullptr);

// Goes through the folders below an opened, checked folder holding one descriptor besides the
// folder's own, whatever the depth: it steps down by name and back up by "..", which must be the
// folder it came from (otherwise it starts again from the top). Each folder entered is checked as
// removeInside checks the folders on its way. Entries visited in the order of a listing cost a
// step each, not the depth.
class Walk {
public:
    explicit Walk(const Folder& top);
    ~Walk();
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    const Folder& top() const { return top_; }
    // The kept folders the top was checked against; null when it was not checked.
    std::shared_ptr<const Protection> protection() const;
    // Goes to the folder `dirs` below the top ("" for the top itself, "a/b" below it); false when
    // it is missing, no folder, or refused (then `refused` is set).
    bool enter(const QString& dirs, bool* refused = nullptr);
    // The folder entered, open; -1 before a successful enter.
    int descriptor() const;
    // The entries of the folder entered, as Folder::entries gives them.
    std::vector<Entry> entries() const;
    std::optional<Entry> entry(const QString& name) const;

private:
    struct Level {
        QString name;
        Identity id;
    };
    bool stepUp();
    bool stepDown(const QString& name, bool* refused);
    void restart();

    Folder top_;
    int fd_ = -1; // the folder entered below the top; -1 at the top
    std::vector<Level> levels_;
    QString at_;
    bool lost_ = false;
};

std::optional<Entry> entryInside(Walk& walk, const QString& relative, bool* wayRefused = nullptr);
Removal removeInside(Walk& walk, const QString& relative, const Trash& trash,
                     Takes takes = Takes::AnyButFolder, QString* why = nullptr);

// The disk's mount table as this process sees it; empty when it cannot be read.
std::vector<Mount> readMountTable();
// How many times a check reads the mount table before it gives up on a folder ("Cannot Be Checked,
// Its Mount Changed While It Was Checked") while every read finds a mount made or removed as it was
// read, or the folder's path disagreeing with it: on a busy system another program's mounts fall
// into a read now and then, seldom into many in a row.
inline constexpr int kMountTableReads = 8;
// The mount the open file lies on; 0 when the system does not tell.
uint64_t mountOf(int fd);

namespace testing {
// Moments of the check where a test changes the disk as a second process could. MountTableRead:
// the mount table's text was just read, and whether a mount was made or removed meanwhile is not
// yet asked (the hook runs while the table is held: it may mount, not check a folder).
enum class Moment { FolderChecked, BeforeRemoval, MountTableRead };
void setHook(std::function<void(Moment, const QString& path)> hook);
// Reads the mount table from this file instead of the system's (empty: the system's again).
void setMountTableFile(const QByteArray& path);
} // namespace testing

} // namespace deletion
